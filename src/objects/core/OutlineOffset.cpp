/*
 * Moves a contour sideways by a signed distance in one or more passes. OffsetContour turns the
 * points into working points, and RunPass moves them by the largest step that keeps the edges from
 * turning over, which OffsetPass works out from neighbours and bisectors. A point whose edge
 * shrinks to nothing in that step is absorbed into the point before it, and the next pass starts
 * from the reduced contour with the distance still left. Working points carry a count of corners,
 * so absorbed corners come out again as coincident points.
 */
#include "geometry/points/VectorMath.h"
#include "objects/core/OutlineGeometry.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvantia {

namespace {

constexpr double kClosingGap = 1.0;
// Below this length the normals of the two edges nearly cancel, as where the contour turns back on
// itself, and the bisector gives no usable direction.
constexpr double kShortBisector = 0.001;
constexpr double kMinMiterSine = 0.2;
// A closed triangle has four points, as its first point is repeated at the end; with fewer, no
// further pass runs.
constexpr std::size_t kFewestWorkingPoints = 4;

/// What a contour point is for the offset: a corner (1), a curve sample (-1), an arc sample (-2) or other (0).
enum class PointClass : int { Other = 0, Corner = 1, Curve = -1, Arc = -2 };

struct WorkPoint {
    CPoint2D position;
    PointClass cls = PointClass::Other;
    /// How many corners the point stands for.
    int count = 0;
};

// Corner and Curve points both count as corners, and KindOf turns that class back into Corner, so
// a point of kind Curve comes out as Corner.
PointClass ClassOf(int kind)
{
    switch (kind) {
    case PointKind::Corner:
    case PointKind::Curve:
        return PointClass::Corner;
    case PointKind::CurveSample:
        return PointClass::Curve;
    case PointKind::ArcSample:
        return PointClass::Arc;
    default:
        return PointClass::Other;
    }
}

int KindOf(PointClass cls)
{
    switch (cls) {
    case PointClass::Curve:
        return PointKind::CurveSample;
    case PointClass::Arc:
        return PointKind::ArcSample;
    default:
        return PointKind::Corner;
    }
}

// The unit normal to the right of travel with y up: from (0,0) to (10,0) it is (0,-1). A
// zero-length edge gives the zero vector, so the other edge alone sets the bisector's direction.
CPoint2D EdgeNormal(const CPoint2D& from, const CPoint2D& to)
{
    const CPoint2D d = to - from;
    const double length = VectorLength(d);
    if (length == 0.0)
        return {};
    return {d.y / length, -d.x / length};
}

/// The geometry of one pass over the working points: each point's neighbours, its bisector and its
/// unit direction of movement.
class OffsetPass {
public:
    // Keeps a reference to the points, which must outlive the pass unchanged. A distance of zero
    // or more gives the sign -1, which flips the right-hand normals to the left. An open end has
    // one edge, whose normal serves as its bisector.
    OffsetPass(const std::vector<WorkPoint>& points, bool closed, double distance)
        : m_points(points), m_closed(closed), m_sign(distance >= 0.0 ? -1.0 : 1.0)
    {
        const std::size_t n = points.size();
        m_bisector.resize(n);
        m_sideNormal.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const auto prev = Previous(i);
            const auto next = Next(i);
            const CPoint2D& v = points[i].position;
            const CPoint2D nIn = prev ? EdgeNormal(points[*prev].position, v) : CPoint2D();
            const CPoint2D nOut = next ? EdgeNormal(v, points[*next].position) : CPoint2D();
            if (prev && next)
                m_bisector[i] = (nIn + nOut).Scale(0.5);
            else
                m_bisector[i] = prev ? nIn : nOut;
            m_sideNormal[i] = (next ? nOut : nIn).Scale(m_sign);
        }
    }

