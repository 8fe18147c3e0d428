#pragma once

#include <string>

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

    void EndLoading() override;
    void ChangeScale(int newDpi, int oldDpi) override;

    TNotifyEvent OnCreate;

protected:
    void CreateParams(TCreateParams& Params) const override;
    void CreateWnd() override;
    void VisibleChanged() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ScaleTo(int dpi);
    void CentreOnScreen();
    SIZE FrameSize() const;

    int fPixelsPerInch = DesignDpi;
    bool fMainForm = false;
    bool fCentred = false;
};
