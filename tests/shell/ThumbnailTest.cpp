/*
 * Tests of the thumbnail helpers. ThumbnailToImage copies a bitmap into a QvBitmap and picks the
 * row order from the requested size and bit depth. WindowsVersionFromNumbers maps kernel version
 * numbers. ShellThumbnail, ShellThumbnailToImage and ThumbnailFromExtractImage are run on files
 * without thumbnails, missing files and inputs that fail at each step. RowNumberedBitmap gives
 * each row its own channel values, so a flipped copy shows in the colours.
 */
#include "shell/Thumbnail.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ShellTestSupport.h"
#include "core/OsVersion.h"
#include "shell/ThumbnailRoutes.h"
#include "ui/TestBitmaps.h"

namespace {

class ThumbnailTest : public ComTest {};

// A 12 × 4 bitmap whose row r is coloured (r, 10 + r, 20 + r) with alpha
// 100 + r, at `bitsPerPixel` (24 drops the alpha).
TBitmap RowNumberedBitmap(WORD bitsPerPixel) {
    constexpr int kWidth = 12;
    constexpr int kHeight = 4;
    const int bytes = bitsPerPixel / 8;
    TestDib dib(kWidth, kHeight, bitsPerPixel);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Bytes go in blue, green, red, alpha order. Row 2 thus reads red 2, green 12, blue
            // 22, alpha 102.
            std::uint8_t* pixel = dib.Pixel(x, y, bytes);
            pixel[0] = static_cast<std::uint8_t>(20 + y);
            pixel[1] = static_cast<std::uint8_t>(10 + y);
            pixel[2] = static_cast<std::uint8_t>(y);
            if (bytes == 4) pixel[3] = static_cast<std::uint8_t>(100 + y);
        }
    }
    TBitmap bitmap;
    bitmap.TakeOver(std::move(dib.Bitmap));
    return bitmap;
}

