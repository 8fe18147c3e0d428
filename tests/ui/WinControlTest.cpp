/*
 * Tests for TWinControl that check which state survives when a window is rebuilt or lost, and that
 * a parent hands control messages back to the child they concern. FormWithChildren builds a form
 * holding a panel, which holds an inner panel, and a subclassed system button. TestButton records
 * every reflected message it receives and runs OnClick for a reflected BN_CLICKED. The tests cover
 * recreating and destroying windows, tab order and tab stops, message reflection, exceptions
 * thrown from an event handler, and a window destroyed from outside.
 */
#include "ui/WinControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/QvException.h"
#include "ui/ExceptionHandling.h"
#include "ui/Form.h"
#include "ui/LayoutAssertions.h"
#include "ui/Panel.h"

namespace {

// A notification code used only to see that WM_NOTIFY is passed on; no control gives it a meaning.
constexpr UINT AnyNotification = 0x1234;

// A system push button, subclassed, that records the messages its parent
// hands back to it and runs OnClick for its reflected BN_CLICKED.
class TestButton : public TWinControl {
public:
    using TWinControl::TWinControl;
    std::vector<UINT> fReflected;
    std::function<void()> OnClick;

protected:
    void CreateParams(TCreateParams& Params) const override {
        TWinControl::CreateParams(Params);
        Params.ClassName = L"BUTTON";
        Params.Style |= BS_PUSHBUTTON;
    }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Reflected messages sit in a block of WM_USER codes starting at ReflectedMessageBase, so
        // subtracting the base gives back the original message.
        if (message >= ReflectedMessageBase && message < ReflectedMessageBase + WM_USER) {
            fReflected.push_back(message - ReflectedMessageBase);
            // For BN_CLICKED the notification code is in the high word of wParam.
            if (message == ReflectedMessage(WM_COMMAND) && HIWORD(wParam) == BN_CLICKED && OnClick) OnClick();
            // Returns without calling the base, so a reflected message stops here.
            return 0;
        }
        return TWinControl::WndProc(message, wParam, lParam);
    }
};

struct FormWithChildren {
    TForm form{nullptr};
    TPanel& panel = TComponent::MakeOwned<TPanel>(form);
    // The inner panel below is owned by the form but gets the panel as its parent, so ownership
    // and parenthood differ for it.
    TestButton& button = TComponent::MakeOwned<TestButton>(form);
    TPanel& inner = TComponent::MakeOwned<TPanel>(form);

    FormWithChildren() {
        form.SetClientSize(300, 200);
        panel.SetParent(&form);
        panel.SetBounds(10, 20, 100, 80);
        button.SetParent(&form);
        button.SetBounds(150, 20, 90, 24);
        button.SetText(L"Press");
        inner.SetParent(&panel);
        inner.SetBounds(5, 5, 20, 20);
        // Makes the form's window at once, so the tests start with live windows.
        form.HandleNeeded();
    }
};

std::vector<HWND> ChildWindowsInZOrder(HWND parent) {
    std::vector<HWND> children;
    // GW_CHILD then GW_HWNDNEXT list the children from the top of the z-order down.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

TEST(WinControl, RecreatingKeepsBoundsTextChildrenAndTabOrder) {
    FormWithChildren fixture;
    // Tab order 0 also puts the button first in the z-order, as the check after the recreation
    // shows.
    fixture.button.SetTabOrder(0);
    // Text that only the window knows, as a user's typing would leave it.
    SetWindowTextW(fixture.button.Handle(), L"Typed");
    const HWND oldForm = fixture.form.Handle();

    fixture.form.RecreateWnd();

    EXPECT_FALSE(IsWindow(oldForm));
    EXPECT_NE(fixture.form.Handle(), oldForm);
    // Edges are left, top, right, bottom: the panel at 10,20 with size 100 x 80 ends at 110,100.
    EXPECT_EQ(WindowEdges(fixture.panel), (Edges{10, 20, 110, 100}));
    EXPECT_EQ(WindowEdges(fixture.button), (Edges{150, 20, 240, 44}));
    EXPECT_EQ(WindowEdges(fixture.inner), (Edges{5, 5, 25, 25}));
    EXPECT_EQ(GetParent(fixture.inner.Handle()), fixture.panel.Handle());
    EXPECT_EQ(fixture.button.Text(), L"Typed");
    EXPECT_EQ(ChildWindowsInZOrder(fixture.form.Handle()),
              (std::vector<HWND>{fixture.button.Handle(), fixture.panel.Handle()}));
    // The new button window must get the form's font again.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(fixture.button.Handle(), WM_GETFONT, 0, 0)),
              fixture.form.Font().Handle());

    // Without windows the state stays with the objects.
    fixture.form.DestroyHandle();
    EXPECT_FALSE(fixture.button.HandleAllocated());
    EXPECT_EQ(fixture.button.Text(), L"Typed");
    EXPECT_EQ(EdgesOf(fixture.button.BoundsRect()), (Edges{150, 20, 240, 44}));
}

