/*
 * Writes outlines as PostScript text or as a stream of path elements and compares them with
 * fixture files, literal text or recorded codes. Points builds the input from coordinates and
 * numeric point kinds, and Text runs the writer with a text target. The tests cover number
 * formatting under different locales, the choice of paint operators, arcs and curves, the split
 * point and the turning of filled contours. The locale and the export flag are shared state, so
 * tests that change them put them back.
 */
#include "objects/vectors/OutlinePath.h"

#include "objects/vectors/VectorObject.h"
#include "stitches/points/PointKinds.h"
#include "support/Environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace corvantia {
namespace {

std::string Fixture(const std::string& name)
{
    // Binary mode keeps line ends as stored, because the comparison is exact. A file that cannot
    // be opened reads as empty text and shows up as a mismatch in the caller.
    std::ifstream in(std::string(CORVANTIA_TEST_DATA) + "/objects/vectors/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

DigitizePointList Points(std::initializer_list<std::pair<CPoint2D, int>> points)
{
    DigitizePointList list;
    // Kinds are given as int to keep the braced lists short, and are narrowed here to the type the
    // list takes.
    for (const auto& [p, kind] : points)
        list.Append(p, static_cast<short>(kind));
    return list;
}

std::string Text(const DigitizePointList& points, const OutlinePathStyle& style, COutlines* object = nullptr)
{
    std::string text;
    OutlinePathTarget target;
    target.text = &text;
    target.object = object;
    // A failed write is reported but does not stop the helper, so the caller still compares
    // whatever text was produced.
    EXPECT_TRUE(WriteOutlinePath(points, style, target));
    return text;
}

/// The path texts of two outlines against the fixtures.
void ExpectTheFixtureTexts()
{
    // Two closed contours of straight points, filled even-odd in red.
    const DigitizePointList ring = Points({{{0, 0}, 30}, {{100, 0}, 2}, {{100, 100}, 2}, {{0, 100}, 2}, {{0, 0}, 2},
        {{30, 30}, 30}, {{30, 70}, 2}, {{70, 70}, 2}, {{70, 30}, 2}, {{30, 30}, 2}});
    EXPECT_EQ(Text(ring, {0x000000, 0x0000FF, 1.0, true, true}), Fixture("ring-filled.ps"));

    // A wide blue pen stroking a corner, a Bezier handle pair, a smooth run and a three-point arc.
    const DigitizePointList mixed = Points({{{0, 0}, 2}, {{20, 40}, 46}, {{60, 40}, 46}, {{80, 0}, 52}, {{100, 10}, 3},
        {{120, 30}, 3}, {{140, 60}, 3}, {{160, 60}, 2}, {{200, 60}, 3}, {{240, 60}, 2}, {{250, 0}, 2}});
    EXPECT_EQ(Text(mixed, {0xFF0000, -1, 2.4, false, false}), Fixture("mixed-stroke.ps"));
}

TEST(OutlinePath, PostScriptTextMatchesTheFixtures)
{
    // Numbers must keep a decimal point even where the locale uses a comma; otherwise 0.5 would
    // come out as 0,5 and PostScript could not read it. The C locale comes first, so it is checked
    // even when the other one is missing and the test is skipped.
    for (const char* name : {"C", testing::kCommaDecimalLocale}) {
        SCOPED_TRACE(name);
        const testing::ScopedLocale locale(name);
        if (!locale.Active())
            GTEST_SKIP() << name << " is not installed";
        ExpectTheFixtureTexts();
    }
}

TEST(OutlinePath, AVectorObjectWritesItsOutlineInItsOwnColours)
{
    CVectorObject object;
    // The points and kinds are those of the ring in the fixture test, entered one at a time, so
    // both routes must end in the same file.
    for (const auto& [p, kind] : {std::pair{CPoint2D(0, 0), 30}, {CPoint2D(100, 0), 2}, {CPoint2D(100, 100), 2},
             {CPoint2D(0, 100), 2}, {CPoint2D(0, 0), 2}, {CPoint2D(30, 30), 30}, {CPoint2D(30, 70), 2},
             {CPoint2D(70, 70), 2}, {CPoint2D(70, 30), 2}, {CPoint2D(30, 30), 2}})
        object.CalcWireframeAt(p, kind);
    object.SetLineColor(0);
    object.SetFillColor(0x0000FF);
    std::string text;
    ASSERT_TRUE(object.WritePathText(text));
    EXPECT_EQ(text, Fixture("ring-filled.ps")) << "two contours take the odd-even rule";

    object.SetFillColor(CVectorObject::kNoColor);
    object.SetLineColor(CVectorObject::kNoColor);
    // The earlier text has to go first, or the check for emptiness would see the ring that was
    // written above.
    text.clear();
    EXPECT_FALSE(object.WritePathText(text));
    EXPECT_TRUE(text.empty());
}

TEST(OutlinePath, ColoursWidthsAndPaintingFollowTheStyle)
{
    const DigitizePointList line = Points({{{0, 0}, 2}, {{10, 0}, 2}});
    std::string text;
    OutlinePathTarget target;
    target.text = &text;
    // A colour of -1 means none. With neither a line nor a fill colour there is nothing to paint,
    // so the writer returns false and leaves the text alone.
    EXPECT_FALSE(WriteOutlinePath(line, {-1, -1, 3.0, true, false}, target));
    EXPECT_TRUE(text.empty());

    // Red is in the lowest byte of a colour, so 0x0000FF becomes 1 0 0. A width of 1 writes no
    // setlinewidth, whereas the 5 in the next case does.
    EXPECT_EQ(Text(line, {0x0000FF, -1, 1.0, false, false}),
        "1.000 0.000 0.000 setrgbcolor\n0.000 0.000 moveto\n10.000 0.000 lineto\nstroke\n");
    EXPECT_EQ(Text(line, {0x00FF00, 0x0000FF, 5.0, true, false}),
        "5 setlinewidth\n1.000 0.000 0.000 setrgbcolor\n0.000 0.000 moveto\n10.000 0.000 lineto\nclosepath\nfill\n")
        << "a filled outline writes no stroke and keeps its width";
    // The style asks for a filled outline but has no fill colour, so the path is still closed and
    // then stroked in the line colour.
    EXPECT_EQ(Text(line, {0x00FF00, -1, 1.0, true, false}),
        "0.000 1.000 0.000 setrgbcolor\n0.000 0.000 moveto\n10.000 0.000 lineto\nclosepath\nstroke\n");
}

TEST(OutlinePath, ThreeCurvePointsOnALineAreTwoLinesAndATightTurnIsAnArc)
{
    const OutlinePathStyle pen{0, -1, 1.0, false, false};
    const std::string straight = Text(Points({{{0, 0}, 2}, {{50, 0}, 3}, {{100, 0}, 2}}), pen);
    EXPECT_NE(straight.find("50.00000 0.00000 lineto\n100.00000 0.00000 lineto\n"), std::string::npos) << straight;

    // Nearly a full clockwise circle: the fit keeps the middle as an arc point, so an arc is written.
    const std::string arc = Text(Points({{{0, 1}, 2}, {{50, 50}, 3}, {{0, 0}, 2}}), pen);
    // The circle through the three points has its centre at (49.5, 0.5) and a radius of about
    // 49.5. The path leaves (0, 1) over the top and comes back to (0, 0), one unit below its
    // start, which is clockwise and therefore arcn.
    EXPECT_NE(arc.find(" arcn\n"), std::string::npos) << arc;
}

TEST(OutlinePath, ElementsCarryTheSamePathAndTheSplitPoint)
{
    const DigitizePointList points
        = Points({{{0, 0}, 2}, {{20, 40}, 46}, {{60, 40}, 46}, {{80, 0}, 52}, {{100, 0}, 2}, {{120, 0}, 2}});
    std::vector<int> codes;
    CPoint2D split;
    OutlinePathTarget target;
    // The index counts handles too: 4 is the point at (100, 0), and 3 the one at (80, 0). The
    // split is reported halfway between them, at (90, 0), before the line that crosses it.
    target.splitIndex = 4;
    target.elements = [&](int code, const void* values) {
        codes.push_back(code);
        // What the pointer refers to depends on the code, so it is read as a point only for a code
        // known to carry one.
        if (code == PathElement::kSplitPoint)
            split = *static_cast<const CPoint2D*>(values);
    };
    ASSERT_TRUE(WriteOutlinePath(points, {0xFF, -1, 2.0, false, false}, target));
    using namespace PathElement;
    EXPECT_EQ(codes,
        (std::vector<int>{kLineWidth, kStrokeColor, kColor, kMoveTo, kSmoothCurveTo, kSplitPoint, kLineTo, kLineTo,
            kStroke, kLineWidth}));
    EXPECT_EQ(split, CPoint2D(90, 0));
}

TEST(OutlinePath, FilledElementsRunTheOutlineCounterClockwiseAndItsHolesClockwise)
{
    // Digitized the other way round: the boundary clockwise, the hole counter-clockwise.
    const DigitizePointList ring = Points({{{0, 0}, 30}, {{0, 100}, 2}, {{100, 100}, 2}, {{100, 0}, 2}, {{0, 0}, 2},
        {{30, 30}, 30}, {{70, 30}, 2}, {{70, 70}, 2}, {{30, 70}, 2}, {{30, 30}, 2}});
    const auto corners = [&ring](bool elements, bool filled) {
        std::vector<CPoint2D> path;
        std::string text;
        OutlinePathTarget target;
        if (elements)
            target.elements = [&path](int code, const void* values) {
                // Only moves and lines are collected; colours, widths and paint operators pass
                // other values or none, and must not be read as points.
                if (code == PathElement::kMoveTo || code == PathElement::kLineTo)
                    path.push_back(*static_cast<const CPoint2D*>(values));
            };
        else
            target.text = &text;
        EXPECT_TRUE(WriteOutlinePath(ring, {0, 0xFF, 1.0, filled, false}, target));
        return elements ? path : std::vector<CPoint2D>{};
    };
    // Each contour keeps its starting point and has the rest reversed: the boundary now goes to
    // (100, 0) first and the hole to (30, 70).
    const std::vector<CPoint2D> turned{
        {0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {30, 30}, {30, 70}, {70, 70}, {70, 30}, {30, 30}};
    const std::vector<CPoint2D> asDigitized{
        {0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}, {30, 30}, {70, 30}, {70, 70}, {30, 70}, {30, 30}};
    EXPECT_EQ(corners(true, true), turned);
    // Unfilled, or while an export keeps the outlines as they are, the points go out as digitized.
    EXPECT_EQ(corners(true, false), asDigitized);
    // The flag outlives this test, so it is set back right after the one call. The check between
    // is an EXPECT, which carries on after a mismatch and still reaches the reset.
    SetIllustratorExportIdle(false);
    EXPECT_EQ(corners(true, true), asDigitized);
    SetIllustratorExportIdle(true);
    // The text form is never turned.
    EXPECT_NE(
        Text(ring, {0, 0xFF, 1.0, true, false}).find("0.000 0.000 moveto\n0.000 100.000 lineto\n"), std::string::npos);
}

TEST(OutlinePath, HandlesOfTheObjectShapeTheCurves)
{
    CVectorObject object;
    object.m_mainPoints.Append({0, 0}, PointKind::Corner);
    object.m_mainPoints.Append({100, 0}, PointKind::SmoothBezier);
    DigitizePoint* first = object.m_mainPoints[0];
    DigitizePoint* last = object.m_mainPoints[1];
    const auto handle = [](double x, double y) { return std::make_unique<DigitizePoint>(CPoint2D(x, y), 46); };
    // The first anchor has only an outgoing handle, since no segment arrives at it; the last one
    // has both.
    object.AttachHandles(first, nullptr, handle(0, 50));
    object.AttachHandles(last, handle(100, 50), handle(100, -50));
    // The object goes along with the points because the handles were attached through it.
    const std::string text = Text(object.m_mainPoints, {0, -1, 1.0, false, false}, &object);
    // The segment takes the outgoing handle of its first anchor, (0, 50), and the incoming one of
    // its last, (100, 50). The handle at (100, -50) belongs to a following segment, which does not
    // exist here.
    EXPECT_NE(text.find("0.00000 50.00000 100.00000 50.00000 100.00000 0.00000 curveto\n"), std::string::npos) << text;
}

} // namespace
} // namespace corvantia
