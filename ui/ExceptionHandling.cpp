/*
 * Passes the exception in flight to one process-wide handler, or to an error box when no handler
 * is set.
 */
#include "ui/ExceptionHandling.h"

#include <windows.h>

#include <utility>

namespace {

TExceptionHandler& InstalledHandler() {
    static TExceptionHandler handler;
    return handler;
}

}  // namespace

TExceptionHandler SetExceptionHandler(TExceptionHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

void HandleException() {
    const std::exception_ptr error = std::current_exception();
    // Outside a catch block nothing is in flight, so this does nothing.
    if (!error) return;
    if (InstalledHandler()) {
        InstalledHandler()(error);
    } else {
        MessageBoxW(nullptr, ExceptionMessage(error).c_str(), L"Error", MB_OK | MB_ICONERROR);
    }
}
