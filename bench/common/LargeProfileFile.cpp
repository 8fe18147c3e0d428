/*
 * Writes a large profile file for benchmarks. BigEndianWriter assembles the header, the tag table
 * and the two tag bodies, most significant byte first. WriteProfile writes that start, then
 * repeats a 1 MiB filler block until the requested size is reached. The constructor creates the
 * file new inside its own temporary folder and deletes it again if writing fails. The destructor
 * deletes the file, and the folder member is destroyed after it.
 */
#include "bench/common/LargeProfileFile.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bench/common/Win32Failure.h"
#include "core/WinHandles.h"

namespace {

const char* Copyright = "No copyright, benchmark data";

class BigEndianWriter {
public:
    // Example: 0x02100000 becomes the bytes 02 10 00 00.
    void U32(std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) fBytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    // Writes exactly `size` bytes: longer text is cut, shorter text is padded with zeros.
    void Text(const char* text, std::size_t size) {
        const std::size_t length = std::min(std::strlen(text), size);
        fBytes.insert(fBytes.end(), text, text + length);
        fBytes.insert(fBytes.end(), size - length, 0);
    }
    void Signature(const char* signature) { Text(signature, 4); }
    void Zeros(std::size_t count) { fBytes.insert(fBytes.end(), count, 0); }
    // Example: at 274 bytes it adds 2 zeros; at 276 it adds none.
    void PadTo4() { Zeros((4 - fBytes.size() % 4) % 4); }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(fBytes.size()); }
    std::vector<std::uint8_t> Take() { return std::move(fBytes); }

private:
    std::vector<std::uint8_t> fBytes;
};

// Header and tag table: RGB display profile, version 2.1, two tags.
std::vector<std::uint8_t> ProfileStart(std::uint32_t totalSize) {
    // With the 27-character description, descSize is 12 + 27 + 1 + 8 + 3 + 67 = 118.
    const std::uint32_t descriptionLength = static_cast<std::uint32_t>(std::strlen(LargeProfileFile::Description));
    // 'desc': type, reserved, ASCII count and text with its NUL, Unicode
    // language and count (none), ScriptCode code, count and 67 bytes.
    const std::uint32_t descSize = 12 + descriptionLength + 1 + 8 + 3 + 67;
    // The 128-byte header, the 4-byte tag count and two 12-byte entries put 'desc' at 156.
    const std::uint32_t descOffset = 128 + 4 + 2 * 12;
    // Rounds 156 + 118 = 274 up to 276, since tags start on 4-byte boundaries.
    const std::uint32_t cprtOffset = (descOffset + descSize + 3) / 4 * 4;
    const std::uint32_t cprtSize = 8 + static_cast<std::uint32_t>(std::strlen(Copyright)) + 1;

    BigEndianWriter out;
    out.U32(totalSize);
    out.Zeros(4);         // preferred CMM
    // Major version in the top byte, minor in the high nibble of the next.
    out.U32(0x02100000);  // version 2.1
    out.Signature("mntr");
    out.Signature("RGB ");
    out.Signature("XYZ ");
    out.Zeros(12);  // date and time
    out.Signature("acsp");
    out.Signature("MSFT");
    out.Zeros(4 + 4 + 4 + 8 + 4);  // flags, manufacturer, model, attributes, intent
    // X, Y and Z in 16.16 fixed point: about 0.9642, 1.0 and 0.8249.
    out.U32(0x0000F6D6);           // D50 illuminant
    out.U32(0x00010000);
    out.U32(0x0000D32D);
    out.Zeros(4 + 16 + 28);  // creator, profile ID, reserved

    out.U32(2);
    out.Signature("desc");
    out.U32(descOffset);
    out.U32(descSize);
    out.Signature("cprt");
    out.U32(cprtOffset);
    out.U32(cprtSize);

    out.Signature("desc");
    out.Zeros(4);
    // The ASCII count includes the terminating NUL, which Text writes as padding.
    out.U32(descriptionLength + 1);
    out.Text(LargeProfileFile::Description, descriptionLength + 1);
    out.Zeros(8 + 3 + 67);
    out.PadTo4();
    out.Signature("text");
    out.Zeros(4);
    out.Text(Copyright, cprtSize - 8);
    out.PadTo4();
    return out.Take();
}

void WriteAll(HANDLE file, const std::uint8_t* bytes, std::uint32_t count) {
    DWORD written = 0;
    if (!WriteFile(file, bytes, count, &written, nullptr) || written != count) {
        RaiseLastWin32Error("cannot write the profile file");
    }
}

void WriteProfile(HANDLE file, std::uint32_t size) {
    const std::vector<std::uint8_t> start = ProfileStart(size);
    // Any size below the 316-byte start is refused.
    if (start.size() > size) throw std::runtime_error("the profile file is too small for its header");
    WriteAll(file, start.data(), static_cast<std::uint32_t>(start.size()));

    std::vector<std::uint8_t> filler(1 << 20);
    for (std::size_t i = 0; i < filler.size(); ++i) filler[i] = static_cast<std::uint8_t>(i * 131 + (i >> 8));
    // Example: 3 MiB leaves 3 MiB − 316 bytes, written as two full blocks and one of 1 MiB − 316.
    for (std::uint32_t left = size - static_cast<std::uint32_t>(start.size()); left > 0;) {
        const auto chunk = static_cast<std::uint32_t>(std::min<std::size_t>(left, filler.size()));
        WriteAll(file, filler.data(), chunk);
        left -= chunk;
    }
}

}  // namespace

LargeProfileFile::LargeProfileFile(std::uint32_t size)
    : fFolder(L"chromadex-bench-"), fPath(fFolder.Path() + L"\\large.icc"), fSize(size) {
    // CREATE_NEW fails if the file already exists; share mode 0 keeps others out while writing.
    const HANDLE created =
        CreateFileW(fPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) RaiseLastWin32Error("cannot create the profile file");
    // `file` lives inside the try, so its handle is closed before the catch deletes the file.
    try {
        const UniqueFileHandle file(created);
        WriteProfile(file.Get(), size);
    } catch (...) {
        DeleteFileW(fPath.c_str());
        throw;
    }
}

// The folder member is destroyed after this body, so the file is gone before the folder goes.
LargeProfileFile::~LargeProfileFile() { DeleteFileW(fPath.c_str()); }
