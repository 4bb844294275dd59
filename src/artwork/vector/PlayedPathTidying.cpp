#include "artwork/vector/VectorConversion.h"

#include "geometry/curves/Bezier.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Steps at which the cubic of two control points is followed for lengths and inside tests.
constexpr int kCurveSteps = 16;
/// A single-contour fill thinner than this (area over length) beside lines is a retraced sliver.
constexpr double kSliverRatio = 0.2;
constexpr double kLeastFillArea = 1.0;
constexpr std::size_t kLeastFillPoints = 3;

using Points = std::vector<ContourPoint>;

/// The contours of a flat point list, each as a polyline with its cubics followed: a contour starts at the first
/// point and at every part start, and two control points between anchors make a cubic.
std::vector<std::vector<CPoint2D>> FlattenedContours(const Points& points)
{
    std::vector<std::vector<CPoint2D>> contours;
    std::vector<CPoint2D> controls;
    for (const ContourPoint& point : points) {
        if (point.kind == PointKind::BezierHandle) {
            controls.push_back(point.position);
            continue;
        }
        if (contours.empty() || IsPartStartKind(point.kind)) {
            contours.emplace_back();
            controls.clear();
        }
        std::vector<CPoint2D>& contour = contours.back();
        if (controls.size() >= 2 && !contour.empty()) {
            const CubicBezier cubic{contour.back(), controls.front(), controls.back(), point.position};
            for (int step = 1; step < kCurveSteps; ++step)
                contour.push_back(CubicPointAt(cubic, static_cast<double>(step) / kCurveSteps));
        }
        controls.clear();
        contour.push_back(point.position);
    }
    return contours;
}

double PolylineLength(const std::vector<CPoint2D>& line)
{
    double length = 0.0;
    for (std::size_t i = 1; i < line.size(); ++i)
        length += PointDistance(line[i - 1], line[i]);
    return length;
}

double ClosedArea(const std::vector<CPoint2D>& contour)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const CPoint2D& a = contour[i];
        const CPoint2D& b = contour[(i + 1) % contour.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::abs(sum / 2.0);
}

bool InsideContours(const std::vector<std::vector<CPoint2D>>& contours, const CPoint2D& p)
{
    bool inside = false;
    for (const auto& contour : contours)
        for (std::size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
            const CPoint2D& a = contour[i];
            const CPoint2D& b = contour[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    return inside;
}

int ContourStarts(const Points& points)
{
    return static_cast<int>(
        std::count_if(points.begin(), points.end(), [](const ContourPoint& p) { return IsPartStartKind(p.kind); }));
}

/// Whether the line runs over the fill's contour points: its points meet the fill's in turn, starting again at
/// the line's first point on every contour of the fill, for all but at most one of the line's points.
bool RunsOverContour(const ImportedPath& line, const ImportedPath& fill)
{
    if (line.points.empty())
        return false;
    std::size_t next = 0;
    std::size_t matched = 0;
    for (const ContourPoint& point : fill.points) {
        if (IsPartStartKind(point.kind))
            next = 0;
        if (next < line.points.size() && line.points[next].position == point.position) {
            ++next;
            matched = std::max(matched, next);
        }
    }
    return matched + 1 >= line.points.size();
}

bool IsSliver(const ImportedPath& fill, bool lineSeen)
{
    if (fill.points.size() < kLeastFillPoints)
        return true;
    if (ContourStarts(fill.points) >= 2)
        return false;
    const auto contours = FlattenedContours(fill.points);
    const double area = contours.empty() ? 0.0 : ClosedArea(contours.front());
    double length = 0.0;
    for (const auto& contour : contours)
        length += PolylineLength(contour);
    return length == 0.0 || area < kLeastFillArea || (lineSeen && area / length < kSliverRatio);
}

bool IsUnfilledFill(const ImportedPath& path)
{
    return path.IsFill() && path.fillColor == ImportedPath::kNoColor;
}

bool HoldsAllPoints(const std::vector<std::vector<CPoint2D>>& outer, const ImportedPath& candidate)
{
    return !candidate.points.empty()
        && std::all_of(candidate.points.begin(), candidate.points.end(),
            [&](const ContourPoint& p) { return InsideContours(outer, p.position); });
}

void AdoptAsHole(ImportedPath& fill, const ImportedPath& hole)
{
    for (std::size_t i = 0; i < hole.points.size(); ++i) {
        ContourPoint point = hole.points[i];
        if (i == 0)
            point.kind = PointKind::OutlineStart;
        fill.points.push_back(point);
    }
}

} // namespace

void CVectorConversion::MergeRetracedOutlines()
{
    std::vector<bool> dropped(m_paths.size(), false);
    ImportedPath* fill = nullptr;
    bool fillTookLine = false;
    bool lineSeen = false;
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        ImportedPath& path = *m_paths[i];
        if (path.IsFill()) {
            dropped[i] = IsSliver(path, lineSeen);
            fill = &path;
            fillTookLine = false;
            continue;
        }
        lineSeen = true;
        if (fill && RunsOverContour(path, *fill)) {
            if (!fillTookLine) {
                fill->lineColor = path.lineColor;
                fill->lineWidth = path.lineWidth;
                fillTookLine = true;
            }
            dropped[i] = true;
        } else {
            fill = nullptr;
        }
    }
    std::size_t index = 0;
    std::erase_if(m_paths, [&](const std::unique_ptr<ImportedPath>&) { return dropped[index++]; });
}

void CVectorConversion::TidyPlayedObjects()
{
    // Lines that continue the line before them join it.
    PathList joined;
    for (auto& path : m_paths) {
        ImportedPath* previous = joined.empty() ? nullptr : joined.back().get();
        if (previous && !previous->IsFill() && !path->IsFill() && !previous->points.empty() && !path->points.empty()
            && path->points.front().position == previous->points.back().position) {
            previous->points.insert(previous->points.end(), path->points.begin() + 1, path->points.end());
            continue;
        }
        joined.push_back(std::move(path));
    }
    m_paths = std::move(joined);

    // Unfilled shapes that lie wholly inside the unfilled shape next to them become its holes.
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        if (!IsUnfilledFill(*m_paths[i]))
            continue;
        const auto outer = FlattenedContours(m_paths[i]->points);
        while (i > 0 && IsUnfilledFill(*m_paths[i - 1]) && HoldsAllPoints(outer, *m_paths[i - 1])) {
            AdoptAsHole(*m_paths[i], *m_paths[i - 1]);
            m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(i - 1));
            --i;
        }
        while (i + 1 < m_paths.size() && IsUnfilledFill(*m_paths[i + 1]) && HoldsAllPoints(outer, *m_paths[i + 1])) {
            AdoptAsHole(*m_paths[i], *m_paths[i + 1]);
            m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
    }
}

} // namespace corvantia
