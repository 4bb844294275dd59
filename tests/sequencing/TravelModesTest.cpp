/*
 * Tests the resequencer where it creates running stitches itself: a travel run cut from a path,
 * the travel path mode and the letter underlay mode. The list tests share one course: build
 * objects with the fixtures, set the mode in ResequenceOptions, call Resequence on an index range
 * whose last index is included, then inspect the list, which is changed in place. Created runs are
 * told from the original objects by their object type and by marks on the walk.
 */
#include "sequencing/Resequencer.h"

#include "geometry/paths/MeasuredPath.h"
#include "objects/core/ObjectTypes.h"
#include "sequencing/SequencingFixtures.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using namespace corvantia::testing;
using ObjectList = CWFResequencer::ObjectList;

// Corner points keep the segments straight, so distances along the path can be added up by hand.
CMeasuredPath Polyline(std::initializer_list<CPoint2D> points)
{
    std::vector<TypedPoint> typed;
    for (const CPoint2D& p : points)
        typed.push_back({p, PointKind::Corner});
    return CMeasuredPath(typed);
}

TEST(TravelRun, FollowsThePathOnlyWhenItIsLongEnough)
{
    // The path is 10 + 30 + 30 = 70 long. Distance 2 lies at (2, 0), 15 at (10, 5) and 45 at (15,
    // 30), 5 into the last segment. The run from 2 to 15 goes straight and drops the corner at
    // (10, 0), while the run from 5 to 45 keeps both corners. The reverse flag swaps the ends just
    // as a larger first distance does.
    const CMeasuredPath path = Polyline({{0, 0}, {10, 0}, {10, 30}, {40, 30}});
    const CWFResequencer r;
    const CPrjDefaults defaults;
    struct Case {
        double a;
        double b;
        bool reverse;
        std::vector<CPoint2D> points;
    } cases[] = {
        {2, 15, false, {{2, 0}, {10, 5}}},
        {15, 2, false, {{10, 5}, {2, 0}}},
        {2, 15, true, {{10, 5}, {2, 0}}},
        {5, 45, false, {{5, 0}, {10, 0}, {10, 30}, {15, 30}}},
        {45, 5, false, {{15, 30}, {10, 30}, {10, 0}, {5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " to " << c.b << (c.reverse ? " reversed" : ""));
        const auto run = r.CreateTravelRun(path, c.a, c.b, nullptr, &defaults, c.reverse);
        // The sizes must agree before the loop indexes both lists, hence an assertion that ends
        // the test.
        ASSERT_EQ(run->MainPoints().size(), c.points.size());
        for (std::size_t k = 0; k < c.points.size(); ++k)
            EXPECT_EQ(run->MainPoints()[k]->GetPoint(), c.points[k]);
        EXPECT_EQ(static_cast<const CWalk&>(*run).m_generatedTravel, 1);
    }
}

TEST(TravelPath, LeavesOnlyTheTravelThroughTheRun)
{
    // Two overlapping fills: the way from the start to the end point runs across both of them.
    ObjectList list;
    // The squares span x from 0 to 300 and from 250 to 550, so they share a strip 50 wide.
    list.push_back(SquareFill(0, 0, 300));
    list.push_back(SquareFill(250, 0, 300));
    ResequenceOptions options;
    options.mode = ResequenceOptions::kTravelPath;
    // The start lies in the first square alone and the end in the second alone, so the travel has
    // to pass through both. The options hold the addresses of these points, which must outlive the
    // Resequence call.
    const CPoint2D start(20, 150);
    const CPoint2D end(530, 150);
    options.startPoint = &start;
    options.endPoint = &end;
    std::vector<std::unique_ptr<COutlines>> removed;
    options.removed = &removed;
    const CPrjDefaults defaults;
    CWFResequencer r;
    r.Resequence(list, 0, 1, &defaults, options);
    EXPECT_EQ(removed.size(), 2u);
    // Without this check an empty list would pass the loop below unnoticed.
    EXPECT_FALSE(list.empty());
    for (const auto& object : list) {
        ASSERT_EQ(object->ObjectType(), ObjectTypeCode::kWalk);
        EXPECT_EQ(static_cast<const CWalk&>(*object).m_generatedTravel, 1);
    }
}

TEST(LetterUnderlay, TwoCrossingColumnsGetOneMarkedRun)
{
    ObjectList list;
    list.push_back(StraightColumn(0, 300, 0));
    // The upright column covers x 150 to 190 and y -100 to 140. It crosses the level one, which
    // covers y 0 to 40, in a square of 40 by 40.
    auto upright = std::make_unique<CColumn1>(nullptr);
    for (double y : {-100.0, 20.0, 140.0}) {
        upright->m_rail1Points.Append(CPoint2D(150, y), PointKind::Corner);
        upright->m_rail2Points.Append(CPoint2D(190, y), PointKind::Corner);
    }
    upright->SetDigitizingMode(1, 0.0, 0);
    upright->CalcWireframeAt({}, 4);
    list.push_back(std::move(upright));
    ResequenceOptions options;
    options.mode = ResequenceOptions::kLetterUnderlay;
    const CPrjDefaults defaults;
    CWFResequencer r;
    r.Resequence(list, 0, 1, &defaults, options);
    int runs = 0;
    int columns = 0;
    for (const auto& object : list) {
        if (object->ObjectType() == ObjectTypeCode::kWalk) {
            ++runs;
            EXPECT_NE(object->StitchParam().m_nFlags & 0x10000000, 0);
            const auto& walk = static_cast<const CWalk&>(*object);
            // An assertion rather than an expectation, because the pointer is dereferenced below.
            ASSERT_TRUE(walk.m_pUnderlayDefs);
            EXPECT_GE(walk.MainPoints().size(), 2u);
            EXPECT_FALSE(walk.m_pUnderlayDefs->m_sectionFlags.empty());
        } else {
            ++columns;
        }
    }
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(runs, 1);
}

TEST(LetterUnderlay, ColumnsThatDoNotTouchGetNoRun)
{
    struct Case {
        const char* name;
        std::vector<double> rows;
    } cases[] = {{"one column", {0}}, {"two columns 2 apart", {0, 42}}};
    // A column is 40 high, so rows at 0 and 42 leave a gap of 2. The list must keep its size and
    // hold no walk, even for such near neighbours.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectList list;
        for (double y : c.rows)
            list.push_back(StraightColumn(0, 300, y));
        ResequenceOptions options;
        options.mode = ResequenceOptions::kLetterUnderlay;
        CWFResequencer r;
        r.Resequence(list, 0, static_cast<int>(list.size()) - 1, nullptr, options);
        EXPECT_EQ(list.size(), c.rows.size());
        for (const auto& object : list)
            EXPECT_NE(object->ObjectType(), ObjectTypeCode::kWalk);
    }
}

} // namespace
} // namespace corvantia
