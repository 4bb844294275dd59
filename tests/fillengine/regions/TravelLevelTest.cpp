#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace corvantia {

namespace {

/// Fills the shape as a fill object does, rows at the angle in degrees, entering at the outline's first point and
/// leaving at its middle point, as a user's entry and exit points on the outline do, with rows of the stitch type,
/// after `setUp` changed the request; the rows' grid goes through `rowsThrough`.
std::vector<CPoint2D> FillFromOutlinePoints(const fixtures::Shape& shape, double degrees,
    int stitchType = CSGFillParams::kFill, const std::function<void(CSGFillInformation&)>& setUp = {},
    CPoint2D rowsThrough = {})
{
    const double angle = degrees * std::numbers::pi / 180.0;
    const auto rows = [&](CSGFillInformation& request) {
        request.GetStitchParams()->MainFill.StitchType = stitchType;
        if (setUp)
            setUp(request);
    };
    std::unique_ptr<CStitchFill> fill;
    EXPECT_NO_THROW(fill = fixtures::FillFromOutlinePoints(
                        shape.outlines, {{0.0, 0.0}, {std::cos(angle), std::sin(angle)}}, rowsThrough, rows));
    return fill ? fixtures::StitchPoints(*fill) : std::vector<CPoint2D>{};
}

/// The length of thread lying on the outline: both ends of a stitch and its middle within a twentieth of a unit of
/// it.
double ThreadOnOutline(const std::vector<fixtures::Polygon>& outlines, const std::vector<CPoint2D>& stitches)
{
    constexpr double kOnOutline = 0.05;
    double on = 0.0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const CPoint2D& a = stitches[i - 1];
        const CPoint2D& b = stitches[i];
        const CPoint2D middle((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
        if (fixtures::DistanceToOutline(outlines, a) < kOnOutline
            && fixtures::DistanceToOutline(outlines, b) < kOnOutline
            && fixtures::DistanceToOutline(outlines, middle) < kOnOutline)
            on += a.Distance(b);
    }
    return on;
}

} // namespace

TEST(TravelAlongLevels, ACutThatTouchesARoundPartAtOnePointIsNotFollowedOutOfTheShape)
{
    // Rows at an angle meet a round part's lowest point on a cut that touches the shape there alone; the move from
    // there to the next row keeps inside instead of running along the cut's level beside the round outline.
    struct Case {
        const char* shape;
        double degrees;
    };
    const Case cases[] = {{"near-coincident", 45.0}, {"islands-25", 30.0}, {"islands-25", 45.0}, {"islands-25", 135.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(static_cast<int>(c.degrees)) + " degrees");
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const std::vector<CPoint2D> stitches = FillFromOutlinePoints(shape, c.degrees);
        ASSERT_FALSE(stitches.empty());
        fixtures::Render(
            "travel-level-" + shape.name + "-" + std::to_string(static_cast<int>(c.degrees)), shape.outlines, stitches);
        EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), 1.0);
        EXPECT_LE(fixtures::WidestGap(shape.outlines, stitches, 0.5), 9.0);
        const fixtures::Polygon& outer = shape.outlines.front();
        EXPECT_LE(stitches.front().Distance(outer.front()), 1.0);
        EXPECT_LE(stitches.back().Distance(outer[outer.size() / 2]), 1.0);
    }
}

TEST(TravelAlongLevels, ATopFillStepsFromARowsEndToTheNextLevelInsideTheShape)
{
    // Rows nearly along a wave's curved trough end on it; the needle steps to the next level, where the trough's
    // wall has already turned away from the row's end. It steps to the nearest place inside at that level, not
    // straight across at the row end's place, which lay up to 2.3 units outside.
    const fixtures::Shape wavy = fixtures::StressShape("wavy-10000");
    ASSERT_FALSE(wavy.outlines.empty());
    for (const double degrees : {85.0, 105.0, 160.0}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(degrees)) + " degrees");
        const std::vector<CPoint2D> stitches = FillFromOutlinePoints(wavy, degrees);
        ASSERT_FALSE(stitches.empty());
        fixtures::Render("travel-level-wavy-" + std::to_string(static_cast<int>(degrees)), wavy.outlines, stitches);
        // Needle points only: the wave's 10,000 points make sampling every stitch's thread slow.
        double farthest = 0.0;
        for (const CPoint2D& p : stitches)
            if (!fixtures::Inside(wavy.outlines, p))
                farthest = std::max(farthest, fixtures::DistanceToOutline(wavy.outlines, p));
        EXPECT_LE(farthest, 1.0);
    }
}

