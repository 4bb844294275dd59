#include "FillFixtures.h"

#include "fillengine/input/DirectionLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

namespace corvantia {

TEST(FillStressSet, EveryAwkwardShapeFillsWithoutFailing)
{
    const auto shapes = fixtures::LoadShapes(std::string(CORVANTIA_TEST_DATA) + "/fillengine/stress-polygons.txt");
    ASSERT_GE(shapes.size(), 10u);
    for (const fixtures::Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        CSGFillInformation request;
        std::vector<CPoint2D> stitches;
        EXPECT_NO_THROW(stitches = fixtures::FillOutlines(shape.outlines, request));
        EXPECT_FALSE(stitches.empty());
        fixtures::Render(shape.name, shape.outlines, stitches);
        for (std::size_t i = 1; i < stitches.size(); ++i) {
            ASSERT_TRUE(std::isfinite(stitches[i].x) && std::isfinite(stitches[i].y));
            ASSERT_LE(stitches[i].Distance(stitches[i - 1]), 70.0 + 1e-6);
        }
        // The run ends where it was asked to, not back where the last of several rows or cuts it took began.
        const fixtures::Polygon& outer = shape.outlines.front();
        EXPECT_LE(stitches.back().Distance(outer[outer.size() / 2]), 5.0);
    }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, RandomTanglesFillWithoutFailing)
{
    // Self-crossing polygons of random points, from the program's own generator so that runs repeat.
    unsigned s = 12345u;
    auto next = [&s] {
        s = s * 214013u + 2531011u;
        return static_cast<double>((s >> 16) & 0x7fff) / 32767.0;
    };
    for (int shape = 0; shape < 40; ++shape) {
        SCOPED_TRACE(shape);
        fixtures::Polygon polygon;
        const int points = 3 + static_cast<int>(next() * 30);
        for (int i = 0; i < points; ++i)
            polygon.push_back({next() * 500.0, next() * 500.0});
        CSGFillInformation request;
        std::vector<CPoint2D> stitches;
        EXPECT_NO_THROW(stitches = fixtures::FillOutlines({polygon}, request));
        for (std::size_t i = 1; i < stitches.size(); ++i)
            ASSERT_LE(stitches[i].Distance(stitches[i - 1]), 70.0 + 1e-6);
    }
}

} // namespace corvantia

namespace corvantia {

namespace {

/// The points a fill's run is asked to start and end at.
struct RunEnds {
    CPoint2D entry;
    CPoint2D exit;
};

/// Fills the shape as a fill object does, through the public entry points, with no direction line or with one
/// straight line at the angle, from the given entry to the given exit (the request's own without them), and
/// answers the stitches. `setUp`, when given, changes the request's parameters first.
std::vector<CPoint2D> FillAsAnObjectDoes(const fixtures::Shape& shape, std::optional<double> angle, double maxStitch,
    std::optional<RunEnds> ends, const std::function<void(CSGStitchParams&)>& setUp = {})
{
    CDirectionLines lines;
    if (angle) {
        lines.BeginDirectionLine(0);
        lines.AddPoint(0.0, 0.0);
        lines.AddPoint(std::cos(*angle), std::sin(*angle));
        lines.EndDirectionLine();
    }
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = maxStitch;
    if (setUp)
        setUp(*request.GetStitchParams());
    if (ends) {
        request.SetEntryPoint(ends->entry.x, ends->entry.y);
        request.SetExitPoint(ends->exit.x, ends->exit.y);
    }
    int counter = 1;
    std::unique_ptr<CStitchFill> fill;
    EXPECT_NO_THROW(fill = fixtures::FillObjects({shape.outlines}, effects, request, &counter));
    effects.PopTransformation();
    return fill ? fixtures::StitchPoints(*fill) : std::vector<CPoint2D>{};
}

/// As above; with `fromOutline` the run enters at the outline's first point and leaves at its middle point, as a
/// user's entry and exit on the outline do.
std::vector<CPoint2D> FillAsAnObjectDoes(
    const fixtures::Shape& shape, std::optional<double> angle, double maxStitch, bool fromOutline = false)
{
    const fixtures::Polygon& outer = shape.outlines.front();
    return FillAsAnObjectDoes(shape, angle, maxStitch,
        fromOutline ? std::optional<RunEnds>{{outer.front(), outer[outer.size() / 2]}} : std::nullopt);
}

/// The set-up of a request that lays an underlay of the kind under the fill.
std::function<void(CSGStitchParams&)> WithUnderlay(int kind)
{
    return [kind](CSGStitchParams& params) { params.PrimaryUnderlay.Type = kind; };
}

} // namespace

TEST(FillStressSet, EveryAwkwardShapeFilledAsAnObjectDoesStaysInsideAndCoversIt)
{
    // Filled through the public entry points, as fill objects fill, every shape is covered and sewn inside, rows
    // along the frame or at an angle of their own. A fill must leave no gap wider than the row spacing and half a
    // millimetre; these leave none wider than the row spacing. No stitch lies more than a unit outside, bridges
    // apart. Among them: an interior entry point on a shape whose nearest boundary points lie far from the entry's
    // row, and spikes that run along the rows and end on a row. Each shape is filled twice: from the request's own
    // entry and exit, and from entry and exit points on its outline, as a user's usually lie, where the run must
    // start and end.
    constexpr double kMaxStitch = 70.0;
    constexpr double kOutside = 1.0;
    constexpr double kRowSpacing = 4.0;
    constexpr double kEndReach = 5.0;
    const auto shapes = fixtures::LoadShapes(std::string(CORVANTIA_TEST_DATA) + "/fillengine/stress-polygons.txt");
    ASSERT_GE(shapes.size(), 10u);
    constexpr double kDegree = std::numbers::pi / 180.0;
    const std::optional<double> angles[] = {std::nullopt, 30.0, 45.0, 90.0, 135.0};
    const auto checkStitchLengths = [&](const std::vector<CPoint2D>& stitches) {
        for (std::size_t i = 1; i < stitches.size(); ++i)
            ASSERT_LE(stitches[i].Distance(stitches[i - 1]), kMaxStitch + 1e-6);
    };
    for (const std::optional<double> angle : angles)
        for (const fixtures::Shape& shape : shapes) {
            SCOPED_TRACE(shape.name + (angle ? " at " + std::to_string(static_cast<int>(*angle)) + " degrees" : ""));
            const std::optional<double> radians = angle ? std::optional<double>{*angle * kDegree} : std::nullopt;

            const std::vector<CPoint2D> stitches = FillAsAnObjectDoes(shape, radians, kMaxStitch);
            ASSERT_FALSE(stitches.empty());
            if (!angle || *angle == 90.0)
                fixtures::Render("object-" + shape.name + (angle ? "-rows-across" : ""), shape.outlines, stitches);
            checkStitchLengths(stitches);
            EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), kOutside);

