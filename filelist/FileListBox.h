#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/QvBitmap.h"
#include "filelist/FileTypeFilter.h"
#include "filelist/FileTypeIconCache.h"
#include "shell/AssociationChanges.h"
#include "shell/SystemIcons.h"
#include "shell/WatchTypes.h"
#include "ui/ImageList.h"
#include "ui/ListBox.h"
#include "ui/PopupMenu.h"
#include "ui/Scaling.h"

class FileTest;
class TQvDirContent;
class TQvFolderWatch;

enum class TQvIconSize : std::uint8_t { icoSmall = 0, icoLarge = 1, icoExtraLarge = 2 };

// Raised for each entry that passed the filters before it is listed; `idx`
// is the number of items already listed. Setting Allow to false leaves the
// entry out.
using TQvImageAddEvent =
    std::function<void(TComponent& Sender, int idx, const std::wstring& sFilename, bool IsFolder, bool IsHiddenFile,
                       long long FileSizeBytes, TDateTime CreateDate, TDateTime EditDate, bool& Allow)>;
// Raised after the automatic refresh added or removed an item.
using TQvAutoRefreshEvent = std::function<void(TComponent& Sender, TWatchAction Action, const std::wstring& Filename)>;

// A sorted, owner-drawn list of the entries of one folder, one bare name per
// row, filtered by file type. It fills itself when its window is made and
// whenever a setting that changes the content is written; with AutoRefresh
// on it follows the folder's changes.
class TQvFileListBox : public TListBox {
public:
    // Folder values that stand for the drives (no folder) and the desktop.
    static constexpr wchar_t DrivesFolderToken[] = L"QVF_DRIVES_FOLDER";
    static constexpr wchar_t DesktopFolderToken[] = L"QVF_DESKTOP_FOLDER";

    explicit TQvFileListBox(TComponent* AOwner);
    ~TQvFileListBox() override;

    const std::wstring& Folder() const { return fFolder; }
    // Raises EQvException "Invalid Folder: " for a value that is neither
    // empty, a token nor an existing folder; the folder and items stay.
    void SetFolder(std::wstring value);
    TQvFolderFileTypes FileTypes() const { return fFileTypes; }
    void SetFileTypes(TQvFolderFileTypes value);
    const std::wstring& FileTypesMask() const { return fFileTypesMask; }
    void SetFileTypesMask(const std::wstring& value);
    const std::wstring& ExclusionMask() const { return fExclusionMask; }
    void SetExclusionMask(const std::wstring& value);
    bool ShowFolders() const { return fShowFolders; }
    void SetShowFolders(bool value);
    bool ShowHiddenFiles() const { return fShowHiddenFiles; }
    void SetShowHiddenFiles(bool value);
    bool AutoRefresh() const { return fAutoRefresh; }
    void SetAutoRefresh(bool value);

    // How rows look: the shell's icon (or, for images, a thumbnail) before
    // the name, and the extra height of every row. Thumbnails are shown only
    // while icons are.
    bool ShowIcons() const { return fShowIcons; }
    void SetShowIcons(bool value);
    bool ShowThumbnails() const { return fShowThumbs; }
    void SetShowThumbnails(bool value);
    TQvIconSize IconSize() const { return fIconSize; }
    void SetIconSize(TQvIconSize value);
    bool ShowFileExtensions() const { return fShowFileExtensions; }
    void SetShowFileExtensions(bool value);
    int Spacing() const { return fSpacing; }
    void SetSpacing(int value);
    // Whether releasing the right button shows the shell's context menu of
    // the selected files, when no PopupMenu is set.
    bool PopupMenuUseSystem() const { return fPopupMenuUseSystem; }
    void SetPopupMenuUseSystem(bool value) { fPopupMenuUseSystem = value; }
    // The application's menu for a right click, shown instead of the
    // shell's; none by default. Cleared when the menu is destroyed.
    TPopupMenu* PopupMenu() const { return fPopupMenu; }
    void SetPopupMenu(TPopupMenu* value);
    // The wrapper over the system image list that rows are drawn with; null
    // while none could be had. It belongs to the list and cannot be
    // replaced; the system list itself is shared and never destroyed.
    const TImageList* ImageList() const { return fImageList.get(); }

    // Shows the shell's context menu of the selected files at the client
    // point (X, Y) with the CMF_ `Flags`; the shell runs the chosen command.
    void PopupSystemMenu(int X, int Y, UINT Flags);

    // Re-reads the folder.
    void Update();

