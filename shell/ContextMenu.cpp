#include "shell/ContextMenu.h"

#include <exception>
#include <optional>

#include "core/WinHandles.h"
#include "shell/ContextMenuHost.h"
#include "shell/ContextMenuObject.h"
#include "shell/ContextMenuPaths.h"

namespace {

// The command ids the shell may give its items; id n is its offset n - 1.
constexpr UINT FirstCommandId = 1;
constexpr UINT LastCommandId = 0x7FFF;

}  // namespace

bool TrackShellContextMenu(const ComPtr<IContextMenu>& menu, HWND owner, const std::vector<std::wstring>& paths,
                           POINT at, UINT queryFlags, const ShellVerbHandler& verbHandler) {
    const UniqueMenu popup(CreatePopupMenu());
    if (!popup) return false;
    const UINT flags = queryFlags ? queryFlags : CMF_EXPLORE | CMF_CANRENAME;
    if (FAILED(menu->QueryContextMenu(popup.Get(), 0, FirstCommandId, LastCommandId, flags))) return false;

    UINT chosen = 0;
    {
        // The host lives only while the menu is shown: the command runs with
        // the caller's window as the owner of whatever the shell shows.
        const ContextMenuHost host(menu);
        chosen = static_cast<UINT>(
            TrackPopupMenu(popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, host.Handle(), nullptr));
    }
    if (chosen != 0) RunContextMenuCommand(*menu, owner, paths, chosen, verbHandler);
    return true;
}

bool PopupShellContextMenu(HWND owner, const std::vector<std::wstring>& paths, int x, int y, UINT queryFlags,
                           const ShellVerbHandler& verbHandler) {
    const std::optional<ContextMenuItems> items = SplitContextMenuPaths(paths);
    if (!items) return false;
    try {
        const ComPtr<IContextMenu> menu = ShellContextMenuOf(owner, *items);
        if (!menu) return false;
        POINT at{x, y};
        ClientToScreen(owner, &at);
        return TrackShellContextMenu(menu, owner, paths, at, queryFlags, verbHandler);
    } catch (const std::exception&) {
        // Deliberate: a failing step, including the caller's verb handler,
        // makes the call answer false rather than raise.
        return false;
    }
}
