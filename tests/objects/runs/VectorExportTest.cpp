/*
 * Checks the two ways a run or manual object leaves as vector data: ConvertToStitchList appends
 * objects to a caller's list, and WriteOutlinePath sends the path to an OutlinePathTarget as text,
 * as element codes or as both. The tests give an object its points and wireframe and then export
 * it. The exported path follows the object's placement, while its own main points stay put. A jump
 * run exports nothing either way.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/OutlinePath.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(VectorExport, RunsAndManualStitchesBecomeVectorLinesOfTheirPoints)
{
    RegisterDesignCoreClasses();
    CWalk walk;
    for (const auto& [p, kind] :
        {std::pair{CPoint2D(0, 0), 2}, std::pair{CPoint2D(50, 80), 3}, std::pair{CPoint2D(100, 0), 2}})
        walk.m_mainPoints.Append(p, static_cast<short>(kind));
    walk.m_bClosed = 1;
    walk.m_colorInfo.m_nColor = 0x0000FF;
    walk.CalcWireframeAt({}, 4);
    COutlineDrawParams params;
    params.SetColor(0x00FF00);

    std::vector<std::unique_ptr<COutlines>> lines;
    ASSERT_EQ(walk.ConvertToStitchList(&params, lines), 1);
    ASSERT_EQ(lines.size(), 1u);
    auto* line = dynamic_cast<CVectorLine*>(lines.front().get());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->MainPoints().size(), 3u);
    EXPECT_EQ(line->MainPoints()[1]->GetType(), PointKind::Curve);
    EXPECT_TRUE(line->IsClosed());
    // Two colours travel separately: the line is drawn in the colour of the params, 0x00FF00,
    // while its colour info keeps the thread colour of the run, 0x0000FF.
    EXPECT_EQ(line->GetLineColor(), 0x00FF00);
    EXPECT_EQ(line->GetLineWidth(), 1.0);
    EXPECT_EQ(line->GetColorInfoCopy().m_nColor, 0x0000FF);

    walk.SetWalkType(WalkKind::kJump);
    // A refused conversion answers 0 and must leave the list alone, so the line from the first
    // call is still its sole entry.
    EXPECT_EQ(walk.ConvertToStitchList(&params, lines), 0);
    EXPECT_EQ(lines.size(), 1u);

    CManual manual;
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0)})
        manual.CalcWireframeAt(p, 2);
    manual.GenerateStitches(1);
    manual.StitchParam().m_nStitchKind = CManual::kPatternStitchType;
    // The conversion also works with null params. The new line is appended behind the earlier one,
    // which is why back() is read.
    ASSERT_EQ(manual.ConvertToStitchList(nullptr, lines), 1);
    EXPECT_EQ(lines.back()->MainPoints().size(), manual.Stitches().size());
}

TEST(VectorExport, RunsAndManualStitchesWriteTheirPathInTheirThreadColour)
{
    RegisterDesignCoreClasses();
    CWalk walk;
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(100, 50)})
        walk.m_mainPoints.Append(p, PointKind::Corner);
    walk.m_colorInfo.m_nColor = 0x0000FF;
    walk.CalcWireframeAt({}, 4);

    std::string text;
    std::vector<int> codes;
    OutlinePathTarget target;
    target.text = &text;
    // The values pointer is untyped and its meaning depends on the code. With kColorGroup it
    // points to a CColorInfo, so the cast is made under that code alone.
    target.elements = [&codes, &walk](int code, const void* values) {
        codes.push_back(code);
        if (code == PathElement::kColorGroup) {
            EXPECT_EQ(static_cast<const CColorInfo*>(values)->m_nColor, walk.m_colorInfo.m_nColor);
        }
    };
    ASSERT_TRUE(walk.WriteOutlinePath(target));
    // Red sits in the lowest byte of the colour, so 0x0000FF is written as 1.000 0.000 0.000.
    EXPECT_EQ(text,
        "1.000 0.000 0.000 setrgbcolor\n"
        "0.000 0.000 moveto\n"
        "100.000 0.000 lineto\n"
        "100.000 50.000 lineto\n"
        "stroke\n");
    // The codes are finer than the text: three colour codes stand against one setrgbcolor line,
    // and the line width code, which comes after the stroke, has no text.
    const std::vector<int> expected
        = {PathElement::kColorGroup, PathElement::kStrokeColor, PathElement::kColor, PathElement::kMoveTo,
            PathElement::kLineTo, PathElement::kLineTo, PathElement::kStroke, PathElement::kLineWidth};
    EXPECT_EQ(codes, expected);

    walk.SetWalkType(WalkKind::kJump);
    // Cleared so that an empty text proves the jump run wrote nothing.
    text.clear();
    EXPECT_FALSE(walk.WriteOutlinePath(target));
    EXPECT_EQ(text, "");

    // A manual object of one point is written as a line onto that point, and keeps its one point.
    CManual manual;
    manual.CalcWireframeAt(CPoint2D(10, 20), 2);
    manual.m_colorInfo.m_nColor = 0x00FF00;
    OutlinePathTarget textOnly;
    textOnly.text = &text;
    ASSERT_TRUE(manual.WriteOutlinePath(textOnly));
    EXPECT_EQ(text, "0.000 1.000 0.000 setrgbcolor\n10.000 20.000 moveto\n10.000 20.000 lineto\nstroke\n");
    EXPECT_EQ(manual.MainPoints().size(), 1u);
}

TEST(VectorExport, APlacedRunOrManualObjectIsExportedWhereItIsShown)
{
    RegisterDesignCoreClasses();
    CAffineTransformation placement;
    placement.Translate(1000.0, 500.0);
    const auto writtenPlaced = [&](auto& object) {
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0)})
            object.MainPoints().Append(p, PointKind::Corner);
        // The placement is set before the wireframe is computed. The export then shows (0, 0) at
        // (1000, 500) and (100, 0) at (1100, 500).
        object.SetTransformation(&placement);
        object.CalcWireframeAt({}, 4);
        std::string text;
        OutlinePathTarget target;
        target.text = &text;
        EXPECT_TRUE(object.WriteOutlinePath(target));
        EXPECT_EQ(object.MainPoints().front()->GetPoint(), CPoint2D(0, 0)) << "the points stay as digitised";
        return text;
    };
    CWalk walk;
    CManual manual;
    // Both objects are written before the loop body first runs, because the list is built first.
    // Searching for a part of the text leaves the colour line out of the comparison.
    for (const std::string& text : {writtenPlaced(walk), writtenPlaced(manual)})
        EXPECT_NE(text.find("1000.000 500.000 moveto\n1100.000 500.000 lineto\n"), std::string::npos) << text;
    std::vector<std::unique_ptr<COutlines>> lines;
    ASSERT_EQ(manual.ConvertToStitchList(nullptr, lines), 1);
    EXPECT_EQ(lines.front()->MainPoints().front()->GetPoint(), CPoint2D(1000, 500));
    EXPECT_EQ(lines.front()->MainPoints().back()->GetPoint(), CPoint2D(1100, 500));
    walk.SetTransformation(nullptr);
    manual.SetTransformation(nullptr);
}

} // namespace
} // namespace corvantia
