#include "shell/DeviceChangeWindow.h"

TDeviceChangeWindow::TDeviceChangeWindow(TVolumeHandler handler)
    : fVolumeHandler(std::move(handler)),
      fWindow([this](UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }) {}

// https://learn.microsoft.com/windows/win32/devio/wm-devicechange
// Every other message is answered with -1 and no default processing; the
// window only listens. (Messages of its creation reach the default
// procedure: the handler is linked once the window exists.)
std::optional<LRESULT> TDeviceChangeWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICECHANGE && (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)) {
        // Both events always carry a header; a broadcast without one says
        // nothing about which volume changed.
        if (lParam != 0 && fVolumeHandler) fVolumeHandler(wParam, *reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam));
        return TRUE;
    }
    return -1;
}