            SCOPED_TRACE("entry and exit on the outline");
            const std::vector<CPoint2D> fromOutline = FillAsAnObjectDoes(shape, radians, kMaxStitch, true);
            ASSERT_FALSE(fromOutline.empty());
            checkStitchLengths(fromOutline);
            const fixtures::Polygon& outer = shape.outlines.front();
            EXPECT_LE(fromOutline.front().Distance(outer.front()), kEndReach);
            EXPECT_LE(fromOutline.back().Distance(outer[outer.size() / 2]), kEndReach);
            EXPECT_LE(fixtures::FarthestOutside(shape.outlines, fromOutline), kOutside);
            EXPECT_LE(fixtures::WidestGap(shape.outlines, fromOutline, 0.5), kRowSpacing);
        }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, RowsAlongTeethKeepToTheTeethWhereTheyMeetTheBase)
{
    // Rows run along teeth that stand on a wider base, so the rows of a tooth are much longer than the base's rows
    // beside it. Travel that crosses from a tooth's last row to the base's first row, and the jump from the end of
    // a short base row to the start of the tooth's next row, would cut the inner corner where tooth and base meet
    // and run over the gap beside the tooth if they went straight.
    const fixtures::Shape shapes[] = {
        {"tooth-on-base", {{{240, 24}, {390, 24}, {390, 60}, {330, 60}, {330, 280}, {300, 280}, {300, 60}, {240, 60}}}},
        {"three-teeth",
            {{{0, 0}, {150, 0}, {150, 300}, {120, 300}, {120, 60}, {90, 60}, {90, 300}, {60, 300}, {60, 60}, {30, 60},
                {30, 300}, {0, 300}}}},
    };
    for (const fixtures::Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::vector<CPoint2D> stitches = FillAsAnObjectDoes(shape, std::numbers::pi / 2, 70.0);
        ASSERT_FALSE(stitches.empty());
        EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), 1.0);
        EXPECT_LE(fixtures::WidestGap(shape.outlines, stitches, 0.5), 9.0);
    }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, TravelFromAnEntryInANarrowCornerStartsWhereTheNeedleStands)
{
    // A curved arm of a spiral, entered at its inner corner and filled with rows at 45 degrees. The first travel
    // crosses one row of the corner's small region and then moves along a cut: the travel along the cut's level
    // starts from that crossing, where the needle has gone, not beside the corner below the arm's straight edge.
    constexpr double kInnerRadius = 8.0;
    constexpr double kOuterRadius = 40.0;
    constexpr double kGrowth = 28.0; // radius gained per radian
    constexpr double kSweep = std::numbers::pi / 4.0;
    constexpr int kSteps = 20;
    fixtures::Polygon arm;
    const auto along = [](double radius, double t) { return CPoint2D(radius * std::cos(t), radius * std::sin(t)); };
    for (int i = 0; i < kSteps; ++i) {
        const double t = kSweep * i / (kSteps - 1);
        arm.push_back(along(kOuterRadius + kGrowth * t, t));
    }
    for (int i = kSteps - 1; i >= 0; --i) {
        const double t = kSweep * i / (kSteps - 1);
        arm.push_back(along(kInnerRadius + kGrowth * t, t));
    }
    const fixtures::Shape shape{"spiral-arm", {arm}};
    const std::vector<CPoint2D> stitches = FillAsAnObjectDoes(shape, std::numbers::pi / 4.0, 70.0);
    ASSERT_FALSE(stitches.empty());
    fixtures::Render("spiral-arm-rows-at-45", shape.outlines, stitches);
    EXPECT_LE(fixtures::FarthestOutside(shape.outlines, stitches), 0.5);
    EXPECT_LE(fixtures::WidestGap(shape.outlines, stitches, 0.5), 9.0);
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, ALetterFilledAcrossFromItsCornerStartsThereAndStaysInside)
{
    // Rows turned by a right angle run along the block letter's sides. Turned into the rows' frame, a side stays
    // exactly level, so it is the straight end of the region beside it, with the letter's corner as that region's
    // corner, rather than a jagged end that rounding made of it, whose rows and underlay rows poked out of the
    // letter. The run starts at the corner, with or without an underlay. An entry off the letter is not followed
    // out of it.
    const fixtures::Shape letter{"letter",
        {{{0, 0}, {300, 0}, {300, 500}, {0, 500}}, {{60, 300}, {60, 440}, {240, 440}, {240, 300}},
            {{60, 60}, {60, 240}, {240, 240}, {240, 60}}}};
    constexpr double kInside = 0.5;
    for (const int underlay : {CSGUnderlayParams::kNone, CSGUnderlayParams::kCenterWalk}) {
        SCOPED_TRACE(underlay);
        const std::vector<CPoint2D> stitches = FillAsAnObjectDoes(
            letter, std::numbers::pi / 2, 70.0, RunEnds{{0, 0}, {300, 500}}, WithUnderlay(underlay));
        ASSERT_FALSE(stitches.empty());
        fixtures::Render("letter-entered-at-its-corner-" + std::to_string(underlay + 1), letter.outlines, stitches);
        EXPECT_LE(stitches.front().Distance({0, 0}), 1.0);
        EXPECT_LE(stitches.back().Distance({300, 500}), 1.0);
        EXPECT_LE(fixtures::FarthestOutside(letter.outlines, stitches), kInside);
    }

    const std::vector<CPoint2D> fromOff
        = FillAsAnObjectDoes(letter, std::numbers::pi / 2, 70.0, RunEnds{{-100.0, 0.0}, {300.0, 500.0}});
    ASSERT_FALSE(fromOff.empty());
    EXPECT_LE(fixtures::FarthestOutside(letter.outlines, fromOff), 1.0);
}

