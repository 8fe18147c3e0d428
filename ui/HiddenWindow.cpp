/*
 * Gives an object its own hidden window and passes that window's messages to the object's handler.
 * The constructor registers the class, creates the window and only then stores `this` in
 * GWLP_USERDATA. WindowProc reads that pointer back for each message. The destructor clears it, so
 * later messages go to DefWindowProcW.
 */
#include "ui/HiddenWindow.h"

#include "core/QvException.h"
#include "core/SystemError.h"
#include "ui/ExceptionHandling.h"

namespace {

const wchar_t* const ClassName = L"ChromadexHiddenWindow";

ATOM RegisterHiddenWindowClass(WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = ClassName;
    return RegisterClassExW(&windowClass);
}

}  // namespace

THiddenWindow::THiddenWindow(Handler handler) : fHandler(std::move(handler)) {
    // A function-local static registers the class on the first construction only. A failed
    // registration stays 0, so every later construction throws as well.
    static const ATOM windowClass = RegisterHiddenWindowClass(&THiddenWindow::WindowProc);
    if (!windowClass) {
        throw EQvException(L"Cannot register the hidden window class. " + SystemErrorMessage(GetLastError()));
    }
    fWindow.Reset(CreateWindowExW(WS_EX_TOOLWINDOW, ClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    if (!fWindow) throw EQvException(L"Cannot create a hidden window. " + SystemErrorMessage(GetLastError()));
    SetWindowLongPtrW(fWindow.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

THiddenWindow::~THiddenWindow() {
    // No message may reach the handler once this object is going.
    if (fWindow) SetWindowLongPtrW(fWindow.Get(), GWLP_USERDATA, 0);
}

LRESULT CALLBACK THiddenWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<THiddenWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->fHandler) {
        try {
            if (const std::optional<LRESULT> result = self->fHandler(message, wParam, lParam)) return *result;
        } catch (...) {
            HandleException();
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
