/*
 * Exercises the converter's parsers on bare strings, without an SVG document around them: number
 * and point lists, path data, transforms and colours, and the angle between two vectors. Path data
 * ends up as points with optional handles in an ImportedPath, whose kind decides how separate
 * contours are stored. The expected values also pin down how malformed input is treated, which in
 * these cases means skipped or ignored, not reported.
 */
#include "artwork/vector/VectorConversion.h"
#include "geometry/points/PointKinds.h"
#include "geometry/transform/AffineTransformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvantia {
namespace {

// Leaves out kinds and handles, so straight paths can be compared by position alone.
std::vector<CPoint2D> Positions(const ImportedPath& path)
{
    std::vector<CPoint2D> positions;
    for (const ContourPoint& point : path.points)
        positions.push_back(point.position);
    return positions;
}

// Returns only the path it was given. Further lines split off at a move stay in the converter,
// which ends here.
ImportedPath Parsed(std::string_view data, ImportedPath::Kind kind = ImportedPath::Kind::Line)
{
    CVectorConversion conversion;
    ImportedPath path;
    // Has to be set before parsing, as lines are split at a move and fills aren't.
    path.kind = kind;
    conversion.ParseSvgPath(path, data);
    return path;
}

void ExpectNear(const CPoint2D& actual, const CPoint2D& expected, double tolerance = 1e-3)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(SvgNumbers, SeparatorsSignsAndBadNumbersAreSkippedUpToTheNextLetter)
{
    const struct {
        std::string_view text;
        std::vector<double> numbers;
        // Where parsing stops: at the next letter, which is the next path command, or at the end
        // of the text.
        std::size_t end;
    } cases[] = {
        {"10-5.5e1,.5 +3", {10, -55, 0.5, 3}, 14},
        {"1 - . 2", {1, 2}, 7},
        {"1e999 4", {4}, 7},
        {"3,4L5", {3, 4}, 3},
        {"7z", {7}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> numbers;
        std::size_t position = 0;
        CVectorConversion::ParseNumberList(numbers, c.text, position);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(position, c.end);
    }
    std::vector<CPoint2D> points;
    std::size_t position = 0;
    CVectorConversion::ParsePointList(points, "1 2 3", position);
    // The 3 has no partner and is dropped.
    EXPECT_EQ(points, std::vector<CPoint2D>{CPoint2D(1, 2)});
}

TEST(SvgPath, StraightCommandsRelativeAndClosing)
{
    // Further pairs after "m" are relative lines: 20,0 leads from (10, 10) to (30, 10). Closing
    // adds the start again, unless the path already stands there, as in the third case.
    const struct {
        std::string_view data;
        std::vector<CPoint2D> points;
    } cases[] = {
        {"m10,10 20,0 0,20z", {{10, 10}, {30, 10}, {30, 30}, {10, 10}}},
        {"M0,0 h10 v10 h-10 z", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"M0 0 L5 5 L0 0Z", {{0, 0}, {5, 5}, {0, 0}}},
        {"M1 2 H7 V9", {{1, 2}, {7, 2}, {7, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(Positions(Parsed(c.data)), c.points);
    }
}

TEST(SvgPath, ALineSplitsAtEachMoveAndAFillKeepsItsContours)
{
    CVectorConversion conversion;
    ImportedPath line;
    line.lineColor = 0x123456;
    conversion.ParseSvgPath(line, "M0 0 L10 0 M20 0 L30 0");
    // The caller's path keeps the first stretch; the second becomes a path of its own in the
    // converter, with the line colour copied.
    ASSERT_EQ(conversion.Paths().size(), 1u);
    EXPECT_EQ(Positions(line), (std::vector<CPoint2D>{{0, 0}, {10, 0}}));
    EXPECT_EQ(Positions(*conversion.Paths()[0]), (std::vector<CPoint2D>{{20, 0}, {30, 0}}));
    EXPECT_EQ(conversion.Paths()[0]->lineColor, 0x123456);

    const ImportedPath fill = Parsed("M0 0 L10 0 M20 0 L30 0", ImportedPath::Kind::Fill);
    ASSERT_EQ(fill.points.size(), 4u);
    // A fill stays one path, and this kind marks where each of its contours begins.
    EXPECT_EQ(fill.points[0].kind, PointKind::OutlineStart);
    EXPECT_EQ(fill.points[2].kind, PointKind::OutlineStart);
}

TEST(SvgPath, CurvesBecomeHandlesOfTheirEnds)
{
    const ImportedPath quadratic = Parsed("M0 0 Q0 10 10 10");
    ASSERT_EQ(quadratic.points.size(), 2u);
    // The cubic handles lie two thirds of the way from each end to the control point (0, 10): 10 *
    // 2/3 = 6.667 from the start, and 10 - 10 * 2/3 = 3.333 from the end.
    ExpectNear(*quadratic.points[0].out, {0, 6.667});
    ExpectNear(*quadratic.points[1].in, {3.333, 10});
    EXPECT_EQ(quadratic.points[1].kind, PointKind::CuspBezier);

    // Without a curve before it, S starts its curve at the current point; after C it mirrors the last handle.
    const ImportedPath alone = Parsed("M0 0 S5 5 10 0");
    EXPECT_EQ(*alone.points[0].out, CPoint2D(0, 0));
    const ImportedPath mirrored = Parsed("M0 0 C0 5 5 5 5 0 S10 -5 10 0");
    ASSERT_EQ(mirrored.points.size(), 3u);
    // The handle (5, 5) is mirrored at the point (5, 0), which gives (5, -5).
    EXPECT_EQ(*mirrored.points[1].out, CPoint2D(5, -5));
}

TEST(SvgPath, ArcsAreCutIntoQuarterTurnCubics)
{
    const ImportedPath half = Parsed("M0 0 A5 5 0 0 1 10 0");
    // A half circle takes two quarter turns, so three points, the middle one at the top of the
    // arc.
    ASSERT_EQ(half.points.size(), 3u);
    ExpectNear(half.points[1].position, {5, -5});
    ExpectNear(half.points[2].position, {10, 0});

    // Radii too small for the chord grow until it fits: radius 5, a half circle again.
    const ImportedPath grown = Parsed("M0 0 A1 1 0 0 1 10 0");
    ASSERT_EQ(grown.points.size(), 3u);
    ExpectNear(grown.points[1].position, {5, -5});

    // An arc that ends where it starts draws nothing, so only the move's point is left.
    EXPECT_EQ(Parsed("M3 3 A5 5 0 0 1 3 3").points.size(), 1u);
    // With one radius zero the arc becomes a straight line: its end keeps the curve's kind but has
    // no handle.
    const ImportedPath flat = Parsed("M0 0 A5 0 0 0 1 10 0");
    ASSERT_EQ(flat.points.size(), 2u);
    EXPECT_EQ(flat.points[1].kind, PointKind::CuspBezier);
    EXPECT_FALSE(flat.points[1].in);
}

// A list with nothing usable in it leaves the point where it was, which is how the tests see that
// a function was ignored.
CPoint2D Mapped(std::string_view list, CPoint2D p)
{
    CAffineTransformation transformation;
    CVectorConversion::ParseSvgTransform(list, transformation);
    transformation.TransformPoint(p);
    return p;
}

TEST(SvgTransform, FunctionsApplyFromTheLast)
{
    // Rotation comes first and turns (1, 0) into (0, 1); the translation then moves it to (10, 1).
    ExpectNear(Mapped("translate(10) rotate(90)", {1, 0}), {10, 1});
    ExpectNear(Mapped("skewX(45)", {0, 1}), {1, 1});
    ExpectNear(Mapped("SCALE(2,3)", {1, 1}), {2, 3});
    // Seen from the centre (5, 5) the point is (0, -5), which turns to (5, 0) and so lands at (10,
    // 5).
    ExpectNear(Mapped("rotate(90 5 5)", {5, 0}), {10, 5});
    ExpectNear(Mapped("matrix(1 0 0 1 5 6)", {0, 0}), {5, 6});
    // Five numbers are too few for a matrix, so it is ignored; an unknown function is skipped as
    // well, but the one after it still applies.
    ExpectNear(Mapped("matrix(1 0 0 1 5)", {1, 1}), {1, 1});
    ExpectNear(Mapped("shift(3) translate(1,2)", {0, 0}), {1, 2});
    // A blank before the bracket voids the function, while a missing closing bracket doesn't.
    ExpectNear(Mapped("translate (4)", {0, 0}), {0, 0});
    ExpectNear(Mapped("translate(4", {0, 0}), {4, 0});
}

TEST(SvgColor, ValuesAndNames)
{
    // Results hold blue in the high byte: "#f80" is ff8800 and becomes 0x0088FF. Half of 255 is
    // cut to 127, or 0x7F, and 300 and -5 are limited to 255 and 0.
    const struct {
        std::string_view text;
        int expected;
    } cases[] = {
        {"#f80", 0x0088FF},
        {"#FF8000", 0x0080FF},
        {" none ", -1},
        {"rgb(100%,50%,0%)", 0x007FFF},
        {"rgb(300,-5,20)", 0x1400FF},
        {"#12345", 7},
        {"", 7},
        {"no-such-colour", 7},
        {"None", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Text that can't be read leaves the colour untouched, so 7 shows that nothing was
        // written. "None" with a capital is such a text, while " none " gives -1.
        int color = 7;
        ParseSvgColor(c.text, color);
        EXPECT_EQ(color, c.expected);
    }
    // The shipped colour names.
    int red = 7;
    ParseSvgColor("red", red);
    EXPECT_EQ(red, 0x0000FF);
}

TEST(SvgColor, AngleBetweenVectorsTurnsForward)
{
    EXPECT_NEAR(AngleBetweenVectors(1, 0, 0, 1), std::numbers::pi / 2, 1e-12);
    // The short way would be a quarter turn back; the result is the forward turn of three quarters
    // instead.
    EXPECT_NEAR(AngleBetweenVectors(0, 1, 1, 0), 3 * std::numbers::pi / 2, 1e-12);
}

} // namespace
} // namespace corvantia
