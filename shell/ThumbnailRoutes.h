#pragma once

// The two ways of asking the shell for a file's thumbnail. Each raises
// ComError when a step fails, and otherwise gives a bitmap.

#include <string>

#include "ui/Bitmap.h"

// Windows Vista and later: the item's IShellItemImageFactory, thumbnails
// only (no icon in their place).
UniqueBitmap ThumbnailFromImageFactory(const std::wstring& path, int width, int height);

// Older systems: the IExtractImage of the item, as a child of its folder.
UniqueBitmap ThumbnailFromExtractImage(const std::wstring& path, int width, int height);
