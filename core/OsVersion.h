#pragma once

// Which Windows the program runs on, for the few calls whose route depends
// on it (the shell's thumbnails, the drag image).

enum class WindowsVersion { BeforeVista, Vista, Seven, Eight, Ten, Unrecognised };

// The version that the kernel's major and minor numbers name. 6.2 and 6.3
// are both 8 (8.1 is treated as 8); numbers above 10 are not recognised.
WindowsVersion WindowsVersionFromNumbers(unsigned long major, unsigned long minor) noexcept;

// The running system's version, read once from RtlGetVersion: unlike
// GetVersionEx it is not capped at 8 by a missing compatibility manifest.
// Unrecognised when ntdll does not give it.
WindowsVersion RunningWindowsVersion() noexcept;

// Vista or later; a version the library does not recognise counts as later.
inline bool IsVistaOrLater(WindowsVersion version) noexcept { return version != WindowsVersion::BeforeVista; }
