#pragma once

#include <windows.h>

#include <cstdint>

// A colour: either an RGB value or, with the high bit set, one of the
// system's colours by its GetSysColor index, so that it follows the theme.
using TColor = std::uint32_t;

constexpr TColor SystemColorFlag = 0x80000000u;
constexpr TColor clBtnFace = SystemColorFlag | COLOR_BTNFACE;
constexpr TColor clWindow = SystemColorFlag | COLOR_WINDOW;
constexpr TColor clWindowText = SystemColorFlag | COLOR_WINDOWTEXT;

inline COLORREF ColorToRGB(TColor color) {
    return (color & SystemColorFlag) ? GetSysColor(static_cast<int>(color & 0xFF)) : static_cast<COLORREF>(color);
}
