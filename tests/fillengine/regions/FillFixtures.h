#pragma once

// Shapes, fills through the engine and through the public entry points, and pictures for the fill engine's tests
// and benchmarks.

#include "StitchDigest.h"
#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/regions/partition/PartitionGraph.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace corvantia::fixtures {

using Polygon = std::vector<CPoint2D>;

struct Shape {
    std::string name;
    std::vector<Polygon> outlines;
};

/// Reads 'shape NAME' headers followed by 'outline' blocks of 'x y' lines.
inline std::vector<Shape> LoadShapes(const std::string& path)
{
    std::vector<Shape> shapes;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("shape ", 0) == 0) {
            shapes.push_back({line.substr(6), {}});
        } else if (line == "outline" && !shapes.empty()) {
            shapes.back().outlines.emplace_back();
        } else if (!shapes.empty() && !shapes.back().outlines.empty()) {
            std::istringstream numbers(line);
            numbers.imbue(std::locale::classic());
            CPoint2D p;
            if (numbers >> p.x >> p.y)
                shapes.back().outlines.back().push_back(p);
        }
    }
    return shapes;
}

/// The shape of the stress set with that name, or a shape without outlines when the set has none of it.
inline Shape StressShape(const std::string& name)
{
    static const auto shapes = LoadShapes(std::string(CORVANTIA_TEST_DATA) + "/fillengine/stress-polygons.txt");
    const auto found = std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.name == name; });
    return found != shapes.end() ? *found : Shape{name, {}};
}

/// Whether the point lies inside the outlines under the even-odd rule.
inline bool Inside(const std::vector<Polygon>& outlines, const CPoint2D& p)
{
    int crossings = 0;
    for (const Polygon& poly : outlines)
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const CPoint2D& a = poly[i];
            const CPoint2D& b = poly[(i + 1) % poly.size()];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
                ++crossings;
        }
    return crossings % 2 != 0;
}

inline double SegmentDistance(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    const CPoint2D d = b - a;
    const double l2 = d.x * d.x + d.y * d.y;
    const double t = l2 == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l2, 0.0, 1.0);
    return p.Distance(a + d * t);
}

inline double DistanceToOutline(const std::vector<Polygon>& outlines, const CPoint2D& p)
{
    double best = 1e300;
    for (const Polygon& poly : outlines)
        for (std::size_t i = 0; i < poly.size(); ++i)
            best = std::min(best, SegmentDistance(poly[i], poly[(i + 1) % poly.size()], p));
    return best;
}

/// Whether the straight stitch from a to b crosses or touches an outline edge.
inline bool CrossesOutline(const std::vector<Polygon>& outlines, const CPoint2D& a, const CPoint2D& b)
{
    const auto side = [](const CPoint2D& p, const CPoint2D& q, const CPoint2D& r) {
        const double cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return cross > 0.0 ? 1 : cross < 0.0 ? -1 : 0;
    };
    bool crosses = false;
    for (const Polygon& poly : outlines)
        for (std::size_t i = 0; i < poly.size() && !crosses; ++i) {
            const CPoint2D& p = poly[i];
            const CPoint2D& q = poly[(i + 1) % poly.size()];
            crosses = side(a, b, p) * side(a, b, q) <= 0 && side(p, q, a) * side(p, q, b) <= 0
                && std::max(p.x, q.x) >= std::min(a.x, b.x) && std::min(p.x, q.x) <= std::max(a.x, b.x)
                && std::max(p.y, q.y) >= std::min(a.y, b.y) && std::min(p.y, q.y) <= std::max(a.y, b.y);
        }
    return crosses;
}

/// How far the straight stitch from a to b runs outside the outlines between its two ends; 0 when it crosses no
/// outline edge.
inline double FarthestOutsideBetween(const std::vector<Polygon>& outlines, const CPoint2D& a, const CPoint2D& b)
{
    if (!CrossesOutline(outlines, a, b))
        return 0.0;
    constexpr double kSampleStep = 0.25;
    const int samples = static_cast<int>(a.Distance(b) / kSampleStep) + 1;
    double farthest = 0.0;
    for (int k = 1; k < samples; ++k) {
        const CPoint2D p = a + (b - a) * (static_cast<double>(k) / samples);
        if (!Inside(outlines, p))
            farthest = std::max(farthest, DistanceToOutline(outlines, p));
    }
    return farthest;
}

