#include "objects/columns/PolylineOffset.h"

#include "geometry/points/SegmentIntersection.h"
#include "geometry/points/VectorMath.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace corvantia {

namespace {

/// Ends nearer than this make the polyline closed.
constexpr double kClosureTolerance = 1.0;
/// Long curve segments of a subdivided polyline are cut into steps of this length.
constexpr double kSubdivisionStep = 5.0;
/// A vertex where the line turns back by less than this angle (radians) is a spike and merges away.
constexpr double kSpikeAngle = 0.03490658503988659;
constexpr double kCollapseTolerance = 1e-8;
/// Floors of the sine by which a vertex's advance is divided, so that sharp vertices do not run off.
constexpr double kSineFloor = 0.1;
constexpr double kSubdividedClosedSineFloor = 0.4;
/// Smoothing straightens vertices turning less than the first or more than the third angle (degrees), and
/// merged curve vertices between corners turning more than the second.
constexpr double kStraightDegrees = 0.01;
constexpr double kMergedReversalDegrees = 170.0;
constexpr double kReversalDegrees = 177.0;
constexpr double kProgramPi = 3.141592654;

constexpr int kOutputCurve = 2;
constexpr int kOutputCorner = 6;
constexpr int kCurvatureMark = -2;

/// A kept vertex with the number of curve-kind input points it stands for.
struct Vertex {
    CPoint2D point;
    int count = 0;
};

using Vertices = std::vector<Vertex>;

double Angle(const CPoint2D& a, const CPoint2D& b)
{
    return Vector2(a).AngleTo(Vector2(b));
}

CPoint2D RightNormal(const CPoint2D& v)
{
    const double length = VectorLength(v);
    return CPoint2D(v.y, -v.x) * (1.0 / length);
}

/// Whether p, between `before` and `after`, is a spike: the line turns back on itself there.
bool IsSpike(const CPoint2D& before, const CPoint2D& p, const CPoint2D& after)
{
    return Angle(before - p, after - p) < kSpikeAngle;
}

/// Copies the points into the working list, merging duplicates into the vertex before them and dissolving spikes.
Vertices MergeVertices(const Vertices& points)
{
    Vertices w;
    if (points.empty())
        return w;
    const bool twoPoints = points.size() == 2;
    w.push_back(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vertex& p = points[i];
        if (p.point == w.back().point && !twoPoints) {
            w.back().count += p.count;
            continue;
        }
        if (i + 1 == points.size()) {
            w.push_back(p);
            continue;
        }
        const CPoint2D& next = points[i + 1].point;
        if (!IsSpike(w.back().point, p.point, next)) {
            w.push_back(p);
            continue;
        }
        w.back().count += p.count;
        while (w.size() >= 2 && IsSpike(w[w.size() - 2].point, w.back().point, next)) {
            w[w.size() - 2].count += w.back().count;
            w.pop_back();
        }
    }
    return w;
}

/// The bisector geometry of vertex o and the segment from the vertex before it.
struct VertexGeometry {
    /// The unit direction in which the vertex moves; NaN when the bisector vanishes.
    CPoint2D direction;
    double h1 = 0.0;
    double h2 = 0.0;
    double t1 = 0.0;
    double t2 = 0.0;
    bool parallel = true;
    double sine = 0.0;

    /// The rays of both ends of the segment meet ahead of them.
    bool Converges() const { return !parallel && t1 > 0.0 && t2 > 0.0; }
};

class OffsetRounds {
public:
    OffsetRounds(Vertices w, bool closed, bool subdivided, double distance, std::vector<CPoint2D> input)
        : m_w(std::move(w)), m_closed(closed), m_subdivided(subdivided), m_sign(distance < 0.0 ? -1.0 : 1.0),
          m_distance(std::abs(distance)), m_input(std::move(input))
    {
    }

    Vertices Run()
    {
        double consumed = 0.0;
        for (;;) {
            const double step = MeasureStep();
            bool firstCollapsed = false;
            Vertices v = Emit(step, consumed, firstCollapsed);
            int m = LastIndex();
            if (firstCollapsed) {
                --m;
                v.front().point = v.size() == 1 ? InputCentroid() : v.back().point;
            }
            const bool finished = m_distance - kCollapseTolerance <= consumed + step || step < 0.0 || m < 3;
            consumed = step < 0.0 ? m_distance : consumed + step;
            m_w = MergeVertices(v);
            if (finished || LastIndex() <= 1)
                return m_w;
        }
    }

private:
    int LastIndex() const { return static_cast<int>(m_w.size()) - 1; }

