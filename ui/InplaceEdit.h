#pragma once

#include <functional>

#include "ui/WinControl.h"

// The single-line edit box that a grid shows over a cell while its text is
// edited. It keeps the keys that move the caret and hands the others that
// end or leave the edit (Enter, Esc, Tab, Up, Down, PgUp, PgDn, and Left or
// Right at the edge of the text) to OnKey; losing the focus calls OnExit.
class TInplaceEdit : public TWinControl {
public:
    explicit TInplaceEdit(TComponent* AOwner);

    // Shows the box with `text`, the caret at its end, and focuses it.
    void Open(const RECT& bounds, const std::wstring& text);
    // Hides the box without telling anyone.
    void Close();

    // Whether Tab and Shift+Tab go to OnKey rather than to the next control.
    void SetWantTabs(bool value) { fWantTabs = value; }

    // Returns whether the key was taken.
    std::function<bool(WORD key)> OnKey;
    std::function<void()> OnExit;

protected:
    void CreateParams(TCreateParams& Params) const override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool IsGridKey(WORD key);

    bool fWantTabs = false;
};