// Rows are reversed only for 32-bit sources whose larger requested side is 64 or 98. Sizes 96, 48,
// 32 and 16 keep the order, and a 24-bit source is never reversed.
TEST_F(ThumbnailTest, RowOrderFollowsTheRequestedSize) {
    struct Case {
        const char* name;
        WORD bitsPerPixel;
        int width;
        int height;
        bool reversed;
    } cases[] = {
        {"32 bits at 96 x 96", 32, 96, 96, false}, {"32 bits at 98 x 98, as the file list asks", 32, 98, 98, true},
        {"32 bits at 16", 32, 16, 16, false},      {"32 bits at 32", 32, 32, 12, false},
        {"32 bits at 48", 32, 12, 48, false},      {"32 bits at 98 x 16: the larger size counts", 32, 98, 16, true},
        {"32 bits at 64", 32, 64, 64, true},       {"24 bits at 98 x 98 is copied as it is", 24, 98, 98, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap thumbnail = RowNumberedBitmap(c.bitsPerPixel);
        QvBitmap image;
        ThumbnailToImage(thumbnail, c.width, c.height, image);
        ASSERT_EQ(image.Width(), 12);
        ASSERT_EQ(image.Height(), 4);
        for (int row = 0; row < 4; ++row) {
            // When reversed, output row 0 holds source row 3, so its red is 3 and its blue is 23.
            const int sourceRow = c.reversed ? 3 - row : row;
            const QvPixel& pixel = image.At(5, row);
            EXPECT_EQ(pixel.Red, sourceRow) << "row " << row;
            EXPECT_EQ(pixel.Green, 10 + sourceRow);
            EXPECT_EQ(pixel.Blue, 20 + sourceRow);
            // A 24-bit source has no alpha, so every pixel comes out opaque at 255.
            EXPECT_EQ(pixel.Alpha, c.bitsPerPixel == 32 ? 100 + sourceRow : 255);
        }
    }
}

// Version 5.x maps to BeforeVista, 6.0 to Vista, 6.1 to Seven, 6.2 and 6.3 to Eight, and 10.0 to
// Ten. 6.4 and 11.0 are Unrecognised, yet still count as Vista or later.
TEST_F(ThumbnailTest, WindowsVersionFromKernelNumbers) {
    struct Case {
        unsigned long major;
        unsigned long minor;
        WindowsVersion version;
    } cases[] = {
        {5, 1, WindowsVersion::BeforeVista},   {5, 2, WindowsVersion::BeforeVista},
        {6, 0, WindowsVersion::Vista},         {6, 1, WindowsVersion::Seven},
        {6, 2, WindowsVersion::Eight},         {6, 3, WindowsVersion::Eight},
        {6, 4, WindowsVersion::Unrecognised},  {10, 0, WindowsVersion::Ten},
        {11, 0, WindowsVersion::Unrecognised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        EXPECT_EQ(WindowsVersionFromNumbers(c.major, c.minor), c.version);
        EXPECT_EQ(IsVistaOrLater(c.version), c.version != WindowsVersion::BeforeVista);
    }
    EXPECT_TRUE(IsVistaOrLater(RunningWindowsVersion())) << "every supported system takes the image factory route";
}

TEST_F(ThumbnailTest, FileWithoutThumbnailGivesNoImage) {
    ShellTempFolder folder;
    const std::wstring path = folder.MakeFile(L"notes.txt", "text");
    TBitmap bitmap;
    const bool given = ShellThumbnail(path, bitmap, 98, 98, false);
    if (RunningUnderWine()) {
        // Wine's image factory gives a 1 x 1 bitmap for any file.
        ASSERT_TRUE(given);
        EXPECT_EQ(bitmap.Width(), 1);
        EXPECT_EQ(bitmap.BitsPerPixel(), 24) << "converted because 32 bits were not kept";
    } else {
        EXPECT_FALSE(given) << "no thumbnail, and no fallback to the older route";
    }
    // Under Wine the 1 x 1 bitmap is refused by the more-than-10-pixels rule.
    QvBitmap image;
    // This fails both on Windows, where there is no thumbnail, and under Wine.
    EXPECT_FALSE(ShellThumbnailToImage(path, image, 98, true, 98));
}

TEST_F(ThumbnailTest, MissingFileGivesFalseAndLeavesBitmapAlone) {
    ShellTempFolder folder;
    const std::wstring missing = folder.PathOf(L"missing.bmp");
    TBitmap bitmap = RowNumberedBitmap(32);
    const HBITMAP before = bitmap.Handle();
    // A missing file must fail without replacing the bitmap's handle.
    EXPECT_FALSE(ShellThumbnail(missing, bitmap, 98, 98, true));
    EXPECT_EQ(bitmap.Handle(), before);

    QvBitmap image;
    image.Allocate(20, 20);
    // The image must also keep its 20 × 20 allocation.
    EXPECT_FALSE(ShellThumbnailToImage(missing, image, 98, true, 98));
    EXPECT_EQ(image.Width(), 20) << "the image is untouched";
}

TEST_F(ThumbnailTest, OlderRouteRaisesForEveryFailingStep) {
    ShellTempFolder folder;
    const std::wstring image = folder.MakeFile(L"picture.bmp", "BM");
    // Each case throws at a different step: the missing name, the missing folder, a name with no
    // folder, and a file holding only two bytes of a bitmap.
    EXPECT_THROW(ThumbnailFromExtractImage(folder.PathOf(L"missing.bmp"), 98, 98), ComError) << "the name part";
    EXPECT_THROW(ThumbnailFromExtractImage(folder.PathOf(L"missing\\picture.bmp"), 98, 98), ComError)
        << "the folder part";
    EXPECT_THROW(ThumbnailFromExtractImage(L"picture.bmp", 98, 98), ComError) << "no folder at all";
    // A damaged bitmap cannot be extracted on Windows; Wine offers no IExtractImage at all.
    EXPECT_THROW(ThumbnailFromExtractImage(image, 98, 98), ComError);
}

}  // namespace
