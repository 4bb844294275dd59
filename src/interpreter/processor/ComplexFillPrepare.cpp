// Turning the raw contours of a complex-fill region into control points: corners, smooth points and curve
// handles, grouped by the callers' point kinds in marker mode, fitted or simplified by geometry otherwise; and
// the densely sampled copy of every contour.
#include "geometry/curves/Bezier.h"
#include "geometry/points/Point2D.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/picture/CurveFitter.h"
#include "interpreter/processor/ComplexFillInterpreter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia::interpreter {

namespace {

/// The callers' point kinds in marker mode.
constexpr int kStartKind = 3;
constexpr int kCurveKind = 4;
constexpr int kSegmentKind = 6;
constexpr int kPassedKind = 8;
constexpr int kOtherPassedKind = 1;

/// Tolerances of the runs: the straight runs of marker mode, the fits of curve runs and of long runs.
constexpr double kMarkerRunTolerance = 3.0;
constexpr double kCurveFitTolerance = 1.0;
constexpr double kRunFitTolerance = 2.0;
constexpr int kFitDivisor = 100;
/// A point this far from the last one ends a fitted run; nearer than the short one, it is left out.
constexpr double kLongestFitStep = 20.0;
constexpr double kShortestFitStep = 2.0;
/// Points of a run farther than this from the curve segment they came from are fitted instead.
constexpr double kFarthestFromSegment = 3.0;
/// Parameters this close to a segment's end count as that end.
constexpr double kSegmentEnd = 0.01;
/// A smooth point whose neighbour is farther than this is a corner.
constexpr double kLongestSmoothSide = 20.0;
/// A lone smooth point between corners stays smooth when a corner has a close neighbour.
constexpr double kCloseCorners = 10.0;
constexpr int kSamplesPerSpan = 5;
constexpr std::size_t kFirstSampleRoom = 501;

bool IsOdd(int code)
{
    return (code & 1) != 0;
}

CPoint2D At(const CDPoint& p)
{
    return {p.x, p.y};
}

/// The code that the last control point of a straight run is given: callers' kinds become corner or smooth.
int PlainCode(int code)
{
    if (code == kStartKind)
        return CDPoint::kCorner;
    if (code == kCurveKind || code == kSegmentKind || code == kPassedKind)
        return CDPoint::kSmooth;
    return code;
}

/// Where a run from g ends by the parity of the codes: at the first point whose parity differs from the
/// reference, on it when it is odd, just before it when it is even, never before g + 1.
int ParityCut(const std::vector<CDPoint*>& p, int g, int end)
{
    const int n = static_cast<int>(p.size());
    if (g + 1 >= n)
        return end;
    const int reference = IsOdd(p[static_cast<std::size_t>(g) + 1]->m_nCorner)
        ? p[static_cast<std::size_t>(g)]->m_nCorner
        : CDPoint::kSmooth;
    for (int i = g + 1; i <= end && i < n; ++i) {
        const int code = p[static_cast<std::size_t>(i)]->m_nCorner;
        if (IsOdd(code) == IsOdd(reference))
            continue;
        return IsOdd(code) ? i : std::max(g + 1, i - 1);
    }
    return end;
}

/// Distance from p to its foot on the line through s and e; the foot is s when the two coincide.
double DistanceToLine(const CDPoint& s, const CDPoint& e, const CDPoint& p)
{
    const double dx = e.x - s.x;
    const double dy = e.y - s.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double t = lengthSquared > 0.0 ? ((p.x - s.x) * dx + (p.y - s.y) * dy) / lengthSquared : 0.0;
    return std::hypot(p.x - (s.x + t * dx), p.y - (s.y + t * dy));
}

double CatmullRom(double p0, double p1, double p2, double p3, double t)
{
    return 0.5
        * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t + (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
}

} // namespace

double AngleBetween(const CPoint2D& u, const CPoint2D& v)
{
    const double lengths = std::sqrt(u.x * u.x + u.y * u.y) * std::sqrt(v.x * v.x + v.y * v.y);
    if (lengths == 0.0)
        return 0.0;
    return std::acos(std::clamp((u.x * v.x + u.y * v.y) / lengths, -1.0, 1.0));
}

double AngleDegrees(const CPoint2D& u, const CPoint2D& v)
{
    return AngleBetween(u, v) * 180.0 / 3.141592654;
}

void SplitBezier(const CPoint2D* control, double t, CPoint2D* before, CPoint2D* after)
{
    SubdivideBezier(control, 3, t, before, after);
}

bool SubCurveHandles(CDPoint* start, CDPoint* end, CPoint2D& handle1, CPoint2D& handle2, int segment,
    const COutlinePoints* outlines, bool strict)
{
    if (!outlines || segment < 0 || static_cast<std::size_t>(segment) >= outlines->m_BezierSegments.size())
        return false;
    const BezierSegment& record = outlines->m_BezierSegments[static_cast<std::size_t>(segment)];
    // The record runs from the end; the curve from its start.
    CPoint2D curve[4];
    for (int i = 0; i < 4; ++i)
        curve[i] = {record.points[static_cast<std::size_t>(3 - i)].x, record.points[static_cast<std::size_t>(3 - i)].y};
    const CCurveFitter fitter;
    double t1 = 0.0;
    double t2 = 1.0;
    const CPoint2D q1 = fitter.NearestCurvePoint(curve, At(*start), &t1);
    const CPoint2D q2 = fitter.NearestCurvePoint(curve, At(*end), &t2);
    if (strict) {
        if (q1.Distance(At(*start)) > kFarthestFromSegment || q2.Distance(At(*end)) > kFarthestFromSegment)
            return false;
        start->x = q1.x;
        start->y = q1.y;
        end->x = q2.x;
        end->y = q2.y;
    }
    const bool exchanged = t1 > t2;
    if (exchanged)
        std::swap(t1, t2);
    CPoint2D kept[4] = {curve[0], curve[1], curve[2], curve[3]};
    CPoint2D before[4];
    CPoint2D after[4];
    if (std::abs(t1) > kSegmentEnd) {
        SplitBezier(curve, t1, before, after);
        std::copy(after, after + 4, kept);
    }
    if (std::abs(t2 - 1.0) > kSegmentEnd && t1 < 1.0) {
        CPoint2D part[4] = {kept[0], kept[1], kept[2], kept[3]};
        SplitBezier(part, (t2 - t1) / (1.0 - t1), before, after);
        std::copy(before, before + 4, kept);
    }
    handle1 = exchanged ? kept[2] : kept[1];
    handle2 = exchanged ? kept[1] : kept[2];
    return true;
}

int CComplexFillInterpreter::FindRunEnd(int start, int contour, double tolerance) const
{
    const std::vector<CDPoint*>& p = ContourPoints(contour);
    const int n = static_cast<int>(p.size());
    if (n == 0)
        return 0;
    const auto point = [&](int i) -> const CDPoint& { return *p[static_cast<std::size_t>(i % n)]; };
    bool ok = true;
    int result = -1;
    int a = start;
    for (int steps = 0; steps <= n; ++steps) {
        const int next = a + 1 >= n ? 0 : a + 1;
        if (next != (start + 1) % n) {
            const CPoint2D into = At(point(next)) - At(point(next == 0 ? n - 1 : next - 1));
            const CPoint2D first = At(point(start + 1)) - At(point(start));
            if ((into.x != 0.0 || into.y != 0.0) && (first.x != 0.0 || first.y != 0.0)
                && AngleBetween(into, first) > std::numbers::pi / 2.0)
                ok = false;
        }
        const CDPoint& s = point(start);
        const CDPoint& e = point(next);
        for (int i = start + 1; ok && (i % n) != next; ++i) {
            if (DistanceToLine(s, e, point(i)) > tolerance)
                ok = false;
        }
        if (ok)
            result = next;
        if (next == 0)
            return ok ? n : result;
        if (!ok)
            return result;
        if (next == start)
            return next;
        a = next;
    }
    return result;
}

int CComplexFillInterpreter::EmitSegmentHandles(CDPoint* start, const std::vector<CDPoint*>& points, int index,
    std::vector<CDPoint*>& out, const COutlinePoints* outlines, CDPoint* endCopy, bool stopAtCorners)
{
    const int count = static_cast<int>(points.size());
    if (index < 0 || index >= count)
        return -1;
    const int segment = points[static_cast<std::size_t>(index)]->m_nSegment;
    int i = index;
    while (i < count && points[static_cast<std::size_t>(i)]->m_nSegment == segment
        && !(stopAtCorners && IsOdd(points[static_cast<std::size_t>(i)]->m_nCorner)))
        ++i;
    CDPoint* end = points[static_cast<std::size_t>(std::min(i, count - 1))];
    if (endCopy) {
        endCopy->x = end->x;
        endCopy->y = end->y;
        end = endCopy;
    }
    CPoint2D h1, h2;
    if (!SubCurveHandles(start, end, h1, h2, segment, outlines, endCopy != nullptr))
        return -1;
    out.push_back(Own(h1.x, h1.y, CDPoint::kCurveHandle));
    out.push_back(Own(h2.x, h2.y, CDPoint::kCurveHandle));
    return i;
}

void CComplexFillInterpreter::AppendFitted(
    const std::vector<CDPoint*>& points, double tolerance, std::vector<CDPoint*>& control)
{
    std::vector<CPoint2D> input;
    for (const CDPoint* p : points)
        input.push_back(At(*p));
    std::vector<CBezierNode> nodes;
    CCurveFitter().FitBezierSegments(input, nodes, kFitDivisor, tolerance);
    const CDPoint* lastEnd = nullptr;
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i) {
        const CBezierNode& node = nodes[i];
        if (!node.handle && lastEnd && lastEnd->x == node.x && lastEnd->y == node.y)
            continue;
        CDPoint* made = Own(node.x, node.y, node.handle ? CDPoint::kCurveHandle : CDPoint::kCorner);
        control.push_back(made);
        if (!node.handle)
            lastEnd = made;
    }
}

