#include "ui/BitmapRender.h"

#include <cstdint>
#include <vector>

#include "ui/Bitmap.h"

namespace {

constexpr int kWhite = 255;

// An alpha channel that is 0 everywhere carries no transparency: GDI leaves
// it so when it draws into a 32-bit bitmap. Such pixels count as opaque,
// or the whole image would vanish into the background.
bool AlphaIsUsed(const QvBitmap& image) noexcept {
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.At(x, y).Alpha != 0) return true;
        }
    }
    return false;
}

std::uint8_t OverWhite(std::uint8_t colour, int alpha) noexcept {
    return static_cast<std::uint8_t>((colour * alpha + kWhite * (255 - alpha) + 127) / 255);
}

// `image` blended over white, as the top-down rows of a 24-bit DIB:
// blue, green, red, each row padded to 4 bytes.
std::vector<std::uint8_t> BlendedOverWhite(const QvBitmap& image, int stride) {
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * image.Height());
    const bool useAlpha = AlphaIsUsed(image);
    for (int y = 0; y < image.Height(); ++y) {
        std::uint8_t* row = bits.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < image.Width(); ++x) {
            const QvPixel& pixel = image.At(x, y);
            const int alpha = useAlpha ? pixel.Alpha : 255;
            row[x * 3] = OverWhite(pixel.Blue, alpha);
            row[x * 3 + 1] = OverWhite(pixel.Green, alpha);
            row[x * 3 + 2] = OverWhite(pixel.Red, alpha);
        }
    }
    return bits;
}

}  // namespace

RECT FittedRect(const RECT& area, int imageWidth, int imageHeight) noexcept {
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    if (imageWidth < 1 || imageHeight < 1 || areaWidth < 1 || areaHeight < 1) return RECT{};
    int width = areaWidth;
    int height = areaHeight;
    // Compared as 64-bit products so that large sizes cannot overflow.
    if (static_cast<long long>(imageWidth) * areaHeight > static_cast<long long>(imageHeight) * areaWidth) {
        height = MulDiv(imageHeight, areaWidth, imageWidth);
    } else {
        width = MulDiv(imageWidth, areaHeight, imageHeight);
    }
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    const int left = area.left + (areaWidth - width) / 2;
    const int top = area.top + (areaHeight - height) / 2;
    return RECT{left, top, left + width, top + height};
}

void DrawFitted(HDC dc, const RECT& area, const QvBitmap& image) {
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const RECT target = FittedRect(area, image.Width(), image.Height());
    if (IsRectEmpty(&target)) return;

    const int stride = (image.Width() * 3 + 3) & ~3;
    const std::vector<std::uint8_t> bits = BlendedOverWhite(image, stride);
    const BITMAPINFO info = TopDownDibInfo(image.Width(), image.Height(), 24);

    // HALFTONE averages the source pixels that fall on one target pixel; the
    // documentation asks for the brush origin to be set after choosing it.
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    POINT oldOrigin{};
    SetBrushOrgEx(dc, 0, 0, &oldOrigin);
    StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, 0,
                  image.Width(), image.Height(), bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    if (oldMode) SetStretchBltMode(dc, oldMode);
}
