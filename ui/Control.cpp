/*
 * TControl keeps a control's bounds, alignment, visibility, font, colour and brush. For any of
 * font, colour and brush it leaves unset, it defers to its parent TWinControl, falling back to a
 * default at the top of the chain. Changes that affect layout end in RequestParentAlign, which
 * asks the parent of an aligned control to Realign. The showing state follows the parent's through
 * UpdateShowing. Virtual hooks let subclasses react to each change.
 */
#include "ui/Control.h"

#include "ui/Scaling.h"
#include "ui/WinControl.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // Leaving the parent's list keeps it from holding a pointer to a destroyed control.
    if (fParent) fParent->RemoveControl(*this);
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == fParent) return;
    if (fParent) fParent->RemoveControl(*this);
    fParent = AParent;
    if (fParent) fParent->InsertControl(*this);
    UpdateShowing();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Unchanged bounds cause neither a hook call nor a realignment.
    if (ALeft == fLeft && ATop == fTop && AWidth == fWidth && AHeight == fHeight) return;
    StoreBounds({ALeft, ATop, ALeft + AWidth, ATop + AHeight});
    BoundsChanged();
    RequestParentAlign();
}

void TControl::StoreBounds(const RECT& bounds) {
    fLeft = bounds.left;
    fTop = bounds.top;
    fWidth = bounds.right - bounds.left;
    fHeight = bounds.bottom - bounds.top;
}

void TControl::SetAlign(TAlign value) {
    if (value == fAlign) return;
    fAlign = value;
    // Unlike RequestParentAlign, this also realigns when the new value is alNone, so a control
    // leaving an edge frees its space.
    if (fParent) fParent->Realign();
}

void TControl::SetVisible(bool value) {
    if (value == fVisible) return;
    fVisible = value;
    VisibleChanged();
    RequestParentAlign();
    UpdateShowing();
}

void TControl::UpdateShowing() {
    // Without a parent, ShownWithoutParent decides.
    const bool showing = fVisible && (fParent ? fParent->fShowing : ShownWithoutParent());
    if (showing == fShowing) return;
    fShowing = showing;
    ShowingChanged();
}

const TFont& TControl::Font() const {
    if (fFont) return *fFont;
    if (fParent) return fParent->Font();
    return DefaultFont();
}

void TControl::SetFont(TFont font) {
    // The old font lives until every window that used it has the new one.
    const std::optional<TFont> old = std::exchange(fFont, std::move(font));
    FontChanged();
}

TColor TControl::Color() const {
    if (fColor) return *fColor;
    if (fParent) return fParent->Color();
    return clBtnFace;
}

void TControl::SetColor(TColor value) {
    if (fColor == value) return;
    fColor = value;
    // The control's own brush, which Brush prefers over the parent's.
    fBrush.Reset(CreateSolidBrush(ColorToRGB(value)));
    ColorChanged();
}

HBRUSH TControl::Brush() const {
    if (fBrush) return fBrush.Get();
    if (fParent) return fParent->Brush();
    // A shared system brush: it must not be deleted.
    return GetSysColorBrush(COLOR_BTNFACE);
}

void TControl::ChangeScale(int newDpi, int oldDpi) {
    // Edges are scaled rather than sizes, so that neighbours stay adjacent.
    const int left = ScaleValue(fLeft, newDpi, oldDpi);
    const int top = ScaleValue(fTop, newDpi, oldDpi);
    SetBounds(left, top, ScaleValue(fLeft + fWidth, newDpi, oldDpi) - left,
              ScaleValue(fTop + fHeight, newDpi, oldDpi) - top);
    ScaleFont(newDpi, oldDpi);
}

void TControl::ScaleFont(int newDpi, int oldDpi) {
    // Only the control's own font is scaled; an inherited one follows the parent.
    if (fFont) SetFont(fFont->WithHeight(ScaleValue(fFont->Height(), newDpi, oldDpi)));
}

void TControl::Loaded() {
    TComponent::Loaded();
    // Layout requests deferred while loading are made once the bounds and alignment are all set.
    RequestParentAlign();
}

void TControl::RequestParentAlign() {
    if (fParent && fAlign != TAlign::alNone) fParent->Realign();
}
