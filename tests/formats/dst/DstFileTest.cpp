/*
 * Checks the DST format in both directions: moves to three-byte records and back, and point lists
 * to whole files with header, label and body. The file tests write with WriteDst, then look at
 * header bytes, compare the body, or go back to points through DecodeDst and ReadExpStitches. The
 * header describes the points by their positions, while the records hold the differences between
 * neighbours. A randomised comparison at the end holds the two ways of decoding, through expanded
 * bytes and straight into points, to the same result.
 */
#include "formats/dst/DstFile.h"
#include "formats/dst/DstRecord.h"
#include "formats/exp/ExpFile.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>

#include <string>
#include <vector>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

CExpandedPoint At(int function, double x, double y)
{
    return CExpandedPoint(function, CPoint2D(x, y));
}

std::string Field(const Bytes& file, std::size_t at, std::size_t length)
{
    return std::string(file.begin() + at, file.begin() + at + length);
}

// For a written file the result still ends with the single byte 0x1A behind the end record, so its
// length is one more than a multiple of three.
Bytes Body(const Bytes& file)
{
    return Bytes(file.begin() + kDstHeaderSize, file.end());
}

TEST(DstRecord, EveryMoveWithinReachRoundTrips)
{
    for (int dx = -kDstMaxStep; dx <= kDstMaxStep; ++dx)
        for (int dy = -kDstMaxStep; dy <= kDstMaxStep; dy += 11) {
            const auto bytes = EncodeDstRecord(dx, dy, DstControl::kJump);
            const DstRecord r = DecodeDstRecord(bytes.data());
            ASSERT_EQ(r.dx, dx);
            ASSERT_EQ(r.dy, dy);
            ASSERT_EQ(r.kind, DstKind::Jump);
        }
    const std::uint8_t end[] = {0x00, 0x00, 0xF3};
    EXPECT_EQ(DecodeDstRecord(end).kind, DstKind::End);
}

TEST(DstFile, HeaderFields)
{
    const std::vector<CExpandedPoint> points = {At(0, 5, 3), At(0, -20, 40), At(1, -20, 40), At(0, 7, -9)};
    const Bytes file = WriteDst(points, "ROSE");
    EXPECT_EQ(Field(file, 0, 7), "LA:ROSE");
    EXPECT_EQ(file[7], 0);
    EXPECT_EQ(file[8], 0);
    EXPECT_EQ(file[9], ' ');
    // The count covers the four records made from the points; the leading jump and the end record
    // are left out.
    EXPECT_EQ(Field(file, 20, 10), "ST:      4");
    EXPECT_EQ(Field(file, 31, 6), "CO:  1");
    // The extents are distances from the origin without a sign: x runs from -20 to 7 and y from -9
    // to 40. AX and AY give the last point with its sign.
    EXPECT_EQ(Field(file, 38, 8), "+X:   07");
    EXPECT_EQ(Field(file, 47, 8), "-X:   20");
    EXPECT_EQ(Field(file, 56, 8), "+Y:   40");
    EXPECT_EQ(Field(file, 65, 8), "-Y:   09");
    EXPECT_EQ(Field(file, 74, 8), "AX:   +7");
    EXPECT_EQ(Field(file, 84, 8), "AY:   -9");
    EXPECT_EQ(Field(file, 94, 9), "MX:+    0");
    EXPECT_EQ(Field(file, 114, 9), "PD:******");
    for (std::size_t end : {19, 30, 37, 46, 55, 64, 73, 83, 93, 103, 113, 123})
        EXPECT_EQ(file[end], 0x0D) << end;
    EXPECT_EQ(file[82], 0);
    EXPECT_EQ(file[511], ' ');
    const Bytes body = Body(file);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 3), (Bytes{0x00, 0x00, 0x83}));
    EXPECT_EQ(Bytes(body.end() - 4, body.end()), (Bytes{0x00, 0x00, 0xF3, 0x1A}));
    EXPECT_EQ(ReadDstLabel(file), "ROSE");
}

