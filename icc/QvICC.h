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

    // Closes the platform profile (releasing the colour transform first),
    // frees the bytes, resets IsApplied and empties the two descriptions. The
    // copyright and colour spaces keep their values until the next parse.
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

    // True when the platform colour system accepts the profile. The first
    // call after a load opens the profile there.
    bool IsValid() const { return static_cast<bool>(PlatformProfile()); }
    // The profile as the platform colour system opened it, opened on first
    // need: a load does not open it, since much of what a holder is loaded
    // for (the texts, the raw bytes) never needs it. Empty when the platform
    // refused the bytes, or for an empty holder.
    const PlatformProfileHandle& PlatformProfile() const;

    void Assign_sRGBProfile();
    void Assign_AdobeRGB1998();
    void Assign_CMYKProfile();

    // Colour transforms from this profile to a destination holder's, through
    // the platform colour system; without one (the native build) they all
    // fail. Formats are QvPixelFormat values and must suit their profile's
    // colour space (RGB formats an RGB profile, CMYK a CMYK one): the colour
    // system does not check, and would convert the wrong number of channels.
    // Intent is an ICC rendering intent (0 to 3), Flags the platform's
    // transform creation flags. The holder keeps one transform at a time.
    // Wine's colour system copies what it needs from both profiles when it
    // builds a transform; Windows does not document that it does, so a
    // transform whose destination has closed or replaced its profile is
    // rebuilt, never used.
    //
    // Builds the transform (releasing any earlier one) and remembers the
    // parameters; false when either holder has no platform profile, a format
    // does not suit its profile, or the colour system refuses.
    bool InitTransform(TQvICC& Destination, int InputFormat, int OutputFormat, int Intent, int Flags);
    // Converts ImageWidth packed pixels (one scanline; the two buffers may be
    // the same), first rebuilding the transform unless CheckTransform says it
    // matches. On false OutputBuffer is unchanged.
    bool Transform(TQvICC& Destination, int InputFormat, int OutputFormat, int Intent, int Flags,
                   const void* InputBuffer, void* OutputBuffer, int ImageWidth);
    bool IsTransforming() const { return static_cast<bool>(fMSTransform); }
    // Whether there is a transform and it reads InputFormat.
    bool CheckTransform(int InputFormat) const;
    // Whether there is a transform built with exactly these parameters, to
    // the profile Destination holds now: one built to a profile the
    // destination has since closed or replaced never matches.
    bool CheckTransform(const TQvICC& Destination, int InputFormat, int OutputFormat, int Intent, int Flags) const;
    // Releases the transform, if any, and then sets IsApplied.
    void FreeTransform();
    // True once a transform of this holder has been released, until Clear.
    bool IsApplied() const { return fApplied; }
    std::uintptr_t MSTransform() const { return fMSTransform.Get(); }

    const std::uint8_t* Raw() const { return fRaw.get(); }
    std::int32_t RawLength() const { return fRawLen; }
    const std::string& Copyright() const { return fCopyright; }
    const std::string& Description() const { return fDescription; }
    const std::wstring& DescriptionUnicode() const { return fDescriptionUnicode; }
    const std::string& InputColorSpace() const { return fInputColorSpace; }
    const std::string& OutputColorSpace() const { return fOutputColorSpace; }

private:
    // Takes `bytes` as the profile (exactly `length` of them) and parses it;
    // the platform opens it later, when first needed.
    void TakeRaw(std::unique_ptr<std::uint8_t[]> bytes, std::int32_t length);
    void ClosePlatformProfile();
    void ParseProfile();

    std::unique_ptr<std::uint8_t[]> fRaw;
    std::int32_t fRawLen = 0;
    // Declared after fRaw: the profile is opened from those bytes and must
    // be closed before they are freed. Opened from a const holder on first
    // need, hence mutable.
    mutable PlatformProfileHandle fMSProfile;
    // Whether the platform has been asked to open the current bytes: a
    // refusal is remembered until the next load or Clear.
    mutable bool fPlatformAsked = false;
    // Tells this opening of the profile from every other one in the process
    // (0 when none): handle values are reused, so a destination that closes
    // its profile and opens another may well get the same handle back.
    mutable std::uint64_t fProfileSerial = 0;
    bool fApplied = false;
    // The parameters of the last InitTransform; they matter only while there
    // is a transform.
    std::int32_t fInputFormat = 0;
    std::int32_t fOutputFormat = 0;
    // Only compared, never followed: the destination may be cleared or
    // destroyed while the transform lives.
    TQvICC* fDestination = nullptr;
    std::uint64_t fDestinationSerial = 0;
    std::int32_t fIntent = 0;
    std::int32_t fFlags = 0;
    // Declared after fMSProfile, so released before the profile closes.
    PlatformTransformHandle fMSTransform;
    std::string fCopyright;
    std::string fDescription;
    std::wstring fDescriptionUnicode;
    std::string fInputColorSpace;
    std::string fOutputColorSpace;
};
