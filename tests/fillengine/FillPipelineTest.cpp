#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/input/ScanPoint.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/params/CustDensParams.h"
#include "fillengine/regions/islands/IslandOutline.h"
#include "fillengine/regions/outline/AdditionalSplice.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"

#include "regions/FillFixtures.h"

#include <gtest/gtest.h>

#include <sched.h>

#include "platform/numbers/Random.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace corvantia {
namespace {

using fixtures::Polygon;

constexpr double kMaxStitch = 70.0;

Polygon Square(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

Polygon Circle(double cx, double cy, double r, int n)
{
    Polygon p;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

/// One fill as a fill object makes it: direction lines at the given angle, a request with default parameters,
/// outlines evaluated through the builders, regions filled, stitches read back. Each inner list is one object.
struct PipelineRun {
    std::vector<CPoint2D> stitches;
    int counter = 1;
    int regions = 0;
    int hasLongest = 0;
    CPoint2D longestStart;
    CPoint2D longestEnd;
    CSGStitchParams params; ///< the parameters as the request holds them afterwards, with the engine's choices
};

/// With `params` given, the request starts from them instead of the defaults and `underlay`; with `density`
/// given, the rows follow that custom density.
PipelineRun RunFill(const std::vector<std::vector<Polygon>>& objects, double angle, int underlay, const CPoint2D& entry,
    const CPoint2D& exit, const CSGStitchParams* params = nullptr, const CSGCustDensParams* density = nullptr)
{
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0.0, 0.0);
    lines.AddPoint(100.0 * std::cos(angle), 100.0 * std::sin(angle));
    lines.EndDirectionLine();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    if (params)
        request.InitializeFillParams(params);
    else
        request.GetStitchParams()->PrimaryUnderlay.Type = underlay;
    request.SetEntryPoint(entry.x, entry.y);
    request.SetExitPoint(exit.x, exit.y);
    CSGFillEffects effects;
    CSGCustDensParams densityCopy;
    if (density) {
        densityCopy = *density;
        effects.SetCustDensityParams(&densityCopy);
    }
    effects.PushTransformation(&lines);

    CPolygonObject polygon(1, 1.0);
    for (const std::vector<Polygon>& object : objects) {
        polygon.BeginObject(0, 1);
        for (const Polygon& outline : object)
            fixtures::AddOutline(polygon, outline);
        polygon.EndObject();
    }
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
    PipelineRun run;
    std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, &run.counter));
    run.regions = static_cast<int>(fill->GetState().regions.size());
    fill->GenerateStitches(&request, &effects);
    run.hasLongest
        = fill->GetLongestDirection(run.longestStart.x, run.longestStart.y, run.longestEnd.x, run.longestEnd.y);
    fixtures::RecordStitches(*fill);
    for (int i = 0; i < fill->NumberOfStitches(); ++i) {
        CPoint2D p;
        int flag = 0;
        fill->GetStitch(i, p.x, p.y, flag);
        run.stitches.push_back(p);
    }
    run.params = *request.GetStitchParams();
    effects.PopTransformation();
    return run;
}

TEST(FillPipeline, AFillRequestThroughThePublicEntryPointsCoversTheShapeAndStaysInside)
{
    struct Case {
        const char* name;
        std::vector<std::vector<Polygon>> objects;
        double angle;
        int underlay;
        double outsideTolerance; ///< slanted rows meet straight edges at graph corners a little off the outline
    };
    const std::vector<Case> cases{
        {"pipeline-square-hole", {{Square(0, 0, 400), Circle(200, 200, 80, 48)}}, 0.0, CSGUnderlayParams::kNone, 1.0},
        {"pipeline-square-hole-angled", {{Square(0, 0, 400), Circle(200, 200, 80, 48)}}, 0.6, CSGUnderlayParams::kNone,
            1.5},
        {"pipeline-two-objects", {{Square(0, 0, 200)}, {Square(300, 0, 200)}}, 0.0, CSGUnderlayParams::kNone, 1.0},
        {"pipeline-square-hole-zigzag", {{Square(0, 0, 400), Circle(200, 200, 80, 48)}}, 0.0,
            CSGUnderlayParams::kZigZag, 1.0},
        {"pipeline-two-objects-zigzag", {{Square(0, 0, 200)}, {Square(300, 0, 200)}}, 0.0, CSGUnderlayParams::kZigZag,
            1.0},
    };
    const double rowSpacing = CSGFillInformation().GetFillParams()->Density / 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Polygon> outlines;
        for (const auto& object : c.objects)
            outlines.insert(outlines.end(), object.begin(), object.end());
        const PipelineRun run = RunFill(c.objects, c.angle, c.underlay, outlines.front().front(), outlines.back()[1]);
        fixtures::Render(c.name, outlines, run.stitches);

        EXPECT_EQ(run.regions, static_cast<int>(c.objects.size()));
        EXPECT_EQ(run.counter, 1 + run.regions); // each region's stitch object took a number
        ASSERT_GT(run.stitches.size(), 100u);
        const bool separate = c.objects.size() > 1;
        double farthestOutside = 0.0;
        for (std::size_t i = 0; i < run.stitches.size(); ++i) {
            const CPoint2D& p = run.stitches[i];
            if (fixtures::Inside(outlines, p))
                continue;
            const double outside = fixtures::DistanceToOutline(outlines, p);
            // Between separate objects the run jumps straight across on a bridge.
            const bool onBridge = separate && i > 0 && i + 1 < run.stitches.size()
                && fixtures::SegmentDistance(run.stitches[i - 1], run.stitches[i + 1], p) <= 0.5;
            if (!onBridge)
                farthestOutside = std::max(farthestOutside, outside);
        }
        EXPECT_LE(farthestOutside, c.outsideTolerance);
        double longest = 0.0;
        for (std::size_t i = 1; i < run.stitches.size(); ++i)
            longest = std::max(longest, run.stitches[i].Distance(run.stitches[i - 1]));
        EXPECT_LE(longest, kMaxStitch + 1e-6);
        EXPECT_LE(fixtures::WidestGap(outlines, run.stitches, rowSpacing), rowSpacing + 5.0);
    }
}

::testing::AssertionResult SameStitches(const std::vector<CPoint2D>& a, const std::vector<CPoint2D>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " stitches, then " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Distance(b[i]) > 1e-6)
            return ::testing::AssertionFailure() << "stitch " << i << " moved by " << a[i].Distance(b[i]);
    return ::testing::AssertionSuccess();
}

