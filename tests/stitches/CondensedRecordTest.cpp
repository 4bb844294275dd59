/*
 * Builds condensed stitch records and compares the five bytes they pack and the text they show
 * with written-out values. A table-driven test covers the function records: a factory makes the
 * record, GetBytes is compared first, then GetDisplayText runs on a preset string. Two further
 * tests check the coordinate record and the static helpers that round numbers and split them into
 * seven-bit parts, the same split that many table rows show.
 */
#include "stitches/condensed/DavFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace corvantia {
namespace {

// One row of the table: how to build a record and what it must give back. The row holds a factory
// and not a record, so that the loop can build the record under that row's trace.
struct RecordCase {
    const char* name;
    std::function<std::unique_ptr<CEmbData>()> make;
    // A marker byte (0x87, or 0x86 for the CDav86 kinds), the function code, then three data
    // bytes.
    CEmbData::Bytes bytes;
    // The value "unchanged" stands for a record that leaves the caller's string as it was.
    const char* text;
};

// Captures the arguments by value, so the factory can still run after this call has returned. The
// pointer to T converts to a pointer to CEmbData, which lets records of different classes share
// one table.
template <class T, class... Args> std::function<std::unique_ptr<CEmbData>()> Make(Args... args)
{
    return [=] { return std::make_unique<T>(args...); };
}

TEST(CondensedRecords, PackTheirBytesAndNameThemselves)
{
    // Numbers are cut in different ways. A seven-bit split turns the angle 45.0, in tenths 450,
    // into 3 and 66 (3 x 128 + 66), while CDavFunc80 splits into whole bytes, so 300 becomes 1 and
    // 44. Density 1.25 is 12.5 tenths: CDavFunc07_00 truncates to 12, CDavFunc19 rounds to 13. A
    // length of 20000 keeps its low 14 bits, 3616. CDavFunc39 holds 20.0 as 20000 thousandths:
    // type 1 shifted left by two, plus bits 14 and 15, here 1, gives 5; then 0x1C and 0x20 follow.
    const RecordCase cases[] = {
        {"jump", Make<CDavFunc06>(), {0x87, 6, 0, 0, 0}, "Jump Stitch"},
        {"density truncates", Make<CDavFunc07_00>(0, 1.25), {0x87, 7, 0, 0, 12}, "Density"},
        {"stitch length", Make<CDavFunc07_20>(3), {0x87, 7, 20, 0, 30}, "St Len"},
        {"angle", Make<CDavFunc07_21>(45.0), {0x87, 7, 21, 3, 66}, "Angle"},
        {"bean", Make<CDavFunc08>(), {0x87, 8, 0, 0, 0}, "Bean Stitch"},
        {"needle up", Make<CDavFunc09>(), {0x87, 9, 0, 0, 0}, "Needle Up"},
        {"normal", Make<CDavFunc10>(), {0x87, 10, 0, 0, 0}, "Normal Stitch"},
        {"reset fill", Make<CDavFunc11>(), {0x87, 11, 0, 0, 0}, "Reset Fill"},
        {"12", Make<CDavFunc12>(), {0x87, 12, 0, 0, 0}, "CEmbData"},
        {"13", Make<CDavFunc13>(0x1FF, 0x2AB), {0x87, 13, 0xFF, 0xAB, 0}, "CEmbData"},
        {"14", Make<CDavFunc14>(), {0x87, 14, 0, 0, 0}, "CEmbData"},
        {"15", Make<CDavFunc15>(), {0x87, 15, 0, 0, 0}, "CEmbData"},
        {"16", Make<CDavFunc16>(0xFF), {0x87, 16, 0x7F, 0, 0}, "CEmbData"},
        {"17", Make<CDavFunc17>(5), {0x87, 17, 5, 0, 0}, "CEmbData"},
        {"18", Make<CDavFunc18>(2, 1, 1, 99), {0x87, 18, 2, 0, 7}, "CEmbData"},
        {"density rounds half up", Make<CDavFunc19>(0, 1.25), {0x87, 19, 0, 0, 13}, "Density"},
        {"stitch length 450", Make<CDavFunc20>(1, 45), {0x87, 20, 1, 3, 66}, "Stitch Length"},
        {"special", Make<CDavFunc21>(4), {0x87, 21, 4, 0, 0}, "Special Stitch"},
        {"22", Make<CDavFunc22>(4), {0x87, 22, 4, 0, 0}, "CEmbData"},
        {"18-bit mode 1", Make<CDavFunc23>(1, 0x12345), {0x87, 23, 0x04 | 0, 0x46, 0x45}, "unchanged"},
        {"part line", Make<CDavFunc24>(1, 2, 0x83), {0x87, 24, 1, 2, 3}, "Part Ln Seq"},
        {"max length loses top bits", Make<CDavFunc25>(20000), {0x87, 25, 20, 3616 >> 7, 3616 & 0x7F}, "Max St Len"},
        {"singleline on", Make<CDavFunc26>(21, 1), {0x87, 26, 0, 21, 1}, "Singleline on"},
        {"singleline right", Make<CDavFunc26>(22, 2), {0x87, 26, 0, 22, 2}, "Singleline right"},
        {"retrace", Make<CDavFunc26>(23, 0), {0x87, 26, 0, 23, 0}, "Retrace Off"},
        {"advanced column", Make<CDavFunc26>(24, 1), {0x87, 26, 0, 24, 1}, "Advanced Column On"},
        {"switch kept", Make<CDavFunc26>(7, 1), {0x87, 26, 0, 7, 1}, "unchanged"},
        {"switch unknown", Make<CDavFunc26>(30, 1), {0x87, 26, 0, 30, 1}, "Unknown Function"},
        {"origin", Make<CDavFunc29>(), {0x87, 29, 0, 0, 0}, "Return To Origin"},
        {"lock", Make<CDavFunc30>(), {0x87, 30, 0, 0, 0}, "Lock Stitch"},
        {"32 type 9 clamps", Make<CDavFunc32>(9, 347.0), {0x87, 32, 9, 1900 >> 7, 1900 & 0x7F}, "CDavFunc32"},
        {"32 type 9 low", Make<CDavFunc32>(9, 14.0), {0x87, 32, 9, 0, 100}, "CDavFunc32"},
        {"32 type 10 rounds", Make<CDavFunc32>(10, 155.0), {0x87, 32, 10, 1600 >> 7, 1600 & 0x7F}, "CDavFunc32"},
        {"32 width", Make<CDavFunc32>(18, 300.0), {0x87, 32, 18, 2, 44}, "Singleline width: 300"},
        {"32 hundredths", Make<CDavFunc32>(0, 1.23), {0x87, 32, 0, 0, 123}, "CDavFunc32"},
        {"32 type 17", Make<CDavFunc32>(17, 5.0), {0x87, 32, 17, 0, 0}, "CDavFunc32"},
        {"34", Make<CDavFunc34>(1, static_cast<char>(0xF0)), {0x87, 34, 1, 0, 0xF0}, "CEmbData"},
        {"35", Make<CDavFunc35>(0x85), {0x87, 35, 0, 5, 0}, "CEmbData"},
        {"39 thousandths", Make<CDavFunc39>(1, 20.0), {0x87, 39, 4 | 1, 0x1C, 0x20}, "unchanged"},
        {"39 whole", Make<CDavFunc39>(2, 5.0), {0x87, 39, 8, 0, 5}, "unchanged"},
        {"39 other type", Make<CDavFunc39>(8, 5.0), {0x87, 39, 0, 0, 0}, "unchanged"},
        {"color change", Make<CDavFunc45>(), {0x87, 45, 0, 0, 0}, "Color Change"},
        {"46", Make<CDavFunc46>(1, 'a', 0x81), {0x87, 46, 1, 'a', 1}, "CEmbData"},
        {"53", Make<CDavFunc53>(6), {0x87, 53, 6, 0, 0}, "CEmbData"},
        {"71", Make<CDavFunc71>(2.5), {0x87, 71, 4, 0, 25}, "CEmbData"},
        {"start fill", Make<CDavFunc80>(0, 0x1234), {0x87, 0x80, 0, 0x12, 0x34}, "Start Complex Fill Type 4660"},
        {"fill outline", Make<CDavFunc80>(1, 300), {0x87, 0x80, 1, 1, 44}, "CF Outline 300"},
        {"fill other", Make<CDavFunc80>(2, 300), {0x87, 0x80, 2, 1, 44}, "unchanged"},
        {"underlay drops bit 7", Make<CDavFunc81>(0x1FF), {0x87, 0x81, 0, 1, 0x7F}, "CF Underlay"},
        {"exit", Make<CDavFunc83>(2), {0x87, 0x83, 0, 0, 0x7A}, "CF Exit"},
        {"entry", Make<CDavFunc83>(1), {0x87, 0x83, 0, 0, 0x79}, "CF Entry"},
        {"83 plain", Make<CDavFunc83>(0), {0x87, 0x83, 0, 0, 0x78}, "unchanged"},
        {"end fill", Make<CDavFunc84>(), {0x87, 0x84, 0, 0, 0}, "End Complex Fill"},
        {"side", Make<CDavFunc85>(2), {0x87, 85, 0, 0, 2}, "Side 2"},
        {"127", Make<CDavFunc127>(0x80), {0x87, 127, 0, 0, 0}, "CEmbData"},
        {"fill data", Make<CDav86Func>(), {0x86, 0, 0, 0, 0}, "CF Data"},
        {"fill density", Make<CDav86Func07>(8, 1, 5), {0x86, 7, 8, 1, 5}, "CF Density 13.3"},
        {"fill length", Make<CDav86Func07>(20, 0, 35), {0x86, 7, 20, 0, 35}, "CF Stitch Length 4"},
        {"fill angle", Make<CDav86Func07>(21, 3, 66), {0x86, 7, 21, 3, 66}, "Angle 45"},
        {"fill silent", Make<CDav86Func07>(2, 0, 1), {0x86, 7, 2, 0, 1}, "unchanged"},
        {"fill other", Make<CDav86Func07>(), {0x86, 7, 0, 0, 0}, "CDav86Func07"},
        {"fill part line", Make<CDav86Func24>(), {0x86, 24, 0, 0, 0}, "CF Part Line Sequence"},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = c.make();
        EXPECT_EQ(record->GetBytes(), c.bytes);
        // Set anew for each record, so a text left over from the row before cannot pass for this
        // one's.
        std::string text = "unchanged";
        record->GetDisplayText(text);
        // Some texts undo the packing: for CDav86Func07 the bytes 1 and 5 are 1 x 128 + 5 = 133
        // tenths, shown as 13.3, and a length of 35 tenths is shown as 4.
        EXPECT_EQ(text, c.text);
    }
}

TEST(CondensedRecords, StitchRecordHoldsSignedBigEndianCoordinates)
{
    // 0x81 is the marker 1 with bit 7 set. Both coordinates follow with the high byte first, so -1
    // gives 0xFF, 0xFF and 0x1234 gives 0x12, 0x34.
    const CCondensedPoint point(static_cast<char>(0x81), -1, 0x1234);
    EXPECT_EQ(point.GetBytes(), (CEmbData::Bytes{0x81, 0xFF, 0xFF, 0x12, 0x34}));
    // The two 0xFF bytes must be widened with their sign; read as unsigned they would give 65535.
    EXPECT_EQ(point.GetX(), -1);
    EXPECT_EQ(point.GetPoint(), (IntPoint{-1, 0x1234}));
    std::string text;
    point.GetDisplayText(text);
    EXPECT_EQ(text, "Mk 1, -1, 4660");
    // Without bit 7, 0x86 is 6, which is reported as bad in place of the coordinates. The string
    // still holds the earlier text, so the call must replace it and not add to it.
    CCondensedPoint(0x86, IntPoint{1, 2}).GetDisplayText(text);
    EXPECT_EQ(text, "Bad Mk data - 6");
    // The base record answers with its own class name, the same text that the table expects for a
    // good number of its function records.
    CEmbData().GetDisplayText(text);
    EXPECT_EQ(text, "CEmbData");
}

TEST(CondensedRecords, RoundOffAndPackingHelpers)
{
    EXPECT_EQ(CDavFunc::dRoundOff(0, 12.5), 13.0);
    // 1.005 has no exact binary form: times 100 it falls just under 100.5, so the result is 1.0
    // and not 1.01. The expected value therefore repeats the calculation.
    EXPECT_EQ(CDavFunc::dRoundOff(2, 1.005), std::floor(1.005 * 100 + 0.5) / 100);
    // The expected factor is ten to the power -5 although -9 is passed; floor(0.50005) is 0, so
    // the result is 0.
    EXPECT_EQ(CDavFunc::dRoundOff(-9, 5.0), std::floor(5.0 * 0.00001 + 0.5) / 0.00001);
    // 450 is 3 x 128 + 66. The two seven-bit parts come back in separate bytes, giving 834.
    EXPECT_EQ(CDavFunc::nConvert16BitsTo14Bits(450), (3 << 8) | 66);
    std::array<std::uint8_t, 3> packed{};
    CDavFunc::vConvert16BitsTo18Bits(0x3FFFF, packed);
    // The last byte holds just bits 14 and 15, so bits 16 and 17 of 0x3FFFF are lost. The same cut
    // leaves 0x12345 in the table without top bits: its first data byte is 4, the mode 1 shifted
    // left by two.
    EXPECT_EQ(packed, (std::array<std::uint8_t, 3>{0x7F, 0x7F, 3}));
}

} // namespace
} // namespace corvantia
