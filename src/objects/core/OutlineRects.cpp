/*
 * Rectangle arithmetic for design objects, where y points up and top is therefore the larger
 * value, plus the distance of a point from a line.
 */
#include "objects/core/OutlineRects.h"

#include "platform/numbers/Rounding.h"
#include "stitches/points/DigitizePoint.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace corvantia {

namespace {

/// The least amount by which a flat side is opened.
constexpr int kMinimumOpening = 5;

} // namespace

CRect2D Normalized(const CRect2D& rect)
{
    return {std::min(rect.left, rect.right), std::max(rect.left, rect.right), std::max(rect.top, rect.bottom),
        std::min(rect.top, rect.bottom)};
}

bool IsAllZero(const CRect2D& rect)
{
    return rect.left == 0.0 && rect.right == 0.0 && rect.top == 0.0 && rect.bottom == 0.0;
}

CRect2D Grown(const CRect2D& rect, double by)
{
    return {rect.left - by, rect.right + by, rect.top + by, rect.bottom - by};
}

CRect2D TruncatedBounds(const std::vector<DigitizePt>& points)
{
    if (points.empty())
        return {};
    // The inverted start values make the first point set all four sides.
    int left = INT_MAX, right = INT_MIN, top = INT_MIN, bottom = INT_MAX;
    for (const DigitizePt& point : points) {
        const int x = TruncateToInt(point.GetPoint().x);
        const int y = TruncateToInt(point.GetPoint().y);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::max(top, y);
        bottom = std::min(bottom, y);
    }
    return {
        static_cast<double>(left), static_cast<double>(right), static_cast<double>(top), static_cast<double>(bottom)};
}

void InflateEmptyRect(CRect2D& rect, int n)
{
    // With n = 2 a rectangle flat at x = 100 opens to 95..105 and then grows by 4 to 91..109. Only
    // sides that are exactly equal are opened.
    const int m = std::max(n, kMinimumOpening);
    if (rect.left == rect.right) {
        rect.left -= m;
        rect.right += m;
    }
    if (rect.top == rect.bottom) {
        rect.top += m;
        rect.bottom -= m;
    }
    rect = Grown(rect, 2.0 * n);
}

void RectUnion::Add(const CRect2D& rect)
{
    // The first rectangle replaces the stored one, as a union with the initial zeros would pull in
    // the origin. An all-zero rectangle added here counts like any other.
    if (!m_any) {
        m_rect = rect;
        m_any = true;
        return;
    }
    m_rect.left = std::min(m_rect.left, rect.left);
    m_rect.right = std::max(m_rect.right, rect.right);
    m_rect.top = std::max(m_rect.top, rect.top);
    m_rect.bottom = std::min(m_rect.bottom, rect.bottom);
}

double DistanceToLine(IntPoint a, IntPoint b, IntPoint p)
{
    const double ux = b.x - a.x;
    const double uy = b.y - a.y;
    const double vx = p.x - a.x;
    const double vy = p.y - a.y;
    const double uu = ux * ux + uy * uy;
    // The factor places the foot of the perpendicular and is not clamped, so the line runs on
    // beyond a and b. For a (0,0), b (10,0) and p (3,4) it is 0.3, and the distance is 4.
    const double f = uu == 0.0 ? 0.0 : (ux * vx + uy * vy) / uu;
    return std::hypot(vx - f * ux, vy - f * uy);
}

} // namespace corvantia
