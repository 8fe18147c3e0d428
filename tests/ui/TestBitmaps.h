#pragma once

// Bitmaps made by tests, with direct access to their pixels.

#include <windows.h>

#include <cstdint>

#include "ui/Bitmap.h"

// A top-down DIB section of `width` × `height` at `bitsPerPixel`, all bytes 0.
struct TestDib {
    UniqueBitmap Bitmap;
    std::uint8_t* Bits = nullptr;
    int Stride = 0;

    TestDib(int width, int height, WORD bitsPerPixel) {
        const BITMAPINFO info = TopDownDibInfo(width, height, bitsPerPixel);
        void* bits = nullptr;
        Bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        Bits = static_cast<std::uint8_t*>(bits);
        Stride = ((width * bitsPerPixel + 31) / 32) * 4;
    }

    std::uint8_t* Pixel(int x, int y, int bytesPerPixel) const { return Bits + y * Stride + x * bytesPerPixel; }
};
