/*
 * Builds columns and single lines point by point, converts them with ConvertToVectorObjects and
 * compares the resulting art with exact coordinates. The conversion is used in two forms: one
 * fills a list of outline objects, which ArtOf turns into contours, and the other writes to an
 * OutlinePathTarget as text or as element callbacks. A column's contour is read in one order
 * throughout, first rail forwards and then second rail backwards, so the fixed indices in the
 * checks depend on the number of points on each rail. Some tests also check that the source object
 * has its old point counts after conversion.
 */
#include "geometry/points/PointKinds.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/vectors/OutlinePath.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// Gives an empty list when the art is not a fill. A caller that goes on with at(0) then gets an
// exception, and one that checks the size first fails there, so art of the wrong type cannot pass
// unnoticed.
std::vector<Contour> ArtOf(COutlines& art)
{
    auto* fill = dynamic_cast<CVectorFill*>(&art);
    return fill ? ObjectContours(*fill) : std::vector<Contour>();
}

TEST(ColumnVectorArt, ATwoRailColumnBecomesOneOutlineHoweverItBends)
{
    // The rails have three and four points on purpose: this kind of column does not need its
    // points in pairs.
    CColumn2 column(nullptr);
    // The second rail doubles back under the first: a point-pair column would fold here.
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(200, 0), CPoint2D(400, 0)})
        column.m_rail1Points.Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(0, 60), CPoint2D(150, 60), CPoint2D(100, 120), CPoint2D(400, 60)})
        column.m_rail2Points.Append(p, PointKind::Corner);
    // Makes the last point of the first rail something other than a corner, so the Corner checks
    // on outline[2] and on the rail itself show a real change.
    column.m_rail1Points.back()->SetType(PointKind::Curve);
    column.CalcWireframeAt({}, 4);
    std::vector<std::unique_ptr<COutlines>> art;
    EXPECT_EQ(column.ConvertToVectorObjects(art), 1);
    ASSERT_EQ(art.size(), 1u);
    const std::vector<Contour> contours = ArtOf(*art.front());
    ASSERT_EQ(contours.size(), 1u);
    const Contour& outline = contours.front();
    // Three points plus four. Indices 0 to 2 are the first rail, and 3 to 6 are the second from
    // (400, 60) back through (100, 120) and (150, 60) to (0, 60).
    ASSERT_EQ(outline.size(), 7u);
    // The first rail forwards, then the second backwards; both ends of each rail are corners.
    EXPECT_EQ(outline[0].kind, PointKind::OutlineStart);
    EXPECT_EQ(outline[2].position, CPoint2D(400, 0));
    EXPECT_EQ(outline[2].kind, PointKind::Corner);
    EXPECT_EQ(outline[3].position, CPoint2D(400, 60));
    EXPECT_EQ(outline[6].position, CPoint2D(0, 60));
    EXPECT_EQ(outline[6].kind, PointKind::Corner);
    // The column's own rails end on corners too.
    EXPECT_EQ(column.m_rail1Points.back()->GetType(), PointKind::Corner);
}

