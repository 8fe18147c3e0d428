/*
 * Runs the edit box used for in-place cell editing. Open places, fills and shows it. WndProc
 * passes keys through IsGridKey to OnKey and reports a loss of focus through OnExit after the base
 * handling.
 */
#include "ui/InplaceEdit.h"

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TWinControl(AOwner) { SetVisible(false); }

void TInplaceEdit::CreateParams(TCreateParams& Params) const {
    TWinControl::CreateParams(Params);
    Params.ClassName = L"EDIT";
    Params.Style |= ES_AUTOHSCROLL;
}

void TInplaceEdit::Open(const RECT& bounds, const std::wstring& text) {
    SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    SetText(text);
    const auto end = static_cast<LPARAM>(text.size());
    // Start and end both at the text length collapse the selection to a caret after the last
    // character; for a 5-character text both are 5.
    SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(end), end);
    SetVisible(true);
    SetFocus(Handle());
}

void TInplaceEdit::Close() { SetVisible(false); }

bool TInplaceEdit::IsGridKey(WORD key) {
    switch (key) {
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_TAB:
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            return true;
        case VK_LEFT:
        case VK_RIGHT: {
            DWORD start = 0;
            DWORD end = 0;
            // With a selection, an arrow key only collapses it inside the box. Without one, Left
            // leaves only at position 0 and Right only at the end: with the caret at 3 in a
            // 3-character text, Right goes to the grid.
            SendMessageW(WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            if (start != end) return false;
            return key == VK_LEFT ? start == 0 : end == static_cast<DWORD>(GetWindowTextLengthW(WindowHandle()));
        }
        default:
            return false;
    }
}

LRESULT TInplaceEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Keeps the keys that end the edit away from dialog navigation;
            // Tab, unless the grid takes it, moves on to the next control.
            return DefaultHandler(message, wParam, lParam) | DLGC_WANTARROWS |
                   (fWantTabs ? DLGC_WANTALLKEYS | DLGC_WANTTAB : 0);
        case WM_KEYDOWN:
            // The key is swallowed only when OnKey takes it; otherwise the edit box handles it as
            // usual.
            if (IsGridKey(static_cast<WORD>(wParam)) && OnKey && OnKey(static_cast<WORD>(wParam))) return 0;
            break;
        case WM_CHAR:
            // A single-line edit box beeps at these; their WM_KEYDOWN did the work.
            if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) return 0;
            break;
        case WM_KILLFOCUS: {
            // OnExit runs after the base handling of the focus loss, and the base result is still
            // returned.
            const LRESULT result = TWinControl::WndProc(message, wParam, lParam);
            if (OnExit) OnExit();
            return result;
        }
        default:
            break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}
