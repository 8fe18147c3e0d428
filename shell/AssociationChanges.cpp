#include "shell/AssociationChanges.h"

#include <shlobj.h>

#include "shell/SpecialFolders.h"

void association_changes_detail::Deregister(ULONG registration) noexcept { SHChangeNotifyDeregister(registration); }

UniqueShellNotification RegisterAssociationChanges(HWND window, UINT message) {
    // The event concerns no item; the desktop, watched with everything below
    // it, is the entry Windows expects for such global events.
    const SpecialFolderLocationResult desktop = SpecialFolderLocation(nullptr, CSIDL_DESKTOP);
    if (!desktop.List) return {};
    SHChangeNotifyEntry entry{desktop.List.Get(), TRUE};
    return UniqueShellNotification(
        SHChangeNotifyRegister(window, SHCNRF_ShellLevel | SHCNRF_NewDelivery, SHCNE_ASSOCCHANGED, message, 1, &entry));
}

bool TakeAssociationChange(WPARAM wParam, LPARAM lParam) {
    // With the new delivery the parameters name shared data that must be
    // locked to be read and unlocked to be released.
    PIDLIST_ABSOLUTE* items = nullptr;
    LONG event = 0;
    const HANDLE lock =
        SHChangeNotification_Lock(reinterpret_cast<HANDLE>(wParam), static_cast<DWORD>(lParam), &items, &event);
    if (!lock) return false;
    SHChangeNotification_Unlock(lock);
    return (event & SHCNE_ASSOCCHANGED) != 0;
}
