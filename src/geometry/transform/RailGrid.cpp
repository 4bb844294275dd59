#include "geometry/transform/RailGrid.h"

#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace corvantia {

namespace {

/// Parameter spans shorter than this are degenerate and interpolate over a nominal span instead.
constexpr double kDegenerateSpan = 0.0001;
constexpr double kNominalSpan = 0.01;
/// The inverse search stops once its bracket along the rails is this narrow.
constexpr double kSearchTolerance = 0.0005;
/// A search that ends this close to either end of the rails has left the band there.
constexpr double kEndMargin = 0.001;
/// The step along the rail to the neighbour that gives the surface normal.
constexpr double kNormalStep = 0.02;
/// The across fraction answered when the two rail points coincide.
constexpr double kNoFraction = 4.0;
/// A point this close to an end rung of the band lies on it.
constexpr double kOnRung = 0.01;

using DPoint = CTransformation::DPoint;

DPoint Lerp(const DPoint& a, const DPoint& b, double w)
{
    return {a.x * (1.0 - w) + b.x * w, a.y * (1.0 - w) + b.y * w, a.z * (1.0 - w) + b.z * w};
}

double Distance3(const DPoint& a, const DPoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

/// The unit vector from a to b in single precision, as the normals are worked out; zero stays zero.
Vector3 UnitDifference(const DPoint& from, const DPoint& to)
{
    float v[3]
        = {static_cast<float>(to.x - from.x), static_cast<float>(to.y - from.y), static_cast<float>(to.z - from.z)};
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f)
        for (float& c : v)
            c /= length;
    return {v[0], v[1], v[2]};
}

/// The distance of p from the infinite line through a and b; from a itself when they coincide.
double DistanceToLine(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const CPoint2D d = b - a;
    const double length = std::hypot(d.x, d.y);
    if (length == 0.0)
        return p.Distance(a);
    return std::abs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / length;
}

/// How far p lies along the direction from `from` to `to`, measured from `to`, as an absolute value.
double DistanceAlong(const CPoint2D& p, const CPoint2D& from, const CPoint2D& to)
{
    const CPoint2D d = to - from;
    const double length = std::hypot(d.x, d.y);
    if (length == 0.0)
        return 0.0;
    return std::abs(((p.x - to.x) * d.x + (p.y - to.y) * d.y) / length);
}

CPoint2D Plane(const DPoint& p)
{
    return {p.x, p.y};
}

/// Whether p lies beyond the rung from a to b, on the side away from `inner`; a point on the rung is not.
bool BeyondRung(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b, const CPoint2D& inner)
{
    const CPoint2D d = b - a;
    const double length = std::hypot(d.x, d.y);
    const double side = d.x * (p.y - a.y) - d.y * (p.x - a.x);
    const double innerSide = d.x * (inner.y - a.y) - d.y * (inner.x - a.x);
    return side * innerSide < 0.0 && std::abs(side) > kOnRung * length;
}

} // namespace

void CTransformation::GuideCurve::ComputeParams(bool coordinateMode, bool vertical)
{
    params.assign(points.size(), 0.0);
    length = 0.0;
    if (points.empty())
        return;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (coordinateMode)
            params[i] = vertical ? points[i].y - points[0].y : points[i].x - points[0].x;
        else
            params[i] = params[i - 1] + Distance3(points[i - 1], points[i]);
    }
    length = params.back();
}

double CTransformation::GuideCurve::CornerParam(int i) const
{
    if (i < 0 || i >= static_cast<int>(corners.size()))
        throw std::invalid_argument("rail corner index out of range");
    const int point = corners[i];
    if (point < 0 || point >= static_cast<int>(params.size()))
        throw std::invalid_argument("rail corner names no point");
    return params[point];
}

int CTransformation::GuideCurve::FindSegment(double c) const
{
    const int n = static_cast<int>(params.size());
    if (n < 2)
        return 0;
    const bool ascending = params.back() >= params.front();
    // Whether c lies at or past point k in the direction the parameters run; true up to some k, then false.
    const auto reached = [&](int k) { return ascending ? params[k] <= c : params[k] >= c; };
    int lo = -1;
    int hi = n;
    if (cachedSegment >= 0 && cachedSegment <= n - 2) {
        int step = 1;
        if (reached(cachedSegment)) {
            lo = cachedSegment;
            while (lo + step < n && reached(lo + step)) {
                lo += step;
                step *= 2;
            }
            hi = std::min(lo + step, n);
        } else {
            hi = cachedSegment;
            while (hi - step >= 0 && !reached(hi - step)) {
                hi -= step;
                step *= 2;
            }
            lo = std::max(hi - step, -1);
        }
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (reached(mid))
            lo = mid;
        else
            hi = mid;
    }
    cachedSegment = std::clamp(lo, 0, n - 2);
    return cachedSegment;
}

