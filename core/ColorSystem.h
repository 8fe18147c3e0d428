#pragma once

#include <cstdint>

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
}

// A profile opened by the platform colour system from a memory buffer. The
// buffer must stay allocated and unchanged while the profile is open.
using PlatformProfileHandle = UniqueResource<std::uintptr_t, &colorsystem_detail::CloseProfileHandle>;

// Opens `length` bytes at `bytes` read-only; an empty owner when the colour
// system is missing or does not accept the bytes.
PlatformProfileHandle OpenPlatformProfileFromMemory(const std::uint8_t* bytes, std::int32_t length);
