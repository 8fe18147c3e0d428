/*
 * Gets a thumbnail bitmap from whichever shell route suits the running system and copies it into a
 * library image. ShellThumbnailToImage first raises both sizes to at least 12, then calls
 * ShellThumbnail, then ThumbnailToImage. ThumbnailToImage reads the bitmap's top-down BGRA rows
 * and decides from the bitmap's depth and the requested size whether to flip them. Failures and
 * exceptions along the way come back as false.
 */
#include "shell/Thumbnail.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/ComPtr.h"
#include "core/OsVersion.h"
#include "shell/ThumbnailRoutes.h"

namespace {

constexpr int kSmallestRequest = 12;
constexpr int kNarrowestThumbnail = 10;

// Example: a request of 48 × 20 gives 48, so row order is kept; 64 × 64 gives 64, so rows are
// flipped.
bool KeepsRowOrder(int requestedWidth, int requestedHeight) noexcept {
    const int larger = std::max(requestedWidth, requestedHeight);
    return larger == 16 || larger == 32 || larger == 48 || larger == 96;
}

}  // namespace

bool ShellThumbnail(const std::wstring& path, TBitmap& bitmap, int width, int height, bool keep32) noexcept {
    // Failures of OLE initialisation are not fatal: a thread already in the
    // multi-threaded apartment can still use the shell.
    const ComInitializer ole = ComInitializer::Ole();
    try {
        TBitmap thumbnail;
        // The thumbnail is built in a local and moved into `bitmap` only at the end, so a throw
        // from either route or from the conversion cannot touch `bitmap`.
        thumbnail.TakeOver(IsVistaOrLater(RunningWindowsVersion()) ? ThumbnailFromImageFactory(path, width, height)
                                                                   : ThumbnailFromExtractImage(path, width, height));
        if (!keep32) thumbnail.ConvertTo24Bits();
        bitmap = std::move(thumbnail);
        return true;
    } catch (...) {
        // Deliberate: a file without a thumbnail is an ordinary outcome.
        return false;
    }
}

bool ShellThumbnailToImage(const std::wstring& path, QvBitmap& image, int width, bool keep32, int height) noexcept {
    width = std::max(width, kSmallestRequest);
    height = std::max(height, kSmallestRequest);
    TBitmap thumbnail;
    if (!ShellThumbnail(path, thumbnail, width, height, keep32)) return false;
    try {
        ThumbnailToImage(thumbnail, width, height, image);
    } catch (...) {
        // Deliberate: out of memory for one thumbnail leaves the file's icon.
        return false;
    }
    // An image exactly 10 pixels wide gives false even though `image` now holds it.
    return image.Width() > kNarrowestThumbnail;
}

void ThumbnailToImage(const TBitmap& thumbnail, int requestedWidth, int requestedHeight, QvBitmap& image) {
    const std::vector<std::uint8_t> rows = thumbnail.TopDownBgraRows();
    if (rows.empty()) {
        image.Allocate(0, 0);
        return;
    }
    const int width = thumbnail.Width();
    const int height = thumbnail.Height();
    const bool withAlpha = thumbnail.BitsPerPixel() == 32;
    const bool keepOrder = !withAlpha || KeepsRowOrder(requestedWidth, requestedHeight);
    image.Allocate(width, height);
    for (int row = 0; row < height; ++row) {
        // Rows are width × 4 bytes with no padding; for example, row 2 of a 100-wide thumbnail
        // starts at byte 800. The size_t cast makes the product size_t, not int.
        const std::uint8_t* source = rows.data() + static_cast<std::size_t>(row) * width * 4;
        const int target = keepOrder ? row : height - 1 - row;
        for (int x = 0; x < width; ++x, source += 4) {
            QvPixel& pixel = image.At(x, target);
            pixel.Blue = source[0];
            pixel.Green = source[1];
            pixel.Red = source[2];
            pixel.Alpha = withAlpha ? source[3] : 255;
        }
    }
}
