#include "objects/vectors/VectorLine.h"

#include "../ScriptedEditView.h"

#include "geometry/transform/AffineTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace corvantia {
namespace {

std::vector<CPoint2D> Positions(const DigitizePointList& list)
{
    std::vector<CPoint2D> positions;
    for (const DigitizePoint* p : list)
        positions.push_back(p->GetPoint());
    return positions;
}

std::unique_ptr<CVectorLine> Line(std::initializer_list<CPoint2D> points)
{
    auto line = std::make_unique<CVectorLine>();
    for (const CPoint2D& p : points)
        line->MainPoints().Append(p, PointKind::Corner);
    line->SetLineColor(0x204060);
    line->SetLineWidth(2.5);
    line->CalcWireframeAt({}, 4);
    return line;
}

class VectorLineTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDesignCoreClasses(); }
};

TEST_F(VectorLineTest, ALineDrawsItsPathAndItsSidePathsInItsPen)
{
    auto line = Line({{20, 100}, {200, 160}, {380, 100}});
    line->SetLineWidth(4.0);
    for (const CPoint2D& p : {CPoint2D(100, 180), CPoint2D(200, 200), CPoint2D(300, 180)})
        line->LeftPoints().Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(100, 100), CPoint2D(200, 120), CPoint2D(300, 100)})
        line->RightPoints().Append(p, PointKind::Corner);
    line->CalcWireframeAt({}, 4);
    PictureSurface surface(400, 240);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 0, 240});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{0});
    EXPECT_EQ(line->Draw(params), 1);
    EXPECT_EQ(
        WritePng(surface.GetPicture(), std::filesystem::path(::testing::TempDir()) / "vector-line-sides.png"), "");
    // Above the middle of the line: the left side path at y 200, the line near 160, the right side path near 140.
    std::vector<int> rows;
    for (int y = 0; y < surface.GetPicture().Height(); ++y)
        if (ColorOfArgb(surface.GetPicture().Pixel(200, y)) == static_cast<ColorRef>(0x204060))
            rows.push_back(240 - y);
    ASSERT_FALSE(rows.empty());
    auto near = [&rows](int y) {
        return std::any_of(rows.begin(), rows.end(), [y](int row) { return std::abs(row - y) <= 3; });
    };
    EXPECT_TRUE(near(200));
    EXPECT_TRUE(near(160));
    EXPECT_TRUE(near(120));
    EXPECT_FALSE(near(60));
    // The bounds, and so the area redrawn and hit, reach the left side path above the line.
    CRect2D bounds;
    ASSERT_EQ(line->GetBoundingRect(bounds, 0), 1);
    EXPECT_EQ(bounds.top, 200.0);
    EXPECT_EQ(bounds.bottom, 100.0);
}

TEST_F(VectorLineTest, APlacedLineShowsItsCurvesPlacedAndAddsOnlyOutlinePoints)
{
    CAffineTransformation placement;
    placement.Translate(1000.0, 500.0);
    auto line = Line({{0, 0}, {200, 0}});
    line->LeftPoints().Append(CPoint2D(100, 50), PointKind::Corner);
    line->SetTransformation(&placement);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        line->CalcWireframeAt({}, 4);
        ASSERT_FALSE(line->CurvePoints().empty());
        EXPECT_EQ(line->CurvePoints().front().GetPoint(), CPoint2D(1000, 500));
        EXPECT_EQ(line->CurvePoints().back().GetPoint(), CPoint2D(1200, 500));
        const auto& left = line->LeftCurvePoints();
        EXPECT_TRUE(std::any_of(
            left.begin(), left.end(), [](const DigitizePt& pt) { return pt.GetPoint() == CPoint2D(1100, 550); }));
        EXPECT_EQ(line->MainPoints().front()->GetPoint(), CPoint2D(0, 0)) << "the digitised points stay as they were";
    }
    line->SetTransformation(nullptr);
    // A direction point or a drag step rebuilds without adding to the outline.
    for (int kind : {33, 61})
        line->CalcWireframeAt(CPoint2D(50, 50), kind);
    EXPECT_EQ(line->MainPoints().size(), 2u);
    line->CalcWireframeAt(CPoint2D(300, 0), PointKind::Corner);
    EXPECT_EQ(line->MainPoints().size(), 3u);
    EXPECT_EQ(line->CurvePoints().back().GetPoint(), CPoint2D(300, 0));
}

