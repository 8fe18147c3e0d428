/*
 * Tests TIOParams, which holds three ICC profile slots: input, output and default. Each accessor
 * creates its slot on first call and then returns the same holder, while the _Assigned queries
 * report whether a slot exists without creating it. A new output slot starts with the built-in
 * sRGB profile, and the other two start empty. ResetInfo, SetDefaultParams and Assign drop slots,
 * and Assign deep-copies the bytes of the slots it keeps. The stream round trip writes every slot,
 * creating any that are missing.
 */
#include "icc/IOParams.h"

#include <gtest/gtest.h>

#include "core/Stream.h"
#include "icc/ProfileBuilder.h"
#include "icc/QuiveraIO.h"

namespace {

// Builds a profile whose only tag is a description and loads it into the holder, so that
// Description() reads the given text back.
void LoadDescription(TQvICC& holder, const std::string& description) {
    const Bytes profile = ProfileBuilder().Tag("desc", DescElement(description)).Build();
    holder.LoadFromBuffer(profile.data(), static_cast<std::int32_t>(profile.size()));
}

TEST(IOParams, InputSlotIsCreatedOnFirstRead) {
    TQuiveraIO io;
    TIOParams& params = io.Params();
    EXPECT_EQ(params.AttachedTo(), &io);
    EXPECT_FALSE(params.InputICCProfile_Assigned());
    // The first call creates the slot; the next line shows that later calls return the same object
    // rather than a new one.
    TQvICC& holder = params.InputICCProfile();
    EXPECT_TRUE(params.InputICCProfile_Assigned());
    EXPECT_EQ(&params.InputICCProfile(), &holder);
    EXPECT_EQ(holder.RawLength(), 0);
    EXPECT_FALSE(params.OutputICCProfile_Assigned());
    EXPECT_FALSE(params.DefaultICCProfile_Assigned());
}

// The output slot's first access loads the 3144-byte sRGB profile, while the default slot is
// created empty.
TEST(IOParams, NewOutputHolderHoldsSRGB) {
    TIOParams params(nullptr);
    EXPECT_EQ(params.OutputICCProfile().Description(), "sRGB IEC61966-2.1");
    EXPECT_EQ(params.OutputICCProfile().RawLength(), 3144);
    EXPECT_EQ(params.DefaultICCProfile().RawLength(), 0);
}

TEST(IOParams, ResetInfoFreesTheInputSlotOnlyForICC) {
    struct Reset {
        const char* name;
        TQvMetaInfoKinds kinds;
        bool inputFreed;
    };
    // An empty kind set counts as every kind, so it frees the input slot just as an explicit ICC
    // entry does.
    const Reset resets[] = {
        {"ICC", {TQvMetaInfoKind::ICC}, true},
        {"all kinds", {}, true},
        {"EXIF and XMP", {TQvMetaInfoKind::Exif, TQvMetaInfoKind::XMP}, false},
    };
    for (const Reset& reset : resets) {
        SCOPED_TRACE(reset.name);
        TIOParams params(nullptr);
        LoadDescription(params.InputICCProfile(), "input");
        // The output and default slots are created first, so the test can show that ResetInfo
        // leaves them in place.
        params.OutputICCProfile();
        params.DefaultICCProfile();
        params.ResetInfo(reset.kinds);
        EXPECT_EQ(params.InputICCProfile_Assigned(), !reset.inputFreed);
        EXPECT_TRUE(params.OutputICCProfile_Assigned());
        EXPECT_TRUE(params.DefaultICCProfile_Assigned());
        // Runs after the _Assigned check, because calling the accessor re-creates a freed slot as
        // empty, which reads back as an empty description.
        EXPECT_EQ(params.InputICCProfile().Description(), reset.inputFreed ? "" : "input");
    }
}

TEST(IOParams, SetDefaultParamsEmptiesEverySlot) {
    TIOParams params(nullptr);
    params.InputICCProfile();
    params.OutputICCProfile();
    params.DefaultICCProfile();
    params.SetDefaultParams();
    EXPECT_FALSE(params.InputICCProfile_Assigned());
    EXPECT_FALSE(params.OutputICCProfile_Assigned());
    EXPECT_FALSE(params.DefaultICCProfile_Assigned());
}

TEST(IOParams, AssignCopiesBytesAndEmptiesWhatTheSourceLacks) {
    TIOParams source(nullptr);
    LoadDescription(source.DefaultICCProfile(), "default");
    TIOParams target(nullptr);
    LoadDescription(target.InputICCProfile(), "to be dropped");

    // Slots absent from the source are emptied in the target, so the target's loaded input slot
    // disappears.
    target.Assign(source);
    EXPECT_FALSE(target.InputICCProfile_Assigned());
    EXPECT_FALSE(target.OutputICCProfile_Assigned());
    ASSERT_TRUE(target.DefaultICCProfile_Assigned());
    EXPECT_NE(&target.DefaultICCProfile(), &source.DefaultICCProfile());
    EXPECT_EQ(target.DefaultICCProfile().Description(), "default");

    // Changing the source afterwards leaves the target unchanged, so Assign copied the bytes
    // rather than sharing the holder.
    LoadDescription(source.DefaultICCProfile(), "changed later");
    EXPECT_EQ(target.DefaultICCProfile().Description(), "default");
}

TEST(IOParams, StreamRoundTripCarriesTheThreeSlots) {
    TIOParams source(nullptr);
    LoadDescription(source.InputICCProfile(), "input");
    TMemoryStream stream;
    source.SaveToStream(stream);
    // Writing created the empty default slot and the sRGB output slot.
    EXPECT_TRUE(source.DefaultICCProfile_Assigned());
    // Each slot takes four bytes plus its raw bytes: the input profile, the 3144-byte sRGB output,
    // and the empty default, which adds only its four bytes.
    EXPECT_EQ(stream.Size(), 4 + source.InputICCProfile().RawLength() + 4 + 3144 + 4);

    stream.SetPosition(0);
    TIOParams copy(nullptr);
    copy.LoadFromStream(stream);
    EXPECT_EQ(copy.InputICCProfile().Description(), "input");
    EXPECT_EQ(copy.OutputICCProfile().Description(), "sRGB IEC61966-2.1");
    EXPECT_TRUE(copy.DefaultICCProfile_Assigned());
    EXPECT_EQ(copy.DefaultICCProfile().RawLength(), 0);
}

}  // namespace
