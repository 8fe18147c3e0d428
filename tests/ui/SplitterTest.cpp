/*
 * Checks dragging a TSplitter along both axes. SplitForm builds a 400 x 300 form holding an edge
 * panel, the splitter and a client panel, all aligned left for a vertical splitter or top for a
 * horizontal one. Send delivers mouse messages straight to the splitter's window, with `At`
 * turning an offset along the axis into a point on it, so each offset is measured from the
 * splitter's current start. The drag test expects the edge panel to follow the pointer, stay
 * within MinSize at both ends, and release the capture when the button comes up.
 */
#include "ui/Splitter.h"

#include <gtest/gtest.h>

#include "ui/Form.h"
#include "ui/LayoutAssertions.h"
#include "ui/Panel.h"

namespace {

// A form of 400 x 300 with an edge panel of 100, a splitter of 8 and a
// client panel, along one axis.
struct SplitForm {
    TForm form{nullptr};
    TPanel& edge = TComponent::MakeOwned<TPanel>(form);
    TSplitter& splitter = TComponent::MakeOwned<TSplitter>(form);
    TPanel& rest = TComponent::MakeOwned<TPanel>(form);
    // True puts the panels side by side (alLeft); false stacks them (alTop).
    bool vertical;

    explicit SplitForm(bool isVertical) : vertical(isVertical) {
        const TAlign side = vertical ? TAlign::alLeft : TAlign::alTop;
        form.SetClientSize(400, 300);
        edge.SetParent(&form);
        edge.SetAlign(side);
        edge.SetBounds(0, 0, 100, 100);
        splitter.SetParent(&form);
        splitter.SetAlign(side);
        // Starts at 100, where the edge panel ends, 8 pixels thick.
        splitter.SetBounds(100, 100, 8, 8);
        rest.SetParent(&form);
        rest.SetAlign(TAlign::alClient);
        form.HandleNeeded();
    }

    int EdgeSize() const { return vertical ? edge.Width() : edge.Height(); }
    // A point on the splitter, `offset` pixels along the axis from its start.
    LPARAM At(int offset) const { return vertical ? MAKELPARAM(offset, 50) : MAKELPARAM(50, offset); }
    void Send(UINT message, int offset) {
        // Moves carry no MK_LBUTTON, so the drag test expects the splitter to track the pressed
        // button itself rather than through wParam.
        SendMessageW(splitter.Handle(), message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, At(offset));
    }
};

TEST(Splitter, DraggingResizesTheNeighbourWithinTheMinimumSizes) {
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        SplitForm split(vertical);
        const int extent = vertical ? 400 : 300;

        // Grabs the splitter 4 pixels in, at the middle of its 8.
        split.Send(WM_LBUTTONDOWN, 4);
        EXPECT_EQ(GetCapture(), split.splitter.Handle());
        // Each mouse position is relative to where the splitter is now.
        split.Send(WM_MOUSEMOVE, 4 + 50);
        EXPECT_EQ(split.EdgeSize(), 150);
        split.Send(WM_MOUSEMOVE, 4 - 20);
        EXPECT_EQ(split.EdgeSize(), 130);
        split.Send(WM_LBUTTONUP, 4);
        EXPECT_EQ(split.EdgeSize(), 130);
        EXPECT_EQ(GetCapture(), nullptr);
        // The splitter fills 130 to 138 and the client panel takes the rest of the form's 400 or
        // 300.
        const Edges splitterAt = vertical ? Edges{130, 0, 138, 300} : Edges{0, 130, 400, 138};
        const Edges restAt = vertical ? Edges{138, 0, 400, 300} : Edges{0, 138, 400, 300};
        EXPECT_EQ(WindowEdges(split.splitter), splitterAt);
        EXPECT_EQ(WindowEdges(split.rest), restAt);

        // Moving without the button down does nothing.
        split.Send(WM_MOUSEMOVE, 60);
        EXPECT_EQ(split.EdgeSize(), 130);

        split.Send(WM_LBUTTONDOWN, 4);
        // Clamped: the edge keeps MinSize, and at the far end the client panel keeps MinSize after
        // the 8-pixel splitter, for instance 400 - 8 - MinSize across.
        split.Send(WM_MOUSEMOVE, -1000);
        EXPECT_EQ(split.EdgeSize(), split.splitter.MinSize());
        split.Send(WM_MOUSEMOVE, 4000);
        EXPECT_EQ(split.EdgeSize(), extent - 8 - split.splitter.MinSize());
        split.Send(WM_LBUTTONUP, 4);
    }
}

TEST(Splitter, ShowsTheCursorOfItsAxis) {
    for (const bool vertical : {true, false}) {
        SplitForm split(vertical);
        // The handler is expected to set the cursor itself, which GetCursor then reads back.
        SendMessageW(split.splitter.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(split.splitter.Handle()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, vertical ? IDC_SIZEWE : IDC_SIZENS)) << vertical;
    }
}

}  // namespace
