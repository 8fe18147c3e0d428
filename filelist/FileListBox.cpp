#include "filelist/FileListBox.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <exception>

#include "core/AsciiCase.h"
#include "core/QvException.h"
#include "core/SystemFileFormats.h"
#include "filelist/DirContent.h"
#include "filelist/FileExtension.h"
#include "filelist/FileListPaths.h"
#include "filelist/FileTest.h"
#include "shell/ContextMenu.h"
#include "shell/FileTypeIcons.h"
#include "shell/FolderWatch.h"
#include "shell/SpecialFolders.h"
#include "shell/Thumbnail.h"

namespace {

// Sent after the parent has handled a change of resolution.
constexpr UINT WmDpiChangedAfterParent = 0x02E3;
// The shell's notification that file associations changed.
constexpr UINT AssociationsChangedMessage = WM_APP + 0x2E00;

}  // namespace

TQvFileListBox::TQvFileListBox(TComponent* AOwner) : TListBox(AOwner) {
    SetWidth(160);
    // The current directory as the system gives it: no trailing separator
    // except at a drive root.
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring current(length, L'\0');
    current.resize(GetCurrentDirectoryW(length, current.data()));
    fFolder = current;
    SetSorted(true);
    SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    UpdateImageList(true);
}

TQvFileListBox::~TQvFileListBox() {
    // The watcher stops before the window goes, so that no change arrives
    // for a list being destroyed.
    fFolderMonitor.reset();
    fImageList.reset();
    DestroyHandle();
}

void TQvFileListBox::SetFolder(std::wstring value) {
    if (EqualsIgnoringAsciiCase(value, DrivesFolderToken)) {
        value.clear();
    } else if (EqualsIgnoringAsciiCase(value, DesktopFolderToken)) {
        value = WithTrailingSeparator(DesktopFolderPath());
    }
    if (SameFileName(value, fFolder)) return;
    if (!value.empty() && !IsExistingFolder(value)) throw EQvException(L"Invalid Folder: " + value);
    fFolder = std::move(value);
    Update();
}

void TQvFileListBox::SetFileTypes(TQvFolderFileTypes value) {
    if (value == fFileTypes) return;
    fFileTypes = value;
    Update();
}

void TQvFileListBox::SetFileTypesMask(const std::wstring& value) {
    if (value == fFileTypesMask) return;
    fFileTypesMask = value;
    Update();
}

void TQvFileListBox::SetExclusionMask(const std::wstring& value) {
    if (value == fExclusionMask) return;
    fExclusionMask = value;
    Update();
}

void TQvFileListBox::SetShowFolders(bool value) {
    if (value == fShowFolders) return;
    fShowFolders = value;
    Update();
}

void TQvFileListBox::SetShowHiddenFiles(bool value) {
    if (value == fShowHiddenFiles) return;
    fShowHiddenFiles = value;
    Update();
}

void TQvFileListBox::SetAutoRefresh(bool value) {
    if (value == fAutoRefresh) return;
    fAutoRefresh = value;
    if (fAutoRefresh) {
        StartWatching();
    } else {
        StopWatching();
    }
}

void TQvFileListBox::SetShowIcons(bool value) {
    if (value == fShowIcons) return;
    fShowIcons = value;
    UpdateImageList(true);
    Repaint();
}

void TQvFileListBox::SetShowThumbnails(bool value) {
    if (value == fShowThumbs) return;
    fShowThumbs = value;
    UpdateImageList(true);
    Repaint();
}

void TQvFileListBox::SetIconSize(TQvIconSize value) {
    fIconSize = value;
    UpdateImageList(false);
    Repaint();
}

void TQvFileListBox::SetShowFileExtensions(bool value) {
    if (value == fShowFileExtensions) return;
    fShowFileExtensions = value;
    Repaint();
}

void TQvFileListBox::SetSpacing(int value) {
    if (value == fSpacing) return;
    fSpacing = value;
    UpdateImageList(true);
}

void TQvFileListBox::Repaint() {
    if (HandleAllocated()) InvalidateRect(WindowHandle(), nullptr, TRUE);
}

namespace {

// Suspends a list's redrawing for one scope, also when it is left by an exception.
class ListUpdateScope {
public:
    explicit ListUpdateScope(TListBox& list) : fList(list) { fList.BeginUpdate(); }
    ~ListUpdateScope() { fList.EndUpdate(); }
    ListUpdateScope(const ListUpdateScope&) = delete;
    ListUpdateScope& operator=(const ListUpdateScope&) = delete;

private:
    TListBox& fList;
};

}  // namespace

void TQvFileListBox::Update() {
    const std::wstring oldSelected = SelectedFilename();
    StopWatching();
    ForgetTypeIcons();
    std::exception_ptr failure;
    if (fFolder.empty()) {
        ClearItems();
    } else {
        const ListUpdateScope noRedraw(*this);
        ClearItems();
        // The names are sorted first and appended in order: the system's
        // sorted insertion moves every later item, quadratic in a big folder.
        std::vector<std::wstring> names;
        try {
            ReadFolder(names);
        } catch (...) {
            // The entries read so far are listed; the failure goes on below.
            failure = std::current_exception();
        }
        SortInListOrder(names);
        AppendItems(names);
    }
    if (SelectedFilename() != oldSelected) DoSelectionChange();
    if (fAutoRefresh) StartWatching();
    if (failure) std::rethrow_exception(failure);
}

