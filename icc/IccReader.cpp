/*
 * Implements the bounded reads of the view. Every typed read checks Has for its whole width,
 * directly or through U16 or U32, and then assembles the bytes most significant first. The
 * fixed-point reads reuse the integer reads before scaling. Sub and Clipped make narrower views
 * over the same bytes, so nested structures can be read with offsets relative to their own start.
 */
#include "icc/IccReader.h"

#include <algorithm>

// A null pointer gets size zero, so every read of one byte or more on it fails.
TIccReader::TIccReader(const std::uint8_t* data, std::size_t size) : fData(data), fSize(data ? size : 0) {}

std::optional<std::uint8_t> TIccReader::U8(std::size_t offset) const {
    if (!Has(offset, 1)) return std::nullopt;
    return fData[offset];
}

std::optional<std::uint16_t> TIccReader::U16(std::size_t offset) const {
    if (!Has(offset, 2)) return std::nullopt;
    return static_cast<std::uint16_t>((fData[offset] << 8) | fData[offset + 1]);
}

std::optional<std::uint32_t> TIccReader::U32(std::size_t offset) const {
    if (!Has(offset, 4)) return std::nullopt;
    const std::uint8_t* p = fData + offset;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::optional<std::uint64_t> TIccReader::U64(std::size_t offset) const {
    if (!Has(offset, 8)) return std::nullopt;
    // The Has above covers all eight bytes, so both U32 reads are present. For example, bytes 00
    // 00 00 01 00 00 00 02 give 0x0000000100000002.
    return (std::uint64_t{*U32(offset)} << 32) | *U32(offset + 4);
}

std::optional<double> TIccReader::S15Fixed16(std::size_t offset) const {
    const auto value = U32(offset);
    if (!value) return std::nullopt;
    // The cast turns the top bit into the sign: 0xFFFF8000 becomes -32768, which divided by 65536
    // gives -0.5.
    return static_cast<std::int32_t>(*value) / 65536.0;
}

std::optional<double> TIccReader::U16Fixed16(std::size_t offset) const {
    const auto value = U32(offset);
    if (!value) return std::nullopt;
    return *value / 65536.0;
}

std::optional<double> TIccReader::U8Fixed8(std::size_t offset) const {
    const auto value = U16(offset);
    if (!value) return std::nullopt;
    return *value / 256.0;
}

std::optional<TIccReader> TIccReader::Sub(std::size_t offset, std::size_t size) const {
    if (!Has(offset, size)) return std::nullopt;
    return TIccReader(fData + offset, size);
}

TIccReader TIccReader::Clipped(std::size_t offset, std::size_t size) const {
    // An offset equal to the size still passes and gives an empty view at the end. Only a larger
    // offset gives a default view with null data.
    if (offset > fSize) return {};
    return TIccReader(fData + offset, std::min(size, fSize - offset));
}
