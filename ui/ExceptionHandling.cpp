#include "ui/ExceptionHandling.h"

#include <windows.h>

#include "core/QvException.h"
#include "core/TextConvert.h"

#include <utility>

namespace {

TExceptionHandler& InstalledHandler() {
    static TExceptionHandler handler;
    return handler;
}

}  // namespace

std::wstring ExceptionMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const EQvException& qvError) {
        return qvError.Message();
    } catch (const std::exception& other) {
        return Utf8ToUtf16(other.what());
    } catch (...) {
        return L"Unknown error";
    }
}

TExceptionHandler SetExceptionHandler(TExceptionHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

void HandleException() {
    const std::exception_ptr error = std::current_exception();
    if (!error) return;
    if (InstalledHandler()) {
        InstalledHandler()(error);
    } else {
        MessageBoxW(nullptr, ExceptionMessage(error).c_str(), L"Error", MB_OK | MB_ICONERROR);
    }
}