/// The walk over one contour in marker mode, from a start point (code 3) on: the callers' kinds say which points
/// are curve points, points on a curve segment of theirs, or points that a run passes over.
struct CComplexFillInterpreter::MarkerWalk {
    CComplexFillInterpreter& fill;
    std::vector<CDPoint*>& p;
    std::vector<CDPoint*>& control;
    const COutlinePoints* outlines;
    int n;
    /// The index the contour has reached; n once it is done.
    int g;
    /// Curve points waiting for the run they belong to.
    std::vector<CDPoint*> run;
    bool closed = false;

    int Code(int i) const { return i >= n ? kStartKind : p[static_cast<std::size_t>(i)]->m_nCorner; }
    CDPoint* PointAt(int i) const { return p[static_cast<std::size_t>(i >= n ? 0 : i)]; }
    bool OnCallerSegment(int i) const
    {
        return Code(i) == kSegmentKind && i < n && p[static_cast<std::size_t>(i)]->m_fSegmentPos >= 0.0f;
    }
    void FlushRun()
    {
        control.insert(control.end(), run.begin(), run.end());
        run.clear();
    }
    /// Ends a run at the point of index i (the contour's first point past its end) as a corner.
    void Land(int i)
    {
        CDPoint* landing = PointAt(i);
        landing->m_nCorner = CDPoint::kCorner;
        control.push_back(landing);
    }

