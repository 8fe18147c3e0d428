#include "shell/DropRegistration.h"

#include <commctrl.h>

HRESULT DropRegistration::Register(HWND window, IDropTarget& target) noexcept {
    Revoke();
    const HRESULT result = RegisterDragDrop(window, &target);
    if (FAILED(result)) return result;
    // Without the watch the registration could outlive the window; a
    // registration that cannot be watched is not kept.
    if (!SetWindowSubclass(window, &DropRegistration::WatchWindow, reinterpret_cast<UINT_PTR>(this),
                           reinterpret_cast<DWORD_PTR>(this))) {
        RevokeDragDrop(window);
        return E_OUTOFMEMORY;
    }
    fWindow = window;
    return result;
}

void DropRegistration::Revoke() noexcept {
    if (!fWindow) return;
    const HWND window = fWindow;
    fWindow = nullptr;
    // A handle that no longer names a window may already name another one.
    if (!IsWindow(window)) return;
    RemoveWindowSubclass(window, &DropRegistration::WatchWindow, reinterpret_cast<UINT_PTR>(this));
    RevokeDragDrop(window);
}

LRESULT CALLBACK DropRegistration::WatchWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR self) {
    if (message == WM_DESTROY) reinterpret_cast<DropRegistration*>(self)->Revoke();
    return DefSubclassProc(window, message, wParam, lParam);
}
