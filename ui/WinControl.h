#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/WinHandles.h"
#include "ui/Control.h"

// What CreateWnd passes to CreateWindowExW. A class name that this program
// has not registered (a system control such as "LISTBOX") is subclassed
// after creation instead of being linked at WM_NCCREATE.
struct TCreateParams {
    std::wstring ClassName;
    std::wstring Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;
    UINT ClassStyle = CS_DBLCLKS;
    HCURSOR Cursor = nullptr;
};

// Messages that a parent receives about a child (WM_COMMAND, WM_NOTIFY,
// WM_DRAWITEM, WM_MEASUREITEM) are handed back to the child's object as
// ReflectedMessage(message), with the same parameters; a child that does
// not handle one answers 0, as the parent's default procedure would.
constexpr UINT ReflectedMessageBase = WM_APP + 0x3000;
constexpr UINT ReflectedMessage(UINT message) { return ReflectedMessageBase + message; }

// A control with a window: one object per window, linked at WM_NCCREATE (or
// when a system control is subclassed) and unlinked at WM_NCDESTROY. The
// window is made when first needed and can be destroyed and made again
// (RecreateWnd) without losing bounds, text, children or tab order.
//
// The base destructor destroys the window; a derived class whose DestroyWnd
// does more must call DestroyHandle in its own destructor.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    bool HandleAllocated() const { return static_cast<bool>(fWindow); }
    // Makes the window, and its parents' first, unless it exists.
    void HandleNeeded();
    HWND Handle();
    void DestroyHandle();
    void RecreateWnd();

    std::wstring Text() const;
    void SetText(std::wstring value);

    // The position among the parent's windowed children when the user tabs.
    int TabOrder() const;
    void SetTabOrder(int value);
    bool TabStop() const { return fTabStop; }
    void SetTabStop(bool value);

    // Children, in the order they joined, which breaks ties in alignment.
    std::size_t ControlCount() const { return fControls.size(); }
    TControl& Controls(std::size_t index) const { return *fControls[index]; }

    // The client area, from the window or, without one, from the bounds
    // less the frame that the window's styles would give it.
    RECT ClientRect() const;

    // Aligns the children now, unless aligning is disabled; then it is
    // done when the last EnableAlign comes.
    void Realign();
    void DisableAlign() { ++fAlignDisabled; }
    void EnableAlign();

    void ChangeScale(int newDpi, int oldDpi) override;

    // The control linked to `window` when it is a window of this program's
    // controls; null for any other window.
    static TWinControl* FromHandle(HWND window);
    // The windowed controls inside this one in tab order, each followed by
    // those inside it.
    std::vector<TWinControl*> TabOrderList() const;

    // Calls the control's message handling directly, as if sent.
    LRESULT Perform(UINT message, WPARAM wParam, LPARAM lParam) { return WndProc(message, wParam, lParam); }

protected:
    void Loaded() override;
    void BoundsChanged() override;
    void VisibleChanged() override;
    void UpdateShowing() override;
    bool ShownWithoutParent() const override;
    void FontChanged() override;
    void ColorChanged() override;

    virtual void CreateParams(TCreateParams& Params) const;
    // Makes this window (not its children's) from CreateParams.
    virtual void CreateWnd();
    // Keeps the window's state that lives only in the window, then destroys it.
    virtual void DestroyWnd();
    // The control's messages; what it does not handle goes to DefaultHandler.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window, or null while there is none; makes nothing.
    HWND WindowHandle() const { return fWindow.Get(); }
    // Sends a message to the window the control already has.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageW(WindowHandle(), message, wParam, lParam);
    }
    // The window class's own procedure, or DefWindowProc for our classes.
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);
    void ScaleChildren(int newDpi, int oldDpi);

private:
    friend class TControl;
    static LRESULT CALLBACK StandardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void InsertControl(TControl& control);
    void RemoveControl(TControl& control);
    void CreateHandle();
    void ApplyTabOrder();
    void UpdateBoundsFromWindow();
    void Unlink();
    std::optional<LRESULT> ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam);
    void RealignNow();

    UniqueWindow fWindow;
    WNDPROC fDefWndProc = nullptr;
    UINT fControlId;
    std::wstring fText;
    bool fTabStop = false;
    std::vector<TControl*> fControls;
    std::vector<TWinControl*> fTabList;
    int fAlignDisabled = 0;
    bool fAlignPending = false;
    bool fAligning = false;
};
