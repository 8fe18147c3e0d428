#pragma once

// The library's own bitmap: 24-bit RGB colour with an alpha channel, rows
// stored top-down. Only what the shell's thumbnails need so far.

#include <cstdint>
#include <vector>

struct QvPixel {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    // 255 opaque, 0 fully transparent; the colour is not premultiplied.
    std::uint8_t Alpha = 255;
};

class QvBitmap {
public:
    QvBitmap() = default;

    // Discards the pixels and makes `width` × `height` opaque black ones;
    // a size below 1 gives an empty bitmap.
    void Allocate(int width, int height);

    int Width() const noexcept { return fWidth; }
    int Height() const noexcept { return fHeight; }

    // The pixel in column `x` of row `y` (row 0 at the top); both in range.
    QvPixel& At(int x, int y) noexcept { return fPixels[static_cast<std::size_t>(y) * fWidth + x]; }
    const QvPixel& At(int x, int y) const noexcept { return fPixels[static_cast<std::size_t>(y) * fWidth + x]; }

private:
    int fWidth = 0;
    int fHeight = 0;
    std::vector<QvPixel> fPixels;
};