/// The length of the straight stitch from a to b that lies more than `beyond` outside the outlines, sampled every
/// quarter unit.
inline double ThreadOutside(const std::vector<Polygon>& outlines, const CPoint2D& a, const CPoint2D& b, double beyond)
{
    if (Inside(outlines, a) && Inside(outlines, b) && !CrossesOutline(outlines, a, b))
        return 0.0;
    constexpr double kSampleStep = 0.25;
    const double length = a.Distance(b);
    const int samples = static_cast<int>(length / kSampleStep) + 1;
    int outside = 0;
    for (int k = 0; k < samples; ++k) {
        const CPoint2D p = a + (b - a) * ((k + 0.5) / samples);
        if (!Inside(outlines, p) && DistanceToOutline(outlines, p) > beyond)
            ++outside;
    }
    return length * outside / samples;
}

/// For each outline, the separate part of the shape it bounds: an outer outline is a part of its own, a hole
/// belongs to the outline right around it (under the even-odd rule, the one a level shallower).
inline std::vector<int> PartsOfOutlines(const std::vector<Polygon>& outlines)
{
    const std::size_t n = outlines.size();
    std::vector<int> depth(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j && !outlines[i].empty() && Inside({outlines[j]}, outlines[i].front()))
                ++depth[i];
    std::vector<int> part(n);
    for (std::size_t i = 0; i < n; ++i) {
        part[i] = static_cast<int>(i);
        if (depth[i] % 2 == 0)
            continue;
        for (std::size_t j = 0; j < n; ++j)
            if (i != j && depth[j] == depth[i] - 1 && Inside({outlines[j]}, outlines[i].front()))
                part[i] = static_cast<int>(j);
    }
    return part;
}

/// The separate part of the shape that the point lies in or nearest to: the part of the nearest outline. A point
/// inside the shape is always nearest to an outline of its own part, since the way to any other part crosses that
/// part's boundary first; a point outside, say a row end pulled past the side, goes with the side it left.
inline int PartNearest(const std::vector<Polygon>& outlines, const std::vector<int>& parts, const CPoint2D& p)
{
    int nearest = -1;
    double best = 1e300;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        const double d = DistanceToOutline({outlines[i]}, p);
        if (d < best) {
            best = d;
            nearest = parts[i];
        }
    }
    return nearest;
}

struct Straying {
    double farthest = 0.0; ///< how far a needle point or a stitch reaches outside
    double thread = 0.0; ///< the length of thread more than half a unit outside
};

/// How far the stitches, and the straight lines between them, reach outside the outlines, and how much thread lies
/// outside. A bridge, the straight way from one separate part of the shape to another, may run outside: the thread
/// of a stitch whose ends go with different parts is not counted, but each needle point still is, so a row end
/// pulled past the side where a bridge begins reads as far as it was pulled, not as the width of the gap.
inline Straying MeasureStraying(const std::vector<Polygon>& outlines, const std::vector<CPoint2D>& stitches)
{
    constexpr double kThreadMargin = 0.5;
    constexpr double kOnBridge = 0.5;
    const std::size_t n = stitches.size();
    std::vector<bool> inside(n);
    std::vector<int> part(n);
    const std::vector<int> parts = PartsOfOutlines(outlines);
    for (std::size_t i = 0; i < n; ++i) {
        inside[i] = Inside(outlines, stitches[i]) || DistanceToOutline(outlines, stitches[i]) <= 1.0;
        part[i] = PartNearest(outlines, parts, stitches[i]);
    }
    std::vector<bool> onBridge(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (inside[i])
            continue;
        std::size_t before = i;
        std::size_t after = i;
        while (before > 0 && !inside[before])
            --before;
        while (after + 1 < n && !inside[after])
            ++after;
        onBridge[i] = inside[before] && inside[after] && part[before] != part[after]
            && SegmentDistance(stitches[before], stitches[after], stitches[i]) <= kOnBridge;
    }
    // The stitch from i - 1 to i goes from one part to another when its ends go with different parts and the
    // stitches reach those parts: the run was last inside the first part and is next inside the second. A needle
    // point near another part that the run leaves again without entering it is straying, not a bridge.
    std::vector<int> lastInsidePart(n, -1);
    std::vector<int> nextInsidePart(n, -1);
    for (std::size_t i = 0; i < n; ++i)
        lastInsidePart[i] = inside[i] ? part[i] : i > 0 ? lastInsidePart[i - 1] : -1;
    for (std::size_t i = n; i-- > 0;)
        nextInsidePart[i] = inside[i] ? part[i] : i + 1 < n ? nextInsidePart[i + 1] : -1;
    const auto crossesToAnotherPart = [&](std::size_t i) {
        return part[i - 1] != part[i] && lastInsidePart[i - 1] == part[i - 1] && nextInsidePart[i] == part[i];
    };
    Straying straying;
    for (std::size_t i = 0; i < n; ++i) {
        if (!onBridge[i] && !Inside(outlines, stitches[i]))
            straying.farthest = std::max(straying.farthest, DistanceToOutline(outlines, stitches[i]));
        const bool bridge = i > 0 && (onBridge[i - 1] || onBridge[i] || crossesToAnotherPart(i));
        if (i > 0 && !bridge) {
            straying.farthest
                = std::max(straying.farthest, FarthestOutsideBetween(outlines, stitches[i - 1], stitches[i]));
            straying.thread += ThreadOutside(outlines, stitches[i - 1], stitches[i], kThreadMargin);
        }
    }
    return straying;
}