void TQvFileListBox::ReadFolder(std::vector<std::wstring>& names) {
    const FileTest test(fFileTypes, fFileTypesMask, fExclusionMask, L"", SystemFileFormats());
    TQvDirContent content(WithTrailingSeparator(fFolder) + L"*.*", true);
    std::wstring name;
    while (content.GetItem(name, true, fShowFolders, fShowHiddenFiles)) {
        // The count of entries taken so far is the item count they will make.
        if (Admits(content, name, test, static_cast<int>(names.size()))) names.push_back(name);
    }
}

bool TQvFileListBox::Admits(const TQvDirContent& content, const std::wstring& name, const FileTest& test, int idx) {
    // A folder, or a shortcut to one, is listed whatever the file types.
    bool allow = content.IsFolder() || test.Passes(name);
    if (allow && OnImageAdd) {
        OnImageAdd(*this, idx, WithTrailingSeparator(fFolder) + name, content.IsFolder(), content.IsHiddenFile(),
                   content.FileSizeBytes(), content.CreateDate(), content.EditDate(), allow);
    }
    return allow;
}

std::wstring TQvFileListBox::Filenames(int Index) const {
    if (Index < 0 || Index >= Count()) return {};
    const std::wstring item = Items(Index);
    if (item.empty()) return {};
    return WithTrailingSeparator(fFolder) + item;
}

std::wstring TQvFileListBox::SelectedFilename() const {
    const int index = ItemIndex();
    if (index < 0 || Count() == 0 || !Selected(index)) return {};
    return Filenames(index);
}

void TQvFileListBox::SetSelectedFilename(const std::wstring& value) {
    const std::wstring current = SelectedFilename();
    if (SameFileName(value, current) || SameFileName(value, BareFileName(current))) return;
    SetItemIndex(FilenameToIndex(value));
    DoSelectionChange();
}

int TQvFileListBox::SelectedFilenames(std::vector<std::wstring>& Dest) const {
    Dest.clear();
    const int count = Count();
    for (int index = 0; index < count; ++index) {
        if (Selected(index)) Dest.push_back(Filenames(index));
    }
    return static_cast<int>(Dest.size());
}

int TQvFileListBox::FilenameToIndex(const std::wstring& Filename) const {
    const std::wstring_view name = BareFileName(Filename);
    const int count = Count();
    for (int index = 0; index < count; ++index) {
        if (SameFileName(Items(index), name)) return index;
    }
    return -1;
}

void TQvFileListBox::DoSelectionChange() {
    fLastSelection = ItemIndex();
    if (OnSelectionChange) OnSelectionChange(*this);
}

void TQvFileListBox::Click() {
    TListBox::Click();
    // The system reports a click on the selected item too.
    if (ItemIndex() != fLastSelection) DoSelectionChange();
}

void TQvFileListBox::StartWatching() {
    if (fFolder.empty()) return;
    if (!fFolderMonitor) {
        fFolderMonitor = std::make_unique<TQvFolderWatch>(nullptr);
        fFolderMonitor->SetOnNotify([this](TQvFolderWatch&, TWatchAction Action, const std::wstring& FileName) {
            FolderChanged(Action, FileName);
        });
        fFolderMonitor->SetWatchSubTree(false);
        fFolderMonitor->SetWatchOptions({TWatchOption::woFileName, TWatchOption::woFolderName});
        fFolderMonitor->SetWatchActions(
            {TWatchAction::waAdded, TWatchAction::waRemoved, TWatchAction::waRenamedOld, TWatchAction::waRenamedNew});
    }
    fFolderMonitor->SetPath(fFolder);
    fFolderMonitor->Start(L"");
}

void TQvFileListBox::StopWatching() {
    if (fFolderMonitor) fFolderMonitor->Stop();
}

void TQvFileListBox::FolderChanged(TWatchAction Action, const std::wstring& FileName) {
    const std::wstring name(BareFileName(FileName));
    const std::wstring selectedBefore = SelectedFilename();
    bool changed = false;
    switch (Action) {
        case TWatchAction::waAdded:
        case TWatchAction::waRenamedNew:
            if (FilenameToIndex(name) >= 0) break;
            if (const std::optional<int> index = AddChangedEntry(name)) {
                // The reported item keeps its identity, not its row: a click on
                // whatever moves into its old row is a new selection.
                if (fLastSelection >= *index) ++fLastSelection;
                changed = true;
            }
            break;
        case TWatchAction::waRemoved:
        case TWatchAction::waRenamedOld:
            if (const int index = FilenameToIndex(name); index >= 0) {
                DeleteItem(index);
                if (fLastSelection == index) {
                    fLastSelection = -1;
                } else if (fLastSelection > index) {
                    --fLastSelection;
                }
                changed = true;
            }
            break;
        default:
            break;
    }
    if (!changed) return;
    if (OnAutoRefresh) OnAutoRefresh(*this, Action, FileName);
    // Deleting the selected file deselects it, which the host must hear of.
    if (SelectedFilename() != selectedBefore) DoSelectionChange();
}