    std::optional<std::size_t> Previous(std::size_t i) const
    {
        const std::size_t n = m_points.size();
        if (i > 0)
            return i - 1;
        // A closed contour repeats its first point at the end; the point before the first is the one
        // before that repetition.
        if (m_closed && n > 2)
            return n - 2;
        return std::nullopt;
    }

    std::optional<std::size_t> Next(std::size_t i) const
    {
        const std::size_t n = m_points.size();
        if (i + 1 < n)
            return i + 1;
        if (m_closed && n > 2)
            return 1;
        return std::nullopt;
    }

    bool ShortBisector(std::size_t i) const { return VectorLength(m_bisector[i]) < kShortBisector; }

    CPoint2D Direction(std::size_t i) const
    {
        CPoint2D d = m_bisector[i].Scale(m_sign);
        return NormalizeVector(d);
    }

    /// The sine between the direction of movement and the edge leaving the point.
    double MiterSine(std::size_t i) const { return DotProduct(Direction(i), m_sideNormal[i]); }

    /// The step at which the edge ending at point i vanishes, when the rays of its two ends meet ahead.
    std::optional<double> VanishingStep(std::size_t i) const
    {
        // Solves p + a * up = v + b * uv; unless both factors are positive, the rays do not meet
        // ahead. The answer is the distance of the meeting point from the edge: for the side (0,0)
        // to (10,0) of a square moving inward the rays meet at (5,5), so the step is 5.
        const auto prev = Previous(i);
        if (!prev || ShortBisector(i) || ShortBisector(*prev))
            return std::nullopt;
        const CPoint2D p = m_points[*prev].position;
        const CPoint2D v = m_points[i].position;
        const CPoint2D up = Direction(*prev);
        const CPoint2D uv = Direction(i);
        const double denom = CrossProduct(up, uv);
        if (denom == 0.0)
            return std::nullopt;
        const CPoint2D pv = v - p;
        const double a = CrossProduct(pv, uv) / denom;
        const double b = CrossProduct(pv, up) / denom;
        if (a <= 0.0 || b <= 0.0)
            return std::nullopt;
        const CPoint2D meet = p + up.Scale(a);
        const double length = VectorLength(pv);
        if (length == 0.0)
            return std::nullopt;
        return std::fabs(CrossProduct(pv, meet - p)) / length;
    }

private:
    const std::vector<WorkPoint>& m_points;
    bool m_closed;
    double m_sign;
    std::vector<CPoint2D> m_bisector;
    std::vector<CPoint2D> m_sideNormal;
};

struct PassResult {
    std::vector<WorkPoint> points;
    std::optional<double> step;
};

/// The largest step that keeps every edge: the smallest vanishing step over all edges.
std::optional<double> StepLimit(const OffsetPass& pass, std::size_t n, double remaining)
{
    std::optional<double> limit;
    for (std::size_t i = 0; i < n; ++i) {
        // A point without a usable bisector offers the whole remaining distance, which caps the
        // limit there.
        std::optional<double> candidate
            = pass.ShortBisector(i) ? std::optional<double>(remaining) : pass.VanishingStep(i);
        if (candidate && (!limit || *candidate < *limit))
            limit = candidate;
    }
    return limit;
}

// Needs at least one written point. The survivor keeps its position and class; two corners of
// count 1 leave one of count 2.
void Absorb(std::vector<WorkPoint>& written, const WorkPoint& dropped)
{
    WorkPoint& last = written.back();
    if (last.cls == PointClass::Corner || dropped.cls == PointClass::Corner)
        last.count += dropped.count;
}

CPoint2D MeanPosition(const std::vector<WorkPoint>& points, std::size_t count)
{
    CPoint2D sum;
    for (std::size_t i = 0; i < count; ++i)
        sum = sum + points[i].position;
    return sum.Scale(1.0 / static_cast<double>(count));
}

