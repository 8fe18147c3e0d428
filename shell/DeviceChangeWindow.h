#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <dbt.h>

#include <functional>
#include <optional>

#include "ui/HiddenWindow.h"

// The folder tree's hidden window for the system's device broadcasts: it
// passes volume arrivals and removals (WM_DEVICECHANGE with
// DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE) to a handler, with the
// event and the broadcast header (a DEV_BROADCAST_VOLUME when its device
// type is DBT_DEVTYP_VOLUME; its unit mask has bit 0 for drive A).
class TDeviceChangeWindow {
public:
    using TVolumeHandler = std::function<void(WPARAM Event, const DEV_BROADCAST_HDR& Header)>;

    explicit TDeviceChangeWindow(TVolumeHandler handler);

    HWND Handle() const { return fWindow.Handle(); }

private:
    std::optional<LRESULT> WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    TVolumeHandler fVolumeHandler;
    THiddenWindow fWindow;
};