TEST(FillPipeline, AFillRequestFromTheChoicesItWroteBackGivesTheSameStitches)
{
    // With automatic stitch type and underlays the engine chooses by the object's width and the caller keeps
    // the choice: a request made from what the first wrote back must sew just what the first did. Several
    // objects each choose by their own width, whatever the last one left in the request.
    struct Case {
        const char* name;
        std::vector<Polygon> objects;
        bool autoUnderlay;
        std::function<void(CSGFillParams&)> mainFill;
        bool customDensity = false;
        int lastChoice = -1; ///< the stitch type the last object chooses, where the case is about it
    };
    const Polygon band{{0, 0}, {300, 0}, {300, 40}, {0, 40}};
    const Polygon upright{{400, 0}, {440, 0}, {440, 300}, {400, 300}};
    // The custom density cases start without underlays, as the defaults have it: the ones chosen by width are
    // laid on the outline without the profile, the first time as later.
    const std::vector<Case> cases{
        {"narrow band with automatic underlays", {band}, true, {}},
        {"square leaves a trapunto fill", {Square(0, 0, 300)}, false, [](CSGFillParams& f) { f.Trapunto = 1; }},
        {"custom density with automatic underlays", {Square(0, 0, 300)}, true, {}, true},
        {"a wide square and a narrow band", {Square(0, 0, 300), upright}, true, {}, false, CSGFillParams::kSatin},
        {"a narrow band and a wide square", {upright, Square(0, 0, 300)}, true, {}, false, CSGFillParams::kFill},
        {"two objects with custom density", {Square(0, 0, 300), Square(400, 0, 300)}, true, {}, true},
    };
    CSGCustDensParams density;
    density.CustomDensity = 1;
    density.CustomDensityMin = 4.0;
    density.CustomDensityMax = 25.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSGStitchParams params;
        params.AutoStitchType = 1;
        params.AutoUnderlay = c.autoUnderlay ? 1 : 0;
        if (c.mainFill)
            c.mainFill(params.MainFill);
        std::vector<std::vector<Polygon>> objects;
        for (const Polygon& outline : c.objects)
            objects.push_back({outline});
        const CPoint2D entry = c.objects.front()[0];
        const CPoint2D exit = c.objects.back()[2];
        const CSGCustDensParams* profile = c.customDensity ? &density : nullptr;
        SeedRandom15(500);
        const PipelineRun first = RunFill(objects, 0.2, 0, entry, exit, &params, profile);
        CSGStitchParams kept = first.params;
        SeedRandom15(500);
        const PipelineRun second = RunFill(objects, 0.2, 0, entry, exit, &kept, profile);
        ASSERT_FALSE(first.stitches.empty());
        if (c.autoUnderlay) {
            EXPECT_NE(first.params.PrimaryUnderlay.Type, CSGUnderlayParams::kNone);
        }
        if (c.lastChoice >= 0) {
            EXPECT_EQ(first.params.MainFill.StitchType, c.lastChoice);
        }
        EXPECT_TRUE(SameStitches(first.stitches, second.stitches));
        std::string picture = std::string("choices-") + c.name;
        std::replace(picture.begin(), picture.end(), ' ', '-');
        fixtures::Render(picture, c.objects, first.stitches);
    }
}

/// The stitches of one object filled with the given straight direction lines and default parameters.
std::vector<CPoint2D> FillWithLines(const Polygon& outline, const std::vector<std::pair<CPoint2D, CPoint2D>>& given,
    const CPoint2D& entry, const CPoint2D& exit)
{
    CDirectionLines lines;
    for (const auto& [from, to] : given) {
        lines.BeginDirectionLine(0);
        lines.AddPoint(from.x, from.y);
        lines.AddPoint(to.x, to.y);
        lines.EndDirectionLine();
    }
    CSGFillInformation request;
    request.SetEntryPoint(entry.x, entry.y);
    request.SetExitPoint(exit.x, exit.y);
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    int counter = 1;
    const std::unique_ptr<CStitchFill> fill = fixtures::FillObjects({{outline}}, effects, request, &counter);
    effects.PopTransformation();
    return fixtures::StitchPoints(*fill);
}

TEST(FillPipeline, LinesThatCutNothingTurnTheRowsByTheirLevelAndKeepThemInside)
{
    // A band with a direction line along each of its two ends: in multi-direction mode the lines cut the band
    // nowhere, so it is filled whole, turned by the first line as one line alone would turn it.
    const Polygon band{{0, 0}, {200, 0}, {400, 0}, {400, 60}, {200, 60}, {0, 60}};
    const std::pair<CPoint2D, CPoint2D> start{{0, 0}, {0, 60}};
    const std::pair<CPoint2D, CPoint2D> end{{400, 0}, {400, 60}};
    const std::vector<CPoint2D> one = FillWithLines(band, {start}, {0, 0}, {0, 60});
    const std::vector<CPoint2D> two = FillWithLines(band, {start, end}, {0, 0}, {0, 60});
    ASSERT_GT(one.size(), 100u);
    EXPECT_TRUE(SameStitches(one, two));
    for (const CPoint2D& p : two)
        ASSERT_TRUE(p.x > -1 && p.x < 401 && p.y > -1 && p.y < 61) << p.x << "," << p.y;
}

TEST(FillPipeline, TheLongestDirectionIsTheWidestRowInDesignSpace)
{
    // A 400 x 100 bar and a 150 x 150 square beside it, rows turned by 0.3: the widest row crosses the bar
    // from one long side to the other, along the row direction.
    const Polygon bar{{0, 0}, {400, 0}, {400, 100}, {0, 100}};
    const PipelineRun run = RunFill({{bar}, {Square(500, 0, 150)}}, 0.3, CSGUnderlayParams::kNone, {0, 0}, {400, 100});
    ASSERT_EQ(run.hasLongest, 1);
    const CPoint2D along = run.longestEnd - run.longestStart;
    const double length = std::hypot(along.x, along.y);
    EXPECT_NEAR(length, 100.0 / std::sin(0.3), 8.0);
    EXPECT_NEAR(std::fabs(std::atan2(along.y, along.x)), 0.3, 0.02);
    for (const CPoint2D& end : {run.longestStart, run.longestEnd})
        EXPECT_LE(fixtures::DistanceToOutline({bar}, end), 1.0);
}

TEST(FillPipeline, AnEmptyResultWritesNoStitches)
{
    CSGFillInformation request;
    CStitchFill fill;
    const double width = request.GetFillParams()->MedianWidth;
    fill.GenerateStitches(&request, nullptr);
    EXPECT_EQ(fill.NumberOfStitches(), 0);
    EXPECT_EQ(request.GetFillParams()->MedianWidth, width);
    double x = 1.0, y = 2.0, x2 = 3.0, y2 = 4.0;
    EXPECT_EQ(fill.GetLongestDirection(x, y, x2, y2), 0);
    EXPECT_EQ(x, 1.0);
}

TEST(FillPipeline, ADecorativeFillWithAnEmptyPatternIsStitchedWithPlainRows)
{
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0.0, 0.0);
    lines.AddPoint(100.0, 0.0);
    lines.EndDirectionLine();
    CSGFillInformation request;
    request.GetFillParams()->StitchType = CSGFillParams::kDecorative;
    request.BeginAddDecorative(0.5);
    request.EndAddDecorative();
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, 1);
    fixtures::AddOutline(polygon, Square(0, 0, 200));
    polygon.EndObject();
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
    std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, nullptr));
    double levelX = 0.0, levelY = 0.0, angle = 0.0;
    lines.GetLevel(levelX, levelY, angle);
    EXPECT_EQ(levelX, 0.0);
    EXPECT_EQ(levelY, 0.0);
    fill->GenerateStitches(&request, &effects);
    ASSERT_GT(fill->NumberOfStitches(), 100);
    fixtures::RecordStitches(*fill);
    for (int i = 0; i < fill->NumberOfStitches(); ++i) {
        double x, y;
        int flag;
        fill->GetStitch(i, x, y, flag);
        EXPECT_TRUE(x > -1.0 && x < 201.0 && y > -1.0 && y < 201.0) << x << "," << y;
    }
    effects.PopTransformation();
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(FillPipeline, AutomaticDirectionEvaluatesObjectsInObjectOrderAndLeavesTheCounter)
{
    CDirectionLines lines;
    lines.SetAutoStitchDirection(2);
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    constexpr int kObjects = 16;
    CPolygonObject polygon(1, 1.0);
    for (int i = 0; i < kObjects; ++i) {
        polygon.BeginObject(0, 1);
        fixtures::AddOutline(polygon, Square(300.0 * i, 0, 100.0 + 10.0 * i));
        polygon.EndObject();
    }
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
    ASSERT_EQ(regions->GetNumObjects(), kObjects);
    int counter = 5;
    std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, &counter));
    EXPECT_EQ(counter, 5);
    std::vector<double> lefts;
    for (COutlineRegion* region : fill->GetState().regions) {
        double left = 1e300;
        region->ForEachPoint([&](const CRegionPoint* p) { left = std::min(left, p->position.x); });
        lefts.push_back(left);
    }
    ASSERT_EQ(lefts.size(), static_cast<std::size_t>(kObjects));
    for (int i = 0; i < kObjects; ++i)
        EXPECT_NEAR(lefts[static_cast<std::size_t>(i)], 300.0 * i, 1e-6);
    effects.PopTransformation();
}