PassResult RunPass(
    const std::vector<WorkPoint>& points, bool closed, double distance, double remaining, bool limitMiter)
{
    const OffsetPass pass(points, closed, distance);
    const std::size_t n = points.size();
    PassResult result;
    result.step = StepLimit(pass, n, remaining);
    const double step = result.step && remaining > *result.step ? *result.step : remaining;

    std::vector<WorkPoint>& written = result.points;
    bool reservedFirst = false;
    std::size_t end = n;
    for (std::size_t i = 0; i < end; ++i) {
        const WorkPoint& v = points[i];
        // The two ends of an open contour are kept even when their edge vanishes.
        const bool inner = closed || (i > 0 && i + 1 < n);
        // The exact comparison below works because the limit was picked from these same calls on
        // the same points; edges tied for the smallest step vanish together.
        const auto vanishing = pass.VanishingStep(i);
        const bool vanishes
            = result.step && vanishing && *vanishing == *result.step && remaining > *result.step && inner;
        if (vanishes) {
            if (written.empty()) {
                if (!closed)
                    continue;
                // No earlier point can absorb the first one, so a placeholder takes its count and
                // the repeated last point is left out. The placeholder later gets the position of
                // the last written point, which closes the contour again.
                written.push_back(WorkPoint{CPoint2D(), PointClass::Other, 0});
                reservedFirst = true;
                end = n - 1;
            }
            Absorb(written, v);
            continue;
        }
        WorkPoint moved = v;
        if (!pass.ShortBisector(i)) {
            // Going step / s along the bisector shifts the edges by exactly the step: at a right
            // angle s is about 0.707, so a step of 10 moves the corner about 14.1.
            double s = pass.MiterSine(i);
            if (limitMiter && std::fabs(s) < kMinMiterSine)
                s = s < 0.0 ? -kMinMiterSine : kMinMiterSine;
            if (s != 0.0)
                moved.position = v.position + pass.Direction(i).Scale(step / s);
        }
        written.push_back(moved);
    }
    // If everything fell into the placeholder, it goes to the mean of the old points: a square
    // whose four edges vanish together ends as one point at its centre with count 4.
    if (reservedFirst)
        written.front().position = written.size() > 1 ? written.back().position : MeanPosition(points, end);
    return result;
}

// Compares neighbours in the list only, and exactly; the first point of a run keeps its class.
std::vector<WorkPoint> MergeCoincident(const std::vector<WorkPoint>& points)
{
    std::vector<WorkPoint> merged;
    for (const WorkPoint& p : points) {
        if (!merged.empty() && merged.back().position == p.position)
            merged.back().count += p.count;
        else
            merged.push_back(p);
    }
    return merged;
}

} // namespace

void OffsetContour(DigitizePtArray& points, double distance, bool limitMiter)
{
    if (distance == 0.0 || points.size() < 2)
        return;
    const bool closed = PointDistance(points.front().GetPoint(), points.back().GetPoint()) < kClosingGap;
    // The neighbour lookup treats both ends as one point, so they must coincide exactly to move
    // alike.
    if (closed)
        points.front().SetPoint(points.back().GetPoint());

    std::vector<WorkPoint> working;
    working.reserve(points.size());
    for (const DigitizePt& p : points) {
        const PointClass cls = ClassOf(p.GetKind());
        // The class value doubles as the starting count: 1 for a corner, while the negative
        // classes are raised to 0.
        working.push_back({p.GetPoint(), cls, std::max(static_cast<int>(cls), 0)});
    }

    const double total = std::fabs(distance);
    double done = 0.0;
    do {
        PassResult pass = RunPass(working, closed, distance, total - done, limitMiter);
        // Without a limit the pass used up the whole distance. A limit above the remainder takes
        // the sum past the total, which ends the loop too.
        done = pass.step ? done + *pass.step : total;
        working = MergeCoincident(pass.points);
    } while (done < total && working.size() >= kFewestWorkingPoints);

    points.clear();
    for (const WorkPoint& p : working)
        for (int k = 0; k < std::max(1, p.count); ++k)
            points.emplace_back(p.position, KindOf(p.cls));
}

} // namespace corvantia