    void Walk()
    {
        control.back()->m_nCorner = CDPoint::kCorner;
        int restart = g;
        for (int i = g + 1; i <= n;) {
            const int c = Code(i);
            if (c == kStartKind || c == kCurveKind) {
                g = i;
                if (c == kStartKind) {
                    closed = true;
                    return;
                }
                if (i < n)
                    run.push_back(p[static_cast<std::size_t>(i)]);
                ++i;
                continue;
            }
            if (OnCallerSegment(i)) {
                int next = 0;
                if (FollowSegment(i, next)) {
                    if (next < 0)
                        return;
                    restart = g;
                    i = next;
                    continue;
                }
            }
            if (c != kSegmentKind && c != kPassedKind) {
                run.clear();
                g = restart;
                return;
            }
            ContinueRun(i, c);
            if (g >= n) {
                closed = true;
                return;
            }
            restart = g;
            i = g + 1;
        }
    }

    /// Exact handles for the run of points on one curve segment of the caller. False when the segment does not
    /// fit them; otherwise `next` is where the walk goes on, or -1 when it stops.
    bool FollowSegment(int i, int& next)
    {
        CDPoint endCopy;
        std::vector<CDPoint*> wrapped = p;
        wrapped.push_back(p[0]);
        const int reached = fill.EmitSegmentHandles(control.back(), wrapped, i, run, outlines, &endCopy, true);
        if (reached < 0)
            return false;
        g = reached;
        next = -1;
        closed = true;
        if (reached >= n) {
            FlushRun();
            Land(n);
        } else if (reached + 1 < n && OnCallerSegment(reached + 1)) {
            // Another segment follows at once: the point between them lands where this one's curve ends.
            FlushRun();
            CDPoint* landed = p[static_cast<std::size_t>(reached)];
            landed->x = endCopy.x;
            landed->y = endCopy.y;
            Land(reached);
            closed = false;
            next = reached + 1;
        }
        return true;
    }