CTransformation::DPoint CTransformation::GuideCurve::PointAt(double t) const
{
    if (points.empty())
        return {};
    if (points.size() == 1)
        return points.front();
    double c = length * t;
    const int keyCount = static_cast<int>(keys.size());
    if (keyCount > 2) {
        int i = 1;
        while (i < keyCount - 1 && !(t < keys[i]))
            ++i;
        const double from = CornerParam(i - 1);
        const double to = CornerParam(i);
        const double keySpan = keys[i] - keys[i - 1];
        c = from + (keySpan != 0.0 ? (t - keys[i - 1]) / keySpan : 0.0) * (to - from);
    }
    const int k = FindSegment(c);
    double span = params[k + 1] - params[k];
    // A degenerate span would divide by almost nothing; parameters that run backwards keep their own span.
    if (std::abs(span) < kDegenerateSpan)
        span = kNominalSpan;
    return Lerp(points[k], points[k + 1], (c - params[k]) / span);
}

void CTransformation::Prepare()
{
    for (GuideCurve* rail : {&m_first, &m_second}) {
        rail->cachedSegment = -1;
        rail->length = 0.0;
    }
    if (m_first.points.empty() || m_second.points.empty())
        return;
    for (GuideCurve* rail : {&m_first, &m_second})
        rail->ComputeParams(m_bCoordinateMode, m_bVerticalRails);
    m_dMinWeight = std::numeric_limits<double>::max();
    m_dMaxWeight = std::numeric_limits<double>::lowest();
    for (const GuideCurve* rail : {&m_first, &m_second})
        for (const DPoint& p : rail->points) {
            m_dMinWeight = std::min(m_dMinWeight, p.z);
            m_dMaxWeight = std::max(m_dMaxWeight, p.z);
        }
    const int n = static_cast<int>(m_first.corners.size());
    if (n == 0 || n != static_cast<int>(m_second.corners.size()))
        return;
    std::vector<double>& keys = m_first.keys;
    keys.assign(n, 0.0);
    for (int i = 1; i < n; ++i) {
        const double second = m_second.CornerParam(i) - m_second.CornerParam(i - 1);
        const double first = m_first.CornerParam(i) - m_first.CornerParam(i - 1);
        keys[i] = keys[i - 1] + (second + first) / 2.0;
    }
    const double total = keys[n - 1];
    for (double& key : keys)
        key /= total;
    m_second.keys = keys;
}

bool CTransformation::CanMap() const
{
    return m_rect.Width() != 0.0 && m_rect.Height() != 0.0 && m_first.points.size() >= 2 && m_second.points.size() >= 2;
}

CPoint2D CTransformation::Projected(const DPoint& p) const
{
    if (m_dDepth > 0.0)
        return {p.x * m_dDepth / p.z, p.y * m_dDepth / p.z};
    return Plane(p);
}

void CTransformation::TransformPointEx(CPoint2D& point, Vector3* position, Vector3* normal) const
{
    if (m_bInverted) {
        InverseTransform(point);
        return;
    }
    if (!CanMap())
        return;
    double u = (point.x - m_rect.left) / (m_rect.right - m_rect.left);
    double v = (point.y - m_rect.top) / (m_rect.bottom - m_rect.top);
    if (m_bPowerMode) {
        u = std::pow(u, m_dExponentX);
        v = std::pow(v, m_dExponentY);
    }
    const double along = m_bVerticalRails ? v : u;
    const double across = m_bVerticalRails ? u : v;
    DPoint r1 = m_first.PointAt(along);
    DPoint r2 = m_second.PointAt(along);
    if (m_bSwapRails)
        std::swap(r1, r2);
    const DPoint q = Lerp(r1, r2, across);
    if (m_dDepth == 0.0) {
        point = Plane(q);
        if (position) {
            *position = {point.x, point.y, 0.0};
            if (normal)
                *normal = {0.0, 0.0, 1.0};
        }
        return;
    }
    if (position) {
        *position = {q.x, q.y, q.z};
        if (normal) {
            const DPoint next = m_first.PointAt(along >= 1.0 - kNormalStep ? along - kNormalStep : along + kNormalStep);
            const Vector3 d1 = UnitDifference(r1, next);
            const Vector3 d2 = UnitDifference(r1, r2);
            Vector3 n{d1.y * d2.z - d1.z * d2.y, d1.z * d2.x - d1.x * d2.z, d1.x * d2.y - d1.y * d2.x};
            if (n.z < 0.0)
                n = {-n.x, -n.y, -n.z};
            *normal = n;
        }
    }
    point = {q.x / q.z * m_dDepth, q.y / q.z * m_dDepth};
    m_resultMap.TransformPoint(point);
}