TEST(ColumnVectorArt, APointPairColumnSplitsWhereItFolds)
{
    CColumn1 column(nullptr);
    // Along x and back below: the third rung points out of the turn and leaves its neighbours on one side.
    const CPoint2D first[] = {{0, 0}, {100, 0}, {200, 0}, {100, -100}, {0, -100}};
    const CPoint2D second[] = {{0, 50}, {100, 50}, {260, -50}, {100, -150}, {0, -150}};
    // Equal indices form a rung, so both rails must grow together. Rung 2 runs from (200, 0) to
    // (260, -50) and is the one where the column turns.
    for (std::size_t i = 0; i < 5; ++i) {
        column.m_rail1Points.Append(first[i], PointKind::Corner);
        column.m_rail2Points.Append(second[i], PointKind::Corner);
    }
    column.CalcWireframeAt({}, 4);
    std::vector<std::unique_ptr<COutlines>> art;
    column.ConvertToVectorObjects(art);
    ASSERT_EQ(art.size(), 2u);
    // The two outlines meet at the folding rung: each holds its pairs up to and from it.
    const Contour one = ArtOf(*art[0]).at(0);
    const Contour two = ArtOf(*art[1]).at(0);
    // Five rungs become three and three because the folding rung belongs to both outlines. In the
    // first, index 2 is its first-rail end and index 3 its second-rail end. In the second, the
    // same ends are at 0 and 5, the start and finish of the walk.
    ASSERT_EQ(one.size(), 6u);
    ASSERT_EQ(two.size(), 6u);
    EXPECT_EQ(one[2].position, CPoint2D(200, 0));
    EXPECT_EQ(one[3].position, CPoint2D(260, -50));
    EXPECT_EQ(two[0].position, CPoint2D(200, 0));
    EXPECT_EQ(two[5].position, CPoint2D(260, -50));
    // The same column without its fold is one outline.
    CColumn1 straight(nullptr);
    for (double x : {0.0, 100.0, 200.0}) {
        straight.m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
        straight.m_rail2Points.Append(CPoint2D(x, 50), PointKind::Corner);
    }
    // Empties the list so that the final size counts the art of the straight column alone.
    art.clear();
    straight.ConvertToVectorObjects(art);
    EXPECT_EQ(art.size(), 1u);
}

TEST(ColumnVectorArt, AClosedColumnIsClosedForItsArtAndOpenAgainAfter)
{
    CColumn1 ring(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 300), CPoint2D(0, 300)}) {
        ring.m_rail1Points.Append(p, PointKind::Corner);
        // Places each inner corner 60 units in from its outer corner on both axes: (0, 0) pairs
        // with (60, 60), and (300, 300) with (240, 240).
        ring.m_rail2Points.Append(CPoint2D(p.x == 0 ? 60 : 240, p.y == 0 ? 60 : 240), PointKind::Corner);
    }
    ring.FinishOutline(0);
    // The sizes are taken after FinishOutline, so the later comparison covers the conversion
    // alone, whatever number of points finishing leaves.
    const std::size_t points1 = ring.m_rail1Points.size();
    const std::size_t points2 = ring.m_rail2Points.size();
    std::vector<std::unique_ptr<COutlines>> art;
    ASSERT_EQ(ring.ConvertToVectorObjects(art), 1);
    ASSERT_EQ(art.size(), 1u);
    // Both rails run all the way round: each ends on a copy of its first point.
    const Contour outline = ArtOf(*art.front()).at(0);
    // The 2 is one closing copy for each rail. With four points on each rail the outline has 10,
    // the first rail fills indices 0 to 4, and index 4 repeats index 0.
    ASSERT_EQ(outline.size(), points1 + points2 + 2);
    EXPECT_EQ(outline[points1].position, outline[0].position);
    EXPECT_EQ(ring.m_rail1Points.size(), points1);
    EXPECT_EQ(ring.m_rail2Points.size(), points2);
}

