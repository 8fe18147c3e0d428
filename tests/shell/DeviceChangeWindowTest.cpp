/*
 * Checks TDeviceChangeWindow, a hidden window that hands device arrival and removal broadcasts to
 * a handler. The handler gets the event and the broadcast header, and the window answers TRUE for
 * those events. Other device events and every other message are answered with -1 without calling
 * the handler.
 */
#include "shell/DeviceChangeWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Received {
    WPARAM event;
    DWORD deviceType;
    DWORD unitMask;
};

// Sends a device broadcast the way the system does: to every top-level
// window. (Wine's BroadcastSystemMessageW delivers nothing to the calling
// process, so the test broadcasts with HWND_BROADCAST.)
void Broadcast(WPARAM event, const void* header) {
    // Sent, not posted, so every handler has run before the call returns. SMTO_ABORTIFHUNG with
    // 2000 ms keeps a hung top-level window from stalling the test.
    SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(header), SMTO_ABORTIFHUNG,
                        2000, nullptr);
}

TEST(DeviceChangeWindow, VolumeArrivalAndRemovalReachTheHandler) {
    std::vector<Received> received;
    TDeviceChangeWindow window([&](WPARAM event, const DEV_BROADCAST_HDR& header) {
        // The unit mask is read only when the header says a volume follows; other headers give 0.
        const DWORD mask = header.dbch_devicetype == DBT_DEVTYP_VOLUME
                               ? reinterpret_cast<const DEV_BROADCAST_VOLUME&>(header).dbcv_unitmask
                               : 0;
        received.push_back({event, header.dbch_devicetype, mask});
    });
    ASSERT_NE(window.Handle(), nullptr);
    EXPECT_FALSE(IsWindowVisible(window.Handle()));

    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // One bit per drive letter from A: E gives 1u << 4.
    volume.dbcv_unitmask = 1u << ('E' - 'A');
    Broadcast(DBT_DEVICEARRIVAL, &volume);
    // Drive A is bit 0, so the removal is expected to carry a mask of 1.
    volume.dbcv_unitmask = 1u << ('A' - 'A');
    Broadcast(DBT_DEVICEREMOVECOMPLETE, &volume);
    // Other kinds of device pass through with their own header.
    DEV_BROADCAST_HDR port{};
    port.dbch_size = sizeof port;
    port.dbch_devicetype = DBT_DEVTYP_PORT;
    Broadcast(DBT_DEVICEARRIVAL, &port);

    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].event, static_cast<WPARAM>(DBT_DEVICEARRIVAL));
    EXPECT_EQ(received[0].unitMask, 1u << 4);
    EXPECT_EQ(received[1].event, static_cast<WPARAM>(DBT_DEVICEREMOVECOMPLETE));
    EXPECT_EQ(received[1].unitMask, 1u);
    EXPECT_EQ(received[2].deviceType, static_cast<DWORD>(DBT_DEVTYP_PORT));

    // Sent straight to the window, an arrival is answered with TRUE.
    EXPECT_EQ(SendMessageW(window.Handle(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume)),
              TRUE);
}

TEST(DeviceChangeWindow, EveryOtherMessageIsAnsweredWithMinusOne) {
    int calls = 0;
    TDeviceChangeWindow window([&](WPARAM, const DEV_BROADCAST_HDR&) { ++calls; });
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0},
        {WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, reinterpret_cast<LPARAM>(&volume)},
        {WM_DEVICECHANGE, DBT_DEVICEREMOVEPENDING, reinterpret_cast<LPARAM>(&volume)},
        {WM_USER, 0, 0},
        {WM_SETTINGCHANGE, 0, 0},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(SendMessageW(window.Handle(), entry.message, entry.wParam, entry.lParam), -1)
            << "message " << entry.message << " wParam " << entry.wParam;
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace
