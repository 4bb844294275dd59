/*
 * Exercises the resequencer's separate steps on units built by hand: splitting covered walks,
 * merging close ones, applying a reversal and travelling through a fill. AddUnit stands in for the
 * normal intake by filling a record and a unit for an object that the test owns. The split tests
 * find the overlaps first and then ask for the split. Results are read from the units or, once
 * applied, from the design object itself.
 */
#include "sequencing/Resequencer.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/SewingEnds.h"
#include "sequencing/SequencingFixtures.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia {
namespace {

using namespace corvantia::testing;
using R = CWFResequencer;

/// Hands the object to the resequencer as one record and one unit of its current group.
R::CWFObject* AddUnit(R& r, COutlines& object, int type, const R::SegmentArray& segments)
{
    // The resequencer takes over the record and the unit, but the record refers to the object by a
    // bare pointer, so the object must stay alive while the steps run. The segments must not be
    // empty, because the start and end are read from the first and last of them.
    auto record = std::make_unique<R::CWFOutlines>();
    record->Object = &object;
    record->TypeCode = type;
    record->Segments = segments;
    record->Start = segments.front().a;
    record->End = segments.back().b;
    CRect2D rect;
    object.GetBoundingRect(rect, 1);
    // The rectangle's sides may come in either order, hence min and max. The cast cuts toward
    // zero, and the extra 1 makes up for it: a right edge of 100.7 becomes 101 and a left edge of
    // -0.5 becomes -1.
    record->Bounds = {static_cast<int>(std::min(rect.left, rect.right)) - 1,
        static_cast<int>(std::min(rect.top, rect.bottom)) - 1, static_cast<int>(std::max(rect.left, rect.right)) + 1,
        static_cast<int>(std::max(rect.top, rect.bottom)) + 1};
    record->Index = static_cast<int>(r.Outlines.size());
    record->ColourGroup = 0;
    auto unit = std::make_unique<R::CWFObject>();
    // The unit borrows the record, so its address is taken before ownership moves to the
    // resequencer below.
    unit->OutlinesList.push_back(record.get());
    unit->Segments = record->Segments;
    unit->TypeCode = type;
    unit->Start = record->Start;
    unit->End = record->End;
    unit->Bounds = record->Bounds;
    unit->ColourGroup = 0;
    r.Outlines.push_back(std::move(record));
    r.Objects.push_back(std::move(unit));
    return r.Objects.back().get();
}

// The four sides form a closed ring, each starting where the last one ended. A unit made from it
// therefore starts and ends at the same corner.
R::SegmentArray Square(double x, double y, double side)
{
    return {{{x, y}, {x + side, y}}, {{x + side, y}, {x + side, y + side}}, {{x + side, y + side}, {x, y + side}},
        {{x, y + side}, {x, y}}};
}

TEST(SplitWalksOverFills, AWalkUnderAFillKeepsOnlyWhatShowsBesideIt)
{
    // The walk is sewn first and the fill covers its middle.
    R r;
    auto walk = StraightWalk({-200, 50}, {300, 50});
    auto fill = SquareFill(0, 0, 100);
    AddUnit(r, *walk, R::kWalkCode, {{{-200, 50}, {300, 50}}});
    AddUnit(r, *fill, R::kFillCode, Square(0, 0, 100));
    r.FindOverlaps(1);
    const CPrjDefaults defaults;
    ASSERT_TRUE(r.SplitWalksOverFills(&defaults, false));
    std::vector<std::pair<double, double>> pieces;
    // The fill covers x 0 to 100 of a walk from -200 to 300, which leaves -200 to 0 and 100 to
    // 300. The outer ends must be exact, while the cuts may lie up to 5 away from the fill's edge.
    for (const auto& unit : r.Objects)
        if (unit->TypeCode == R::kWalkCode)
            pieces.emplace_back(unit->Start.x, unit->End.x);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_DOUBLE_EQ(pieces[0].first, -200);
    EXPECT_NEAR(pieces[0].second, 0, 5.0);
    EXPECT_NEAR(pieces[1].first, 100, 5.0);
    EXPECT_DOUBLE_EQ(pieces[1].second, 300);
    EXPECT_EQ(r.Objects.back()->TypeCode, R::kFillCode) << "the pieces stand where the walk stood";
}

TEST(SplitWalksOverFills, AShortCoveredWalkGoesWithoutReplacement)
{
    R r;
    auto walk = StraightWalk({40, 50}, {43, 50});
    auto fill = SquareFill(0, 0, 100);
    AddUnit(r, *walk, R::kWalkCode, {{{40, 50}, {43, 50}}});
    AddUnit(r, *fill, R::kFillCode, Square(0, 0, 100));
    r.FindOverlaps(1);
    // The walk is 3 long and lies wholly inside the fill, so no piece is left to build. The call
    // still reports a change, even without project defaults.
    ASSERT_TRUE(r.SplitWalksOverFills(nullptr, false));
    ASSERT_EQ(r.Objects.size(), 1u);
    EXPECT_EQ(r.Objects.front()->TypeCode, R::kFillCode);
}

TEST(MergeAdjacentWalks, WalksCloserThanFiftyBecomeOneUnit)
{
    struct Case {
        double gap;
        std::size_t units;
    } cases[] = {{50.0, 2}, {49.99, 1}};
    // The limit is strict: a gap of exactly 50 keeps two units, and 49.99 joins them. In both
    // cases the first unit still starts where the first walk did.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        R r;
        auto first = StraightWalk({0, 0}, {100, 0});
        auto second = StraightWalk({100 + c.gap, 0}, {300, 0});
        AddUnit(r, *first, R::kWalkCode, {{{0, 0}, {100, 0}}});
        AddUnit(r, *second, R::kWalkCode, {{{100 + c.gap, 0}, {300, 0}}});
        r.MergeAdjacentWalks();
        ASSERT_EQ(r.Objects.size(), c.units);
        EXPECT_EQ(r.Objects.front()->Start, CPoint2D(0, 0));
    }
}

