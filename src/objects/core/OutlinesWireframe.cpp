#include "geometry/curves/BezierApprox.h"
#include "geometry/curves/ThreePointArc.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/OutlineGeometry.h"
#include "objects/core/Outlines.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

// A point list becomes its wireframe in one walk. Nodes (corners, Bezier nodes, starts of further
// outlines) end every curve; between them the walk collects a run of curve points or handles and
// evaluates it when the next node arrives. The walk keeps one pending point: the last point taken that
// is not yet written.

namespace {

/// Curve resolution and Bezier subdivision of ordinary and fine wireframes.
constexpr double kCurveResolution = 256.0;
constexpr double kFineCurveResolution = 512.0;
constexpr int kBezierStep = 16;
constexpr int kFineBezierStep = 4;
/// The curve samplers take the square of the longest piece they may leave; a resolution R gives pieces of at
/// most 256 / sqrt(R) units: 16 units (1.6 mm) for an ordinary wireframe, about 11 for a fine one.
constexpr double kSquaredPieceScale = 65536.0;
/// Room made in the output for each input point, so that long outlines do not grow point by point.
constexpr std::size_t kExpectedPointsPerNode = 16;
/// Step length of arcs through their neighbours.
constexpr double kArcTolerance = 2.0;

bool IsRunKind(int kind)
{
    return kind == PointKind::Curve || kind == PointKind::BezierHandle;
}
bool IsNodeKind(int kind)
{
    return IsPointKindGroupA(kind) != 0;
}
bool StartsOutline(int kind)
{
    return kind == PointKind::OutlineStart || kind == PointKind::OutlineStartB;
}

class WireframeWalk {
public:
    WireframeWalk(COutlines& object, DigitizePtArray& out, double resolution, bool fine)
        : m_object(object), m_out(out),
          m_maxSquared(kSquaredPieceScale / ((fine ? kFineCurveResolution : kCurveResolution) * resolution)),
          m_bezierStep(fine ? kFineBezierStep : kBezierStep)
    {
    }

    void Run(const DigitizePointList& list)
    {
        m_out.clear();
        if (list.empty())
            return;
        m_out.reserve(list.size() * kExpectedPointsPerNode);
        Start(list[0]);
        for (std::size_t i = 1; i < list.size(); ++i)
            Take(list[i]);
        Finish();
    }

private:
    struct RunPoint {
        DigitizePt point;
        bool selected;
    };

    bool IsSelected(const DigitizePoint* point) const
    {
        const auto& selection = m_object.m_pointIds;
        return std::find(selection.begin(), selection.end(), point) != selection.end();
    }

    void Start(DigitizePoint* first)
    {
        m_pending = first;
        m_pendingOut = HandlesOf(first).second;
        m_pendingKind = first->GetType() == PointKind::Curve ? PointKind::Corner : first->GetType();
        if (IsSelected(first)) {
            m_partSelected = true;
            m_outlineSelected = first->GetType() == PointKind::OutlineStart;
        }
    }

    DigitizePt PendingAsPoint() const
    {
        DigitizePt point(*m_pending);
        point.SetType(m_pendingKind);
        return point;
    }

    bool PendingSelected() const { return IsSelected(m_pending) || m_partSelected || m_outlineSelected; }

    void MakePending(DigitizePoint* point) { MakePending(point, HandlesOf(point).second); }

    void MakePending(DigitizePoint* point, DigitizePoint* outgoing)
    {
        m_pending = point;
        m_pendingOut = outgoing;
        m_pendingKind = point->GetType();
        m_partSelected = IsSelected(point);
        if (StartsOutline(point->GetType()))
            m_outlineSelected = m_partSelected;
    }

    void JoinRun() { m_run.push_back({PendingAsPoint(), PendingSelected()}); }

    /// Adds the selection offset to every output point from `from` on when the piece holds a selected point.
    void MarkFrom(std::size_t from, bool selected)
    {
        if (!selected)
            return;
        for (std::size_t i = from; i < m_out.size(); ++i)
            if (m_out[i].GetKind() < PointKind::SelectedOffset)
                m_out[i].SetType(m_out[i].GetKind() + PointKind::SelectedOffset);
    }

    bool RunSelected() const
    {
        return std::any_of(m_run.begin(), m_run.end(), [](const RunPoint& p) { return p.selected; });
    }

    DigitizePtArray RunPoints() const
    {
        DigitizePtArray points;
        for (const RunPoint& p : m_run)
            points.push_back(p.point);
        return points;
    }

    /// Evaluates the open run, which already ends with the point that closes it.
    void EvaluateRun()
    {
        const DigitizePtArray points = RunPoints();
        const bool handles = std::any_of(
            points.begin(), points.end(), [](const DigitizePt& p) { return p.GetKind() == PointKind::BezierHandle; });
        if (points.size() >= 3) {
            if (handles)
                BezierPointsToPolyline(points, m_out, 0, m_maxSquared, m_bezierStep);
            else if (m_object.m_bSmoothCurves)
                SmoothRun(points);
            else if (IsSingleCurvePoint(points))
                ArcThroughCurvePoint(points);
            else
                Spline(points);
        } else if (points.size() == 2 && !handles) {
            if (m_object.m_bSmoothCurves)
                SmoothRun(points);
            else
                TwoPointArc(points);
        }
    }

