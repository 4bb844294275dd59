#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"

#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace corvantia {
namespace {

using fixtures::Polygon;

struct SpliceLine {
    CPoint2D a;
    CPoint2D b;
};

/// Proposes splices for the outlines (one object) and answers the lines and the length measure.
std::vector<SpliceLine> Propose(const std::vector<Polygon>& outlines, double& maxLength, bool& none)
{
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, 1);
    for (const Polygon& outline : outlines) {
        polygon.BeginOutline();
        polygon.AddPoint(outline[0].x, outline[0].y, 0, -1, nullptr, nullptr);
        for (std::size_t i = 1; i < outline.size(); ++i)
            polygon.AddLineTo(outline[i].x, outline[i].y, nullptr, nullptr);
        polygon.AddLineTo(outline[0].x, outline[0].y, nullptr, nullptr);
        polygon.EndOutline();
    }
    polygon.EndObject();
    std::unique_ptr<CPolygonIterator> splices(CPolygonProcessor::GenAutoSplices(&polygon, maxLength));
    none = !splices;
    std::vector<SpliceLine> lines;
    if (!splices)
        return lines;
    for (int o = 0; o < splices->GetNumObjects(); ++o)
        for (int l = 0; l < splices->GetNumOutlines(o); ++l) {
            SpliceLine line;
            splices->GetPoint(o, l, 0, line.a.x, line.a.y, nullptr, nullptr, nullptr, nullptr);
            splices->GetPoint(o, l, 1, line.b.x, line.b.y, nullptr, nullptr, nullptr, nullptr);
            lines.push_back(line);
        }
    return lines;
}

void Render(const std::string& name, const std::vector<Polygon>& outlines, const std::vector<SpliceLine>& lines)
{
    std::vector<std::vector<CPoint2D>> drawn;
    for (const SpliceLine& line : lines)
        drawn.push_back({line.a, line.b});
    fixtures::RenderPolylines(name, outlines, drawn);
}

/// A fill object keeps the coordinates of its outlines to a thousandth of a unit.
std::vector<Polygon> AsFillObjectKeepsThem(std::vector<Polygon> outlines)
{
    const auto thousandth = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    for (Polygon& outline : outlines)
        for (CPoint2D& p : outline)
            p = {thousandth(p.x), thousandth(p.y)};
    return outlines;
}

bool Near(const CPoint2D& p, const CPoint2D& q, double tolerance)
{
    return p.Distance(q) <= tolerance;
}

TEST(AutoSplices, CircleHasNothingToProposeButAMeasure)
{
    Polygon circle;
    for (int i = 0; i < 72; ++i) {
        const double angle = i * 2.0 * std::numbers::pi / 72;
        circle.emplace_back(200.0 * std::cos(angle), 200.0 * std::sin(angle));
    }
    double maxLength = -1.0;
    bool none = false;
    Propose({circle}, maxLength, none);
    EXPECT_TRUE(none);
    EXPECT_GT(maxLength, 300.0);
    EXPECT_LE(maxLength, 400.0 + 1e-6);
}

TEST(AutoSplices, TShapeIsCutAtTheStemsConcaveCorners)
{
    const Polygon t{{120, 0}, {180, 0}, {180, 200}, {300, 200}, {300, 260}, {0, 260}, {0, 200}, {120, 200}};
    double maxLength = 0.0;
    bool none = true;
    const std::vector<SpliceLine> lines = Propose({t}, maxLength, none);
    Render("splices-t", {t}, lines);
    ASSERT_FALSE(none);
    ASSERT_EQ(lines.size(), 1u);
    const CPoint2D left(120, 200);
    const CPoint2D right(180, 200);
    const SpliceLine& cut = lines.front();
    EXPECT_TRUE(
        (Near(cut.a, left, 1e-6) && Near(cut.b, right, 1e-6)) || (Near(cut.a, right, 1e-6) && Near(cut.b, left, 1e-6)))
        << cut.a.x << " " << cut.a.y << " - " << cut.b.x << " " << cut.b.y;
}

TEST(AutoSplices, BranchedShapeGetsSplicesInsideAtEveryJunction)
{
    // A comb: a spine with three teeth.
    const Polygon comb{{0, 0}, {400, 0}, {400, 60}, {360, 60}, {360, 260}, {300, 260}, {300, 60}, {230, 60}, {230, 260},
        {170, 260}, {170, 60}, {100, 60}, {100, 260}, {40, 260}, {40, 60}, {0, 60}};
    double maxLength = 0.0;
    bool none = true;
    const std::vector<SpliceLine> lines = Propose({comb}, maxLength, none);
    Render("splices-comb", {comb}, lines);
    ASSERT_FALSE(none);
    EXPECT_GE(lines.size(), 3u);
    for (const SpliceLine& line : lines) {
        // Every splice runs through the inside and cuts a tooth off the spine at its foot.
        for (double f : {0.25, 0.5, 0.75})
            EXPECT_TRUE(fixtures::Inside({comb}, line.a + (line.b - line.a) * f));
        EXPECT_NEAR(line.a.y, 60.0, 6.0);
        EXPECT_NEAR(line.b.y, 60.0, 6.0);
    }
}

TEST(AutoSplices, StarFilledOverItsSplicesEntersEverySpikeWithinTheStar)
{
    // Rows at 90 degrees run nearly along the spikes' sides. The row that a splice between two spikes is joined to
    // ends far along one spike's side, beside the notch: the straight way from there into the next spike and back
    // crossed the bare wedge between the two, 2.39 units outside.
    const std::vector<Polygon> star = AsFillObjectKeepsThem(fixtures::StressShape("star-30").outlines);
    double maxLength = 0.0;
    bool none = true;
    std::vector<fixtures::DirectionLine> cuts;
    for (const SpliceLine& line : Propose(star, maxLength, none))
        cuts.push_back({line.a, line.b});
    ASSERT_GE(cuts.size(), 20u);

    CSGFillInformation request;
    request.SetEntryPoint(-200.739, -222.943);
    request.SetExitPoint(200.739, 222.943);
    const auto fill = fixtures::FillAlongLines(star, {{{0.0, -200.0}, {0.0, 200.0}}}, request, cuts);
    const std::vector<CPoint2D> stitches = fixtures::StitchPoints(*fill);
    fixtures::Render("star-30-spliced-90", star, stitches);
    ASSERT_GT(stitches.size(), 1000u);
    EXPECT_LE(fixtures::MeasureStraying(star, stitches).farthest, 1.0);
}

} // namespace
} // namespace corvantia