/// While it lives, the process runs on its first processor alone when `one`, and on all it may run on otherwise.
class ProcessorsLimit {
public:
    explicit ProcessorsLimit(bool one)
    {
        CPU_ZERO(&m_all);
        sched_getaffinity(0, sizeof m_all, &m_all);
        if (!one)
            return;
        cpu_set_t first;
        CPU_ZERO(&first);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_all)) {
                CPU_SET(cpu, &first);
                break;
            }
        sched_setaffinity(0, sizeof first, &first);
    }
    ~ProcessorsLimit() { sched_setaffinity(0, sizeof m_all, &m_all); }
    ProcessorsLimit(const ProcessorsLimit&) = delete;
    ProcessorsLimit& operator=(const ProcessorsLimit&) = delete;

private:
    cpu_set_t m_all;
};

/// Fills the objects with automatic direction asked for and a line that crosses them all, so that every object is
/// stitched along it, with rows spread by a custom density; on one processor, or on as many as the process has.
std::vector<CPoint2D> FillCrossedObjectsWithAutomaticDirection(
    const std::vector<Polygon>& objects, bool oneProcessor, int& counter)
{
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(-50.0, 150.0);
    lines.AddPoint(1200.0, 170.0);
    lines.EndDirectionLine();
    lines.SetAutoStitchDirection(CDirectionLines::kDeriveDirection);
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.SetEntryPoint(0, 0);
    request.SetExitPoint(1100, 300);
    CSGFillEffects effects;
    CSGCustDensParams density;
    density.CustomDensity = 1;
    density.CustomDensityMin = 4.0;
    density.CustomDensityMax = 25.0;
    effects.SetCustDensityParams(&density);
    effects.PushTransformation(&lines);
    std::unique_ptr<CStitchFill> fill;
    {
        const ProcessorsLimit limit(oneProcessor);
        std::vector<std::vector<Polygon>> each;
        for (const Polygon& object : objects)
            each.push_back({object});
        fill = fixtures::FillObjects(each, effects, request, &counter);
    }
    effects.PopTransformation();
    return fixtures::StitchPoints(*fill);
}

TEST(FillPipeline, ObjectsStitchedUnderAutomaticDirectionAreTheSameOnOneProcessorAsOnMany)
{
    // Regions are prepared on worker threads when automatic direction is asked for; objects that a given line
    // crosses are still stitched, and each must keep numbers of its own for its object and strips, as on one thread.
    const std::vector<Polygon> objects{Square(0, 0, 300), Square(400, 0, 300), Square(800, 0, 300)};
    int oneCounter = 1;
    int manyCounter = 1;
    const std::vector<CPoint2D> one = FillCrossedObjectsWithAutomaticDirection(objects, true, oneCounter);
    const std::vector<CPoint2D> many = FillCrossedObjectsWithAutomaticDirection(objects, false, manyCounter);
    fixtures::Render("pipeline-crossed-objects-automatic-direction", objects, many);
    EXPECT_EQ(manyCounter, oneCounter);
    ASSERT_GT(one.size(), 300u);
    ASSERT_EQ(many.size(), one.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        ASSERT_EQ(many[i].x, one[i].x) << i;
        ASSERT_EQ(many[i].y, one[i].y) << i;
    }
    EXPECT_LE(fixtures::FarthestOutside(objects, many), 1.0);
}

TEST(FillPipeline, ObjectsOfOneRequestGiveTheSameStitchesOnOneProcessorAsOnMany)
{
    // The objects' wireframes and graphs are built on the workers where no object's build reads what another's
    // writes, and one after the other otherwise: either way the fill is the one a single processor sews, numbers,
    // choices and all. Random rows draw from the stitching thread's generator alone, which each fill restarts.
    struct Case {
        const char* name;
        double angle;
        int underlay;
        std::function<void(CSGStitchParams&)> setUp;
        bool customDensity;
    };
    const auto randomRows = [](CSGStitchParams& params) { params.MainFill.RandomFill = 1; };
    const auto fillUnderlayAndEdgeWalk = [](CSGStitchParams& params) {
        params.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
        params.PrimaryUnderlay.Angle = 30.0;
        params.SecondaryUnderlay.Type = CSGUnderlayParams::kEdgeWalk;
    };
    const auto choicesByWidth = [](CSGStitchParams& params) {
        params.AutoStitchType = 1;
        params.AutoUnderlay = 1;
        params.AutoStitchTypeThreshold = 150.0;
        params.AutoFill2.Density = 6.0;
    };
    const std::vector<Case> cases{
        {"plain random rows", 0.4, CSGUnderlayParams::kNone, randomRows, false},
        {"zigzag underlay", 0.0, CSGUnderlayParams::kZigZag, {}, false},
        {"fill underlay and edge walk", 0.2, CSGUnderlayParams::kNone, fillUnderlayAndEdgeWalk, false},
        {"custom density", 0.0, CSGUnderlayParams::kNone, {}, true},
        {"choices by width", 0.3, CSGUnderlayParams::kNone, choicesByWidth, false},
    };
    const std::vector<std::vector<Polygon>> objects{{Square(0, 0, 300), Circle(150, 150, 60, 40)},
        {Circle(520, 150, 130, 48)}, {Square(720, 0, 90)},
        {{{900, 0}, {1200, 0}, {1200, 80}, {980, 80}, {980, 300}, {900, 300}}}, {Square(0, 400, 500)}};
    CSGCustDensParams density;
    density.CustomDensity = 1;
    density.CustomDensityMin = 4.0;
    density.CustomDensityMax = 25.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSGStitchParams params;
        params.StitchFilter.MaxStitchLength = kMaxStitch;
        params.PrimaryUnderlay.Type = c.underlay;
        if (c.setUp)
            c.setUp(params);
        const auto fill = [&](bool oneProcessor) {
            const ProcessorsLimit limit(oneProcessor);
            SeedRandom15(Random15::kDefaultSeed);
            return RunFill(
                objects, c.angle, c.underlay, {0, 0}, {1200, 300}, &params, c.customDensity ? &density : nullptr);
        };
        const PipelineRun one = fill(true);
        const PipelineRun many = fill(false);
        ASSERT_GT(one.stitches.size(), 500u);
        EXPECT_EQ(many.counter, one.counter);
        EXPECT_EQ(many.params.MainFill, one.params.MainFill);
        EXPECT_EQ(many.params.PrimaryUnderlay, one.params.PrimaryUnderlay);
        EXPECT_EQ(many.params.SecondaryUnderlay, one.params.SecondaryUnderlay);
        ASSERT_EQ(many.stitches.size(), one.stitches.size());
        for (std::size_t i = 0; i < one.stitches.size(); ++i) {
            ASSERT_EQ(many.stitches[i].x, one.stitches[i].x) << i;
            ASSERT_EQ(many.stitches[i].y, one.stitches[i].y) << i;
        }
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(FillPipeline, ATiledSplitIsAnchoredOnTheFillWithTheSplitsInsideIt)
{
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0.0, 0.0);
    lines.AddPoint(100.0, 0.0);
    lines.EndDirectionLine();
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    request.SetEntryPoint(0, 0);
    request.SetExitPoint(400, 400);
    auto addSquare = [&](double x0, double y0, double size) {
        request.BeginSplitOutline();
        for (const CPoint2D& p : Square(x0, y0, size))
            request.AddSplitPoint(p.x, p.y);
        request.AddSplitPoint(x0, y0);
        request.EndSplitOutline();
    };
    // Drawn far to the right of the fill, centred at (1020, 200), with a smaller split inside.
    request.BeginSplit(CIslandOutline::kFillSplit, 1);
    request.SetSplitTiled(1, 50, 0, 0, 50);
    addSquare(1000, 180, 40);
    request.BeginSplit(CIslandOutline::kFillSplit, 1);
    addSquare(1010, 190, 20);
    request.EndSplit();
    request.EndSplit();

    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, 1);
    fixtures::AddOutline(polygon, Square(0, 0, 400));
    polygon.EndObject();
    std::unique_ptr<CStitchFill> fill = fixtures::FillPolygon(polygon, nullptr, effects, request, nullptr);
    effects.PopTransformation();

    CIslandOutline& tile = *request.GetSplitRoot()->children.front();
    const CIslandOutline::Rect moved = tile.GetBoundingRect();
    // The centre now lies on the fill's right edge, at its old height.
    EXPECT_NEAR((moved.left + moved.right) / 2, 400, 2);
    EXPECT_NEAR((moved.top + moved.bottom) / 2, 200, 2);
    const CPoint2D inner = tile.children.front()->outlines.front().points.front();
    const CPoint2D outer = tile.outlines.front().points.front();
    EXPECT_DOUBLE_EQ(inner.x - outer.x, 10.0);
    EXPECT_DOUBLE_EQ(inner.y - outer.y, 10.0);
}

