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
