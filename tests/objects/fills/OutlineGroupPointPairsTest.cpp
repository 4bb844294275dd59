/*
 * Checks guide pairs, two outline points joined by a guide line, through drawing, saving and
 * deleting. A shared builder makes a fill with a hole and one pair, and a recording renderer
 * stands in for a 3D view, so that drawing can be checked by colour and order. The pairs are plain
 * pointers to points held by the outlines, so the tests watch that they keep pointing at the right
 * points after loading and vanish when a point or an outline is deleted.
 */
#include "../ArchiveHelpers.h"

#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

// The order fixes the indices used below: point 1 is (x1, y0) and point 2 is (x1, y1).
Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// A fill with a hole and one guide pair from a corner of the outer outline to a corner of the hole.
std::unique_ptr<COutlineGroup> FillWithGuidePair()
{
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline(Rectangle(0, 0, 1500, 1000));
    group->AddFillOutline(Rectangle(200, 300, 500, 700));
    // Point 1 of the outer outline is (1500, 0) and point 2 of the hole is (500, 700).
    DigitizePoint* from = group->GetChild(0)->MainPoints()[1];
    DigitizePoint* to = group->GetChild(1)->MainPoints()[2];
    for (DigitizePoint* point : {from, to}) {
        point->SetType(PointKind::LegacyNode9);
        // The list is flat: entries 0 and 1 make one pair, so points have to be added two at a
        // time. It borrows the points, which stay with their outlines.
        group->m_PointPairs.push_back(point);
    }
    group->CalcWireframeAt({}, 4);
    return group;
}

/// Keeps the colour of every line and polyline drawn.
class LineRecorder final : public CRenderer3d {
public:
    // Colours are kept in the order of the calls, so a test can check the drawing order as well as
    // the number of lines.
    std::vector<std::int32_t> lines;
    std::vector<std::int32_t> polylines;

    int GetRenderMode() const override { return ModePlane; }
    int DrawStitch3d(COutlineDrawParams&, const CPoint2D&, const CPoint2D&) override { return 1; }
    int DrawStitch3dOnSurface(
        COutlineDrawParams&, const Vector3&, const Vector3&, const Vector3&, const Vector3&, double, bool) override
    {
        return 1;
    }
    void DrawSymbol(const COutlineDrawParams&, const CPoint2D&, int, int) override { }
    void SelectColor(std::int32_t, const COutlineDrawParams&, int) override { }
    void BeginLines() override { }
    void EndLines() override { }
    void DrawLine(const COutlineDrawParams&, const CPoint2D&, const CPoint2D&, std::int32_t colour, int, bool) override
    {
        lines.push_back(colour);
    }
    void DrawRect(double, double, double, double, const COutlineDrawParams&, std::int32_t, int, bool) override { }
    void DrawEllipse(const CRect2D&, const COutlineDrawParams&, std::int32_t, int, bool) override { }
    void DrawPolygon(const CPoint2D*, int, const COutlineDrawParams&, std::int32_t, int, bool) override { }
    void BeginPolyline(const COutlineDrawParams&, std::int32_t colour, int, bool) override
    {
        // One entry is made per polyline when it begins; its vertices are ignored.
        polylines.push_back(colour);
    }
    void AddVertex(const CPoint2D&) override { }
    void EndPolyline(int) override { }
    int IsXorDrawing() const override { return 0; }
    void DrawNumberLabel(const COutlineDrawParams&, const CPoint2D&, int) override { }
    int SetRasterCode(int) override { return 0; }
    void SetScale(double) override { }
    void SetLineWidth(double) override { }
    double LogicalUnitsPerPixel(int) const override { return 1.0; }
    CRect2D VisibleRect() const override { return {}; }
    void DrawOutline3d(COutlineDrawParams&, std::int32_t, std::int32_t, double, const std::vector<DigitizePt>&,
        COutlines*, int, const Picture*, const CGeneralTransformation*, bool) override
    {
    }
};

