#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "core/ComPtr.h"
#include "ui/Component.h"
#include "ui/Form.h"

// The message with a full stop added when its last character has a higher
// code than the full stop, so that a sentence is not ended twice and a
// message ending in a closing bracket or quote is left alone.
std::wstring WithFullStop(std::wstring message);

// The application object: one per process (Application()), living until the
// program exits. It keeps OLE initialised for the main thread, owns the
// forms made by CreateForm, runs the message loop, and is the default
// exception handler, which shows the message of an exception that leaves an
// event handler and lets the program go on.
class TApplication : public TComponent {
public:
    // Replaces MessageBoxW for the handler's boxes; tests answer them
    // without a modal window.
    using MessageBoxHook =
        std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)>;

    // Forms that Run did not free go before OLE ends.
    ~TApplication() override { DestroyForms(); }

    // Initialises OLE for the calling (main) thread until the application
    // ends, registers the common control classes and installs the default
    // exception handler. Later calls do nothing.
    void Initialize();

    const std::wstring& Title() const { return fTitle; }
    void SetTitle(std::wstring value) { fTitle = std::move(value); }

    // Makes a form owned by the application; the first one made while there
    // is no main form becomes the main form, whose closing ends Run.
    template <typename T>
    T& CreateForm() {
        T& form = TComponent::MakeOwned<T>(*this);
        if (!fMainForm) {
            fMainForm = &form;
            form.SetMainForm(true);
        }
        return form;
    }
    TForm* MainForm() const { return fMainForm; }

    // Shows the main form and dispatches messages until the main form is
    // closed (WM_QUIT); then frees the forms. Does nothing without a main form.
    void Run();

    // Dispatches the messages waiting now, and returns.
    void ProcessMessages();

    // The default exception handler: the exception's message in a box
    // captioned with the title, with an error icon and an OK button.
    void ShowException(const std::exception_ptr& error);

    MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend TApplication& Application();
    TApplication() : TComponent(nullptr) {}

    // Holds OLE for the main thread; a member so that it lives as long as
    // the application, made on Initialize rather than on construction.
    struct OleForMainThread {
        ComInitializer fOle = ComInitializer::Ole();
    };

    static void Dispatch(const MSG& message);
    void DestroyForms();

    std::optional<OleForMainThread> fOle;
    std::wstring fTitle;
    TForm* fMainForm = nullptr;
    MessageBoxHook fMessageBoxHook;
};

// The process-wide application object.
TApplication& Application();
