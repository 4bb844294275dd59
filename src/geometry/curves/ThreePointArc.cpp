#include "geometry/curves/ThreePointArc.h"

#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kCoincident = 0.00001;
constexpr double kCollinearSine = 0.01;
/// A half longer than this is cut in two before it becomes a cubic.
constexpr double kLongestHalf = 2.356194490192345; // 135 degrees
/// Outline editing subdivides from just under 135 degrees, once per 130 degrees.
constexpr double kSplitFrom = 2.346194490192345;
constexpr double kSplitStep = 2.2689280275926285;

/// The angle from a to b about the centre, in [0, 2 pi) in the travel direction.
double SweepBetween(const CPoint2D& a, const CPoint2D& b, bool clockwise)
{
    const double angle = Vector2(a).AngleTo(Vector2(b));
    const double turn = CrossProduct(a, b);
    const bool against = clockwise ? turn > 0.0 : turn < 0.0;
    return against ? 2.0 * kPi - angle : angle;
}

/// Turns a vector by the angle in the travel direction.
CPoint2D TurnInTravel(const CPoint2D& v, double angle, bool clockwise)
{
    return v.Rotate(clockwise ? -angle : angle);
}

/// Length of the handles of a cubic that follows a circular arc of the sweep on a unit circle.
double UnitHandleLength(double sweep)
{
    return 4.0 / 3.0 * std::tan(sweep / 4.0);
}

/// The half-circle arc over the chord s-e, for arcs of more than half a turn: the middle point keeps the ratio
/// of its chords to the two ends.
ThreePointArc OnHalfCircle(const ThreePointArc& arc)
{
    ThreePointArc limited = arc;
    const double sm = SquaredLength(arc.middle - arc.start);
    const double me = SquaredLength(arc.end - arc.middle);
    const double alpha = std::acos(std::clamp((sm - me) / (sm + me), -1.0, 1.0));
    limited.radius = PointDistance(arc.end, arc.start) / 2.0;
    limited.centre = (arc.start + arc.end) * 0.5;
    limited.firstSweep = kPi - alpha;
    limited.secondSweep = alpha;
    return limited;
}

/// The limited arc's half, with handles rebuilt around the given (not moved) points.
void AppendLimitedHalf(const ThreePointArc& limited, int half, std::vector<TypedPoint>& out)
{
    const double handle = UnitHandleLength(limited.Sweep(half)) * limited.radius;
    CPoint2D d = limited.middle - limited.centre;
    NormalizeVector(d);
    const bool cw = limited.clockwise;
    const CPoint2D radialStart = TurnInTravel(d, -limited.firstSweep, cw);
    const CPoint2D radialEnd = TurnInTravel(d, limited.secondSweep, cw);
    const auto tangent = [&](const CPoint2D& radial) { return TurnInTravel(radial, kPi / 2.0, cw); };
    const CPoint2D from = half == 0 ? limited.start : limited.middle;
    const CPoint2D to = half == 0 ? limited.middle : limited.end;
    const CPoint2D fromTangent = tangent(half == 0 ? radialStart : d);
    const CPoint2D toTangent = tangent(half == 0 ? d : radialEnd);
    out.push_back({from + fromTangent * handle, PointKind::BezierHandle});
    out.push_back({to - toTangent * handle, PointKind::BezierHandle});
    out.push_back({to, PointKind::SmoothBezier});
}

} // namespace

CPoint2D Circumcentre(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c)
{
    const CPoint2D none(DBL_MAX, DBL_MAX);
    const CPoint2D ab = b - a;
    const CPoint2D bc = c - b;
    const double lab = VectorLength(ab);
    const double lbc = VectorLength(bc);
    if (lab < kCoincident || lbc < kCoincident)
        return none;
    if (std::abs(CrossProduct(ab, bc)) / (lab * lbc) <= kCollinearSine)
        return none;
    // The perpendicular bisectors of ab and ac meet at the centre.
    const CPoint2D ac = c - a;
    const double d = 2.0 * CrossProduct(ab, ac);
    const double ab2 = SquaredLength(ab);
    const double ac2 = SquaredLength(ac);
    return {a.x + (ac.y * ab2 - ab.y * ac2) / d, a.y + (ab.x * ac2 - ac.x * ab2) / d};
}

bool IsNoCentre(const CPoint2D& centre)
{
    return centre.x == DBL_MAX && centre.y == DBL_MAX;
}

ThreePointArc ThreePointArc::Through(const CPoint2D& s, const CPoint2D& m, const CPoint2D& e, const bool* clockwise)
{
    ThreePointArc arc;
    arc.start = s;
    arc.middle = m;
    arc.end = e;
    arc.centre = Circumcentre(s, m, e);
    if (arc.IsDegenerate())
        return arc;
    arc.clockwise = clockwise ? *clockwise : CrossProduct(m - s, e - m) < 0.0;
    arc.radius = PointDistance(s, arc.centre);
    arc.firstSweep = SweepBetween(s - arc.centre, m - arc.centre, arc.clockwise);
    arc.secondSweep = SweepBetween(m - arc.centre, e - arc.centre, arc.clockwise);
    return arc;
}

