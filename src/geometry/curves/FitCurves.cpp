// The Bezier form of a whole outline point list.
#include "geometry/curves/BezierApprox.h"
#include "geometry/curves/ThreePointArc.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr double kLongestDirectHalf = 2.356194490192345; // 135 degrees

bool IsCurveKind(int type)
{
    return type == PointKind::Curve || type == PointKind::ArcPoint;
}

/// One cubic per pair of consecutive points, with Catmull-Rom handles; the ends serve as their own neighbours.
void AppendCatmullRom(const std::vector<CPoint2D>& g, std::vector<TypedPoint>& out)
{
    const int last = static_cast<int>(g.size()) - 1;
    const auto at = [&](int i) { return g[std::clamp(i, 0, last)]; };
    for (int i = 0; i < last; ++i) {
        out.push_back({at(i) + (at(i + 1) - at(i - 1)) * (1.0 / 6.0), PointKind::BezierHandle});
        out.push_back({at(i + 1) - (at(i + 2) - at(i)) * (1.0 / 6.0), PointKind::BezierHandle});
        out.push_back({at(i + 1), PointKind::Corner});
    }
}

void AppendArcGroup(
    const CPoint2D& s, const CPoint2D& m, const CPoint2D& e, bool subdivide, std::vector<TypedPoint>& out)
{
    const ThreePointArc arc = ThreePointArc::Through(s, m, e);
    if (arc.IsDegenerate()) {
        out.push_back({m, PointKind::Corner});
        out.push_back({e, PointKind::Corner});
    } else if ((arc.firstSweep <= kLongestDirectHalf && arc.secondSweep <= kLongestDirectHalf) || subdivide) {
        ArcToBezierPoints(s, m, e, out, nullptr, false, ArcHalves::Both);
    } else {
        out.push_back({m, PointKind::Curve});
        out.push_back({e, PointKind::Corner});
    }
}

/// The continuation of the arc that ended at the arc point `m`: only its second half, from m to e.
void AppendFollowingArc(const CPoint2D& s, const CPoint2D& m, const CPoint2D& e, std::vector<TypedPoint>& out)
{
    const ThreePointArc arc = ThreePointArc::Through(s, m, e);
    if (arc.IsDegenerate())
        out.push_back({e, PointKind::Corner});
    else
        AppendArcHalf(arc, 1, PointKind::Corner, out);
}

} // namespace

void CBezierApprox::FitCurves(std::span<const TypedPoint> in, std::vector<TypedPoint>& out, bool subdivide) const
{
    const int count = static_cast<int>(in.size());
    if (count == 0)
        return;
    out.push_back(in[0]);
    int previous = 0;
    int beforePrevious = 0;
    const auto advanceTo = [&](int index) {
        beforePrevious = index > 0 ? index - 1 : 0;
        previous = index;
    };
    for (int i = 1; i < count; ++i) {
        const TypedPoint& current = in[i];
        // A point after an arc point continues that arc; after an arc group the scan resumes past its end, so
        // this only happens where arc points follow each other.
        if (in[previous].type == PointKind::ArcPoint) {
            AppendFollowingArc(in[beforePrevious].point, in[previous].point, current.point, out);
            advanceTo(i);
            continue;
        }
        if (IsPointKindGroupA(current.type) || current.type == PointKind::BezierHandle) {
            out.push_back(current);
            advanceTo(i);
            continue;
        }
        if (!IsCurveKind(current.type)) {
            advanceTo(i);
            continue;
        }
        if (current.type == PointKind::ArcPoint) {
            if (i + 1 < count) {
                AppendArcGroup(in[previous].point, current.point, in[i + 1].point, subdivide, out);
                ++i;
            } else {
                out.push_back({current.point, PointKind::Corner});
            }
            advanceTo(i);
            continue;
        }
        // A run of curve points, up to and including the first point that is not one.
        std::vector<CPoint2D> group{in[previous].point, current.point};
        int end = i;
        while (end + 1 < count && in[end].type == PointKind::Curve) {
            ++end;
            group.push_back(in[end].point);
        }
        if (group.size() == 2)
            out.push_back({current.point, PointKind::Corner});
        else if (group.size() == 3)
            AppendArcGroup(group[0], group[1], group[2], subdivide, out);
        else
            AppendCatmullRom(group, out);
        i = end;
        advanceTo(i);
    }
}

} // namespace corvantia