TEST(ColumnVectorArt, CurveHandlesSurviveAndTurnWithTheSecondRail)
{
    CColumn2 column(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(200, 0), CPoint2D(400, 0)})
        column.m_rail1Points.Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(0, 60), CPoint2D(200, 60), CPoint2D(400, 60)})
        column.m_rail2Points.Append(p, PointKind::Corner);
    // In and out follow the direction in which the rail was digitised, here left to right: the
    // handle at x = 170 leads into the point at x = 200 and the one at x = 230 leads away from it.
    const DigitizePoint in1({170, -20}, PointKind::BezierHandle);
    const DigitizePoint out1({230, -20}, PointKind::BezierHandle);
    ASSERT_EQ(column.AttachAtPoint(column.m_rail1Points[1], &in1, &out1), 1);
    const DigitizePoint in2({170, 80}, PointKind::BezierHandle);
    const DigitizePoint out2({230, 80}, PointKind::BezierHandle);
    ASSERT_EQ(column.AttachAtPoint(column.m_rail2Points[1], &in2, &out2), 1);
    // A handle before the first point leads nowhere in the art.
    const DigitizePoint lead({-30, 0}, PointKind::BezierHandle);
    ASSERT_EQ(column.AttachAtPoint(column.m_rail1Points[0], &lead, nullptr), 1);
    column.CalcWireframeAt({}, 4);
    std::vector<std::unique_ptr<COutlines>> art;
    column.ConvertToVectorObjects(art);
    ASSERT_EQ(art.size(), 1u);
    const Contour outline = ArtOf(*art.front()).at(0);
    // Handles are not counted as outline points. Five are attached, yet the outline has just the
    // three points of each rail, with the handles held in the in and out members of their point.
    ASSERT_EQ(outline.size(), 6u);
    EXPECT_FALSE(outline[0].in.has_value());
    ASSERT_TRUE(outline[1].in && outline[1].out);
    EXPECT_EQ(*outline[1].in, CPoint2D(170, -20));
    EXPECT_EQ(*outline[1].out, CPoint2D(230, -20));
    // Walked backwards, the second rail's point comes in from the right.
    ASSERT_TRUE(outline[4].in && outline[4].out);
    // Index 4 is the middle of the second rail, since 3 is (400, 60) and 5 is (0, 60). Walking
    // backwards swaps its handles, so the one attached as out at (230, 80) is now the way in.
    EXPECT_EQ(*outline[4].in, CPoint2D(230, 80));
    EXPECT_EQ(*outline[4].out, CPoint2D(170, 80));
}

TEST(ColumnVectorArt, WrittenAsAPathTheOutlineIsFilledInTheColumnsColourWithItsCurves)
{
    CColumn2 column(nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(200, 0), CPoint2D(400, 0)})
        column.m_rail1Points.Append(p, PointKind::Corner);
    for (const CPoint2D& p : {CPoint2D(0, 60), CPoint2D(200, 60), CPoint2D(400, 60)})
        column.m_rail2Points.Append(p, PointKind::Corner);
    const DigitizePoint in({170, 80}, PointKind::BezierHandle);
    const DigitizePoint out({230, 80}, PointKind::BezierHandle);
    ASSERT_EQ(column.AttachAtPoint(column.m_rail2Points[1], &in, &out), 1);
    CColorInfo colour;
    // The red component is in the lowest byte, which is why the path text below begins with 1.000
    // 0.000 0.000.
    colour.m_nColor = 0x0000FF;
    column.SetColorInfo(&colour, -1);
    column.CalcWireframeAt({}, 4);

    std::string text;
    OutlinePathTarget target;
    target.text = &text;
    EXPECT_EQ(column.ConvertToVectorObjects(target), 1);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // colour and first move come before anything else.
    EXPECT_EQ(text.rfind("1.000 0.000 0.000 setrgbcolor\n0.000 0.000 moveto\n", 0), 0u) << text;
    // The second rail is walked backwards, so its point is reached through its outgoing handle.
    EXPECT_NE(text.find("400.00000 60.00000 230.00000 80.00000 200.00000 60.00000 curveto\n"), std::string::npos)
        << text;
    // An end without a handle uses its own position as the control point. This curve leaves (200,
    // 60) through (170, 80) and has (0, 60) both as its second control point and as its end.
    EXPECT_NE(text.find("170.00000 80.00000 0.00000 60.00000 0.00000 60.00000 curveto\n"), std::string::npos) << text;
    EXPECT_NE(text.find("400.000 0.000 lineto\n400.000 60.000 lineto\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("closepath\nfill\n")) << text;
    // Nothing of the path stays on the column.
    EXPECT_EQ(column.m_rail1Points.size(), 3u);
    EXPECT_EQ(column.m_rail2Points.size(), 3u);

    // A single line is a stroke along its digitised line as wide as the line.
    CSingleline line(SinglelinePosition::kCentre, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0)})
        line.MainPoints().Append(p, PointKind::Corner);
    line.SetColorInfo(&colour, -1);
    line.CalcWireframeAt({}, 4);
    // The target still points at this string, and the next check compares all of it, so the
    // column's path has to go first.
    text.clear();
    EXPECT_EQ(line.ConvertToVectorObjects(target), 1);
    // No width points were given, so the 20 is the width the line has by itself. The path ends by
    // setting the width back to 1, so the stroke width does not carry over to what is drawn next.
    EXPECT_EQ(text,
        "20 setlinewidth\n1.000 0.000 0.000 setrgbcolor\n0.000 0.000 moveto\n300.000 0.000 lineto\nstroke\n"
        "1 setlinewidth\n");
    // Path elements begin with the thread colour of the object they belong to.
    std::vector<int> codes;
    // Starts at a value different from the column's colour, so the later check fails if no colour
    // element arrives.
    std::int32_t thread = 0;
    OutlinePathTarget elements;
    // The type behind values depends on the code, so it is cast to CColorInfo only for
    // kColorGroup.
    elements.elements = [&](int code, const void* values) {
        codes.push_back(code);
        if (code == PathElement::kColorGroup)
            thread = static_cast<const CColorInfo*>(values)->m_nColor;
    };
    EXPECT_EQ(column.ConvertToVectorObjects(elements), 1);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), PathElement::kColorGroup);
    EXPECT_EQ(thread, 0x0000FF);
    EXPECT_EQ(codes.back(), PathElement::kLineWidth);

    CVectorLine other;
    EXPECT_EQ(other.ConvertToVectorObjects(target), 0);
}

