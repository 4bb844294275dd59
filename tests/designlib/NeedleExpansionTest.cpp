/*
 * Tests how one run of stitches is copied under the needles that a pattern marks as active. The
 * tests write small needle files byte by byte, find the widest pattern a program selects, read one
 * pattern against that width and turn it into a NeedleState. EmitStitchRun then lays the copies
 * into a design group, advancing the state and the position that the caller passes in, so a later
 * run carries on from where the last one ended.
 */
#include "designlib/shc/NeedleExpansion.h"

#include "colors/Oru4Palette.h"
#include "designlib/shc/ShcPatternFile.h"
#include "document/DesignImage.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace corvantia::designlib {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

// A record is 128 bytes: a count, high byte first, then 126 bytes of needle bits, lowest bit
// first. Needles count from 1 to 1008. Needle 11 gives 10 / 8 = 1 and 10 % 8 = 2, so it sets bit 2
// of byte 3.
Bytes SideRecord(int count, std::initializer_list<int> needles)
{
    Bytes record(128, 0);
    record[0] = static_cast<std::uint8_t>(count >> 8);
    record[1] = static_cast<std::uint8_t>(count & 0xFF);
    for (int needle : needles)
        record[2 + (needle - 1) / 8] |= static_cast<std::uint8_t>(1 << ((needle - 1) % 8));
    return record;
}

// Records lie back to back and pattern n is read from record n, so the lists below begin with an
// empty record 0 to put pattern 1 at byte 128.
void WriteSide(const std::filesystem::path& path, std::initializer_list<Bytes> records)
{
    std::ofstream out(path, std::ios::binary);
    for (const Bytes& record : records)
        out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
}

/// A program that selects the patterns.
Bytes Selecting(std::initializer_list<int> patterns)
{
    // Each selection takes five bytes with the pattern number high byte first, so pattern 2
    // becomes FE 00 02 00 01.
    Bytes program;
    for (int p : patterns)
        program.insert(program.end(), {0xFE, static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p), 0, 1});
    return program;
}

// A pattern without needles falls back to needle 1, as front() on an empty list is undefined.
NeedleState StateFor(const NeedlePattern& pattern)
{
    NeedleState state;
    state.activeNeedles = pattern.needles;
    state.patternCount = pattern.count;
    state.repeats = pattern.repeats;
    state.firstNeedle = pattern.needles.empty() ? 1 : pattern.needles.front();
    return state;
}

/// A run of two stitches: 10 to the right, then 10 up.
std::vector<CExpandedPoint> TwoStitchRun()
{
    // The points are steps from the one before, not positions, so the run ends at (10, 10) from
    // its start.
    return {CExpandedPoint(0, CPoint2D(10, 0)), CExpandedPoint(0, CPoint2D(0, 10))};
}

/// The x of every copy's first point, the run having two points per copy.
std::vector<double> CopyStarts(const CDesign& group)
{
    // Copies are counted by point, not by object, because one stitch object can hold several
    // copies. Children of other classes are skipped.
    std::vector<double> starts;
    for (const auto& child : group.Children())
        if (const auto* stitches = dynamic_cast<const CExpStitch*>(child.get()))
            for (std::size_t i = 0; i < stitches->m_stitches.size(); i += 2)
                starts.push_back(stitches->m_stitches[i].GetPoint2D().x);
    return starts;
}

TEST(NeedleExpansion, TheDefaultPatternLaysEveryRunOnceUnderEachOfItsThirtyThreeNeedles)
{
    TempFolder folder;
    ASSERT_TRUE(CBelrodSHCFile().Write({}, folder / "DEFAULT.PAT"));
    const auto side = NeedleFilePath(folder / "DEFAULT.PAT");
    const std::optional<int> widest = FindWidestPattern(Selecting({1}), side);
    // Stops the test here if no width was found, since the optional is dereferenced next.
    ASSERT_EQ(widest, 257);
    const auto pattern = ReadNeedlePattern(side, 1, *widest);
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->count, 257);
    EXPECT_EQ(pattern->repeats, 1);
    ASSERT_EQ(pattern->needles.size(), 33u);

    NeedleState state = StateFor(*pattern);
    CDesign group;
    NeedlePosition position;
    std::vector<CExpandedPoint> run = TwoStitchRun();
    std::vector<CExpandedPoint> converted;
    EmitStitchRun(run, converted, group, state, position, false, 0);
    const std::vector<double> starts = CopyStarts(group);
    ASSERT_EQ(starts.size(), 33u);
    // The 33 needles stand 8 apart from 1 to 257, and neighbouring needles are 271 units apart, so
    // the copies step by 8 * 271 = 2168.
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_DOUBLE_EQ(starts[i], 10 + 2168.0 * static_cast<double>(i)) << i;
    EXPECT_EQ(state.previousNeedle, 257);
    EXPECT_EQ(position.x, 10 + 2168 * 32);
    // Each copy starts at the same height, so y ends one run up and not 33.
    EXPECT_EQ(position.y, 10);
    EXPECT_TRUE(run.empty());
}

