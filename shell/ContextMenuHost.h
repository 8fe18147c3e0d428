#pragma once

// The owner window of a shown shell context menu.

#include <windows.h>

#include <shlobj.h>

#include <optional>

#include "core/ComPtr.h"
#include "ui/HiddenWindow.h"

// A hidden window that owns the popup menu while it is shown and hands the
// messages with which the shell fills and draws sub-menus on demand
// ("Send to", "Open with") to the menu object: WM_INITMENUPOPUP,
// WM_DRAWITEM and WM_MEASUREITEM through IContextMenu3 or IContextMenu2,
// WM_MENUCHAR through IContextMenu3 only. The caller's window is not used as
// the menu's owner because it may be a control whose window procedure is not
// ours and would drop these messages; subclassing such a window for the
// length of a modal loop is fragile, a window of our own is not. Other
// messages, and those the menu object does not take, go to the default
// window procedure.
class ContextMenuHost {
public:
    explicit ContextMenuHost(const ComPtr<IContextMenu>& menu);

    HWND Handle() const { return fWindow.Handle(); }

private:
    std::optional<LRESULT> Forward(UINT message, WPARAM wParam, LPARAM lParam);

    ComPtr<IContextMenu2> fMenu2;
    ComPtr<IContextMenu3> fMenu3;
    // Last, so that the window is gone before the interfaces it forwards to.
    THiddenWindow fWindow;
};
