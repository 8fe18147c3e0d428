#pragma once

#include <cstdint>
#include <memory>

#include "icc/QvICC.h"

class TStream;

// Kinds of meta information a parameter set can reset.
enum class TQvMetaInfoKind : std::uint8_t {
    Annotations,
    DicomTags,
    Exif,
    ICC,
    IPTC,
    JpegMarkers,
    XMP,
    OtherText,
};

// A set of TQvMetaInfoKind; the empty set stands for every kind.
class TQvMetaInfoKinds {
public:
    TQvMetaInfoKinds() = default;
    TQvMetaInfoKinds(std::initializer_list<TQvMetaInfoKind> kinds) {
        for (const auto kind : kinds) fBits |= Bit(kind);
    }
    bool Includes(TQvMetaInfoKind kind) const { return fBits == 0 || (fBits & Bit(kind)) != 0; }

private:
    static std::uint16_t Bit(TQvMetaInfoKind kind) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(kind)); }
    std::uint16_t fBits = 0;
};

// The parameter set of the image input/output component. Of its settings,
// this program uses the three profile slots; each slot is empty or owns its
// own holder, created on first read.
class TIOParams {
public:
    // `AttachTo` is the component the set belongs to.
    explicit TIOParams(void* AttachTo);
    ~TIOParams();
    TIOParams(const TIOParams&) = delete;
    TIOParams& operator=(const TIOParams&) = delete;

    // Never null: an empty slot gets a new holder first. The output slot's
    // new holder holds the built-in sRGB profile.
    TQvICC& InputICCProfile();
    TQvICC& OutputICCProfile();
    TQvICC& DefaultICCProfile();

    bool InputICCProfile_Assigned() const { return fInputICC != nullptr; }
    bool OutputICCProfile_Assigned() const { return fOutputICC != nullptr; }
    bool DefaultICCProfile_Assigned() const { return fDefaultICC != nullptr; }

    // Resets every setting to its default, which empties the three slots.
    void SetDefaultParams();
    // Forgets the named kinds of meta information; for ICC that is the
    // profile the last image carried, in the input slot.
    void ResetInfo(TQvMetaInfoKinds ResetItems = {});
    // Copies the slots' bytes; holders are never shared between sets.
    void Assign(TIOParams& Source);

    // The three profiles in the order input, output, default, each with its
    // length first. Both create an empty slot's holder first.
    void SaveToStream(TStream& Stream);
    void LoadFromStream(TStream& Stream);

    void* AttachedTo() const { return fAttachedTo; }

private:
    void* fAttachedTo;
    std::unique_ptr<TQvICC> fInputICC;
    std::unique_ptr<TQvICC> fOutputICC;
    std::unique_ptr<TQvICC> fDefaultICC;
};
