/*
 * Tests TIccReader, which reads big-endian integers and ICC fixed-point numbers at a byte offset
 * and returns an empty optional whenever any byte of the value would lie past the end. It also
 * tests sub-views, clipping, null data, and the saturation of IccPosition.
 */
#include "icc/IccReader.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

const std::uint8_t Bytes8[] = {0x00, 0x01, 0x80, 0x00, 0xFF, 0xFF, 0x12, 0x34};

TEST(IccReader, ReadsBigEndianNumbersUpToTheLastByte) {
    const TIccReader reader(Bytes8, sizeof Bytes8);
    EXPECT_EQ(reader.U8(7), 0x34);
    EXPECT_EQ(reader.U16(6), 0x1234);
    EXPECT_EQ(reader.U32(4), 0xFFFF1234u);
    EXPECT_EQ(reader.U64(0), 0x00018000FFFF1234ull);
    EXPECT_FALSE(reader.U8(8));
    EXPECT_FALSE(reader.U16(7));
    EXPECT_FALSE(reader.U32(5));
    EXPECT_FALSE(reader.U64(1));
    // The offset lies near the top of size_t, so offset plus width must be checked without
    // wrapping round to a small in-range position.
    EXPECT_FALSE(reader.U32(std::numeric_limits<std::size_t>::max() - 1));
}

TEST(IccReader, DecodesFixedPointNumbers) {
    // 0xFFFF8000 read as signed is -32768, and -32768 / 65536 = -0.5. Read unsigned, the same bits
    // give 65535.5.
    const std::uint8_t bytes[] = {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x01, 0x80, 0x00, 0x02, 0x80};
    const TIccReader reader(bytes, sizeof bytes);
    EXPECT_EQ(reader.S15Fixed16(0), -0.5);
    EXPECT_EQ(reader.U16Fixed16(0), 65535.5);
    EXPECT_EQ(reader.S15Fixed16(4), 1.5);
    EXPECT_EQ(reader.U8Fixed8(8), 2.5);
    EXPECT_FALSE(reader.U8Fixed8(9));
}

TEST(IccReader, SubViewsLieWhollyInside) {
    const TIccReader reader(Bytes8, sizeof Bytes8);
    const auto tail = reader.Sub(4, 4);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->U32(0), 0xFFFF1234u);
    EXPECT_FALSE(tail->U8(4));
    // An empty view that ends exactly at the end is allowed; the same view starting one byte later
    // is not.
    EXPECT_TRUE(reader.Sub(8, 0));
    EXPECT_FALSE(reader.Sub(4, 5));
    EXPECT_FALSE(reader.Sub(9, 0));
    EXPECT_FALSE(reader.Sub(1, std::numeric_limits<std::size_t>::max()));
    // Clipped trims to whatever remains instead of failing: from 6 with 100 requested it keeps 2
    // bytes, and from past the end it keeps none.
    EXPECT_EQ(reader.Clipped(6, 100).Size(), 2u);
    EXPECT_EQ(reader.Clipped(9, 1).Size(), 0u);
}

TEST(IccReader, NullDataIsEmpty) {
    const TIccReader reader(nullptr, 100);
    EXPECT_EQ(reader.Size(), 0u);
    EXPECT_FALSE(reader.U8(0));
}

TEST(IccReader, PositionsPastTheAddressRangeSaturate) {
    const std::uint64_t far = std::uint64_t{std::numeric_limits<std::size_t>::max()} + 9;
    // With a 64-bit size_t the sum wraps to 8, which is smaller than the maximum, so the test only
    // runs where size_t is narrower.
    if (far < std::numeric_limits<std::size_t>::max()) GTEST_SKIP() << "size_t holds every 64-bit position here";
    EXPECT_EQ(IccPosition(far), std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(IccPosition(12), 12u);
}

}  // namespace
