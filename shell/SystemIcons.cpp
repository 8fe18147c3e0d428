#include "shell/SystemIcons.h"

#include <shellapi.h>
#include <shlobj.h>

// The import libraries do not define IID_IImageList: this file does.
#include <initguid.h>

#include <commoncontrols.h>

#include "core/ComPtr.h"
#include "shell/SpecialFolders.h"

namespace {

constexpr double kLargeIconScale = 2.0;

}  // namespace

int SizeClassForDpiScale(double dpiScale) noexcept { return dpiScale < kLargeIconScale ? SHIL_SMALL : SHIL_LARGE; }

bool SystemImageList(std::unique_ptr<TImageList>& list, int sizeClass) {
    const ComInitializer com = ComInitializer::Apartment();
    // The interface's reference is released at the end; the handle, the same
    // object, stays valid because the shell keeps the list for the process.
    ComPtr<IImageList> shellList;
    if (SHGetImageList(sizeClass, IID_IImageList, shellList.PutVoid()) != S_OK || !shellList) return false;
    const HIMAGELIST handle = reinterpret_cast<HIMAGELIST>(shellList.Get());
    if (!list) list = std::make_unique<TImageList>();
    // The old list is let go under the old rule, then the shell's is shared.
    list->SetHandle(nullptr);
    list->SetShareImages(true);
    list->SetHandle(handle);
    list->SetBkColor(CLR_NONE);
    return true;
}

HIMAGELIST TreeSystemImageList(HWND owner, bool small) {
    const SpecialFolderLocationResult desktop = SpecialFolderLocation(owner, CSIDL_DESKTOP);
    if (!desktop.List) return nullptr;
    SHFILEINFOW info{};
    UINT flags = SHGFI_SYSICONINDEX | SHGFI_PIDL;
    if (small) flags |= SHGFI_SMALLICON;
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(reinterpret_cast<LPCWSTR>(desktop.List.Get()), 0, &info, sizeof info, flags));
}

std::optional<FileIcon> FileIconIndex(const std::wstring& path) {
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info, SHGFI_ICON)) return std::nullopt;
    FileIcon icon;
    icon.Index = info.iIcon;
    icon.Icon.Reset(info.hIcon);
    return icon;
}
