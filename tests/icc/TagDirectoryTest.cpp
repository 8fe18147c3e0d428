/*
 * Tests the tag directory reader on profiles built byte by byte with ProfileBuilder. It checks
 * that signatures pack four characters big-endian, that entries come back exactly as stored, and
 * that a stated tag count never yields more entries than the bytes hold. It also checks that
 * lookup returns the element of the first matching entry that lies inside the profile, and that a
 * reader with fewer than four bytes gives element type 0.
 */
#include "icc/TagDirectory.h"

#include <gtest/gtest.h>

#include "icc/ProfileBuilder.h"

namespace {

TIccReader View(const Bytes& profile) { return TIccReader(profile.data(), profile.size()); }

TEST(TagDirectory, SignatureIsTheBigEndianNumber) {
    // Each character becomes one byte, the first character in the high byte.
    static_assert(IccSignature("desc") == 0x64657363u);
    static_assert(IccSignature("XYZ ") == 0x58595A20u);
}

TEST(TagDirectory, EntriesAsStored) {
    const Bytes profile = ProfileBuilder().Tag("desc", DescElement("d")).RawEntry("zzzz", 7, 0x7FFFFFFF).Build();
    const auto entries = ReadTagDirectory(View(profile));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Signature, IccSignature("desc"));
    // The 128-byte header plus the 4-byte count plus two 12-byte entries ends at 156, where the
    // first element is placed.
    EXPECT_EQ(entries[0].Offset, 156u);
    EXPECT_EQ(entries[1].Signature, IccSignature("zzzz"));
    EXPECT_EQ(entries[1].Offset, 7u);
    EXPECT_EQ(entries[1].Size, 0x7FFFFFFFu);
}

TEST(TagDirectory, NeverMoreEntriesThanTheBytesHold) {
    // The stated count is 0xFFFFFFFF, but only two 12-byte entries fit, so reading stops at two.
    const Bytes profile = ProfileBuilder().RawEntry("aaaa", 0, 0).RawEntry("bbbb", 0, 0).TagCount(0xFFFFFFFF).Build();
    EXPECT_EQ(ReadTagDirectory(View(profile)).size(), 2u);
    const Bytes cut(profile.begin(), profile.end() - 1);
    // Dropping the last byte leaves the second entry incomplete, so only one is read.
    EXPECT_EQ(ReadTagDirectory(View(cut)).size(), 1u);
    // 131 bytes cannot hold the 4-byte count after the header. 132 zero bytes hold a count of 0.
    EXPECT_TRUE(ReadTagDirectory(View(Bytes(131, 0))).empty());
    EXPECT_TRUE(ReadTagDirectory(View(Bytes(132, 0))).empty());
}

TEST(TagDirectory, ElementOfTheFirstEntryInside) {
    // The first cprt entry points past the end of the profile, so lookup skips it and takes the
    // next entry, whose text starts "inside".
    const Bytes profile = ProfileBuilder()
                              .RawEntry("cprt", 100, 1000)
                              .Tag("cprt", TextElement("inside"))
                              .Tag("cprt", TextElement("later"))
                              .Build();
    const auto element = TagElement(View(profile), IccSignature("cprt"));
    ASSERT_TRUE(element);
    EXPECT_EQ(ElementType(*element), IccSignature("text"));
    // A text element keeps its signature and 4 reserved bytes before the text, so byte 8 is the
    // first character.
    EXPECT_EQ(element->U8(8), 'i');
    EXPECT_FALSE(TagElement(View(profile), IccSignature("desc")));
}

TEST(TagDirectory, ElementTypeOfAShortElementIsZero) {
    const std::uint8_t bytes[] = {'d', 'e', 's'};
    // Three bytes cannot hold a type signature, and an empty reader holds none, so both give 0.
    EXPECT_EQ(ElementType(TIccReader(bytes, sizeof bytes)), 0u);
    EXPECT_EQ(ElementType(TIccReader()), 0u);
}

}  // namespace
