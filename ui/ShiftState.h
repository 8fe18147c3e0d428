#pragma once

// The modifier keys and mouse buttons held during a key or mouse message.

#include <windows.h>

#include "core/GlobalSettings.h"

using TShiftState = unsigned;
constexpr TShiftState ssShift = 0x01;
constexpr TShiftState ssAlt = 0x02;
constexpr TShiftState ssCtrl = 0x04;
constexpr TShiftState ssLeft = 0x08;
constexpr TShiftState ssRight = 0x10;
constexpr TShiftState ssMiddle = 0x20;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// The modifier keys held as the current message was sent.
inline TShiftState KeyboardShiftState() {
    TShiftState state = 0;
    if (GetKeyState(VK_SHIFT) < 0) state |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) state |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) state |= ssAlt;
    return state;
}

// The state a mouse message's MK_ bits carry; Alt is not among them.
inline TShiftState MouseShiftState(WPARAM keys) {
    TShiftState state = 0;
    if (keys & MK_SHIFT) state |= ssShift;
    if (keys & MK_CONTROL) state |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) state |= ssAlt;
    if (keys & MK_LBUTTON) state |= ssLeft;
    if (keys & MK_RBUTTON) state |= ssRight;
    if (keys & MK_MBUTTON) state |= ssMiddle;
    return state;
}

// The shortcut value of `key` pressed with the modifiers of `shift`.
constexpr TShortCut ShortCut(WORD key, TShiftState shift) {
    TShortCut value = static_cast<TShortCut>(key & 0xFF);
    if (shift & ssShift) value |= scShift;
    if (shift & ssCtrl) value |= scCtrl;
    if (shift & ssAlt) value |= scAlt;
    return value;
}
