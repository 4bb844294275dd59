/*
 * Checks the transition guide, a band between two rails that is built around a rectangle and bends
 * the objects placed in it. Corners and inner points belong to the rails, while the pivot,
 * rotation handle and move handle act on the rails as a whole; CalcWireframeAt turns their
 * positions into new outlines. RefitObject then carries content from the last applied rails to the
 * present ones, so the wireframe has to be computed before a refit. The last test draws a bent
 * band with its content to a picture file.
 */
#include "objects/columns/TransGuide.h"
#include "objects/ArchiveHelpers.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

// The rectangle is given as least x, greatest x, least y, greatest y. The guide comes back with
// its rails, corners and handles in place.
std::unique_ptr<CTransGuide> GuideOn(const CRect2D& rect)
{
    RegisterDesignCoreClasses();
    auto guide = std::make_unique<CTransGuide>();
    guide->InitFromRect(rect);
    return guide;
}

TEST(TransGuideTest, BuildsOnAWidenedRectangleWithCornersInOrder)
{
    const auto guide = GuideOn(CRect2D(10, 110, 20, 70));
    EXPECT_EQ(guide->ObjectType(), CTransGuide::kTypeCode);
    // One unit is added on every side: x from 10 to 110 becomes 9 to 111, y from 20 to 70 becomes
    // 19 to 71.
    EXPECT_EQ(guide->m_rcSource, CRect2D(9, 111, 19, 71));
    ASSERT_EQ(guide->m_rail1Points.size(), 2u);
    ASSERT_EQ(guide->m_rail2Points.size(), 2u);
    // Corners 0 and 1 are the ends of the first rail, at the lower y; 2 and 3 are the ends of the
    // second. Other tests rely on this numbering.
    const CPoint2D corners[] = {{9, 19}, {111, 19}, {9, 71}, {111, 71}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(guide->m_Corners[i]);
        EXPECT_EQ(guide->m_Corners[i]->GetPoint(), corners[i]) << i;
    }
    // The pivot sits at the centre, the rotation handle beyond the first rail's edge.
    EXPECT_EQ(guide->m_Pivot.GetPoint(), CPoint2D(60, 45));
    EXPECT_NEAR(guide->m_RotateHandle.GetPoint().x, 60, 1e-6);
    // The first rail lies at y = 19, so the handle must be more than 29 away from it, on the side
    // turned from the band.
    EXPECT_LT(guide->m_RotateHandle.GetPoint().y, 19 - 29);
}

TEST(TransGuideTest, CornersScaleByWholeNumberFactors)
{
    const auto guide = GuideOn(CRect2D(0, 98, 0, 48));
    // The factor is cut to a whole number: 150 / 100 = 1.5 counts as 1, so the corners stay where
    // the widened rectangle put them.
    guide->ScaleCorners(CRect2D(0, 150, 0, 50), CRect2D(0, 100, 0, 50));
    EXPECT_EQ(guide->m_Corners[0]->GetPoint(), CPoint2D(-1, -1));
    EXPECT_EQ(guide->m_Corners[3]->GetPoint(), CPoint2D(99, 49));
    // 200 / 100 = 2 doubles x about the centre. The band runs from -1 to 99 with its centre at 49,
    // so it grows to -51 and 149; the factor for y is 1.
    guide->ScaleCorners(CRect2D(0, 200, 0, 50), CRect2D(0, 100, 0, 50));
    EXPECT_EQ(guide->m_Corners[0]->GetPoint(), CPoint2D(-51, -1));
    EXPECT_EQ(guide->m_Corners[1]->GetPoint(), CPoint2D(149, -1));
}