inline double FarthestOutside(const std::vector<Polygon>& outlines, const std::vector<CPoint2D>& stitches)
{
    return MeasureStraying(outlines, stitches).farthest;
}

/// The share of the outline, sampled every 5 units, that lies within 1.5 units of the stitched path.
inline double TracedShare(const std::vector<Polygon>& outlines, const std::vector<CPoint2D>& stitches)
{
    int near = 0;
    int samples = 0;
    for (const Polygon& poly : outlines)
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const CPoint2D a = poly[i];
            const CPoint2D b = poly[(i + 1) % poly.size()];
            const int n = std::max(1, static_cast<int>(a.Distance(b) / 5.0));
            for (int k = 0; k < n; ++k) {
                const CPoint2D p = a + (b - a) * (static_cast<double>(k) / n);
                double nearest = 1e300;
                for (std::size_t j = 1; j < stitches.size() && nearest > 1.5; ++j)
                    nearest = std::min(nearest, SegmentDistance(stitches[j - 1], stitches[j], p));
                near += nearest <= 1.5 ? 1 : 0;
                ++samples;
            }
        }
    return static_cast<double>(near) / samples;
}

/// The widest distance from a point inside the outlines to the nearest stitch, sampled on a grid; `where`, when
/// given, receives the sample farthest from the stitches.
inline double WidestGap(const std::vector<Polygon>& outlines, const std::vector<CPoint2D>& stitches, double enough,
    CPoint2D* where = nullptr)
{
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Polygon& poly : outlines)
        for (const CPoint2D& p : poly) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    const double step = std::max(2.0, std::max(maxX - minX, maxY - minY) / 120.0);
    double widest = 0.0;
    for (double y = minY + step / 2; y < maxY; y += step)
        for (double x = minX + step / 2; x < maxX; x += step) {
            const CPoint2D p(x, y);
            if (!Inside(outlines, p))
                continue;
            double nearest = 1e300;
            for (std::size_t i = 1; i < stitches.size() && nearest > enough; ++i)
                nearest = std::min(nearest, SegmentDistance(stitches[i - 1], stitches[i], p));
            if (nearest > widest) {
                widest = nearest;
                if (where)
                    *where = p;
            }
        }
    return widest;
}

/// The length of the longest stitch between two needle points in a row; none for fewer than two.
inline double LongestStitch(const std::vector<CPoint2D>& stitches)
{
    double longest = 0.0;
    for (std::size_t i = 1; i < stitches.size(); ++i)
        longest = std::max(longest, stitches[i].Distance(stitches[i - 1]));
    return longest;
}

/// Fills the outlines as one object with the request's parameters, from the first outline point to the
/// outline's middle point, and answers the stitches.
inline std::vector<CPoint2D> FillOutlines(
    const std::vector<Polygon>& outlines, CSGFillInformation& request, double maxStitch = 70.0)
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
    CStitchFill fill;
    fill.SetMaxStLength(maxStitch);
    CPartitionGraph graph;
    graph.Build(engine, &request, 0.0);
    graph.Prepare(&fill, &request, nullptr);
    graph.entryPoint = outlines.front().front();
    graph.exitPoint = outlines.front()[outlines.front().size() / 2];
    graph.Stitch(&fill, &request, nullptr);
    RecordStitches(fill);
    std::vector<CPoint2D> stitches;
    for (int i = 0; i < fill.NumberOfStitches(); ++i) {
        CPoint2D p;
        int flag = 0;
        fill.GetStitch(i, p.x, p.y, flag);
        stitches.push_back(p);
    }
    return stitches;
}