    VertexGeometry Measure(int o) const
    {
        const int m = LastIndex();
        const CPoint2D p = m_w[o].point;
        const CPoint2D prev = m_w[o == 0 ? std::max(m - 1, 0) : o - 1].point;
        const CPoint2D next = m_w[o == m ? std::min(1, m) : o + 1].point;
        const int prevPrevIndex = (o == 1 || m == 1) ? m - 1 : (o == 0 ? m - 2 : o - 2);
        const CPoint2D prevPrev = m_w[std::max(prevPrevIndex, 0)].point;

        CPoint2D a = p - prev;
        CPoint2D b = next - p;
        const CPoint2D c = prev - prevPrev;
        CPoint2D bisector;
        CPoint2D prevBisector;
        if (!m_closed && o == 0) {
            a = b;
            bisector = prevBisector = RightNormal(b);
        } else if (!m_closed && o == m) {
            b = a;
            bisector = RightNormal(a);
            prevBisector = (RightNormal(c) + RightNormal(a)) * 0.5;
        } else {
            bisector = (RightNormal(a) + RightNormal(b)) * 0.5;
            prevBisector = (RightNormal(c) + RightNormal(a)) * 0.5;
        }
        if (!m_closed && o == 1)
            prevBisector = RightNormal(a);
        // The vertices move along the negated bisectors: to the left for positive distances.
        const CPoint2D move = bisector * -m_sign;
        const CPoint2D prevMove = prevBisector * -m_sign;

        VertexGeometry g;
        CPoint2D crossing;
        IntersectSegments(prev, prev + prevMove, p, p + move, crossing, g.t1, g.t2);
        g.parallel = g.t1 == std::numeric_limits<double>::max();
        double alpha1 = Angle(a, prevMove);
        double alpha2 = Angle(b, move);
        if (std::isnan(alpha1))
            alpha1 = std::numbers::pi;
        if (std::isnan(alpha2))
            alpha2 = std::numbers::pi;
        if (!g.parallel) {
            g.h1 = PointDistance(crossing, prev) * std::sin(alpha1);
            g.h2 = PointDistance(crossing, p) * std::sin(alpha2);
        }
        g.sine = std::sin(alpha2);
        g.direction = move * (1.0 / VectorLength(move));
        return g;
    }

    /// The largest advance before the first segment shrinks to a point; -1 when none ever does.
    double MeasureStep() const
    {
        const int m = LastIndex();
        double step = -1.0;
        for (int o = m_closed ? 0 : 2; o <= (m_closed ? m : m - 1); ++o) {
            const VertexGeometry g = Measure(o);
            if (!g.Converges())
                continue;
            if (g.h1 < step || step < 0.0)
                step = g.h1;
            if (g.h2 < step)
                step = g.h2;
            if (step < 0.0)
                step = 0.0;
        }
        return step;
    }

    Vertices Emit(double step, double consumed, bool& firstCollapsed) const
    {
        const int m = LastIndex();
        const bool lastRound = m_distance - kCollapseTolerance <= step + consumed || step < 0.0;
        const double advance = lastRound ? m_distance - consumed : step;
        const double floor = m_closed && m_subdivided ? kSubdividedClosedSineFloor : kSineFloor;
        Vertices v;
        for (int o = 0; o <= m; ++o) {
            const VertexGeometry g = Measure(o);
            const bool inner = m_closed || (o > 1 && o < m);
            const bool collapses = std::abs(std::min(g.h1, g.h2) - step) < kCollapseTolerance
                && step + consumed < m_distance - kCollapseTolerance && step >= 0.0 && g.Converges() && inner;
            if (collapses || (firstCollapsed && o == m)) {
                if (v.empty()) {
                    v.push_back({m_w[o].point, 0});
                    firstCollapsed = true;
                }
                v.back().count += m_w[o].count;
                continue;
            }
            const double s = std::max(g.sine, floor);
            CPoint2D moved = m_w[o].point + g.direction * (advance / s);
            if (std::isnan(moved.x) || std::isnan(moved.y))
                moved = m_w[o].point;
            v.push_back({moved, m_w[o].count});
        }
        return v;
    }

