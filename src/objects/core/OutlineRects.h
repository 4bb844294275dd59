#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/points/Rect2D.h"

#include <vector>

namespace corvantia {

class DigitizePt;

// Rectangles of design objects point y upward: a normalised rectangle has left <= right and top >= bottom.

/// The rectangle with its sides in order.
CRect2D Normalized(const CRect2D& rect);

/// Whether every side is zero: the empty answer of objects without a rectangle.
bool IsAllZero(const CRect2D& rect);

/// The rectangle moved out by the amount on every side.
CRect2D Grown(const CRect2D& rect, double by);

/// Opens a flat rectangle by at least 5 (or n) on each flat side, then grows it by 2n on every side.
void InflateEmptyRect(CRect2D& rect, int n);

/// Bounds of the points with each coordinate truncated to whole units; the all-zero rectangle when there
/// are none.
CRect2D TruncatedBounds(const std::vector<DigitizePt>& points);

/// Union of normalised rectangles, empty until the first one is added.
class RectUnion {
public:
    void Add(const CRect2D& rect);
    bool Any() const { return m_any; }
    /// The union, or the all-zero rectangle when nothing was added.
    CRect2D Get() const { return m_rect; }

private:
    CRect2D m_rect;
    bool m_any = false;
};

/// Distance of p from the line through a and b (from a itself when a and b coincide).
double DistanceToLine(IntPoint a, IntPoint b, IntPoint p);

} // namespace corvantia
