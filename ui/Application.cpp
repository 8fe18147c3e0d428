#include "ui/Application.h"

#include <commctrl.h>

#include <utility>

#include "ui/ExceptionHandling.h"

std::wstring WithFullStop(std::wstring message) {
    if (!message.empty() && message.back() > L'.') message += L'.';
    return message;
}

void TApplication::Initialize() {
    if (fOle) return;
    fOle.emplace();
    // The tree view and the list box; with the manifest's common controls 6
    // this also loads the visual-style versions of the classes.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES;
    InitCommonControlsEx(&controls);
    // Left installed: the application outlives every window that reports.
    SetExceptionHandler([this](const std::exception_ptr& error) { ShowException(error); });
}

void TApplication::Run() {
    if (!fMainForm) return;
    fMainForm->Show();
    // Synchronize calls of worker threads arrive as a message posted to the
    // synchronisation window, whose dispatch runs CheckSynchronize.
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        Dispatch(message);
    }
    // Shut-down: the forms and their components go before the modules end.
    DestroyForms();
}

void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the loop in Run, which ends on it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

void TApplication::Dispatch(const MSG& message) {
    if (TForm::DialogKey(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void TApplication::ShowException(const std::exception_ptr& error) {
    const std::wstring text = WithFullStop(ExceptionMessage(error));
    const UINT flags = MB_OK | MB_ICONERROR;
    if (fMessageBoxHook) {
        fMessageBoxHook(GetActiveWindow(), text, fTitle, flags);
    } else {
        MessageBoxW(GetActiveWindow(), text.c_str(), fTitle.c_str(), flags);
    }
}

TApplication::MessageBoxHook TApplication::SetMessageBoxHook(MessageBoxHook hook) {
    return std::exchange(fMessageBoxHook, std::move(hook));
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == fMainForm) fMainForm = nullptr;
}

void TApplication::DestroyForms() {
    while (ComponentCount() > 0) DestroyComponent(Components(ComponentCount() - 1));
}

TApplication& Application() {
    static TApplication application;
    return application;
}
