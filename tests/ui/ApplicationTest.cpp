#include "ui/Application.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/QvException.h"
#include "ui/ExceptionHandling.h"
#include "ui/Thread.h"

namespace {

// What the default exception handler would have shown.
struct ShownBox {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT flags;
};

constexpr UINT PokeMessage = WM_APP + 1;

// A form with an event that the test fires through a posted message, as a
// user's action would fire a control's event from within the loop.
class PokedForm : public TForm {
public:
    using TForm::TForm;
    TNotifyEvent OnPoke;

    void PostPoke() { PostMessageW(Handle(), PokeMessage, 0, 0); }

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == PokeMessage) {
            if (OnPoke) OnPoke(*this);
            return 0;
        }
        return TForm::WndProc(message, wParam, lParam);
    }
};

// Ends a Run that would otherwise never end, so that a fault fails the test
// instead of hanging it.
class RunWatchdog {
public:
    RunWatchdog() : fTimer(SetTimer(nullptr, 0, 10000, &RunWatchdog::Expired)) {}
    ~RunWatchdog() { KillTimer(nullptr, fTimer); }
    RunWatchdog(const RunWatchdog&) = delete;
    RunWatchdog& operator=(const RunWatchdog&) = delete;

private:
    static void CALLBACK Expired(HWND, UINT, UINT_PTR, DWORD) {
        ADD_FAILURE() << "Run did not end in time";
        PostQuitMessage(1);
    }

    UINT_PTR fTimer;
};

class TheApplication : public ::testing::Test {
protected:
    void SetUp() override {
        Application().Initialize();
        Application().SetTitle(L"Chromadex Demo");
        Application().SetMessageBoxHook(
            [this](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
                fShown.push_back({owner, text, caption, flags});
                return IDOK;
            });
    }

    void TearDown() override {
        // Never a real modal box, which would block a headless run.
        Application().SetMessageBoxHook([](HWND, const std::wstring& text, const std::wstring&, UINT) {
            ADD_FAILURE() << "message box after the test: " << testing::PrintToString(text);
            return IDOK;
        });
    }

    std::vector<ShownBox> fShown;
};

TEST_F(TheApplication, TheHandlerEndsTheMessageWithOneFullStopUnlessItEndsInALowerCode) {
    struct Case {
        std::wstring message;
        std::wstring shown;
    };
    const std::vector<Case> cases = {
        {L"abc", L"abc."},
        {L"abc.", L"abc."},
        {L"a)", L"a)"},  // ')' is 0x29, below the full stop
        {L"", L""},
        {L"Cannot open file \"x\"", L"Cannot open file \"x\""},  // '"' is 0x22
        {L"Not found", L"Not found."},
        {L"Cannot open file \"C:\\x.icc\". Not found", L"Cannot open file \"C:\\x.icc\". Not found."},
        {L"ends in a slash/", L"ends in a slash/."},  // '/' is 0x2F, just above
        {L"ends in a comma,", L"ends in a comma,"},   // ',' is 0x2C, just below
    };
    for (const Case& c : cases) {
        fShown.clear();
        try {
            throw EQvException(c.message);
        } catch (...) {
            HandleException();
        }
        ASSERT_EQ(fShown.size(), 1u);
        EXPECT_EQ(fShown[0].text, c.shown) << testing::PrintToString(c.message);
        EXPECT_EQ(WithFullStop(c.message), c.shown);
    }

    // Exceptions other than the library's show their UTF-8 text too.
    fShown.clear();
    try {
        throw std::runtime_error("caf\xC3\xA9 closed");
    } catch (...) {
        HandleException();
    }
    ASSERT_EQ(fShown.size(), 1u);
    EXPECT_EQ(fShown[0].text, L"caf\u00E9 closed.");
}

TEST_F(TheApplication, InitializeKeepsOleForTheMainThread) {
    // OLE already initialised for this thread answers S_FALSE.
    const HRESULT again = OleInitialize(nullptr);
    EXPECT_EQ(again, S_FALSE);
    if (SUCCEEDED(again)) OleUninitialize();
    WNDCLASSEXW treeView{};
    treeView.cbSize = sizeof treeView;
    EXPECT_TRUE(GetClassInfoExW(nullptr, WC_TREEVIEWW, &treeView));
}