TEST(FillStressSet, AnEntryAlongARegionEndThatRunsLevelWithTheRowsStartsThereAndRunsAlongItToItsCorner)
{
    // Rows along a block's bottom side make that side a region end; its nearest corner lies half the side away
    // from an entry at the side's middle. The run starts at the entry and runs along the side to the corner, where
    // the rows begin.
    const fixtures::Shape block{"block", {{{0, 0}, {300, 0}, {300, 500}, {0, 500}}}};
    constexpr double kMaxStitch = 70.0;
    const CPoint2D entry{150, 0};
    const std::vector<CPoint2D> stitches
        = FillAsAnObjectDoes(block, std::nullopt, kMaxStitch, RunEnds{entry, {150.0, 500.0}});
    ASSERT_FALSE(stitches.empty());
    fixtures::Render("block-entered-along-its-bottom", block.outlines, stitches);
    EXPECT_LE(stitches.front().Distance(entry), 1.0);
    const auto corner = std::find_if(stitches.begin(), stitches.end(), [](const CPoint2D& p) {
        return p.Distance({0, 0}) <= 1.0 || p.Distance({300, 0}) <= 1.0;
    });
    ASSERT_NE(corner, stitches.end());
    for (auto p = stitches.begin(); p != corner; ++p) {
        EXPECT_NEAR(p->y, 0.0, 1e-6);
        EXPECT_LE(p->Distance(*std::next(p)), kMaxStitch + 1e-6);
    }
    EXPECT_LE(stitches.back().Distance({150, 500}), 5.0);
}

