#include "ColumnOutline.h"
#include "objects/ScriptedEditView.h"

#include "geometry/curves/Bezier.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

namespace corvantia {
namespace {

/// A point-pair column of three pairs: the first rail along y 0 through x 0, 1600 and 3200, the second along
/// y 600 through x 0, `secondMiddle` and 3200.
void MakeThreePairs(CColumn1& column, double secondMiddle, bool directionLines)
{
    for (const double x : {0.0, 1600.0, 3200.0})
        column.m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
    for (const double x : {0.0, secondMiddle, 3200.0})
        column.m_rail2Points.Append(CPoint2D(x, 600), PointKind::Corner);
    if (directionLines)
        column.InitDirectionPoints();
    column.CalcWireframeAt({}, 4);
}

TEST(ColumnRailPartner, ThePartnerLiesAtTheSameShareOfTheOtherRailsSegment)
{
    struct Case {
        const char* name;
        bool directionLines;
        double secondMiddle;
        CPoint2D press;
        CPoint2D inserted;
        CPoint2D partner;
    };
    // The point goes in after the digitised point that starts the pressed segment, and its partner at the same
    // share of the matching segment by path length, whether or not the column carries direction lines, whose
    // vertices share the computed rails with the digitised points.
    const Case cases[] = {
        {"middle of the first rail's segment", false, 1600, {800, 0}, {800, 0}, {800, 600}},
        {"middle, with direction lines", true, 1600, {800, 0}, {800, 0}, {800, 600}},
        {"a quarter, with direction lines", true, 1600, {400, 0}, {400, 0}, {400, 600}},
        {"a quarter of a shorter segment", true, 800, {400, 0}, {400, 0}, {200, 600}},
        {"second rail, into its last segment", true, 800, {2000, 600}, {2000, 600}, {2400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColumn1 column(nullptr);
        MakeThreePairs(column, c.secondMiddle, c.directionLines);
        testing::ScriptedEditView view;
        std::vector<DigitizePoint*> selection;
        EditContext context{view, selection};
        context.editMode = EditMode::kWireframe;
        DigitizePoint* point = nullptr;
        ASSERT_EQ(column.PointEditor()->InsertPointAt(context, c.press, PointKind::Corner, &point), 2);
        ASSERT_EQ(column.m_rail1Points.size(), 4u);
        ASSERT_EQ(column.m_rail2Points.size(), 4u);
        const bool onFirst = c.press.y == 0;
        const std::size_t at = onFirst ? 1 : 2;
        const DigitizePointList& receiving = onFirst ? column.m_rail1Points : column.m_rail2Points;
        const DigitizePointList& other = onFirst ? column.m_rail2Points : column.m_rail1Points;
        EXPECT_EQ(receiving[at], point);
        EXPECT_NEAR(point->GetPoint().Distance(c.inserted), 0.0, 1e-6);
        EXPECT_NEAR(other[at]->GetPoint().Distance(c.partner), 0.0, 1e-6)
            << "partner at " << other[at]->GetPoint().x << ", " << other[at]->GetPoint().y;
        EXPECT_EQ(column.RailsPairUp(), 1);
    }
}

/// Presses the button of `pointType` at `press` on the column in point editing; answers the point that went in.
DigitizePoint* PressIntoRail(CColumn1& column, const CPoint2D& press, int pointType)
{
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    context.editMode = EditMode::kWireframe;
    DigitizePoint* point = nullptr;
    EXPECT_EQ(column.PointEditor()->InsertPointAt(context, press, pointType, &point), 2);
    return point;
}

/// The column's rails as computed and, in small squares, its digitised points where they are shown, into
/// CORVANTIA_RENDER_DIR/NAME when that variable is set; `before` is a rail as it was, drawn in grey beneath.
void RenderRails(const std::string& name, const CColumn1& column, const std::vector<CPoint2D>& before)
{
    const CAffineTransformation* placement = column.GetTransformation();
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder)
        return;
    constexpr double kScale = 0.2;
    const CPoint2D origin(-400, -1200);
    PictureSurface surface(900, 560);
    const auto at = [&](const CPoint2D& p) {
        return SurfacePoint{
            static_cast<int>((p.x - origin.x) * kScale), 560 - static_cast<int>((p.y - origin.y) * kScale)};
    };
    const auto polyline = [&](const std::vector<CPoint2D>& points, ColorRef color, int width) {
        std::vector<SurfacePoint> line;
        for (const CPoint2D& p : points)
            line.push_back(at(p));
        surface.SetPen(Pen{color, width, PenStyle::Solid});
        surface.Polyline(line);
    };
    polyline(before, MakeColorRef(190, 190, 190), 5);
    for (const DigitizePtArray* rail : {&column.m_outlinePts1, &column.m_outlinePts2})
        polyline(testing::Outline(*rail), MakeColorRef(200, 40, 40), 1);
    surface.SetPen(Pen{MakeColorRef(20, 20, 140), 1, PenStyle::Solid});
    for (const DigitizePointList* rail : {&column.m_rail1Points, &column.m_rail2Points})
        for (const DigitizePoint* point : *rail) {
            const SurfacePoint c = at(placement ? placement->TransformCopy(point->GetPoint()) : point->GetPoint());
            surface.Rectangle({c.x - 3, c.y - 3, c.x + 4, c.y + 4});
        }
    WritePng(surface.GetPicture(), std::string(folder) + "/" + name);
}

TEST(ColumnRailPartner, UnderAPlacementBothPointsAreKeptInTheColumnsOwnSpace)
{
    // Turned by 30 degrees about the column's middle and shifted: the press meets the first rail where it is
    // shown, a quarter of the way along its first segment.
    CAffineTransformation placement;
    placement.RotateAbout(std::numbers::pi / 6, CPoint2D(1600, 300));
    placement.Translate(500, -200);
    for (const int inputState : {0, 3}) {
        SCOPED_TRACE(inputState);
        CColumn1 column(nullptr);
        MakeThreePairs(column, 800, false);
        column.m_nDigitizingState = inputState;
        column.SetTransformation(&placement);
        column.CalcWireframeAt({}, 4);
        const CPoint2D press = placement.TransformCopy(CPoint2D(400, 0));
        DigitizePoint* point = PressIntoRail(column, press, PointKind::Corner);
        ASSERT_EQ(column.m_rail2Points.size(), 4u);
        EXPECT_EQ(column.m_rail1Points[1], point);
        EXPECT_NEAR(point->GetPoint().Distance({400, 0}), 0.0, 1e-6)
            << "kept at " << point->GetPoint().x << ", " << point->GetPoint().y;
        EXPECT_NEAR(column.m_rail2Points[1]->GetPoint().Distance({200, 600}), 0.0, 1e-6)
            << "partner kept at " << column.m_rail2Points[1]->GetPoint().x << ", "
            << column.m_rail2Points[1]->GetPoint().y;
        // The rails are shown under the placement with the new pair where the press was.
        bool shownAtPress = false;
        for (const DigitizePt& p : column.m_outlinePts1)
            shownAtPress = shownAtPress || p.GetPoint().Distance(press) < 1e-6;
        EXPECT_TRUE(shownAtPress);
        EXPECT_EQ(column.RailsPairUp(), 1);
        if (inputState == 0)
            RenderRails("column-rail-partner-placed.png", column, {});
    }
}

TEST(ColumnRailPartner, UnderAPlacementAPressedSmoothNodeGetsItsHandlesInTheColumnsOwnSpace)
{
    // A column that keeps Bezier handles, turned and shifted: a right press a quarter of the way along the first
    // rail's first segment, where it is shown, makes a smooth node whose handles lie on that straight segment in
    // the column's own space, so the shown rail keeps its shape. A two-rail column places its rails the same way.
    CAffineTransformation placement;
    placement.RotateAbout(std::numbers::pi / 6, CPoint2D(1600, 300));
    placement.Translate(500, -200);
    CColumn1 pairs(nullptr);
    MakeThreePairs(pairs, 1600, false);
    CColumn2 rails(nullptr);
    for (const double x : {0.0, 1600.0, 3200.0}) {
        rails.m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
        rails.m_rail2Points.Append(CPoint2D(x, 600), PointKind::Corner);
    }
    for (CColumn* column : std::initializer_list<CColumn*>{&pairs, &rails}) {
        SCOPED_TRACE(column->GetKindName());
        column->m_nDigitizingState = 3;
        column->SetTransformation(&placement);
        column->CalcWireframeAt({}, 4);
        testing::ScriptedEditView view;
        std::vector<DigitizePoint*> selection;
        EditContext context{view, selection};
        context.editMode = EditMode::kWireframe;
        DigitizePoint* point = nullptr;
        ASSERT_NE(column->PointEditor()->InsertPointAt(
                      context, placement.TransformCopy(CPoint2D(400, 0)), PointKind::Curve, &point),
            0);
        ASSERT_EQ(column->m_rail1Points[1], point);
        EXPECT_EQ(point->GetType(), PointKind::SmoothBezier);
        EXPECT_NEAR(point->GetPoint().Distance({400, 0}), 0.0, 1e-6);
        DigitizePoint* startOut = nullptr;
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        column->FindAttachedAtPoint(column->m_rail1Points[0], nullptr, &startOut);
        column->FindAttachedAtPoint(point, &in, &out);
        ASSERT_TRUE(startOut && in && out);
        const struct {
            const char* name;
            const DigitizePoint* handle;
            CPoint2D expected;
        } handles[] = {{"first end's out", startOut, {133.32, 0}}, {"new point's in", in, {266.64, 0}},
            {"new point's out", out, {799.96, 0}}};
        for (const auto& h : handles)
            EXPECT_NEAR(h.handle->GetPoint().Distance(h.expected), 0.0, 1e-6)
                << h.name << " at " << h.handle->GetPoint().x << ", " << h.handle->GetPoint().y;
    }
}

TEST(ColumnRailPartner, UnderAShrinkingPlacementThePressKeepsItsGapToTheEndsAsShown)
{
    // Shown at half its size, a press 10 units from the first rail's start on screen is 20 units from it in the
    // column's own space; at full zoom a point needs 15 units on screen, so only the press 20 units away inserts.
    CAffineTransformation placement;
    placement.Scale(0.5, 0.5);
    placement.Translate(300, 100);
    const struct {
        double shownGap;
        int inserted;
    } cases[] = {{10, 0}, {20, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownGap);
        CColumn1 column(nullptr);
        MakeThreePairs(column, 1600, false);
        column.SetTransformation(&placement);
        column.CalcWireframeAt({}, 4);
        testing::ScriptedEditView view;
        std::vector<DigitizePoint*> selection;
        EditContext context{view, selection};
        context.editMode = EditMode::kWireframe;
        const CPoint2D press = placement.TransformCopy(CPoint2D(0, 0)) + CPoint2D(c.shownGap, 0);
        EXPECT_EQ(column.PointEditor()->InsertPointAt(context, press, PointKind::Corner, nullptr), c.inserted);
        EXPECT_EQ(column.m_rail1Points.size(), c.inserted ? 4u : 3u);
    }
}

TEST(ColumnRailPartner, APartnerOnACurvedSegmentSplitsItsHandlesAndTheCurveKeepsItsShape)
{
    // The second rail's first segment bends up through two handles; the column keeps Bezier handles, as one
    // digitised with the mouse does.
    const CPoint2D p0(0, 600);
    const CPoint2D c1(400, 1400);
    const CPoint2D c2(1200, 1400);
    const CPoint2D p3(1600, 600);
    constexpr int kSamples = 2000;
    std::vector<CPoint2D> curve;
    for (int k = 0; k <= kSamples; ++k)
        curve.push_back(CubicPointAt({p0, c1, c2, p3}, static_cast<double>(k) / kSamples));
    double curveLength = 0;
    for (std::size_t k = 1; k < curve.size(); ++k)
        curveLength += curve[k].Distance(curve[k - 1]);

    struct Case {
        int button;
        int partnerType;
    };
    for (const Case c :
        {Case{PointKind::Corner, PointKind::CuspBezier}, Case{PointKind::Curve, PointKind::SmoothBezier}}) {
        SCOPED_TRACE(c.button);
        CColumn1 column(nullptr);
        MakeThreePairs(column, 1600, false);
        column.m_nDigitizingState = 3;
        const DigitizePoint out(c1, PointKind::BezierHandle);
        const DigitizePoint in(c2, PointKind::BezierHandle);
        column.AttachAtPoint(column.m_rail2Points[0], nullptr, &out);
        column.AttachAtPoint(column.m_rail2Points[1], &in, nullptr);
        column.CalcWireframeAt({}, 4);
        const std::vector<CPoint2D> before = testing::Outline(column.m_outlinePts2);

        PressIntoRail(column, {400, 0}, c.button);
        ASSERT_EQ(column.m_rail2Points.size(), 4u);
        DigitizePoint* start = column.m_rail2Points[0];
        DigitizePoint* partner = column.m_rail2Points[1];
        DigitizePoint* end = column.m_rail2Points[2];
        EXPECT_EQ(partner->GetType(), c.partnerType);
        DigitizePoint* startOut = nullptr;
        DigitizePoint* partnerIn = nullptr;
        DigitizePoint* partnerOut = nullptr;
        DigitizePoint* endIn = nullptr;
        column.FindAttachedAtPoint(start, nullptr, &startOut);
        column.FindAttachedAtPoint(partner, &partnerIn, &partnerOut);
        column.FindAttachedAtPoint(end, &endIn, nullptr);
        ASSERT_TRUE(startOut && partnerIn && partnerOut && endIn);

        // The partner lies on the curve a quarter of the way along it, and both halves follow the old curve.
        EXPECT_LE(testing::DistanceToPolyline(curve, partner->GetPoint()), 0.5);
        double toPartner = 0;
        for (std::size_t k = 1; k < curve.size() && curve[k - 1].Distance(partner->GetPoint()) > 1.0; ++k)
            toPartner += curve[k].Distance(curve[k - 1]);
        EXPECT_NEAR(toPartner / curveLength, 0.25, 0.002);
        const CubicBezier halves[]
            = {{start->GetPoint(), startOut->GetPoint(), partnerIn->GetPoint(), partner->GetPoint()},
                {partner->GetPoint(), partnerOut->GetPoint(), endIn->GetPoint(), end->GetPoint()}};
        double farthest = 0;
        for (const CubicBezier& half : halves)
            for (int k = 0; k <= 20; ++k)
                farthest = std::max(farthest, testing::DistanceToPolyline(curve, CubicPointAt(half, k / 20.0)));
        EXPECT_LE(farthest, 0.5);
        // The rail as computed again runs where it ran.
        double computed = 0;
        for (const DigitizePt& p : column.m_outlinePts2)
            if (p.GetPoint().x <= 1600)
                computed = std::max(computed, testing::DistanceToPolyline(curve, p.GetPoint()));
        EXPECT_LE(computed, 1.0);
        EXPECT_EQ(column.RailsPairUp(), 1);
        if (c.button == PointKind::Corner)
            RenderRails("column-rail-partner-curved.png", column, before);
    }
}

} // namespace
} // namespace corvantia