TEST(NeedleExpansion, APatternRepeatsAcrossTheWidestPatternOfTheProgram)
{
    TempFolder folder;
    const auto side = folder / "REPEAT.npf";
    // Pattern 1 spans 4 needles and the widest spans 12, so it repeats 12 / 4 = 3 times. Needles 1
    // and 3 recur 4 and 8 places further on, as 5, 7, 9 and 11.
    WriteSide(side, {SideRecord(0, {}), SideRecord(4, {1, 3}), SideRecord(12, {1, 2, 3})});
    const std::optional<int> widest = FindWidestPattern(Selecting({1, 2}), side);
    ASSERT_EQ(widest, 12);
    const auto pattern = ReadNeedlePattern(side, 1, *widest);
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->needles, (std::vector<int>{1, 3}));
    EXPECT_EQ(pattern->repeats, 3);

    NeedleState state = StateFor(*pattern);
    CDesign group;
    NeedlePosition position;
    std::vector<CExpandedPoint> run = TwoStitchRun();
    std::vector<CExpandedPoint> converted;
    EmitStitchRun(run, converted, group, state, position, false, 0);
    EXPECT_EQ(group.GetChildCount(), 3) << "one stitch object for each repeat";
    std::vector<double> expected;
    for (int needle : {1, 3, 5, 7, 9, 11})
        expected.push_back(10 + 271.0 * (needle - 1));
    EXPECT_EQ(CopyStarts(group), expected);
    EXPECT_EQ(state.previousNeedle, 11);

    std::vector<std::unique_ptr<CDesign>> designs;
    designs.push_back(std::make_unique<CDesign>());
    // The steps add up to zero, so each copy is a closed triangle.
    run = {CExpandedPoint(0, CPoint2D(40, 0)), CExpandedPoint(0, CPoint2D(-20, 60)),
        CExpandedPoint(0, CPoint2D(-20, -60))};
    // The first emission left needle 11 and its end position behind; both go back so that the
    // picture starts from the origin.
    state.previousNeedle = 1;
    position = {};
    EmitStitchRun(run, converted, *designs[0], state, position, false, 0);
    const auto picture = RenderDesignPicture(designs, COru4Palette(), 400);
    ASSERT_TRUE(picture);
    const auto png = std::filesystem::path(::testing::TempDir()) / "needle-repeats.png";
    if (WritePng(*picture, png).empty())
        std::printf("picture: %s\n", png.c_str());
}

TEST(NeedleExpansion, MissingEmptyAndUnreadablePatterns)
{
    TempFolder folder;
    const auto side = folder / "FEW.npf";
    // A count of 4000 exceeds the 126 * 8 = 1008 bits that a record holds, and reading cuts it to
    // that.
    WriteSide(side, {SideRecord(0, {}), SideRecord(5, {2, 4}), SideRecord(4000, {1})});
    const auto wide = ReadNeedlePattern(side, 2, 4000);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->count, 1008) << "a record marks at most 1008 needles";
    EXPECT_EQ(FindWidestPattern(Selecting({2}), side), 1008);
    // The file ends after three records. A pattern beyond them reads as present but empty, whereas
    // a stored count of 0 gives no pattern at all.
    const auto beyond = ReadNeedlePattern(side, 7, 5);
    ASSERT_TRUE(beyond) << "a pattern past the file's end has no needles";
    EXPECT_EQ(beyond->count, 0);
    EXPECT_TRUE(beyond->needles.empty());
    EXPECT_FALSE(ReadNeedlePattern(side, 0, 5)) << "a count of 0";
    EXPECT_FALSE(ReadNeedlePattern(folder / "NONE.npf", 1, 5));
    EXPECT_FALSE(FindWidestPattern(Selecting({1}), folder / "NONE.npf"));
    EXPECT_FALSE(FindWidestPattern({}, side));
}

TEST(NeedleExpansion, WithoutAPatternARunIsDrawnOnceAndInBoreModeEveryPointIsABorer)
{
    NeedleState none;
    none.noPattern = true;
    CDesign group;
    NeedlePosition position{100, 50};
    std::vector<CExpandedPoint> run = TwoStitchRun();
    std::vector<CExpandedPoint> converted;
    EmitStitchRun(run, converted, group, none, position, false, 0);
    EXPECT_EQ(CopyStarts(group), std::vector<double>{110});

    NeedleState two;
    two.activeNeedles = {1, 2};
    two.patternCount = 2;
    two.repeats = 1;
    two.firstNeedle = 1;
    CDesign bores;
    // The run is filled again because EmitStitchRun empties it.
    run = TwoStitchRun();
    EmitStitchRun(run, converted, bores, two, position, true, 35);
    ASSERT_EQ(bores.GetChildCount(), 4);
    for (const auto& child : bores.Children()) {
        const auto* borer = dynamic_cast<const CBorer*>(child.get());
        ASSERT_NE(borer, nullptr);
        EXPECT_EQ(borer->GetWidth(), 35);
    }
    // The first emission left x at 110. Children 0 and 1 are the first copy's two points, so child
    // 2 opens the copy under needle 2, one needle step of 271 further right.
    EXPECT_DOUBLE_EQ(dynamic_cast<const CBorer*>(bores.GetChild(2))->GetCenter().x, 110 + 10 + 271);
}

} // namespace
} // namespace corvantia::designlib
