#pragma once

#include <cstdint>
#include <string_view>

#include "core/UniqueResource.h"

// Process-wide binding of the platform colour system (mscms.dll on Windows).
// The library is loaded on first need and released when the program ends.
// Where there is no colour system (a failed load, or the native Linux build)
// holders work without platform handles.

// Loads the colour system if it is not loaded yet; true when it is available.
// A failed load is tried again on the next call.
bool LoadColorSystem();

namespace colorsystem_detail {
void CloseProfileHandle(std::uintptr_t handle) noexcept;
void DeleteTransformHandle(std::uintptr_t handle) noexcept;
}

// A profile opened by the platform colour system from a memory buffer. The
// buffer must stay allocated and unchanged while the profile is open.
using PlatformProfileHandle = UniqueResource<std::uintptr_t, &colorsystem_detail::CloseProfileHandle>;

// Opens `length` bytes at `bytes` read-only; an empty owner when the colour
// system is missing or does not accept the bytes.
PlatformProfileHandle OpenPlatformProfileFromMemory(const std::uint8_t* bytes, std::int32_t length);

// Packed pixels that colour transforms read and write: channels in the order
// named, no padding between pixels, 16-bit channels in the machine's byte
// order over the whole range 0..65535.
namespace QvPixelFormat {
enum Value : std::int32_t { RGB8 = 1, BGR8, CMYK8, RGB16, BGR16, CMYK16 };
}

// The ICC data colour space ("RGB " or "CMYK") of a profile that can describe
// pixels in `format`; empty for a value that is no pixel format.
std::string_view PixelFormatColorSpace(std::int32_t format);

// A colour transform built by the platform colour system.
using PlatformTransformHandle = UniqueResource<std::uintptr_t, &colorsystem_detail::DeleteTransformHandle>;

// A transform from the colours of `source` to those of `destination`, with
// one ICC rendering intent and the platform's transform creation flags; an
// empty owner when either profile is missing or the colour system refuses.
PlatformTransformHandle CreatePlatformTransform(const PlatformProfileHandle& source,
                                                const PlatformProfileHandle& destination, std::int32_t intent,
                                                std::int32_t flags);

// Converts `count` pixels from `input` to `output` (which may be the same
// buffer) through `transform`. False for a missing transform, a value that is
// no pixel format, a negative count or a failed translation; `output` is then
// left as it was.
bool TranslatePlatformColors(const PlatformTransformHandle& transform, std::int32_t inputFormat, const void* input,
                             std::int32_t outputFormat, void* output, std::int32_t count);