/// The row heights of a fill, off its bottom and top edges (y = 0 and 300), in the x range [left, right].
std::vector<double> RowLevels(const std::vector<CPoint2D>& stitches, double left, double right)
{
    std::map<long, int> rows;
    for (const CPoint2D& p : stitches)
        if (p.x >= left && p.x <= right)
            ++rows[std::lround(p.y * 100.0)];
    std::vector<double> levels;
    for (const auto& [y, count] : rows)
        if (count >= 3 && y > 0 && y < 30000)
            levels.push_back(y / 100.0);
    return levels;
}

/// The stitches of the objects filled with straight rows whose spacing follows a linear custom density profile
/// from 4 to 25, from an entry at the bottom left to an exit at the top right of the first object.
std::vector<CPoint2D> FillWithLinearDensity(const std::vector<Polygon>& objects)
{
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0.0, 0.0);
    lines.AddPoint(100.0, 0.0);
    lines.EndDirectionLine();
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.SetEntryPoint(0, 0);
    request.SetExitPoint(300, 300);
    CSGFillEffects effects;
    CSGCustDensParams density;
    density.CustomDensity = 1;
    density.CustomDensityMin = 4.0;
    density.CustomDensityMax = 25.0;
    effects.SetCustDensityParams(&density);
    effects.PushTransformation(&lines);
    std::vector<std::vector<Polygon>> each;
    for (const Polygon& object : objects)
        each.push_back({object});
    int counter = 1;
    const std::unique_ptr<CStitchFill> fill = fixtures::FillObjects(each, effects, request, &counter);
    effects.PopTransformation();
    return fixtures::StitchPoints(*fill);
}

TEST(FillPipeline, ACustomDensityWidensTheRowsAlongItsProfile)
{
    // A linear profile from 4 to 25: the rows start close together at the bottom and spread towards the top,
    // in a fill of one object and in each object of a fill of two, which is sewn in joined passes.
    struct Case {
        const char* name;
        std::vector<Polygon> objects;
    };
    const std::vector<Case> cases{
        {"pipeline-custom-density", {Square(0, 0, 300)}},
        {"pipeline-custom-density-two-objects", {Square(0, 0, 300), Square(400, 0, 300)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CPoint2D> stitches = FillWithLinearDensity(c.objects);
        fixtures::Render(c.name, c.objects, stitches);
        // In each object the rows step from the profile's 4 (two units apart) to its 25 (twelve and a half
        // apart), one profile step per row.
        for (const Polygon& object : c.objects) {
            const std::vector<double> levels = RowLevels(stitches, object[0].x, object[1].x);
            ASSERT_GT(levels.size(), 10u);
            double widest = 0.0;
            for (std::size_t i = 1; i < levels.size(); ++i)
                widest = std::max(widest, levels[i] - levels[i - 1]);
            EXPECT_NEAR(levels[1] - levels[0], 2.0, 0.5);
            EXPECT_NEAR(widest, 12.5, 1.0);
        }
    }
}

TEST(FillPipeline, ACustomDensityFillRunsRowByRowFromItsEntryToItsExit)
{
    // The entry lies at the bottom and the exit at the top of the rows: the needle sews them upwards one after the
    // other and ends at the exit, with no run back down over rows already sewn. The graph must find the entry and
    // the exit through the density profile, as it lays its rows.
    const std::vector<CPoint2D> stitches = FillWithLinearDensity({Square(0, 0, 300)});
    ASSERT_GT(stitches.size(), 100u);
    for (std::size_t i = 1; i < stitches.size(); ++i)
        ASSERT_GE(stitches[i].y, stitches[i - 1].y - 0.01) << i;
    EXPECT_NEAR(stitches.back().x, 300.0, 0.01);
    EXPECT_NEAR(stitches.back().y, 300.0, 0.01);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

const Polygon kBar{{0, 0}, {600, 0}, {600, 150}, {0, 150}};

struct SplicedFill {
    Polygon outline;
    std::vector<std::pair<CPoint2D, CPoint2D>> cuts;
    double degrees = 0.0;
    double overlap = CSGFillParams().SpliceOverlap;
    int underlayType = CSGUnderlayParams::kNone;
};

/// Fills the outline, cut into pieces by a straight splice along each of the cuts, entered at its first point and
/// left at its middle one.
std::vector<CPoint2D> FillSpliced(const SplicedFill& f, int* pieces = nullptr)
{
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, 1);
    fixtures::AddOutline(polygon, f.outline);
    polygon.EndObject();
    CSplices splices;
    fixtures::AddStraightSplices(splices, f.cuts);
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0.0, 0.0);
    lines.AddPoint(std::cos(f.degrees * M_PI / 180), std::sin(f.degrees * M_PI / 180));
    lines.EndDirectionLine();
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.GetFillParams()->SpliceOverlap = f.overlap;
    request.GetStitchParams()->PrimaryUnderlay.Type = f.underlayType;
    const CPoint2D& entry = f.outline.front();
    const CPoint2D& exit = f.outline[f.outline.size() / 2];
    request.SetEntryPoint(entry.x, entry.y);
    request.SetExitPoint(exit.x, exit.y);
    int counter = 1;
    std::unique_ptr<CStitchFill> fill = fixtures::FillPolygon(polygon, &splices, effects, request, &counter);
    effects.PopTransformation();
    if (pieces)
        *pieces = counter - 1;
    return fixtures::StitchPoints(*fill);
}

/// Fills the bar, cut across by a splice at each of `cuts` that reaches past it, with rows at `degrees`.
std::vector<CPoint2D> FillSplicedBar(const std::vector<double>& cuts, double degrees, double overlap, int* pieces)
{
    SplicedFill f{kBar, {}, degrees, overlap};
    for (const double x : cuts)
        f.cuts.push_back({{x, -20.0}, {x, 170.0}});
    return FillSpliced(f, pieces);
}

/// How far the pieces on either side of a seam along the rows reach past it: the first piece sewn up to the
/// seam, by its last row, and the next one, by its first rows. Rows run along y across a seam at x = `seam`.
struct SeamReach {
    double first = 0.0;
    double next = 0.0;
};

SeamReach ReachPastSeam(const std::vector<CPoint2D>& stitches, double seam)
{
    // The rows near the seam, in the order they are sewn.
    std::vector<double> rows;
    for (std::size_t i = 1; i < stitches.size(); ++i)
        if (std::abs(stitches[i].x - stitches[i - 1].x) < 0.01 && std::abs(stitches[i].y - stitches[i - 1].y) > 20.0
            && std::abs(stitches[i].x - seam) < 8.0)
            rows.push_back(stitches[i].x);
    // The first piece's rows climb towards the seam until the needle turns back into the next piece.
    std::size_t turn = 1;
    while (turn < rows.size() && rows[turn] >= rows[turn - 1])
        ++turn;
    if (turn >= rows.size())
        return {-1.0, -1.0};
    return {
        rows[turn - 1] - seam, seam - *std::min_element(rows.begin() + static_cast<std::ptrdiff_t>(turn), rows.end())};
}

TEST(FillPipeline, APieceCutOffBySplicesAlongTheRowsIsCoveredToItsCorners)
{
    // Rows at 90 degrees run beside the splices. Turned into the row frame, a splice's points lie a rounding
    // apart in height, so each piece's outline begins on a level run that climbs by that rounding.
    int pieces = 0;
    const std::vector<CPoint2D> stitches = FillSplicedBar({200.0, 400.0}, 90.0, 2.0, &pieces);
    fixtures::Render("pipeline-bar-cut-along-rows", {kBar}, stitches);

    EXPECT_EQ(pieces, 3);
    const double rowSpacing = CSGFillParams().Density / 2.0;
    EXPECT_LE(fixtures::WidestGap({kBar}, stitches, rowSpacing), rowSpacing + 5.0);
    EXPECT_LE(fixtures::FarthestOutside({kBar}, stitches), 1.0);
}

TEST(FillPipeline, PiecesOfASplicedFillOverlapAcrossTheSplice)
{
    // The pieces are sewn from left to right. Across the rows, the first piece's rows reach past the splice by
    // half the overlap, as the next piece's reach back over it, so that the two share a band as wide as the
    // overlap.
    for (const std::vector<double>& cuts : {std::vector<double>{300.0}, std::vector<double>{200.0, 400.0}})
        for (const double overlap : {0.0, 2.0, 6.0}) {
            SCOPED_TRACE(testing::Message() << cuts.size() << " cuts, overlap " << overlap);
            const std::vector<CPoint2D> stitches = FillSplicedBar(cuts, 0.0, overlap, nullptr);
            const double seam = cuts.front();
            // The first piece's stitches come before the first that lies well inside the second piece.
            double reach = -1.0;
            for (const CPoint2D& p : stitches) {
                if (p.x > seam + overlap + 10.0)
                    break;
                reach = std::max(reach, p.x - seam);
            }
            EXPECT_NEAR(reach, overlap / 2.0, 0.01);
        }
    // Along the rows the pieces' rows end on the splice. The first piece lays its last rows past it by half the
    // overlap, and the next one begins as far before it, rather than spreading its rows up to the splice. A row
    // past the splice lies over the next piece, and is sewn straight, not taken round the splice as round a bend
    // of the outline.
    for (const std::vector<double>& cuts : {std::vector<double>{300.0}, std::vector<double>{200.0, 400.0}})
        for (const double overlap : {2.0, 6.0}) {
            SCOPED_TRACE(testing::Message() << "along the rows, " << cuts.size() << " cuts, overlap " << overlap);
            const double seam = cuts.front();
            const SeamReach reach = ReachPastSeam(FillSplicedBar(cuts, 90.0, overlap, nullptr), seam);
            EXPECT_NEAR(reach.first, overlap / 2.0, 0.05);
            EXPECT_NEAR(reach.next, overlap / 2.0, 0.05);
        }
    // Along the rows and slanted, the overlap never takes a stitch out of the shape.
    for (const double degrees : {0.0, 45.0, 90.0})
        for (const double overlap : {2.0, 6.0}) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees, overlap " << overlap);
            const std::vector<CPoint2D> stitches = FillSplicedBar({200.0, 400.0}, degrees, overlap, nullptr);
            EXPECT_LE(fixtures::FarthestOutside({kBar}, stitches), 1.0);
            EXPECT_LE(fixtures::WidestGap({kBar}, stitches, 2.0), 7.0);
        }
}

