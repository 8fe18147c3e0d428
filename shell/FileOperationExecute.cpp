#include "shell/FileOperationExecute.h"

#include <shellapi.h>

#include "core/QvException.h"
#include "core/SystemError.h"
#include "core/WinHandles.h"

static_assert(sizeof(SHELLEXECUTEINFOW) == 60);

namespace {

// Indexed by the verb's ordinal; sevDefault has no text.
constexpr const wchar_t* kVerbTexts[] = {nullptr, L"edit", L"explore", L"open", L"print", L"properties"};

void ShowProperties(HWND owner, const std::wstring& path) {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    // FLAG_NO_UI: where the shell cannot show the sheet (Wine) it would
    // otherwise put up a modal error box of its own.
    info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = kVerbTexts[sevProperties];
    info.lpFile = path.c_str();
    if (!ShellExecuteExW(&info)) throw EQvException(SystemErrorMessage(LastSystemError()));
    // NOCLOSEPROCESS hands us the process, if the shell started one.
    const UniqueHandle process(info.hProcess);
}

}  // namespace

void ShellExecuteFile(HWND owner, const std::wstring& path, TShellExecuteVerb verb) {
    if (verb == sevProperties) {
        ShowProperties(owner, path);
        return;
    }
    const HINSTANCE result = ShellExecuteW(owner, kVerbTexts[verb], path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    const INT_PTR code = reinterpret_cast<INT_PTR>(result);
    if (code <= 32) throw EQvException(L"Shell execute error #" + std::to_wstring(code));
}
