/*
 * Keeps a curve of values over position and reads it by straight-line interpolation. A lookup
 * finds the segment around the position and remembers it, so the next lookup starts its search
 * from there; reading a value therefore changes the object's state.
 */
#include "generator/columns/DensityProfile.h"

#include "stitches/points/DigitizePoint.h"

#include <cfloat>

namespace corvantia {

// Positions arrive in percent and are kept as fractions, 25 as 0.25. Points are added to those
// already held, and with fewer than two in all the result is false, though they stay.
bool CDensityProfile::LoadFromPoints(const std::vector<DigitizePt>& points)
{
    constexpr double kPercent = 0.01;
    for (const DigitizePt& point : points)
        m_points.push_back({point.GetPoint().x * kPercent, point.GetPoint().y});
    return m_points.size() > 1;
}

int CDensityProfile::FindProfileSegment(double t, int& lastSegment) const
{
    const int n = static_cast<int>(m_points.size());
    const int last = n - 1;
    if (n == 0)
        return -1;
    const auto x = [this](int i) { return m_points[static_cast<std::size_t>(i)].x; };
    const bool ascending = x(last) >= x(0);
    const auto beyond = [&](double value, double at) { return ascending ? value > at : value < at; };

    int lo = -1;
    int hi = last;
    const int start = lastSegment;
    if (start >= 0 && start < last) {
        if (!beyond(t, x(start))) {
            // The position lies at or before the remembered point: hunt downwards.
            hi = start;
            // Steps double until the position is bracketed: from point 6 the hunt tries 5, then 3,
            // then runs out below 0.
            int step = 1;
            lo = start - step;
            while (lo >= 0 && !beyond(t, x(lo))) {
                hi = lo;
                step *= 2;
                lo = hi - step;
            }
            if (lo < 0)
                lo = -1;
        } else {
            lo = start;
            int step = 1;
            hi = start + step;
            while (hi < last && beyond(t, x(hi))) {
                lo = hi;
                step *= 2;
                hi = lo + step;
            }
            if (hi > last)
                hi = last;
        }
    }
    // From here the position lies beyond lo and not beyond hi, except that lo = -1 stands for
    // before the first point and hi = last may be untested. The result thus runs from -1 to last -
    // 1.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (beyond(t, x(mid)))
            lo = mid;
        else
            hi = mid;
    }
    lastSegment = lo;
    return lo;
}

double CDensityProfile::ValueAt(double t)
{
    if (m_points.empty())
        return 0.0;
    int i = FindProfileSegment(t, m_lastSegment);
    if (i < 0)
        i = 0;
    const int last = PointCount() - 1;
    if (i >= last)
        return m_points.back().y;
    const CPoint2D& a = m_points[static_cast<std::size_t>(i)];
    const CPoint2D& b = m_points[static_cast<std::size_t>(i + 1)];
    if (b.x == a.x)
        return a.y;
    // Outside the points the end segment is carried on: with (0, 4) and (1, 8), position 1.25
    // gives 9.
    return a.y + (t - a.x) / (b.x - a.x) * (b.y - a.y);
}

void CDensityProfile::GetRange(double& smallest, double& largest) const
{
    // Without points these starting values are the result.
    smallest = DBL_MAX;
    largest = 0.0;
    for (const CPoint2D& point : m_points) {
        if (point.y < smallest)
            smallest = point.y;
        if (point.y > largest)
            largest = point.y;
    }
}

} // namespace corvantia
