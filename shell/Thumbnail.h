#pragma once

// The shell's thumbnails of files, as platform and as library bitmaps.

#include <string>

#include "core/QvBitmap.h"
#include "ui/Bitmap.h"

// Puts the shell's thumbnail of `path` at `width` × `height` into `bitmap`,
// as 24 bits per pixel unless `keep32`. The route follows the running
// system: the image factory from Vista on (no fallback), IExtractImage
// before. Any failure gives false and leaves `bitmap` as it was.
bool ShellThumbnail(const std::wstring& path, TBitmap& bitmap, int width, int height, bool keep32) noexcept;

// As ShellThumbnail (both sizes raised to at least 12), converted into
// `image` by ThumbnailToImage. True when the image is wider than 10 pixels;
// `image` is untouched when no thumbnail was given.
bool ShellThumbnailToImage(const std::wstring& path, QvBitmap& image, int width, bool keep32, int height) noexcept;

// Copies `thumbnail` into `image` at the same size. A 32-bit thumbnail gives
// its alpha channel too, and its rows keep their order only when the larger
// requested size is one of the icon sizes 16, 32, 48 or 96; at any other
// size row r of the thumbnail becomes row height - 1 - r of the image. Any
// other depth is copied as it is, opaque. Raises std::bad_alloc.
void ThumbnailToImage(const TBitmap& thumbnail, int requestedWidth, int requestedHeight, QvBitmap& image);