/// The stitch positions of a fill, in order.
inline std::vector<CPoint2D> StitchPoints(const CStitchFill& fill)
{
    RecordStitches(fill);
    std::vector<CPoint2D> stitches;
    stitches.reserve(static_cast<std::size_t>(fill.NumberOfStitches()));
    for (int i = 0; i < fill.NumberOfStitches(); ++i) {
        CPoint2D p;
        int flag = 0;
        fill.GetStitch(i, p.x, p.y, flag);
        stitches.push_back(p);
    }
    return stitches;
}

/// Adds one closed outline of straight edges to the builder's current object.
inline void AddOutline(CPolygonObject& polygon, const Polygon& outline)
{
    polygon.BeginOutline();
    polygon.AddPoint(outline.front().x, outline.front().y, 0, -1, nullptr, nullptr);
    for (std::size_t i = 1; i <= outline.size(); ++i) {
        const CPoint2D& p = outline[i % outline.size()];
        polygon.AddLineTo(p.x, p.y, nullptr, nullptr);
    }
    polygon.EndOutline();
}

/// Fills the polygon's objects as a fill object does, through the public entry points: they are evaluated, cut
/// along the splices if any, their regions prepared under the effect chain and the request, and stitched.
inline std::unique_ptr<CStitchFill> FillPolygon(
    CPolygonObject& polygon, CSplices* splices, CSGFillEffects& effects, CSGFillInformation& request, int* counter)
{
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, splices, 0, 0.0, 0, nullptr));
    std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, counter));
    fill->GenerateStitches(&request, &effects);
    return fill;
}

/// Fills objects as `FillPolygon` does: each inner list is one object's outlines.
inline std::unique_ptr<CStitchFill> FillObjects(const std::vector<std::vector<Polygon>>& objects,
    CSGFillEffects& effects, CSGFillInformation& request, int* counter, CSplices* splices = nullptr)
{
    CPolygonObject polygon(1, 1.0);
    for (const std::vector<Polygon>& object : objects) {
        polygon.BeginObject(0, 1);
        for (const Polygon& outline : object)
            AddOutline(polygon, outline);
        polygon.EndObject();
    }
    return FillPolygon(polygon, splices, effects, request, counter);
}

/// A straight direction line by its two ends.
using DirectionLine = std::pair<CPoint2D, CPoint2D>;

/// The lines automatic direction derives for the outlines as one object.
inline std::vector<DirectionLine> DeriveDirectionLines(const std::vector<Polygon>& outlines)
{
    CDirectionLines lines;
    lines.SetAutoStitchDirection(CDirectionLines::kDeriveDirection);
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, 1);
    for (const Polygon& outline : outlines)
        AddOutline(polygon, outline);
    polygon.EndObject();
    std::unique_ptr<CPolygonIterator> regions(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, nullptr));
    std::unique_ptr<CStitchFill> fill(CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, nullptr));
    std::unique_ptr<CPolygonIterator> derived(fill->GetDirectionLines());
    effects.PopTransformation();
    std::vector<DirectionLine> result;
    if (derived->GetNumObjects() > 0)
        for (int l = 0; l < derived->GetNumOutlines(0); ++l) {
            DirectionLine line;
            derived->GetPoint(0, l, 0, line.first.x, line.first.y, nullptr, nullptr, nullptr, nullptr);
            derived->GetPoint(0, l, 1, line.second.x, line.second.y, nullptr, nullptr, nullptr, nullptr);
            result.push_back(line);
        }
    return result;
}

/// Adds each straight line as a direction line of its own.
inline void AddDirectionLines(CDirectionLines& lines, const std::vector<DirectionLine>& along)
{
    for (const auto& [a, b] : along) {
        lines.BeginDirectionLine(0);
        lines.AddPoint(a.x, a.y);
        lines.AddPoint(b.x, b.y);
        lines.EndDirectionLine();
    }
}

/// Adds each straight cut as a splice of its own, numbered from one.
inline void AddStraightSplices(CSplices& splices, const std::vector<DirectionLine>& cuts)
{
    int number = 1;
    for (const auto& [from, to] : cuts) {
        splices.BeginSplice(number++, 0);
        splices.AddPoint(from.x, from.y, 1, -1);
        splices.AddLineTo(to.x, to.y);
        splices.EndSplice();
    }
}

