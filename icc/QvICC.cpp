/*
 * Holds one ICC profile as bytes, parses its texts on every load, and opens the platform profile
 * only when PlatformProfile is first called. Each load calls Clear, which closes the platform
 * profile (after its transform) before TakeRaw installs and parses new bytes. A single platform
 * transform is cached together with the parameters of the InitTransform that built it. Transform
 * reuses the cached transform when CheckTransform matches and rebuilds it otherwise. Each
 * successful opening gets a process-wide serial, so a destination that reopens its profile
 * invalidates transforms built against the earlier opening.
 */
#include "icc/QvICC.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <new>

#include "core/FileStream.h"
#include "core/QvException.h"
#include "core/Stream.h"
#include "icc/BuiltinProfiles.h"
#include "icc/ProfileParser.h"

namespace {

// A length of zero or less gives a null buffer, which is how an empty holder keeps fRaw null and
// fRawLen at 0.
std::unique_ptr<std::uint8_t[]> CopyBytes(const void* source, std::int32_t length) {
    if (length <= 0) return nullptr;
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(length));
    std::memcpy(bytes.get(), source, static_cast<std::size_t>(length));
    return bytes;
}

// Reads the prefix little-endian: bytes 10 02 00 00 give 0x0210 = 528. A value of 2^31 or more
// wraps to a negative int32, which LoadFromStream rejects as a negative length.
std::int32_t ReadLengthPrefix(TStream& stream) {
    std::uint8_t prefix[4];
    if (stream.ReadFully(prefix, 4) != 4) {
        throw EQvException(L"The ICC profile in the stream is incomplete: its length is missing.");
    }
    return static_cast<std::int32_t>(std::uint32_t{prefix[0]} | (std::uint32_t{prefix[1]} << 8) |
                                     (std::uint32_t{prefix[2]} << 16) | (std::uint32_t{prefix[3]} << 24));
}

// Atomic, so openings on different threads get different serials. The first value is 1, which
// leaves 0 free to mean "no opening".
std::uint64_t NextProfileSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// A format with no known colour space never suits. Both the source and the destination are checked
// against their own InputColorSpace.
bool SuitsProfile(int format, const TQvICC& holder) {
    const std::string_view colorSpace = PixelFormatColorSpace(format);
    return !colorSpace.empty() && colorSpace == holder.InputColorSpace();
}

}  // namespace

TQvICC::TQvICC(bool) {}

TQvICC::~TQvICC() { Clear(); }

void TQvICC::Clear() {
    ClosePlatformProfile();
    fRaw.reset();
    fRawLen = 0;
    fApplied = false;
    fDescription.clear();
    fDescriptionUnicode.clear();
}

// A null or non-positive buffer leaves the holder empty but still parsed.
void TQvICC::LoadFromBuffer(const void* buffer, std::int32_t bufferlen) {
    Clear();
    TakeRaw(CopyBytes(buffer, bufferlen), bufferlen > 0 ? bufferlen : 0);
}

void TQvICC::LoadFromStream(TStream& Stream, bool StandardICC) {
    Clear();
    // The standard form takes the stream's whole size, not what is left after
    // the current position; the length prefix is only a claim. Either way no
    // more is allocated than the stream can deliver.
    const std::int64_t claimed = StandardICC ? Stream.Size() : ReadLengthPrefix(Stream);
    // The standard form's claim is the stream's Size, so it is never negative; only a length
    // prefix can trip this check.
    if (claimed < 0) throw EQvException(L"The ICC profile in the stream has a negative length.");
    if (claimed > std::numeric_limits<std::int32_t>::max()) {
        throw EQvException(L"The ICC profile is too large: a profile holds less than 2 GiB.");
    }
    // A prefixed claim larger than what remains is refused before anything is allocated. For the
    // standard form, length is the smaller of size and remainder: a 1000-byte stream at position
    // 200 gives 800 bytes. A position past the end is clamped to 0 bytes.
    const std::int64_t available = Stream.Size() - Stream.Position();
    if (!StandardICC && claimed > available) {
        throw EQvException(L"The ICC profile in the stream is truncated: " + std::to_wstring(claimed) +
                           L" bytes expected, " + std::to_wstring(available) + L" present.");
    }

    auto length = static_cast<std::int32_t>(std::min(claimed, std::max<std::int64_t>(available, 0)));
    auto bytes =
        length > 0 ? std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(length)) : nullptr;
    const std::int32_t read = length > 0 ? Stream.ReadFully(bytes.get(), length) : 0;
    if (read < length) {
        // The stream ended earlier than its size said: keep only real bytes.
        if (!StandardICC) {
            throw EQvException(L"The ICC profile in the stream is truncated: " + std::to_wstring(length) +
                               L" bytes expected, " + std::to_wstring(read) + L" read.");
        }
        // Copies into a buffer of exactly `read` bytes, so fRawLen always equals the size of the
        // buffer held.
        bytes = CopyBytes(bytes.get(), read);
        length = read;
    }
    TakeRaw(std::move(bytes), length);
}

// The stream is opened before LoadFromStream calls Clear, so a file that fails to open leaves the
// holder unchanged. Other failures while reading leave it cleared.
void TQvICC::LoadFromFile(const std::wstring& FileName) {
    TFileStream file(FileName);
    try {
        LoadFromStream(file, true);
    } catch (const std::bad_alloc&) {
        // The whole file is held in memory: a big one may find no room.
        throw EQvException(L"Not enough memory to read the file.");
    }
}

