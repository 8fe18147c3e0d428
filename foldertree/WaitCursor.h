#pragma once

#include <windows.h>

// Shows the hourglass for a scope and gives back the cursor that was shown
// before, however the scope is left.
class WaitCursor {
public:
    WaitCursor() : fPrevious(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(fPrevious); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR fPrevious;
};