CPoint2D ArcFromThreePoints(CPoint2D& centre, const CPoint2D& s, const CPoint2D& m, const CPoint2D& e,
    double& startAngle, double& middleAngle, double& endAngle, int& clockwise, double& radius)
{
    centre = Circumcentre(s, m, e);
    if (IsNoCentre(centre))
        return centre;
    const bool cw = CrossProduct(m - s, e - m) < 0.0;
    clockwise = cw ? 1 : 0;
    radius = PointDistance(s, centre);
    startAngle = std::atan2(s.y - centre.y, s.x - centre.x);
    middleAngle = std::atan2(m.y - centre.y, m.x - centre.x);
    endAngle = std::atan2(e.y - centre.y, e.x - centre.x);
    if (!cw) {
        if (startAngle > middleAngle)
            middleAngle += 2.0 * kPi;
        if (middleAngle > endAngle)
            endAngle += 2.0 * kPi;
    } else {
        if (startAngle < middleAngle)
            middleAngle -= 2.0 * kPi;
        if (middleAngle < endAngle)
            endAngle -= 2.0 * kPi;
    }
    return centre;
}

int ArcSplitCounts(CPoint2D s, CPoint2D m, CPoint2D e, int& firstHalf, int& secondHalf)
{
    firstHalf = secondHalf = 0;
    const ThreePointArc arc = ThreePointArc::Through(s, m, e);
    if (arc.IsDegenerate())
        return 0;
    const auto count = [](double sweep) { return sweep >= kSplitFrom ? static_cast<int>(sweep / kSplitStep) : 0; };
    firstHalf = count(arc.firstSweep);
    secondHalf = count(arc.secondSweep);
    return 0;
}

void AppendArcHalf(const ThreePointArc& arc, int half, int endType, std::vector<TypedPoint>& out)
{
    // The symmetric unit arc from (cos phi, -sin phi) to (cos phi, sin phi), scaled, turned and moved so that
    // one of its ends lands on m.
    const double phi = arc.Sweep(half) / 2.0;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    const double k = (1.0 - c) * (3.0 - c) / (3.0 * s);
    const CPoint2D ha((4.0 - c) / 3.0, -k);
    const CPoint2D hb((4.0 - c) / 3.0, k);
    // b lands on m when m ends the half's counter-clockwise travel, a when it starts it or ends a clockwise one.
    const bool bOnMiddle = (half == 0) != arc.clockwise;
    const double middleAngle = std::atan2(arc.middle.y - arc.centre.y, arc.middle.x - arc.centre.x);
    CAffineTransformation place;
    place.Scale(arc.radius, arc.radius);
    place.Rotate(bOnMiddle ? middleAngle - phi : middleAngle + phi);
    place.Translate(arc.centre.x, arc.centre.y);
    // In travel order the a end comes first when travelling counter-clockwise.
    const bool aFirst = !arc.clockwise;
    out.push_back({place.TransformCopy(aFirst ? ha : hb), PointKind::BezierHandle});
    out.push_back({place.TransformCopy(aFirst ? hb : ha), PointKind::BezierHandle});
    out.push_back({half == 0 ? arc.middle : arc.end, endType});
}

int ArcToBezierPoints(CPoint2D s, CPoint2D m, CPoint2D e, std::vector<TypedPoint>& out, const bool* clockwise,
    bool limit, ArcHalves halves)
{
    const bool first = halves != ArcHalves::Second;
    const bool second = halves != ArcHalves::First;
    ThreePointArc arc = ThreePointArc::Through(s, m, e, clockwise);
    if (arc.IsDegenerate()) {
        if (first)
            out.push_back({m, PointKind::Corner});
        if (second)
            out.push_back({e, PointKind::Corner});
        return 0;
    }
    const bool limited = limit && arc.firstSweep + arc.secondSweep > kPi;
    if (limited)
        arc = OnHalfCircle(arc);
    for (int half = 0; half < 2; ++half) {
        if ((half == 0 && !first) || (half == 1 && !second))
            continue;
        if (limited) {
            AppendLimitedHalf(arc, half, out);
        } else if (!limit && arc.Sweep(half) > kLongestHalf) {
            const CPoint2D from = half == 0 ? arc.start : arc.middle;
            const CPoint2D to = half == 0 ? arc.middle : arc.end;
            const CPoint2D split = arc.centre + TurnInTravel(from - arc.centre, arc.Sweep(half) / 2.0, arc.clockwise);
            const bool direction = arc.clockwise;
            ArcToBezierPoints(from, split, to, out, &direction, false, ArcHalves::Both);
        } else {
            AppendArcHalf(arc, half, half == 0 ? PointKind::SmoothBezier : PointKind::Corner, out);
        }
    }
    return 1;
}

} // namespace corvantia
