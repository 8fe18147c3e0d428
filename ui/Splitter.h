#pragma once

#include <optional>

#include "ui/WinControl.h"

// A thin bar between aligned controls. Dragged with the mouse, it resizes
// the control before it in the alignment order: the one whose far edge it
// touches on its aligned side (left for alLeft, top for alTop). The control
// keeps at least MinSize pixels, and so does the space after the splitter.
class TSplitter : public TWinControl {
public:
    explicit TSplitter(TComponent* AOwner);

    int MinSize() const { return fMinSize; }
    void SetMinSize(int value) { fMinSize = value; }

protected:
    void CreateParams(TCreateParams& Params) const override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Drag {
        TControl* Neighbour;
        int StartPosition;  // the mouse along the resizing axis, in the parent's client area
        int StartSize;
        int MaxSize;
    };

    bool IsVertical() const { return Align() == TAlign::alLeft; }
    TControl* FindNeighbour() const;
    // The mouse position along the resizing axis, in the parent's client area.
    int PositionInParent(LPARAM lParam) const;
    void StartDrag(LPARAM lParam);
    void MoveDrag(LPARAM lParam);

    int fMinSize = 30;
    std::optional<Drag> fDrag;
};
