#pragma once

// A file list whose shell queries a test can script and watch. A query
// without a script goes to the real shell.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "filelist/FileListBox.h"

class ScriptedFileList : public TQvFileListBox {
public:
    using TQvFileListBox::TQvFileListBox;

    struct ThumbnailRequest {
        std::wstring path;
        int width;
        bool keep32;
        int height;
    };
    struct MenuCall {
        std::vector<std::wstring> paths;
        int x;
        int y;
        UINT flags;
    };

    std::function<std::optional<FileIcon>(const std::wstring& path)> iconOf;
    // The index shared by the files of a type; none asks each file. Without
    // a script, a scripted iconOf is asked for every file.
    std::function<std::optional<int>(const std::wstring& path)> typeIconOf;
    std::function<bool(const std::wstring& path, QvBitmap& image)> thumbnailOf;
    // Off: context menus are recorded, never shown.
    bool showRealMenu = false;

    std::vector<std::wstring> iconRequests;
    // The path each type's icon was asked with.
    std::vector<std::wstring> typeIconRequests;
    std::vector<ThumbnailRequest> thumbnailRequests;
    std::vector<MenuCall> menuCalls;

protected:
    std::optional<FileIcon> QueryFileIcon(const std::wstring& path) override {
        iconRequests.push_back(path);
        return iconOf ? iconOf(path) : TQvFileListBox::QueryFileIcon(path);
    }

    std::optional<int> QueryTypeIcon(const std::wstring& path) override {
        typeIconRequests.push_back(path);
        if (typeIconOf) return typeIconOf(path);
        return iconOf ? std::nullopt : TQvFileListBox::QueryTypeIcon(path);
    }

    bool QueryThumbnail(const std::wstring& path, QvBitmap& image, int width, bool keep32, int height) override {
        thumbnailRequests.push_back({path, width, keep32, height});
        return thumbnailOf ? thumbnailOf(path, image)
                           : TQvFileListBox::QueryThumbnail(path, image, width, keep32, height);
    }

    bool ShowShellContextMenu(const std::vector<std::wstring>& paths, int x, int y, UINT flags) override {
        menuCalls.push_back({paths, x, y, flags});
        return showRealMenu && TQvFileListBox::ShowShellContextMenu(paths, x, y, flags);
    }
};

// Whether `icon` is still a live icon: the list must destroy every icon its
// shell queries hand it.
inline bool IconAlive(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}