TEST(FillPipeline, ACutEndingOnTheOutlineOverlapsAcrossItWithinTheShape)
{
    // The cut ends exactly on the bar's bottom and top, rows running across it. The bar's bottom runs along the
    // rows from the cut's end to the pieces' far corners; the pieces' bottom rows stay on it, and only their sides
    // on the cut reach across, by half the overlap.
    for (const double overlap : {2.0, 6.0}) {
        SCOPED_TRACE(testing::Message() << "overlap " << overlap);
        const double seam = 300.0;
        const std::vector<CPoint2D> stitches = FillSpliced({kBar, {{{seam, 0.0}, {seam, 150.0}}}, 0.0, overlap});
        EXPECT_LE(fixtures::FarthestOutside({kBar}, stitches), 0.01);
        double reach = -1.0;
        for (const CPoint2D& p : stitches) {
            if (p.x > seam + overlap + 10.0)
                break;
            reach = std::max(reach, p.x - seam);
        }
        EXPECT_NEAR(reach, overlap / 2.0, 0.01);
    }
    // With the rows along the cut, both pieces end on it: each lays its rows past it by half the overlap, the
    // piece whose outline gives the seam's end twice, the cut's point and the bar's own, as well.
    for (const double overlap : {2.0, 6.0}) {
        SCOPED_TRACE(testing::Message() << "along the rows, overlap " << overlap);
        const double seam = 300.0;
        const std::vector<CPoint2D> stitches = FillSpliced({kBar, {{{seam, 0.0}, {seam, 150.0}}}, 90.0, overlap});
        EXPECT_LE(fixtures::FarthestOutside({kBar}, stitches), 0.01);
        const SeamReach reach = ReachPastSeam(stitches, seam);
        EXPECT_NEAR(reach.first, overlap / 2.0, 0.05);
        EXPECT_NEAR(reach.next, overlap / 2.0, 0.05);
    }
}

TEST(FillPipeline, PiecesReachAcrossASpliceOnlyWithinTheShapeAtAnInnerCorner)
{
    // The splice runs along the T's bar top and ends past the stem, so the stem's inner corners lie on it. Where
    // the bar's side reaches up into the stem, the row ends beside a corner would follow its side up past the
    // corner, off the shape: the side stays put there.
    const Polygon tee{{0, 0}, {600, 0}, {600, 150}, {375, 150}, {375, 500}, {225, 500}, {225, 150}, {0, 150}};
    for (const double degrees : {45.0, 90.0})
        for (const double overlap : {2.0, 6.0}) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees, overlap " << overlap);
            const std::vector<CPoint2D> stitches = FillSpliced({tee, {{{200, 150}, {400, 150}}}, degrees, overlap});
            // A side point within half a unit of the outline counts as lying on it.
            EXPECT_LE(fixtures::FarthestOutside({tee}, stitches), 0.5);
        }
}

