#include "geometry/points/Region2D.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr std::size_t kFewestCorners = 3;
/// How near an edge a point may lie, in design units, and still count as lying on it.
constexpr double kOnEdge = 1e-9;

bool OnSegment(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (std::fabs(cross) > kOnEdge * std::max(1.0, a.Distance(b)))
        return false;
    return p.x >= std::min(a.x, b.x) - kOnEdge && p.x <= std::max(a.x, b.x) + kOnEdge
        && p.y >= std::min(a.y, b.y) - kOnEdge && p.y <= std::max(a.y, b.y) + kOnEdge;
}

} // namespace

CRegion2D::CRegion2D(std::vector<CPoint2D> polygon, FillRule rule) : m_rule(rule)
{
    AddPolygon(std::move(polygon));
}

void CRegion2D::AddPolygon(std::vector<CPoint2D> polygon)
{
    if (polygon.size() >= kFewestCorners)
        m_polygons.push_back(std::move(polygon));
}

bool CRegion2D::Contains(const CPoint2D& point) const
{
    int winding = 0;
    int crossings = 0;
    for (const std::vector<CPoint2D>& polygon : m_polygons) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const CPoint2D& a = polygon[i];
            const CPoint2D& b = polygon[(i + 1) % polygon.size()];
            if (OnSegment(point, a, b))
                return true;
            // An edge counts where it passes the point's height, half open so that a corner on the ray counts once.
            const bool upward = a.y <= point.y && b.y > point.y;
            const bool downward = b.y <= point.y && a.y > point.y;
            if (!upward && !downward)
                continue;
            const double x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x <= point.x)
                continue;
            ++crossings;
            winding += upward ? 1 : -1;
        }
    }
    return m_rule == FillRule::OddEven ? (crossings % 2) != 0 : winding != 0;
}

} // namespace corvantia
