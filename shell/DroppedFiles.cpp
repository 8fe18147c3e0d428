#include "shell/DroppedFiles.h"

#include <shellapi.h>

namespace {

// A storage medium filled by GetData, released on every path.
class StorageMedium {
public:
    StorageMedium() noexcept = default;
    ~StorageMedium() { ReleaseStgMedium(&fMedium); }
    StorageMedium(const StorageMedium&) = delete;
    StorageMedium& operator=(const StorageMedium&) = delete;

    STGMEDIUM* Put() noexcept { return &fMedium; }
    const STGMEDIUM& Get() const noexcept { return fMedium; }

private:
    STGMEDIUM fMedium{};
};

FORMATETC DropFilesFormat() noexcept { return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

std::vector<std::wstring> ReadDropHandle(HDROP drop) {
    std::vector<std::wstring> files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        const UINT length = DragQueryFileW(drop, index, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, index, path.data(), length + 1));
        files.push_back(std::move(path));
    }
    return files;
}

}  // namespace

std::vector<std::wstring> ReadDroppedFiles(IDataObject& data) {
    FORMATETC format = DropFilesFormat();
    StorageMedium medium;
    if (data.GetData(&format, medium.Put()) != S_OK) return {};
    // A data object may answer in another medium than the one asked for;
    // only global memory holds a DROPFILES block.
    if (medium.Get().tymed != TYMED_HGLOBAL || !medium.Get().hGlobal) return {};
    return ReadDropHandle(static_cast<HDROP>(medium.Get().hGlobal));
}

bool OffersDroppedFiles(IDataObject& data) noexcept {
    FORMATETC format = DropFilesFormat();
    return data.QueryGetData(&format) == S_OK;
}
