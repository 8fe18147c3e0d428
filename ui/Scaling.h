#pragma once

#include <windows.h>

// Design sizes are given at 96 dots per inch and scaled to the monitor's.
constexpr int DesignDpi = 96;

// The dots per inch of the monitor that shows `window`: GetDpiForWindow
// where the system has it (Windows 10 1607 and later), else the screen's
// logical resolution.
int WindowDpi(HWND window);

// `value` at `newDpi` when it is `value` at `oldDpi`, rounded to nearest.
inline int ScaleValue(int value, int newDpi, int oldDpi) { return MulDiv(value, newDpi, oldDpi); }
