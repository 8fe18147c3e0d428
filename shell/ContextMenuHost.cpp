#include "shell/ContextMenuHost.h"

ContextMenuHost::ContextMenuHost(const ComPtr<IContextMenu>& menu)
    : fMenu2(menu.TryQuery<IContextMenu2>()),
      fMenu3(menu.TryQuery<IContextMenu3>()),
      fWindow([this](UINT message, WPARAM wParam, LPARAM lParam) { return Forward(message, wParam, lParam); }) {}

// https://learn.microsoft.com/windows/win32/api/shobjidl_core/nf-shobjidl_core-icontextmenu3-handlemenumsg2
std::optional<LRESULT> ContextMenuHost::Forward(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITMENUPOPUP && message != WM_DRAWITEM && message != WM_MEASUREITEM && message != WM_MENUCHAR) {
        return std::nullopt;
    }
    LRESULT result = 0;
    if (fMenu3) {
        if (FAILED(fMenu3->HandleMenuMsg2(message, wParam, lParam, &result))) return std::nullopt;
    } else if (fMenu2 && message != WM_MENUCHAR) {
        if (FAILED(fMenu2->HandleMenuMsg(message, wParam, lParam))) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // A window that draws or measures an item answers TRUE, whatever the
    // menu object left in the result; only WM_MENUCHAR's answer is its own.
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM) return TRUE;
    return message == WM_MENUCHAR ? result : 0;
}