std::optional<int> TQvFileListBox::AddChangedEntry(const std::wstring& name) {
    // The new entry is listed only if a refill would list it: the same file
    // test, folder and hidden settings and OnImageAdd.
    TQvDirContent content(WithTrailingSeparator(fFolder) + name, true);
    std::wstring found;
    if (!content.GetItem(found, true, fShowFolders, fShowHiddenFiles)) return std::nullopt;
    const FileTest test(fFileTypes, fFileTypesMask, fExclusionMask, L"", SystemFileFormats());
    if (!Admits(content, found, test, Count())) return std::nullopt;
    return AddItem(found);
}

void TQvFileListBox::CreateWnd() {
    // The font is the parent's by now, and the height is set after creation.
    UpdateImageList(true);
    TListBox::CreateWnd();
    fAssociationChanges = RegisterAssociationChanges(WindowHandle(), AssociationsChangedMessage);
    Update();
}

void TQvFileListBox::ForgetTypeIcons() { fTypeIcons.Clear(); }

void TQvFileListBox::FontChanged() {
    TListBox::FontChanged();
    UpdateImageList(true);
}

void TQvFileListBox::ChangeScale(int newDpi, int oldDpi) {
    // Stored first: a font of the list's own, scaled below, sizes the rows
    // at the new scale.
    fPixelsPerInch = newDpi;
    TListBox::ChangeScale(newDpi, oldDpi);
    // An inherited font was scaled before this, at the old scale; and a
    // window made on a screen of another resolution is scaled without any
    // WM_DPICHANGED_AFTERPARENT.
    UpdateImageList(false);
}

LRESULT TQvFileListBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WmDpiChangedAfterParent:
            UpdateImageList(false);
            break;
        case AssociationsChangedMessage:
            if (TakeAssociationChange(wParam, lParam)) {
                ForgetTypeIcons();
                Repaint();
            }
            return 0;
        case WM_NCDESTROY:
            // The shell must not send to a window that is gone.
            fAssociationChanges.Reset();
            break;
        default:
            break;
    }
    return TListBox::WndProc(message, wParam, lParam);
}

void TQvFileListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TListBox::MouseDown(Button, Shift, X, Y);
    if (Button == TMouseButton::mbRight) SelectForContextMenu({X, Y});
}

void TQvFileListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TListBox::MouseUp(Button, Shift, X, Y);
    if (Button != TMouseButton::mbRight) return;
    if (fPopupMenu) {
        fPopupMenu->SetPopupComponent(this);
        POINT at{X, Y};
        ClientToScreen(WindowHandle(), &at);
        fPopupMenu->Popup(at.x, at.y);
    } else if (fPopupMenuUseSystem) {
        PopupSystemMenu(X, Y, CMF_EXPLORE);
    }
}

void TQvFileListBox::SetPopupMenu(TPopupMenu* value) {
    if (value == fPopupMenu) return;
    if (fPopupMenu) RemoveFreeNotification(fPopupMenu);
    fPopupMenu = value;
    if (value) FreeNotification(value);
}

void TQvFileListBox::Notification(TComponent* AComponent, TOperation Operation) {
    TListBox::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == fPopupMenu) fPopupMenu = nullptr;
}

void TQvFileListBox::SelectForContextMenu(POINT at) {
    const int index = ItemAtPos(at);
    if (index < 0 || Selected(index)) return;
    if (MultiSelect()) {
        const int count = Count();
        for (int other = 0; other < count; ++other) {
            if (Selected(other)) SetSelected(other, false);
        }
        SetSelected(index, true);
    }
    // Programmatic selection raises no event: the next click reports it.
    SetItemIndex(index);
}

void TQvFileListBox::PopupSystemMenu(int X, int Y, UINT Flags) {
    std::vector<std::wstring> paths;
    SelectedFilenames(paths);
    // Whether the menu could be shown is not the list's concern: the shell
    // reports its own failures.
    ShowShellContextMenu(paths, X, Y, Flags);
}

std::optional<FileIcon> TQvFileListBox::QueryFileIcon(const std::wstring& path) { return FileIconIndex(path); }

std::optional<int> TQvFileListBox::QueryTypeIcon(const std::wstring& path) {
    if (FileTypeIconIsPerFile(ExtensionWithDot(path))) return std::nullopt;
    return FileTypeIconIndex(path);
}

bool TQvFileListBox::QueryThumbnail(const std::wstring& path, QvBitmap& image, int width, bool keep32, int height) {
    return ShellThumbnailToImage(path, image, width, keep32, height);
}

bool TQvFileListBox::ShowShellContextMenu(const std::vector<std::wstring>& paths, int x, int y, UINT flags) {
    // No verb handler: the shell carries out whatever is chosen.
    return PopupShellContextMenu(Handle(), paths, x, y, flags, nullptr);
}
