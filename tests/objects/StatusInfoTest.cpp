/*
 * Feeds stitches to a CStatusInfo and compares its counters, extents and lists with totals worked
 * out by hand. Some tests let a design report its children through AddChildrenToColorSequence; the
 * others make the calls themselves, setting a colour or opening an object before AddStitches. The
 * counters build up over successive calls on one CStatusInfo, so each case starts with a new one.
 * Stitch lists are filled in the MarkedStitchLists mode, which has to be set before the first
 * stitch arrives.
 */
#include "DesignFixtures.h"

#include "objects/core/StatusInfo.h"
#include "objects/functions/MachineFunctions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvantia::testing {
namespace {

// Builds records from pairs of function code and position, in the order given; the order matters
// because lengths are measured between neighbours.
std::vector<CExpandedPoint> Records(std::initializer_list<std::pair<int, CPoint2D>> records)
{
    std::vector<CExpandedPoint> out;
    for (const auto& [function, p] : records)
        out.emplace_back(function, p);
    return out;
}

/// A red walk of three stitches followed by a blue walk of two.
std::unique_ptr<CDesign> RedThenBlue()
{
    RegisterFixtures();
    auto design = std::make_unique<CDesign>();
    design->AddChild(Stitched(kRed, {{0, 0}, {10, 0}, {10, 20}}));
    design->AddChild(Stitched(kBlue, {{10, 30}, {13, 34}}));
    return design;
}

TEST(StatusInfo, CountsAHandCountedDesign)
{
    auto design = RedThenBlue();
    CStatusInfo info;
    design->AddChildrenToColorSequence(info, nullptr);

    ASSERT_EQ(info.m_colors.size(), 2u);
    EXPECT_EQ(info.GetColorInfo(0).m_nColor, kRed);
    EXPECT_EQ(info.GetColorInfo(1).m_nColor, kBlue);
    // The design's first record is its start point and is not counted.
    EXPECT_EQ(info.m_stitchCounts, (std::vector<int>{2, 2}));
    EXPECT_EQ(info.GetTotalStitches(), 4);
    EXPECT_EQ(info.m_start, (IntPoint{0, 0}));
    EXPECT_EQ(info.m_previous, (IntPoint{13, 34}));
    EXPECT_DOUBLE_EQ(info.m_dShortestStitch, 5.0);
    EXPECT_DOUBLE_EQ(info.m_dLongestStitch, 20.0);
    // The closest neighbouring records lie 5 apart, so this 0 is not a straight-line distance. The
    // move from (0,0) to (10,0) has a y part of 0, and the longest one, from (10,0) to (10,20),
    // has a y part of 20.
    EXPECT_EQ(info.m_nShortestMove, 0);
    EXPECT_EQ(info.m_nLongestMove, 20);
    // The start point only places the needle: it widens no extents.
    EXPECT_EQ(info.m_extents.left, 10);
    EXPECT_EQ(info.m_extents.top, 0);
    EXPECT_EQ(info.m_extents.right, 13);
    EXPECT_EQ(info.m_extents.bottom, 34);
    EXPECT_EQ(info.m_colorExtents[1].left, 10);
    EXPECT_EQ(info.m_colorExtents[1].bottom, 34);
    // The counter starts at 1 and each of the two colours adds one.
    EXPECT_EQ(info.m_nTrimCount, 3);
    EXPECT_EQ(info.m_bHasStitches, 1);
    // No mode was set, so the stitches are counted but not kept in lists.
    EXPECT_EQ(info.GetStitchListCount(), 0);
}

// Makes a real CExpStitch with one colour and plain stitches, where RedThenBlue() uses the
// fixture's Stitched().
std::unique_ptr<CExpStitch> Sewn(std::int32_t rgb, std::initializer_list<CPoint2D> points)
{
    auto object = std::make_unique<CExpStitch>();
    const CColorInfo colour = Colour(rgb);
    object->SetColorInfo(&colour, 0);
    for (const CPoint2D& p : points)
        object->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    return object;
}

TEST(StatusInfo, CountsAHandCountedDesignOfRealObjects)
{
    // Red, a nested group in red, a colour change, blue, a trim, blue again.
    RegisterFixtures();
    CDesign design;
    design.AddChild(Sewn(kRed, {{0, 0}, {10, 0}, {10, 20}}));
    auto group = std::make_unique<CDesign>();
    group->AddChild(Sewn(kRed, {{10, 30}, {10, 40}}));
    design.AddChild(std::move(group));
    design.AddChild(std::make_unique<CColorChange>());
    design.AddChild(Sewn(kBlue, {{20, 40}, {23, 44}}));
    design.AddChild(std::make_unique<CTrim>());
    design.AddChild(Sewn(kBlue, {{100, 44}, {100, 50}}));

    CStatusInfo info;
    design.AddChildrenToColorSequence(info, nullptr);

    ASSERT_EQ(info.m_colors.size(), 2u) << "the colour change's empty slot takes the blue of the object after it";
    EXPECT_EQ(info.GetColorInfo(0).m_nColor, kRed);
    EXPECT_EQ(info.GetColorInfo(1).m_nColor, kBlue);
    // Red has 3 + 2 records less the start point, the nested group counting with its parent's
    // step. Blue has 2 + 2, as the trim object between them opens no new step.
    EXPECT_EQ(info.m_stitchCounts, (std::vector<int>{4, 4}));
    EXPECT_EQ(info.GetTotalStitches(), 8);
    // Two colour starts and the trim object, on top of the counter's first value.
    EXPECT_EQ(info.m_nTrimCount, 4);
    EXPECT_DOUBLE_EQ(info.m_dShortestStitch, 5.0);
    // A trim object cuts the thread but leaves the needle position: the move past it is measured.
    EXPECT_DOUBLE_EQ(info.m_dLongestStitch, 77.0);
    // From (23,44) to (100,44), across the trim object.
    EXPECT_EQ(info.m_nLongestMove, 77);
    EXPECT_EQ(info.m_previous, (IntPoint{100, 50}));
    EXPECT_EQ(info.m_extents.left, 10);
    EXPECT_EQ(info.m_extents.right, 100);
    EXPECT_EQ(info.m_extents.top, 0);
    EXPECT_EQ(info.m_extents.bottom, 50);
    EXPECT_EQ(info.m_colorExtents[0].right, 10);
    EXPECT_EQ(info.m_colorExtents[0].bottom, 40);
    EXPECT_EQ(info.m_colorExtents[1].left, 20);
    EXPECT_EQ(info.m_colorExtents[1].top, 40);
}

TEST(StatusInfo, MarkedStitchListsCloseEachObject)
{
    auto design = RedThenBlue();
    CStatusInfo info;
    info.m_nMode = CStatusInfo::MarkedStitchLists;
    info.m_bMeasureFirstMove = 0;
    design->AddChildrenToColorSequence(info, nullptr);

    ASSERT_EQ(info.GetStitchListCount(), 2);
    auto functions = [&](int step) {
        std::vector<int> out;
        for (const CExpandedPoint& record : *info.GetStitchList(step))
            out.push_back(record.GetFunctionCode());
        return out;
    };
    // The red walk has three points, but its first is the design's start point and is not listed.
    // Code 51 closes the object.
    EXPECT_EQ(functions(0), (std::vector<int>{0, 0, 51}));
    // The colour announcement of the blue walk starts its step with a trim.
    EXPECT_EQ(functions(1), (std::vector<int>{32, 0, 0, 51}));
    ASSERT_NE(info.GetObjectList(1), nullptr);
    EXPECT_EQ(info.GetObjectList(0)->size(), 1u);
    EXPECT_EQ(info.GetObjectList(1)->front(), design->GetChild(1));
    EXPECT_EQ(info.GetStitchList(2), nullptr);
}

TEST(StatusInfo, FunctionRecordsCountButAreMeasuredApart)
{
    CStatusInfo info;
    info.AddStitches(Records(
        {{0, {0, 0}}, {0, {10, 0}}, {32, {10, 0}}, {0, {50, 0}}, {16, {500, 500}}, {1, {50, 0}}, {0, {53, 4}}}));

    // After the start point the first step counts five records: two stitches, the trim, the sequin
    // and the colour change itself. The colour change closes its step, so only (53,4) falls in the
    // second.
    EXPECT_EQ(info.m_stitchCounts, (std::vector<int>{5, 1}));
    EXPECT_EQ(info.m_nTrimCount, 2);
    // After the trim the next stitch is not measured against the one before it.
    EXPECT_DOUBLE_EQ(info.m_dLongestStitch, 10.0);
    // The stitch after the colour change is not measured either: (50,0) to (53,4) would have given
    // 5.
    EXPECT_DOUBLE_EQ(info.m_dShortestStitch, 10.0);
    // The sequin widens its step but not the design.
    EXPECT_EQ(info.m_colorExtents[0].right, 500);
    EXPECT_EQ(info.m_extents.right, 53);
    // Moves are followed across a trim, unlike stitch lengths: (10,0) to (50,0) is 40.
    EXPECT_EQ(info.m_nLongestMove, 40);
}

TEST(StatusInfo, ColourStepsFollowTheObjectColours)
{
    struct Case {
        const char* name;
        bool letters;
        std::size_t expectedColours;
    };
    // Both rounds use the same red, so only the call that sets it decides whether a second step
    // opens.
    for (const Case& c : {Case{"equal colours share a step", false, 1u}, Case{"letter colours never do", true, 2u}}) {
        SCOPED_TRACE(c.name);
        CStatusInfo info;
        for (int i = 0; i < 2; ++i) {
            CColorInfo colour = Colour(kRed);
            if (c.letters)
                info.SetLetterColor(colour);
            else
                info.SetObjectColor(colour, false);
            info.AddStitches(Records({{0, {0, 0}}, {0, {1, 1}}}));
        }
        EXPECT_EQ(info.m_colors.size(), c.expectedColours);
        EXPECT_EQ(info.m_stitchCounts.size(), c.expectedColours);
    }
}

TEST(StatusInfo, APlaceholderStepTakesTheNextColour)
{
    CStatusInfo info;
    CColorInfo red = Colour(kRed);
    info.SetObjectColor(red, false);
    // Opens a step that has no colour yet. The next SetObjectColor fills it and clears the
    // placeholder flag; otherwise blue would open a third step.
    info.NewColorStep(true);
    CColorInfo blue = Colour(kBlue);
    info.SetObjectColor(blue, false);
    ASSERT_EQ(info.m_colors.size(), 2u);
    EXPECT_EQ(info.m_colors[1].m_nColor, kBlue);
    EXPECT_EQ(info.m_bPlaceholder, 0);
}

TEST(StatusInfo, AnObjectEndingInATrimGetsNoEndMarker)
{
    CStatusInfo info;
    info.m_nMode = CStatusInfo::MarkedStitchLists;
    // AddObject, AddStitches and EndObject go in this order, as EndObject looks at how the
    // object's records ended. The object pointer may be null here.
    info.AddObject(nullptr);
    info.AddStitches(Records({{0, {0, 0}}, {0, {5, 0}}, {32, {5, 0}}}));
    info.EndObject(nullptr);
    // The trim record itself and the trim marker it adds; no end-of-object record follows.
    std::vector<int> functions;
    for (const CExpandedPoint& record : *info.GetStitchList(0))
        functions.push_back(record.GetFunctionCode());
    EXPECT_EQ(functions, (std::vector<int>{0, 32, 32}));
}

TEST(StatusInfo, ReadersRejectNegativeIndexesAndDefaultPastTheEnd)
{
    CStatusInfo info;
    EXPECT_THROW(info.GetColorInfo(-1), std::invalid_argument);
    EXPECT_THROW(info.GetStitchList(-1), std::invalid_argument);
    // An index past the last step is an ordinary answer, a default colour or a null list, so
    // callers of GetStitchList must test for null.
    EXPECT_EQ(info.GetColorInfo(3).m_nColor, CColorInfo{}.m_nColor);
    EXPECT_EQ(info.GetStitchList(0), nullptr);
}

} // namespace
} // namespace corvantia::testing
