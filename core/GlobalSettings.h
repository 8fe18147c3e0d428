#pragma once

// Library-wide settings that every control reads.

// Whether controls scale their images with the screen's resolution.
// qvdsDisabledInternalEx makes every control behave as at 96 dots per inch.
enum TQvDPIScaling { qvdsEnabled, qvdsDisabledInternalEx };

// The current setting; qvdsEnabled until changed.
TQvDPIScaling DPIScaling() noexcept;
void SetDPIScaling(TQvDPIScaling scaling) noexcept;

// A control's DPI scale: its pixels per inch divided by 96, or 1 whatever
// the resolution while scaling is disabled.
double DpiScale(int pixelsPerInch) noexcept;

// A keyboard shortcut: a virtual-key code in the low byte, with scShift,
// scCtrl and scAlt added for the modifiers held; 0 for none.
using TShortCut = unsigned short;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// The shortcut keys that the library's controls share.
enum TQvShortcut { qvsRefresh, qvsDelete, qvsRename, qvsSystemMenu, qvsProperties };

// The key for `shortcut`; F5, Del, F2, Shift+F10 and Alt+Enter until changed.
// Read and written on the user-interface thread.
TShortCut QvShortcut(TQvShortcut shortcut) noexcept;
void SetQvShortcut(TQvShortcut shortcut, TShortCut value) noexcept;