TEST(DstFile, TheLabelKeepsSixteenCharactersOfTheMachinesCodePage)
{
    struct Case {
        const char* label;
        Bytes stored;
        const char* readBack;
    };
    const Case cases[] = {
        {"ROSE", {'R', 'O', 'S', 'E', 0, 0}, "ROSE"},
        // Two bytes of UTF-8 a letter, one byte a letter in the header, cut after sixteen letters.
        {"Röschen-Übergröße",
            {'R', 0xF6, 's', 'c', 'h', 'e', 'n', '-', 0xDC, 'b', 'e', 'r', 'g', 'r', 0xF6, 0xDF, 0x0D},
            "Röschen-Übergröß"},
        // A letter the code page lacks stands as a question mark.
        {"Łódź", {'?', 0xF3, 'd', '?', 0, 0}, "?ód?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Bytes file = WriteDst(std::vector{At(0, 10, 10)}, c.label, 6);
        // The label starts at byte 3, behind "LA:", and has 16 bytes up to the separator at 19. A
        // short one is followed by two zeros, a full one directly by 0x0D.
        EXPECT_EQ(Bytes(file.begin() + 3, file.begin() + 3 + static_cast<std::ptrdiff_t>(c.stored.size())), c.stored);
        EXPECT_EQ(ReadDstLabel(file), c.readBack);
    }
}

TEST(DstFile, TrimsAndLongMoves)
{
    const Bytes trimmed = Body(WriteDst(std::vector{At(32, 0, 0)}, "", 6));
    // The trim turns into six jumps of +1 and -1 in x by turns. They add up to nothing, so the
    // position afterwards is the one before the trim.
    const Bytes trimBody = {0x00, 0x00, 0x83, 0x01, 0x00, 0x83, 0x02, 0x00, 0x83, 0x01, 0x00, 0x83, 0x02, 0x00, 0x83,
        0x01, 0x00, 0x83, 0x02, 0x00, 0x83, 0x00, 0x00, 0xF3, 0x1A};
    EXPECT_EQ(trimmed, trimBody);

    DstSummary summary;
    const Bytes file = WriteDst(std::vector{At(0, 200, 0)}, "", 6, &summary);
    EXPECT_EQ(summary.records, 2);
    // The first three bytes of the body are the leading jump, so the records of the move start at
    // 3. The 200 units are split evenly and only the last part is a stitch, as a stitch halfway
    // would put the needle down where the design has none.
    const DstRecord jump = DecodeDstRecord(file.data() + kDstHeaderSize + 3);
    const DstRecord stitch = DecodeDstRecord(file.data() + kDstHeaderSize + 6);
    EXPECT_EQ(jump.kind, DstKind::Jump);
    EXPECT_EQ(jump.dx, 100);
    EXPECT_EQ(stitch.kind, DstKind::Stitch);
    EXPECT_EQ(stitch.dx, 100);

    // Far beyond two records, the move still lands where it should.
    std::vector<CExpandedPoint> back;
    ReadExpStitches(DecodeDst(Body(WriteDst(std::vector{At(0, 1000, -700)}, ""))), back);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back().GetPoint(), (IntPoint{1000, -700}));
}

TEST(DstFile, DesignsReadBackWithTheirMovesAndColourChanges)
{
    // No step exceeds 110 units, the largest being from 150 back to 40, so each point takes one
    // record and the lists can be compared index by index.
    const std::vector<CExpandedPoint> points
        = {At(0, 10, 10), At(0, 40, 10), At(4, 140, 60), At(0, 150, 60), At(1, 150, 60), At(0, 150, 20), At(0, 40, 20)};
    std::vector<CExpandedPoint> back;
    ASSERT_EQ(ReadExpStitches(DecodeDst(Body(WriteDst(points, "X"))), back), ExpReadFault::None);
    // The leading jump of nothing opens the file.
    ASSERT_EQ(back.size(), points.size() + 1);
    EXPECT_EQ(back[0].GetFunctionCode(), 4);
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i + 1].GetFunctionCode(), points[i].GetFunctionCode());
        EXPECT_EQ(back[i + 1].GetPoint(), points[i].GetPoint());
    }
}

TEST(DstFile, SequinsSwitchTheSequinMode)
{
    const std::vector<CExpandedPoint> points = {At(16, 10, 0), At(0, 10, 0), At(16, 20, 0), At(0, 20, 0), At(4, 50, 0)};
    const Bytes body = Body(WriteDst(points, ""));
    ASSERT_GE(body.size(), 9u);
    EXPECT_EQ(body[5], 0x43); // mode on before the first sequin
    EXPECT_EQ(DecodeDstRecord(body.data() + 6).kind, DstKind::Jump);
    int toggles = 0;
    // The bound leaves out the lone 0x1A at the end. Two toggles for two sequins also show that
    // the stitch between them does not switch the mode off.
    for (std::size_t at = 0; at + 3 <= body.size(); at += 3)
        toggles += DecodeDstRecord(body.data() + at).kind == DstKind::Sequin;
    EXPECT_EQ(toggles, 2); // and off again before the jump
}

