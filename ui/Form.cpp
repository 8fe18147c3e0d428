/*
 * Implements a top-level form: its window styles, scaling when the window is made, at the end of
 * loading and on WM_DPICHANGED, centring on first show, and keyboard focus. DialogKey catches Tab
 * outside controls that want it and finds the root form; SelectNext then steps through its
 * visible, enabled tab stops. WM_ACTIVATE saves the focused child on deactivation so that
 * RestoreFocus can return to it. fPixelsPerInch records the resolution the current sizes are for,
 * and each scaling starts from it.
 */
#include "ui/Form.h"

#include <algorithm>
#include <utility>

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    SetVisible(false);
    SetColor(clBtnFace);
    // The form gets a font of its own rather than an inherited one, so ScaleFont has a font of the
    // form's own to scale.
    SetFont(TFont(L"Tahoma", 11));
}

void TForm::CreateParams(TCreateParams& Params) const {
    TWinControl::CreateParams(Params);
    Params.ClassName = L"ChromadexForm";
    // WS_VISIBLE is cleared so the window appears only through VisibleChanged, which centres it
    // first.
    Params.Style = (Params.Style & ~WS_VISIBLE) | WS_OVERLAPPEDWINDOW;
}

void TForm::CreateWnd() {
    TWinControl::CreateWnd();
    // While loading, settings still to come are design sizes: scaling waits.
    if (!IsLoading()) ScaleTo(WindowDpi(WindowHandle()));
}

void TForm::EndLoading() {
    TWinControl::EndLoading();
    // A window made while loading still has design sizes, so they are scaled now to its monitor's
    // resolution.
    if (HandleAllocated()) ScaleTo(WindowDpi(WindowHandle()));
    if (OnCreate) OnCreate(*this);
    // Runs after OnCreate, so handlers see the form before it appears.
    if (Visible()) VisibleChanged();
}

SIZE TForm::FrameSize() const {
    if (HandleAllocated()) {
        // The frame the window really has, which a window manager may change.
        RECT window;
        RECT client;
        GetWindowRect(WindowHandle(), &window);
        GetClientRect(WindowHandle(), &client);
        // The frame is the window size less the client size; the client rectangle starts at 0,0,
        // so right and bottom are the client width and height.
        return {(window.right - window.left) - client.right, (window.bottom - window.top) - client.bottom};
    }
    // Without a window, the frame is worked out from the styles the window would be created with.
    TCreateParams params;
    CreateParams(params);
    RECT frame{};
    // AdjustWindowRectEx grows an empty rectangle by the borders, so for example left -8 and right
    // 8 give a frame 16 wide.
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

int TForm::ClientWidth() const { return ClientRect().right; }
int TForm::ClientHeight() const { return ClientRect().bottom; }

void TForm::SetClientSize(int width, int height) {
    const SIZE frame = FrameSize();
    // The outer size is the client size plus the frame: a 400 by 300 client with a 16 by 39 frame
    // gives 416 by 339.
    SetBounds(Left(), Top(), width + frame.cx, height + frame.cy);
}

void TForm::ChangeScale(int newDpi, int oldDpi) {
    // A form keeps its place on the screen: only its client area scales.
    DisableAlign();
    // The client size is read before anything changes, so it is scaled from the old values, e.g.
    // 400 at 96 dpi to 600 at 144.
    const int width = ClientWidth();
    const int height = ClientHeight();
    ScaleFont(newDpi, oldDpi);
    ScaleChildren(newDpi, oldDpi);
    SetClientSize(ScaleValue(width, newDpi, oldDpi), ScaleValue(height, newDpi, oldDpi));
    EnableAlign();
}

void TForm::ScaleTo(int dpi) {
    // Same resolution means nothing to do; otherwise scaling starts from the recorded resolution
    // and the new one is recorded after.
    if (dpi == fPixelsPerInch) return;
    ChangeScale(dpi, fPixelsPerInch);
    fPixelsPerInch = dpi;
}

void TForm::CentreOnScreen() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // MONITOR_DEFAULTTOPRIMARY falls back to the primary monitor when the window is on none.
    GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    // Centred on the whole monitor rather than its work area: on a 1920-pixel-wide screen a
    // 400-wide form gets left 760.
    SetBounds(screen.left + (screen.right - screen.left - Width()) / 2,
              screen.top + (screen.bottom - screen.top - Height()) / 2, Width(), Height());
}

