#pragma once

// Copy, move, delete and rename through the Windows shell, so that the user
// sees the shell's own confirmations, progress and recycle bin.
//
// Every operation reports true only when the shell reports success, the
// user did not abort, and the disk shows the items where they were to go.
// An operation refused before the shell is called changes nothing; see
// PlanFileOperation for what is refused and how collisions are renamed.
// Paths reach the shell in the system ANSI code page: an operation on a
// path that the code page cannot spell exactly is refused, since its
// replacement characters would name other items (or be wildcards).

#include <windows.h>

#include <string>
#include <vector>

// Carries out `operation` (FO_MOVE, FO_COPY, FO_DELETE, FO_RENAME) on the
// NUL-separated paths of `from`, with target `to` (ignored by FO_DELETE).
bool ShellFileOperation(HWND owner, UINT operation, const std::wstring& from, const std::wstring& to,
                        bool renameOnCollision, bool sendToRecycleBin, bool showConfirmation, bool showProgress,
                        bool verboseErrors);

// Copy and move into `targetFolder`; false without calling the shell for an
// empty list or a target that is not an existing folder (a file given as the
// folder is never replaced).
bool ShellCopyFiles(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& targetFolder,
                    bool renameOnCollision, bool showConfirmation, bool showProgress, bool verboseErrors);
bool ShellMoveFiles(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& targetFolder,
                    bool renameOnCollision, bool showConfirmation, bool showProgress, bool verboseErrors);

bool ShellDeleteFile(HWND owner, const std::wstring& path, bool sendToRecycleBin, bool showConfirmation,
                     bool showProgress, bool verboseErrors);
bool ShellDeleteFiles(HWND owner, const std::vector<std::wstring>& paths, bool sendToRecycleBin, bool showConfirmation,
                      bool showProgress, bool verboseErrors);

// Renames the item at `oldPath` to `newName` in the same folder. False for
// an empty path or name, and for a name that is not a single valid file
// name. With `checkExisting`, an existing item of the new name refuses the
// rename, and with `verboseErrors` the user is told in a message box.
bool ShellRenameFile(HWND owner, const std::wstring& oldPath, const std::wstring& newName, bool renameOnCollision,
                     bool showConfirmation, bool verboseErrors, bool checkExisting);
