/*
 * Finds the dots per inch of a window's monitor. The per-window system function is looked up once,
 * on the first call, and kept in a static. When it is missing, or gives nothing for the window,
 * the screen's horizontal logical resolution is used instead, and DesignDpi when no screen DC can
 * be had.
 */
#include "ui/Scaling.h"

#include "ui/GdiHandles.h"

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

GetDpiForWindowFunction LookUpGetDpiForWindow() {
    // Looked up at run time: the program also runs on systems without it.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    return reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
}

}  // namespace

int WindowDpi(HWND window) {
    static const GetDpiForWindowFunction getDpiForWindow = LookUpGetDpiForWindow();
    if (getDpiForWindow && window) {
        // A zero answer falls through to the screen's resolution.
        if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    const UniqueScreenDC screen(GetDC(nullptr));
    if (!screen) return DesignDpi;
    return GetDeviceCaps(screen.Get(), LOGPIXELSX);
}
