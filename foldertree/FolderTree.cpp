/*
 * Sets up the folder tree control and takes it through start-up: CreateWnd reads the special
 * identifier lists, finds the message window, sets the item height and builds the tree unless the
 * component is still loading, then posts WM_CREATION_FINISHED, whose handling completes start-up
 * once the message loop runs. Loaded builds the tree for a component that was still loading. The
 * property setters store their value and, once a window exists, rebuild the tree or refresh all
 * nodes. Icon size and item height follow the window's DPI scale.
 */
#include "foldertree/FolderTree.h"

#include <cmath>
#include <utility>

#include "core/GlobalSettings.h"
#include "core/OsVersion.h"
#include "filelist/FileListBox.h"
#include "foldertree/PathNormalize.h"
#include "foldertree/SystemPaths.h"
#include "foldertree/TreeUpdateBatch.h"
#include "shell/PidlCopy.h"
#include "shell/ShellNamespace.h"
#include "shell/SpecialFolders.h"
#include "shell/SystemIcons.h"
#include "ui/Form.h"
#include "ui/Scaling.h"

namespace {

// Windows 10 1607's message; the headers for the systems we target lack it.
constexpr UINT kDpiChangedAfterParent = 0x02E3;

}  // namespace

TQvFolderTree::TQvFolderTree(TComponent* AOwner)
    : TCustomTreeView(AOwner), fRoot(DesktopFolder()), fAllocator(ShellAllocator()) {
    SetRightClickSelect(true);
    SetHideSelection(false);
    SetReadOnly(true);
    SetShowLines(false);
    SetShowRoot(false);
}

TQvFolderTree::~TQvFolderTree() {
    // The nodes go while the tree is still whole; nothing is pushed to the
    // attached list on the way.
    fCreationFinished = false;
    // Cleared before the nodes go, so the root pointer never refers to a deleted node.
    fRootNode = nullptr;
    Items().Clear();
}

std::unique_ptr<TTreeNode> TQvFolderTree::CreateNode() { return std::make_unique<TQvFolderNode>(Items()); }

bool TQvFolderTree::SameIDList(PidlView a, PidlView b) const {
    // Only an HRESULT of exactly 0 means equal.
    return a && b && fRoot->CompareIDs(0, a.Get(), b.Get()) == 0;
}

void TQvFolderTree::UpdateMessageHandle() {
    // The nearest enclosing form's window owns the shell's windows; failing that, the parent's
    // window, or the tree's own.
    for (TWinControl* parent = Parent(); parent; parent = parent->Parent()) {
        if (auto* form = dynamic_cast<TForm*>(parent)) {
            fMessageHandle = form->Handle();
            return;
        }
    }
    fMessageHandle = Parent() ? Parent()->Handle() : Handle();
}

void TQvFolderTree::InitSpecialPidls() {
    const HWND window = Handle();
    // Ownership passes to the tree's allocator, so these lists are freed in the same way as the
    // nodes' lists.
    fDesktopPidl = TakeOwnership(SpecialFolderLocation(window, CSIDL_DESKTOP).List.Detach(), fAllocator);
    fMyPCPidl = TakeOwnership(SpecialFolderLocation(window, CSIDL_DRIVES).List.Detach(), fAllocator);
    // The drives folder is bound only when its list was found.
    if (fMyPCPidl) fMyPC = BindToFolder(*fRoot, fMyPCPidl.Get());
    SetRootCustomPidl(fDesktopPidl.Get());
    // The window can be created again, and this keeps the lists from being read a second time.
    fPidlsInitialized = true;
}

void TQvFolderTree::SetRootCustomPidl(PidlView value) {
    if (!value) value = fDesktopPidl.Get();
    // The same list as before changes nothing and causes no rebuild.
    if (fRootCustomPidl && SameIDList(value, fRootCustomPidl.Get())) return;
    fRootCustomPidl = PidlClone(fAllocator, value);
    // The rebuild happens only while the custom list is the root in use.
    if (fRootPidl == qvpdCustom && fRootUsePidl && HandleAllocated()) RebuildTree(1);
}

void TQvFolderTree::EnsureInitialized() {
    if (!fInitialized) ApplySystemImageList();
    fInitialized = true;
}

double TQvFolderTree::Scale() { return DpiScale(HandleAllocated() ? WindowDpi(Handle()) : DesignDpi); }

void TQvFolderTree::ApplySystemImageList() {
    // A scale below 2.0 uses small icons (size 1), otherwise large (size 0); the initial -1 forces
    // the first load, and an unchanged size skips reloading.
    const bool small = Scale() < 2.0;
    const int size = small ? 1 : 0;
    if (size == fSystemImageListSize) return;
    fSystemImageList = TreeSystemImageList(ShellOwnerWindow(), small);
    fSystemImageListSize = size;
    if (fShowIcons) SetImages(fSystemImageList);
}

void TQvFolderTree::ApplyItemHeight() {
    ApplySystemImageList();
    // Before Vista only the image list is applied and the item height is left as it is.
    if (!IsVistaOrLater(RunningWindowsVersion())) return;
    const double scale = Scale();
    // The control's own height is recorded once, at scale 1.0; until then 16 is used. With 16 and
    // spacing 5, scale 1.5 gives 31.5, rounded to 32.
    if (fDefaultNodeHeight <= 0 && scale == 1.0) fDefaultNodeHeight = ItemHeight();
    const int height = (fDefaultNodeHeight > 0 ? fDefaultNodeHeight : 16) + fSpacing;
    // nearbyint rounds halves to even in the default rounding mode.
    SetItemHeight(static_cast<int>(std::nearbyint(scale * height)));
}