TEST_F(TheApplication, AnExceptionInAnEventDuringRunIsShownOnceAndTheLoopGoesOn) {
    const RunWatchdog watchdog;
    auto& form = Application().CreateForm<PokedForm>();
    bool thrown = false;
    bool wentOn = false;
    form.OnPoke = [&](TComponent& sender) {
        if (!thrown) {
            thrown = true;
            static_cast<PokedForm&>(sender).PostPoke();
            throw EQvException(L"Cannot open file \"C:\\missing.icc\". The system cannot find the file specified");
        }
        wentOn = true;
        PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
    };
    form.PostPoke();
    Application().Run();

    EXPECT_TRUE(wentOn) << "the loop must go on after the box";
    ASSERT_EQ(fShown.size(), 1u);
    EXPECT_EQ(fShown[0].text, L"Cannot open file \"C:\\missing.icc\". The system cannot find the file specified.");
    EXPECT_EQ(fShown[0].caption, L"Chromadex Demo");
    EXPECT_EQ(fShown[0].flags, static_cast<UINT>(MB_ICONERROR | MB_OK));
}

TEST_F(TheApplication, RunShowsTheFirstFormAndEndsWhenItIsClosedNotAnother) {
    const RunWatchdog watchdog;
    auto& mainForm = Application().CreateForm<PokedForm>();
    auto& other = Application().CreateForm<PokedForm>();
    EXPECT_EQ(Application().MainForm(), &mainForm);
    EXPECT_TRUE(mainForm.IsMainForm());
    EXPECT_FALSE(other.IsMainForm());
    other.Show();

    const HWND mainWindow = mainForm.Handle();
    const HWND otherWindow = other.Handle();
    bool mainShown = false;
    bool ranAfterOtherClosed = false;
    other.OnPoke = [&](TComponent&) {
        mainShown = IsWindowVisible(mainWindow) != FALSE;
        PostMessageW(otherWindow, WM_CLOSE, 0, 0);
        PostMessageW(mainWindow, PokeMessage, 0, 0);
    };
    mainForm.OnPoke = [&](TComponent&) {
        ranAfterOtherClosed = !IsWindow(otherWindow);
        PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    };
    other.PostPoke();
    Application().Run();

    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(ranAfterOtherClosed) << "closing another form must not end the loop";
    EXPECT_FALSE(IsWindow(mainWindow));
    // The application freed its forms when the loop ended; the next form
    // made is the main form again.
    EXPECT_EQ(Application().MainForm(), nullptr);
    EXPECT_EQ(Application().ComponentCount(), 0u);
}

// Calls back onto the user-interface thread, then closes the main form
// from there.
class ClosingWorker : public TThread {
public:
    ClosingWorker(int calls, HWND mainWindow) : fCalls(calls), fMainWindow(mainWindow) {}
    ~ClosingWorker() override { TerminateAndWait(); }

    std::vector<DWORD> fRanOn;

protected:
    void Execute() override {
        for (int call = 0; call < fCalls; ++call) {
            Synchronize([this] { fRanOn.push_back(GetCurrentThreadId()); });
        }
        Synchronize([this] { PostMessageW(fMainWindow, WM_CLOSE, 0, 0); });
    }

private:
    int fCalls;
    HWND fMainWindow;
};

TEST_F(TheApplication, RunServesSynchronizeCallsOfWorkerThreads) {
    const RunWatchdog watchdog;
    auto& form = Application().CreateForm<PokedForm>();
    ClosingWorker worker(5, form.Handle());
    worker.Start();
    Application().Run();

    worker.WaitFor();
    EXPECT_EQ(worker.fRanOn, std::vector<DWORD>(5, GetCurrentThreadId()));
}

TEST_F(TheApplication, ProcessMessagesLeavesTheQuitForRun) {
    const RunWatchdog watchdog;
    auto& form = Application().CreateForm<PokedForm>();
    int pokes = 0;
    form.OnPoke = [&](TComponent&) { ++pokes; };
    form.PostPoke();
    PostQuitMessage(0);
    Application().ProcessMessages();
    EXPECT_EQ(pokes, 1);
    // Run ends on the quit that ProcessMessages met, not on the watchdog.
    Application().Run();
    EXPECT_EQ(Application().MainForm(), nullptr);
}

}  // namespace
