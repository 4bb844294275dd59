#include "geometry/transform/RailSurface.h"

#include "geometry/paths/MeasuredPath.h"
#include "geometry/transform/AffineTransformation.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

using DPoint = CTransformation::DPoint;

/// The surface is made this many times as tall, in space, as the rails' extent on the picture.
constexpr double kSurfaceScale = 8.0;
/// Every section is sampled at twice as many positions as the longer rail has points, and at least at this many.
constexpr int kLeastSamplePoints = 100;
constexpr int kSamplesPerPoint = 2;
/// Samples in one edge at most: rails of many corners would otherwise ask for a number that grows with the
/// square of their length.
constexpr int kMostSamples = 400000;
/// A sample whose point on a rail moves less than this from the last one adds nothing and is left out.
constexpr double kStandingStill = 0.00001;
/// Where the first sample's predecessor is taken, as a share of the first section.
constexpr double kLeadIn = 0.01;
/// Design units per inch, against the 72 pixels an inch of a picture seen by the outlines' reconstruction.
constexpr double kOutlinePixelScale = 254.0 / 72.0;
/// The focus the outlines' reconstruction starts from; every reconstruction ends at `RailSurface::kFocus`.
constexpr double kOutlineStartFocus = 50.0;

/// One pair of sections of the two rails, as arc lengths.
struct SectionPair {
    double startA;
    double lengthA;
    double startB;
    double lengthB;
};

struct Vec {
    double x;
    double y;
    double z;
    Vec Scaled(double f) const { return {x * f, y * f, z * f}; }
    double Dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
};

Vec UnitTowards(const CPoint2D& p, double focus)
{
    const double length = std::sqrt(p.x * p.x + p.y * p.y + focus * focus);
    return {p.x / length, p.y / length, focus / length};
}

DPoint Stored(const Vec& v)
{
    // The edges are kept in single precision.
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

std::vector<TypedPoint> ToPixels(std::span<const TypedPoint> rail, const CAffineTransformation& toPixels)
{
    std::vector<TypedPoint> mapped(rail.begin(), rail.end());
    for (TypedPoint& p : mapped)
        toPixels.TransformPoint(p.point);
    return mapped;
}

/// The larger of the x and the y extent of both rails together.
double Extent(const std::vector<TypedPoint>& a, const std::vector<TypedPoint>& b)
{
    CPoint2D low = a.front().point;
    CPoint2D high = low;
    for (const std::vector<TypedPoint>* rail : {&a, &b})
        for (const TypedPoint& p : *rail) {
            low = {std::min(low.x, p.point.x), std::min(low.y, p.point.y)};
            high = {std::max(high.x, p.point.x), std::max(high.y, p.point.y)};
        }
    return std::max(high.x - low.x, high.y - low.y);
}

/// Whether the rails pair section by section: they have as many sections.
bool PairsBySection(const CMeasuredPath& a, const CMeasuredPath& b)
{
    return a.GetSectionCount() > 0 && a.GetSectionCount() == b.GetSectionCount();
}

std::vector<SectionPair> PairSections(const CMeasuredPath& a, const CMeasuredPath& b, bool bySection)
{
    std::vector<SectionPair> pairs;
    if (bySection) {
        for (int k = 0; k < a.GetSectionCount(); ++k) {
            const double startA = a.GetLength(a.GetKeyIndex(k));
            const double startB = b.GetLength(b.GetKeyIndex(k));
            pairs.push_back({startA, a.GetLength(a.GetKeyIndex(k + 1)) - startA, startB,
                b.GetLength(b.GetKeyIndex(k + 1)) - startB});
        }
        return pairs;
    }
    pairs.push_back({0.0, a.GetTotalLength(), 0.0, b.GetTotalLength()});
    return pairs;
}

double SpatialLength(const std::vector<DPoint>& curve)
{
    double length = 0.0;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const double dx = curve[i].x - curve[i - 1].x;
        const double dy = curve[i].y - curve[i - 1].y;
        const double dz = curve[i].z - curve[i - 1].z;
        length += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return length;
}

/// Samples both rails in step and lifts every pair of points into space, so that the two stand the surface's
/// height apart and their depths keep the rails' length ratio.
class SurfaceSampler {
public:
    SurfaceSampler(const CMeasuredPath& a, const CMeasuredPath& b, double height, RailSurface& out)
        : m_a(a), m_b(b), m_height(height), m_ratio(a.GetTotalLength() / b.GetTotalLength()), m_out(out)
    {
    }

    void Run(const std::vector<SectionPair>& sections, int samples, bool recordCorners)
    {
        m_out.upper.clear();
        m_out.lower.clear();
        m_out.corners.clear();
        const std::size_t capacity = sections.size() * static_cast<std::size_t>(samples + 1);
        m_out.upper.reserve(capacity);
        m_out.lower.reserve(capacity);
        const SectionPair& first = sections.front();
        m_previousA = PointA(first.startA + kLeadIn * first.lengthA);
        m_previousB = PointB(first.startB + kLeadIn * first.lengthB);
        for (const SectionPair& section : sections) {
            const int start = static_cast<int>(m_out.upper.size());
            bool startStored = false;
            for (int i = 0; i <= samples; ++i) {
                const double f = static_cast<double>(i) / samples;
                const bool stored = Sample(
                    PointA(section.startA + f * section.lengthA), PointB(section.startB + f * section.lengthB));
                if (i == 0)
                    startStored = stored;
            }
            // A section whose first sample repeats the last one of the section before starts at that sample.
            if (recordCorners)
                m_out.corners.push_back(startStored || start == 0 ? start : start - 1);
        }
        if (recordCorners && !m_out.upper.empty())
            m_out.corners.push_back(static_cast<int>(m_out.upper.size()) - 1);
    }

private:
    CPoint2D PointA(double d) { return m_a.GetPointAtDistance(d, m_hintA, &m_hintA); }
    CPoint2D PointB(double d) { return m_b.GetPointAtDistance(d, m_hintB, &m_hintB); }

    /// Answers whether the pair was kept.
    bool Sample(const CPoint2D& pa, const CPoint2D& pb)
    {
        if (pa.Distance(m_previousA) < kStandingStill || pb.Distance(m_previousB) < kStandingStill)
            return false;
        const Vec u = UnitTowards(pa, RailSurface::kFocus);
        const Vec w = UnitTowards(pb, RailSurface::kFocus);
        const double along = (u.z / w.z) * m_ratio;
        const double spread = along * along + 1.0 - 2.0 * along * u.Dot(w);
        // Rails that meet at a point seen straight on leave no room between the edges there.
        if (!(spread > 0.0))
            return false;
        const double t = std::sqrt(m_height * m_height / spread);
        m_out.upper.push_back(Stored(u.Scaled(t)));
        m_out.lower.push_back(Stored(w.Scaled(t * along)));
        m_previousA = pa;
        m_previousB = pb;
        return true;
    }

    const CMeasuredPath& m_a;
    const CMeasuredPath& m_b;
    const double m_height;
    const double m_ratio;
    RailSurface& m_out;
    int m_hintA = 0;
    int m_hintB = 0;
    CPoint2D m_previousA;
    CPoint2D m_previousB;
};

} // namespace