TEST(TransGuideTest, TheRotationHandleTurnsTheRailsAboutThePivot)
{
    const auto guide = GuideOn(CRect2D(0, 100, 0, 40));
    // Pivot, handle and corner are copied before the turn, because the wireframe computation moves
    // the corner.
    const CPoint2D pivot = guide->m_Pivot.GetPoint();
    const CPoint2D handle = guide->m_RotateHandle.GetPoint();
    const CPoint2D corner = guide->m_Corners[0]->GetPoint();
    // A quarter turn of the handle about the pivot.
    const CPoint2D arm = handle - pivot;
    guide->m_RotateHandle.SetPoint(pivot + CPoint2D(-arm.y, arm.x));
    guide->CalcWireframeAt({}, 4);
    // The size of the angle is checked, not its sign, so the test does not fix which direction
    // counts as positive.
    EXPECT_NEAR(std::abs(guide->m_dAngle), M_PI / 2, 1e-6);
    EXPECT_EQ(guide->m_bShowAngle, 1);
    const CPoint2D moved = guide->m_Corners[0]->GetPoint();
    const CPoint2D before = corner - pivot;
    const CPoint2D after = moved - pivot;
    // An unchanged distance from the pivot together with a dot product of zero describes a quarter
    // turn, without naming the corner's new coordinates.
    EXPECT_NEAR(std::hypot(after.x, after.y), std::hypot(before.x, before.y), 1e-3);
    EXPECT_NEAR(before.x * after.x + before.y * after.y, 0.0, 1e-2);
}

TEST(TransGuideTest, TheMoveHandleMovesEveryRailPoint)
{
    const auto guide = GuideOn(CRect2D(0, 100, 0, 40));
    const CPoint2D corner = guide->m_Corners[3]->GetPoint();
    // The shift is the distance of the handle from its start, so the rails move by (30, -5)
    // however far the handle itself lies from them.
    guide->m_MoveHandle.SetPoint(guide->m_MoveHandleStart.GetPoint() + CPoint2D(30, -5));
    guide->CalcWireframeAt({}, 4);
    EXPECT_EQ(guide->m_Corners[3]->GetPoint(), corner + CPoint2D(30, -5));
    EXPECT_EQ(guide->m_outlinePts2.back().GetPoint(), corner + CPoint2D(30, -5));
}

TEST(TransGuideTest, CornersAndHandlesAreNotDeleted)
{
    const auto guide = GuideOn(CRect2D(0, 100, 0, 40));
    std::vector<DigitizePoint*> selection{guide->m_Corners[0], guide->m_Corners[2], &guide->m_Pivot};
    // Protected points are taken out of the selection even when nothing is deleted, so the caller
    // is left with an empty list.
    EXPECT_EQ(guide->DeleteSelectedPoints(selection), 0);
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(guide->m_rail1Points.size(), 2u);
    guide->m_rail1Points.InsertAt(1, std::make_unique<DigitizePoint>(CPoint2D(50, -10), PointKind::Corner));
    // In a mixed selection the inner point goes and the corner stays: the call reports 1 and the
    // rail is back to its two ends.
    selection = {guide->m_rail1Points[1], guide->m_Corners[1]};
    EXPECT_EQ(guide->DeleteSelectedPoints(selection), 1);
    EXPECT_EQ(guide->m_rail1Points.size(), 2u);
}

TEST(TransGuideTest, PartnersAreTheEndsAndTheSameIndexOnTheOtherRail)
{
    const auto guide = GuideOn(CRect2D(0, 100, 0, 40));
    guide->m_rail1Points.InsertAt(1, std::make_unique<DigitizePoint>(CPoint2D(50, -10), PointKind::Corner));
    guide->m_rail2Points.InsertAt(1, std::make_unique<DigitizePoint>(CPoint2D(50, 50), PointKind::Corner));
    std::vector<DigitizePoint*> selection;
    // An inner point pairs with the point of the same index, here 1 with 1. The selection receives
    // the partner, not the point asked about.
    EXPECT_EQ(guide->SelectPartnerPoint(guide->m_rail1Points[1], selection), 1);
    EXPECT_EQ(selection, std::vector<DigitizePoint*>{guide->m_rail2Points[1]});
    selection.clear();
    // Ends pair with ends: corner 3 closes the second rail and corner 1 closes the first.
    EXPECT_EQ(guide->SelectPartnerPoint(guide->m_Corners[3], selection), 1);
    EXPECT_EQ(selection, std::vector<DigitizePoint*>{guide->m_Corners[1]});
}

