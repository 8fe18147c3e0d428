// Dragging a folder out of the tree and dropping files on a folder.

#include <cstdlib>

#include "foldertree/FolderTree.h"
#include "shell/FileOperation.h"

namespace {

// How long the button is held before a move drags, in milliseconds.
constexpr DWORD kDragDelay = 333;
// How long after a drag a drop on the node it started from is ignored.
constexpr DWORD kSelfDropWindow = 2000;
constexpr std::size_t kDriveRootLength = 3;

}  // namespace

void TQvFolderTree::EnsureDragDrop() {
    if (fDragDrop) return;
    fDragDrop = std::make_unique<TQvFileDragDrop>(nullptr);
    fDragDrop->SetOnFileDrop([this](TComponent&, std::int32_t X, std::int32_t Y, const std::vector<std::wstring>& files,
                                    std::int32_t effect) { FileDrop(X, Y, files, effect); });
    fDragDrop->SetOnGetDragDropEffect([this](TComponent&, std::int32_t X, std::int32_t Y, std::int32_t,
                                             TQvDropEffect& effect) { GetDragDropEffect(X, Y, effect); });
    fDragDrop->SetDropControl(this);
}

void TQvFolderTree::SetAutoDropFiles(TQvFileDragDropActions value) {
    const bool wasEmpty = fAutoDropFiles == TQvFileDragDropActions{};
    fAutoDropFiles = value;
    const bool empty = value == TQvFileDragDropActions{};
    if (!empty) EnsureDragDrop();
    if (!fDragDrop) return;
    fDragDrop->SetDropActions(value);
    if (fInitialized && wasEmpty != empty) fDragDrop->SetEnableDropping(!empty);
}

void TQvFolderTree::RegisterDropTarget() {
    // Only a built tree is a drop target; its window may be new.
    if (!fInitialized) return;
    if (!(fAutoDropFiles == TQvFileDragDropActions{})) {
        EnsureDragDrop();
        fDragDrop->SetEnableDropping(true);
    }
    if (fDragDrop) fDragDrop->DoRegisterDragDrop();
}

void TQvFolderTree::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomTreeView::MouseDown(Button, Shift, X, Y);
    fMouseClickPos = {X, Y};
    fMouseClickTime = GetTickCount();
}

void TQvFolderTree::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomTreeView::MouseMove(Shift, X, Y);
    if (!(Shift & ssLeft)) return;
    fLastDragTime = GetTickCount();
    if (fAutoDragFiles == TQvFileDragDropActions{}) return;
    if (GetTickCount() - fMouseClickTime <= kDragDelay) return;
    if (GetPathAt(fMouseClickPos.x, fMouseClickPos.y, false, true).empty()) return;
    if (std::abs(X - fMouseClickPos.x) < 2 * GetSystemMetrics(SM_CXDRAG) &&
        std::abs(Y - fMouseClickPos.y) < 2 * GetSystemMetrics(SM_CYDRAG)) {
        return;
    }
    // Ends the control's own tracking of the button before OLE takes the mouse.
    SendMessageW(WindowHandle(), WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
    const std::wstring path = GetPathAt(fMouseClickPos.x, fMouseClickPos.y, false, true);
    // Drive roots are never dragged away.
    if (path.size() <= kDriveRootLength) return;
    DragFolder(path);
}

void TQvFolderTree::DragFolder(const std::wstring& path) {
    EnsureDragDrop();
    fDragDrop->InitiateDragging({path}, fAutoDragFiles);
}

void TQvFolderTree::GetDragDropEffect(int X, int Y, TQvDropEffect& effect) {
    POINT point{X, Y};
    ScreenToClient(WindowHandle(), &point);
    // Between nodes there is no folder to drop on.
    if (GetPathAt(point.x, point.y, false, true).empty()) effect = TQvDropEffect::qvdeNone;
}

void TQvFolderTree::FileDrop(int X, int Y, const std::vector<std::wstring>& files, int effect) {
    POINT point{X, Y};
    ScreenToClient(WindowHandle(), &point);
    // A folder dragged from the tree and let go over itself.
    if (GetNodeAt(fMouseClickPos.x, fMouseClickPos.y) == GetNodeAt(point.x, point.y) &&
        GetTickCount() - fLastDragTime < kSelfDropWindow) {
        return;
    }
    const std::wstring target = GetPathAt(point.x, point.y, false, true);
    if (target.empty()) return;
    const TQvFileOperationOptions options = fFileOperationOptions;
    const bool rename = options.Contains(qvioRenameOnCollision);
    const bool confirm = options.Contains(qvioShowConfirmation);
    const bool progress = options.Contains(qvioShowProgress);
    const bool verbose = options.Contains(qvioVerboseErrors);
    bool done = false;
    if (effect == DROPEFFECT_COPY) {
        done = ShellCopyFiles(Handle(), files, target, rename, confirm, progress, verbose);
    } else if (effect == DROPEFFECT_MOVE) {
        done = ShellMoveFiles(Handle(), files, target, rename, confirm, progress, verbose);
    }
    if (done) RefreshAll();
}