TEST(FillStressSet, AnExitAtTheTipOfANeedleTooThinToFillIsReachedAlongTheNeedle)
{
    // The needle's tip is sharper than the spikes that cleaning takes out of an outline, so its far half is left out
    // of the regions and its tip lies far from every vertex. The run travels on along the needle to an exit at the
    // tip, also from rows that pull compensation lays beyond the outline; an exit beyond the tip, off the shape, is
    // not followed.
    const fixtures::Shape needle{"needle", {{{0, 0}, {500, 0.8}, {0, 1.6}}}};
    const CPoint2D tip{500.0, 0.8};
    const CPoint2D beyondTip{700.0, 0.8};
    struct Case {
        const char* name;
        std::optional<double> angle;
        CPoint2D exit;
        bool reached;
        double pullOffset = 0.0;
    };
    const Case cases[] = {
        {"rows along", std::nullopt, tip, true},
        {"rows across", std::numbers::pi / 2, tip, true},
        {"rows along, exit off the shape", std::nullopt, beyondTip, false},
        {"rows across, exit off the shape", std::numbers::pi / 2, beyondTip, false},
        {"rows across, pulled beyond the outline", std::numbers::pi / 2, tip, true, 3.0},
        {"rows slanted, pulled beyond the outline", std::numbers::pi / 6, tip, true, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CPoint2D> stitches = FillAsAnObjectDoes(needle, c.angle, 70.0, RunEnds{{0.0, 0.0}, c.exit},
            [&c](CSGStitchParams& params) { params.PullCompensation.XPullOffset = c.pullOffset; });
        ASSERT_FALSE(stitches.empty());
        if (c.reached)
            EXPECT_LE(stitches.back().Distance(tip), 1.0);
        else
            EXPECT_LE(stitches.back().x, tip.x / 2 + 1.0);
        EXPECT_LE(stitches.front().Distance({0, 0}), 5.0);
        EXPECT_LE(fixtures::FarthestOutside(needle.outlines, stitches), 1.0 + c.pullOffset);
        for (std::size_t i = 1; i < stitches.size(); ++i)
            EXPECT_LE(stitches[i].Distance(stitches[i - 1]), 70.0 + 1e-6);
    }
}

TEST(FillStressSet, AnUnderlayThatFindsNoRoomInsideItsMarginLeavesTheStartToTheTopLayer)
{
    // A fill underlay keeps its margin from the outline, and a needle thinner than that margin leaves it nothing to
    // sew. The run is the top layer's alone, so it starts at an entry on the needle's tip as it does without an
    // underlay: the needle travels out along the needle to the tip, which lies far from every vertex.
    const fixtures::Shape needle{"needle", {{{0, 0}, {500, 0.8}, {0, 1.6}}}};
    const CPoint2D tip{500.0, 0.8};
    for (const int underlay : {CSGUnderlayParams::kNone, CSGUnderlayParams::kFillUnderlay}) {
        SCOPED_TRACE(underlay);
        const std::vector<CPoint2D> stitches
            = FillAsAnObjectDoes(needle, std::nullopt, 70.0, RunEnds{tip, {0.0, 0.0}}, WithUnderlay(underlay));
        ASSERT_FALSE(stitches.empty());
        EXPECT_LE(stitches.front().Distance(tip), 1.0);
        EXPECT_LE(fixtures::FarthestOutside(needle.outlines, stitches), 1.0);
    }
}

TEST(FillStressSet, AFillOverSeparateIslandsLeavesNoNeedlePointBetweenThem)
{
    // Each island is a graph of its own, joined to the one sewn before it at the row end nearer to it. The needle
    // goes from island to island over gaps narrower than the longest stitch in one stitch that can be trimmed,
    // never in steps that would pin thread to the bare fabric between them. An underlay coming back from the island
    // joined to it, from deep inside that island, first travels inside to the island's outline nearest the join, so the
    // stitch across is no longer than the gap instead of longer than the longest stitch.
    constexpr double kMaxStitch = 70.0;
    constexpr double kOnOutline = 1.0;
    const fixtures::Shape islands = fixtures::StressShape("islands-25");
    ASSERT_FALSE(islands.outlines.empty());
    const fixtures::Polygon& outer = islands.outlines.front();
    const RunEnds onOutline{outer.front(), outer[outer.size() / 2]};
    for (const int underlay : {CSGUnderlayParams::kNone, CSGUnderlayParams::kZigZag, CSGUnderlayParams::kCenterWalk})
        for (const double degrees : {0.0, 30.0, 45.0, 90.0, 135.0}) {
            SCOPED_TRACE(testing::Message() << "underlay " << underlay << ", " << degrees << " degrees");
            const std::vector<CPoint2D> stitches = FillAsAnObjectDoes(
                islands, degrees * std::numbers::pi / 180.0, kMaxStitch, onOutline, WithUnderlay(underlay));
            ASSERT_GT(stitches.size(), 1000u);
            int between = 0;
            for (const CPoint2D& p : stitches)
                if (!fixtures::Inside(islands.outlines, p)
                    && fixtures::DistanceToOutline(islands.outlines, p) > kOnOutline)
                    ++between;
            EXPECT_EQ(between, 0);
        }
}

TEST(FillStressSet, TheStrayingMeasureExcusesOnlyTheBridgesBetweenSeparateParts)
{
    // Two squares a gap apart, the first with a hole. A bridge may cross the gap even where it begins at a row end
    // pulled past the side; a stitch over the hole, or one that goes out near the other square and comes back
    // without entering it, strays.
    const std::vector<fixtures::Polygon> squares = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
        {{40, 40}, {60, 40}, {60, 60}, {40, 60}}, {{150, 0}, {250, 0}, {250, 100}, {150, 100}}};
    struct Case {
        const char* what;
        std::vector<CPoint2D> stitches;
        double farthest;
    };
    const Case cases[] = {
        {"a bridge from a row end pulled 3 past the side", {{10, 20}, {103, 20}, {160, 40}, {240, 40}}, 3.0},
        {"a bridge into a row end pulled 3 past the side", {{90, 20}, {147, 40}, {240, 40}}, 3.0},
        {"a bridge between rows ending on the sides", {{10, 20}, {100, 20}, {150, 25}, {240, 25}}, 0.0},
        {"a stitch across the hole", {{5, 50}, {70, 50}}, 10.0},
        {"a stitch out near the other square and back", {{90, 20}, {147, 20}, {90, 25}}, 25.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(fixtures::MeasureStraying(squares, c.stitches).farthest, c.farthest, 0.3);
    }
}

TEST(FillStressSet, ACentreWalkStartsAtTheEntryAndWalksInsideTheShape)
{
    // A centre walk sews the middles of the rows. It starts where the fill is entered and travels from there to
    // its first row's middle, half the row away, rather than starting out there: across a letter's rows that is
    // half the letter's height, and on a shape of separate islands it was another island. Where a comb's tooth
    // rises from its base, the walk from the middle of the tooth's last row to that of the base's row beside it
    // turns round the corner between them instead of cutting across the gap.
    struct Case {
        const char* name;
        fixtures::Shape shape;
        std::optional<double> angle;
    };
    const Case cases[] = {
        {"across a letter with two holes, entered at its corner", fixtures::StressShape("letter-B"),
            std::numbers::pi / 2},
        {"across a comb's teeth", fixtures::StressShape("comb-7"), std::numbers::pi / 2},
        {"over islands", fixtures::StressShape("islands-25"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.shape.outlines.empty());
        const fixtures::Polygon& outer = c.shape.outlines.front();
        const std::vector<CPoint2D> stitches = FillAsAnObjectDoes(
            c.shape, c.angle, 70.0, RunEnds{outer.front(), outer[outer.size() / 2]}, [](CSGStitchParams& p) {
                p.PrimaryUnderlay.Type = CSGUnderlayParams::kCenterWalk;
                p.MainFill.LineOptionC = 1;
            });
        ASSERT_GT(stitches.size(), 100u);
        fixtures::Render(std::string("centre-walk-") + c.shape.name, c.shape.outlines, stitches);
        EXPECT_LE(stitches.front().Distance(outer.front()), 1.0);
        EXPECT_LE(fixtures::FarthestOutside(c.shape.outlines, stitches), 1.0);
    }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, LegsBetweenRowsOfNeighbouringRegionsKeepInsideTheShape)
{
    // A zigzag leg runs from the end of one row to the far end of the next. Where the next row lies in a
    // neighbouring region, beside a bend of the outline, the straight leg would cut across the gap outside the
    // bend: across the gap beside a comb's tooth when the rows cross the teeth, or across the dip between two waves.
    // The leg is taken round the outline point at the bend instead.
    const auto underlayAlone = [](int type) {
        return [type](CSGStitchParams& p) {
            p.PrimaryUnderlay.Type = type;
            p.MainFill.LineOptionC = 1;
        };
    };
    const auto zigzagFill = [](CSGStitchParams& p) { p.MainFill.StitchType = CSGFillParams::kZigZag; };
    // Three waves on a flat bottom.
    fixtures::Shape waves{"waves", {{{300.0, 0.0}, {0.0, 0.0}}}};
    constexpr int kWaveSteps = 150;
    for (int i = 0; i <= kWaveSteps; ++i) {
        const double x = 300.0 * i / kWaveSteps;
        waves.outlines.front().push_back({x, 80.0 + 30.0 * std::cos(x / 300.0 * 6.0 * std::numbers::pi)});
    }
    struct Case {
        const char* name;
        fixtures::Shape shape;
        std::optional<double> angle;
        std::function<void(CSGStitchParams&)> setUp;
    };
    const Case cases[] = {
        {"zigzag underlay across a comb's teeth", fixtures::StressShape("comb-7"), std::numbers::pi / 2,
            underlayAlone(CSGUnderlayParams::kZigZag)},
        {"double zigzag underlay across a comb's teeth", fixtures::StressShape("comb-7"), std::numbers::pi / 2,
            underlayAlone(CSGUnderlayParams::kDoubleZigZag)},
        {"double zigzag underlay along a comb's base", fixtures::StressShape("comb-7"), std::nullopt,
            underlayAlone(CSGUnderlayParams::kDoubleZigZag)},
        {"zigzag fill along waves", waves, std::nullopt, zigzagFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.shape.outlines.empty());
        const fixtures::Polygon& outer = c.shape.outlines.front();
        const std::vector<CPoint2D> stitches
            = FillAsAnObjectDoes(c.shape, c.angle, 70.0, RunEnds{outer.front(), outer[outer.size() / 2]}, c.setUp);
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(fixtures::FarthestOutside(c.shape.outlines, stitches), 1.0);
        for (std::size_t i = 1; i < stitches.size(); ++i)
            ASSERT_LE(stitches[i].Distance(stitches[i - 1]), 70.0 + 1e-6);
    }
}

namespace {

using fixtures::StressShape;

/// A ring 300 units across its outer circle and 120 across its hole.
fixtures::Shape Ring()
{
    const auto circle = [](double radius, int points, bool clockwise) {
        fixtures::Polygon p;
        for (int i = 0; i < points; ++i) {
            const double t = 2.0 * std::numbers::pi * (clockwise ? points - i : i) / points;
            p.push_back({radius * std::cos(t), radius * std::sin(t)});
        }
        return p;
    };
    return {"ring", {circle(300.0, 96, false), circle(120.0, 48, true)}};
}

struct UnderlayCase {
    const char* name;
    fixtures::Shape shape;
    std::optional<double> angle;
    int underlay;
};

/// The underlay alone, from the outline's first point, as a fill object sews it.
std::vector<CPoint2D> UnderlayAlone(const UnderlayCase& c)
{
    const fixtures::Polygon& outer = c.shape.outlines.front();
    return FillAsAnObjectDoes(
        c.shape, c.angle, 70.0, RunEnds{outer.front(), outer[outer.size() / 2]}, [&](CSGStitchParams& p) {
            p.PrimaryUnderlay.Type = c.underlay;
            p.MainFill.LineOptionC = 1;
        });
}

double Degrees(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

TEST(FillStressSet, UnderlayTravelToTheRouteEndStartsInsideWhereTheShapeNarrows)
{
    // After its last row an underlay travels along the level of the route's end. Where that level lies at a
    // narrow end of the shape (the tip of a ring, a letter's bowl beside a hole), the x at which the last row
    // ended lies beside the shape there: the travel begins at the nearest x inside instead.
    const UnderlayCase cases[] = {
        {"double zigzag across a ring, ending at its tip", Ring(), std::numbers::pi / 2,
            CSGUnderlayParams::kDoubleZigZag},
        {"zigzag along a letter with two holes", StressShape("letter-B"), std::nullopt, CSGUnderlayParams::kZigZag},
        {"zigzag across a letter with two holes", StressShape("letter-B"), std::numbers::pi / 2,
            CSGUnderlayParams::kZigZag},
        {"double zigzag across a letter with two holes", StressShape("letter-B"), std::numbers::pi / 2,
            CSGUnderlayParams::kDoubleZigZag},
    };
    for (const UnderlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.shape.outlines.empty());
        const std::vector<CPoint2D> stitches = UnderlayAlone(c);
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(fixtures::FarthestOutside(c.shape.outlines, stitches), 1.0);
    }
}

TEST(FillStressSet, ZigzagUnderlaysKeepInsideBetweenTheirRows)
{
    const UnderlayCase cases[] = {
        // A zigzag row's one stitch lies at one of its ends; the travel after the last row leaves from there, not
        // from the row's other end beside the narrowing tip.
        {"zigzag across a ring, ending at its tip", Ring(), Degrees(90), CSGUnderlayParams::kZigZag},
        {"zigzag across a star's spikes", StressShape("star-30"), Degrees(45), CSGUnderlayParams::kZigZag},
        // Between two spikes the route passes over cuts at two heights: no one level joins them inside.
        {"double zigzag across a star's spikes", StressShape("star-30"), Degrees(45), CSGUnderlayParams::kDoubleZigZag},
        // A route through a piece too short for a row leaves the needle where it stood.
        {"double zigzag over separate islands", StressShape("islands-25"), Degrees(135),
            CSGUnderlayParams::kDoubleZigZag},
        // Two triangles touching at a point are sewn one inside the other's rows, through that point.
        {"zigzag across two triangles touching at a point", StressShape("self-crossing-bowtie"), Degrees(90),
            CSGUnderlayParams::kZigZag},
        {"zigzag along two triangles touching at a point", StressShape("self-crossing-bowtie"), Degrees(0),
            CSGUnderlayParams::kZigZag},
    };
    for (const UnderlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.shape.outlines.empty());
        const std::vector<CPoint2D> stitches = UnderlayAlone(c);
        ASSERT_GT(stitches.size(), 50u);
        EXPECT_LE(fixtures::FarthestOutside(c.shape.outlines, stitches), 1.0);
    }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, UnderlaysSewnInRowsStartAtTheEntryOnARoundedEnd)
{
    // Rows across a ring end at its rightmost point in a short row between two corners; the entry lies between
    // them, on the vertex where the end's row edge starts.
    for (const int underlay :
        {CSGUnderlayParams::kZigZag, CSGUnderlayParams::kDoubleZigZag, CSGUnderlayParams::kCenterWalk}) {
        SCOPED_TRACE(underlay);
        const UnderlayCase c{"", Ring(), Degrees(90), underlay};
        const std::vector<CPoint2D> stitches = UnderlayAlone(c);
        ASSERT_FALSE(stitches.empty());
        EXPECT_LE(stitches.front().Distance(c.shape.outlines.front().front()), 1.0);
    }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, AStitchMovedOntoAShortOnesEndStillGoesRoundTheCorner)
{
    // Two squares touching at one corner, rows across. A stitch too short to keep moves the last stitch onto its
    // own end, and the stitch into the moved one, taken round the shape's corners for where it ended before, then
    // cut across the notch beside the touching corner: 24 units of thread outside on the fill.
    const fixtures::Shape corner = StressShape("self-touching-corner");
    for (const int underlay : {CSGUnderlayParams::kNone, CSGUnderlayParams::kCenterWalk}) {
        SCOPED_TRACE(underlay);
        const fixtures::Polygon& outer = corner.outlines.front();
        const std::vector<CPoint2D> stitches = FillAsAnObjectDoes(
            corner, Degrees(90), 70.0, RunEnds{outer.front(), outer[outer.size() / 2]}, WithUnderlay(underlay));
        ASSERT_GT(stitches.size(), 30u);
        const fixtures::Straying straying = fixtures::MeasureStraying(corner.outlines, stitches);
        EXPECT_LE(straying.farthest, 0.1);
        EXPECT_LE(straying.thread, 0.1);
    }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, ZigzagFillsKeepInsideWhereTheyTravel)
{
    // A zigzag fill lays no travel along a level: its next stitch runs straight from the needle. Where that
    // stitch would cut across a gap (between a comb's teeth, over a wave's trough or a hole's edge), the needle
    // travels along the level first, and a travel run that would start at its middle starts at its first point.
    struct Case {
        const char* name;
        fixtures::Shape shape;
        double angle;
        int stitchType;
    };
    const Case cases[] = {
        {"across a comb's teeth", StressShape("comb-7"), Degrees(30), CSGFillParams::kZigZag},
        {"tackle across a comb's teeth", StressShape("comb-7"), Degrees(30), CSGFillParams::kTackle},
        {"over a wave's trough", StressShape("wavy-10000"), Degrees(30), CSGFillParams::kZigZag},
        {"between teeth too fine for a row", StressShape("comb-fine-40"), Degrees(90), CSGFillParams::kZigZag},
        {"beside two holes that touch", StressShape("hole-touching-hole"), Degrees(45), CSGFillParams::kZigZag},
        {"beside a letter's holes", StressShape("letter-B"), Degrees(0), CSGFillParams::kZigZag},
        {"beside a hole touching the border", StressShape("hole-touching-border"), Degrees(0), CSGFillParams::kZigZag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.shape.outlines.empty());
        const fixtures::Polygon& outer = c.shape.outlines.front();
        const std::vector<CPoint2D> stitches
            = FillAsAnObjectDoes(c.shape, c.angle, 70.0, RunEnds{outer.front(), outer[outer.size() / 2]},
                [&](CSGStitchParams& p) { p.MainFill.StitchType = c.stitchType; });
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(fixtures::FarthestOutside(c.shape.outlines, stitches), 1.0);
    }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, AnEdgeWalkEnteredAtARoundedEndStartsBesideTheEntry)
{
    // With rows across the shape, the walk's region ends at the entry in a level connector between two corners
    // held in by the margin; the entry lies between them.
    const UnderlayCase cases[] = {
        {"ring entered at its rightmost point", Ring(), Degrees(90), CSGUnderlayParams::kEdgeWalk},
        {"near-coincident outline", StressShape("near-coincident"), Degrees(90), CSGUnderlayParams::kEdgeWalk},
    };
    const double margin = CSGUnderlayParams{}.GetBorderMargin();
    for (const UnderlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CPoint2D> stitches = UnderlayAlone(c);
        ASSERT_GT(stitches.size(), 20u);
        EXPECT_LE(stitches.front().Distance(c.shape.outlines.front().front()), margin);
        EXPECT_LE(fixtures::FarthestOutside(c.shape.outlines, stitches), 1.0);
    }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, PulledRowsBesideThePointWhereAShapeTouchesItselfKeepTheTravelOnTheShape)
{
    // Two squares meet at a corner, rows level. Pull compensation moves every row end 3 past the outline along its
    // row, so each needle point that it lays off the shape lies 3 beside a row end of the same fill without it.
    // The needle goes over from the lower square's last row into the upper square past the corner where they
    // touch; a way that set out from a pulled end out in the empty quarter beside that corner would leave a needle
    // point there that is no row's end.
    const fixtures::Shape shape = fixtures::StressShape("self-touching-corner");
    ASSERT_FALSE(shape.outlines.empty());
    const fixtures::Polygon& outer = shape.outlines.front();
    constexpr double kPull = 3.0;
    constexpr double kOnShape = 0.01;
    constexpr double kSamePlace = 1e-6;
    for (const int underlay : {CSGUnderlayParams::kNone, CSGUnderlayParams::kEdgeWalk}) {
        SCOPED_TRACE(underlay);
        const auto fill = [&](double pull) {
            return FillAsAnObjectDoes(shape, 0.0, 70.0, RunEnds{outer.front(), outer[outer.size() / 2]},
                [underlay, pull](CSGStitchParams& params) {
                    params.PullCompensation.XPullOffset = pull;
                    params.PrimaryUnderlay.Type = underlay;
                });
        };
        const std::vector<CPoint2D> pulled = fill(kPull);
        const std::vector<CPoint2D> plain = fill(0.0);
        ASSERT_GT(pulled.size(), 100u);
        for (const CPoint2D& p : pulled) {
            if (fixtures::Inside(shape.outlines, p) || fixtures::DistanceToOutline(shape.outlines, p) <= kOnShape)
                continue;
            const bool besideRowEnd = std::any_of(plain.begin(), plain.end(), [&p](const CPoint2D& q) {
                return std::abs(q.y - p.y) < kSamePlace && std::abs(std::abs(q.x - p.x) - kPull) < kSamePlace;
            });
            EXPECT_TRUE(besideRowEnd) << "needle point at (" << p.x << ", " << p.y << ")";
        }
    }
}

} // namespace corvantia

namespace corvantia {

TEST(FillStressSet, NoStitchIsLongerThanTheOutputAllowsWhereThatIsShorterThanTheFillsOwnStitch)
{
    // The fill's stitch length (6 mm) and its travel (2.5 mm) are longer than the longest stitch the machine is
    // given (4 mm): rows, moves between the parts of a shape and travel are all laid in stitches no longer than that.
    constexpr double kLongestAllowed = 40.0;
    constexpr double kTolerance = 1e-6;
    const CSGStitchLineParams defaults;
    ASSERT_GT(defaults.StLength, kLongestAllowed);
    for (const char* name : {"comb-7", "hole-touching-hole", "star-30"})
        for (const double degrees : {0.0, 45.0})
            for (const int underlay : {CSGUnderlayParams::kNone, CSGUnderlayParams::kEdgeWalk}) {
                SCOPED_TRACE(testing::Message() << name << " at " << degrees << ", underlay " << underlay);
                const fixtures::Shape shape = fixtures::StressShape(name);
                ASSERT_FALSE(shape.outlines.empty());
                const std::vector<CPoint2D> stitches = FillAsAnObjectDoes(
                    shape, degrees * std::numbers::pi / 180.0, kLongestAllowed, std::nullopt, WithUnderlay(underlay));
                ASSERT_GT(stitches.size(), 100u);
                EXPECT_LE(fixtures::LongestStitch(stitches), kLongestAllowed + kTolerance);
            }
}

} // namespace corvantia

namespace corvantia {

namespace {

std::vector<fixtures::Polygon> Moved(std::vector<fixtures::Polygon> outlines, CPoint2D by)
{
    for (fixtures::Polygon& outline : outlines)
        for (CPoint2D& p : outline)
            p = p + by;
    return outlines;
}

/// Fills the outlines with rows at the angle, entry, exit, direction line and row level moved by `by` as the
/// outlines are; `decorative` lays the tests' zigzag motif.
std::vector<CPoint2D> FillMoved(
    const std::vector<fixtures::Polygon>& outlines, double degrees, CPoint2D by, bool decorative)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const auto motif = [decorative](CSGFillInformation& request) {
        if (!decorative)
            return;
        CSGFillParams& params = *request.GetFillParams();
        params.StitchType = CSGFillParams::kDecorative;
        params.StLength = 40.0;
        params.Density = 20.0;
        request.BeginAddDecorative(std::numbers::pi / 4);
        for (int i = 0; i <= 4; ++i)
            request.AddStitch(10.0 * i, i % 2 ? 15.0 : 0.0, 0);
    };
    std::unique_ptr<CStitchFill> fill;
    EXPECT_NO_THROW(fill = fixtures::FillFromOutlinePoints(
                        outlines, {by, by + CPoint2D(std::cos(radians), std::sin(radians))}, by, motif));
    return fill ? fixtures::StitchPoints(*fill) : std::vector<CPoint2D>{};
}

/// A fill of a shape moved by whole units, rows at the angle, plain or with the motif.
struct MovedFill {
    double degrees;
    CPoint2D by;
    bool decorative;
};

/// Fills the stress shape moved as each case says, and expects at least `fewest` stitches, none farther than a unit
/// outside the moved shape.
void ExpectMovedFillsKeepToTheShape(
    const std::string& shapeName, std::initializer_list<MovedFill> cases, std::size_t fewest)
{
    const fixtures::Shape shape = fixtures::StressShape(shapeName);
    ASSERT_FALSE(shape.outlines.empty());
    constexpr double kOutside = 1.0;
    for (const MovedFill& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.decorative ? "motif" : "plain") << " at " << c.degrees
                                        << " degrees, moved by " << c.by.x << ", " << c.by.y);
        const std::vector<fixtures::Polygon> moved = Moved(shape.outlines, c.by);
        const std::vector<CPoint2D> stitches = FillMoved(moved, c.degrees, c.by, c.decorative);
        ASSERT_GT(stitches.size(), fewest);
        EXPECT_LE(fixtures::FarthestOutside(moved, stitches), kOutside);
    }
}

} // namespace

