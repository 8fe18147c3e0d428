/*
 * Tests a bitmap wrapper and the helpers that fit an image into a rectangle. The wrapper tests
 * check an empty bitmap and the conversion of a 32-bit DIB to 24 bits. The render tests first
 * check FittedRect's arithmetic case by case. They then draw images with DrawFitted onto a black
 * 24 by 24 canvas and read pixels back, to check the white letterboxing and the blending by alpha.
 */
#include "ui/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/QvBitmap.h"
#include "ui/BitmapRender.h"
#include "ui/GdiHandles.h"
#include "ui/TestBitmaps.h"

namespace {

TEST(BitmapTest, EmptyBitmapReportsNothingAndConvertsToNothing) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.BitsPerPixel(), 0);
    EXPECT_TRUE(bitmap.TopDownBgraRows().empty());
    // Converting an empty bitmap must not create a handle.
    bitmap.ConvertTo24Bits();
    EXPECT_EQ(bitmap.Handle(), nullptr);
}

TEST(BitmapTest, ConvertsTo24BitsKeepingColoursAndDroppingAlpha) {
    TestDib dib(3, 2, 32);
    ASSERT_TRUE(dib.Bitmap);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Four bytes per pixel in blue, green, red, alpha order. Here blue is 10x, green is
            // 100+y, red is 200 and alpha is 128.
            std::uint8_t* pixel = dib.Pixel(x, y, 4);
            pixel[0] = static_cast<std::uint8_t>(10 * x);
            pixel[1] = static_cast<std::uint8_t>(100 + y);
            pixel[2] = 200;
            pixel[3] = 128;
        }
    }
    TBitmap bitmap;
    // The DIB's ownership moves into the bitmap.
    bitmap.TakeOver(std::move(dib.Bitmap));
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.BitsPerPixel(), 32);
    // Byte 3 of the top-down rows is the alpha of the first pixel.
    EXPECT_EQ(bitmap.TopDownBgraRows()[3], 128) << "a 32-bit bitmap gives its alpha byte";

    bitmap.ConvertTo24Bits();
    EXPECT_EQ(bitmap.BitsPerPixel(), 24);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    const std::vector<std::uint8_t> rows = bitmap.TopDownBgraRows();
    // Rows are still given as four bytes per pixel after conversion: 3 x 2 x 4 = 24 bytes.
    ASSERT_EQ(rows.size(), 3u * 2 * 4);
    // The last pixel is x 2, y 1: blue 20, green 101, red 200. Its alpha reads 0 because the
    // 24-bit bitmap has none.
    const std::uint8_t lastPixel[] = {20, 101, 200, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(rows.end() - 4, rows.end()),
              std::vector<std::uint8_t>(lastPixel, lastPixel + 4));
}

TEST(BitmapRenderTest, FittedRectKeepsAspectRatioCentred) {
    struct Case {
        const char* name;
        RECT area;
        int width;
        int height;
        RECT expected;
    } cases[] = {
        {"wide image in a square", {0, 0, 20, 20}, 4, 2, {0, 5, 20, 15}},
        {"tall image in a square", {10, 10, 30, 30}, 1, 4, {17, 10, 22, 30}},
        {"same ratio, enlarged", {0, 0, 48, 48}, 12, 12, {0, 0, 48, 48}},
        {"very thin image keeps a pixel", {0, 0, 16, 16}, 1000, 1, {0, 7, 16, 8}},
        {"empty image", {0, 0, 16, 16}, 0, 5, {0, 0, 0, 0}},
        {"empty area", {5, 5, 5, 9}, 3, 3, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Traced cases: a 4x2 image in a 20x20 area scales by 5 to 20x10, so it is centred at top
        // (20-10)/2 = 5. A 1x4 image scales to 5x20 at left 10+(20-5)/2 = 17. A 1000x1 image would
        // round to 0 rows but keeps 1, placed at top (16-1)/2 = 7. An empty image or an empty area
        // gives all zeros.
        const RECT fitted = FittedRect(c.area, c.width, c.height);
        EXPECT_EQ(fitted.left, c.expected.left);
        EXPECT_EQ(fitted.top, c.expected.top);
        EXPECT_EQ(fitted.right, c.expected.right);
        EXPECT_EQ(fitted.bottom, c.expected.bottom);
    }
}

// Draws `image` into a 20 × 20 area of a black 32-bit canvas with a 2-pixel
// margin, and gives the canvas's top-down BGRA bytes.
class Canvas {
public:
    // A 20-pixel drawing area plus a 2-pixel margin on each side.
    static constexpr int kSize = 24;

    Canvas() : fDib(kSize, kSize, 32), fDC(CreateCompatibleDC(nullptr)) {}

    void Draw(const QvBitmap& image) {
        ASSERT_TRUE(fDib.Bitmap);
        ASSERT_TRUE(fDC);
        // The DIB is selected into the memory DC only for the duration of the drawing.
        const SelectedObject selected(fDC.Get(), fDib.Bitmap.Get());
        DrawFitted(fDC.Get(), RECT{2, 2, 22, 22}, image);
        // GDI may batch drawing calls, so it is flushed before the DIB's bytes are read directly.
        GdiFlush();
    }

    COLORREF At(int x, int y) const {
        const std::uint8_t* pixel = fDib.Pixel(x, y, 4);
        // Pixel gives blue, green, red order, which RGB expects reversed.
        return RGB(pixel[2], pixel[1], pixel[0]);
    }

private:
    TestDib fDib;
    UniqueMemoryDC fDC;
};

// The 4x2 image fits the area at (2,2) as 20x10 at top 2+5 = 7, covering columns 2..21 and rows
// 7..16. So (2,7) and (21,16) are its corners, rows 3 and 20 are white letterbox, and (0,0) lies
// in the black margin.
TEST(BitmapRenderTest, DrawsWideImageLetterboxedOnWhite) {
    QvBitmap image;
    image.Allocate(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) image.At(x, y) = QvPixel{255, 0, 0, 255};
    }
    Canvas canvas;
    canvas.Draw(image);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0)) << "outside the area nothing is drawn";
    EXPECT_EQ(canvas.At(12, 3), RGB(255, 255, 255)) << "above the image: white";
    EXPECT_EQ(canvas.At(12, 20), RGB(255, 255, 255)) << "below the image: white";
    EXPECT_EQ(canvas.At(2, 7), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(21, 16), RGB(255, 0, 0));
}

// The 8x4 image fits as 20x10 at rows 7..16, with its left half in columns 2..11 and its right
// half in 12..21. (4,12) samples the left half, which has alpha 0, and (20,12) samples the right
// half. When every alpha is 0, the whole image is drawn opaque black.
TEST(BitmapRenderTest, BlendsByAlphaOverWhite) {
    struct Case {
        const char* name;
        std::uint8_t otherAlpha;
        COLORREF transparentPixel;
    } cases[] = {
        {"transparent pixels show the white", 255, RGB(255, 255, 255)},
        {"an alpha channel of zeros means opaque", 0, RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four columns each side, so that the halftone filter, which blends
        // neighbouring pixels, leaves the middle of each half pure.
        QvBitmap image;
        image.Allocate(8, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) image.At(x, y) = QvPixel{0, 0, 0, x < 4 ? std::uint8_t{0} : c.otherAlpha};
        }
        Canvas canvas;
        canvas.Draw(image);
        EXPECT_EQ(canvas.At(4, 12), c.transparentPixel);
        EXPECT_EQ(canvas.At(20, 12), RGB(0, 0, 0));
    }
}

}  // namespace
