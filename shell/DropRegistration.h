#pragma once

// The registration of one window as an OLE drop target.

#include <windows.h>

#include <ole2.h>

// Owns one window's registration with RegisterDragDrop and revokes it on
// Revoke, on destruction, and by itself when the window is being
// destroyed: OLE keeps a pointer to the drop target for as long as the
// registration stands, so it must never outlive the window (or the target).
class DropRegistration {
public:
    DropRegistration() noexcept = default;
    ~DropRegistration() { Revoke(); }
    DropRegistration(const DropRegistration&) = delete;
    DropRegistration& operator=(const DropRegistration&) = delete;

    // The registered window; null when none is.
    HWND Window() const noexcept { return fWindow; }

    // Registers `window` for `target`, revoking a registration held before.
    // Gives RegisterDragDrop's result; only on success is the window kept.
    HRESULT Register(HWND window, IDropTarget& target) noexcept;

    // Revokes the registration, if any; a window already gone is only
    // forgotten.
    void Revoke() noexcept;

private:
    static LRESULT CALLBACK WatchWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR self);

    HWND fWindow = nullptr;
};