void TQvFolderTree::CreateWnd() {
    TCustomTreeView::CreateWnd();
    if (!fPidlsInitialized) InitSpecialPidls();
    UpdateMessageHandle();
    ApplyItemHeight();
    // While loading, building waits for Loaded; the start path is consumed by std::exchange so it
    // applies only once, and then fFolder is selected.
    if (!IsLoading()) {
        RebuildTree(0);
        if (!fTempStartPath.empty()) SetFolder(std::exchange(fTempStartPath, std::wstring()));
        SetFolder(fFolder);
    }
    // Posting defers the rest of start-up until the message loop runs.
    PostMessageW(WindowHandle(), WM_CREATION_FINISHED, 0, 0);
    RegisterDropTarget();
}

void TQvFolderTree::Loaded() {
    TCustomTreeView::Loaded();
    if (!fInitialized) InitializeTree();
}

void TQvFolderTree::InitializeTree() {
    // Without a window, making it builds the tree (CreateWnd, no longer loading).
    if (!HandleAllocated()) {
        // Creating the window runs CreateWnd, which builds the tree, so returning here avoids a
        // second build.
        HandleNeeded();
        return;
    }
    RebuildTree(0);
    if (!fTempStartPath.empty()) SetFolder(std::exchange(fTempStartPath, std::wstring()));
    RegisterDropTarget();
}

LRESULT TQvFolderTree::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base control handles every message first; the cases below only add to that.
    const LRESULT result = TCustomTreeView::WndProc(message, wParam, lParam);
    switch (message) {
        case kDpiChangedAfterParent:
            ApplyItemHeight();
            break;
        case WM_CREATION_FINISHED:
            // The flag is set before Change, so the selection made during start-up is reported
            // now.
            if (!fInitialized) InitializeTree();
            fCreationFinished = true;
            Change(Selected());
            RestoreFolderAfterCreation();
            break;
        default:
            break;
    }
    return result;
}

void TQvFolderTree::ShowingChanged() {
    TCustomTreeView::ShowingChanged();
    if (!HandleAllocated()) return;
    UpdateMessageHandle();
    // Off and on again gives the control the image list once more.
    if (fShowIcons) {
        SetShowIcons(false);
        SetShowIcons(true);
    }
    RefreshAll();
}

void TQvFolderTree::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomTreeView::Notification(AComponent, Operation);
    // References to components being destroyed are dropped so they are not used afterwards.
    if (Operation == TOperation::opRemove && AComponent == fFileList) fFileList = nullptr;
    if (Operation == TOperation::opRemove && AComponent == fPopupMenu) fPopupMenu = nullptr;
}

void TQvFolderTree::SetViewTypes(TQvViewTypes value) {
    if (value == fViewTypes) return;
    fViewTypes = value;
    // While loading, or before the window exists, the value is only stored.
    if (HandleAllocated() && !IsLoading()) RefreshAll();
}

void TQvFolderTree::SetAutoRefresh(bool value) {
    if (value == fAutoRefresh) return;
    fAutoRefresh = value;
    if (HandleAllocated() && !IsLoading()) RefreshAll();
}

void TQvFolderTree::SetRootPIDL(TPidl value) {
    if (value == fRootPidl) return;
    fRootPidl = value;
    // A root list change rebuilds only while the root is chosen by list; a root path change only
    // while it is not.
    if (HandleAllocated() && fRootUsePidl) RebuildTree(1);
}

void TQvFolderTree::SetRootUsePIDL(bool value) {
    if (value == fRootUsePidl) return;
    fRootUsePidl = value;
    if (HandleAllocated()) RebuildTree(0);
}

void TQvFolderTree::SetRootPath(std::wstring value) {
    // Archive paths are kept as given; other paths are normalised first, so different spellings of
    // the same folder count as unchanged.
    if (!IsZipArchivePath(value)) value = NormalizePath(value, SystemPaths());
    if (value.empty() || value == fRootPath) return;
    fRootPath = std::move(value);
    if (HandleAllocated() && !fRootUsePidl) RebuildTree(2);
}

void TQvFolderTree::SetShowIcons(bool value) {
    if (value == fShowIcons) return;
    fShowIcons = value;
    // While loading, the image list is not applied.
    if (!IsLoading()) SetImages(value ? fSystemImageList : nullptr);
}

void TQvFolderTree::SetShowIconOverlays(bool value) {
    if (value == fShowIconOverlays) return;
    fShowIconOverlays = value;
    RefreshAll();
}

void TQvFolderTree::SetSpacing(int value) {
    if (value == fSpacing) return;
    fSpacing = value;
    ApplyItemHeight();
}

void TQvFolderTree::UpdateTree() { RefreshAll(); }

void TQvFolderTree::Update() {
    {
        // The batch wraps the refresh and reselection; the selected path is read before the
        // refresh so the same folder can be selected again afterwards.
        TreeUpdateBatch batch(&Items());
        const std::wstring folder = Folder();
        RefreshAll();
        SetFolder(folder);
    }
    // Runs after the batch scope has closed.
    PushFolder();
}