TEST(FillPipeline, PiecesOverlapAcrossASpliceAlongTheRowsOfATurnedFill)
{
    // The T's stem is cut across, along the rows. The cut's points come back from the frame the pieces were cut in
    // a rounding apart in height; the seam still ends both pieces, and each lays its rows past it by half the
    // overlap.
    const Polygon tee{{0, 0}, {600, 0}, {600, 150}, {375, 150}, {375, 500}, {225, 500}, {225, 150}, {0, 150}};
    const double seam = 200.0;
    for (const double overlap : {2.0, 6.0}) {
        SCOPED_TRACE(testing::Message() << "overlap " << overlap);
        const std::vector<CPoint2D> stitches = FillSpliced({tee, {{{200, seam}, {400, seam}}}, 0.0, overlap});
        // A row runs across the stem, along x; the rows near the seam in the order they are sewn.
        std::vector<double> rows;
        for (std::size_t i = 1; i < stitches.size(); ++i)
            if (std::abs(stitches[i].y - stitches[i - 1].y) < 0.01 && std::abs(stitches[i].x - stitches[i - 1].x) > 20.0
                && std::abs(stitches[i].y - seam) < 8.0)
                rows.push_back(stitches[i].y);
        ASSERT_FALSE(rows.empty());
        // The lower piece's rows climb to the seam and past it before the upper piece's begin below it.
        std::size_t turn = 1;
        while (turn < rows.size() && rows[turn] >= rows[turn - 1])
            ++turn;
        ASSERT_LT(turn, rows.size());
        EXPECT_NEAR(rows[turn - 1] - seam, overlap / 2.0, 0.05);
        EXPECT_NEAR(seam - *std::min_element(rows.begin() + static_cast<std::ptrdiff_t>(turn), rows.end()),
            overlap / 2.0, 0.05);
    }
}

TEST(FillPipeline, AnUnderlayEntersAPieceJoinedAcrossASpliceWithinTheShape)
{
    // The stem of a T is cut off by a splice, once across the stem and once along the bar's top edge, where the
    // splice reaches past the stem over the outline. The stem's underlay is sewn from the bar's, entered where the
    // two pieces touch: the needle goes in and comes back within the shape.
    const Polygon tee{{0, 0}, {600, 0}, {600, 150}, {375, 150}, {375, 500}, {225, 500}, {225, 150}, {0, 150}};
    const std::pair<CPoint2D, CPoint2D> acrossStem{{200, 200}, {400, 200}};
    const std::pair<CPoint2D, CPoint2D> alongTop{{200, 150}, {400, 150}};
    struct Case {
        const char* name;
        std::pair<CPoint2D, CPoint2D> cut;
        int underlayType;
        double degrees;
        double overlap = CSGFillParams().SpliceOverlap;
    };
    const Case cases[] = {
        {"centre-walk-across-45", acrossStem, CSGUnderlayParams::kCenterWalk, 45.0},
        {"zigzag-along-0", alongTop, CSGUnderlayParams::kZigZag, 0.0},
        {"zigzag-along-45", alongTop, CSGUnderlayParams::kZigZag, 45.0},
        {"double-zigzag-along-0", alongTop, CSGUnderlayParams::kDoubleZigZag, 0.0},
        {"double-zigzag-along-45", alongTop, CSGUnderlayParams::kDoubleZigZag, 45.0},
        {"double-zigzag-across-90", acrossStem, CSGUnderlayParams::kDoubleZigZag, 90.0},
        // The overlap moves the stem's join across the splice, past the lower piece's outline: the way there
        // still goes round the inner corner.
        {"double-zigzag-across-90-overlap-6", acrossStem, CSGUnderlayParams::kDoubleZigZag, 90.0, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplicedFill f{tee, {c.cut}, c.degrees, c.overlap};
        f.underlayType = c.underlayType;
        int pieces = 0;
        const std::vector<CPoint2D> stitches = FillSpliced(f, &pieces);
        fixtures::Render(std::string("pipeline-tee-") + c.name, {tee}, stitches);
        EXPECT_EQ(pieces, 2);
        EXPECT_LE(fixtures::FarthestOutside({tee}, stitches), 1.0);
    }
}

TEST(FillPipeline, ASpliceCrossingAnOutlineAlongTheRowsOverlapsOnlyAcrossItsSides)
{
    // A slanted cut crosses the square's bottom and top, which run along the rows. Each piece's bottom runs along
    // the outline from where the cut crosses it: no row is laid below it, and the pieces' sides on the cut reach
    // across by half the overlap, sideways along the rows.
    const Polygon square{{0, 0}, {300, 0}, {300, 300}, {0, 300}};
    const double slant = 60.0 * M_PI / 180.0;
    const CPoint2D along(std::cos(slant), std::sin(slant));
    const CPoint2D centre(150, 150);
    for (const double overlap : {2.0, 6.0}) {
        SCOPED_TRACE(testing::Message() << "overlap " << overlap);
        const std::vector<CPoint2D> stitches
            = FillSpliced({square, {{centre - along * 300.0, centre + along * 300.0}}, 0.0, overlap});
        EXPECT_LE(fixtures::FarthestOutside({square}, stitches), 0.01);
        // The first piece, entered at the square's first corner, lies left of the cut. Its stitches come before
        // the first that lies well inside the other piece.
        const auto pastCut = [&](const CPoint2D& p) { return along.y * (p.x - centre.x) - along.x * (p.y - centre.y); };
        double reach = -1.0;
        for (const CPoint2D& p : stitches) {
            if (pastCut(p) > overlap + 10.0)
                break;
            reach = std::max(reach, pastCut(p));
        }
        EXPECT_NEAR(reach, overlap / 2.0 * along.y, 0.05);
    }
}

TEST(FillPipeline, APieceOverlapsPastASpliceOnlyWhereAnotherPieceLiesBeyond)
{
    // Each splice runs along the rows. Past a stretch of it with nothing beyond, or with a piece beyond that
    // narrows, the rows would be laid off the shape.
    const Polygon bowTie{{0, 0}, {300, 300}, {300, 0}, {0, 300}};
    const Polygon diamond{{150, 0}, {300, 150}, {150, 300}, {0, 150}};
    struct Case {
        const char* name;
        Polygon outline;
        std::pair<CPoint2D, CPoint2D> cut;
        double degrees;
    };
    const Case cases[] = {
        // The splice lies on the outline: along one triangle's end, and beyond it lies only the fabric.
        {"bow-tie-edge", bowTie, {{450, -150}, {-150, 450}}, 135.0},
        // The diamond narrows below the splice: the lower piece is narrower than the upper one's end at every
        // height past it.
        {"diamond", diamond, {{-50, 100}, {350, 100}}, 0.0},
    };
    for (const Case& c : cases)
        for (const double overlap : {2.0, 6.0}) {
            SCOPED_TRACE(testing::Message() << c.name << ", overlap " << overlap);
            const std::vector<CPoint2D> stitches = FillSpliced({c.outline, {c.cut}, c.degrees, overlap});
            fixtures::Render(std::string("pipeline-overlap-") + c.name, {c.outline}, stitches);
            // An end moved past the splice counts as lying over the piece beyond within half a unit of its outline.
            EXPECT_LE(fixtures::FarthestOutside({c.outline}, stitches), 0.5);
            EXPECT_LE(fixtures::WidestGap({c.outline}, stitches, 2.0), 7.0);
        }
}

/// The star of the stress set, cut through its middle by a splice along rows at `degrees`.
SplicedFill StarSplicedAlongTheRows(double degrees)
{
    const Polygon star = fixtures::StressShape("star-30").outlines.front();
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const CPoint2D& p : star) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const CPoint2D middle(0.5 * (x0 + x1), 0.5 * (y0 + y1));
    const double along = degrees * M_PI / 180.0;
    const double r = std::hypot(x1 - x0, y1 - y0);
    const CPoint2D reach(r * std::cos(along), r * std::sin(along));
    return {star, {{middle - reach, middle + reach}}, degrees};
}