TEST_F(VectorLineTest, AClickedPointGoesIntoTheLineOrIntoTheSidePathUnderIt)
{
    struct Case {
        const char* name;
        /// Where the press meets the line as it was digitised; a placed line is pressed where it is shown.
        CPoint2D press;
        bool placed;
        std::vector<CPoint2D> main;
        std::vector<CPoint2D> left;
    };
    // The side path runs from the line's first point over (100, 50) and (200, 50) to its last point.
    const Case cases[] = {
        {"on the line", {150, 0}, false, {{0, 0}, {150, 0}, {300, 0}}, {{100, 50}, {200, 50}}},
        {"between the side's points", {150, 50}, false, {{0, 0}, {300, 0}}, {{100, 50}, {150, 50}, {200, 50}}},
        {"on the stretch from the line's start", {50, 25}, false, {{0, 0}, {300, 0}}, {{50, 25}, {100, 50}, {200, 50}}},
        {"on the stretch to the line's end", {250, 25}, false, {{0, 0}, {300, 0}}, {{100, 50}, {200, 50}, {250, 25}}},
        {"beside both", {150, 25}, false, {{0, 0}, {300, 0}}, {{100, 50}, {200, 50}}},
        {"on a placed line's stretch from its start", {50, 25}, true, {{0, 0}, {300, 0}},
            {{50, 25}, {100, 50}, {200, 50}}},
    };
    CAffineTransformation placement;
    placement.Translate(1000.0, -300.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = Line({{0, 0}, {300, 0}});
        line->LeftPoints().Append(CPoint2D(100, 50), PointKind::Corner);
        line->LeftPoints().Append(CPoint2D(200, 50), PointKind::Corner);
        if (c.placed)
            line->SetTransformation(&placement);
        line->CalcWireframeAt({}, 4);
        const auto shown = [&](const CPoint2D& p) { return c.placed ? placement.TransformCopy(p) : p; };
        testing::ScriptedEditView view;
        std::vector<DigitizePoint*> selection;
        EditContext context{view, selection};
        DigitizePoint* point = nullptr;
        const bool expected = c.main.size() + c.left.size() == 5;
        EXPECT_EQ(
            line->PointEditor()->InsertPointAt(context, shown(c.press), PointKind::Corner, &point), expected ? 1 : 0);
        EXPECT_EQ(Positions(line->MainPoints()), c.main);
        EXPECT_EQ(Positions(line->LeftPoints()), c.left);
        EXPECT_TRUE(line->RightPoints().empty());
        // The side path is drawn through its points alone again, without the line's ends.
        ASSERT_FALSE(line->LeftCurvePoints().empty());
        EXPECT_EQ(line->LeftCurvePoints().front().GetPoint(), shown(c.left.front()));
        EXPECT_EQ(line->LeftCurvePoints().back().GetPoint(), shown(c.left.back()));
        if (expected)
            EXPECT_EQ(selection, std::vector<DigitizePoint*>{point});
    }
}