    /// The points from i that only pass on, with the curve points among them: kept as smooth points when they
    /// came so, fitted otherwise, up to a corner where the run lands.
    void ContinueRun(int i, int started)
    {
        const int began = g;
        int j = i;
        for (; j < n; ++j) {
            const int c = Code(j);
            if (c != kSegmentKind && c != kPassedKind && c != kOtherPassedKind && c != kCurveKind)
                break;
            if (c == kCurveKind)
                run.push_back(p[static_cast<std::size_t>(j)]);
        }
        if (j >= n)
            run.push_back(p[0]);
        g = j;
        if ((started == kPassedKind && run.size() == 1) || (started == kSegmentKind && run.size() > 1)) {
            for (CDPoint* r : run)
                if (r->m_nCorner == kCurveKind || r->m_nCorner == kSegmentKind)
                    r->m_nCorner = CDPoint::kSmooth;
            control.insert(control.end(), run.begin(), run.end());
        } else {
            std::vector<CDPoint*> fitted;
            for (int m = began; m <= std::min(j, n - 1); ++m)
                fitted.push_back(p[static_cast<std::size_t>(m)]);
            fill.AppendFitted(fitted, kCurveFitTolerance, control);
        }
        run.clear();
        Land(g);
    }
};

bool CComplexFillInterpreter::FitLongRun(int k, int& g)
{
    std::vector<CDPoint*>& p = Contour(k);
    std::vector<CDPoint*>& control = ControlList(k);
    const int n = static_cast<int>(p.size());
    int e = std::min(FindRunEnd(g, k, kMarkerRunTolerance), n - 1);
    e = ParityCut(p, g, e);
    for (int i = g + 1; i < e; ++i)
        if (p[static_cast<std::size_t>(i)]->m_nCorner == kStartKind) {
            e = i;
            break;
        }
    // The run's points for the fit: far steps end it, short ones are left out.
    std::vector<CDPoint*> input{p[static_cast<std::size_t>(g)]};
    for (int i = g + 1; i <= e; ++i) {
        CDPoint* q = p[static_cast<std::size_t>(i)];
        const double step = PointDistance(*q, *input.back());
        if (step > kLongestFitStep) {
            e = i - 1;
            if (input.size() > 1)
                input.back() = p[static_cast<std::size_t>(e)];
            break;
        }
        if (i < e) {
            if (step > kShortestFitStep)
                input.push_back(q);
        } else if (step < kShortestFitStep && input.size() > 1) {
            input.back() = q;
        } else {
            input.push_back(q);
        }
    }
    if (input.size() <= 3)
        return false;
    if (e >= n - 1)
        input.push_back(p[0]);
    AppendFitted(input, kRunFitTolerance, control);
    if (e < n - 1) {
        g = e;
    } else {
        control.push_back(p[0]);
        g = n;
    }
    return true;
}

void CComplexFillInterpreter::PrepareContour(int k, int markerMode, const COutlinePoints* outlines)
{
    std::vector<CDPoint*>& p = Contour(k);
    std::vector<CDPoint*>& control = ControlList(k);
    const int n = static_cast<int>(p.size());
    int g = 0;
    while (g >= 0 && g < n) {
        control.push_back(p[static_cast<std::size_t>(g)]);
        if (markerMode && control.back()->m_nCorner == kStartKind) {
            MarkerWalk walk{*this, p, control, outlines, n, g, {}, false};
            walk.Walk();
            walk.FlushRun();
            g = walk.g;
            if (g >= n || walk.closed)
                continue;
        }
        if (markerMode) {
            control.back()->m_nCorner = CDPoint::kCorner;
            if (FitLongRun(k, g))
                continue;
        }
        // A straight run: as far as the points keep within the tolerance of its chord.
        CDPoint* last = control.back();
        const int lastCode = last->m_nCorner;
        last->m_nCorner = PlainCode(lastCode);
        const double tolerance = !markerMode || g >= n - 1 || IsOdd(lastCode) ? 0.5 : 1.0;
        g = std::max(ParityCut(p, g, FindRunEnd(g, k, tolerance)), g + 1);
    }
    if (!control.empty())
        control.front()->m_nCorner = CDPoint::kCorner;
}

