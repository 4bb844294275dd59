/*
 * Gives imported paths their geometry: moving them, measuring them, flattening them to polylines
 * and turning loose control points into handles. A segment is a cubic when the point before it has
 * an out handle or its own point has an in handle, and a straight line otherwise.
 * ImportedPathBuilder sets these handles while points arrive in order, and FoldControlPoints runs
 * a finished flat list through it.
 */
#include "artwork/vector/ImportedPath.h"

#include "geometry/curves/Bezier.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/GeneralTransformation.h"

#include <algorithm>

namespace corvantia {

namespace {

/// Steps at which a cubic is sampled for its bounds: close enough for placing a drawing.
constexpr int kBoundsSteps = 16;

// While empty is set the old contents of rect are ignored, so the caller need not initialise it.
// The member order is left, right, top, bottom.
void Unite(CRect2D& rect, bool& empty, const CPoint2D& p)
{
    if (empty) {
        rect = {p.x, p.x, p.y, p.y};
        empty = false;
        return;
    }
    rect.left = std::min(rect.left, p.x);
    rect.right = std::max(rect.right, p.x);
    rect.top = std::min(rect.top, p.y);
    rect.bottom = std::max(rect.bottom, p.y);
}

} // namespace

void ImportedPath::Transform(const CGeneralTransformation& transformation)
{
    for (ContourPoint& point : points) {
        transformation.TransformPoint(point.position);
        if (point.in)
            transformation.TransformPoint(*point.in);
        if (point.out)
            transformation.TransformPoint(*point.out);
    }
}

void ImportedPath::UniteBounds(CRect2D& rect, bool& empty) const
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ContourPoint& point = points[i];
        // A part start has no segment leading to it, so no curve is sampled across the gap between
        // two parts.
        const ContourPoint* previous = i > 0 && !IsPartStartKind(point.kind) ? &points[i - 1] : nullptr;
        if (previous && (previous->out || point.in)) {
            // A missing handle falls back to its own end point. The 15 inner samples, at 1/16 to
            // 15/16, leave out both ends, which are added as points.
            const CubicBezier cubic{previous->position, previous->out.value_or(previous->position),
                point.in.value_or(point.position), point.position};
            for (int step = 1; step < kBoundsSteps; ++step)
                Unite(rect, empty, CubicPointAt(cubic, static_cast<double>(step) / kBoundsSteps));
        }
        Unite(rect, empty, point.position);
    }
}

std::vector<std::vector<CPoint2D>> ImportedPath::Polylines() const
{
    std::vector<std::vector<CPoint2D>> lines;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ContourPoint& point = points[i];
        // The first point opens a line whatever its kind, so a path without a part start still
        // gives one polyline.
        if (lines.empty() || IsPartStartKind(point.kind))
            lines.emplace_back();
        // A line that already has points proves that i is above 0 and that the point before
        // belongs to the same contour.
        const ContourPoint* previous = lines.back().empty() ? nullptr : &points[i - 1];
        if (previous && (previous->out || point.in)) {
            const CubicBezier cubic{previous->position, previous->out.value_or(previous->position),
                point.in.value_or(point.position), point.position};
            for (int step = 1; step < kBoundsSteps; ++step)
                lines.back().push_back(CubicPointAt(cubic, static_cast<double>(step) / kBoundsSteps));
        }
        lines.back().push_back(point.position);
    }
    return lines;
}

void FoldControlPoints(ImportedPath& path)
{
    // A path without loose control points is left as it is. Rebuilding would lose handles already
    // set, as just position and kind are passed on.
    if (std::none_of(path.points.begin(), path.points.end(),
            [](const ContourPoint& p) { return p.kind == PointKind::BezierHandle; }))
        return;
    std::vector<ContourPoint> flat = std::move(path.points);
    // A moved-from vector has no guaranteed contents, and the builder appends to this one.
    path.points.clear();
    ImportedPathBuilder builder(path);
    for (const ContourPoint& point : flat)
        builder.Add(point.position, point.kind);
}

void ImportedPathBuilder::Retarget(ImportedPath& path)
{
    m_path = &path;
    // Control points waiting for their end point belong to the old path and are dropped.
    m_controls.clear();
}

void ImportedPathBuilder::Add(const CPoint2D& point, int kind)
{
    // Control points wait here until the next real point arrives; any left after the last one are
    // not used.
    if (kind == PointKind::BezierHandle) {
        m_controls.push_back(point);
        return;
    }
    ContourPoint added{point, static_cast<short>(kind), {}, {}};
    std::vector<ContourPoint>& points = m_path->points;
    // For corner A, handles H1 and H2, corner B, A gets H1 as out and B gets H2 as in. A single
    // control point, or controls before a part start, are dropped and the segment stays straight.
    if (m_controls.size() >= 2 && !points.empty() && !IsPartStartKind(kind)) {
        points.back().out = m_controls.front();
        added.in = m_controls.back();
    }
    m_controls.clear();
    points.push_back(added);
}

} // namespace corvantia
