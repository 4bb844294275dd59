#include "geometry/paths/MeasuredPath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Below this length a segment counts as a point: its midpoint stands for every position on it.
constexpr double kZeroSegment = 0.000001;
/// Below this length a section gives vertices the fraction 0.
constexpr double kZeroSection = 0.00001;

bool IsNodeKind(int type)
{
    return IsPointKindGroupA(type) || type == PointKind::Curve;
}

} // namespace

CMeasuredPath::CMeasuredPath(std::span<const TypedPoint> points)
{
    Build(points, false);
}

void CMeasuredPath::TakePoints(std::span<const TypedPoint> points)
{
    Clear();
    m_points.reserve(points.size());
    m_types.reserve(points.size());
    for (const TypedPoint& p : points) {
        m_points.push_back(p.point);
        m_types.push_back(p.type);
    }
    RecomputeLengths();
}

void CMeasuredPath::Build(std::span<const TypedPoint> points, bool negated)
{
    TakePoints(points);
    const int sign = negated ? -1 : 1;
    const int last = GetPointCount() - 1;
    for (int i = 0; i <= last; ++i) {
        const int type = m_types[i];
        if (IsPointKindGroupA((type * sign) & 0xFFFF) || type == PointKind::Curve * sign || i == 0 || i == last
            || type == PointKind::ArcPoint * sign)
            m_keys.push_back(i);
    }
}

void CMeasuredPath::BuildAtNodes(std::span<const TypedPoint> points)
{
    TakePoints(points);
    for (int i = 0; i < GetPointCount(); ++i) {
        if (IsNodeKind(m_types[i]))
            m_keys.push_back(i);
    }
}

int CMeasuredPath::Recompute()
{
    m_keys.clear();
    for (int i = 0; i < GetPointCount(); ++i) {
        if (IsNodeKind(m_types[i]))
            m_keys.push_back(i);
    }
    RecomputeLengths();
    return std::max(0, GetPointCount() - 1);
}

void CMeasuredPath::RecomputeLengths()
{
    m_lengths.assign(m_points.size(), 0.0);
    for (std::size_t i = 1; i < m_points.size(); ++i)
        m_lengths[i]
            = m_lengths[i - 1] + std::hypot(m_points[i].x - m_points[i - 1].x, m_points[i].y - m_points[i - 1].y);
}

void CMeasuredPath::Clear()
{
    m_cachedSegment = 0;
    m_points.clear();
    m_lengths.clear();
    m_keys.clear();
    m_types.clear();
}

bool CMeasuredPath::IsKeyVertex(int vertex) const
{
    return std::binary_search(m_keys.begin(), m_keys.end(), vertex);
}

double CMeasuredPath::GetSectionLength(int section) const
{
    return m_lengths.at(m_keys.at(section + 1)) - m_lengths.at(m_keys.at(section));
}

bool CMeasuredPath::IsClosed() const
{
    return m_points.size() >= 2 && m_points.back() == m_points.front();
}

int CMeasuredPath::FindSegment(double distance, int hint) const
{
    const int count = GetPointCount();
    if (count == 0)
        return m_cachedSegment = -1;
    const bool ascending = m_lengths.front() <= m_lengths.back();
    const auto before
        = [&](int vertex) { return ascending ? distance < m_lengths[vertex] : distance > m_lengths[vertex]; };
    if (before(0))
        return m_cachedSegment = -1;
    const int last = count - 1;
    if (!before(last))
        return m_cachedSegment = last;

    // Here lengths[lo] is not past the distance and lengths[hi] is.
    int lo = 0;
    int hi = last;
    hint = std::max(hint, 0);
    if (hint < last) {
        if (before(hint)) {
            hi = hint;
            for (int step = 1;; step *= 2) {
                lo = std::max(hint - step, 0);
                if (lo == 0 || !before(lo))
                    break;
                hi = lo;
            }
        } else {
            lo = hint;
            for (int step = 1;; step *= 2) {
                hi = std::min(hint + step, last);
                if (hi == last || before(hi))
                    break;
                lo = hi;
            }
        }
    }
    while (hi - lo > 1) {
        const int middle = lo + (hi - lo) / 2;
        if (before(middle))
            hi = middle;
        else
            lo = middle;
    }
    return m_cachedSegment = lo;
}

CPoint2D CMeasuredPath::PointInSegment(int segment, double distance) const
{
    if (segment == -1)
        return m_points.at(0);
    if (segment == GetPointCount() - 1)
        return m_points.at(segment);
    const CPoint2D& a = m_points.at(segment);
    const CPoint2D& b = m_points.at(segment + 1);
    const double length = m_lengths[segment + 1] - m_lengths[segment];
    if (std::abs(length) <= kZeroSegment)
        return (a + b) * 0.5;
    return a + (b - a) * ((distance - m_lengths[segment]) / length);
}

CPoint2D CMeasuredPath::GetPointAtDistance(double distance, int hint, int* segment) const
{
    const int found = FindSegment(distance, hint);
    if (segment)
        *segment = found;
    return PointInSegment(found, distance);
}

void CMeasuredPath::SectionOfPosition(double f, int& section, double& fraction) const
{
    const double x = f * GetTotalLength();
    const int lastKey = GetKeyCount() - 1;
    int k = 0;
    for (int i = lastKey; i >= 0; --i) {
        if (m_lengths[m_keys[i]] <= x) {
            k = i;
            break;
        }
    }
    if (k >= lastKey) {
        section = std::max(lastKey - 1, 0);
        fraction = 1.0;
        return;
    }
    const double length = GetSectionLength(k);
    section = k;
    fraction = length > 0.0 ? (x - m_lengths[m_keys[k]]) / length : 0.0;
}

void CMeasuredPath::SectionOfVertex(int vertex, int& section, double& fraction) const
{
    section = 0;
    fraction = 0.0;
    const int lastKey = GetKeyCount() - 1;
    for (int k = 0; k < lastKey && m_keys[k] <= vertex; ++k) {
        section = k;
        if (m_keys[k] == vertex)
            return;
    }
    if (lastKey < 1)
        return;
    const double length = GetSectionLength(section);
    if (length >= kZeroSection)
        fraction = (m_lengths.at(vertex) - m_lengths[m_keys[section]]) / length;
}

CPoint2D CMeasuredPath::PointAtSectionFraction(int section, double fraction, int* vertex, double* distance) const
{
    const int lastKey = GetKeyCount() - 1;
    double arc = m_lengths.at(m_keys.at(section));
    if (section != lastKey)
        arc += fraction * GetSectionLength(section);
    const int segment = FindSegment(arc, GetPointCount());
    if (vertex) {
        *vertex = segment;
        if (fraction == 0.0)
            *vertex = m_keys[section];
        else if (fraction == 1.0 && section < lastKey)
            *vertex = m_keys[section + 1];
    }
    if (distance)
        *distance = arc;
    return PointInSegment(segment, arc);
}

} // namespace corvantia
