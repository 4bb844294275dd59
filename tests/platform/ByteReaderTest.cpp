#include "platform/io/ByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace corvantia;

TEST(ByteReader, ReadsFieldsInBothByteOrders)
{
    const std::vector<std::uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xff, 0xfe};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.ReadU16LE(), 0x0201);
    EXPECT_EQ(reader.ReadU16BE(), 0x0304);
    EXPECT_EQ(reader.ReadU32LE(), 0x08070605u);
    EXPECT_EQ(reader.ReadI16LE(), -257);
    EXPECT_TRUE(reader.AtEnd());

    ByteReader again(bytes);
    EXPECT_EQ(again.ReadU64BE(), 0x0102030405060708ull);
    again.Seek(0);
    EXPECT_EQ(again.ReadU64LE(), 0x0807060504030201ull);
}

TEST(ByteReader, DoublesKeepEveryBit)
{
    // 1.5 as IEEE 754: 0x3FF8000000000000.
    const std::vector<std::uint8_t> little = {0, 0, 0, 0, 0, 0, 0xf8, 0x3f};
    const std::vector<std::uint8_t> big = {0x3f, 0xf8, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ByteReader(little).ReadF64LE(), 1.5);
    EXPECT_EQ(ByteReader(big).ReadF64BE(), 1.5);
}

TEST(ByteReader, ShortDataThrowsAndSaysWhere)
{
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    ByteReader reader(bytes);
    reader.ReadU16LE();
    try {
        reader.ReadU32LE();
        FAIL() << "read past the end";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.Offset(), 2u);
        EXPECT_NE(std::string(error.what()).find("1 left"), std::string::npos) << error.what();
    }
    // A failed read consumes nothing.
    EXPECT_EQ(reader.Position(), 2u);
    EXPECT_EQ(reader.ReadU8(), 3);
    EXPECT_THROW(reader.ReadU8(), ReadError);
    EXPECT_THROW(reader.Seek(4), ReadError);
    EXPECT_NO_THROW(reader.Seek(3));
}

TEST(ByteReader, CountsAreCheckedAgainstWhatIsLeft)
{
    const std::vector<std::uint8_t> bytes(12);
    ByteReader reader(bytes);
    EXPECT_NO_THROW(reader.CheckCount(3, 4));
    EXPECT_THROW(reader.CheckCount(4, 4), ReadError);
    // A count that would overflow a multiplication is still refused.
    EXPECT_THROW(reader.CheckCount(0xffffffffffffffffull, 8), ReadError);
    EXPECT_NO_THROW(reader.CheckCount(1000000, 0));
    EXPECT_THROW(reader.ReadBytes(13), ReadError);
}

TEST(ByteReader, FixedStringsStopAtTheirFirstNul)
{
    const std::vector<std::uint8_t> bytes = {'A', 'B', 0, 'x', 'C', 'D'};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.ReadFixedString(4), "AB");
    EXPECT_EQ(reader.ReadFixedString(2), "CD");
}