void CComplexFillInterpreter::Prepare(int markerMode, const COutlinePoints* outlines)
{
    if (m_OuterPoints.empty())
        return;
    // Holes are turned to their start point only once they have control lists of their own.
    const std::size_t rotated = std::min(m_HoleControl.size(), m_Holes.size());
    m_OuterControl.clear();
    m_HoleControl.clear();
    m_Samples.clear();
    m_OwnedPoints.clear();
    if (markerMode) {
        for (std::size_t k = 0; k <= rotated; ++k) {
            std::vector<CDPoint*>& contour = Contour(static_cast<int>(k));
            const auto first = std::find_if(
                contour.begin(), contour.end(), [](const CDPoint* q) { return q->m_nCorner == kStartKind; });
            if (first != contour.end())
                std::rotate(contour.begin(), first, contour.end());
        }
    }
    ComputeArcLengths();
    m_HoleControl.resize(m_Holes.size());
    for (int k = 0; k < ContourCount(); ++k)
        PrepareContour(k, markerMode, outlines);

    for (int k = 0; k < ContourCount() && !markerMode; ++k) {
        std::vector<CDPoint*>& l = ControlList(k);
        for (std::size_t i = 1; i + 1 < l.size(); ++i) {
            if (l[i]->m_nCorner != CDPoint::kSmooth)
                continue;
            if (PointDistance(*l[i], *l[i + 1]) > kLongestSmoothSide)
                l[i]->m_nCorner = l[i + 1]->m_nCorner = CDPoint::kCorner;
            if (PointDistance(*l[i], *l[i - 1]) > kLongestSmoothSide)
                l[i]->m_nCorner = l[i - 1]->m_nCorner = CDPoint::kCorner;
        }
        for (std::size_t i = 1; i + 1 < l.size(); ++i) {
            if (l[i - 1]->m_nCorner != CDPoint::kCorner || l[i]->m_nCorner != CDPoint::kSmooth
                || l[i + 1]->m_nCorner != CDPoint::kCorner)
                continue;
            bool after = false;
            if (i + 2 < l.size() && PointDistance(*l[i + 2], *l[i + 1]) < kCloseCorners) {
                l[i + 1]->m_nCorner = CDPoint::kSmooth;
                after = true;
            }
            if (i >= 2 && PointDistance(*l[i - 2], *l[i - 1]) < kCloseCorners)
                l[i - 1]->m_nCorner = CDPoint::kSmooth;
            else if (!after)
                l[i]->m_nCorner = CDPoint::kCorner;
        }
    }
    for (int k = 0; k < ContourCount(); ++k)
        for (CDPoint* q : ControlList(k))
            if (q->m_nCorner == kCurveKind)
                q->m_nCorner = CDPoint::kSmooth;
    if (!markerMode)
        BuildSamples();
}

void CComplexFillInterpreter::BuildSamples()
{
    m_Samples.assign(static_cast<std::size_t>(ContourCount()), {});
    for (int k = 0; k < ContourCount(); ++k) {
        std::vector<CDPoint*>& l = ControlList(k);
        std::vector<CDPoint>& samples = m_Samples[static_cast<std::size_t>(k)];
        samples.reserve(kFirstSampleRoom);
        const std::size_t count = l.size();
        if (count == 0)
            continue;
        l.front()->m_nCorner = CDPoint::kCorner;
        l.back()->m_nCorner = CDPoint::kCorner;
        const auto span = [&](CDPoint* p0, CDPoint* p1, CDPoint* p2, CDPoint* p3) {
            p1->m_nSerial = static_cast<int>(samples.size());
            for (int s = 0; s < kSamplesPerSpan; ++s) {
                const double t = static_cast<double>(s) / kSamplesPerSpan;
                CDPoint sample(CatmullRom(p0->x, p1->x, p2->x, p3->x, t), CatmullRom(p0->y, p1->y, p2->y, p3->y, t));
                sample.m_dArc = p1->m_dArc + t * (p2->m_dArc - p1->m_dArc);
                samples.push_back(sample);
            }
        };
        for (std::size_t u = 0; u < count; ++u) {
            if (u > 0 && u + 1 < count && l[u]->m_nCorner == CDPoint::kSmooth && u + 2 < count) {
                if (l[u - 1]->m_nCorner == CDPoint::kCorner) {
                    // The corner before starts the first span instead of standing as a sample of its own.
                    if (!samples.empty() && l[u - 1]->m_nSerial == static_cast<int>(samples.size()) - 1)
                        samples.pop_back();
                    span(l[u - 1], l[u - 1], l[u], l[u + 1]);
                }
                span(l[u - 1], l[u], l[u + 1], l[u + 2]);
                if (l[u + 2]->m_nCorner == CDPoint::kCorner) {
                    span(l[u], l[u + 1], l[u + 2], l[u + 2]);
                    ++u;
                }
                continue;
            }
            l[u]->m_nSerial = static_cast<int>(samples.size());
            CDPoint sample(l[u]->x, l[u]->y);
            sample.m_dArc = l[u]->m_dArc;
            samples.push_back(sample);
        }
        double arc = 0.0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (i > 0)
                arc += PointDistance(samples[i - 1], samples[i]);
            samples[i].m_dArc = arc;
        }
    }
}

} // namespace corvantia::interpreter
