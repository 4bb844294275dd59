/*
 * Exercises the analysed block record from its defaults through validation, transformation and
 * storage, and the mapping between stitch codes and needles. A new block is a single stitch;
 * setting a kind gives it parameters and geometry, so the tests do that before they touch either
 * or read a stored form. Geometry keeps its points in flat lists, with a parallel list of group
 * sizes that has to agree with them. The storage tests write a block to a byte sink and read it
 * back into a fresh one, then damage the bytes and expect a read error.
 */
#include "platform/io/ByteReader.h"
#include "tools/blockconverter/records/AnalysedBlock.h"
#include "tools/blockconverter/records/ByteSink.h"
#include "tools/blockconverter/records/StitchCodes.h"

#include <gtest/gtest.h>

using namespace corvantia::kestrol;

namespace {

// Appends the points and their count together, so that consecutive stretches of the flat list
// match the sizes. The squared y makes the points bend, the flag alternates, and the spare byte
// stays 0 so that points compare equal after a round trip.
void AddGroup(PointList& points, SizeList& sizes, int count, float x0)
{
    for (int i = 0; i < count; ++i)
        points.push_back({x0 + float(i), float(i * i), std::uint8_t(i % 2), 0});
    sizes.push_back(count);
}

TEST(AnalysedBlock, NewRecordsCarryTheirDefaults)
{
    AnalysedBlock block;
    EXPECT_EQ(block.tag, -1);
    EXPECT_EQ(block.params, nullptr);
    block.SetKind(AnalysedBlock::kFillArea);
    ASSERT_NE(block.params, nullptr);
    ASSERT_NE(block.geometry, nullptr);
    const StitchParams& p = *block.params;
    EXPECT_EQ(p.StitchKind(), 1);
    EXPECT_EQ(p.Spacing(), 5.0f);
    EXPECT_EQ(p.Length(), 25.0f);
    // The accessors take byte offsets into the parameter bytes.
    EXPECT_EQ(p.Int16At(126), 400);
    EXPECT_EQ(p.FloatAt(70), 17.0f);
    EXPECT_EQ(p.Int16At(152), 30);
    // A byte without a default of its own is zero.
    EXPECT_EQ(p.bytes[60], 0);
}

TEST(AnalysedBlock, ValidateKeepsGroupsLargeEnoughToSew)
{
    struct Case {
        std::uint16_t kind;
        std::vector<int> groups;
        int valid;
        std::vector<int> kept;
    };
    // Groups that are too small are removed and the block is valid if one remains: a run with
    // groups of 2, 5 and 3 keeps the 5. A fill group needs 4 points and a column group 2 rungs.
    // Kind 7 is refused, but its group is not removed.
    const Case cases[]{
        {AnalysedBlock::kFillArea, {3}, 0, {}},
        {AnalysedBlock::kFillArea, {4}, 1, {4}},
        {AnalysedBlock::kRun, {2, 5, 3}, 1, {5}},
        {AnalysedBlock::kColumn, {1}, 0, {}},
        {AnalysedBlock::kColumn, {2}, 1, {2}},
        {7, {5}, 0, {5}},
    };
    for (const Case& c : cases) {
        AnalysedBlock block;
        block.SetKind(c.kind);
        BlockGeometry& g = *block.geometry;
        for (int size : c.groups) {
            if (c.kind == AnalysedBlock::kColumn) {
                // The rungs can stay blank, since the expected outcome depends on how many there
                // are.
                g.rungs.resize(g.rungs.size() + std::size_t(size));
                g.rungCount.push_back(size);
            } else {
                AddGroup(g.points, g.contourSizes, size, 0);
            }
        }
        EXPECT_EQ(block.Validate(), c.valid) << "kind " << c.kind;
        const SizeList& kept = c.kind == AnalysedBlock::kColumn ? g.rungCount : g.contourSizes;
        EXPECT_EQ(kept, SizeList(c.kept.begin(), c.kept.end())) << "kind " << c.kind;
    }
    // A block whose kind was never set has no groups to check and counts as valid.
    AnalysedBlock single;
    EXPECT_EQ(single.Validate(), 1);
}

TEST(AnalysedBlock, TransformMirrorsScalesRotatesAndScalesItsLengths)
{
    AnalysedBlock block;
    block.SetKind(AnalysedBlock::kRun);
    block.geometry->points.push_back({7, 3, 0, 0});
    block.geometry->entryPoint = {7, 3};
    block.stitches.push_back({7, 3, 0, 0});
    block.params->SetInt16At(90, 15);
    block.params->SetInt16At(92, -5);
    // The angle is 0, the factors are 1.5 across and 0.5 up, x is mirrored and the centre is (5,
    // 5). So x goes 7, 3, 5 - 2 * 1.5 = 2, and y goes from 3 to 5 - 2 * 0.5 = 4.
    block.Transform(0.0, 1.5, 0.5, true, false, 5, 5);
    EXPECT_EQ(block.geometry->points[0].x, 2.0f) << "mirrored to 3, then scaled about 5";
    EXPECT_EQ(block.geometry->points[0].y, 4.0f);
    EXPECT_EQ(block.stitches[0].x, 7.0f) << "stitches stay";
    // The stored lengths follow the first factor, 1.5: 15 becomes 22.5 and then 23, and -5 becomes
    // -7.5 and then -8.
    EXPECT_EQ(block.params->Int16At(90), 23) << "22.5 rounds away from zero";
    EXPECT_EQ(block.params->Int16At(92), -8);
    // Translating moves the stitches as well, unlike the transformation. The entry point went from
    // 7 to 2 before and now reaches 3.
    block.Translate(1, 1);
    EXPECT_EQ(block.geometry->entryPoint.x, 3.0f);
    EXPECT_EQ(block.stitches[0].x, 8.0f);
}

TEST(AnalysedBlock, MaxCoordinatesNeverBelowZeroButForASingleStitch)
{
    AnalysedBlock single;
    single.position = {-4, -6};
    EXPECT_EQ(single.MaxCoordinates(), (FloatPoint{-4, -6}));
    AnalysedBlock column;
    column.SetKind(AnalysedBlock::kColumn);
    // The largest x among the rung ends is -1, yet the answer is 0, because the maximum starts
    // from zero. The largest y, 8, is above that and stays.
    column.geometry->rungs.push_back({-5, -5, -1, 8, 0, 0, 0});
    EXPECT_EQ(column.MaxCoordinates(), (FloatPoint{0, 8}));
}

TEST(AnalysedBlock, StoredFormRoundTrips)
{
    AnalysedBlock block;
    block.SetKind(AnalysedBlock::kFillArea);
    block.tag = 12;
    BlockGeometry& g = *block.geometry;
    g.entryPoint = {1, 2};
    g.exitPoint = {3, 4};
    AddGroup(g.points, g.contourSizes, 5, 0);
    AddGroup(g.points, g.contourSizes, 4, 50);
    g.rungs.push_back({0, 0, 10, 10, 1, 0, 0});
    g.rungCount.push_back(1);
    AddGroup(g.listA, g.listASizes, 2, 9);
    // The empty name has to come back as an entry of its own, or the list would shrink.
    g.namesA = {"first", ""};
    g.pairs = {{1.5f, 2.5f}};
    g.text = "note";
    block.params->SetSpacing(3.5f);
    // Writing keeps this zero; the replacement by the value at offset 24 shows up after reading.
    block.params->SetInt16At(152, 0);
    block.stitches = {{1, 1, 0, 7}, {2, 2, 1, 0}};

    for (bool withStitches : {true, false}) {
        ByteSink sink;
        block.Write(sink, withStitches);
        corvantia::ByteReader reader(sink.Data());
        AnalysedBlock back;
        // The fresh block gets its kind before reading, while the tag comes from the stored bytes.
        back.SetKind(AnalysedBlock::kFillArea);
        back.Read(reader);
        // Read is not told whether stitches were written. Reaching the exact end in both passes
        // shows that the stored form says so itself.
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_EQ(back.tag, 12);
        EXPECT_EQ(back.params->Spacing(), 3.5f);
        EXPECT_EQ(back.params->Int16At(152), 30) << "0 at offset 152 takes the value at 24";
        EXPECT_EQ(back.geometry->points, g.points);
        EXPECT_EQ(back.geometry->contourSizes, g.contourSizes);
        EXPECT_EQ(back.geometry->rungs[0].leftMark, 1);
        EXPECT_EQ(back.geometry->listA, g.listA);
        EXPECT_EQ(back.geometry->namesA, g.namesA);
        EXPECT_EQ(back.geometry->pairs, g.pairs);
        EXPECT_EQ(back.geometry->text, "note");
        if (withStitches) {
            ASSERT_EQ(back.stitches.size(), 2u);
            EXPECT_EQ(back.stitches[0], (StitchPoint{1, 1, 0, 0})) << "the spare byte is not stored";
        } else {
            EXPECT_TRUE(back.stitches.empty());
        }
    }
}

TEST(AnalysedBlock, DamagedStoredFormsAreRefused)
{
    AnalysedBlock block;
    block.SetKind(AnalysedBlock::kRun);
    // 259 characters are the longest text that reads back. With one more, writing still goes
    // through and reading throws.
    block.geometry->text = std::string(259, 'x');
    ByteSink sink;
    block.Write(sink, true);
    {
        corvantia::ByteReader reader(sink.Data());
        AnalysedBlock back;
        back.SetKind(AnalysedBlock::kRun);
        EXPECT_NO_THROW(back.Read(reader));
    }
    block.geometry->text.push_back('y');
    ByteSink longer;
    block.Write(longer, true);
    corvantia::ByteReader reader(longer.Data());
    AnalysedBlock back;
    back.SetKind(AnalysedBlock::kRun);
    EXPECT_THROW(back.Read(reader), corvantia::ReadError);

    // A group size that reaches past the record's end is refused before anything is allocated for it.
    std::vector<std::uint8_t> bytes = sink.Data();
    // The contour count follows 2 bytes, the parameters and 16 more bytes. It is 0 in this record,
    // so setting its low byte to 1 announces one group, and the four inserted bytes give that
    // group the size 0x7fffffff, low byte first.
    const std::size_t sizesAt = 2 + StitchParams::kSize + 16;
    bytes[sizesAt] = 1;
    bytes.insert(bytes.begin() + std::ptrdiff_t(sizesAt + 4), {0xff, 0xff, 0xff, 0x7f});
    corvantia::ByteReader damaged(bytes);
    AnalysedBlock broken;
    broken.SetKind(AnalysedBlock::kRun);
    EXPECT_THROW(broken.Read(damaged), corvantia::ReadError);
}

TEST(StitchCodes, Needles)
{
    struct Case {
        int code, needle, isNeedle;
    };
    // Codes 20 and 60 belong to no needle, yet the lookup answers 1 for them as it does for code
    // 9. The separate check is what tells a real needle 1 from this fallback.
    for (const Case& c : {Case{9, 1, 1}, Case{19, 11, 1}, Case{20, 1, 0}, Case{26, 13, 1}, Case{45, 15, 1},
             Case{50, 20, 1}, Case{60, 1, 0}}) {
        EXPECT_EQ(NeedleOfCode(c.code), c.needle) << c.code;
        EXPECT_EQ(IsNeedleCode(c.code), c.isNeedle) << c.code;
    }
    // The codes are not one continuous range: needle 11 is 19, needle 12 is 25 and needle 16 is
    // 46. The loop therefore tries each needle in both directions.
    for (int needle = 1; needle <= kNeedleCount; ++needle)
        EXPECT_EQ(NeedleOfCode(CodeOfNeedle(needle)), needle);
    EXPECT_EQ(CodeOfNeedle(16), 46);
    EXPECT_EQ(CodeOfNeedle(12), 25);
    // Needle numbers outside 1 to 20 fall back to the code of needle 1.
    EXPECT_EQ(CodeOfNeedle(0), 9);
    EXPECT_EQ(CodeOfNeedle(21), 9);
    EXPECT_EQ(IsOtherFunctionCode(53), 0);
    EXPECT_EQ(IsOtherFunctionCode(119), 1);
}

} // namespace
