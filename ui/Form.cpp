#include "ui/Form.h"

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    SetVisible(false);
    SetColor(clBtnFace);
    SetFont(TFont(L"Tahoma", 11));
}

void TForm::CreateParams(TCreateParams& Params) const {
    TWinControl::CreateParams(Params);
    Params.ClassName = L"ChromadexForm";
    Params.Style = (Params.Style & ~WS_VISIBLE) | WS_OVERLAPPEDWINDOW;
}

void TForm::CreateWnd() {
    TWinControl::CreateWnd();
    // While loading, settings still to come are design sizes: scaling waits.
    if (!IsLoading()) ScaleTo(WindowDpi(WindowHandle()));
}

void TForm::EndLoading() {
    TWinControl::EndLoading();
    if (HandleAllocated()) ScaleTo(WindowDpi(WindowHandle()));
    if (OnCreate) OnCreate(*this);
    if (Visible()) VisibleChanged();
}

SIZE TForm::FrameSize() const {
    if (HandleAllocated()) {
        // The frame the window really has, which a window manager may change.
        RECT window;
        RECT client;
        GetWindowRect(WindowHandle(), &window);
        GetClientRect(WindowHandle(), &client);
        return {(window.right - window.left) - client.right, (window.bottom - window.top) - client.bottom};
    }
    TCreateParams params;
    CreateParams(params);
    RECT frame{};
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

int TForm::ClientWidth() const { return ClientRect().right; }
int TForm::ClientHeight() const { return ClientRect().bottom; }

void TForm::SetClientSize(int width, int height) {
    const SIZE frame = FrameSize();
    SetBounds(Left(), Top(), width + frame.cx, height + frame.cy);
}

void TForm::ChangeScale(int newDpi, int oldDpi) {
    // A form keeps its place on the screen: only its client area scales.
    DisableAlign();
    const int width = ClientWidth();
    const int height = ClientHeight();
    ScaleFont(newDpi, oldDpi);
    ScaleChildren(newDpi, oldDpi);
    SetClientSize(ScaleValue(width, newDpi, oldDpi), ScaleValue(height, newDpi, oldDpi));
    EnableAlign();
}

void TForm::ScaleTo(int dpi) {
    if (dpi == fPixelsPerInch) return;
    ChangeScale(dpi, fPixelsPerInch);
    fPixelsPerInch = dpi;
}

void TForm::CentreOnScreen() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    SetBounds(screen.left + (screen.right - screen.left - Width()) / 2,
              screen.top + (screen.bottom - screen.top - Height()) / 2, Width(), Height());
}

void TForm::VisibleChanged() {
    // A form loaded as visible is shown once loading has ended.
    if (IsLoading()) return;
    if (Visible()) {
        HandleNeeded();
        if (!fCentred) {
            fCentred = true;
            CentreOnScreen();
        }
        ShowWindow(Handle(), SW_SHOW);
    } else if (HandleAllocated()) {
        ShowWindow(Handle(), SW_HIDE);
    }
    // Also at the end of loading, where a form loaded as visible is shown.
    UpdateShowing();
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DPICHANGED: {
            // https://learn.microsoft.com/windows/win32/hidpi/wm-dpichanged
            ScaleTo(LOWORD(wParam));
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            SetBounds(suggested.left, suggested.top, suggested.right - suggested.left,
                      suggested.bottom - suggested.top);
            return 0;
        }
        case WM_DESTROY:
            if (fMainForm) PostQuitMessage(0);
            break;
        default:
            break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}
