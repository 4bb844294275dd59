#pragma once

#include "geometry/points/Point2D.h"

#include <map>
#include <utility>
#include <vector>

namespace corvantia {

/// A set of whole-point cells, kept as sorted runs per row: a cell (x, y) belongs to a shape when the cell's
/// centre (x + 0.5, y + 0.5) does. Used to tell whether one hoop shape lies within another.
class PixelRegion {
public:
    PixelRegion() = default;

    /// Cells from left to right (exclusive) and top to bottom (exclusive), corners in any order.
    static PixelRegion Rectangle(int left, int top, int right, int bottom);
    /// The ellipse inscribed in the rectangle.
    static PixelRegion Ellipse(int left, int top, int right, int bottom);
    /// A closed polygon filled by the winding rule.
    static PixelRegion Polygon(const std::vector<IntPoint>& outline);

    PixelRegion Intersect(const PixelRegion& other) const;
    bool IsEmpty() const { return m_rows.empty(); }
    bool Contains(int x, int y) const;

    friend bool operator==(const PixelRegion&, const PixelRegion&) = default;

private:
    using Runs = std::vector<std::pair<int, int>>;

    void AddRow(int y, Runs runs);

    std::map<int, Runs> m_rows;
};

} // namespace corvantia