TEST(DstFile, AHeldBackSequinKeepsTheColourChangeOrTrimAfterIt)
{
    for (const int function : {ExpandedFunction::ColorChange, ExpandedFunction::Trim}) {
        SCOPED_TRACE(function);
        // The sequin is followed at once by the colour change or trim on the same spot, with no
        // stitch between them. The stitches after it show that the position still carries on to
        // 40.
        const std::vector<CExpandedPoint> points
            = {At(0, 10, 0), At(16, 20, 0), At(function, 20, 0), At(0, 30, 0), At(0, 40, 0)};
        DstSummary summary;
        std::vector<CExpandedPoint> back;
        ASSERT_EQ(ReadExpStitches(DecodeDst(Body(WriteDst(points, "", 2, &summary))), back), ExpReadFault::None);
        EXPECT_EQ(summary.colorChanges, function == ExpandedFunction::ColorChange ? 1 : 0);
        const auto colourChanges
            = std::count_if(back.begin(), back.end(), [](const CExpandedPoint& p) { return p.GetFunctionCode() & 1; });
        EXPECT_EQ(colourChanges, summary.colorChanges);
        ASSERT_FALSE(back.empty());
        EXPECT_EQ(back.back().GetPoint(), (IntPoint{40, 0}));
    }
}

/// Reading records straight into points must give what reading their ".exp" form gives, stitch for stitch.
TEST(DstFile, PointsDecodedStraightFromRecordsMatchTheirExpandedForm)
{
    std::mt19937 random(7);
    // Control bytes of every kind: stitches, jumps, colour changes, sequin toggles and the end record.
    const std::uint8_t controls[] = {0x03, 0x83, 0xC3, 0x43, 0x23, 0x97, 0xF3};
    std::vector<Bytes> cases = {{}, {0x00, 0x00}, Body(WriteDst(std::vector{At(0, 1000, -700)}, ""))};
    for (int n = 0; n < 200; ++n) {
        // Up to two spare bytes after the whole records cover input that ends inside a record.
        Bytes records(3 * (random() % 400) + random() % 3);
        for (std::size_t i = 0; i < records.size(); ++i)
            records[i] = static_cast<std::uint8_t>(random());
        // The third byte holds both move and control bits, and the mask 0x3C keeps the random move
        // bits. A random 0x7D becomes 0x3C, and with the control 0x83 the record ends in 0xBF.
        for (std::size_t i = 2; i < records.size(); i += 3)
            records[i] = static_cast<std::uint8_t>((records[i] & 0x3C) | controls[random() % std::size(controls)]);
        cases.push_back(records);
    }
    // Always the largest move up: the position leaves the ".exp" range and nothing is read.
    constexpr std::size_t kClimb = 3 * 300;
    cases.push_back(Bytes(kClimb, 0));
    for (std::size_t i = 0; i < kClimb; i += 3)
        cases.back()[i + 2] = 0x27;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        // Both lists start with one point, so the test also sees that decoding appends and that a
        // failure leaves earlier points alone.
        std::vector<CExpandedPoint> expected = {At(0, 1, 2)}, direct = {At(0, 1, 2)};
        const bool inRange = ReadExpStitches(DecodeDst(cases[c]), expected) == ExpReadFault::None;
        EXPECT_EQ(DecodeDstPoints(cases[c], direct), inRange);
        ASSERT_EQ(direct.size(), expected.size());
        for (std::size_t i = 0; i < direct.size(); ++i) {
            EXPECT_EQ(direct[i].GetFunctionCode(), expected[i].GetFunctionCode());
            EXPECT_EQ(direct[i].GetPoint2D().x, expected[i].GetPoint2D().x);
            EXPECT_EQ(direct[i].GetPoint2D().y, expected[i].GetPoint2D().y);
        }
    }
    std::vector<CExpandedPoint> none;
    // The climb is checked once more by itself, since the loop above only asks that both ways
    // agree, not that this case fails.
    EXPECT_FALSE(DecodeDstPoints(cases.back(), none));
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace corvantia