TEST(TravelAlongLevels, TravelBesideAHoleWhoseEdgeLiesOnTheCutKeepsToTheEdge)
{
    // Rows that run along a hole's edge reach it on a cut; the travel level just off that cut lies inside the hole
    // where the needle stands and enters the shape only beyond the hole. The travel keeps to the cut, on the hole's
    // edge, instead of sewing along the hole's inside, stitch after stitch a unit into the hole.
    struct Case {
        const char* shape;
        double degrees;
        int stitchType;
    };
    const Case cases[] = {
        {"hole-touching-border", 90.0, CSGFillParams::kFill},
        {"hole-touching-border", 90.0, CSGFillParams::kZigZag},
        {"comb-fine-40", 90.0, CSGFillParams::kFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(static_cast<int>(c.degrees)) + " degrees, type "
            + std::to_string(c.stitchType));
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const std::vector<CPoint2D> stitches = FillFromOutlinePoints(shape, c.degrees, c.stitchType);
        ASSERT_GT(stitches.size(), 100u);
        fixtures::Render(
            "travel-beside-hole-" + shape.name + "-" + std::to_string(c.stitchType), shape.outlines, stitches);
        const fixtures::Straying straying = fixtures::MeasureStraying(shape.outlines, stitches);
        EXPECT_LE(straying.farthest, 0.75);
        EXPECT_LE(straying.thread, 1.0);
        EXPECT_LE(fixtures::WidestGap(shape.outlines, stitches, 0.5), 9.0);
    }
}

TEST(ChainRowEnds, TheTipOfASpikeAlongTheRowsIsSewnToItsEnd)
{
    // A thin spike lies a degree or so off the rows: one row runs far out into it, past where the rows on either
    // side of it begin again. That row is sewn to its end; ending it at its last stitch would leave the spike bare
    // for up to a stitch beyond, 36 units of the kite and 40 of the star's spike.
    struct Case {
        fixtures::Shape shape;
        double degrees;
    };
    const fixtures::Shape star = fixtures::StressShape("star-30");
    ASSERT_FALSE(star.outlines.empty());
    const fixtures::Shape kite{"kite", {{{60.0, 6.25}, {0.0, 0.0}, {60.0, -6.25}, {240.0, 0.0}}}};
    const Case cases[] = {{kite, 1.0}, {kite, -1.0}, {star, 85.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.name + " at " + std::to_string(c.degrees) + " degrees");
        const std::vector<CPoint2D> stitches = FillFromOutlinePoints(c.shape, c.degrees);
        ASSERT_FALSE(stitches.empty());
        fixtures::Render("spike-tip-" + c.shape.name + "-" + std::to_string(c.degrees), c.shape.outlines, stitches);
        EXPECT_LE(fixtures::WidestGap(c.shape.outlines, stitches, 0.5), 9.0);
        EXPECT_LE(fixtures::FarthestOutside(c.shape.outlines, stitches), 1.0);
    }
}

TEST(ChainRowEnds, ASpikeTipThatNoRowReachesIsSewn)
{
    // The star's spikes lie a degree or two off the rows. At one degree a spike's tip lies between two rows,
    // thinner than a row spacing across them, and reaches 28 units beyond the nearer row's end: that row goes out
    // along the side to the tip. At two degrees the tip is the free end of a region lower than half a row
    // spacing, squared over its last half unit; its one row lies at that end.
    const fixtures::Shape star = fixtures::StressShape("star-30");
    ASSERT_FALSE(star.outlines.empty());
    for (const double degrees : {25.0, 155.0, 50.0, 170.0}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        const std::vector<CPoint2D> stitches = FillFromOutlinePoints(star, degrees);
        ASSERT_FALSE(stitches.empty());
        fixtures::Render("spike-tip-star-" + std::to_string(degrees), star.outlines, stitches);
        EXPECT_LE(fixtures::WidestGap(star.outlines, stitches, 0.5), 9.0);
        EXPECT_LE(fixtures::FarthestOutside(star.outlines, stitches), 1.0);
    }
}

