#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"

#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace corvantia {
namespace {

constexpr double kMaxStitch = 70.0;

void Build(CPolygonObject& polygon, const std::vector<fixtures::Polygon>& outlines)
{
    polygon.BeginObject(0, 1);
    for (const fixtures::Polygon& outline : outlines) {
        polygon.BeginOutline();
        polygon.AddPoint(outline[0].x, outline[0].y, 0, -1, nullptr, nullptr);
        for (std::size_t i = 1; i <= outline.size(); ++i)
            polygon.AddLineTo(outline[i % outline.size()].x, outline[i % outline.size()].y, nullptr, nullptr);
        polygon.EndOutline();
    }
    polygon.EndObject();
}

bool AllFinite(CPolygonIterator& iterator)
{
    for (int o = 0; o < iterator.GetNumObjects(); ++o)
        for (int l = 0; l < iterator.GetNumOutlines(o); ++l)
            for (int i = 0; i < iterator.GetNumOutlinePoints(o, l); ++i) {
                double x = 0.0, y = 0.0;
                iterator.GetPoint(o, l, i, x, y, nullptr, nullptr, nullptr, nullptr);
                if (!std::isfinite(x) || !std::isfinite(y))
                    return false;
            }
    return true;
}

/// Automatic splices, automatic direction and offsetting of one shape: nothing may throw or leave a position
/// that is not a number.
void RunEveryAutomaticStep(const std::vector<fixtures::Polygon>& outlines)
{
    {
        CPolygonObject polygon(1, 1.0);
        Build(polygon, outlines);
        double longest = 0.0;
        std::unique_ptr<CPolygonIterator> splices(CPolygonProcessor::GenAutoSplices(&polygon, longest));
        EXPECT_TRUE(std::isfinite(longest));
        if (splices) {
            EXPECT_TRUE(AllFinite(*splices));
        }
    }
    for (double distance : {12.0, -12.0}) {
        CPolygonObject polygon(1, 1.0);
        Build(polygon, outlines);
        std::unique_ptr<CPolygonIterator> offset(
            CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, distance, 0, nullptr));
        EXPECT_TRUE(AllFinite(*offset));
    }
    CDirectionLines lines;
    lines.SetAutoStitchDirection(CDirectionLines::kDeriveDirection);
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    CPolygonObject polygon(1, 1.0);
    Build(polygon, outlines);
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
    std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, nullptr));
    std::unique_ptr<CPolygonIterator> derived(fill->GetDirectionLines());
    EXPECT_TRUE(AllFinite(*derived));
    effects.PopTransformation();
}

TEST(AutomaticStress, EveryAwkwardShapeGetsSplicesDirectionAndOffsetsWithoutFailing)
{
    const auto shapes = fixtures::LoadShapes(std::string(CORVANTIA_TEST_DATA) + "/fillengine/stress-polygons.txt");
    ASSERT_GE(shapes.size(), 10u);
    for (const fixtures::Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_NO_THROW(RunEveryAutomaticStep(shape.outlines));
    }
    unsigned s = 4242u;
    auto next = [&s] {
        s = s * 214013u + 2531011u;
        return static_cast<double>((s >> 16) & 0x7fff) / 32767.0;
    };
    for (int shape = 0; shape < 30; ++shape) {
        SCOPED_TRACE(shape);
        fixtures::Polygon tangle;
        const int points = 3 + static_cast<int>(next() * 30);
        for (int i = 0; i < points; ++i)
            tangle.push_back({next() * 500.0, next() * 500.0});
        EXPECT_NO_THROW(RunEveryAutomaticStep({tangle}));
    }
}

/// Fills the outlines along the given lines, with or without short stitches, and answers the stitches.
std::vector<CPoint2D> FillAlong(
    const fixtures::Shape& shape, const std::vector<fixtures::DirectionLine>& along, bool shortStitches)
{
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetFillParams()->ShortStitch = shortStitches ? 1 : 0;
    std::unique_ptr<CStitchFill> fill;
    EXPECT_NO_THROW(fill = fixtures::FillAlongLines(shape.outlines, along, request));
    if (!fill)
        return {};
    return fixtures::StitchPoints(*fill);
}

void ExpectSoundStitches(const std::vector<CPoint2D>& stitches)
{
    for (std::size_t i = 0; i < stitches.size(); ++i) {
        ASSERT_TRUE(std::isfinite(stitches[i].x) && std::isfinite(stitches[i].y));
        if (i > 0)
            ASSERT_LE(stitches[i].Distance(stitches[i - 1]), kMaxStitch + 1e-6);
    }
}

struct Bounds {
    double farthest;
    double thread;
    double gap;
};

/// Checks how far the stitches stray outside the outlines, how much thread they lay outside and how wide they gape.
void ExpectWithin(const fixtures::Shape& shape, const std::vector<CPoint2D>& stitches, const Bounds& bounds)
{
    const fixtures::Straying measured = fixtures::MeasureStraying(shape.outlines, stitches);
    EXPECT_LE(measured.farthest, bounds.farthest);
    EXPECT_LE(measured.thread, bounds.thread);
    EXPECT_LE(fixtures::WidestGap(shape.outlines, stitches, 0.5), bounds.gap);
}