TEST(MergeColourGroups, NothingToMergeGivesNoGroup)
{
    R r;
    EXPECT_EQ(r.MergeColourGroups(nullptr, 0), -1);
}

TEST(ApplyToDesignObjects, AReversedWalkRunsBackFromItsEnd)
{
    R r;
    auto walk = StraightWalk({0, 0}, {200, 0});
    R::CWFObject* unit = AddUnit(r, *walk, R::kWalkCode, {{{0, 0}, {200, 0}}});
    // The flag alone changes only the unit. ApplyToDesignObjects carries it over to the walk,
    // whose points, sewing ends and stitches must then all run from 200 back to 0.
    unit->Reversed = 1;
    unit->ApplyToDesignObjects();
    EXPECT_EQ(walk->MainPoints().front()->GetPoint(), CPoint2D(200, 0));
    EXPECT_EQ(SewingStartPoint(*walk)->GetPoint(), CPoint2D(200, 0));
    EXPECT_EQ(SewingEndPoint(*walk)->GetPoint(), CPoint2D(0, 0));
    walk->GenerateStitches(1);
    ASSERT_FALSE(walk->Stitches().empty());
    EXPECT_EQ(walk->Stitches().front().GetPoint2D(), CPoint2D(200, 0));
}

TEST(TravelThrough, AFillIsCrossedRoundItsHoleInsideTheFill)
{
    auto fill = SquareFill(0, 0, 300);
    fill->AddFillOutline({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    fill->CalcWireframeAt({}, 4);
    R r;
    R::SegmentArray segments = Square(0, 0, 300);
    // The hole's sides join the outer ones in a single segment list, so the unit knows both
    // boundaries.
    for (const R::SegmentStruct& side : Square(100, 100, 100))
        segments.push_back(side);
    R::CWFObject* unit = AddUnit(r, *fill, R::kFillCode, segments);
    const CPrjDefaults defaults;
    const std::unique_ptr<COutlines> travel = r.CreateTravelThrough(unit, {20, 150}, {280, 150}, &defaults, false);
    ASSERT_NE(travel, nullptr);
    const DigitizePointList& points = travel->MainPoints();
    // The straight way at y 150 would cut through the hole, so at least one point must lie between
    // the two ends.
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points[0]->GetPoint(), CPoint2D(20, 150));
    EXPECT_EQ(points[points.size() - 1]->GetPoint(), CPoint2D(280, 150));
    // Checking the corners alone would miss a leg that cuts across the hole, so every leg is
    // sampled at 21 places. The hole is shrunk and the fill widened by 1, which lets a path run
    // along either edge.
    for (std::size_t i = 1; i < points.size(); ++i)
        for (int k = 0; k <= 20; ++k) {
            const CPoint2D p
                = points[i - 1]->GetPoint() + (k / 20.0) * (points[i]->GetPoint() - points[i - 1]->GetPoint());
            EXPECT_FALSE(p.x > 101 && p.x < 199 && p.y > 101 && p.y < 199) << p.x << ", " << p.y;
            EXPECT_TRUE(p.x >= -1 && p.x <= 301 && p.y >= -1 && p.y <= 301) << p.x << ", " << p.y;
        }
    // The resequencer also asks without project defaults, for the zigzag of its travel.
    EXPECT_NE(r.CreateTravelThrough(unit, {20, 150}, {280, 150}, nullptr, true), nullptr);

    // Underlays that the defaults give new fills are not sewn on the way.
    CPrjDefaults underlaid;
    // Only the defaults differ from the first travel, so an equal number of points shows that the
    // underlay added none.
    underlaid.Underlay1Type = UnderlayType::kEdgeWalk;
    const std::unique_ptr<COutlines> same = r.CreateTravelThrough(unit, {20, 150}, {280, 150}, &underlaid, false);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->MainPoints().size(), points.size());
}

} // namespace
} // namespace corvantia