// The prefix mirrors ReadLengthPrefix. An empty holder writes a zero prefix in the prefixed form
// and nothing in the standard form.
void TQvICC::SaveToStream(TStream& Stream, bool StandardICC) const {
    if (!StandardICC) {
        const auto length = static_cast<std::uint32_t>(fRawLen);
        const std::uint8_t prefix[4] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                        static_cast<std::uint8_t>(length >> 16),
                                        static_cast<std::uint8_t>(length >> 24)};
        Stream.Write(prefix, 4);
    }
    if (fRawLen > 0) Stream.Write(fRaw.get(), fRawLen);
}

void TQvICC::Assign(const TQvICC& source) {
    // Without this guard, Clear would free the source's bytes before they were copied.
    if (&source == this) return;
    Clear();
    // Only the bytes are copied; the copy opens its own platform profile when it first needs one.
    if (source.fRawLen > 0) TakeRaw(CopyBytes(source.fRaw.get(), source.fRawLen), source.fRawLen);
}

void TQvICC::Assign_sRGBProfile() {
    const auto profile = BuiltinSRGBProfile();
    LoadFromBuffer(profile.data(), static_cast<std::int32_t>(profile.size()));
}

void TQvICC::Assign_AdobeRGB1998() {
    const auto profile = BuiltinAdobeRGB1998Profile();
    LoadFromBuffer(profile.data(), static_cast<std::int32_t>(profile.size()));
}

void TQvICC::Assign_CMYKProfile() {
    // LoadFromBuffer clears again, but this earlier Clear releases the held profile before the
    // inflated copy is built.
    Clear();
    const std::vector<std::uint8_t> profile = InflateBuiltinCMYKProfile();
    LoadFromBuffer(profile.data(), static_cast<std::int32_t>(profile.size()));
}

bool TQvICC::InitTransform(TQvICC& Destination, int InputFormat, int OutputFormat, int Intent, int Flags) {
    FreeTransform();
    // The parameters are stored even if the attempt then fails. CheckTransform also requires a
    // live transform, so a failed attempt never matches.
    fInputFormat = InputFormat;
    fOutputFormat = OutputFormat;
    fDestination = &Destination;
    fIntent = Intent;
    fFlags = Flags;
    if (!SuitsProfile(InputFormat, *this) || !SuitsProfile(OutputFormat, Destination)) return false;
    const PlatformProfileHandle& source = PlatformProfile();
    const PlatformProfileHandle& target = Destination.PlatformProfile();
    // Read once the destination's profile is open: the serial names that opening.
    fDestinationSerial = Destination.fProfileSerial;
    // Both handles are opened by now; a handle the platform refused leaves InitTransform returning
    // false.
    fMSTransform = CreatePlatformTransform(source, target, Intent, Flags);
    return IsTransforming();
}

bool TQvICC::Transform(TQvICC& Destination, int InputFormat, int OutputFormat, int Intent, int Flags,
                       const void* InputBuffer, void* OutputBuffer, int ImageWidth) {
    // The transform is rebuilt only when the cached one does not match every parameter.
    if (!CheckTransform(Destination, InputFormat, OutputFormat, Intent, Flags) &&
        !InitTransform(Destination, InputFormat, OutputFormat, Intent, Flags)) {
        return false;
    }
    return TranslatePlatformColors(fMSTransform, InputFormat, InputBuffer, OutputFormat, OutputBuffer, ImageWidth);
}

bool TQvICC::CheckTransform(int InputFormat) const { return IsTransforming() && fInputFormat == InputFormat; }

bool TQvICC::CheckTransform(const TQvICC& Destination, int InputFormat, int OutputFormat, int Intent, int Flags) const {
    // The pointer alone is not enough: a destination reloaded at the same address gets a fresh
    // serial, so its old transform no longer matches. Clear sets the serial to 0, and the next
    // opening takes a new number.
    return CheckTransform(InputFormat) && fDestination == &Destination &&
           fDestinationSerial == Destination.fProfileSerial && fOutputFormat == OutputFormat && fIntent == Intent &&
           fFlags == Flags;
}

void TQvICC::FreeTransform() {
    if (!fMSTransform) return;
    fMSTransform.Reset();
    // IsApplied is set only when a transform actually existed.
    fApplied = true;
}

void TQvICC::TakeRaw(std::unique_ptr<std::uint8_t[]> bytes, std::int32_t length) {
    fRaw = std::move(bytes);
    fRawLen = length;
    // Parses the texts straight away; the platform profile stays closed until it is first needed.
    ParseProfile();
}

const PlatformProfileHandle& TQvICC::PlatformProfile() const {
    // Every load and Clear close the profile and reset fPlatformAsked
    // first, so a handle is only ever opened from the bytes held now, and
    // never for a cleared holder.
    if (!fPlatformAsked && fRawLen > 0) {
        fPlatformAsked = true;
        fMSProfile = OpenPlatformProfileFromMemory(fRaw.get(), fRawLen);
        // A serial is given only to a successful opening, so a refused profile keeps serial 0 and
        // fPlatformAsked stops further attempts.
        if (fMSProfile) fProfileSerial = NextProfileSerial();
    }
    return fMSProfile;
}

void TQvICC::ClosePlatformProfile() {
    // The transform is released before the profile it was built from. The stored parameters are
    // then reset along with it.
    FreeTransform();
    fMSProfile.Reset();
    fPlatformAsked = false;
    fProfileSerial = 0;
    fInputFormat = 0;
    fOutputFormat = 0;
    fDestination = nullptr;
    fDestinationSerial = 0;
    fIntent = 0;
    fFlags = 0;
}

void TQvICC::ParseProfile() {
    TProfileTexts texts = ParseProfileTexts(fRaw.get(), fRawLen);
    fCopyright = std::move(texts.Copyright);
    fDescription = std::move(texts.Description);
    fDescriptionUnicode = std::move(texts.DescriptionUnicode);
    fInputColorSpace = std::move(texts.InputColorSpace);
    fOutputColorSpace = std::move(texts.OutputColorSpace);
}
