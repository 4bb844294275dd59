#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

/// An area of the design plane bounded by closed polygons, such as the loop a lasso drags: the area a point lies
/// in is told by the crossings of the polygons' edges on a ray from the point, by the odd-even rule (a hole where
/// two polygons overlap) or the winding rule. Points on an edge count as inside.
class CRegion2D {
public:
    enum class FillRule { OddEven, Winding };

    CRegion2D() = default;
    explicit CRegion2D(std::vector<CPoint2D> polygon, FillRule rule = FillRule::OddEven);

    /// Adds a polygon; it closes from its last point back to its first. Fewer than three points bound nothing.
    void AddPolygon(std::vector<CPoint2D> polygon);
    void SetFillRule(FillRule rule) { m_rule = rule; }
    FillRule GetFillRule() const { return m_rule; }
    bool IsEmpty() const { return m_polygons.empty(); }
    const std::vector<std::vector<CPoint2D>>& Polygons() const { return m_polygons; }

    bool Contains(const CPoint2D& point) const;

private:
    std::vector<std::vector<CPoint2D>> m_polygons;
    FillRule m_rule = FillRule::OddEven;
};

} // namespace corvantia