    /// Two points make a straight piece; its end is left to the caller, as every evaluator leaves it.
    void TwoPointArc(const DigitizePtArray& points)
    {
        ArcPointsToPolyline(points, m_out, 1.0, kArcTolerance, false, false);
        m_out.pop_back();
    }

    /// One curve point between two others: the arc of the circle through the three. A spline through so few
    /// points bulges and flattens by turns, so the circle of four points would come out lopsided and too small.
    static bool IsSingleCurvePoint(const DigitizePtArray& points)
    {
        return points.size() == 3 && points[0].GetKind() != PointKind::Curve && points[1].GetKind() == PointKind::Curve
            && points[2].GetKind() != PointKind::Curve;
    }

    /// The arc as the cubics of its halves, sampled like any Bezier piece so that it follows the resolution.
    /// The curve point keeps its kind; the nodes that split a long half are evaluated points like the samples.
    void ArcThroughCurvePoint(const DigitizePtArray& points)
    {
        std::vector<TypedPoint> pieces;
        if (!ArcToBezierPoints(points[0].GetPoint(), points[1].GetPoint(), points[2].GetPoint(), pieces, nullptr, false,
                ArcHalves::Both)) {
            m_out.push_back(points[0]);
            m_out.push_back(points[1]);
            return;
        }
        DigitizePtArray quads{points[0]};
        for (const TypedPoint& p : pieces) {
            const bool node = p.type != PointKind::BezierHandle;
            const bool curvePoint = node && p.point == points[1].GetPoint();
            quads.emplace_back(p.point, curvePoint ? PointKind::Curve : node ? PointKind::CurveSample : p.type);
        }
        BezierPointsToPolyline(quads, m_out, 0, m_maxSquared, m_bezierStep);
    }

    void Spline(const DigitizePtArray& points)
    {
        std::vector<int> marks;
        for (const RunPoint& p : m_run)
            marks.push_back(p.selected ? 1 : 0);
        SplinePointsToPolyline(points, m_out, static_cast<int>(points.size()), &marks, m_maxSquared);
    }

    /// A run of curve points read without arc points is drawn as the Bezier curves fitted through it.
    void SmoothRun(const DigitizePtArray& points)
    {
        std::vector<TypedPoint> in;
        for (const DigitizePt& p : points)
            in.push_back({p.GetPoint(), PointKind::Corner});
        std::vector<TypedPoint> fitted;
        CBezierApprox().SmoothOutline(in, fitted, points.size() == 3);
        for (std::size_t i = 0; i < fitted.size(); ++i) {
            const bool quad = i + 3 < fitted.size() && fitted[i + 1].type == PointKind::BezierHandle;
            if (!quad) {
                if (i + 1 < fitted.size())
                    m_out.emplace_back(fitted[i].point, fitted[i].type);
                continue;
            }
            DigitizePtArray piece{DigitizePt(fitted[i].point, PointKind::CuspBezier),
                DigitizePt(fitted[i + 1].point, PointKind::BezierHandle),
                DigitizePt(fitted[i + 2].point, PointKind::BezierHandle),
                DigitizePt(fitted[i + 3].point, PointKind::Corner)};
            BezierPointsToPolyline(piece, m_out, 0, m_maxSquared, kBezierStep);
            i += 2;
        }
    }

    /// Closes the open run with the pending point and the given point and evaluates it.
    void CloseRun(DigitizePoint* closing)
    {
        JoinRun();
        if (closing)
            m_run.push_back({DigitizePt(*closing), IsSelected(closing)});
        const std::size_t from = m_out.size();
        const bool selected = RunSelected();
        EvaluateRun();
        MarkFrom(from, selected);
        m_run.clear();
    }

    /// The pending point, its outgoing handle, the point's incoming handle and the point make one cubic.
    void BezierPiece(DigitizePoint* point, DigitizePoint* pointIn, DigitizePoint* pointOut)
    {
        if (point->GetType() == PointKind::Curve)
            point->SetType(PointKind::SmoothBezier);
        const DigitizePtArray quad{PendingAsPoint(), DigitizePt(m_pendingOut ? *m_pendingOut : *m_pending),
            DigitizePt(pointIn ? *pointIn : *point), DigitizePt(*point)};
        const std::size_t from = m_out.size();
        const bool selected = PendingSelected() || IsSelected(point);
        BezierPointsToPolyline(quad, m_out, 0, m_maxSquared, m_bezierStep);
        MarkFrom(from, selected);
        MakePending(point, pointOut);
    }

