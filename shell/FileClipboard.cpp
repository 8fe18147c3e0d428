/*
 * Puts file lists on the clipboard and reads them back in Explorer's formats. Copy and cut build
 * their global blocks before opening the clipboard through a ClipboardSession, which closes it on
 * every path; a cut adds a DROPEFFECT_MOVE block under the registered "Preferred DropEffect"
 * format. Reading takes the CF_HDROP paths and scans the formats for that mark. Paste reads the
 * list, then copies or moves it through the shell operations.
 */
#include "shell/FileClipboard.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <new>

#include "core/QvException.h"
#include "core/SystemError.h"
#include "shell/DropFileNames.h"
#include "shell/FileClipboardBlock.h"
#include "shell/FileClipboardHandles.h"
#include "shell/FileOperation.h"

namespace {

constexpr int kFormatNameCapacity = 512;

[[noreturn]] void ThrowLastSystemError() { throw EQvException(SystemErrorMessage(LastSystemError())); }

// Predefined formats have no registered name, so a length of 0 rejects them; the name is compared
// ordinally, ignoring case.
bool IsPreferredDropEffect(UINT format) {
    wchar_t name[kFormatNameCapacity] = {};
    const int length = GetClipboardFormatNameW(format, name, kFormatNameCapacity);
    return length > 0 && CompareStringOrdinal(name, length, kPreferredDropEffectFormat, -1, TRUE) == CSTR_EQUAL;
}

// Whether the open clipboard's "Preferred DropEffect" says DROPEFFECT_MOVE.
bool ClipboardHoldsCut() {
    // EnumClipboardFormats returns 0 after the last format, which ends the loop; the first format
    // with the matching name decides.
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
        if (!IsPreferredDropEffect(format)) continue;
        const HANDLE data = GetClipboardData(format);
        // A block shorter than a DWORD cannot hold an effect, so it reads as no cut.
        if (!data || GlobalSize(data) < sizeof(DWORD)) return false;
        const GlobalLockGuard lock(data);
        if (!lock.Data()) return false;
        DWORD effect = 0;
        std::memcpy(&effect, lock.Data(), sizeof(effect));
        // Only the exact value counts: DROPEFFECT_COPY | DROPEFFECT_MOVE (1 | 2 = 3) reads as a
        // copy.
        return effect == DROPEFFECT_MOVE;
    }
    return false;
}

}  // namespace

// Only std::bad_alloc is caught. An empty list gives empty text, for which MakeDropFilesBlock
// returns null, so the result is false.
bool ClipboardCopyFiles(HWND owner, const std::vector<std::wstring>& paths) {
    try {
        return ClipboardCopyFiles(owner, ClipboardFileText(paths));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ClipboardCopyFiles(HWND owner, const std::wstring& text) {
    try {
        UniqueGlobal files = MakeDropFilesBlock(text);
        if (!files) return false;
        ClipboardSession clipboard(owner);
        if (!clipboard.IsOpen()) return false;
        // On a refused Put the block stays with `files` and is freed when it leaves scope.
        EmptyClipboard();
        return clipboard.Put(CF_HDROP, files);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Unlike the copy, nothing is caught here: std::bad_alloc and the EQvException about the mark
// reach the caller.
bool ClipboardCutFiles(HWND owner, const std::vector<std::wstring>& paths) {
    return ClipboardCutFiles(owner, ClipboardFileText(paths));
}

bool ClipboardCutFiles(HWND owner, const std::wstring& text) {
    // Both blocks are made before the clipboard is emptied, so that a
    // failure leaves the user's clipboard as it was.
    UniqueGlobal files = MakeDropFilesBlock(text);
    if (!files) return false;
    UniqueGlobal effect = MakeDropEffectBlock(DROPEFFECT_MOVE);
    if (!effect) ThrowLastSystemError();
    // Registering a name that is already registered returns the same format number, so each cut
    // uses the format Explorer reads.
    const UINT effectFormat = RegisterClipboardFormatW(kPreferredDropEffectFormat);
    if (!effectFormat) ThrowLastSystemError();

    ClipboardSession clipboard(owner);
    if (!clipboard.IsOpen()) return false;
    clipboard.Empty();
    return PutCutBlocks(clipboard, files, effectFormat, effect);
}

bool ClipboardReadFiles(HWND owner, std::vector<std::wstring>* files, bool& isCut) {
    isCut = false;
    if (files) files->clear();
    const ClipboardSession clipboard(owner);
    if (!clipboard.IsOpen()) return false;
    // A null handle from GetClipboardData leaves `files` empty, yet the result still says a list
    // is there.
    const bool hasFiles = IsClipboardFormatAvailable(CF_HDROP) != FALSE;
    if (hasFiles && files) {
        if (const HANDLE drop = GetClipboardData(CF_HDROP)) *files = DropFileNames(static_cast<HDROP>(drop));
    }
    isCut = ClipboardHoldsCut();
    return hasFiles;
}

// ClipboardReadFiles closes the clipboard before returning, so the shell operation runs without
// holding it open.
bool ClipboardPasteFiles(HWND owner, const std::wstring& folder, bool renameOnCollision, bool showConfirmation,
                         bool showProgress, bool verboseErrors) {
    std::vector<std::wstring> files;
    bool isCut = false;
    if (!ClipboardReadFiles(owner, &files, isCut)) return false;
    if (!isCut) {
        return ShellCopyFiles(owner, files, folder, renameOnCollision, showConfirmation, showProgress, verboseErrors);
    }
    const bool moved =
        ShellMoveFiles(owner, files, folder, renameOnCollision, showConfirmation, showProgress, verboseErrors);
    // The clipboard is reopened to empty it; when it cannot be opened, the cut stays and could be
    // pasted again.
    if (moved) {
        const ClipboardSession clipboard(owner);
        if (clipboard.IsOpen()) EmptyClipboard();
    }
    return moved;
}

// No list is passed, so only availability and the cut mark are read; any exception reads as no
// files.
bool ClipboardHasFiles(HWND owner) noexcept {
    try {
        bool isCut = false;
        return ClipboardReadFiles(owner, nullptr, isCut);
    } catch (...) {
        return false;
    }
}
