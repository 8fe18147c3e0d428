#pragma once

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

// An identifier list assembled byte by byte: each item is its cb (two bytes,
// little-endian, counting themselves) and its data; then the terminator.
using PidlBytes = std::vector<std::uint8_t>;

inline PidlBytes ItemBytes(std::initializer_list<std::uint8_t> data) {
    const auto size = static_cast<std::uint16_t>(data.size() + 2);
    PidlBytes item(size);
    item[0] = static_cast<std::uint8_t>(size & 0xFF);
    item[1] = static_cast<std::uint8_t>(size >> 8);
    std::copy(data.begin(), data.end(), item.begin() + 2);
    return item;
}

inline PidlBytes ListBytes(std::initializer_list<PidlBytes> items) {
    PidlBytes list;
    for (const PidlBytes& item : items) list.insert(list.end(), item.begin(), item.end());
    list.insert(list.end(), {0, 0});
    return list;
}

inline LPITEMIDLIST AsList(PidlBytes& bytes) { return reinterpret_cast<LPITEMIDLIST>(bytes.data()); }

// The bytes a list occupies, terminator included.
inline PidlBytes BytesOf(LPCITEMIDLIST list, std::size_t sizeWithTerminator) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(list);
    return PidlBytes(first, first + sizeWithTerminator);
}
