#include "geometry/curves/ThreePointArc.h"
#include "geometry/paths/MeasuredPath.h"
#include "objects/core/Outlines.h"

#include <cmath>
#include <optional>
#include <vector>

namespace corvantia {

namespace {

constexpr int kWireframeAfterEdit = 4;
/// Positions closer than this are taken as the same point of an arc's Bezier form.
constexpr double kSamePoint = 1e-6;

std::vector<TypedPoint> Typed(const DigitizePtArray& polyline)
{
    std::vector<TypedPoint> out;
    out.reserve(polyline.size());
    for (const DigitizePt& p : polyline)
        out.push_back({p.GetPoint(), p.GetKind()});
    return out;
}

/// The point at a fraction of the way from the rail's point `from` to the next one, along the rail's computed
/// outline when its sections match the rail's points, along the chord otherwise.
CPoint2D RailPointAt(const CMeasuredPath& path, const DigitizePointList& rail, std::size_t from, double fraction)
{
    if (path.GetSectionCount() + 1 == static_cast<int>(rail.size()))
        return path.PointAtSectionFraction(static_cast<int>(from), fraction);
    const CPoint2D a = rail[from]->GetPoint();
    const CPoint2D b = rail[from + 1]->GetPoint();
    return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
}

} // namespace

int COutlines::SplitRailArc(int rail, std::size_t arc)
{
    DigitizePointList& points = rail == 1 ? m_rail1Points : m_rail2Points;
    DigitizePointList& other = rail == 1 ? m_rail2Points : m_rail1Points;
    int counts[2] = {0, 0};
    ArcSplitCounts(
        points[arc - 1]->GetPoint(), points[arc]->GetPoint(), points[arc + 1]->GetPoint(), counts[0], counts[1]);
    if (counts[0] + counts[1] == 0)
        return 0;
    // Every new point (and its partner on the other rail) is placed on the outlines as they stood before the
    // first of them went in; the outlines are computed again after each insertion.
    const CMeasuredPath path(Typed(rail == 1 ? m_outlinePts1 : m_outlinePts2));
    const CMeasuredPath otherPath(Typed(rail == 1 ? m_outlinePts2 : m_outlinePts1));
    struct Placed {
        std::size_t index;
        CPoint2D at;
        std::optional<CPoint2D> partner;
    };
    std::vector<Placed> placed;
    // The second half goes in first, so that the stretch before the arc point keeps its place.
    for (int half : {1, 0}) {
        const std::size_t from = arc - 1 + static_cast<std::size_t>(half);
        for (int i = counts[half]; i >= 1; --i) {
            const double fraction = static_cast<double>(i) / (counts[half] + 1);
            Placed p{from + 1, RailPointAt(path, points, from, fraction), std::nullopt};
            if (from + 1 < other.size())
                p.partner = RailPointAt(otherPath, other, from, fraction);
            placed.push_back(p);
        }
    }
    for (const Placed& p : placed) {
        points.InsertAt(p.index, std::make_unique<DigitizePoint>(p.at, static_cast<short>(PointKind::ArcPoint)));
        if (p.partner)
            other.InsertAt(
                p.index, std::make_unique<DigitizePoint>(*p.partner, static_cast<short>(PointKind::ArcPoint)));
        CalcWireframeAt({}, kWireframeAfterEdit);
    }
    return counts[0] + counts[1];
}

bool COutlines::ConvertRailCurves()
{
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points})
        for (DigitizePoint* p : *rail)
            if (p->GetType() == PointKind::Curve)
                p->SetType(PointKind::ArcPoint);

    bool found = false;
    for (int rail : {1, 2}) {
        DigitizePointList& points = rail == 1 ? m_rail1Points : m_rail2Points;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i]->GetType() != PointKind::ArcPoint)
                continue;
            if (i == 0 || i + 1 >= points.size()) {
                points[i]->SetType(PointKind::Corner);
                continue;
            }
            found = true;
            i += static_cast<std::size_t>(SplitRailArc(rail, i));
        }
    }
    if (!found)
        return false;

    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points})
        for (std::size_t i = 1; i + 1 < rail->size(); ++i)
            if ((*rail)[i]->GetType() == PointKind::ArcPoint)
                AttachArcHandles(*(*rail)[i - 1], *(*rail)[i], *(*rail)[i + 1]);
    return true;
}

void COutlines::AttachArcHandles(const DigitizePoint& before, DigitizePoint& arc, const DigitizePoint& after)
{
    std::vector<TypedPoint> pieces;
    ArcToBezierPoints(before.GetPoint(), arc.GetPoint(), after.GetPoint(), pieces, nullptr, false, ArcHalves::Both);
    arc.SetType(PointKind::SmoothBezier);
    for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
        if (pieces[k].type == PointKind::BezierHandle || pieces[k].point.Distance(arc.GetPoint()) > kSamePoint)
            continue;
        if (pieces[k - 1].type != PointKind::BezierHandle || pieces[k + 1].type != PointKind::BezierHandle)
            return;
        const DigitizePoint in(pieces[k - 1].point, PointKind::BezierHandle);
        const DigitizePoint out(pieces[k + 1].point, PointKind::BezierHandle);
        AttachAtPoint(&arc, &in, &out);
        return;
    }
}

} // namespace corvantia