TEST(WinControl, TabOrderAndTabStopReachTheWindows) {
    FormWithChildren fixture;
    // Tab order follows the order of SetParent calls: the panel first, then the button.
    EXPECT_EQ(fixture.panel.TabOrder(), 0);
    EXPECT_EQ(fixture.button.TabOrder(), 1);
    fixture.button.SetTabOrder(0);
    fixture.button.SetTabStop(true);
    // Moving the button to 0 pushes the panel to 1.
    EXPECT_EQ(fixture.panel.TabOrder(), 1);
    EXPECT_EQ(ChildWindowsInZOrder(fixture.form.Handle()),
              (std::vector<HWND>{fixture.button.Handle(), fixture.panel.Handle()}));
    EXPECT_EQ(GetNextDlgTabItem(fixture.form.Handle(), nullptr, FALSE), fixture.button.Handle());
    fixture.button.RecreateWnd();
    // The tab stop must be set again in the style of the recreated window.
    EXPECT_TRUE(GetWindowLongPtrW(fixture.button.Handle(), GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(ChildWindowsInZOrder(fixture.form.Handle()),
              (std::vector<HWND>{fixture.button.Handle(), fixture.panel.Handle()}));
}

TEST(WinControl, ParentHandsChildMessagesBackToTheChild) {
    FormWithChildren fixture;
    const HWND button = fixture.button.Handle();
    const HWND form = fixture.form.Handle();
    const UINT id = static_cast<UINT>(GetDlgCtrlID(button));

    // The button sends WM_COMMAND with BN_CLICKED to the form, which passes it back to the button.
    SendMessageW(button, BM_CLICK, 0, 0);
    NMHDR header{button, id, AnyNotification};
    SendMessageW(form, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = id;
    draw.hwndItem = button;
    SendMessageW(form, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&draw));
    // Measuring comes during creation, before the window is known: by identifier.
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = id;
    // WM_MEASUREITEM carries no window handle, so the form must find the child by CtlID.
    SendMessageW(form, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&measure));
    // Not about a child: a menu's command and an unknown control's notice.
    SendMessageW(form, WM_COMMAND, 1, 0);
    NMHDR stranger{form, 1, AnyNotification};
    SendMessageW(form, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&stranger));

    // Exactly these four were passed back, in the order sent, so the menu command and the
    // stranger's notice were not.
    EXPECT_EQ(fixture.button.fReflected, (std::vector<UINT>{WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM}));
}

TEST(WinControl, ExceptionsInAnEventHandlerReachTheInstalledHandler) {
    std::vector<std::wstring> reported;
    const TExceptionHandler previous = SetExceptionHandler([&](const std::exception_ptr& error) {
        try {
            // Rethrowing gives the handler the exception's type; only EQvException messages are
            // recorded.
            std::rethrow_exception(error);
        } catch (const EQvException& qvError) {
            reported.push_back(qvError.Message());
        }
    });
    {
        FormWithChildren fixture;
        int clicks = 0;
        fixture.button.OnClick = [&] {
            // Only the first click throws; the second must still run, which shows the control kept
            // working.
            if (++clicks == 1) throw EQvException(L"click failed");
        };
        SendMessageW(fixture.button.Handle(), BM_CLICK, 0, 0);
        // The control goes on working after the failure.
        SendMessageW(fixture.button.Handle(), BM_CLICK, 0, 0);
        EXPECT_EQ(clicks, 2);
    }
    // Restored only after the fixture has gone, so the handler was still installed during its
    // teardown.
    SetExceptionHandler(previous);
    EXPECT_EQ(reported, (std::vector<std::wstring>{L"click failed"}));
}

TEST(WinControl, AWindowDestroyedFromOutsideIsUnlinkedAndMadeAgainWhenNeeded) {
    FormWithChildren fixture;
    const HWND panel = fixture.panel.Handle();
    // Destroying the panel's window from outside also destroys the inner panel's window, and both
    // objects must drop their handles.
    DestroyWindow(panel);
    EXPECT_FALSE(fixture.panel.HandleAllocated());
    EXPECT_FALSE(fixture.inner.HandleAllocated());
    // HandleNeeded makes the panel again with its saved bounds and makes the inner panel's window
    // again under the new parent.
    fixture.panel.HandleNeeded();
    EXPECT_TRUE(IsWindow(fixture.panel.Handle()));
    EXPECT_EQ(GetParent(fixture.inner.Handle()), fixture.panel.Handle());
    EXPECT_EQ(WindowEdges(fixture.panel), (Edges{10, 20, 110, 100}));
}

}  // namespace
