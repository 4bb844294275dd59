/*
 * Feeds flat stitch lists to the block conversion and checks the types, points and rounding of the
 * blocks that come out. Short handmade lists cover arguments, ownership, function stitches and
 * splitting at long stitches. The last test generates a walk, a satin column and a fill, converts
 * each alone and then all three in sequence, and also writes pictures for viewing. In the results,
 * type 1 is a lone or function stitch, 2 a fill area, 3 a run and 4 a column. The blocks belong to
 * the caller, so a small owner clears them when it goes out of scope.
 */
#include "tools/blockconverter/Kestrol.h"

#include "generator/GenerateStitches.h"
#include "generator/support/StitchFixtures.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using corvantia::test::ObjectRecord;

// The record stores the code first, while the helper takes it last so that plain stitches can
// leave it out.
FlatStitch Flat(float x, float y, std::int16_t code = 0)
{
    return {code, x, y};
}

// Makes a level row of plain stitches: eight of them with the default step run from x0 to x0 +
// 140.
std::vector<FlatStitch> Walk(float x0, float y, int count, float step = 20.0f)
{
    std::vector<FlatStitch> list;
    for (int i = 0; i < count; ++i)
        list.push_back(Flat(x0 + float(i) * step, y));
    return list;
}

/// Owns the blocks of one conversion.
struct Converted {
    // The list holds raw pointers, so the blocks have to be cleared here. A copy of this struct
    // would share them, which is why the tests keep each one local and uncopied.
    ~Converted() { ClearBlocks(&blocks); }
    std::vector<CVarnoBlock*> blocks;
    // Passes the same list on each call, so a repeated conversion meets the blocks of the previous
    // one.
    int Convert(const std::vector<FlatStitch>& stitches)
    {
        return ConvertToBlocks(stitches.data(), std::int32_t(stitches.size()), &blocks);
    }
    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (const CVarnoBlock* b : blocks)
            types.push_back(b->type);
        return types;
    }
};

// Function 0 stays 0 and any other function becomes code 1, so the exact function is not carried
// over. A colour change has to be added by hand afterwards.
std::vector<FlatStitch> FromExpanded(const std::vector<corvantia::CExpandedPoint>& stitches)
{
    std::vector<FlatStitch> list;
    for (const auto& s : stitches)
        list.push_back(Flat(float(s.GetX2D()), float(s.GetY2D()), std::int16_t(s.GetFunction() == 0 ? 0 : 1)));
    return list;
}

TEST(ConvertToBlocks, ArgumentsAndOwnership)
{
    Converted out;
    const std::vector<FlatStitch> one{Flat(0, 0)};
    // A null list or a count of 0 returns 0. A single stitch is valid input and returns 1, though
    // it gives no block.
    EXPECT_EQ(ConvertToBlocks(nullptr, 5, &out.blocks), 0);
    EXPECT_EQ(ConvertToBlocks(one.data(), 0, &out.blocks), 0);
    EXPECT_EQ(out.Convert(one), 1);
    EXPECT_TRUE(out.blocks.empty()) << "one record makes no block";

    const std::vector<FlatStitch> walk = Walk(0, 0, 8);
    ASSERT_EQ(out.Convert(walk), 1);
    const std::size_t first = out.blocks.size();
    ASSERT_GT(first, 0u);
    ASSERT_EQ(out.Convert(walk), 1);
    EXPECT_EQ(out.blocks.size(), first) << "a second call frees the first one's blocks";
}

TEST(ConvertToBlocks, RunsFunctionsAndRounding)
{
    std::vector<FlatStitch> design = Walk(0.0f, 2.5f, 8);
    design.push_back(Flat(140.5f, -2.5f, 9)); // a colour change
    for (const FlatStitch& s : Walk(160, -2.5f, 8))
        design.push_back(s);
    Converted out;
    ASSERT_EQ(out.Convert(design), 1);
    // The colour change cuts the design in two: a run at y = 2.5, a block for the function stitch
    // alone, and a run at y = -2.5.
    ASSERT_EQ(out.Types(), (std::vector<int>{3, 1, 3}));
    const CVarnoBlock& colour = *out.blocks[1];
    EXPECT_EQ(colour.function, 9);
    // A function stitch rounds halves upwards, so -2.5 gives -2 here, while the same height gives
    // -3 in the run that follows.
    EXPECT_EQ(colour.points[0].x, 141) << "2.5 rounds to 3, 140.5 to 141";
    EXPECT_EQ(colour.points[0].y, -2) << "-2.5 rounds to -2";
    EXPECT_EQ(colour.groups, (std::vector<std::int32_t>{1}));
    // Run points go through the analysis's 16-bit working grid, which rounds halves away from zero.
    EXPECT_EQ(out.blocks[0]->points[0].y, 3);
    EXPECT_EQ(out.blocks[2]->points[0].y, -3);
    EXPECT_EQ(out.blocks[0]->points.size(), 2u) << "a straight run keeps its ends";

    // Plain stitches get flag 125 and the colour change keeps its 9, so the same three blocks are
    // expected.
    std::vector<FlatStitch> marked = design;
    for (FlatStitch& s : marked)
        if (s.code == 0)
            s.code = 125;
    Converted same;
    ASSERT_EQ(same.Convert(marked), 1);
    EXPECT_EQ(same.Types(), out.Types()) << "flag 125 acts as 0";
}

