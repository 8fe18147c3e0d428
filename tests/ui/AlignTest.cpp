/*
 * Tests how aligned child panels split a form's client area. A table of cases is built through a
 * form loader with stored bounds, and each case is checked twice: first before any window exists,
 * then against the real windows. A second test checks that the others realign when a child's width
 * changes, when the form's window is resized from outside, and when a child is hidden.
 */
#include "ui/Align.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/LayoutAssertions.h"
#include "ui/Panel.h"

namespace {

struct Child {
    TAlign Align;
    RECT Bounds;  // design bounds: only the size matters for edge controls
    bool Visible = true;
};

// Worked case "two tops and a left beneath them": the tops take rows 0..40 and 40..60, the left
// takes 70 columns of rows 60..300, and the client control gets the rest, 70..400 by 60..300. In
// "a stored position orders lefts", the panel stored at x 0 goes first (0..50), and the one stored
// at x 100 follows it (50..80).
struct AlignCase {
    const char* Name;
    std::vector<Child> Children;  // in creation order
    std::vector<Edges> Expected;  // in creation order
};

// Children of a form with a 400 x 300 client area.
const std::vector<AlignCase> Cases = {
    {"left then client",
     {{TAlign::alLeft, {0, 0, 50, 10}}, {TAlign::alClient, {}}},
     {{0, 0, 50, 300}, {50, 0, 400, 300}}},
    {"top then client",
     {{TAlign::alTop, {0, 0, 10, 40}}, {TAlign::alClient, {}}},
     {{0, 0, 400, 40}, {0, 40, 400, 300}}},
    {"two lefts stack in creation order",
     {{TAlign::alLeft, {0, 0, 50, 10}}, {TAlign::alLeft, {0, 0, 30, 10}}, {TAlign::alClient, {}}},
     {{0, 0, 50, 300}, {50, 0, 80, 300}, {80, 0, 400, 300}}},
    {"a top control takes its whole edge before a left one made earlier",
     {{TAlign::alLeft, {0, 0, 50, 10}}, {TAlign::alTop, {0, 0, 10, 40}}, {TAlign::alClient, {}}},
     {{0, 40, 50, 300}, {0, 0, 400, 40}, {50, 40, 400, 300}}},
    {"two tops and a left beneath them",
     {{TAlign::alTop, {0, 0, 10, 40}},
      {TAlign::alTop, {0, 0, 10, 20}},
      {TAlign::alLeft, {0, 0, 70, 10}},
      {TAlign::alClient, {}}},
     {{0, 0, 400, 40}, {0, 40, 400, 60}, {0, 60, 70, 300}, {70, 60, 400, 300}}},
    {"a stored position orders lefts before creation order does",
     {{TAlign::alLeft, {100, 0, 130, 10}}, {TAlign::alLeft, {0, 0, 50, 10}}},
     {{50, 0, 80, 300}, {0, 0, 50, 300}}},
    {"right and bottom",
     {{TAlign::alRight, {0, 0, 60, 10}}, {TAlign::alBottom, {0, 0, 10, 20}}, {TAlign::alClient, {}}},
     {{340, 0, 400, 280}, {0, 280, 400, 300}, {0, 0, 340, 280}}},
    {"a hidden control takes no space and keeps its bounds",
     {{TAlign::alLeft, {0, 0, 50, 10}, false}, {TAlign::alLeft, {0, 0, 30, 10}}, {TAlign::alClient, {}}},
     {{0, 0, 50, 10}, {0, 0, 30, 300}, {30, 0, 400, 300}}},
    {"a control without alignment stays where it was put",
     {{TAlign::alNone, {10, 20, 30, 40}}, {TAlign::alLeft, {0, 0, 50, 10}}},
     {{10, 20, 30, 40}, {0, 0, 50, 300}}},
    {"edge controls wider than the form leave the client control empty",
     {{TAlign::alLeft, {0, 0, 450, 10}}, {TAlign::alClient, {}}},
     {{0, 0, 450, 300}, {450, 0, 450, 300}}},
};

// Each case builds a fresh form, so no alignment carries over from one case to the next.
TEST(Align, ChildrenOfAFormTakeTheirEdgesAt96Dpi) {
    for (const AlignCase& alignCase : Cases) {
        SCOPED_TRACE(alignCase.Name);
        TForm form(nullptr);
        // Built as a stored form is, so that stored positions are still in
        // place when the children are first aligned.
        TFormLoader loader(form);
        // The client size is set while the loader is active and before any child is added, so
        // every case aligns against 400 x 300.
        form.SetClientSize(400, 300);
        std::vector<TPanel*> panels;
        for (const Child& child : alignCase.Children) {
            // Names come from the vector's size before the push, giving Panel0, Panel1 and so on
            // in creation order.
            panels.push_back(&loader.Add<TPanel>(L"Panel" + std::to_wstring(panels.size()), &form, [&](TPanel& panel) {
                // SetBounds takes left, top, width and height, so the RECT is converted. An empty
                // RECT, as the client cases use, gives a zero size.
                panel.SetBounds(child.Bounds.left, child.Bounds.top, child.Bounds.right - child.Bounds.left,
                                child.Bounds.bottom - child.Bounds.top);
                panel.SetVisible(child.Visible);
                panel.SetAlign(child.Align);
            }));
        }
        // Alignment is only expected after Finish; before it, the children still hold their stored
        // bounds.
        loader.Finish();
        // Laid out without windows, and the windows made afterwards agree.
        for (std::size_t index = 0; index < panels.size(); ++index) {
            // Expected is in creation order, as panels is, so one index serves both.
            EXPECT_EQ(EdgesOf(panels[index]->BoundsRect()), alignCase.Expected[index]) << "child " << index;
        }
        form.HandleNeeded();
        // The expected edges assume a 400 x 300 client area, so the test stops if making the
        // window changed it.
        ASSERT_EQ(form.ClientWidth(), 400);
        ASSERT_EQ(form.ClientHeight(), 300);
        for (std::size_t index = 0; index < panels.size(); ++index) {
            // In the hidden case the window must still report the kept design bounds, not zero.
            EXPECT_EQ(WindowEdges(*panels[index]), alignCase.Expected[index]) << "window of child " << index;
        }
    }
}

TEST(Align, ResizingTheFormOrAChildRealignsTheOthers) {
    TForm form(nullptr);
    form.SetClientSize(400, 300);
    // Built directly rather than through a loader, so each setter takes effect as it is called.
    TPanel& left = TComponent::MakeOwned<TPanel>(form);
    left.SetParent(&form);
    left.SetAlign(TAlign::alLeft);
    left.SetWidth(50);
    TPanel& rest = TComponent::MakeOwned<TPanel>(form);
    rest.SetParent(&form);
    rest.SetAlign(TAlign::alClient);
    form.HandleNeeded();

    // With windows in place, widening the left panel moves the client panel's window at once.
    left.SetWidth(120);
    EXPECT_EQ(WindowEdges(rest), (Edges{120, 0, 400, 300}));
    // A size change that comes from the window, as when the user drags the frame.
    RECT window;
    GetWindowRect(form.Handle(), &window);
    // The outer window grows by 100 while its frame stays the same, so the client area grows from
    // 400 to 500 wide.
    SetWindowPos(form.Handle(), nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(WindowEdges(rest), (Edges{120, 0, 500, 300}));
    EXPECT_EQ(EdgesOf(left.BoundsRect()), (Edges{0, 0, 120, 300}));
    left.SetVisible(false);
    // Hiding the left panel gives its 120 columns back to the client panel, which now starts at 0.
    EXPECT_EQ(WindowEdges(rest), (Edges{0, 0, 500, 300}));
}

}  // namespace
