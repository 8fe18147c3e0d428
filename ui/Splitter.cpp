/*
 * Lets the user resize a neighbouring aligned control by dragging the bar. A left-button press
 * finds the neighbour, records the mouse position, the neighbour's size and an upper limit, and
 * captures the mouse. Each later move sets the neighbour's size from the distance travelled since
 * the press, clamped between MinSize and that limit. A release applies a last move and ends the
 * drag; losing the capture ends it without one.
 */
#include "ui/Splitter.h"

#include <windowsx.h>

#include <algorithm>

TSplitter::TSplitter(TComponent* AOwner) : TWinControl(AOwner) {
    SetAlign(TAlign::alLeft);
    // A thin bar until a description sizes it; alignment sets its length.
    SetBounds(0, 0, 3, 100);
}

void TSplitter::CreateParams(TCreateParams& Params) const {
    TWinControl::CreateParams(Params);
    Params.ClassName = L"ChromadexSplitter";
}

// The first visible sibling with the splitter's alignment whose right edge (alLeft) or bottom edge
// ends exactly where the splitter starts; none without a parent.
TControl* TSplitter::FindNeighbour() const {
    if (!Parent()) return nullptr;
    for (std::size_t index = 0; index < Parent()->ControlCount(); ++index) {
        TControl& control = Parent()->Controls(index);
        if (&control == this || !control.Visible() || control.Align() != Align()) continue;
        if (IsVertical() ? control.Left() + control.Width() == Left() : control.Top() + control.Height() == Top()) {
            return &control;
        }
    }
    return nullptr;
}

int TSplitter::PositionInParent(LPARAM lParam) const {
    // The mouse is reported relative to the splitter, which moves during the drag.
    return IsVertical() ? Left() + GET_X_LPARAM(lParam) : Top() + GET_Y_LPARAM(lParam);
}

void TSplitter::StartDrag(LPARAM lParam) {
    TControl* neighbour = FindNeighbour();
    if (!neighbour) return;
    const RECT client = Parent()->ClientRect();
    const int size = IsVertical() ? neighbour->Width() : neighbour->Height();
    const int spaceAfter = IsVertical() ? client.right - (Left() + Width()) : client.bottom - (Top() + Height());
    // The upper limit lets the neighbour take all the room after the splitter except MinSize, and
    // never falls below its present size: width 200 with 150 pixels after the splitter and MinSize
    // 30 gives 200 + 120 = 320.
    fDrag = Drag{neighbour, PositionInParent(lParam), size, size + std::max(0, spaceAfter - fMinSize)};
    // Capture keeps the moves coming once the mouse leaves the thin bar.
    SetCapture(WindowHandle());
}

void TSplitter::MoveDrag(LPARAM lParam) {
    // For example, a start size of 200 and the mouse going from 203 to 250 gives a wanted size of
    // 247.
    const int wanted = fDrag->StartSize + PositionInParent(lParam) - fDrag->StartPosition;
    // MinSize is applied last, so it wins when the upper limit is smaller.
    const int size = std::max(fMinSize, std::min(wanted, fDrag->MaxSize));
    if (IsVertical()) {
        fDrag->Neighbour->SetWidth(size);
    } else {
        fDrag->Neighbour->SetHeight(size);
    }
}

LRESULT TSplitter::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETCURSOR:
            // Only over the client area; elsewhere the base handling picks the cursor.
            if (LOWORD(lParam) == HTCLIENT) {
                // Shared system cursors: nothing to free.
                SetCursor(LoadCursorW(nullptr, IsVertical() ? IDC_SIZEWE : IDC_SIZENS));
                return TRUE;
            }
            break;
        case WM_LBUTTONDOWN:
            StartDrag(lParam);
            return 0;
        case WM_MOUSEMOVE:
            if (fDrag) MoveDrag(lParam);
            return 0;
        case WM_LBUTTONUP:
            if (fDrag) {
                // The release point gives the final size before the capture goes.
                MoveDrag(lParam);
                fDrag.reset();
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Losing the capture to another window ends the drag at the last size set. The message
            // still goes to the base handling.
            fDrag.reset();
            break;
        default:
            break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}