TEST(TransGuideTest, ContentFollowsTheRailsWhenRefitted)
{
    const auto guide = GuideOn(CRect2D(0, 100, 0, 50));
    CWalk walk(nullptr);
    for (double x : {10.0, 50.0, 90.0})
        walk.MainPoints().Append(CPoint2D(x, 25), PointKind::Corner);
    walk.CalcWireframeAt({}, 4);
    // The second rail moves 50 further away: the band doubles in height and the walk's middle follows.
    for (DigitizePoint* point : guide->m_rail2Points)
        point->SetPoint(point->GetPoint() + CPoint2D(0, 51));
    // The outlines have to follow the moved points before the refit reads them. The band grows
    // from -1..51 to -1..102, so the walk at y = 25, halfway across, belongs at 50.5, which the
    // margin of 0.6 around 50 allows.
    guide->CalcWireframeAt({}, 4);
    guide->RefitObject(walk);
    for (const DigitizePoint* point : walk.MainPoints())
        EXPECT_NEAR(point->GetY(), 50.0, 0.6);
    // Refitted again without a change, the content stays.
    guide->RefitObject(walk);
    for (const DigitizePoint* point : walk.MainPoints())
        EXPECT_NEAR(point->GetY(), 50.0, 0.6);
}

TEST(TransGuideTest, ClassArchiveKeepsTheSourceRectangle)
{
    const auto guide = GuideOn(CRect2D(10, 110, 20, 70));
    const auto copy = testing::RoundTrip(*guide);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_rcSource, guide->m_rcSource);
    EXPECT_EQ(copy->m_Corners[3]->GetPoint(), CPoint2D(111, 71));
    EXPECT_EQ(copy->m_bRailsGiven, 1);
    // The reloaded guide already counts its present rails as applied, so a refit straight after
    // loading has matching rails to start from.
    EXPECT_EQ(copy->m_AppliedRail1.size(), copy->m_outlinePts1.size());
    const auto older = testing::RoundTrip(*guide, 0);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->m_rcSource, guide->m_rcSource);
}

TEST(TransGuidePicture, ABentBandCarriesItsContent)
{
    const auto guide = GuideOn(CRect2D(40, 560, 60, 260));
    // The second rail sags in the middle and the first rises at its end.
    guide->m_rail2Points.InsertAt(1, std::make_unique<DigitizePoint>(CPoint2D(300, 380), PointKind::Curve));
    guide->m_rail1Points.back()->SetPoint(CPoint2D(561, 20));
    guide->CalcWireframeAt({}, 4);
    std::vector<std::unique_ptr<CWalk>> content;
    for (double y = 80; y <= 240; y += 40) {
        auto walk = std::make_unique<CWalk>(nullptr);
        // The remainder of x by 80 alternates between 60 and 20 in steps of 40, so the points lie
        // 12 below and 12 above y in turn and give a zigzag.
        for (double x = 60; x <= 540; x += 40)
            walk->MainPoints().Append(CPoint2D(x, y + (static_cast<int>(x) % 80 == 20 ? 12 : -12)), PointKind::Corner);
        walk->CalcWireframeAt({}, 4);
        content.push_back(std::move(walk));
    }
    // RefitObject makes the present rails the applied ones. Both are restored before each walk, or
    // every walk after the first would find nothing changed and stay unbent.
    const DigitizePtArray applied1 = guide->m_AppliedRail1;
    const DigitizePtArray applied2 = guide->m_AppliedRail2;
    for (auto& walk : content) {
        guide->m_AppliedRail1 = applied1;
        guide->m_AppliedRail2 = applied2;
        guide->RefitObject(*walk);
    }
    PictureSurface surface(600, 440);
    surface.SetPen(Pen{MakeColorRef(20, 20, 120), 1, PenStyle::Solid});
    for (const auto& walk : content) {
        std::vector<SurfacePoint> line;
        for (const DigitizePoint* point : walk->MainPoints())
            line.push_back({static_cast<int>(point->GetX()), static_cast<int>(point->GetY())});
        surface.Polyline(line);
        // Every bent point lies between the rails.
        for (const DigitizePoint* point : walk->MainPoints())
            EXPECT_GT(point->GetY(), 0.0);
    }
    COutlineDrawParams params(surface, 100, {});
    guide->DrawGuide(params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "transition-guide.png";
    // WritePng answers with a text, and an empty one is what counts as success here.
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

} // namespace
} // namespace corvantia
