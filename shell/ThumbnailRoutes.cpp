#include "shell/ThumbnailRoutes.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "core/ComPtr.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellPaths.h"

namespace {

constexpr DWORD kColourDepth = 32;
constexpr DWORD kExtractFlags = IEIFLAG_OFFLINE | IEIFLAG_SCREEN | IEIFLAG_ORIGSIZE | IEIFLAG_QUALITY;

UniqueBitmap Checked(HRESULT result, HBITMAP bitmap) {
    UniqueBitmap owned(bitmap);
    ThrowIfFailed(result);
    if (!owned) throw ComError(E_FAIL);
    return owned;
}

// The item's parent folder and its one-item list relative to that folder:
// the folder part (up to and including the last "\" or ":", so that "C:\"
// stays a drive) is parsed by the desktop, the name by the folder.
struct ChildItem {
    ComPtr<IShellFolder> Folder;
    UniquePidl Item;
};

ChildItem ParseAsChild(const std::wstring& path) {
    const std::size_t split = path.find_last_of(L"\\:");
    if (split == std::wstring::npos || split + 1 == path.size()) throw ComError(E_INVALIDARG);
    const ComPtr<IShellFolder> desktop = DesktopFolder();
    const UniquePidl folderList = PathToPidl(nullptr, *desktop.Get(), path.substr(0, split + 1));
    if (!folderList) throw ComError(E_FAIL);
    ChildItem child;
    child.Folder = BindToFolder(*desktop.Get(), folderList.Get());
    if (!child.Folder) throw ComError(E_FAIL);
    child.Item = PathToPidl(nullptr, *child.Folder.Get(), path.substr(split + 1));
    if (!child.Item) throw ComError(E_FAIL);
    return child;
}

}  // namespace

UniqueBitmap ThumbnailFromImageFactory(const std::wstring& path, int width, int height) {
    ComPtr<IShellItemImageFactory> factory;
    ThrowIfFailed(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItemImageFactory, factory.PutVoid()));
    HBITMAP bitmap = nullptr;
    const HRESULT result = factory->GetImage(SIZE{width, height}, SIIGBF_THUMBNAILONLY, &bitmap);
    return Checked(result, bitmap);
}

UniqueBitmap ThumbnailFromExtractImage(const std::wstring& path, int width, int height) {
    const ChildItem child = ParseAsChild(path);
    ComPtr<IExtractImage> extractor;
    LPCITEMIDLIST items[] = {child.Item.Get()};
    ThrowIfFailed(child.Folder->GetUIObjectOf(nullptr, 1, items, IID_IExtractImage, nullptr, extractor.PutVoid()));
    if (!extractor) throw ComError(E_NOINTERFACE);

    wchar_t location[MAX_PATH] = {};
    DWORD priority = 0;
    SIZE size{width, height};
    DWORD flags = kExtractFlags;
    const HRESULT located = extractor->GetLocation(location, MAX_PATH, &priority, &size, kColourDepth, &flags);
    // E_PENDING only says that extraction may be slow; it still works.
    if (located != S_OK && located != E_PENDING) throw ComError(FAILED(located) ? located : E_FAIL);
    HBITMAP bitmap = nullptr;
    const HRESULT result = extractor->Extract(&bitmap);
    return Checked(result, bitmap);
}