TEST(FillStressSet, ABowTieMovedByWholeUnitsGoesOverFromOneHalfToTheOtherAtItsCrossing)
{
    // Rows along one of the bow-tie's crossing sides run along that side, which comes out of the turn into the
    // rows a rounding off level, and the rounding changes as the shape moves. Each half is a piece of its own; the
    // needle goes over from one to the other at the crossing, never across the bare triangle beside it.
    ExpectMovedFillsKeepToTheShape("self-crossing-bowtie",
        {{45.0, {0, 0}, false}, {45.0, {100, -50}, false}, {45.0, {0, 0}, true}, {45.0, {3, 0}, true}}, 100);
}

TEST(FillStressSet, AMotifOverTheSeamWhereAHoleMeetsTheBorderKeepsToTheShape)
{
    // Where the hole's side lies on the border, the shape has no width: a motif's travel along that seam keeps on
    // the outline, a rounding off it once the shape is moved, and has nothing to go round. Taken round the hole
    // instead, its way went across the hole (42.86 units outside at 10 degrees, 17.02 at 30). At 120 degrees,
    // moved by (250, 250), a way round there began with a stitch too short to sew: the needle stayed where it
    // stood, and each step of the way from there was taken round the same bends again, without end.
    ExpectMovedFillsKeepToTheShape(
        "hole-touching-border", {{10.0, {2, 3}, true}, {30.0, {64, 0}, true}, {120.0, {250, 250}, true}}, 500);
}

TEST(FillStressSet, AMovedFillTravelsToNoPointLeftOfTheSeamWhereAHoleMeetsTheBorder)
{
    // Turned into the row frame, the border and the hole's side along it can come out a rounding apart once the
    // shape is moved, and the rounding cuts the seam between them into pieces of no width, one of them a single
    // point. The needle does not travel out along the seam to that point and back across the hole's corner (plain
    // rows at 115 degrees moved by (2, 3) went 2.09 outside, the motif at 0 degrees moved by (40, 80) 2.23).
    ExpectMovedFillsKeepToTheShape("hole-touching-border",
        {{115.0, {2, 3}, false}, {115.0, {0, 0}, false}, {0.0, {40, 80}, true}, {0.0, {0, 0}, true}}, 500);
}

} // namespace corvantia
