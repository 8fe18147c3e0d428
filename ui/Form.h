#pragma once

#include <string>
#include <vector>

#include "ui/Scaling.h"
#include "ui/WinControl.h"

// A top-level window that holds controls. Its design sizes are at 96 dots
// per inch: when its window is made on a monitor of another resolution, or
// the system reports a change (WM_DPICHANGED), it scales its client size,
// its children's bounds and the fonts.
//
// Built from a description (TFormLoader), it calls OnCreate once every
// component has been loaded. A form flagged as the main form ends the
// thread's message loop when its window is destroyed (closed by the user).
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);

    std::wstring Caption() const { return Text(); }
    void SetCaption(std::wstring value) { SetText(std::move(value)); }

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);

    // The resolution that the current sizes are for.
    int PixelsPerInch() const { return fPixelsPerInch; }

    bool IsMainForm() const { return fMainForm; }
    void SetMainForm(bool value) { fMainForm = value; }

    // Shows the window; the first time, centred on its monitor's screen.
    void Show() { SetVisible(true); }

    // Gives the focus to the control after (or before) the one that holds
    // `from` among those that the user can tab to, wrapping around; false
    // when there is none.
    bool SelectNext(HWND from, bool forward);
    // Tab and Shift+Tab pressed in a control of a form that does not take
    // them itself move the focus on; true when `message` was used so.
    static bool DialogKey(const MSG& message);

    void EndLoading() override;
    void ChangeScale(int newDpi, int oldDpi) override;

    TNotifyEvent OnCreate;

protected:
    void CreateParams(TCreateParams& Params) const override;
    void CreateWnd() override;
    void VisibleChanged() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // On activation: the control that had the focus when the form was last
    // deactivated, else the first one in tab order.
    void RestoreFocus();
    std::vector<TWinControl*> TabStops() const;

    void ScaleTo(int dpi);
    void CentreOnScreen();
    SIZE FrameSize() const;

    int fPixelsPerInch = DesignDpi;
    bool fMainForm = false;
    bool fCentred = false;
    // The window inside the form that had the focus at its last deactivation.
    HWND fFocusedWindow = nullptr;
};