/// A straight cut through the middle of the outlines' bounds, `degrees` from the x axis, reaching past them.
inline DirectionLine CutThroughMiddle(const std::vector<Polygon>& outlines, double degrees)
{
    double left = outlines.front().front().x;
    double right = left;
    double bottom = outlines.front().front().y;
    double top = bottom;
    for (const Polygon& outline : outlines)
        for (const CPoint2D& p : outline) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
    const CPoint2D middle{(left + right) / 2.0, (bottom + top) / 2.0};
    const double reach = std::hypot(right - left, top - bottom);
    const double angle = degrees * std::numbers::pi / 180.0;
    const CPoint2D along{reach * std::cos(angle), reach * std::sin(angle)};
    return {middle - along, middle + along};
}

/// Fills the outlines as one object along the given direction lines, cut along the straight splices if any, as a
/// fill object does.
inline std::unique_ptr<CStitchFill> FillAlongLines(const std::vector<Polygon>& outlines,
    const std::vector<DirectionLine>& along, CSGFillInformation& request, const std::vector<DirectionLine>& cuts = {})
{
    CDirectionLines lines;
    AddDirectionLines(lines, along);
    CSGFillEffects effects;
    effects.PushTransformation(&lines);
    CSplices splices;
    AddStraightSplices(splices, cuts);
    int counter = 1;
    return FillObjects({outlines}, effects, request, &counter, cuts.empty() ? nullptr : &splices);
}

/// Fills the outlines as one fill object does, rows along the direction line on a grid through `level`, entering
/// at the outer outline's first point and leaving at its middle point, as a user's entry and exit points on the
/// outline do; the longest stitch is 70 units unless `setUp`, which may change the request, says otherwise.
inline std::unique_ptr<CStitchFill> FillFromOutlinePoints(const std::vector<Polygon>& outlines,
    const DirectionLine& along, CPoint2D level = {}, const std::function<void(CSGFillInformation&)>& setUp = {})
{
    CDirectionLines lines;
    AddDirectionLines(lines, {along});
    CSGFillEffects effects;
    effects.SetLevel(level.x, level.y);
    effects.PushTransformation(&lines);
    CSGFillInformation request;
    request.GetFilterParams()->MaxStitchLength = 70.0;
    if (setUp)
        setUp(request);
    const Polygon& outer = outlines.front();
    request.SetEntryPoint(outer.front().x, outer.front().y);
    request.SetExitPoint(outer[outer.size() / 2].x, outer[outer.size() / 2].y);
    int counter = 1;
    return FillObjects({outlines}, effects, request, &counter);
}

/// Draws polylines (blue) over the outlines (red) into CORVANTIA_RENDER_DIR/fill-NAME.png when that variable is
/// set.
inline void RenderPolylines(
    const std::string& name, const std::vector<Polygon>& outlines, const std::vector<std::vector<CPoint2D>>& polylines)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder)
        return;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Polygon& poly : outlines)
        for (const CPoint2D& p : poly) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    const double scale = 700.0 / std::max(1.0, std::max(maxX - minX, maxY - minY));
    Picture picture(760, 760, 0xffffffff);
    auto line = [&](CPoint2D a, CPoint2D b, std::uint32_t colour) {
        const int n = static_cast<int>(a.Distance(b) * scale) + 1;
        for (int i = 0; i <= n; ++i) {
            const CPoint2D p = a + (b - a) * (static_cast<double>(i) / n);
            const int px = static_cast<int>(30 + (p.x - minX) * scale);
            const int py = static_cast<int>(730 - (p.y - minY) * scale);
            if (picture.Contains(px, py))
                picture.SetPixel(px, py, colour);
        }
    };
    for (const Polygon& poly : outlines)
        for (std::size_t i = 0; i < poly.size(); ++i)
            line(poly[i], poly[(i + 1) % poly.size()], 0xffd02020);
    for (const std::vector<CPoint2D>& polyline : polylines)
        for (std::size_t i = 1; i < polyline.size(); ++i)
            line(polyline[i - 1], polyline[i], 0xff2040a0);
    WritePng(picture, std::string(folder) + "/fill-" + name + ".png");
}

/// Draws the stitches (blue) over the outlines (red) into CORVANTIA_RENDER_DIR/fill-NAME.png when that
/// variable is set.
inline void Render(const std::string& name, const std::vector<Polygon>& outlines, const std::vector<CPoint2D>& stitches)
{
    RenderPolylines(name, outlines, {stitches});
}

} // namespace corvantia::fixtures