    // The full path of item `Index`; empty outside the items.
    std::wstring Filenames(int Index) const;
    // The full path of the selected (with MultiSelect: the focused and
    // selected) item, or empty.
    std::wstring SelectedFilename() const;
    // Selects the item named by a full path or a bare name (none when it is
    // not listed) and reports it, unless that file is selected already.
    void SetSelectedFilename(const std::wstring& value);
    // Replaces `Dest` with the full paths of the selected items in list
    // order; returns their number.
    int SelectedFilenames(std::vector<std::wstring>& Dest) const;
    // The item named by the bare name of `Filename`, letter case ignored; -1 for none.
    int FilenameToIndex(const std::wstring& Filename) const;

    TQvImageAddEvent OnImageAdd;
    TNotifyEvent OnSelectionChange;
    TQvAutoRefreshEvent OnAutoRefresh;

    void ChangeScale(int newDpi, int oldDpi) override;

protected:
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DrawItem(int Index, const RECT& Rect, UINT State, const TListBoxCanvas& Canvas) override;
    void CreateWnd() override;
    void FontChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void DoSelectionChange();
    // Brings the image list's size class and, when it changed or when
    // `ForceHeight`, the row height up to date.
    void UpdateImageList(bool ForceHeight);

    // The shell's part in drawing a row and in the context menu; tests
    // stand in for the shell here.
    virtual std::optional<FileIcon> QueryFileIcon(const std::wstring& path);
    // The icon index that every file of `path`'s type shows; none when the
    // icon depends on the file, so that each file is asked.
    virtual std::optional<int> QueryTypeIcon(const std::wstring& path);
    virtual bool QueryThumbnail(const std::wstring& path, QvBitmap& image, int width, bool keep32, int height);
    virtual bool ShowShellContextMenu(const std::vector<std::wstring>& paths, int x, int y, UINT flags);

private:
    // Reads the folder into `names`, asking OnImageAdd about each entry.
    void ReadFolder(std::vector<std::wstring>& names);
    // Whether the current entry of `content` is listed, as a refill decides.
    bool Admits(const TQvDirContent& content, const std::wstring& name, const FileTest& test, int idx);
    void StartWatching();
    void StopWatching();
    void FolderChanged(TWatchAction Action, const std::wstring& FileName);
    // Lists an entry the watcher reported if a refill would list it; its
    // index, or nothing when it is not listed.
    std::optional<int> AddChangedEntry(const std::wstring& name);
    // Invalidates the rows, when there is a window.
    void Repaint();
    // The size class that the settings and the scale ask for; -1 for none.
    int WantedSizeClass() const;
    // The row height for the font, the image list and Spacing.
    void ApplyRowHeight();
    // A right-button press selects the item under the mouse alone unless
    // it is selected already; no selection change is raised.
    void SelectForContextMenu(POINT at);

    // The system image list index of the icon of the file `full`.
    int RowIconIndex(const std::wstring& full);
    // Forgets the icons of file types, so that rows ask the shell again.
    void ForgetTypeIcons();

    // The layouts of a row; see FileListBoxDraw.cpp.
    void StartRow(const RECT& Rect, const TListBoxCanvas& Canvas) const;
    // Draws the icon or thumbnail layout; false when the row is to be drawn
    // as text instead. Raises when the image list cannot draw.
    bool DrawImageRow(const std::wstring& full, const std::wstring& text, const RECT& Rect,
                      const TListBoxCanvas& Canvas);
    void DrawImageText(const std::wstring& text, const RECT& Rect, const TListBoxCanvas& Canvas) const;
    void DrawTextRow(const std::wstring& text, const RECT& Rect, const TListBoxCanvas& Canvas) const;

    std::wstring fFolder;
    std::wstring fFileTypesMask;
    TQvFolderFileTypes fFileTypes = TQvFolderFileTypes::qvfAllFiles;
    int fLastSelection = -1;
    bool fShowIcons = true;
    bool fShowThumbs = false;
    TQvIconSize fIconSize = TQvIconSize::icoSmall;
    std::wstring fExclusionMask;
    bool fShowHiddenFiles = false;
    bool fShowFolders = false;
    int fSpacing = 5;
    std::unique_ptr<TImageList> fImageList;
    // The system image list size class fImageList holds; -1 before the first.
    int fImageListSize = -1;
    // Asking the shell for every row's icon costs more than a frame for a
    // page in a big folder; a type's icon is asked once per refill instead.
    FileTypeIconCache fTypeIcons;
    // Changed associations can change the icon of a type.
    UniqueShellNotification fAssociationChanges;
    bool fShowFileExtensions = true;
    bool fPopupMenuUseSystem = false;
    TPopupMenu* fPopupMenu = nullptr;
    bool fAutoRefresh = false;
    std::unique_ptr<TQvFolderWatch> fFolderMonitor;
    // The resolution the control's sizes are for, as its form scaled it.
    int fPixelsPerInch = DesignDpi;
};
