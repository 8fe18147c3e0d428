/*
 * Test helper that records what a folder watcher reports. Its constructor hooks the watcher's
 * notify, error and change callbacks, and those callbacks fill public vectors and a counter that
 * tests then assert on. The notify and error callbacks also check which thread they run on.
 * PumpUntilQuiet dispatches this thread's messages until the combined count of notifications and
 * errors stops growing for a while. The lambdas capture this, so the recorder must outlive any
 * callback the watcher can still make.
 */
#pragma once

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/TextConvert.h"
#include "shell/FolderWatch.h"
#include "ui/Thread.h"

// Records what a folder watcher reports, and on which thread.
class WatchRecorder {
public:
    struct Notification {
        TWatchAction action;
        std::wstring fileName;
        bool operator==(const Notification&) const = default;
        // For test failure messages.
        friend void PrintTo(const Notification& notification, std::ostream* out) {
            *out << "{action " << static_cast<int>(notification.action) << ", " << Utf16ToUtf8(notification.fileName)
                 << "}";
        }
    };
    struct Error {
        std::int32_t code;
        std::wstring message;
    };

    explicit WatchRecorder(TQvFolderWatch& watch) {
        watch.SetOnNotify([this](TQvFolderWatch&, TWatchAction action, const std::wstring& fileName) {
            Note();
            notifications.push_back({action, fileName});
        });
        watch.SetOnError([this](TQvFolderWatch&, std::int32_t code, const std::wstring& message) {
            Note();
            errors.push_back({code, message});
        });
        // Changes are only counted: they skip Note, so allOnUserInterfaceThread reflects
        // notifications and errors alone.
        watch.SetOnChange([this](TQvFolderWatch&) { ++changes; });
    }

    // Dispatches messages until nothing has been reported for `quietMs`, at
    // most `timeoutMs`; a change may arrive in several reads of the system.
    bool PumpUntilQuiet(DWORD quietMs = 400, DWORD timeoutMs = 10000) {
        const ULONGLONG start = GetTickCount64();
        std::size_t seen = Count();
        ULONGLONG lastNews = start;
        for (;;) {
            const ULONGLONG now = GetTickCount64();
            // Only a new notification or error restarts the quiet interval; change callbacks never
            // do, because Count leaves them out.
            if (Count() != seen) {
                seen = Count();
                lastNews = now;
            }
            // Quiet is tested before the timeout. Example with the defaults: if the last news came
            // at 9800 ms, then at 10000 ms the gap is only 200, so the timeout returns false.
            if (now - lastNews >= quietMs) return true;
            if (now - start >= timeoutMs) return false;
            MSG message;
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            } else {
                // Waits up to 10 ms or until input arrives, so an idle loop does not spin.
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            }
        }
    }

    // The notifications of one action, in the order they came.
    std::vector<std::wstring> NamesOf(TWatchAction action) const {
        std::vector<std::wstring> names;
        for (const Notification& notification : notifications) {
            if (notification.action == action) names.push_back(notification.fileName);
        }
        return names;
    }

    std::vector<Notification> notifications;
    std::vector<Error> errors;
    int changes = 0;
    // Starts true and is only ever cleared, so it stays true just when every notify and error
    // callback ran on the main thread.
    bool allOnUserInterfaceThread = true;

private:
    void Note() {
        if (GetCurrentThreadId() != MainThreadID()) allOnUserInterfaceThread = false;
    }
    std::size_t Count() const { return notifications.size() + errors.size(); }
};
