#include "fillengine/regions/partition/PartitionGraph.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"

#include "FillFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>

namespace corvantia {
namespace {

using fixtures::Polygon;

struct Stitch {
    CPoint2D at;
    int flag = 0;
    bool operator==(const Stitch&) const = default;
};

void PrintTo(const Stitch& s, std::ostream* out)
{
    *out << '(' << s.at.x << ", " << s.at.y << ' ' << s.flag << ')';
}

/// Fills the outlines with plain rows from `entry` to `exit`. An empty effect chain maps every point onto itself
/// as no chain does, but the graph cannot take it for granted and searches every row piece for the ends.
std::vector<Stitch> FillBetween(
    const std::vector<Polygon>& outlines, const CPoint2D& entry, const CPoint2D& exit, CSGFillEffects* effects)
{
    CScanOutlines engine;
    engine.BeginObject(0, 1);
    for (const Polygon& outline : outlines) {
        engine.BeginOutline();
        for (const CPoint2D& p : outline)
            engine.AddPoint(CScanOutlines::kAdd, kNoLink, kScanVertex, 0, -1, 0, p.x, p.y);
        engine.EndOutline(true);
    }
    engine.EndObject();
    engine.Evaluate(0);
    CSGFillInformation request;
    request.GetFillParams()->Density = 4.0;
    request.GetFillParams()->StLength = 30.0;
    CStitchFill fill;
    fill.SetMaxStLength(70.0);
    CPartitionGraph graph;
    graph.Build(engine, &request, 0.0);
    graph.Prepare(&fill, &request, effects);
    graph.entryPoint = entry;
    graph.exitPoint = exit;
    graph.Stitch(&fill, &request, effects);
    std::vector<Stitch> stitches(static_cast<std::size_t>(fill.NumberOfStitches()));
    for (int i = 0; i < fill.NumberOfStitches(); ++i) {
        Stitch& s = stitches[static_cast<std::size_t>(i)];
        fill.GetStitch(i, s.at.x, s.at.y, s.flag);
    }
    return stitches;
}

/// A circle whose points stand off it at random by up to `rough`, so that its outline makes many small regions.
Polygon RoughCircle(double radius, int points, double rough)
{
    Polygon circle;
    std::uint32_t state = 12345;
    for (int i = 0; i < points; ++i) {
        state = state * 1664525u + 1013904223u;
        const double off = rough * (2.0 * (state >> 8) / double(1u << 24) - 1.0);
        const double a = 2.0 * std::numbers::pi * i / points;
        circle.push_back({(radius + off) * std::cos(a), (radius + off) * std::sin(a)});
    }
    return circle;
}

struct Case {
    std::string name;
    std::vector<Polygon> outlines;
    CPoint2D entry;
    CPoint2D exit;
};

// The ends of a fill are found as fast with rows that lie where the graph puts them as through a mapping it has to
// follow, and they are the same ends: the same row, the same point along it, the same region where two tie.
TEST(EndVertexSearch, EndsAreTheSameWhetherOrNotTheGraphMapsItsPoints)
{
    const Polygon square{{0, 0}, {600, 0}, {600, 600}, {0, 600}};
    const Polygon u{{0, 0}, {600, 0}, {600, 600}, {400, 600}, {400, 200}, {200, 200}, {200, 600}, {0, 600}};
    const Polygon rough = RoughCircle(300.0, 1500, 3.0);
    const std::vector<Case> cases{
        {"inside a square", {square}, {310, 290}, {120, 480}},
        {"outside a square", {square}, {-80, 700}, {900, 250}},
        {"between the arms of a U, as near the one as the other", {u}, {300, 500}, {300, 420}},
        {"on the axis of a U below its notch", {u}, {300, 100}, {300, -50}},
        {"inside a rough circle", {rough}, {20, -15}, {-150, 170}},
        {"on the rim of a rough circle", {rough}, rough[0], rough[rough.size() / 3]},
        {"outside a rough circle", {rough}, {0, 420}, {-390, -30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSGFillEffects noMapping;
        const std::vector<Stitch> direct = FillBetween(c.outlines, c.entry, c.exit, nullptr);
        const std::vector<Stitch> mapped = FillBetween(c.outlines, c.entry, c.exit, &noMapping);
        ASSERT_FALSE(direct.empty());
        EXPECT_EQ(direct, mapped);
    }
}

} // namespace
} // namespace corvantia
