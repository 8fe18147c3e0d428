// Keyboard shortcuts, clipboard characters and deleting the selected folder.

#include <exception>

#include "core/GlobalSettings.h"
#include "foldertree/FolderTree.h"
#include "shell/FileClipboard.h"
#include "shell/FileOperation.h"
#include "shell/FileOperationExecute.h"
#include "ui/ExceptionHandling.h"

namespace {

constexpr wchar_t kCtrlC = 3;
constexpr wchar_t kCtrlV = 22;
constexpr wchar_t kCtrlX = 24;

TQvFileOperationOptions Without(TQvFileOperationOptions options, TQvFileOperationOptions removed) {
    TQvFileOperationOptions kept;
    for (const TQvFileOperationOption member :
         {qvioShowConfirmation, qvioShowProgress, qvioVerboseErrors, qvioSendToRecycleBin, qvioRenameOnCollision}) {
        if (options.Contains(member) && !removed.Contains(member)) kept.Include(member);
    }
    return kept;
}

}  // namespace

// Forcing a permanent delete drops both the confirmation and the recycle bin, so the shell deletes
// at once without asking.
bool TQvFolderTree::DeleteSelectedFolder(bool ForcePermanentDelete) {
    // The options of this call are a copy: FileOperationOptions stays as it
    // was whatever happens.
    TQvFileOperationOptions options = fFileOperationOptions;
    if (ForcePermanentDelete) options = Without(options, {qvioShowConfirmation, qvioSendToRecycleBin});
    const bool result = ShellDeleteFile(Handle(), Folder(), options.Contains(qvioSendToRecycleBin),
                                        options.Contains(qvioShowConfirmation), options.Contains(qvioShowProgress),
                                        options.Contains(qvioVerboseErrors));
    // With automatic refresh the folder monitors report the deletion.
    if (result && !AutoRefresh()) RefreshAll();
    return result;
}

// The base class handles the key first, and a Key of 0 means it is already used. Refresh works
// even when the tree is read-only, but the other shortcuts need a writable tree. Setting Key to 0
// keeps later handlers from acting on a key that was served.
void TQvFolderTree::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomTreeView::KeyDown(Key, Shift);
    if (!fEnableKeyboardShortcuts || Key == 0) return;
    const TShortCut pressed = ShortCut(Key, Shift);
    if (pressed == QvShortcut(qvsRefresh)) {
        RefreshAll();
        Key = 0;
        return;
    }
    if (ReadOnly()) return;
    if (pressed == QvShortcut(qvsDelete)) {
        // Shift is part of the pressed combination, so it asks for a permanent delete only when
        // the configured delete shortcut itself matches with Shift held.
        DeleteSelectedFolder((Shift & ssShift) != 0);
        Key = 0;
    } else if (pressed == QvShortcut(qvsRename)) {
        if (TQvFolderNode* node = Selected()) node->EditText();
        Key = 0;
    } else if (pressed == QvShortcut(qvsSystemMenu) && fPopupMenuUseSystem && !fPopupMenu) {
        // The selected folder's Explorer menu over its text, as the menu key gives it.
        ContextPopup({-1, -1});
        Key = 0;
    } else if (pressed == QvShortcut(qvsProperties)) {
        // Key is cleared when the properties call returns, even when no folder is selected. When
        // the call throws, the error is shown and Key stays as it was.
        const std::wstring folder = Folder();
        try {
            if (!folder.empty()) ShellExecuteFile(Handle(), folder, sevProperties);
            Key = 0;
        } catch (const std::exception&) {
            ShowErrorMessage(ExceptionMessage(std::current_exception()));
        }
    }
}

void TQvFolderTree::ShowErrorMessage(const std::wstring& text) {
    // The box is owned by the top-level window, not the tree control, so it is modal to the whole
    // form.
    MessageBoxW(GetAncestor(Handle(), GA_ROOT), text.c_str(), L"Error", MB_OK | MB_ICONERROR);
}

void TQvFolderTree::KeyPress(wchar_t& Key) {
    TCustomTreeView::KeyPress(Key);
    // GetKeyState is negative while Ctrl is held, so any character typed without Ctrl returns
    // here.
    if (!fEnableKeyboardShortcuts || ReadOnly() || GetKeyState(VK_CONTROL) >= 0) return;
    // The tree is not refreshed afterwards: with AutoRefresh the folder
    // monitors report what changed.
    switch (Key) {
        case kCtrlC:
            ClipboardCopyFiles(Handle(), Folder());
            Key = 0;
            break;
        case kCtrlX:
            ClipboardCutFiles(Handle(), Folder());
            Key = 0;
            break;
        case kCtrlV: {
            // Paste reads RenameOnCollision where delete reads SendToRecycleBin, and the other
            // three flags are passed the same way.
            const TQvFileOperationOptions options = fFileOperationOptions;
            ClipboardPasteFiles(Handle(), Folder(), options.Contains(qvioRenameOnCollision),
                                options.Contains(qvioShowConfirmation), options.Contains(qvioShowProgress),
                                options.Contains(qvioVerboseErrors));
            Key = 0;
            break;
        }
        default:
            break;
    }
}
