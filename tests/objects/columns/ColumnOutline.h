#pragma once

#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"

#include <algorithm>
#include <vector>

namespace corvantia::testing {

/// How far a point lies outside a column's outline (0 inside): the outline runs along the first rail's
/// outline points and back along the second's.
inline double OutsideColumn(const CColumn& column, const CPoint2D& p)
{
    std::vector<CPoint2D> polygon;
    for (const DigitizePt& q : column.m_outlinePts1)
        polygon.push_back(q.GetPoint());
    for (auto it = column.m_outlinePts2.rbegin(); it != column.m_outlinePts2.rend(); ++it)
        polygon.push_back(it->GetPoint());
    bool inside = false;
    double nearest = 1e300;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const CPoint2D& a = polygon[i];
        const CPoint2D& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
        CPoint2D foot;
        nearest = std::min(nearest, PointToSegmentDistance(a, b, p, foot));
    }
    return inside ? 0.0 : nearest;
}

/// The positions of a computed outline.
inline std::vector<CPoint2D> Outline(const DigitizePtArray& outline)
{
    std::vector<CPoint2D> points;
    for (const DigitizePt& p : outline)
        points.push_back(p.GetPoint());
    return points;
}

/// The distance from a point to the nearest segment of a polyline.
inline double DistanceToPolyline(const std::vector<CPoint2D>& line, const CPoint2D& p)
{
    double best = 1e300;
    CPoint2D foot;
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, PointToSegmentDistance(line[i - 1], line[i], p, foot));
    return best;
}

} // namespace corvantia::testing