TEST(ConvertToBlocks, LeftoverStitchesSplitAtLongStitches)
{
    // Stitches turning too sharply for a run stay leftover plain stitches: runs with every point a corner,
    // split where a stitch is longer than 300.
    std::vector<FlatStitch> design{
        Flat(0, 0), Flat(40, 0), Flat(40, 40), Flat(400, 40), Flat(800, 40), Flat(800, 80), Flat(840, 80)};
    Converted out;
    ASSERT_EQ(out.Convert(design), 1);
    // The stitch lengths are 40, 40, 360, 400, 40 and 40. Cutting at the two above 300 leaves
    // three points, then (400, 40) alone, then three points again.
    ASSERT_EQ(out.Types(), (std::vector<int>{3, 1, 3}));
    EXPECT_EQ(out.blocks[1]->function, 0) << "a lone stitch between long ones";
    for (const BlockPoint& p : out.blocks[0]->points)
        EXPECT_EQ(p.flag & 1, 1);
    EXPECT_FLOAT_EQ(out.blocks[0]->spacing, 43.0f) << "the longest stitch, 40, plus 3";
}

// Draws a line by setting evenly spaced pixels, about one per pixel of length. Design coordinates
// grow upwards and picture rows downwards, so y is measured from the top edge. Pixels outside the
// picture are skipped.
void Draw(corvantia::Picture& picture, double scale, double left, double top, double x0, double y0, double x1,
    double y1, std::uint32_t colour)
{
    const double length = std::hypot(x1 - x0, y1 - y0) * scale;
    // At least one step is needed: a stitch of no length would otherwise divide by zero below.
    const int steps = std::max(1, int(length));
    for (int k = 0; k <= steps; ++k) {
        const double t = double(k) / steps;
        const int px = int((x0 + (x1 - x0) * t - left) * scale);
        const int py = int((top - (y0 + (y1 - y0) * t)) * scale);
        if (px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height())
            picture.SetPixel(px, py, colour);
    }
}

/// Stitches in grey, then each block's points in a colour of its type: runs blue, columns red, fill outlines green
/// with the fill's stitch direction line in orange.
void RenderBlocks(const std::vector<FlatStitch>& stitches, const std::vector<CVarnoBlock*>& blocks, const char* name)
{
    // The limits start beyond any expected coordinate and on the wrong sides, so the first stitch
    // replaces all four.
    double left = 1e9, right = -1e9, low = 1e9, high = -1e9;
    for (const FlatStitch& s : stitches) {
        left = std::min(left, double(s.x));
        right = std::max(right, double(s.x));
        low = std::min(low, double(s.y));
        high = std::max(high, double(s.y));
    }
    const double scale = 1.5, margin = 20;
    // The size is taken before the limits move, because it already includes the margin on both
    // sides.
    corvantia::Picture picture(int((right - left + 2 * margin) * scale), int((high - low + 2 * margin) * scale));
    // Moves the origin to the picture's top left corner, margin included, which is the point Draw
    // measures from.
    left -= margin;
    high += margin;
    for (std::size_t i = 1; i < stitches.size(); ++i)
        Draw(
            picture, scale, left, high, stitches[i - 1].x, stitches[i - 1].y, stitches[i].x, stitches[i].y, 0xffc0c0c0);
    for (const CVarnoBlock* b : blocks) {
        // The groups lie one after another in the point list, so the start of each is the sum of
        // the sizes before it.
        std::size_t start = 0;
        for (std::size_t g = 0; g < b->groups.size(); ++g) {
            const std::size_t size = std::size_t(b->groups[g]);
            // In a fill block the first group is the direction line and the others are outlines.
            const bool direction = b->type == 2 && g == 0;
            const bool rungs = b->type == 4 || direction;
            const std::uint32_t colour = direction ? 0xffff8000
                : b->type == 2                     ? 0xff00a000
                : b->type == 4                     ? 0xffd00000
                                                   : 0xff0000d0;
            // Rungs are separate pairs, so the loop joins points 0-1, 2-3 and so on. Outlines and
            // runs are continuous and join each point to the next.
            for (std::size_t k = start + 1; k < start + size; k += rungs ? 2 : 1) {
                const BlockPoint &p = b->points[k - 1], &q = b->points[k];
                Draw(picture, scale, left, high, p.x, p.y, q.x, q.y, colour);
            }
            start += size;
        }
    }
    corvantia::WritePng(picture, corvantia::test::PictureFolder() / name);
}