TEST(FillPipeline, AThinSpikeCutAlongItsMiddleByASpliceAlongTheRowsIsCoveredToItsTip)
{
    // The splice runs along the rows through the star's middle and along one spike's middle to its tip. Towards the
    // tip the spike's halves are thinner than a row spacing, and only the rows laid along the splice between them
    // cover it there.
    const SplicedFill f = StarSplicedAlongTheRows(120.0);
    const std::vector<CPoint2D> stitches = FillSpliced(f);
    fixtures::Render("pipeline-spliced-spike", {f.outline}, stitches);
    const double rowSpacing = CSGFillParams().Density / 2.0;
    EXPECT_LE(fixtures::WidestGap({f.outline}, stitches, rowSpacing), rowSpacing + 5.0);
}

TEST(FillPipeline, APieceLeftWhereASpliceCrossesASpikeBesideANotchHandsOverWithinTheShape)
{
    // The splice along the rows crosses a spike's side a few units above the notch beside it, where the piece
    // above is entered. The piece below is left on its end along the splice, and the needle goes over along the
    // splice, not from the next spike's side below the notch straight across it.
    for (const double degrees : {45.0, 100.0, 140.0}) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        const SplicedFill f = StarSplicedAlongTheRows(degrees);
        EXPECT_LE(fixtures::FarthestOutside({f.outline}, FillSpliced(f)), 1.0);
    }
}

TEST(FillPipeline, TheNeedleGoesOverToTheNextPieceRoundTheInnerCornersOfTheOneItLeaves)
{
    // The splice cuts the comb's base up the middle of a gap between two teeth. The left piece is left on its
    // tooth's side just above the gap's floor, and the right piece begins on the splice below the floor: the way
    // there goes round the tooth's inner corner, not across the gap.
    const Polygon comb = fixtures::StressShape("comb-fine-40").outlines.front();
    const std::vector<CPoint2D> stitches = FillSpliced({comb, {{{198.0, -400.0}, {198.0, 600.0}}}, 30.0});
    EXPECT_LE(fixtures::FarthestOutside({comb}, stitches), 0.5);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

const Polygon kSoundSquare = Square(600, 600, 300);

/// The stitches and refusals of a request through the entry points: each polygon one object, each line one
/// splice line, rows along the direction line, entered and left at the sound square's corners.
struct RefusingRun {
    std::vector<CPoint2D> stitches;
    std::vector<FillRefusal> refusals;
};

RefusingRun FillRequest(const std::vector<Polygon>& objects, const std::vector<Polygon>& spliceLines = {},
    const std::vector<CPoint2D>& direction = {{0, 0}, {100, 0}})
{
    CPolygonObject polygon(1, 1.0);
    for (const Polygon& object : objects) {
        polygon.BeginObject(0, 1);
        fixtures::AddOutline(polygon, object);
        polygon.EndObject();
    }
    CSplices splices;
    int index = 1;
    for (const Polygon& line : spliceLines) {
        splices.BeginSplice(index++, 0);
        splices.AddPoint(line.front().x, line.front().y, 1, -1);
        for (std::size_t i = 1; i < line.size(); ++i)
            splices.AddLineTo(line[i].x, line[i].y);
        splices.EndSplice();
    }
    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    for (const CPoint2D& p : direction)
        lines.AddPoint(p.x, p.y);
    lines.EndDirectionLine();
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.SetEntryPoint(600, 600);
    request.SetExitPoint(900, 900);
    std::unique_ptr<CStitchFill> fill = fixtures::FillPolygon(polygon, &splices, effects, request, nullptr);
    effects.PopTransformation();
    return {fixtures::StitchPoints(*fill), fill->GetRefusals()};
}

TEST(FillPipeline, AnObjectWithAPointTheEngineCannotTakeIsRefusedAloneAndTheOthersFillAsAlone)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double far = 1.0e12;
    const char* noPosition = "no finite position";
    const char* outside = "outside any embroidery area";
    struct Case {
        const char* name;
        Polygon object;
        const char* reason;
    };
    const Case cases[] = {
        {"a point that is not a number", {{0, 0}, {100, 0}, {nan, 50}, {0, 100}}, noPosition},
        {"an infinite x", {{0, 0}, {100, 0}, {inf, 50}, {0, 100}}, noPosition},
        {"an infinite y below", {{0, 0}, {100, -inf}, {100, 100}}, noPosition},
        {"a square at 1e12", Square(far, far, 500), outside},
        {"a square of 1e12", Square(0, 0, far), outside},
        {"a strip to 1e12", {{0, 0}, {far, 0}, {far, 300}, {0, 300}}, outside},
        {"a corner past a kilometre", Square(kLargestFillCoordinate - 299, 0, 300), outside},
    };
    const std::vector<CPoint2D> alone = FillRequest({kSoundSquare}).stitches;
    ASSERT_GT(alone.size(), 500u);
    for (const Case& c : cases)
        for (const bool first : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (first ? ", given first" : ", given second"));
            const RefusingRun run
                = FillRequest(first ? std::vector{c.object, kSoundSquare} : std::vector{kSoundSquare, c.object});
            EXPECT_EQ(run.stitches, alone);
            ASSERT_EQ(run.refusals.size(), 1u);
            EXPECT_EQ(run.refusals[0].object, first ? 0 : 1);
            EXPECT_NE(run.refusals[0].reason.find(c.reason), std::string::npos) << run.refusals[0].reason;
        }
    // A corner on the largest coordinate is still taken.
    const RefusingRun edge = FillRequest({Square(kLargestFillCoordinate - 300, -300, 300)});
    EXPECT_TRUE(edge.refusals.empty());
    EXPECT_GT(edge.stitches.size(), 500u);
}

TEST(FillPipeline, AnObjectFarFromTheOtherWithinTheLargestCoordinateKeepsItsStitches)
{
    // The move from one square to the other, a kilometre away, is too long to split into stitches of the longest
    // length. It is kept whole, as the move between them; refused, it left the needle at the first
    // square and every stitch of the far one was refused after it.
    const Polygon farSquare = Square(kLargestFillCoordinate - 300, -300, 300);
    const RefusingRun run = FillRequest({kSoundSquare, farSquare});
    EXPECT_TRUE(run.refusals.empty());
    const auto nearFar = std::count_if(
        run.stitches.begin(), run.stitches.end(), [](const CPoint2D& p) { return p.x > kLargestFillCoordinate / 2; });
    EXPECT_GT(nearFar, 500);
    EXPECT_GT(static_cast<long>(run.stitches.size()) - nearFar, 500);
}

TEST(FillPipeline, ASpliceLineWithAPointTheEngineCannotTakeIsRefusedAndCutsNothing)
{
    const Polygon badLine{{750, 550}, {750, std::numeric_limits<double>::quiet_NaN()}, {750, 950}};
    const RefusingRun run = FillRequest({kSoundSquare}, {badLine});
    EXPECT_EQ(run.stitches, FillRequest({kSoundSquare}).stitches);
    ASSERT_EQ(run.refusals.size(), 1u);
    EXPECT_EQ(run.refusals[0].object, FillRefusal::kSpliceLine);
}

TEST(FillPipeline, ADirectionLineWithoutAFinitePositionRefusesEveryObjectItWouldDirect)
{
    // Such a line once left the fill turning for ever; a far one still only gives its angle.
    const RefusingRun run = FillRequest(
        {kSoundSquare, Square(1000, 600, 200)}, {}, {{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}});
    EXPECT_TRUE(run.stitches.empty());
    ASSERT_EQ(run.refusals.size(), 2u);
    for (const FillRefusal& refusal : run.refusals)
        EXPECT_NE(refusal.reason.find("direction line"), std::string::npos) << refusal.reason;

    const RefusingRun far = FillRequest({kSoundSquare}, {}, {{0, 1.0e300}, {1.0e300, 1.0e300}});
    EXPECT_TRUE(far.refusals.empty());
    EXPECT_EQ(far.stitches, FillRequest({kSoundSquare}).stitches);
}

