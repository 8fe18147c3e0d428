/*
 * Checks that a hidden, never-shown window passes each message to the handler it was built with. A
 * value from the handler becomes the message's result, while std::nullopt hands the message on to
 * default handling. The tests also check that device broadcasts sent to all top-level windows
 * reach the window. An exception thrown inside the handler goes to the handler installed with
 * SetExceptionHandler, and SendMessageW still returns to the caller.
 */
#include "ui/HiddenWindow.h"

#include <gtest/gtest.h>
#include <dbt.h>

#include <stdexcept>
#include <string>

#include "core/QvException.h"
#include "ui/ExceptionHandling.h"
#include "ui/MessagePump.h"

namespace {

TEST(HiddenWindow, HandlerAnswersOrLeavesItToTheDefault) {
    // Stays 0 unless the handler answers WM_APP, so the next check shows the answer came from this
    // handler.
    UINT seen = 0;
    THiddenWindow window([&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_APP) return std::nullopt;
        seen = message;
        return 42;
    });
    ASSERT_NE(window.Handle(), nullptr);
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
    EXPECT_EQ(SendMessageW(window.Handle(), WM_APP, 0, 0), 42);
    EXPECT_EQ(seen, static_cast<UINT>(WM_APP));
    // WM_APP + 1 is declined, so it takes the default path when the queue is pumped; the pump must
    // still report success with that message waiting.
    PostMessageW(window.Handle(), WM_APP + 1, 0, 0);
    EXPECT_TRUE(PumpMessagesUntil([] { return true; }));
}

TEST(HiddenWindow, ReceivesDeviceBroadcasts) {
    // WM_DEVICECHANGE cannot be posted; the system sends it to every
    // top-level window. (Wine's BroadcastSystemMessageW delivers nothing to
    // the calling process, so the test broadcasts with HWND_BROADCAST.)
    DWORD unitMask = 0;
    // Only a volume arrival is read; every other broadcast is left to the default handling.
    THiddenWindow window([&](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_DEVICECHANGE || wParam != DBT_DEVICEARRIVAL) return std::nullopt;
        unitMask = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(lParam)->dbcv_unitmask;
        return TRUE;
    });
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // Drive Q is bit 'Q' - 'A' = 16, so the mask is 0x10000.
    volume.dbcv_unitmask = 1u << ('Q' - 'A');
    // SMTO_ABORTIFHUNG with a 2000 ms limit keeps a hung top-level window in another process from
    // stalling the test.
    SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    EXPECT_EQ(unitMask, 1u << ('Q' - 'A'));
}

TEST(HiddenWindow, HandlerErrorsGoToTheExceptionHandler) {
    std::wstring reported;
    // The old handler is kept and put back after the send, so later tests see the handler they
    // expect.
    const TExceptionHandler previous = SetExceptionHandler([&](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const EQvException& qvError) {
            reported = qvError.Message();
        }
    });
    THiddenWindow window([](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_APP) throw EQvException(L"handler failed");
        return std::nullopt;
    });
    SendMessageW(window.Handle(), WM_APP, 0, 0);
    SetExceptionHandler(previous);
    EXPECT_EQ(reported, L"handler failed");
}

}  // namespace