TEST(ChainRowEnds, OnlyAChainFromAFreeEndKeepsItsOneRowShorterThanHalfASpacing)
{
    // A star's spike two degrees off the rows ends in a region lower than half a row spacing, squared over its last
    // half unit: its one row lies at that free end, or the tip stays bare for 20 units. Along a comb's teeth at 90
    // degrees, each tooth's side lies exactly on a row and leaves a region of no height: it gets no row, or the
    // thread runs along every side and back, some 3500 units more of it lying on the outline.
    struct Case {
        const char* shape;
        double degrees;
        double widestGap;
        double threadOnOutline;
    };
    const Case cases[] = {{"star-30", 50.0, 9.0, 400.0}, {"comb-fine-40", 90.0, 9.0, 18000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.degrees) + " degrees");
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const std::vector<CPoint2D> stitches = FillFromOutlinePoints(shape, c.degrees);
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(fixtures::WidestGap(shape.outlines, stitches, 0.5), c.widestGap);
        EXPECT_LE(ThreadOnOutline(shape.outlines, stitches), c.threadOnOutline);
    }
}

TEST(ChainRowEnds, TrapuntoRowsGoOutToASpikeTipBetweenThem)
{
    // A trapunto, and a decorative fill without a motif, sew each region's grid rows one by one. At one degree off
    // the rows a spike's tip lies between two of them, at three degrees below a region's first row, 10 to 28 units
    // beyond where the rows beside it end: the nearer row goes out along the side to the tip and back.
    const fixtures::Shape star = fixtures::StressShape("star-30");
    ASSERT_FALSE(star.outlines.empty());
    const auto trapunto = [](CSGFillInformation& request) { request.GetFillParams()->Trapunto = 1; };
    for (const double degrees : {25.0, 135.0}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        for (const auto& stitches : {FillFromOutlinePoints(star, degrees, CSGFillParams::kFill, trapunto),
                 FillFromOutlinePoints(star, degrees, CSGFillParams::kDecorative)}) {
            ASSERT_FALSE(stitches.empty());
            EXPECT_LE(fixtures::WidestGap(star.outlines, stitches, 0.5), 9.0);
            EXPECT_LE(fixtures::FarthestOutside(star.outlines, stitches), 1.0);
        }
    }
}

TEST(ChainRowEnds, TheWayOutToAToothBetweenSequinRowsTurnsAtTheToothsFoot)
{
    // Sequin rows lie a sequin apart, farther than a comb's teeth are wide, on a grid through the pattern's centre.
    // Along the teeth, some teeth hold no row, and the row in the gap beside one goes out up the tooth's side to
    // its top and back. The tooth's side runs along the rows from its foot, level with the top: the way turns at
    // the foot and follows that side. Cut straight from the gap's foot to the top, it ran up the gap beside the
    // tooth, 3.69 units outside.
    const fixtures::Shape comb = fixtures::StressShape("comb-7");
    ASSERT_FALSE(comb.outlines.empty());
    const auto sequinRows = [](CSGFillInformation& request) {
        request.GetFillParams()->Density = 100.0;
        request.GetFillParams()->StLength = 50.0;
    };
    const CPoint2D middle(195.0, 150.0);
    for (const double degrees : {90.0, 270.0}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        const std::vector<CPoint2D> stitches
            = FillFromOutlinePoints(comb, degrees, CSGFillParams::kSequin, sequinRows, middle);
        ASSERT_GT(stitches.size(), 100u);
        fixtures::Render("sequin-comb-" + std::to_string(static_cast<int>(degrees)), comb.outlines, stitches);
        EXPECT_LE(fixtures::MeasureStraying(comb.outlines, stitches).farthest, 1.0);
    }
}

TEST(ChainRowEnds, AThinWedgeWithRowsAlongItsLongSideIsSewnToItsTip)
{
    // A wedge a few degrees wide, rows exactly along its long side. Turned to the rows, that side lies on a row
    // level, but rounding leaves its points a hair off it, and the sweep makes of it regions of no height stacked
    // on the wedge's end. They are the outline: the end is free and gets its border row, and the row before it goes
    // out to the tip. The last 38 to 243 units up to the tip were bare, in the plain fill and in the grid rows of a
    // trapunto and of a decorative fill without a motif, which took a row on the region's top for one of theirs.
    const auto trapunto = [](CSGFillInformation& request) { request.GetFillParams()->Trapunto = 1; };
    for (const double degrees : {0.5, 1.0, 3.0}) {
        const double t = std::tan(degrees * std::numbers::pi / 180.0);
        const fixtures::Shape wedge{"wedge", {{{300.0, 0.0}, {300.0, 300.0 * t}, {0.0, 0.0}}}};
        const CPoint2D tip(0.0, 0.0);
        for (const auto& [kind, stitches] : {std::pair{"plain", FillFromOutlinePoints(wedge, degrees)},
                 std::pair{"trapunto", FillFromOutlinePoints(wedge, degrees, CSGFillParams::kFill, trapunto)},
                 std::pair{"decorative", FillFromOutlinePoints(wedge, degrees, CSGFillParams::kDecorative)}}) {
            SCOPED_TRACE(std::string(kind) + " at " + std::to_string(degrees) + " degrees");
            ASSERT_FALSE(stitches.empty());
            double nearest = 1e300;
            for (const CPoint2D& p : stitches)
                nearest = std::min(nearest, p.Distance(tip));
            EXPECT_LE(nearest, 2.0);
            EXPECT_LE(fixtures::WidestGap(wedge.outlines, stitches, 0.5), 9.0);
            EXPECT_LE(fixtures::FarthestOutside(wedge.outlines, stitches), 1.0);
        }
    }
}