    CPoint2D InputCentroid() const
    {
        CPoint2D sum;
        for (const CPoint2D& p : m_input)
            sum = sum + p;
        return sum * (1.0 / static_cast<double>(m_input.size()));
    }

    Vertices m_w;
    bool m_closed;
    bool m_subdivided;
    double m_sign;
    double m_distance;
    /// The points as they stood before the rounds, for the centre of a polyline that collapses completely.
    std::vector<CPoint2D> m_input;
};

void Subdivide(Vertices& points)
{
    for (std::size_t l = 1; l < points.size();) {
        const Vertex a = points[l - 1];
        const Vertex b = points[l];
        const double d = PointDistance(a.point, b.point);
        if (a.count != 1 || b.count != 1 || d <= kSubdivisionStep) {
            ++l;
            continue;
        }
        const int k = static_cast<int>(std::floor(d / kSubdivisionStep));
        Vertices inserted;
        for (int j = 1; j < k; ++j)
            inserted.push_back({a.point + (b.point - a.point) * (static_cast<double>(j) / k), 0});
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(l), inserted.begin(), inserted.end());
        l += inserted.size() + 1;
    }
}

double TurnDegrees(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c)
{
    return Angle(b - a, c - b) * 180.0 / kProgramPi;
}

void Smooth(Vertices& w)
{
    for (std::size_t e = 0; e + 2 < w.size(); ++e) {
        const double phi = TurnDegrees(w[e].point, w[e + 1].point, w[e + 2].point);
        const bool mergedBetweenCorners = w[e + 1].count >= 2 && w[e].count == 0 && w[e + 2].count == 0;
        if (phi < kStraightDegrees || phi > kReversalDegrees || (phi > kMergedReversalDegrees && mergedBetweenCorners))
            w[e + 1].point = (w[e].point + w[e + 2].point) * 0.5;
    }
}

void WriteOutput(const Vertices& w, DigitizePtArray& polyline)
{
    polyline.clear();
    for (const Vertex& v : w) {
        polyline.emplace_back(v.point, v.count == 0 ? kOutputCorner : kOutputCurve);
        for (int copy = 1; copy < v.count; ++copy)
            polyline.emplace_back(v.point, kOutputCurve);
    }
}

} // namespace

bool IsOffsetCurveKind(int kind)
{
    switch (kind) {
    case 2:
    case 3:
    case 9:
    case 10:
    case 30:
    case 46:
    case 48:
    case 52:
    case 53:
    case kCurvatureMark:
        return true;
    default:
        return false;
    }
}

void OffsetPolyline(DigitizePtArray& polyline, double distance, bool subdivide, bool skipSmoothing)
{
    // A distance that is not a number would never be used up: such a polyline stays as it is.
    if (polyline.size() < 2 || !std::isfinite(distance))
        return;
    if (distance == 0.0) {
        for (DigitizePt& p : polyline)
            p.SetType(IsOffsetCurveKind(p.GetKind()) ? kOutputCurve : kOutputCorner);
        return;
    }
    const bool closed = PointDistance(polyline.front().GetPoint(), polyline.back().GetPoint()) < kClosureTolerance;
    if (closed && polyline.size() < 3)
        return;
    Vertices points;
    points.reserve(polyline.size());
    for (const DigitizePt& p : polyline)
        points.push_back({p.GetPoint(), IsOffsetCurveKind(p.GetKind()) ? 1 : 0});
    if (closed)
        points.front().point = points.back().point;
    if (subdivide)
        Subdivide(points);

    std::vector<CPoint2D> input;
    input.reserve(points.size());
    for (const Vertex& v : points)
        input.push_back(v.point);
    OffsetRounds rounds(MergeVertices(points), closed, closed && subdivide, distance, std::move(input));
    Vertices w = rounds.Run();
    if (!skipSmoothing)
        Smooth(w);
    WriteOutput(w, polyline);
}

} // namespace corvantia
