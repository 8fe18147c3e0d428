/*
 * Builds the global memory blocks a file list takes on the clipboard: NUL-separated path text, a
 * CF_HDROP block of a DROPFILES header followed by that text, and a 4-byte drop effect.
 */
#include "shell/FileClipboardBlock.h"

#include <shlobj.h>

#include <cstring>

#include "shell/FileOperationPlan.h"

static_assert(sizeof(DROPFILES) == 20);

namespace {

constexpr UINT kSharedBlock = GMEM_DDESHARE | GMEM_MOVEABLE | GMEM_ZEROINIT;

UniqueGlobal MakeBlock(const void* data, std::size_t size) {
    UniqueGlobal block(GlobalAlloc(kSharedBlock, size));
    if (!block) return {};
    const GlobalLockGuard lock(block.Get());
    if (!lock.Data()) return {};
    std::memcpy(lock.Data(), data, size);
    return block;
}

}  // namespace

std::wstring ClipboardFileText(const std::vector<std::wstring>& paths) {
    std::wstring text;
    // Taken by value so each path can be trimmed: "C:\dir\" becomes "C:\dir", while "C:\" becomes
    // "C:" and gets its backslash back.
    for (std::wstring path : paths) {
        while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
        if (path.size() == 2 && path[1] == L':') path += L'\\';
        if (path.empty()) continue;
        text += path + L'\0';
    }
    return text;
}

UniqueGlobal MakeDropFilesBlock(const std::wstring& text) {
    const std::vector<std::wstring> paths = SplitPathList(text);
    if (paths.empty()) return {};
    std::wstring list;
    // The text is split and rebuilt so the list ends with exactly one extra NUL, whatever the text
    // ends with.
    for (const std::wstring& path : paths) list += path + L'\0';
    list += L'\0';

    DROPFILES header = {};
    header.pFiles = sizeof(DROPFILES);
    header.pt = {0, 0};
    header.fNC = FALSE;
    header.fWide = static_cast<BOOL>(~0u);
    std::vector<char> bytes(sizeof(header) + list.size() * sizeof(wchar_t));
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memcpy(bytes.data() + sizeof(header), list.data(), list.size() * sizeof(wchar_t));
    return MakeBlock(bytes.data(), bytes.size());
}

UniqueGlobal MakeDropEffectBlock(DWORD effect) { return MakeBlock(&effect, sizeof(effect)); }

bool PutCutBlocks(ClipboardWriter& clipboard, UniqueGlobal& files, UINT effectFormat, UniqueGlobal& effect) noexcept {
    // The file block goes first. If either Put fails, emptying removes whatever was already handed
    // over, and the refused block's owner frees it.
    if (clipboard.Put(CF_HDROP, files) && clipboard.Put(effectFormat, effect)) return true;
    clipboard.Empty();
    return false;
}
