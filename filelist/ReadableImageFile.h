#pragma once

#include <string_view>

#include "core/FileFormatRegistry.h"

// Whether the file at `path` is an image this machine can read, judged by
// its extension: a video (AVI, MPEG, MPG, MP4, WMV) counts when
// `includeVideos` is set; any other file when `registry` has a reader for
// its extension. An SVG file is read only through a plug-in's vector reader,
// a document only through an active document plug-in. Never allocates.
bool IsReadableImageFile(std::wstring_view path, bool includeVideos, const FileFormatRegistry& registry) noexcept;

// The same against the formats of this machine (SystemFileFormats).
bool IsReadableImageFile(std::wstring_view path, bool includeVideos);

// The same for a file whose extension, dot included, is already known.
bool IsReadableImageExtension(std::wstring_view extension, bool includeVideos,
                              const FileFormatRegistry& registry) noexcept;
