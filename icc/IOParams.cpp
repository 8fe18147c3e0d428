/*
 * Keeps the parameter set's three profile slots, each an owned TQvICC holder created on first
 * read, and empties, copies and streams them.
 */
#include "icc/IOParams.h"

namespace {

TQvICC& SlotHolder(std::unique_ptr<TQvICC>& slot) {
    if (!slot) slot = std::make_unique<TQvICC>(true);
    return *slot;
}

// The target keeps or creates its own holder and copies the source's contents into it; a null
// source empties the target instead.
void CopySlot(std::unique_ptr<TQvICC>& target, TQvICC* source) {
    if (source) {
        SlotHolder(target).Assign(*source);
    } else {
        target.reset();
    }
}

}  // namespace

TIOParams::TIOParams(void* AttachTo) : fAttachedTo(AttachTo) { SetDefaultParams(); }

TIOParams::~TIOParams() {
    fInputICC.reset();
    fOutputICC.reset();
    fDefaultICC.reset();
}

TQvICC& TIOParams::InputICCProfile() { return SlotHolder(fInputICC); }

// The holder gets the sRGB profile before it enters the slot, so the slot never holds a holder
// that is still empty.
TQvICC& TIOParams::OutputICCProfile() {
    if (!fOutputICC) {
        auto holder = std::make_unique<TQvICC>(true);
        holder->Assign_sRGBProfile();
        fOutputICC = std::move(holder);
    }
    return *fOutputICC;
}

TQvICC& TIOParams::DefaultICCProfile() { return SlotHolder(fDefaultICC); }

void TIOParams::SetDefaultParams() {
    fInputICC.reset();
    fOutputICC.reset();
    fDefaultICC.reset();
}

void TIOParams::ResetInfo(TQvMetaInfoKinds ResetItems) {
    if (ResetItems.Includes(TQvMetaInfoKind::ICC)) fInputICC.reset();
}

void TIOParams::Assign(TIOParams& Source) {
    // Returning early stops each holder from being assigned onto itself.
    if (&Source == this) return;
    CopySlot(fInputICC, Source.fInputICC.get());
    CopySlot(fOutputICC, Source.fOutputICC.get());
    CopySlot(fDefaultICC, Source.fDefaultICC.get());
}

// Reading a slot creates its holder, so saving leaves all three slots assigned, and an empty
// output slot is written as sRGB.
void TIOParams::SaveToStream(TStream& Stream) {
    InputICCProfile().SaveToStream(Stream, false);
    OutputICCProfile().SaveToStream(Stream, false);
    DefaultICCProfile().SaveToStream(Stream, false);
}

// Must read in the order SaveToStream writes: input, output, default.
void TIOParams::LoadFromStream(TStream& Stream) {
    InputICCProfile().LoadFromStream(Stream, false);
    OutputICCProfile().LoadFromStream(Stream, false);
    DefaultICCProfile().LoadFromStream(Stream, false);
}
