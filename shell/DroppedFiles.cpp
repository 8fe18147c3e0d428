#include "shell/DroppedFiles.h"

#include "shell/DropFileNames.h"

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

}  // namespace

std::vector<std::wstring> ReadDroppedFiles(IDataObject& data) {
    FORMATETC format = DropFilesFormat();
    StorageMedium medium;
    if (data.GetData(&format, medium.Put()) != S_OK) return {};
    // A data object may answer in another medium than the one asked for;
    // only global memory holds a DROPFILES block.
    if (medium.Get().tymed != TYMED_HGLOBAL || !medium.Get().hGlobal) return {};
    return DropFileNames(static_cast<HDROP>(medium.Get().hGlobal));
}

bool OffersDroppedFiles(IDataObject& data) noexcept {
    FORMATETC format = DropFilesFormat();
    return data.QueryGetData(&format) == S_OK;
}