    /// The handles of a node; points without an identifier have none.
    std::pair<DigitizePoint*, DigitizePoint*> HandlesOf(DigitizePoint* point) const
    {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        if (point->GetId() != 0)
            m_object.FindAttachedAtPoint(point, &in, &out);
        return {in, out};
    }

    void Take(DigitizePoint* point)
    {
        const int k = point->GetType();
        const int p = m_pendingKind;
        if (StartsOutline(k)) {
            if (p == PointKind::Curve && m_run.size() >= 2) {
                CloseRun(nullptr);
            } else if (p == PointKind::Curve && !m_run.empty()) {
                m_out.push_back(m_run.front().point);
            }
            m_run.clear();
            AppendPending();
            MakePending(point);
            return;
        }
        if (p == PointKind::ArcPoint && IsNodeKind(k)) {
            CloseRunWithArc(point);
            return;
        }
        if (k == PointKind::ArcPoint) {
            JoinRun();
            MakePending(point);
            return;
        }
        if (IsRunKind(p) && IsNodeKind(k)) {
            CloseRun(point);
            MakePending(point);
            return;
        }
        const auto [in, out] = HandlesOf(point);
        if (in || out) {
            BezierPiece(point, in, out);
            return;
        }
        if (IsNodeKind(p) && IsNodeKind(k)) {
            AppendPending();
            MakePending(point);
        } else if ((IsNodeKind(p) && IsRunKind(k)) || (p == k && IsRunKind(k))) {
            JoinRun();
            MakePending(point);
        }
    }

    /// An arc marker before a node: the arc through the run, the marker and the node.
    void CloseRunWithArc(DigitizePoint* node)
    {
        JoinRun();
        m_run.push_back({DigitizePt(*node), IsSelected(node)});
        const std::size_t from = m_out.size();
        const bool selected = RunSelected();
        if (m_run.size() == 2)
            TwoPointArc(RunPoints());
        else
            ArcPointsToPolyline(RunPoints(), m_out, 1.0, kArcTolerance, false, false);
        MarkFrom(from, selected);
        m_run.clear();
        MakePending(node);
    }

    void AppendPending()
    {
        const std::size_t from = m_out.size();
        m_out.push_back(PendingAsPoint());
        MarkFrom(from, PendingSelected());
    }

    void Finish()
    {
        const std::size_t from = m_out.size();
        if (m_pendingKind == PointKind::BezierHandle) {
            if (!m_run.empty())
                m_out.push_back(m_run.front().point);
        } else if (m_pendingKind == PointKind::Curve && m_run.size() >= 2) {
            CloseRun(nullptr);
            m_out.push_back(PendingAsPoint());
        } else if (m_pendingKind == PointKind::Curve) {
            const bool noRun = m_run.empty();
            if (!noRun)
                m_out.push_back(m_run.front().point);
            DigitizePt last = PendingAsPoint();
            if (noRun)
                last.SetType(PointKind::Corner);
            m_out.push_back(last);
        } else {
            m_out.push_back(PendingAsPoint());
        }
        MarkFrom(from, PendingSelected());
    }

    COutlines& m_object;
    DigitizePtArray& m_out;
    const double m_maxSquared;
    const int m_bezierStep;
    DigitizePoint* m_pending = nullptr;
    DigitizePoint* m_pendingOut = nullptr;
    int m_pendingKind = 0;
    bool m_partSelected = false;
    bool m_outlineSelected = false;
    std::vector<RunPoint> m_run;
};

/// The box of every selected wireframe point and of the point after each, widened by one.
CRect2D SelectionBox(const DigitizePtArray& wireframe)
{
    bool any = false;
    double left = 0, right = 0, top = 0, bottom = 0;
    const auto add = [&](const DigitizePt& p) {
        const double x = std::trunc(p.GetPoint().x);
        const double y = std::trunc(p.GetPoint().y);
        if (!any) {
            left = right = x;
            top = bottom = y;
            any = true;
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    };
    for (std::size_t i = 0; i < wireframe.size(); ++i) {
        if (wireframe[i].GetKind() < PointKind::SelectedOffset)
            continue;
        add(wireframe[i]);
        if (i + 1 < wireframe.size())
            add(wireframe[i + 1]);
    }
    CRect2D box(left, right, top, bottom);
    if (any && !(left == 0 && right == 0 && top == 0 && bottom == 0))
        box = CRect2D(left - 1, right + 1, top + 1, bottom - 1);
    return box;
}

} // namespace

void COutlines::CalcWireframePoints(const DigitizePointList& list, DigitizePtArray& out, double resolution, bool fine)
{
    // An object shown smaller than it is digitised gets proportionally finer curves.
    if (m_pTransformation) {
        const double scale = std::fabs(m_pTransformation->GetScaleY());
        if (scale > 0.0)
            resolution = std::max(1.0, 1.0 / std::sqrt(scale));
    }
    m_selectionRect = CRect2D();
    WireframeWalk(*this, out, resolution, fine).Run(list);
    if (!m_pointIds.empty())
        m_selectionRect = SelectionBox(out);
}

} // namespace corvantia