TEST_F(VectorLineTest, ClosingNeedsThreePointsAndEndsThatMeet)
{
    auto two = Line({{0, 0}, {100, 0}});
    two->DrawFillOutline();
    EXPECT_FALSE(two->IsClosed());
    std::vector<std::unique_ptr<COutlines>> parts;
    EXPECT_EQ(Line({{0, 0}})->SeparateParts(parts), 1);
    EXPECT_EQ(two->SeparateParts(parts), 0);

    auto apart = Line({{0, 0}, {100, 0}, {100, 100}, {0, 6}});
    apart->OnCloseOutline();
    EXPECT_FALSE(apart->IsClosed());
    auto near = Line({{0, 0}, {100, 0}, {100, 100}, {0, 3}});
    near->OnCloseOutline();
    EXPECT_TRUE(near->IsClosed());
    // The closing point goes onto the first and a closed line keeps no repeated point.
    EXPECT_EQ(Positions(near->MainPoints()), (std::vector<CPoint2D>{{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(near->CurvePoints().back().GetPoint(), CPoint2D(0, 0));
}

TEST_F(VectorLineTest, MirroringSwapsTheSidePaths)
{
    auto line = Line({{0, 0}, {200, 0}});
    line->LeftPoints().Append(CPoint2D(100, 40), PointKind::Corner);
    line->CalcWireframeAt({}, 4);
    EXPECT_FALSE(line->LeftCurvePoints().empty());
    line->MirrorAt(100.0);
    EXPECT_TRUE(line->LeftPoints().empty());
    ASSERT_EQ(line->RightPoints().size(), 1u);
}

TEST_F(VectorLineTest, DigitizingGoesIntoTheSideTheSelectorNames)
{
    auto line = Line({{0, 0}, {200, 0}});
    struct Case {
        int selector;
        DigitizePointList* side;
    };
    for (const Case& c : {Case{-1, &line->LeftPoints()}, Case{1, &line->RightPoints()}}) {
        line->m_nActiveList = c.selector;
        line->DigitizeAddPoint({60, 30.0 * c.selector}, nullptr);
        line->DigitizeSetLastPoint({60, 30.0 * c.selector}, PointKind::Corner, nullptr);
        line->DigitizeClick({120, 40.0 * c.selector}, PointKind::Corner, 0, 100, nullptr, nullptr);
        EXPECT_GE(c.side->size(), 1u);
        EXPECT_EQ(c.side->front()->GetPoint(), CPoint2D(60, 30.0 * c.selector));
        const std::size_t before = c.side->size();
        line->DigitizeStepBack(nullptr, nullptr);
        EXPECT_LT(c.side->size(), before);
    }
    // The line itself took none of it; with no side named, the caller's list takes the input.
    EXPECT_EQ(line->MainPoints().size(), 2u);
    line->m_nActiveList = 0;
    DigitizePointList own;
    line->DigitizeAddPoint({5, 5}, &own);
    EXPECT_EQ(own.size(), 1u);
    EXPECT_EQ(line->ActiveList(&own), &own);
}

TEST_F(VectorLineTest, ArchivesKeepSidePathsAndTheClosingWhichOlderLayoutsRepeat)
{
    auto line = Line({{0, 0}, {100, 0}, {100, 100}});
    line->LeftPoints().Append(CPoint2D(50, 30), PointKind::Corner);
    line->DrawFillOutline();
    for (auto form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        CVectorLine copy;
        testing::KeyedRoundTrip(*line, copy, form);
        EXPECT_EQ(Positions(copy.MainPoints()), Positions(line->MainPoints()));
        EXPECT_EQ(Positions(copy.LeftPoints()), Positions(line->LeftPoints()));
        EXPECT_TRUE(copy.IsClosed());
        EXPECT_EQ(copy.GetLineWidth(), 2.5);
    }
    auto current = testing::RoundTrip(*line);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->IsClosed());
    EXPECT_EQ(current->LeftPoints().size(), 1u);
    EXPECT_EQ(current->m_colorInfo.m_nColor, 0x204060);
    // The older layout has no side paths and keeps the closing as a repeat of the first point.
    auto older = testing::RoundTrip(*line, 4);
    ASSERT_NE(older, nullptr);
    EXPECT_TRUE(older->IsClosed());
    EXPECT_EQ(Positions(older->MainPoints()), Positions(line->MainPoints()));
    EXPECT_TRUE(older->LeftPoints().empty());
    // The line's colour, as the object's colour and its pen's record, is its pen colour in every layout.
    for (const CVectorLine* loaded : {current.get(), older.get()}) {
        EXPECT_EQ(loaded->GetLineColor(), 0x204060);
        EXPECT_EQ(const_cast<CVectorLine*>(loaded)->GetColorInfo(0)->m_nColor, 0x204060);
    }
}

TEST_F(VectorLineTest, AnOlderLineThatRepeatsItsStartLoadsClosedWithoutTheRepeat)
{
    // Older layouts kept a closed line as a list that ends on its first point; the end is compared with the
    // start only, whatever further contours the list holds.
    struct Case {
        const char* name;
        std::vector<std::pair<CPoint2D, short>> points;
        bool closed;
        std::size_t kept;
    };
    const short corner = PointKind::Corner;
    const short start = PointKind::OutlineStart;
    const std::vector<Case> cases = {
        {"repeated start", {{{0, 0}, corner}, {{100, 0}, corner}, {{100, 100}, corner}, {{0, 0.1}, corner}}, true, 3},
        {"ends apart", {{{0, 0}, corner}, {{100, 0}, corner}, {{100, 100}, corner}, {{0, 1}, corner}}, false, 4},
        {"two contours ending on the start",
            {{{0, 0}, corner}, {{100, 0}, corner}, {{100, 100}, corner}, {{200, 0}, start}, {{300, 0}, corner},
                {{0, 0.05}, corner}},
            true, 5},
        {"two contours ending elsewhere",
            {{{0, 0}, corner}, {{100, 0}, corner}, {{100, 100}, corner}, {{0, 0}, corner}, {{200, 0}, start},
                {{300, 0}, corner}, {{300, 100}, corner}},
            false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVectorLine line;
        for (const auto& [point, kind] : c.points)
            line.MainPoints().Append(point, kind);
        line.CalcWireframeAt({}, 4);
        auto older = testing::RoundTrip(line, 4);
        ASSERT_NE(older, nullptr);
        EXPECT_EQ(older->IsClosed() != 0, c.closed);
        ASSERT_EQ(older->MainPoints().size(), c.kept);
        EXPECT_EQ(older->MainPoints().front()->GetPoint(), CPoint2D(0, 0));
        const auto second = std::find_if(older->MainPoints().begin(), older->MainPoints().end(),
            [&](const DigitizePoint* p) { return p->GetType() == start; });
        EXPECT_EQ(second != older->MainPoints().end(), c.points.size() > 4);
        // A closed line's curve points come back round to its start.
        const DigitizePtArray& curve = older->m_outlinePts1;
        ASSERT_FALSE(curve.empty());
        EXPECT_EQ(curve.back().GetPoint() == curve.front().GetPoint(), c.closed);
    }

    // The closed triangle draws its closing side from (100, 100) back to the start.
    auto triangle = Line({{20, 20}, {220, 20}, {220, 220}, {20, 20.1}});
    triangle->SetLineWidth(3.0);
    auto older = testing::RoundTrip(*triangle, 4);
    ASSERT_NE(older, nullptr);
    PictureSurface surface(240, 240);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 0, 240});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{0});
    EXPECT_EQ(older->Draw(params), 1);
    EXPECT_EQ(
        WritePng(surface.GetPicture(), std::filesystem::path(::testing::TempDir()) / "vector-line-older-closed.png"),
        "");
    EXPECT_EQ(ColorOfArgb(surface.GetPicture().Pixel(120, 240 - 120)), static_cast<ColorRef>(0x204060));
}

bool HasOlderCurvePoints(const DigitizePointList& list)
{
    return std::any_of(
        list.begin(), list.end(), [](const DigitizePoint* point) { return point->GetType() == PointKind::Curve; });
}

/// A classic-mode line whose main and side paths are corners with older curve points between them.
std::unique_ptr<CVectorLine> ClassicCurvedLine()
{
    auto line = std::make_unique<CVectorLine>();
    line->m_nDigitizingState = 0;
    auto curved = [](DigitizePointList& list, double y) {
        list.Append(CPoint2D(0, y), PointKind::Corner);
        for (int x = 50; x < 400; x += 50)
            list.Append(CPoint2D(x, y + 40 * std::sin(x / 60.0)), PointKind::Curve);
        list.Append(CPoint2D(400, y), PointKind::Corner);
    };
    curved(line->MainPoints(), 0);
    curved(line->LeftPoints(), 60);
    curved(line->RightPoints(), -60);
    line->CalcWireframeAt({}, 4);
    return line;
}

TEST_F(VectorLineTest, LeavingTheClassicModeTurnsTheSidePathsIntoBezierPointsAsWell)
{
    // Writing a keyed archive ends the classic mode: the side paths are refitted along with the outline.
    auto line = ClassicCurvedLine();
    testing::KeyedXml(*line);
    EXPECT_EQ(line->m_nDigitizingState, 1);
    for (const DigitizePointList* list : {&line->MainPoints(), &line->LeftPoints(), &line->RightPoints()}) {
        EXPECT_FALSE(HasOlderCurvePoints(*list));
        EXPECT_EQ(list->front()->GetPoint(), CPoint2D(0, list->front()->GetPoint().y));
        EXPECT_EQ(list->back()->GetPoint().x, 400);
    }

    // Loading an older line from the class archive refits all three lists.
    auto older = ClassicCurvedLine();
    auto loaded = testing::RoundTrip(*older);
    ASSERT_NE(loaded, nullptr);
    for (const DigitizePointList* list : {&loaded->MainPoints(), &loaded->LeftPoints(), &loaded->RightPoints()}) {
        EXPECT_FALSE(list->empty());
        EXPECT_FALSE(HasOlderCurvePoints(*list));
    }
}

TEST_F(VectorLineTest, ThePointsKeptForTheOtherInputModeMoveWithTheLine)
{
    auto line = Line({{0, 0}, {50, 40}, {100, 60}, {150, 0}});
    line->SetDigitizingMode(0, 1.0, 1);
    ASSERT_FALSE(line->m_curveLists.empty()) << "the Bezier points are kept while the input is classic";
    line->Move(1000, 500);
    // Switching back brings the kept points, which stand where the line now is.
    line->SetDigitizingMode(1, 0.0, 1);
    EXPECT_EQ(
        Positions(line->MainPoints()), (std::vector<CPoint2D>{{1000, 500}, {1050, 540}, {1100, 560}, {1150, 500}}));
}

TEST_F(VectorLineTest, ALineFromDefaultsHasNoFillColour)
{
    CPrjDefaults defaults;
    const CVectorLine line(&defaults);
    EXPECT_EQ(line.GetFillColor(), CVectorObject::kNoColor);
    EXPECT_EQ(line.Style().VectorParams.BrushColor.m_nColor, CVectorObject::kNoColor);
}

TEST_F(VectorLineTest, PlainCopiesKeepKindLookAndContours)
{
    auto line = Line({{0, 0}, {100, 0}, {100, 100}});
    std::vector<std::unique_ptr<COutlines>> copies;
    EXPECT_EQ(line->ConvertToStitchList(copies), 1);
    auto fill = std::make_unique<CVectorFill>(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 300), CPoint2D(0, 300)})
        fill->MainPoints().Append(p, PointKind::Corner);
    fill->MainPoints().front()->SetType(PointKind::OutlineStart);
    fill->MainPoints().Append(CPoint2D(100, 100), PointKind::OutlineStart);
    fill->MainPoints().Append(CPoint2D(200, 100), PointKind::Corner);
    fill->MainPoints().Append(CPoint2D(150, 200), PointKind::Corner);
    fill->SetFillColor(0x00AA00);
    fill->CalcWireframeAt({}, 4);
    EXPECT_EQ(fill->ConvertToStitchList(copies), 1);
    ASSERT_EQ(copies.size(), 2u);
    auto* lineCopy = dynamic_cast<CVectorLine*>(copies[0].get());
    ASSERT_NE(lineCopy, nullptr);
    EXPECT_EQ(lineCopy->GetLineColor(), 0x204060);
    EXPECT_EQ(Positions(lineCopy->MainPoints()), Positions(line->MainPoints()));
    auto* fillCopy = dynamic_cast<CVectorFill*>(copies[1].get());
    ASSERT_NE(fillCopy, nullptr);
    EXPECT_EQ(fillCopy->GetContourCount(), 2);
    EXPECT_EQ(fillCopy->GetFillColor(), 0x00AA00);
    EXPECT_EQ(CVectorLine().ConvertToStitchList(copies), 0);
}

