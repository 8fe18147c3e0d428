#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "ui/Align.h"
#include "ui/Color.h"
#include "ui/Component.h"
#include "ui/Font.h"
#include "ui/GdiHandles.h"

class TWinControl;

// An event that carries only its sender.
using TNotifyEvent = std::function<void(TComponent& Sender)>;

// What every control has, window or not: a parent, bounds in its parent's
// client pixels, an alignment, visibility, a font and a colour. Setters
// only store while there is no window (or while loading) and tell the
// window-owning layer through the ...Changed hooks.
//
// Font and colour are inherited from the parent until the control is given
// its own (ParentFont, ParentColor), as the toolkit's forms expect.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return fParent; }
    // Puts the control into `AParent`'s list of children (or takes it out
    // with null).
    void SetParent(TWinControl* AParent);

    int Left() const { return fLeft; }
    int Top() const { return fTop; }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    RECT BoundsRect() const { return {fLeft, fTop, fLeft + fWidth, fTop + fHeight}; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void SetLeft(int value) { SetBounds(value, fTop, fWidth, fHeight); }
    void SetTop(int value) { SetBounds(fLeft, value, fWidth, fHeight); }
    void SetWidth(int value) { SetBounds(fLeft, fTop, value, fHeight); }
    void SetHeight(int value) { SetBounds(fLeft, fTop, fWidth, value); }

    TAlign Align() const { return fAlign; }
    void SetAlign(TAlign value);

    bool Visible() const { return fVisible; }
    void SetVisible(bool value);
    // Whether the control is really shown: it and its parents are visible,
    // up to a top-level window that is on the screen.
    bool Showing() const { return fShowing; }

    // The control's own font, else its parent's, else DefaultFont().
    const TFont& Font() const;
    void SetFont(TFont font);
    bool ParentFont() const { return !fFont.has_value(); }

    // The control's own colour, else its parent's, else clBtnFace; the
    // brush is that colour's, owned by whoever set the colour.
    TColor Color() const;
    void SetColor(TColor value);
    bool ParentColor() const { return !fColor.has_value(); }
    HBRUSH Brush() const;

    // Scales bounds and the control's own font from `oldDpi` to `newDpi`;
    // a parent scales its children too.
    virtual void ChangeScale(int newDpi, int oldDpi);

protected:
    void Loaded() override;

    // Called after the bounds changed; the parent is realigned afterwards.
    virtual void BoundsChanged() {}
    virtual void VisibleChanged() {}
    // Called whenever Showing changes, on a parent before its children.
    virtual void ShowingChanged() {}
    // Works Showing out again, for this control and those below it; a
    // top-level window calls it when it has been shown or hidden.
    virtual void UpdateShowing();
    // Whether a control without a parent is on the screen.
    virtual bool ShownWithoutParent() const { return false; }
    // Called when the font the control uses changed, its own or inherited.
    virtual void FontChanged() {}
    virtual void ColorChanged() {}

    void ScaleFont(int newDpi, int oldDpi);
    // Stores bounds that the window already has, without telling it again.
    void StoreBounds(const RECT& bounds);

private:
    friend class TWinControl;
    void RequestParentAlign();

    TWinControl* fParent = nullptr;
    int fLeft = 0;
    int fTop = 0;
    int fWidth = 0;
    int fHeight = 0;
    TAlign fAlign = TAlign::alNone;
    bool fVisible = true;
    bool fShowing = false;
    std::optional<TFont> fFont;
    std::optional<TColor> fColor;
    UniqueBrush fBrush;
};
