/*
 * Turns the two stretches of a column's ring that form its sides into two dense rails whose points
 * face each other. `BuildSides` drives the work: it makes rail A the longer one, checks the number
 * of samples, then has `SampleRail` walk each rail in turn. For each sample `FindPartner` looks up
 * the facing point on the other rail, using the links between ring points to narrow the search. A
 * sample and its partner are added together, so both rails have the same length throughout.
 */
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <cmath>

namespace corvantia::interpreter {

namespace {

/// `m_fSegmentPos` of a sample placed between two ring points of a curve.
constexpr float kBetweenCurvePoints = -3.0f;
// Start value of the searches for a smallest distance; anything at or beyond it is not chosen.
constexpr double kFarArc = 3333333.0;

// Tells whether ring index `c` lies on the walk from `a` to `b`. A walk against the order of its
// ends passes the ring's seam, and then the indices outside the two belong to it. From 2 to 8 with
// direction -1, index 9 gives (-7) * (-1) = 7 and is on the walk, while 5 gives (-3) * 3 = -9 and
// is not. A negative index marks a point without a place on the ring.
bool IsOnRailWalk(int a, int b, int c, int direction)
{
    if (c < 0)
        return false;
    const long long t = static_cast<long long>(a - c) * (b - c);
    if ((a < b && direction == -1) || (b < a && direction == 1))
        return t >= 0;
    return t <= 0;
}

} // namespace

bool CColumnInterpreter::LinksOntoRail(const CDPoint& p, const Rail& rail) const
{
    for (const CDPoint* linked : p.m_Links)
        if (IsOnRailWalk(rail.start, rail.end, linked->m_nSerial, rail.step))
            return true;
    return false;
}

// Answers false if the rails would need too many samples; both are then left empty, which the
// queries on rails take as having none.
bool CColumnInterpreter::BuildSides()
{
    const int n = RingSize();
    std::vector<int> smooth;
    // A ring point between two smooth neighbours becomes smooth itself.
    for (int i = 0; i < n; ++i)
        if (Ring((i + n - 1) % n).m_nCorner == CDPoint::kSmooth && Ring((i + 1) % n).m_nCorner == CDPoint::kSmooth)
            smooth.push_back(i);
    for (const int i : smooth)
        Ring(i).m_nCorner = CDPoint::kSmooth;

    const auto railLength = [&](const Rail& r) { return ArcDistance(Ring(r.start), Ring(r.end), r.step); };
    // Start, end and step change places together, as a rail is only walkable with its own three
    // values.
    if (railLength(RailB()) > railLength(RailA())) {
        std::swap(m_nRailAStart, m_nRailBStart);
        std::swap(m_nRailAEnd, m_nRailBEnd);
        std::swap(m_nRailAStep, m_nRailBStep);
    }
    m_aRailA.clear();
    m_aRailB.clear();
    if (SampleCount(RailA()) + SampleCount(RailB()) > kMostSamples)
        return false;
    // Sampling begins one step after the start, so the two starts are put in here as the first
    // pair.
    m_aRailA.push_back(Ring(m_nRailAStart));
    m_aRailB.push_back(Ring(m_nRailBStart));
    SampleRail(RailA(), m_aRailA, m_aRailB, 0);
    SampleRail(RailB(), m_aRailB, m_aRailA, 1);

    const CDPoint& startA = Ring(m_nRailAStart);
    // Up to here the arc is a position on the ring, which falls along a rail walked backwards.
    // Measured from the rail's own start it rises along both, as the sorting needs.
    for (CDPoint& p : m_aRailA)
        p.m_dArc = ArcDistance(startA, p, m_nRailAStep);
    const CDPoint& startB = Ring(m_nRailBStart);
    for (CDPoint& p : m_aRailB)
        p.m_dArc = ArcDistance(startB, p, m_nRailBStep);
    const auto byArc = [](const CDPoint& a, const CDPoint& b) { return a.m_dArc < b.m_dArc; };
    // Each rail is sorted by itself, so from here on points face each other by their rank and not
    // by the partner search. Points of equal arc keep the order in which they were added.
    std::stable_sort(m_aRailA.begin(), m_aRailA.end(), byArc);
    std::stable_sort(m_aRailB.begin(), m_aRailB.end(), byArc);

    double sum = 0.0;
    for (std::size_t k = 0; k < m_aRailA.size(); ++k)
        sum += PointDistance(m_aRailA[k], m_aRailB[k]);
    m_dWidth = m_aRailA.empty() ? 0.0 : sum / static_cast<double>(m_aRailA.size());
    return true;
}

// Counts what `SampleRail` will produce, by the same formula, before anything is allocated. The
// sum is a double and the test is written in the negative, so a huge or NaN length also ends in
// the answer for too many.
std::size_t CColumnInterpreter::SampleCount(const Rail& rail) const
{
    double count = 0.0;
    for (int v = rail.start; v != rail.end;) {
        int w = v;
        StepIndex(w, rail.step);
        count += 2.0 * std::trunc(PointDistance(Ring(v), Ring(w)) + 1.0);
        if (!(count <= static_cast<double>(kMostSamples)))
            return kMostSamples + 1;
        v = w;
    }
    return static_cast<std::size_t>(count);
}

/// Samples one rail about twice per point of length; every sample's partner on the other rail goes to
/// `partners`.
void CColumnInterpreter::SampleRail(
    const Rail& own, std::vector<CDPoint>& samples, std::vector<CDPoint>& partners, int side)
{
    for (int v = own.start; v != own.end;) {
        int w = v;
        StepIndex(w, own.step);
        const CDPoint& pv = Ring(v);
        const CDPoint& pw = Ring(w);
        const double length = PointDistance(pv, pw);
        const double dx = length > 0.0 ? (pw.x - pv.x) / length : 0.0;
        const double dy = length > 0.0 ? (pw.y - pv.y) / length : 0.0;
        // A length of 3.4 gives 8 samples, 0.425 apart; even a step of no length gives two.
        const int count = 2 * static_cast<int>(length + 1.0);
        for (int h = 1; h <= count; ++h) {
            const double u = h * length / count;
            CDPoint sample(h == count ? pw : pv);
            // Between two ring points of which at least one belongs to a curve, the sample takes
            // the greater segment number, which passes over a negative one.
            if ((pw.m_nSegment >= 0 || pv.m_nSegment >= 0) && h < count) {
                sample.m_nSegment = std::max(pw.m_nSegment, pv.m_nSegment);
                sample.m_fSegmentPos = kBetweenCurvePoints;
            }
            sample.x = pv.x + u * dx;
            sample.y = pv.y + u * dy;
            if (h == count)
                sample.m_nNumber = pw.m_nNumber;
            // Between ring points 0 and 1 the arc is counted from zero at point 0, whatever arc
            // that point carries. Going from 1 to 0 over a length of 4, a sample at `u` = 1 gets
            // arc 3. Elsewhere the arc is interpolated between the two points.
            if (v == 0 && w == 1)
                sample.m_dArc = u;
            else if (v == 1 && w == 0)
                sample.m_dArc = length - u;
            else
                sample.m_dArc = pv.m_dArc + h * (pw.m_dArc - pv.m_dArc) / count;
            samples.push_back(sample);
            partners.push_back(FindPartner(v, side, sample));
        }
        v = w;
    }
}

// Finds the point of the other rail that faces a sample lying on the step from ring point `v`. The
// nearest linked ring points before and after the sample bound a stretch `h` to `f` of the other
// rail, and the closest point on that stretch is the partner. Bounding it by links keeps the
// partner from jumping to a part that is near but belongs elsewhere.
CDPoint CColumnInterpreter::FindPartner(int v, int side, const CDPoint& sample) const
{
    const Rail own = side == 0 ? RailA() : RailB();
    const Rail other = side == 0 ? RailB() : RailA();
    int i = v;
    while (!LinksOntoRail(Ring(i), other) && i != own.start)
        StepIndex(i, -own.step);
    int k = v;
    // A sample exactly on `v` may use that point's own links for both bounds; one beyond it has to
    // look from the next point on.
    if (Ring(v).IsOtherPosition(sample))
        StepIndex(k, own.step);
    while (!LinksOntoRail(Ring(k), other) && k != own.end)
        StepIndex(k, own.step);

    const CDPoint& otherStart = Ring(other.start);
    const auto onOther
        = [&](const CDPoint* p) { return IsOnRailWalk(other.start, other.end, p->m_nSerial, other.step); };
    // Without a linked point before the sample the stretch begins at the other rail's start. With
    // several links the one nearest that start is taken, and the farthest one for `f` below, so
    // the stretch is as wide as the links allow.
    int h = other.start;
    if (i != own.start) {
        double nearest = kFarArc;
        for (const CDPoint* linked : Ring(i).m_Links)
            if (onOther(linked)) {
                const double d = ArcDistance(otherStart, *linked, other.step);
                if (d < nearest) {
                    nearest = d;
                    h = linked->m_nSerial;
                }
            }
    }
    int f = other.end;
    if (k != own.end) {
        double farthest = -1.0;
        for (const CDPoint* linked : Ring(k).m_Links)
            if (onOther(linked)) {
                const double d = ArcDistance(otherStart, *linked, other.step);
                if (d > farthest) {
                    farthest = d;
                    f = linked->m_nSerial;
                }
            }
    }
    if (h == f)
        return Ring(h);

    CDPoint partner;
    double best = kFarArc;
    for (int s = h; s != f;) {
        int q = s;
        StepIndex(q, other.step);
        const CDPoint& ps = Ring(s);
        const CDPoint& pq = Ring(q);
        CDPoint foot;
        const double d = ClosestPointOnSegment(ps, pq, sample, foot);
        if (d < best) {
            best = d;
            CDPoint made;
            made.x = foot.x;
            made.y = foot.y;
            // The ring's arc grows with the index, so on a rail walked with step -1 the distance
            // to the foot is subtracted.
            made.m_dArc = ps.m_dArc + other.step * PointDistance(ps, foot);
            made.m_nCorner = ps.m_nCorner;
            made.m_nSerial = ps.m_nSerial;
            if (ps.m_nSegment == CDPoint::kCurveHandle || pq.m_nSegment == CDPoint::kCurveHandle)
                made.m_nSegment = CDPoint::kCurveHandle;
            else
                made.m_nSegment = std::max(ps.m_nSegment, pq.m_nSegment);
            if (made.m_nSegment >= 0)
                made.m_fSegmentPos = kBetweenCurvePoints;
            made.m_nNumber = foot.IsSamePosition(ps) || foot.IsSamePosition(pq) ? ps.m_nNumber
                                                                                : std::min(ps.m_nNumber, pq.m_nNumber);
            partner = made;
        }
        s = q;
    }
    return partner;
}

} // namespace corvantia::interpreter