TEST(AutomaticStress, EveryAwkwardShapeFillsAlongItsDerivedLinesInsideAndCovered)
{
    // The derived lines cut a shape into strips whose rows bend. The stitches and the lines between them keep
    // inside the shape and leave no gap wider than the row spacing and half a millimetre, also with short stitches,
    // where blocks of short and long rows are laid in the bends.
    // Along the derived lines of the 10,000-point wave, rows still lay short stretches of thread across the
    // outline's bends, each less than a unit outside; that fill is held to how much thread it laid outside and how
    // wide it gaped when last measured, so that it gets no worse. Thread outside catches rows laid across a narrow
    // gap, whose needle points can never lie far from the outline: between the teeth of the fine comb, turns whose
    // last stitch the filter moved past a corner laid 23 units there.
    const std::map<std::string, Bounds> straying{{"wavy-10000", {1.0, 4.5, 3.75}}};
    constexpr double kRowSpacing = 4.0;
    constexpr double kHalfMillimetre = 5.0;
    constexpr double kThreadOutside = 5.0;
    const Bounds inside{1.0, kThreadOutside, kRowSpacing + kHalfMillimetre};
    const auto boundsOf = [&](const std::map<std::string, Bounds>& known, const std::string& name) {
        const auto found = known.find(name);
        return found != known.end() ? found->second : inside;
    };
    const auto shapes = fixtures::LoadShapes(std::string(CORVANTIA_TEST_DATA) + "/fillengine/stress-polygons.txt");
    int withLines = 0;
    for (const fixtures::Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const auto derived = fixtures::DeriveDirectionLines(shape.outlines);
        withLines += derived.size() > 1 ? 1 : 0;
        const std::vector<CPoint2D> stitches = FillAlong(shape, derived, false);
        fixtures::Render("derived-" + shape.name, shape.outlines, stitches);
        ExpectSoundStitches(stitches);
        ExpectWithin(shape, stitches, boundsOf(straying, shape.name));
        SCOPED_TRACE("with short stitches");
        const std::vector<CPoint2D> shortened = FillAlong(shape, derived, true);
        ExpectSoundStitches(shortened);
        ExpectWithin(shape, shortened, boundsOf(straying, shape.name));
    }
    EXPECT_GE(withLines, 3);
}

/// The most stitch lines that cross one stretch of `stretch` units along a level line, over level lines every
/// half unit across the stitches' extent.
int MostLinesAcrossLevel(const std::vector<CPoint2D>& stitches, double stretch)
{
    double low = stitches.front().y;
    double high = low;
    for (const CPoint2D& p : stitches) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    int most = 0;
    std::vector<double> crossings;
    for (double level = std::floor(low) + 0.25; level < high; level += 0.5) {
        crossings.clear();
        for (std::size_t i = 1; i < stitches.size(); ++i) {
            const CPoint2D& a = stitches[i - 1];
            const CPoint2D& b = stitches[i];
            if ((a.y > level) != (b.y > level))
                crossings.push_back(a.x + (level - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        std::size_t from = 0;
        for (std::size_t to = 0; to < crossings.size(); ++to) {
            while (crossings[to] - crossings[from] > stretch)
                ++from;
            most = std::max(most, static_cast<int>(to - from + 1));
        }
    }
    return most;
}

// Between two teeth of a comb a derived line leaves a wedge-shaped column whose rungs nearly lie along each other.
// Its rows are laid by how far the column moves across, so they fan over the wedge rather than piling up beside
// the tooth, where 36 lines once crossed six units of one level (62 on the fine comb). In the fine comb's first
// tooth the rungs leave the shape at once across the notch beside it; the needle no longer runs up and down the
// tooth's side there to sew nothing, which laid 26 lines across six units.
TEST(AutomaticStress, RowsInACombsToothWedgeFanOutInsteadOfPilingUp)
{
    constexpr double kStretch = 6.0;
    constexpr int kMostLines = 18;
    for (const std::string name : {"comb-7", "comb-fine-40"}) {
        SCOPED_TRACE(name);
        const fixtures::Shape comb = fixtures::StressShape(name);
        ASSERT_FALSE(comb.outlines.empty());
        const std::vector<CPoint2D> stitches = FillAlong(comb, fixtures::DeriveDirectionLines(comb.outlines), false);
        fixtures::Render("derived-wedge-" + name, comb.outlines, stitches);
        ASSERT_GT(stitches.size(), 100u);
        EXPECT_LE(MostLinesAcrossLevel(stitches, kStretch), kMostLines);
        EXPECT_LE(fixtures::FarthestOutside(comb.outlines, stitches), 1.0);
    }
}

TEST(AutomaticStress, ShortRowBlocksAlongDerivedLinesKeepToTheTeethOfAComb)
{
    // Along the derived lines of a comb the rows bend from the base into each tooth, and the blocks of short and
    // long rows laid there run slanted from one level to another. A slanted row starts on the boundary at its own
    // level and ends on the boundary at its second level; the tooth's side leans across the rows, so an end taken
    // at the other level stood in the gap beside the tooth.
    // Seven teeth 30 wide and 240 long on a base 60 high.
    fixtures::Polygon outline{{0, 0}, {390, 0}};
    for (int tooth = 6; tooth >= 0; --tooth) {
        const double left = 60.0 * tooth;
        outline.push_back({left + 30.0, 300});
        outline.push_back({left, 300});
        if (tooth > 0) {
            outline.push_back({left, 60});
            outline.push_back({left - 30.0, 60});
        }
    }
    const fixtures::Shape comb{"comb", {outline}};
    const auto derived = fixtures::DeriveDirectionLines(comb.outlines);
    ASSERT_GT(derived.size(), 1u);
    const std::vector<CPoint2D> stitches = FillAlong(comb, derived, true);
    fixtures::Render("derived-short-rows-comb", comb.outlines, stitches);
    ASSERT_GT(stitches.size(), 500u);
    const fixtures::Straying measured = fixtures::MeasureStraying(comb.outlines, stitches);
    EXPECT_LE(measured.farthest, 0.5);
    EXPECT_LE(measured.thread, 1.0);
}

} // namespace
} // namespace corvantia
