/*
 * Computes angles, distances, signed offsets, areas and simple statistics without keeping any
 * state. The angle and line measures build on each other, so a change to VectorAngleDegrees or
 * DistanceToLine also reaches AcuteAngleDegrees or SignedOffset.
 */
#include "generator/recognizer/RecognizerMath.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {
/// Degrees per radian with the nine-decimal pi that stored angles were computed with.
constexpr double kDegreesPerRadian = 180.0 / 3.141592654;
} // namespace

double VectorAngleDegrees(const CPoint2D& a, const CPoint2D& b)
{
    const double lengths = std::sqrt(a.x * a.x + a.y * a.y) * std::sqrt(b.x * b.x + b.y * b.y);
    double cosine = (a.x * b.x + a.y * b.y) / lengths;
    // A zero vector makes the division 0 / 0. NaN has to be replaced before the clamp, which would
    // let it through; the clamp then catches cosines that rounding pushed just past 1.
    if (std::isnan(cosine))
        cosine = -1.0;
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * kDegreesPerRadian;
}

double AcuteAngleDegrees(const CPoint2D& a, const CPoint2D& b)
{
    const double angle = VectorAngleDegrees(a, b);
    return angle > 90.0 ? 180.0 - angle : angle;
}

CPoint2D UnitVector(const CPoint2D& v)
{
    CPoint2D unit = v;
    return NormalizeVector(unit);
}

double DirectionAngle(const CPoint2D& v)
{
    if (v.x == 0.0 && v.y == 0.0)
        return 0.0;
    return std::atan2(v.y, v.x);
}

double DistanceToSegment(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    CPoint2D nearest;
    return PointToSegmentDistance(a, b, p, nearest);
}

double DistanceToLine(const CPoint2D& q, const CPoint2D& d, const CPoint2D& p)
{
    const CPoint2D foot = q + ProjectVector(p - q, d);
    return p.Distance(foot);
}

double SignedOffset(const CPoint2D& q, const CPoint2D& d, const CPoint2D& p)
{
    const double distance = DistanceToLine(q, d, p);
    return CrossProduct(p - q, d) < 0.0 ? -distance : distance;
}

double PolygonArea(const RecognizedPoints& points)
{
    double sum = 0.0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CRecognizedPoint& a = points[i];
        const CRecognizedPoint& b = points[(i + 1) % n];
        // The square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives area 1; the reverse order
        // gives -1.
        sum += (b.y - a.y) * (b.x + a.x);
    }
    return sum / 2.0;
}

double StandardDeviation(const std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    double sum = 0.0;
    double squares = 0.0;
    for (double v : values) {
        sum += v;
        squares += v * v;
    }
    const double n = static_cast<double>(values.size());
    // Values 2 and 4 give (20 - 36 / 2) / 2 = 1. Rounding can turn a tiny variance negative, hence
    // the floor at 0 before the root.
    return std::sqrt(std::max(0.0, (squares - sum * sum / n) / n));
}

double SortedElement(std::vector<double> values, std::size_t index)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // Index 9 in a list of three gives the largest value.
    return values[std::min(index, values.size() - 1)];
}

} // namespace corvantia