TEST(ColumnVectorArt, ASingleLineBecomesItsVectorLineAndOtherObjectsNothing)
{
    CSingleline line(SinglelinePosition::kCentre, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 200)})
        line.MainPoints().Append(p, PointKind::Corner);
    line.CalcWireframeAt({}, 4);
    std::vector<std::unique_ptr<COutlines>> art;
    EXPECT_EQ(line.ConvertToVectorObjects(art), 1);
    ASSERT_EQ(art.size(), 1u);
    EXPECT_NE(dynamic_cast<CVectorLine*>(art.front().get()), nullptr);
    // The list is left filled on purpose: an object with nothing to convert must return 0 and
    // leave the existing entry alone.
    CVectorLine other;
    EXPECT_EQ(other.ConvertToVectorObjects(art), 0);
    EXPECT_EQ(art.size(), 1u);
}

// The art of a column or a single line shown under a placement lies where the placement shows them.
TEST(ColumnVectorArt, APlacedColumnsArtLiesWhereTheColumnIsShown)
{
    // Declared before the column and the line, so it outlives both.
    CAffineTransformation placement;
    placement.Translate(100.0, 50.0);

    CColumn2 column(nullptr);
    for (double x : {0.0, 400.0}) {
        column.m_rail1Points.Append({x, 0}, PointKind::Corner);
        column.m_rail2Points.Append({x, 60}, PointKind::Corner);
    }
    // The placement is set before the wireframe is calculated. The rails are given unplaced, so
    // the first point (0, 0) must appear in the art at (100, 50).
    column.SetTransformation(&placement);
    column.CalcWireframeAt({}, 4);
    std::vector<std::unique_ptr<COutlines>> art;
    ASSERT_EQ(column.ConvertToVectorObjects(art), 1);
    ASSERT_EQ(art.size(), 1u);
    const std::vector<Contour> contours = ArtOf(*art.front());
    ASSERT_FALSE(contours.empty());
    ASSERT_FALSE(contours.front().empty());
    EXPECT_EQ(contours.front().front().position, CPoint2D(100, 50));
    column.SetTransformation(nullptr);

    CSingleline line(SinglelinePosition::kCentre, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0)})
        line.MainPoints().Append(p, PointKind::Corner);
    line.SetTransformation(&placement);
    line.CalcWireframeAt({}, 4);
    // Without this, front() could still be the column's art and not the line's.
    art.clear();
    ASSERT_EQ(line.ConvertToVectorObjects(art), 1);
    ASSERT_FALSE(art.front()->MainPoints().empty());
    EXPECT_EQ(art.front()->MainPoints().front()->GetPoint(), CPoint2D(100, 50));
    line.SetTransformation(nullptr);
}

} // namespace
} // namespace corvantia
