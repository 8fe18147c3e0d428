/*
 * Runs a chosen context-menu command, offering its ANSI verb to the caller's handler first;
 * InvokeCommand runs only when no handler handles it.
 */
#include "shell/ContextMenuCommand.h"

#include <cstring>

#include "core/TextConvert.h"

std::wstring ContextMenuVerb(IContextMenu& menu, UINT offset) {
    constexpr UINT BufferSize = 256;
    char verb[BufferSize] = {};
    if (FAILED(menu.GetCommandString(offset, GCS_VERBA, nullptr, verb, BufferSize))) return {};
    // Bounded: a verb that fills the buffer may come without its NUL.
    return AnsiToUtf16(std::string_view(verb, strnlen(verb, BufferSize)));
}

void RunContextMenuCommand(IContextMenu& menu, HWND owner, const std::vector<std::wstring>& paths, UINT id,
                           const ShellVerbHandler& verbHandler) {
    const UINT offset = id - 1;
    if (verbHandler) {
        bool handled = false;
        verbHandler(owner, paths, ContextMenuVerb(menu, offset), handled);
        if (handled) return;
    }
    CMINVOKECOMMANDINFO command{};
    command.cbSize = sizeof command;
    command.hwnd = owner;
    // MAKEINTRESOURCEA puts the offset in lpVerb, so the shell runs the command by position rather
    // than by verb string; id 5 runs offset 4.
    command.lpVerb = MAKEINTRESOURCEA(offset);
    command.nShow = SW_SHOWNORMAL;
    menu.InvokeCommand(&command);
}
