#include "shell/FileOperation.h"

#include <shellapi.h>

#include <cstddef>
#include <optional>

#include "core/TextConvert.h"
#include "shell/FileOperationOptions.h"
#include "shell/FileOperationPlan.h"
#include "ui/Application.h"

// The shell's 32-bit record is byte-packed: fAnyOperationsAborted follows
// the 16-bit flags without padding.
static_assert(sizeof(SHFILEOPSTRUCTA) == 30);
static_assert(offsetof(SHFILEOPSTRUCTA, fAnyOperationsAborted) == 18);

namespace {

// The paths as the shell's 8-bit list (each path and the list ended by a
// NUL); none when the ANSI code page cannot spell them exactly. Best-fit
// mapping is off, so that "Ä" does not become "A" and name another file.
std::optional<std::string> ExactAnsiPathList(const std::vector<std::wstring>& paths) {
    std::wstring text;
    for (const std::wstring& path : paths) text += path + L'\0';
    text += L'\0';
    const DWORD flags = GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::nullopt;
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), size, ansi.data(), length, nullptr, nullptr);
    // A character the code page lacks comes back as something else.
    if (AnsiToUtf16(ansi) != text) return std::nullopt;
    return ansi;
}

TQvFileOperationOptions OptionsOf(bool renameOnCollision, bool sendToRecycleBin, bool showConfirmation,
                                  bool showProgress, bool verboseErrors) {
    TQvFileOperationOptions options;
    if (showConfirmation) options.Include(qvioShowConfirmation);
    if (showProgress) options.Include(qvioShowProgress);
    if (verboseErrors) options.Include(qvioVerboseErrors);
    if (sendToRecycleBin) options.Include(qvioSendToRecycleBin);
    if (renameOnCollision) options.Include(qvioRenameOnCollision);
    return options;
}

bool RunShellOperation(HWND owner, UINT operation, const std::vector<std::wstring>& sources, const std::wstring& to,
                       TQvFileOperationOptions options) {
    const bool renameOnCollision = options.Contains(qvioRenameOnCollision);
    const std::optional<FileOperationPlan> plan =
        PlanFileOperation(operation, sources, to, renameOnCollision, options.Contains(qvioShowConfirmation));
    if (!plan) return false;
    const std::optional<std::string> from = ExactAnsiPathList(plan->Sources);
    if (!from) return false;
    std::optional<std::string> target;
    if (operation != FO_DELETE) {
        target = ExactAnsiPathList(plan->TargetsRenamed ? plan->Targets : std::vector<std::wstring>{plan->To});
        if (!target) return false;
    }

    SHFILEOPSTRUCTA record = {};
    record.hwnd = owner;
    record.wFunc = operation;
    record.pFrom = from->c_str();
    record.pTo = target ? target->c_str() : nullptr;
    // FOF_FILESONLY concerns wildcards alone, which a plan never holds; Wine
    // also applies it inside a copied folder and leaves its sub-folders out.
    record.fFlags = ShellFileOperationFlags(operation, options) & ~FOF_FILESONLY;
    if (plan->TargetsRenamed && operation != FO_RENAME) record.fFlags |= FOF_MULTIDESTFILES;
    record.fAnyOperationsAborted = FALSE;
    record.hNameMappings = nullptr;
    record.lpszProgressTitle = nullptr;
    if (SHFileOperationA(&record) != 0 || record.fAnyOperationsAborted) return false;
    return FileOperationDone(*plan);
}

bool TransferFiles(HWND owner, UINT operation, const std::vector<std::wstring>& paths, const std::wstring& target,
                   bool renameOnCollision, bool showConfirmation, bool showProgress, bool verboseErrors) {
    // A file given as the folder would be replaced by the item, or become
    // one of its names; only an existing folder takes items.
    if (paths.empty() || !ResolvesToExistingFolder(target)) return false;
    return RunShellOperation(owner, operation, paths, target,
                             OptionsOf(renameOnCollision, true, showConfirmation, showProgress, verboseErrors));
}

// A single valid name: no delimiter, wildcard or other character that
// Windows refuses in file names, and not "." or "..".
bool IsPlainName(const std::wstring& name) {
    if (name == L"." || name == L"..") return false;
    for (const wchar_t character : name) {
        if (character < 32 || std::wstring_view(L"\\/:*?\"<>|").find(character) != std::wstring_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ShellFileOperation(HWND owner, UINT operation, const std::wstring& from, const std::wstring& to,
                        bool renameOnCollision, bool sendToRecycleBin, bool showConfirmation, bool showProgress,
                        bool verboseErrors) {
    return RunShellOperation(
        owner, operation, SplitPathList(from), to,
        OptionsOf(renameOnCollision, sendToRecycleBin, showConfirmation, showProgress, verboseErrors));
}

bool ShellCopyFiles(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& targetFolder,
                    bool renameOnCollision, bool showConfirmation, bool showProgress, bool verboseErrors) {
    return TransferFiles(owner, FO_COPY, paths, targetFolder, renameOnCollision, showConfirmation, showProgress,
                         verboseErrors);
}

bool ShellMoveFiles(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& targetFolder,
                    bool renameOnCollision, bool showConfirmation, bool showProgress, bool verboseErrors) {
    return TransferFiles(owner, FO_MOVE, paths, targetFolder, renameOnCollision, showConfirmation, showProgress,
                         verboseErrors);
}

bool ShellDeleteFile(HWND owner, const std::wstring& path, bool sendToRecycleBin, bool showConfirmation,
                     bool showProgress, bool verboseErrors) {
    return ShellDeleteFiles(owner, {path}, sendToRecycleBin, showConfirmation, showProgress, verboseErrors);
}

bool ShellDeleteFiles(HWND owner, const std::vector<std::wstring>& paths, bool sendToRecycleBin, bool showConfirmation,
                      bool showProgress, bool verboseErrors) {
    if (paths.empty()) return false;
    return RunShellOperation(owner, FO_DELETE, paths, {},
                             OptionsOf(false, sendToRecycleBin, showConfirmation, showProgress, verboseErrors));
}

bool ShellRenameFile(HWND owner, const std::wstring& oldPath, const std::wstring& newName, bool renameOnCollision,
                     bool showConfirmation, bool verboseErrors, bool checkExisting) {
    if (oldPath.empty() || newName.empty() || !IsPlainName(newName)) return false;
    // Resolved first, so that the new name lands beside the item that
    // "..\" and "." parts really name.
    const std::optional<std::wstring> full = FullFileSystemPath(oldPath);
    if (!full) return false;
    const std::wstring& old = *full;
    const std::size_t delimiter = old.rfind(L'\\');
    if (delimiter == std::wstring::npos || delimiter + 1 == old.size()) return false;
    const std::wstring newPath = old.substr(0, delimiter + 1) + newName;
    // The item itself is no obstacle: a rename may change only letter case.
    if (checkExisting && GetFileAttributesW(newPath.c_str()) != INVALID_FILE_ATTRIBUTES && !SamePath(old, newPath)) {
        if (verboseErrors) {
            const std::wstring text = L"A file already exists of the name, \"" + newName + L"\"";
            MessageBoxW(owner, text.c_str(), Application().Title().c_str(), MB_OK | MB_ICONINFORMATION);
        }
        return false;
    }
    return ShellFileOperation(owner, FO_RENAME, old, newPath, renameOnCollision, true, showConfirmation, false,
                              verboseErrors);
}
