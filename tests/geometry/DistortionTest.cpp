/*
 * Exercises a mapping that bends a rectangle into the band between two rails: x picks the position
 * along the rails and y blends from the first rail to the second. A GridSetup carries the rails,
 * rectangle and options into SetupGrid, after which the grid is worked out by Prepare or on the
 * first TransformCopy. Changes to rails, rectangle or mode make it out of date again. Most tests
 * compare the forward mapping with hand-worked points, or run it into the inverse search, which
 * reports false for points outside the band. The last part covers storing, where the rectangle and
 * affine stage survive but the rails do not.
 */
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "geometry/transform/DistortionTransformation.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace corvantia;

namespace {

/// The inverse search narrows the position along the rails to 0.0005 of their length.
constexpr double kSearchSlack = 0.06;

// GridSetup holds pointers to the arguments, which are often temporaries that end with the
// caller's statement. The tests use the returned object after that, so SetupGrid has to take what
// it needs before it returns. The rectangle is given as x range, then y range.
CDistortionTransformation Distortion(
    const std::vector<CPoint2D>& first, const std::vector<CPoint2D>& second, const CRect2D& rect, int clip = 0)
{
    CDistortionTransformation d;
    CDistortionTransformation::GridSetup setup;
    setup.firstPoints = &first;
    setup.secondPoints = &second;
    setup.rect = &rect;
    setup.clip = clip;
    d.SetupGrid(setup);
    return d;
}

// Rails 10 long and 10 apart over a 10 by 10 rectangle make the identity, so expected results
// equal the input.
CDistortionTransformation Square()
{
    return Distortion({{0, 0}, {10, 0}}, {{0, 10}, {10, 10}}, {0, 10, 0, 10});
}

/// A band that arches upward, 20 wide, over a rectangle 100 by 20.
CDistortionTransformation Arch()
{
    std::vector<CPoint2D> top;
    std::vector<CPoint2D> bottom;
    for (int i = 0; i <= 20; ++i) {
        // The angle falls from pi to 0, so the rails run left to right: the outer one starts at
        // (-100, 0), passes (0, 100) at i = 10 and ends at (100, 0). Both rails use the same
        // angles, which keeps their points paired.
        const double a = std::numbers::pi * (1.0 - i / 20.0);
        top.push_back({100 * std::cos(a), 100 * std::sin(a)});
        bottom.push_back({80 * std::cos(a), 80 * std::sin(a)});
    }
    return Distortion(top, bottom, {0, 100, 0, 20});
}

// The tolerance applies to x and y separately; 0 demands equal coordinates.
void ExpectNear(const CPoint2D& actual, const CPoint2D& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

TEST(DistortionTest, StraightRailsOverTheirRectangleMapEveryPointToItself)
{
    const CDistortionTransformation d = Square();
    for (const CPoint2D p : {CPoint2D{3, 7}, CPoint2D{0.5, 9.5}, CPoint2D{5, 5}, CPoint2D{9.9, 0.1}}) {
        ExpectNear(d.TransformCopy(p), p, 1e-12);
        // The inverse works in place and may be off by 0.0005 of the rail length, here 0.005,
        // which the 0.01 below allows for.
        CPoint2D back = p;
        EXPECT_TRUE(d.Grid().InverseTransform(back));
        ExpectNear(back, p, 0.01);
    }
}

TEST(DistortionTest, PointsOutsideTheRectangleFollowTheEndSegments)
{
    // The first rail is 20 long and the second 10, so one step in x moves twice as far on the
    // first as on the second.
    const CDistortionTransformation d
        = Distortion({{0, 0}, {10, 0}, {10, 10}}, {{0, 5}, {5, 5}, {5, 10}}, {0, 20, 0, 1});
    // Left of the rectangle: along the extension of both rails' first segments.
    ExpectNear(d.TransformCopy({-5, 0}), {-5, 0}, 1e-9);
    // x = -5 is -0.25 of the width: -0.25 * 10 = -2.5 on the second rail, against -0.25 * 20 = -5
    // on the first.
    ExpectNear(d.TransformCopy({-5, 1}), {-2.5, 5}, 1e-9);
    // Given in band coordinates, this point is left of the first rung, which runs from (0, 0) to
    // (0, 5).
    CPoint2D outside{-1, 0.5};
    EXPECT_FALSE(d.Grid().InverseTransform(outside));
}

TEST(DistortionTest, PointsOnTheEndRungsOfSlantedRailsMapBack)
{
    // Rails that leave their end rungs at a slant: a point on an end rung is inside and comes back to itself.
    CDistortionTransformation d
        = Distortion({{0, -60}, {150, -10}, {300, -60}}, {{0, 140}, {150, 190}, {300, 140}}, {0, 300, 0, 200});
    // The grid is queried directly below, before any TransformCopy, so it is brought up to date by
    // hand.
    d.Prepare();
    // The end rungs are vertical, from y = -60 to 140 at x = 0 and x = 300, so y = 0 lies 60 / 200
    // = 0.3 of the way along and y = 120 lies at 0.9.
    for (const CPoint2D p : {CPoint2D{0, 0}, CPoint2D{0, 120}, CPoint2D{300, 0}, CPoint2D{300, 120}}) {
        CPoint2D plain = p;
        EXPECT_TRUE(d.Grid().InverseTransform(plain)) << p.x << " " << p.y;
        ExpectNear(d.TransformCopy(plain), p, 0.5);
    }
    // Just beyond an end rung the point is outside.
    CPoint2D beyond{-2, 40};
    EXPECT_FALSE(d.Grid().InverseTransform(beyond));
}

TEST(DistortionTest, CornersOfBothRailsMeetAtOneRailPosition)
{
    // The first rail reaches its corner after 10 of 20 units, the second after 30 of 40.
    CDistortionTransformation d;
    const std::vector<CPoint2D> first{{0, 0}, {10, 0}, {20, 0}};
    const std::vector<CPoint2D> second{{0, 10}, {30, 10}, {40, 10}};
    // Corner entries are indices into the rail's points, both ends included; the same list serves
    // both rails because the middle point is the corner of each.
    const std::vector<int> corners{0, 1, 2};
    const CRect2D rect{0, 100, 0, 1};
    CDistortionTransformation::GridSetup setup;
    setup.firstPoints = &first;
    setup.secondPoints = &second;
    setup.firstCorners = &corners;
    setup.secondCorners = &corners;
    setup.rect = &rect;
    d.SetupGrid(setup);
    d.Prepare();
    // By length alone the corners would sit at 10 / 20 and 30 / 40. The shared position is the
    // mean first length, (10 + 30) / 2 = 20, over the mean total, (20 + 40) / 2 = 30.
    const double key = d.Grid().m_first.keys[1];
    EXPECT_DOUBLE_EQ(key, 20.0 / 30.0);
    EXPECT_EQ(d.Grid().m_second.keys, d.Grid().m_first.keys);
    // The same x must hit the corner of the first rail at y = 0 and that of the second at y = 1.
    ExpectNear(d.TransformCopy({100 * key, 0}), {10, 0}, 1e-9);
    ExpectNear(d.TransformCopy({100 * key, 1}), {30, 10}, 1e-9);
}

TEST(DistortionTest, ForwardThenInverseReturnsPointsOfACurvedBand)
{
    const CDistortionTransformation d = Arch();
    // The samples stay inside the rectangle, x from 5 to 95 and y from 1 to 19, so the inverse has
    // to succeed for each.
    for (double x = 5; x < 100; x += 15)
        for (double y = 1; y < 20; y += 6) {
            const CPoint2D p{x, y};
            CPoint2D bent = d.TransformCopy(p);
            EXPECT_TRUE(d.Grid().InverseTransform(bent));
            // 0.0005 of a rectangle 100 wide is 0.05, just under the slack.
            ExpectNear(bent, p, kSearchSlack);
        }
}

TEST(DistortionTest, InvertedDistortionMapsBack)
{
    CDistortionTransformation forward = Arch();
    CDistortionTransformation backward(forward);
    // With this set, TransformCopy runs from the band back to the rectangle, using the rails and
    // rectangle copied from forward.
    backward.m_nInverted = 1;
    const CPoint2D p{42, 13};
    ExpectNear(backward.TransformCopy(forward.TransformCopy(p)), p, kSearchSlack);
}

TEST(DistortionTest, ClippingShortensSegmentsToTheRectangle)
{
    // The y bounds are given high to low, so clipping must also work for a rectangle whose second
    // range is reversed.
    const CDistortionTransformation d = Distortion({{0, 0}, {10, 0}}, {{0, 10}, {10, 10}}, {0, 10, 10, 0}, 1);
    struct Case {
        CPoint2D a, b;
        bool kept;
        CPoint2D clippedA, clippedB;
    };
    // In the first case the line rises 2 per unit of x, so it meets y = 10 at x = 8 and x = 10
    // only at y = 14. In the second it rises 0.6 per unit and meets x = 10 at y = 8. The fourth
    // lies wholly left of x = 0 and is dropped; the last is inside and stays as it is.
    const Case cases[] = {
        // Beyond the corner (10, 10): crosses y = 10 at x = 8, then would cross x = 10 later.
        {{6, 6}, {12, 18}, true, {6, 6}, {8, 10}},
        // Past the x bound first, then clipped again on y.
        {{5, 5}, {15, 11}, true, {5, 5}, {10, 8}},
        {{-5, 2}, {15, 2}, true, {0, 2}, {10, 2}},
        {{-5, -2}, {-1, 20}, false, {}, {}},
        {{2, 2}, {3, 3}, true, {2, 2}, {3, 3}},
    };
    for (const Case& c : cases) {
        CPoint2D a = c.a;
        CPoint2D b = c.b;
        int clipped = 0;
        EXPECT_EQ(d.CheckSegment(a, b, &clipped), c.kept);
        // A dropped segment has no meaningful ends, so they are not compared.
        if (!c.kept)
            continue;
        ExpectNear(a, c.clippedA, 1e-9);
        ExpectNear(b, c.clippedB, 1e-9);
        // The flag must be set exactly when at least one end has moved.
        EXPECT_EQ(clipped != 0, a != c.a || b != c.b);
    }
    EXPECT_FALSE(Square().IsClipping());
}

TEST(DistortionTest, DepthGivesPositionsAndNormalsFlatRailsAlongPlusZ)
{
    CDistortionTransformation d;
    const std::vector<CTransformation::DPoint> first{{0, 0, 2}, {10, 0, 2}};
    const std::vector<CTransformation::DPoint> second{{0, 10, 2}, {10, 10, 2}};
    const double depth = 2;
    const CRect2D rect{0, 10, 0, 10};
    CDistortionTransformation::GridSetup setup;
    // With depth, the rails come from the 3D lists; firstPoints and secondPoints stay unset.
    setup.perspective = true;
    setup.depth = &depth;
    setup.firstPoints3D = &first;
    setup.secondPoints3D = &second;
    setup.rect = &rect;
    d.SetupGrid(setup);
    // Near the rails' end the normal is taken toward the previous point, where it comes out -z and is turned.
    for (const CPoint2D at : {CPoint2D{3, 4}, CPoint2D{9.9, 5}}) {
        // The point is mapped in place, and the flat rails make that the identity, while position
        // and normal are separate outputs.
        CPoint2D p = at;
        Vector3 position;
        Vector3 normal;
        d.TransformPointEx(p, &position, &normal);
        ExpectNear(p, at, 1e-9);
        EXPECT_NEAR(position.z, 2.0, 1e-12);
        EXPECT_NEAR(normal.x, 0.0, 1e-6);
        EXPECT_NEAR(normal.y, 0.0, 1e-6);
        EXPECT_NEAR(normal.z, 1.0, 1e-6);
    }
    CPoint2D back{3, 4};
    EXPECT_TRUE(d.Grid().InverseTransform(back));
    ExpectNear(back, {3, 4}, 0.01);
}

TEST(DistortionTest, FlatDistortionLeavesPositionAndNormalAlone)
{
    const CDistortionTransformation d = Arch();
    CPoint2D p{50, 10};
    // Marker values: a distortion without depth still maps the point but must not write to either
    // output.
    Vector3 position{7, 8, 9};
    Vector3 normal{1, 2, 3};
    d.TransformPointEx(p, &position, &normal);
    ExpectNear(p, d.TransformCopy({50, 10}), 1e-12);
    EXPECT_EQ(position, (Vector3{7, 8, 9}));
    EXPECT_EQ(normal, (Vector3{1, 2, 3}));
}

TEST(DistortionTest, DegenerateRectangleOrRailsLeavePointsUnchanged)
{
    // The y range 3 to 3 has no height, so y cannot be turned into a fraction; the point has to
    // come back exactly as given.
    const CDistortionTransformation flat = Distortion({{0, 0}, {10, 0}}, {{0, 10}, {10, 10}}, {0, 10, 3, 3});
    ExpectNear(flat.TransformCopy({4, 3}), {4, 3}, 0);
    // One point gives a rail without a segment, hence without a direction or length to follow.
    const CDistortionTransformation single = Distortion({{0, 0}}, {{0, 10}, {10, 10}}, {0, 10, 0, 10});
    CPoint2D p{4, 5};
    EXPECT_FALSE(single.Grid().InverseTransform(p));
    ExpectNear(single.TransformCopy({4, 5}), {4, 5}, 0);
}

TEST(DistortionTest, UnchangedRectangleWithoutRailsKeepsTheGridUpToDate)
{
    CDistortionTransformation d = Square();
    // Starts from an up-to-date grid, so that the checks below show the effect of SetupGrid alone.
    d.Prepare();
    const CRect2D same{0, 10, 0, 10};
    CDistortionTransformation::GridSetup setup;
    // Only the rectangle is passed; the rails from Square() stay in use.
    setup.rect = &same;
    d.SetupGrid(setup);
    EXPECT_FALSE(d.IsOutOfDate());
    const CRect2D other{0, 20, 0, 10};
    setup.rect = &other;
    d.SetupGrid(setup);
    EXPECT_TRUE(d.IsOutOfDate());
    // The old rails now span a width of 20, so x = 10 is halfway along them, at 5.
    ExpectNear(d.TransformCopy({10, 5}), {5, 5}, 1e-12);
}

TEST(DistortionTest, TransformRailsMovesTheBand)
{
    CDistortionTransformation d = Square();
    CAffineTransformation shift;
    shift.Translate(100, -50);
    // Only the rails move, not the rectangle, so the input is still (3, 7) and the result is
    // shifted by (100, -50).
    d.TransformRails(shift);
    ExpectNear(d.TransformCopy({3, 7}), {103, -43}, 1e-12);
}

TEST(DistortionTest, StreamFormKeepsTheRectangleAndDropsTheRails)
{
    CDistortionTransformation d = Arch();
    CAffineTransformation stage;
    stage.Translate(2, 3);
    d.SetMatrix(stage);
    // The flag selects how the rectangle is stored and must be the same for storing and loading.
    // The rectangle here has whole-number sides, so both forms can return it unchanged.
    for (const bool doubleRect : {true, false}) {
        CMemFile file;
        {
            // The inner scope ends the archive before the file gives up its bytes.
            CArchive ar(&file, CArchive::store);
            d.SerializeData(ar, doubleRect);
            ar.Flush();
        }
        CMemFile in(file.Detach());
        CArchive ar(&in, CArchive::load);
        CDistortionTransformation loaded;
        loaded.SerializeData(ar, doubleRect);
        EXPECT_EQ(loaded.GetRect(), d.GetRect());
        EXPECT_EQ(loaded.GetAffineStage(), stage);
        EXPECT_TRUE(loaded.Grid().m_first.points.empty());
        // Without rails there is nothing to reuse, so the loaded object has to report that its
        // grid needs work.
        EXPECT_TRUE(loaded.IsOutOfDate());
        // Nothing left over means that loading read exactly as many bytes as storing wrote.
        EXPECT_EQ(ar.BytesLeft(), 0u);
    }
}

TEST(DistortionTest, KeyedFormKeepsTheAffineStageAndTheRectangle)
{
    CDistortionTransformation d = Arch();
    CAffineTransformation stage;
    stage.Scale(2, 0.5);
    d.SetMatrix(stage);
    CMemFile file;
    {
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive ar(&target, true);
        ar.ObjectBegin("Doc");
        d.Serialize(ar);
        ar.ObjectEnd();
        // Finalize comes after the root object is closed and before the archives go out of scope,
        // so the XML is complete when the bytes are taken.
        ar.Finalize();
    }
    const auto bytes = file.Detach();
    const std::string xml(bytes.begin(), bytes.end());
    // The reader gets a pointer and a length, so xml stays in scope for as long as the reader
    // does.
    CXmlReadArchive ar(xml.data(), xml.size());
    ASSERT_TRUE(ar.ObjectBegin("Doc"));
    CDistortionTransformation loaded;
    EXPECT_TRUE(loaded.Serialize(ar));
    EXPECT_EQ(loaded.GetRect(), d.GetRect());
    EXPECT_EQ(loaded.GetAffineStage(), stage);
    EXPECT_TRUE(loaded.Grid().m_second.points.empty());
}

TEST(DistortionTest, WholeUnitMappingsRound)
{
    const CDistortionTransformation d = Distortion({{0, 0}, {10, 0}}, {{0, 10}, {10, 10}}, {0, 4, 0, 4});
    d.Prepare();
    IntPoint p{1, 3};
    // The scale is 10 / 4 = 2.5, so (1, 3) becomes (2.5, 7.5) and rounds to (3, 8). Going back,
    // (1.2, 3.2) rounds to (1, 3), so the rounding error does not carry over.
    d.Grid().TransformIntPoint(p);
    EXPECT_EQ(p, (IntPoint{3, 8}));
    EXPECT_TRUE(d.Grid().InverseTransformIntPoint(p));
    EXPECT_EQ(p, (IntPoint{1, 3}));
}

TEST(DistortionTest, CoordinateModeRailsMayRunBackwards)
{
    CDistortionTransformation d = Distortion({{10, 0}, {0, 0}}, {{10, 10}, {0, 10}}, {0, 10, 0, 10});
    d.Grid().m_bCoordinateMode = true;
    // The mode is set directly on the grid, past SetupGrid, so the grid has to be marked by hand
    // to be worked out anew.
    d.MarkOutOfDate();
    // The rails start at x = 10 and run down to 0, so 3 along them is 10 - 3 = 7.
    ExpectNear(d.TransformCopy({3, 4}), {7, 4}, 1e-12);
}
