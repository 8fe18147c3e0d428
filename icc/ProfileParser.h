#pragma once

#include <cstdint>
#include <string>

// The five texts the program shows of a profile. 8-bit texts are in the ANSI
// code page; DescriptionUnicode holds UTF-16 code units.
struct TProfileTexts {
    std::string Copyright;
    std::string Description;
    std::wstring DescriptionUnicode;
    std::string InputColorSpace;
    std::string OutputColorSpace;
};

// Reads the five texts from a profile's raw bytes. Never raises and never
// reads outside the `rawLength` bytes at `raw`: what it cannot read stays
// empty, and what it read before it stopped keeps its value.
TProfileTexts ParseProfileTexts(const std::uint8_t* raw, std::int32_t rawLength);