double CTransformation::PerspectiveFraction(const DPoint& a, const DPoint& b, double fraction) const
{
    const CPoint2D pa = Projected(a);
    const CPoint2D pb = Projected(b);
    const double y = pa.y + fraction * (pb.y - pa.y);
    return (m_dDepth * a.y - y * a.z) / (y * (b.z - a.z) - m_dDepth * (b.y - a.y));
}

bool CTransformation::InverseTransform(CPoint2D& point) const
{
    if (!CanMap())
        return false;
    CPoint2D p = point;
    if (m_dDepth > 0.0)
        m_searchMap.TransformPoint(p);
    double lo = 0.0;
    double hi = 1.0;
    double mid = 0.5;
    DPoint a1;
    DPoint b1;
    // The line joining the rails at a position sweeps the band; the search narrows in on the line through p.
    do {
        mid = (lo + hi) / 2.0;
        const double q3 = (mid + hi) / 2.0;
        const double q1 = (lo + mid) / 2.0;
        const DPoint a3 = m_first.PointAt(q3);
        const DPoint b3 = m_second.PointAt(q3);
        a1 = m_first.PointAt(q1);
        b1 = m_second.PointAt(q1);
        const double d3 = DistanceToLine(p, Projected(a3), Projected(b3));
        const double d1 = DistanceToLine(p, Projected(a1), Projected(b1));
        if (d1 < d3)
            hi = q3;
        else
            lo = q1;
    } while (hi - lo > kSearchTolerance);

    bool inside = true;
    const std::vector<DPoint>& rail = m_first.points;
    const double length = m_first.length;
    double along = mid;
    // A search that ends at an end of the band has found a point beyond it, or one on its end rung, which the
    // search can only approach: where the rails meet that rung at a slant, extending them would misplace it.
    const CPoint2D middle = (Projected(m_first.PointAt(0.5)) + Projected(m_second.PointAt(0.5))) * 0.5;
    const auto beyondEnd = [&](double end) {
        return BeyondRung(p, Projected(m_first.PointAt(end)), Projected(m_second.PointAt(end)), middle);
    };
    if (lo < kEndMargin && !beyondEnd(0.0)) {
        along = mid;
    } else if (hi > 1.0 - kEndMargin && !beyondEnd(1.0)) {
        along = mid;
    } else if (lo < kEndMargin) {
        along = -DistanceAlong(p, Plane(rail[1]), Plane(rail[0])) / length;
        inside = false;
    } else if (hi > 1.0 - kEndMargin) {
        const std::size_t last = rail.size() - 1;
        along = (length + DistanceAlong(p, Plane(rail[last - 1]), Plane(rail[last]))) / length;
        inside = false;
    }
    const CPoint2D pa = Projected(a1);
    const CPoint2D pb = Projected(b1);
    const CPoint2D span = pa - pb;
    const double spanSquared = span.x * span.x + span.y * span.y;
    double across = kNoFraction;
    if (spanSquared == 0.0)
        inside = false;
    else
        across = (span.x * (pa.x - p.x) + span.y * (pa.y - p.y)) / spanSquared;
    if (across < 0.0 || across > 1.0)
        inside = false;
    if (m_dDepth != 0.0)
        across = PerspectiveFraction(a1, b1, across);

    const double left = std::floor(m_rect.left + 0.5);
    const double right = std::floor(m_rect.right + 0.5);
    const double top = std::floor(m_rect.top + 0.5);
    const double bottom = std::floor(m_rect.bottom + 0.5);
    point = {left + (right - left) * along, top + (bottom - top) * across};
    return inside;
}

void CTransformation::TransformIntPoint(IntPoint& point) const
{
    CPoint2D p(point.x, point.y);
    TransformPointEx(p, nullptr, nullptr);
    point = {RoundToInt(p.x), RoundToInt(p.y)};
}

bool CTransformation::InverseTransformIntPoint(IntPoint& point) const
{
    CPoint2D p(point.x, point.y);
    const bool inside = InverseTransform(p);
    point = {RoundToInt(p.x), RoundToInt(p.y)};
    return inside;
}

} // namespace corvantia