bool BuildRailSurface(std::span<const TypedPoint> upper, std::span<const TypedPoint> lower, const CRect2D& window,
    const CAffineTransformation& toPixels, bool perSegment, RailSurface& surface)
{
    if (upper.size() < 2 || lower.size() < 2)
        return false;
    const std::vector<TypedPoint> pixelsA = ToPixels(upper, toPixels);
    const std::vector<TypedPoint> pixelsB = ToPixels(lower, toPixels);
    const double extent = Extent(pixelsA, pixelsB);
    CMeasuredPath pathA;
    CMeasuredPath pathB;
    pathA.Build(pixelsA, false);
    pathB.Build(pixelsB, false);
    const double windowHeight = std::abs(window.bottom - window.top) * std::abs(toPixels.GetScaleY());
    const double windowWidth = std::abs(toPixels.GetScaleX()) * std::abs(window.right - window.left);
    const double larger = std::max(windowHeight, windowWidth);
    // Without a length on either rail, a window or an extent there is nothing to stand in space.
    if (!(pathA.GetTotalLength() > 0.0 && pathB.GetTotalLength() > 0.0 && larger > 0.0 && extent > 0.0))
        return false;
    const double scale = kSurfaceScale * extent / larger;
    const double height = windowHeight * scale;
    const double width = windowWidth * scale;

    const bool bySection = perSegment && PairsBySection(pathA, pathB);
    const std::vector<SectionPair> sections = PairSections(pathA, pathB, bySection);
    const int points = std::max({static_cast<int>(upper.size()), static_cast<int>(lower.size()), kLeastSamplePoints});
    const int samples
        = std::max(1, std::min(kSamplesPerPoint * points, kMostSamples / static_cast<int>(sections.size()) - 1));
    SurfaceSampler sampler(pathA, pathB, height, surface);
    sampler.Run(sections, samples, bySection);
    surface.focus = RailSurface::kFocus;
    surface.height = height;
    surface.lengthRatio = (SpatialLength(surface.upper) + SpatialLength(surface.lower)) / 2.0 / width;
    return true;
}

bool BuildBridgeSurface(
    const std::vector<CPoint2D>& second, const std::vector<CPoint2D>& first, const CRect2D& rect, CTransformation& grid)
{
    if (second.size() < 2 || first.size() < 2)
        return false;
    double left = std::trunc(second.front().x);
    double right = left;
    double low = std::trunc(second.front().y);
    double high = low;
    std::vector<TypedPoint> a;
    std::vector<TypedPoint> b;
    for (const auto& [outline, typed] : {std::pair{&second, &a}, std::pair{&first, &b}}) {
        typed->reserve(outline->size());
        for (const CPoint2D& p : *outline) {
            left = std::min(left, std::trunc(p.x));
            right = std::max(right, std::trunc(p.x));
            low = std::min(low, std::trunc(p.y));
            high = std::max(high, std::trunc(p.y));
            typed->push_back({p, PointKind::Corner});
        }
    }
    // The integer mean, as whole design units halve.
    const CPoint2D centre(std::trunc((left + right) / 2.0), std::trunc((low + high) / 2.0));
    CAffineTransformation toPixels;
    toPixels.Translate(-centre.x, -centre.y);
    toPixels.Scale(kOutlinePixelScale, kOutlinePixelScale);
    CRect2D window = rect;
    if (window.left == window.right && window.top == window.bottom)
        window = CRect2D(left, right, low, high);
    RailSurface surface;
    surface.focus = kOutlineStartFocus;
    if (!BuildRailSurface(a, b, window, toPixels, false, surface) || surface.upper.size() < 2)
        return false;
    grid.m_dDepth = surface.focus;
    grid.m_searchMap = toPixels;
    CAffineTransformation toDesign = toPixels;
    toDesign.Invert();
    grid.m_resultMap = toDesign;
    grid.m_second.points = std::move(surface.upper);
    grid.m_first.points = std::move(surface.lower);
    return true;
}

} // namespace corvantia
