#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

// A bounded, non-owning view of a profile's bytes. Every read checks that it
// lies wholly inside the view and gives nothing otherwise, so that offsets and
// counts taken from a damaged file can never reach outside it. Numbers are
// big-endian, as ICC profiles store them.
class TIccReader {
public:
    TIccReader() = default;
    TIccReader(const std::uint8_t* data, std::size_t size);

    std::size_t Size() const { return fSize; }
    const std::uint8_t* Data() const { return fData; }

    // Whether `count` bytes from `offset` lie inside the view.
    bool Has(std::size_t offset, std::size_t count) const { return offset <= fSize && count <= fSize - offset; }

    std::optional<std::uint8_t> U8(std::size_t offset) const;
    std::optional<std::uint16_t> U16(std::size_t offset) const;
    std::optional<std::uint32_t> U32(std::size_t offset) const;
    std::optional<std::uint64_t> U64(std::size_t offset) const;
    std::optional<double> S15Fixed16(std::size_t offset) const;
    std::optional<double> U16Fixed16(std::size_t offset) const;
    std::optional<double> U8Fixed8(std::size_t offset) const;

    // The `size` bytes from `offset`; nothing unless they lie wholly inside.
    std::optional<TIccReader> Sub(std::size_t offset, std::size_t size) const;
    // Up to `size` bytes from `offset`, cut at the end of the view; empty when
    // `offset` is past the end.
    TIccReader Clipped(std::size_t offset, std::size_t size) const;

private:
    const std::uint8_t* fData = nullptr;
    std::size_t fSize = 0;
};

// A position computed in 64 bits (an offset plus a count read from the file)
// as a view offset. On 32-bit builds a sum past the address range saturates,
// so that it reads as outside every view instead of wrapping around.
constexpr std::size_t IccPosition(std::uint64_t position) {
    return position > std::numeric_limits<std::size_t>::max() ? std::numeric_limits<std::size_t>::max()
                                                              : static_cast<std::size_t>(position);
}