void TForm::VisibleChanged() {
    // A form loaded as visible is shown once loading has ended.
    if (IsLoading()) return;
    if (Visible()) {
        HandleNeeded();
        // Centring happens only on the first show, so a form the user moved keeps its place when
        // shown again.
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

std::vector<TWinControl*> TForm::TabStops() const {
    std::vector<TWinControl*> stops = TabOrderList();
    // Only controls that can take the focus now remain; IsWindowVisible also requires every parent
    // to be visible.
    std::erase_if(stops, [](TWinControl* control) {
        return !control->TabStop() || !control->HandleAllocated() || !IsWindowVisible(control->Handle()) ||
               !IsWindowEnabled(control->Handle());
    });
    return stops;
}

bool TForm::SelectNext(HWND from, bool forward) {
    const std::vector<TWinControl*> stops = TabStops();
    if (stops.empty()) return false;
    // The tab stop that holds `from`: an in-place editor counts as its grid.
    auto current = stops.end();
    // Climbs from `from` through its parents, stopping at a tab stop, the form's own window or a
    // null parent; a null `from` finds nothing.
    for (HWND window = from; window && window != WindowHandle() && current == stops.end(); window = GetParent(window)) {
        current = std::find(stops.begin(), stops.end(), FromHandle(window));
    }
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    // When `from` is in no tab stop, going forward takes the first stop and going back the last.
    std::ptrdiff_t index = forward ? 0 : count - 1;
    // Adding count - 1 modulo count steps back without going negative: with 3 stops, back from
    // index 0 gives (0 + 2) % 3 = 2, and forward from 2 gives 0.
    if (current != stops.end()) index = ((current - stops.begin()) + (forward ? 1 : count - 1)) % count;
    SetFocus(stops[static_cast<std::size_t>(index)]->Handle());
    return true;
}

bool TForm::DialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || !message.hwnd) return false;
    // A negative GetKeyState means the key is down, so Ctrl+Tab and Alt+Tab are left alone.
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    // WM_GETDLGCODE asks the target control whether it takes Tab itself, in which case the key is
    // left to it.
    const LRESULT wants = SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
    if (wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
    // The form is the window's top-level ancestor; one that is not a TForm yields null and the key
    // goes unused.
    auto* form = dynamic_cast<TForm*>(FromHandle(GetAncestor(message.hwnd, GA_ROOT)));
    // A non-negative Shift state means Shift is up, so the focus moves forward.
    return form && form->SelectNext(message.hwnd, GetKeyState(VK_SHIFT) >= 0);
}

void TForm::RestoreFocus() {
    // The saved window is taken once and cleared, whether or not it can still get the focus.
    const HWND kept = std::exchange(fFocusedWindow, nullptr);
    // The saved child may since have been destroyed, hidden or disabled; IsChild also rejects a
    // handle now used by a window outside the form.
    if (kept && IsChild(WindowHandle(), kept) && IsWindowVisible(kept) && IsWindowEnabled(kept)) {
        SetFocus(kept);
    } else if (!SelectNext(nullptr, true)) {
        // With no tab stop at all, the form's own window takes the focus.
        SetFocus(WindowHandle());
    }
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            // https://learn.microsoft.com/windows/win32/inputdev/wm-activate
            // Deactivation comes before the focus leaves, so the focused
            // control is still known; a modal box gives it back on closing.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus && IsChild(WindowHandle(), focus)) fFocusedWindow = focus;
            } else if (!HIWORD(wParam)) {
                // On activation while not minimized (high word zero) the focus is restored here,
                // and returning 0 keeps the default handling from moving it.
                RestoreFocus();
                return 0;
            }
            break;
        case WM_DPICHANGED: {
            // https://learn.microsoft.com/windows/win32/hidpi/wm-dpichanged
            ScaleTo(LOWORD(wParam));
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            SetBounds(suggested.left, suggested.top, suggested.right - suggested.left,
                      suggested.bottom - suggested.top);
            return 0;
        }
        case WM_DESTROY:
            // Only the main form ends the message loop; other forms just lose their window.
            if (fMainForm) PostQuitMessage(0);
            break;
        default:
            break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}
