/*
 * Resizes the pixel store; a 0 × 5 request leaves an empty 0 × 0 bitmap.
 */
#include "core/QvBitmap.h"

void QvBitmap::Allocate(int width, int height) {
    if (width < 1 || height < 1) width = height = 0;
    fPixels.assign(static_cast<std::size_t>(width) * height, QvPixel{});
    fWidth = width;
    fHeight = height;
}