TEST_F(VectorLineTest, AFillWritesItsAreaAndItsOutlineAsPathText)
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 10)})
        fill->MainPoints().Append(p, PointKind::Corner);
    fill->MainPoints().front()->SetType(PointKind::OutlineStart);
    fill->SetFillColor(0x0000FF);
    fill->SetLineColor(0xFF0000);
    fill->m_nFillRule = 1;
    fill->CalcWireframeAt({}, 4);
    std::string text;
    ASSERT_TRUE(fill->WritePathText(text));
    EXPECT_EQ(text,
        "1.000 0.000 0.000 setrgbcolor\n0.000 0.000 moveto\n10.000 0.000 lineto\n10.000 10.000 lineto\n"
        "0.000 0.000 lineto\nclosepath\neofill\n"
        "0.000 0.000 1.000 setrgbcolor\n0.000 0.000 moveto\n10.000 0.000 lineto\n10.000 10.000 lineto\n"
        "0.000 0.000 lineto\nstroke\n");
    EXPECT_TRUE(fill->MainPoints().empty());
    fill->SetFillColor(CVectorObject::kNoColor);
    fill->SetLineColor(CVectorObject::kNoColor);
    text.clear();
    EXPECT_FALSE(fill->WritePathText(text));
}

} // namespace
} // namespace corvantia
