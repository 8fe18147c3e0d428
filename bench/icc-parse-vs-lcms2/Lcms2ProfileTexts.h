#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The five properties our parser reads, as lcms2 gives them for US English.
struct Lcms2ProfileTexts {
    std::string Copyright;
    std::string Description;
    std::wstring DescriptionUnicode;
    std::string InputColorSpace;
    std::string OutputColorSpace;
};

// Opens the bytes with lcms2, reads the five properties and closes the
// profile again: what a program using lcms2 would do to show them. Nothing
// when lcms2 does not open the bytes.
std::optional<Lcms2ProfileTexts> ReadTextsWithLcms2(const std::uint8_t* bytes, std::size_t length);
