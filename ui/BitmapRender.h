#pragma once

// Drawing the library's bitmap with GDI.

#include <windows.h>

#include "core/QvBitmap.h"

// The largest rectangle of `image`'s aspect ratio that fits `area`, centred
// in it; empty for an empty image or area.
RECT FittedRect(const RECT& area, int imageWidth, int imageHeight) noexcept;

// Fills `area` of `dc` white and draws `image` into its FittedRect,
// resampled with GDI's halftone filter and blended over the white by its
// alpha channel. Nothing but the white is drawn for an empty image.
void DrawFitted(HDC dc, const RECT& area, const QvBitmap& image);
