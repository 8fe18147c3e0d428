#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "core/WinHandles.h"

// An invisible top-level window that hands its messages to a handler: the
// means by which worker threads and system broadcasts reach an object on
// the user-interface thread. It is top-level rather than message-only
// because broadcasts such as WM_DEVICECHANGE skip message-only windows.
//
// The handler answers with a result, or with nothing to let the default
// window procedure answer. Messages sent while the window is being created
// go to the default procedure.
class THiddenWindow {
public:
    using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;

    explicit THiddenWindow(Handler handler);
    ~THiddenWindow();
    THiddenWindow(const THiddenWindow&) = delete;
    THiddenWindow& operator=(const THiddenWindow&) = delete;

    HWND Handle() const { return fWindow.Get(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Handler fHandler;
    UniqueWindow fWindow;
};