TEST(ChainRowEnds, ASideLyingAlongTheRowsIsSewnOnceAsWhenItLiesExactlyOnARow)
{
    // The bowtie's diagonal lies along rows at 45 degrees; turned to the rows, rounding leaves it regions of no
    // height. The regions beside it get their border rows along it once, as they do when the bowtie is turned so
    // that the diagonal lies exactly on a row level. Were those regions of no height to take border rows of their
    // own, the needle ran along the diagonal and back four times, twice the thread on the outline.
    const double h = 300.0 * std::sqrt(0.5);
    const fixtures::Shape along = fixtures::StressShape("self-crossing-bowtie");
    ASSERT_FALSE(along.outlines.empty());
    const fixtures::Shape exact{"bowtie-exact", {{{0.0, 0.0}, {2.0 * h, 0.0}, {h, -h}, {h, h}}}};
    const std::vector<CPoint2D> alongStitches = FillFromOutlinePoints(along, 45.0);
    const std::vector<CPoint2D> exactStitches = FillFromOutlinePoints(exact, 0.0);
    ASSERT_GT(alongStitches.size(), 100u);
    ASSERT_GT(exactStitches.size(), 100u);
    EXPECT_LE(ThreadOnOutline(along.outlines, alongStitches), 1.25 * ThreadOnOutline(exact.outlines, exactStitches));
    EXPECT_LE(fixtures::WidestGap(along.outlines, alongStitches, 0.5), 9.0);
}

TEST(RowStarts, TheFirstRowOfABlockIsReachedByTravelFromWhereTheNeedleStands)
{
    // A trapunto's block of rows at the comb's base begins far along the base's edge from where the needle was
    // left. The needle travels there in travel stitches; it went in one stitch of 107 units along the edge, as if
    // turning from a row before, which only the machine's filter cut.
    const fixtures::Shape comb = fixtures::StressShape("comb-fine-40");
    ASSERT_FALSE(comb.outlines.empty());
    constexpr double kMachineStitch = 127.0;
    const std::vector<CPoint2D> stitches
        = FillFromOutlinePoints(comb, 135.0, CSGFillParams::kFill, [](CSGFillInformation& request) {
              request.GetFilterParams()->MaxStitchLength = kMachineStitch;
              request.GetFillParams()->Trapunto = 1;
          });
    ASSERT_GT(stitches.size(), 100u);
    const CSGFillInformation defaults;
    const double travel = defaults.GetFillParams()->GetTravelLength();
    EXPECT_LE(fixtures::LongestStitch(stitches), std::max(travel, defaults.GetFillParams()->StLength));
}

TEST(RowStarts, ARowStartingFarAlongASideThatRunsAlongTheRowsIsReachedByTravel)
{
    // With rows along a comb's teeth, the row beside a tooth's side ends in the base, and the next row, in the
    // tooth, starts at the tooth's far end: the turn between them ran the side's whole length in one stitch, 20 to
    // 30 mm, which only a machine's maximum would cut. A star's spike lying along the rows did the same. Without a
    // maximum, no stitch is now longer than a row's first stitch may jump, 1.3 stitch lengths.
    struct Case {
        const char* shape;
        double degrees;
    };
    const Case cases[] = {{"comb-7", 90.0}, {"comb-fine-40", 90.0}, {"star-30", 0.0}};
    const CSGFillInformation defaults;
    const double reach = 1.3 * defaults.GetFillParams()->StLength;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.degrees) + " degrees");
        const fixtures::Shape shape = fixtures::StressShape(c.shape);
        ASSERT_FALSE(shape.outlines.empty());
        const std::vector<CPoint2D> stitches = FillFromOutlinePoints(shape, c.degrees, CSGFillParams::kFill,
            [](CSGFillInformation& request) { request.GetFilterParams()->MaxStitchLength = 0.0; });
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(fixtures::LongestStitch(stitches), reach);
        EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), 1.0);
    }
}

} // namespace corvantia