TEST(OutlineGroupPointPairs, A3DViewDrawsThePairAndSpliceGuidesOfASelectedFillOnly)
{
    RegisterFillClasses();
    auto group = FillWithGuidePair();
    group->AddSpliceLine({{750, -50}, {750, 1050}});
    // The splice line was added after the builder had calculated the wireframe, so it is
    // calculated again before drawing.
    group->CalcWireframeAt({}, 4);
    LineRecorder renderer;
    COutlineDrawParams params;
    params.SetRenderer(&renderer);
    // Neither selected nor forced, the fill must draw no guides at all.
    group->Draw3DGuides(params, 0);
    EXPECT_TRUE(renderer.lines.empty());
    EXPECT_TRUE(renderer.polylines.empty());

    params.m_nSelected = 1;
    group->Draw3DGuides(params, 0);
    // The single black line is the guide pair and the single green polyline the splice line.
    EXPECT_EQ(renderer.lines, std::vector<std::int32_t>{0x000000});
    EXPECT_EQ(renderer.polylines, std::vector<std::int32_t>{0x00FF00});

    // Forced on a fill that is not selected, the outlines show too; the selected state is left as it was.
    renderer.lines.clear();
    renderer.polylines.clear();
    params.m_nSelected = 0;
    group->Draw3DGuides(params, 1);
    EXPECT_EQ(params.m_nSelected, 0);
    EXPECT_EQ(renderer.lines.size(), 1u);
    // The splice line comes first, followed by one polyline each for the outer outline and the
    // hole.
    EXPECT_EQ(renderer.polylines, (std::vector<std::int32_t>{0x00FF00, 0xFF0000, 0xFF0000}));
}

TEST(OutlineGroupPointPairs, TheClassArchiveBringsEachPairBackOnTheOutlinesItJoins)
{
    RegisterFillClasses();
    auto group = FillWithGuidePair();
    auto copy = testing::RoundTrip<COutlineGroup>(*group);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->m_PointPairs.size(), 2u);
    // The pointers themselves are compared: a loaded pair must refer to the very points held by
    // the copy's outlines, not to doubles at the same positions.
    EXPECT_EQ(copy->m_PointPairs[0], copy->GetChild(0)->MainPoints()[1]);
    EXPECT_EQ(copy->m_PointPairs[1], copy->GetChild(1)->MainPoints()[2]);
    EXPECT_EQ(copy->m_PointPairs[0]->GetPoint(), CPoint2D(1500, 0));
    EXPECT_EQ(copy->m_PointPairs[1]->GetType(), PointKind::LegacyNode9);
    // Saved again, the pair is still there.
    auto again = testing::RoundTrip<COutlineGroup>(*copy);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_PointPairs.size(), 2u);
}

TEST(OutlineGroupPointPairs, ADeletedPairPointTakesThePairAwayAndAGoneOutlineDropsItsPairs)
{
    RegisterFillClasses();
    {
        auto group = FillWithGuidePair();
        // This pointer is read again after the deletion, which works because deleting a pair point
        // takes away the pair and not the point.
        DigitizePoint* to = group->m_PointPairs[1];
        std::vector<DigitizePoint*> selection{to};
        EXPECT_EQ(group->DeleteSelectedPoints(nullptr, selection), 1);
        EXPECT_TRUE(group->m_PointPairs.empty());
        // Both ends stay on their outlines as plain corners.
        EXPECT_EQ(group->GetChild(1)->MainPoints().size(), 4u);
        EXPECT_EQ(group->GetChild(0)->MainPoints()[1]->GetType(), PointKind::Corner);
        EXPECT_EQ(to->GetType(), PointKind::Corner);
    }
    {
        auto group = FillWithGuidePair();
        // The pair's end moves from point 2 of the hole to point 0, and the old end becomes a
        // plain corner. None of the points selected below then belongs to the pair, so it can only
        // go because its outline goes.
        group->m_PointPairs[1]->SetType(PointKind::Corner);
        group->m_PointPairs[1] = group->GetChild(1)->MainPoints()[0];
        // Selecting three points of the hole takes the whole hole away, and the pair that ended on it.
        std::vector<DigitizePoint*> selection;
        for (std::size_t i = 1; i < 4; ++i)
            selection.push_back(group->GetChild(1)->MainPoints()[i]);
        EXPECT_EQ(group->DeleteSelectedPoints(nullptr, selection), 1);
        EXPECT_EQ(group->GetFillOutlineCount(), 1);
        EXPECT_TRUE(group->m_PointPairs.empty());
        // A group whose pairs are all gone must save and load without bringing any back.
        auto copy = testing::RoundTrip<COutlineGroup>(*group);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->m_PointPairs.empty());
    }
}

} // namespace
} // namespace corvantia
