#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ColorSystem.h"

class TStream;

// One ICC colour profile: its raw bytes, the same profile opened by the
// platform colour system when there is one, and the five texts the program
// shows, parsed from the bytes after every load.
class TQvICC {
public:
    // The argument is kept for callers written against the library; it has
    // no effect.
    explicit TQvICC(bool UseLCMS = true);
    ~TQvICC();
    TQvICC(const TQvICC&) = delete;
    TQvICC& operator=(const TQvICC&) = delete;

    // Closes the platform profile, frees the bytes and empties the two
    // descriptions. The copyright and colour spaces keep their values until
    // the next parse.
    void Clear();

    void LoadFromBuffer(const void* buffer, std::int32_t bufferlen);
    // Standard form: the raw bytes, from the current position, as many as
    // the stream's whole size. Otherwise a 4-byte little-endian length first.
    void LoadFromStream(TStream& Stream, bool StandardICC = true);
    // Raises EQvException if the file cannot be opened; the holder then keeps
    // what it had.
    void LoadFromFile(const std::wstring& FileName);
    void SaveToStream(TStream& Stream, bool StandardICC = true) const;
    void Assign(const TQvICC& source);

    // True when the platform colour system has accepted the profile.
    bool IsValid() const { return static_cast<bool>(fMSProfile); }

    void Assign_sRGBProfile();
    void Assign_AdobeRGB1998();
    void Assign_CMYKProfile();

    const std::uint8_t* Raw() const { return fRaw.get(); }
    std::int32_t RawLength() const { return fRawLen; }
    const std::string& Copyright() const { return fCopyright; }
    const std::string& Description() const { return fDescription; }
    const std::wstring& DescriptionUnicode() const { return fDescriptionUnicode; }
    const std::string& InputColorSpace() const { return fInputColorSpace; }
    const std::string& OutputColorSpace() const { return fOutputColorSpace; }

private:
    // Takes `bytes` as the profile (exactly `length` of them), then opens and
    // parses it.
    void TakeRaw(std::unique_ptr<std::uint8_t[]> bytes, std::int32_t length);
    void OpenPlatformProfile();
    void ClosePlatformProfile();
    void ParseProfile();

    std::unique_ptr<std::uint8_t[]> fRaw;
    std::int32_t fRawLen = 0;
    // Declared after fRaw: the profile is opened from those bytes and must
    // be closed before they are freed.
    PlatformProfileHandle fMSProfile;
    std::string fCopyright;
    std::string fDescription;
    std::wstring fDescriptionUnicode;
    std::string fInputColorSpace;
    std::string fOutputColorSpace;
};
