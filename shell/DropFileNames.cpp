/*
 * Lists a CF_HDROP block's paths: DragQueryFileW gives the count, then each path's length, then
 * its characters.
 */
#include "shell/DropFileNames.h"

std::vector<std::wstring> DropFileNames(HDROP drop) {
    std::vector<std::wstring> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        const UINT length = DragQueryFileW(drop, index, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        // Trimmed to the count copied, which leaves out the terminating NUL.
        path.resize(DragQueryFileW(drop, index, path.data(), length + 1));
        files.push_back(std::move(path));
    }
    return files;
}