TEST(ConvertToBlocks, GeneratedWalkColumnAndFill)
{
    // Each record is filled in first and then generated through its parameters; the stitches are
    // afterwards read from the record itself.
    ObjectRecord walk(corvantia::ObjectTypeCode::kWalk);
    walk.points1 = corvantia::test::Points({{0, 400}, {300, 400}, {300, 600}});
    corvantia::GenerateStitches(&walk.param);

    ObjectRecord satin(corvantia::ObjectTypeCode::kColumnMatched);
    satin.points1 = corvantia::test::SmoothRail({{0, 0}, {200, 60}, {400, 0}});
    satin.points2 = corvantia::test::SmoothRail({{0, 50}, {200, 110}, {400, 50}});
    satin.SetEntry({0, 0});
    satin.SetExit({400, 50});
    corvantia::GenerateStitches(&satin.param);

    ObjectRecord fill(corvantia::ObjectTypeCode::kColumnMatched);
    // The fill has the same object type as the satin, so the stitch kind is what turns it into
    // rows between its two rails. These stand at x = 500 and x = 800, which makes a square of 300.
    fill.param.m_nStitchKind = corvantia::ColumnKind::kFill;
    fill.points1 = corvantia::test::Points({{500, 0}, {500, 300}});
    fill.points2 = corvantia::test::Points({{800, 0}, {800, 300}});
    fill.SetEntry({500, 0});
    fill.SetExit({800, 300});
    corvantia::GenerateStitches(&fill.param);

    struct Case {
        const char* name;
        const ObjectRecord& record;
        int type;
    };
    // One block of the expected type is enough here; further blocks beside it do not fail the
    // test.
    for (const Case& c : {Case{"walk", walk, 3}, Case{"satin", satin, 4}, Case{"fill", fill, 2}}) {
        const std::vector<FlatStitch> stitches = FromExpanded(c.record.stitches);
        ASSERT_GT(stitches.size(), 10u) << c.name;
        Converted out;
        ASSERT_EQ(out.Convert(stitches), 1) << c.name;
        RenderBlocks(stitches, out.blocks, (std::string("kestrol-") + c.name + ".png").c_str());
        const auto types = out.Types();
        EXPECT_NE(std::find(types.begin(), types.end(), c.type), types.end()) << c.name;
    }

    // The rows of the fill give one area: its direction line across the middle, then one outline round the square.
    Converted rows;
    // Converts the fill again, because the blocks made in the loop were cleared at the end of each
    // pass.
    ASSERT_EQ(rows.Convert(FromExpanded(fill.stitches)), 1);
    const std::vector<int> rowTypes = rows.Types();
    ASSERT_EQ(std::count(rowTypes.begin(), rowTypes.end(), 2), 1);
    const CVarnoBlock& area
        = **std::find_if(rows.blocks.begin(), rows.blocks.end(), [](const CVarnoBlock* b) { return b->type == 2; });
    ASSERT_EQ(area.groups.size(), 2u) << "a direction line and an outline without holes";
    EXPECT_EQ(area.points[0].y, area.points[1].y) << "the rows run across";
    int left = 1 << 30, right = -left, low = left, high = -left;
    // Starts at 2 to leave out the two points of the direction line, so the limits describe the
    // outline alone.
    for (std::size_t i = 2; i < area.points.size(); ++i) {
        left = std::min(left, area.points[i].x);
        right = std::max(right, area.points[i].x);
        low = std::min(low, area.points[i].y);
        high = std::max(high, area.points[i].y);
    }
    // The outline is rebuilt from the stitches, so its sides may lie up to 10 units from the rails
    // and the square's ends.
    EXPECT_NEAR(left, 500, 10);
    EXPECT_NEAR(right, 800, 10);
    EXPECT_NEAR(low, 0, 10);
    EXPECT_NEAR(high, 300, 10);

    // The three one after another, with a colour change between the satin and the fill.
    std::vector<FlatStitch> design = FromExpanded(walk.stitches);
    for (const FlatStitch& s : FromExpanded(satin.stitches))
        design.push_back(s);
    // The colour change sits on the last satin stitch, so it adds no movement of its own.
    design.push_back(Flat(design.back().x, design.back().y, 9));
    for (const FlatStitch& s : FromExpanded(fill.stitches))
        design.push_back(s);
    Converted out;
    ASSERT_EQ(out.Convert(design), 1);
    RenderBlocks(design, out.blocks, "kestrol-design.png");
    std::vector<int> kinds;
    for (int type : out.Types())
        if (type != 1 && (kinds.empty() || kinds.back() != type))
            kinds.push_back(type);
    EXPECT_EQ(kinds, (std::vector<int>{3, 4, 2})) << "run, column, fill in sewing order";
    // The list above passes over type 1, so the colour change is looked for separately. Code 9 can
    // come from the added stitch alone, as the generated ones carry 0 or 1.
    const auto colour = std::find_if(
        out.blocks.begin(), out.blocks.end(), [](const CVarnoBlock* b) { return b->type == 1 && b->function == 9; });
    EXPECT_NE(colour, out.blocks.end());
}

} // namespace