TEST(FillPipeline, TheFillEvaluationRefusesAnObjectOfTheIteratorThatHoldsSuchAPoint)
{
    // Two squares evaluated as they are; then one point of the second is moved where the engine cannot take it,
    // as an iterator that a caller filled itself may hold.
    CPolygonObject polygon(1, 1.0);
    for (const Polygon& object : {kSoundSquare, Square(2000, 600, 300)}) {
        polygon.BeginObject(0, 1);
        fixtures::AddOutline(polygon, object);
        polygon.EndObject();
    }
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
    PolygonIteratorState& state = regions->GetState();
    ASSERT_EQ(state.objects.size(), 2u);
    const int far = state.objects[0].front().front()->x > 1500.0 ? 0 : 1;
    state.objects[static_cast<std::size_t>(far)].front().front()->x = 1.0e12;

    CDirectionLines lines;
    lines.BeginDirectionLine(0);
    lines.AddPoint(0.0, 0.0);
    lines.AddPoint(100.0, 0.0);
    lines.EndDirectionLine();
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = kMaxStitch;
    request.SetEntryPoint(600, 600);
    request.SetExitPoint(900, 900);
    std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, nullptr));
    fill->GenerateStitches(&request, &effects);
    effects.PopTransformation();

    EXPECT_EQ(fixtures::StitchPoints(*fill), FillRequest({kSoundSquare}).stitches);
    ASSERT_EQ(fill->GetRefusals().size(), 1u);
    EXPECT_EQ(fill->GetRefusals()[0].object, far);
    EXPECT_EQ(fill->GetState().regions.size(), 1u);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

constexpr int kDotsPerSide = 4;
constexpr double kDotPitch = 30.0;
constexpr double kDotSize = 20.0;
constexpr double kDotsSide = kDotPitch * kDotsPerSide;

/// A grid of square dots as one object, cut across the diagonal by one splice; `bent` adds an additional splice
/// that bends the cut off the straight line.
struct SplicedDots {
    explicit SplicedDots(bool bent)
    {
        polygon.BeginObject(0, 1);
        for (int i = 0; i < kDotsPerSide; ++i)
            for (int j = 0; j < kDotsPerSide; ++j)
                fixtures::AddOutline(polygon, Square(kDotPitch * i, kDotPitch * j, kDotSize));
        polygon.EndObject();
        const CPoint2D from{-10.0, -5.0};
        const CPoint2D to{kDotsSide + 10.0, kDotsSide - 3.0};
        fixtures::AddStraightSplices(splices, {{from, to}});
        if (!bent)
            return;
        splices.BeginSpliceAdditional(1);
        splices.AddPoint(from.x, from.y, 1, -1);
        splices.AddLineTo(kDotsSide / 2.0, kDotsSide / 2.0 + 12.0);
        splices.AddLineTo(to.x, to.y);
        splices.EndSpliceAdditional();
    }

    /// Evaluates and stitches the dots as a fill object does.
    std::vector<CPoint2D> Stitch()
    {
        CDirectionLines lines;
        fixtures::AddDirectionLines(lines, {{{0.0, 0.0}, {std::cos(0.5), std::sin(0.5)}}});
        CSGFillEffects effects;
        effects.PushTransformation(&lines);
        CSGFillInformation request;
        request.GetFilterParams()->MaxStitchLength = kMaxStitch;
        request.SetEntryPoint(0.0, 0.0);
        request.SetExitPoint(kDotsSide, kDotsSide);
        int counter = 1;
        std::unique_ptr<CStitchFill> fill = fixtures::FillPolygon(polygon, &splices, effects, request, &counter);
        effects.PopTransformation();
        return fixtures::StitchPoints(*fill);
    }

    CPolygonObject polygon{1, 1.0};
    CSplices splices;
};

/// Everything a builder holds that an evaluation reads: every chain point with its values, the control polygon
/// and the additional splices with their points.
using PointRecord = std::tuple<double, double, int, int, int, int, int>;
struct BuilderRecord {
    std::vector<PointRecord> points;
    std::vector<CPoint2D> controlPoints;
    std::vector<std::tuple<int, int, int, int, CPoint2D, CPoint2D>> additional;
    std::vector<std::tuple<CPoint2D, int, int, int>> additionalPoints;
    bool operator==(const BuilderRecord&) const = default;
};

BuilderRecord RecordOf(const PolygonBuilderState& state)
{
    BuilderRecord record;
    for (const CScanOutline& outline : state.engine->Outlines())
        for (const auto& edge : outline.Edges)
            for (const CScanPoint* p : edge->Points)
                record.points.emplace_back(p->x, p->y, p->userValue, p->kind, p->segment, p->piece, p->value);
    record.controlPoints = state.controlPoints;
    for (const AdditionalSplice* extra : state.additionalSplices) {
        record.additional.emplace_back(
            extra->spliceIndex, extra->kind, extra->reserved1, extra->reserved2, extra->firstPoint, extra->lastPoint);
        for (const auto& p : extra->points)
            record.additionalPoints.emplace_back(p->position, p->attributeA, p->attributeB, p->attributeD);
    }
    return record;
}

TEST(FillPipeline, SplicedObjectsEvaluatedAgainGiveTheSameStitches)
{
    for (const bool bent : {false, true}) {
        SCOPED_TRACE(bent ? "with an additional splice" : "straight splice");
        SplicedDots dots(bent);
        const std::vector<CPoint2D> first = dots.Stitch();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(dots.Stitch(), first);
        EXPECT_EQ(dots.Stitch(), first);
        EXPECT_EQ(SplicedDots(bent).Stitch(), first);
    }
    // The additional splice moves the stitches, so that losing it would show.
    EXPECT_NE(SplicedDots(true).Stitch(), SplicedDots(false).Stitch());
}

TEST(FillPipeline, EvaluationLeavesThePolygonAndTheSplicesAsTheyWere)
{
    SplicedDots dots(true);
    const BuilderRecord polygon = RecordOf(dots.polygon.GetState());
    const BuilderRecord splices = RecordOf(dots.splices.GetState());
    ASSERT_EQ(splices.additional.size(), 1u);
    ASSERT_TRUE(std::any_of(
        splices.points.begin(), splices.points.end(), [](const PointRecord& p) { return std::get<4>(p) >= 0; }));
    for (int pass = 0; pass < 2; ++pass) {
        std::unique_ptr<CPolygonIterator> regions(
            CPolygonProcessor::EvaluateOutlines(&dots.polygon, &dots.splices, 0, 0.0, 0, nullptr));
        // The iterator reads the splices' control polygon behind the polygon's, once.
        EXPECT_EQ(
            regions->GetState().controlPoints.size(), polygon.controlPoints.size() + splices.controlPoints.size());
        EXPECT_EQ(RecordOf(dots.polygon.GetState()), polygon);
        EXPECT_EQ(RecordOf(dots.splices.GetState()), splices);
    }
}

TEST(FillPipeline, AnObjectLeftOutIsReportedOnEveryEvaluation)
{
    CPolygonObject polygon(1, 1.0);
    for (const double far : {0.0, 1.0e12}) {
        polygon.BeginObject(0, 1);
        fixtures::AddOutline(polygon, Square(far, 0.0, 100.0));
        polygon.EndObject();
    }
    for (int pass = 0; pass < 2; ++pass) {
        std::unique_ptr<CPolygonIterator> regions(
            CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
        ASSERT_EQ(regions->GetState().refusals.size(), 1u);
        EXPECT_EQ(regions->GetState().refusals[0].object, 1);
    }
}

} // namespace
} // namespace corvantia
