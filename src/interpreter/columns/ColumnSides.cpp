/*
 * Splits the closed ring of a column into two long rails and two end caps. `FindSides` numbers the
 * ring points and hands over to `SideFinder`, which picks a long link as seed edge, walks the link
 * triangles away from it to find two end points, then scores pairs of cap shapes around those ends
 * and stores the cheapest as rail starts and ends. The steps share `m_nSerial` as ring index and
 * `m_nState` as scratch marks, so they depend on running in that order.
 */
#include "interpreter/columns/ChordCone.h"
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace corvantia::interpreter {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kCapStraightness = 0.25;
/// Cap tolerance per unit of the width factor and of scale.
constexpr double kCapTolerance = 32.0;
/// Design units of width per step of the width factor.
constexpr double kWidthPerFactor = 30.0;
// As a penalty on a cap point outside the range, this dwarfs the shape penalties of 0.5 to 50, so
// the range decides first.
constexpr double kOutOfRange = 10000.0;
// Starting bound of the search: a candidate must cost less than this to be taken.
constexpr double kNoCandidate = 333333333.0;
constexpr int kPointedEnd = 4;
constexpr int kEndTypes = 5;
constexpr int kVisited = -89;
constexpr int kRingGuard = -90;
// Marks count down from here, below `kVisited` and `kRingGuard`, so a state left by the triangle
// walk cannot pass for a rung mark.
constexpr int kFirstMark = -100;
constexpr double kSharpCorner = 0.9 * kPi;

/// Whether index c lies on the ring walk from a to b in the given direction, ends included.
bool IsOnArc(int a, int b, int c, int direction)
{
    if (c < 0)
        return false;
    // The product is zero or negative when c lies between a and b by index. A walk that wraps past
    // index 0 covers the opposite part, so the test flips: from 2 to 7 backward in a ring of 10, c
    // = 9 gives (2 - 9) * (7 - 9) = 14 and is on the walk.
    const long long t = static_cast<long long>(a - c) * (b - c);
    if ((a < b && direction == -1) || (b < a && direction == 1))
        return t >= 0;
    return t <= 0;
}

} // namespace

// Returns the farthest index reached from s in direction d before the ring leaves a straight line
// by more than e. An s outside the ring, such as -1, comes back unchanged.
int CColumnInterpreter::FindStraightRun(int s, int d, double e) const
{
    if (s < 0 || s >= RingSize())
        return s;
    const CDPoint& start = Ring(s);
    // The points from s up to `good` keep within e of the line through s and each later candidate that the cone
    // vouches for; only the candidates it does not vouch for are measured point by point.
    ChordCone cone(start, ChordCone::Measure::kLine);
    cone.Take(start, e);
    int good = s;
    for (;;) {
        int c = good;
        StepIndex(c, d);
        cone.Take(Ring(c), e);
        if (c != s && cone.Vouches(Ring(c))) {
            good = c;
            continue;
        }
        const double cx = Ring(c).x - start.x;
        const double cy = Ring(c).y - start.y;
        const double chord = std::hypot(cx, cy);
        bool failed = false;
        // Last point with a negative `m_nOutline` met while measuring this candidate; it is a
        // preferred place to stop if the candidate fails.
        int copy = -1;
        for (int k = s;; StepIndex(k, d)) {
            const CDPoint& p = Ring(k);
            const double ox = p.x - start.x;
            const double oy = p.y - start.y;
            double off = std::hypot(ox, oy);
            // With a zero chord there is no line to measure from, so the plain distance to the
            // start point stands in for the offset.
            if (chord > 0.0) {
                const double along = (ox * cx + oy * cy) / chord;
                // Rounding can push the difference slightly below zero for points on the line, and
                // the square root would then give NaN.
                off = std::sqrt(std::max(0.0, off * off - along * along));
            }
            if (off > e)
                failed = true;
            if (p.m_nOutline < 0)
                copy = k;
            if (k == c || failed)
                break;
        }
        if (!failed) {
            // The walk has gone all the way round without a break, so there is no end to report
            // but the start itself.
            if (c == s)
                return s;
            good = c;
            continue;
        }
        // Ending on such a point moves the run by less than e from the last good point.
        if (copy >= 0 && PointDistance(Ring(copy), Ring(good)) < e)
            return copy;
        return good;
    }
}

/// The search of `FindSides`: the column's two ends through the triangles of the link graph, and the end caps
/// that make the cheapest column between them.
class CColumnInterpreter::SideFinder {
public:
    SideFinder(CColumnInterpreter& column, double scale, const OITrueTypeParams* params, int mode, int from, int to)
        : c(column), n(column.RingSize()), m_params(params), m_mode(mode), m_from(from), m_to(to)
    {
        const double perimeter = c.Perimeter();
        const double area = std::abs(c.GetSignedArea());
        // Solves perimeter and area for the short side of a rectangle. With sides 10 and 40 the
        // perimeter is 100 and the area 400, so (sqrt(10000 - 6400) + 100) * 0.25 = 40, and 400 /
        // 40 = 10.
        const double width = area / ((std::sqrt(perimeter * perimeter - 16.0 * area) + perimeter) * 0.25);
        double factor = width * kPointsToDesign / kWidthPerFactor;
        // Written as a negated test so that NaN also becomes 1. A shape rounder than a square,
        // such as a circle, makes the root above negative.
        if (!(factor >= 1.0))
            factor = 1.0;
        m_capTolerance = factor * scale * kCapTolerance;
    }

    void Run()
    {
        if (!FindSeed())
            return;
        int a = -1, b = -1;
        FindEnds(a, b);
        AdjustToRange(a, b);
        Search(a, b);
    }

private:
    CDPoint& P(int i) const { return c.Ring(i); }
    int Next(int i) const
    {
        c.StepIndex(i, 1);
        return i;
    }
    int Prev(int i) const
    {
        c.StepIndex(i, -1);
        return i;
    }
    double Fwd(int i, int j) const { return c.ArcDistance(P(i), P(j), 1); }
    double Bwd(int i, int j) const { return c.ArcDistance(P(i), P(j), -1); }
    double Short(int i, int j) const { return c.ArcDistance(P(i), P(j), 0); }
    bool HasRange() const { return m_from >= 0 && m_to >= 0; }
    // A range may run past the end of the ring: with n = 20, from 18 and to 23, index 2 counts as
    // 22 and is inside.
    bool InRange(int k) const { return (m_from <= k && k <= m_to) || (m_from <= k + n && k + n <= m_to); }
    bool IsRingNeighbour(const CDPoint* w, const CDPoint* of) const { return w == of->m_pNext || w == of->m_pPrev; }
    double TA(int at, int a, int b) const { return TurnAngle(P(at), P(a), P(b)); }
    int SerialOf(const CDPoint* p) const { return p->m_nSerial >= 0 && p->m_nSerial < n ? p->m_nSerial : -1; }

    bool FindSeed()
    {
        double best = -1.0;
        bool found = false;
        for (int i = 0; i < n; ++i) {
            CDPoint& p = P(i);
            for (const CDPoint* linked : p.m_Links) {
                const int j = linked->m_nSerial;
                // Serials double as ring indexes here, so a link to a point without a valid one
                // ends the whole search.
                if (j < 0 || j >= n)
                    return false;
                double d = Short(i, j);
                if (HasRange()) {
                    if (j + n < m_to || j > m_from)
                        d += kOutOfRange;
                    if (i + n < m_to || i > m_from)
                        d += kOutOfRange;
                }
                // The first link is accepted as it is; a later one must be longer and be an inner
                // edge, with a triangle on either side for the walk to enter.
                if (d > best && (best < 0.0 || SharedByTwoTriangles(p, P(j)))) {
                    m_seedI = i;
                    m_seedJ = j;
                    best = d;
                    found = true;
                }
            }
            // Resets the point for `FindEnds`, which may step onto points in this state.
            p.m_nState = CDPoint::kStopState;
        }
        return found;
    }

    static bool SharedByTwoTriangles(const CDPoint& p, const CDPoint& q)
    {
        // A point linked to both p and q closes a triangle on the edge p-q.
        int count = 0;
        for (const CDPoint* linked : p.m_Links)
            count += static_cast<int>(std::count(linked->m_Links.begin(), linked->m_Links.end(), &q));
        return count >= 2;
    }

    /// The two points farthest apart through the triangles from the seed edge, each branch followed to its deepest
    /// triangle. Written as a loop with frames of its own: a long column has as many triangles as points.
    void FindEnds(int& a, int& b)
    {
        // One pending edge u-v of the walk. Phase 0 looks for the next triangle, 1 takes the
        // result from across w-v, 2 takes the result from across w-u, and 3 joins the two.
        struct Frame {
            CDPoint* u;
            CDPoint* v;
            bool top;
            double depth;
            std::size_t link = 0;
            int phase = 0;
            CDPoint* w = nullptr;
            bool crossWV = false;
            bool crossWU = false;
            double d1 = 0.0, d2 = 0.0;
            CDPoint* e1 = nullptr;
            CDPoint* e2 = nullptr;
            int triangles = 0;
            CDPoint* first = nullptr;
            CDPoint* second = nullptr;
        };
        std::vector<Frame> stack;
        stack.push_back({&P(m_seedI), &P(m_seedJ), true, 0.0});
        CDPoint* returnedEnd = nullptr;
        double returnedDepth = 0.0;
        CDPoint* topFirst = nullptr;
        CDPoint* topSecond = nullptr;
        while (!stack.empty()) {
            // This reference dies when a push makes the vector grow, so the loop goes back to the
            // top right after pushing.
            Frame& f = stack.back();
            if (f.phase == 1) {
                f.e1 = returnedEnd;
                f.d1 = returnedDepth;
                f.phase = 2;
                if (f.crossWU) {
                    stack.push_back({f.w, f.u, false, f.d2});
                    continue;
                }
            } else if (f.phase == 2) {
                f.e2 = returnedEnd;
                f.d2 = returnedDepth;
                f.phase = 3;
            }
            if (f.phase == 3) {
                // Both branches started from the same depth, so the larger value marks the longer
                // branch; a tie goes to the one across w-v.
                CDPoint* end = f.d1 >= f.d2 ? f.e1 : f.e2;
                f.depth = std::max(f.d1, f.d2);
                // The seed edge has a triangle on both sides: the first supplies one end of the
                // column and the next supplies the other.
                if (f.top && f.triangles > 0)
                    f.second = end;
                else
                    f.first = end;
                ++f.triangles;
                f.phase = 0;
            }
            if (!NextTriangle(f.u, f.v, f.link, f.w)) {
                // With no triangle beyond the edge the walk ends at u, which for a child frame is
                // the far point w of its parent's triangle.
                if (f.triangles == 0)
                    f.first = f.u;
                returnedEnd = f.first;
                returnedDepth = f.depth;
                if (f.top) {
                    topFirst = f.first;
                    topSecond = f.second;
                }
                stack.pop_back();
                continue;
            }
            CDPoint* u = f.u;
            CDPoint* v = f.v;
            CDPoint* w = f.w;
            f.crossWV = !(w->m_nState == kRingGuard && v->m_nSerial == -1 && IsRingNeighbour(w, v));
            f.crossWU = !(w->m_nState == kRingGuard && u->m_nSerial == -1 && IsRingNeighbour(w, u));
            GuardRing(u, v);
            GuardRing(v, u);
            // Marked before the branches are followed, so that neither can come back through this
            // triangle.
            u->m_nState = v->m_nState = w->m_nState = kVisited;
            f.depth += 1.0;
            f.d1 = f.d2 = f.depth;
            // A branch that is not crossed ends at the triangle's far point.
            f.e1 = f.e2 = w;
            f.phase = 1;
            if (f.crossWV) {
                const Frame child{w, v, false, f.d1};
                stack.push_back(child);
                continue;
            }
            returnedEnd = w;
            returnedDepth = f.d1;
        }
        // A seed with triangles on one side gives a single end, which then serves as both.
        if (!topSecond)
            topSecond = topFirst;
        if (!topFirst)
            topFirst = topSecond;
        a = topFirst ? SerialOf(topFirst) : -1;
        b = topSecond ? SerialOf(topSecond) : -1;
    }

    /// The next linked point w of u that makes a triangle u, v, w the walk may enter.
    bool NextTriangle(CDPoint* u, CDPoint* v, std::size_t& link, CDPoint*& w) const
    {
        // The position is kept in the frame, so a later call resumes after the last triangle
        // instead of finding it again.
        while (link < u->m_Links.size()) {
            CDPoint* candidate = u->m_Links[link++];
            if (candidate == v)
                continue;
            const bool open = candidate->m_nState == CDPoint::kStopState
                || (candidate->m_nState == kRingGuard
                    && (IsRingNeighbour(candidate, u) || IsRingNeighbour(candidate, v)));
            if (!open)
                continue;
            if (std::find(candidate->m_Links.begin(), candidate->m_Links.end(), v) == candidate->m_Links.end())
                continue;
            w = candidate;
            return true;
        }
        return false;
    }

    static void GuardRing(CDPoint* p, const CDPoint* q)
    {
        if (p->m_nSerial == -1 && (q == p->m_pNext || q == p->m_pPrev)) {
            if (p->m_pNext)
                p->m_pNext->m_nState = kRingGuard;
            if (p->m_pPrev)
                p->m_pPrev->m_nState = kRingGuard;
        }
    }

    void AdjustToRange(int& a, int& b) const
    {
        // Without a range there is nothing to move an end into.
        if ((m_mode != 1 && m_mode != 2) || !HasRange())
            return;
        // The end that must lie in the range: a when the start is searched, b when the end is.
        int& kept = m_mode == 1 ? a : b;
        int& other = m_mode == 1 ? b : a;
        if (kept >= 0 && InRange(kept))
            return;
        if (other >= 0 && InRange(other)) {
            std::swap(a, b);
            return;
        }
        // The modulo brings a wrapped range back onto the ring: from 18 to 23 with n = 20 gives
        // 20, which is index 0.
        const int m = ((m_from + m_to) / 2) % n;
        if (a < 0 || b < 0)
            return;
        const double da = Short(a, m);
        const double db = Short(b, m);
        // The range's middle replaces one end, and the old end farther from it is kept, which
        // leaves the longer column.
        const int farther = m_mode == 1 ? (da > db ? a : b) : (db > da ? b : a);
        other = farther;
        kept = m;
    }

    std::pair<int, int> EndCandidates(int t, int k) const
    {
        if (t == kPointedEnd)
            return {k, k};
        // Types 0 and 1 run straight from k itself. If one line covers both runs the cap spans
        // them; otherwise type 0 takes the forward half and type 1 the backward half.
        if (t <= 1) {
            const int back = c.FindStraightRun(k, -1, kCapStraightness);
            const int fwd = c.FindStraightRun(k, 1, kCapStraightness);
            if (c.FindStraightRun(back, 1, kCapStraightness) == fwd)
                return {back, fwd};
            return t == 0 ? std::pair{k, fwd} : std::pair{k, back};
        }
        // Types 2 and 3 start from the neighbours of k, so a small point or dent at k does not cut
        // the cap short.
        const int back = c.FindStraightRun(Prev(k), -1, kCapStraightness);
        const int fwd = c.FindStraightRun(Next(k), 1, kCapStraightness);
        if (c.FindStraightRun(back, 1, kCapStraightness) == fwd)
            return {back, fwd};
        if (t == 2)
            return {c.FindStraightRun(fwd, -1, kCapStraightness), fwd};
        return {c.FindStraightRun(back, 1, kCapStraightness), back};
    }

    void Search(int a, int b)
    {
        if (a < 0 || b < 0)
            return;
        double bestCost = kNoCandidate;
        std::array<int, 4> best{-1, -1, -1, -1};
        m_mark = kFirstMark;
        for (int i = 0; i < kEndTypes; ++i)
            for (int j = 0; j < kEndTypes; ++j) {
                double cost = 0.0;
                std::array<int, 4> o{};
                if (!Score(i, j, a, b, cost, o))
                    continue;
                // Strictly less, so among equal candidates, such as types 0 and 1 on a fully
                // straight cap, the earlier one stays.
                if (cost < bestCost) {
                    bestCost = cost;
                    best = o;
                }
                // `Score` uses the marks t and t - 1. After t = -102 and -103 this step makes the
                // next pair -105 and -106, so old marks need no clearing.
                m_mark -= 1;
            }
        // Mode 2 leaves the stored start alone and mode 1 the stored end. In mode 0, if all
        // candidates were rejected, -1 is stored for both.
        if (m_mode != 2) {
            c.m_nRailAStart = best[0];
            c.m_nRailBStart = best[1];
        }
        if (m_mode != 1) {
            c.m_nRailAEnd = best[2];
            c.m_nRailBEnd = best[3];
        }
        c.m_nRailAStep = -1;
        c.m_nRailBStep = 1;
    }

    bool OnRailA(int o1, int o3, int s) const { return s >= 0 && IsOnArc(o1, o3, s, -1); }
    bool OnRailB(int o2, int o4, int s) const { return s >= 0 && IsOnArc(o2, o4, s, 1); }

    /// The cost of the column with the end types i and j; false for a candidate that mode 0 passes over.
    bool Score(int i, int j, int a, int b, double& cost, std::array<int, 4>& out)
    {
        auto [o1, o2] = EndCandidates(i, a);
        auto [o3, o4] = EndCandidates(j, b);
        // Measured before the modes below replace one cap with the seed edge, and checked just for
        // the caps being searched.
        const bool tooWide
            = (Short(o3, o4) > m_capTolerance && m_mode != 1) || (Short(o1, o2) > m_capTolerance && m_mode != 2);
        cost = 0.0;
        const auto penalty = [&](int k) { return InRange(k) ? 0.0 : kOutOfRange; };
        // The seed edge stands in for the end that is not searched, so the rails are judged from
        // the cap to the middle of the column.
        if (m_mode == 1) {
            o3 = m_seedI;
            o4 = m_seedJ;
            cost = penalty(o1) + penalty(o2);
        } else if (m_mode == 2) {
            o1 = m_seedI;
            o2 = m_seedJ;
            cost = penalty(o3) + penalty(o4);
        }
        // From here on cap A runs forward from o1 to o2, rail A backward from o1 to o3, and rail B
        // forward from o2 to o4. With 20 points, o1 = 19, o2 = 1, o3 = 11 and o4 = 9 is such a
        // layout.
        if (c.ArcDirection(P(o1), P(o2)) < 0)
            std::swap(o1, o2);
        // Pairs the far cap's points so that the two rails together are as short as possible and
        // do not cross over.
        if (Fwd(o2, o3) + Bwd(o1, o4) < Bwd(o1, o3) + Fwd(o2, o4))
            std::swap(o3, o4);
        const double rails = Bwd(o1, o3) + Fwd(o2, o4);
        const double caps = Fwd(o1, o2) + Bwd(o3, o4);
        // Rejected shapes have caps more than twice as long as the rails, or an end of one cap
        // lying on the other. Modes 1 and 2 still score them.
        const bool invalid = caps * 0.5 > rails || IsOnArc(o1, o2, o3, 1) || IsOnArc(o1, o2, o4, 1)
            || IsOnArc(o3, o4, o1, -1) || IsOnArc(o3, o4, o2, -1);
        if (m_mode == 0 && invalid)
            return false;
        m_mark -= 2;
        const int t = m_mark;
        MarkRungs(o1, o2, o3, o4, t);
        cost += UnsupportedLength(o1, o2, o3, o4, t);

        double a1 = TA(o1, o2, Prev(o1)), a2 = TA(o2, o1, Next(o2));
        double a3 = TA(o3, o4, Next(o3)), a4 = TA(o4, o3, Prev(o4));
        // A pointed end has o1 and o2 on the same point, which gives no direction between them, so
        // the angles use the ring neighbours.
        if (i == kPointedEnd) {
            a1 = TA(o1, Next(o2), Prev(o1));
            a2 = TA(o2, Prev(o1), Next(o2));
        }
        if (j == kPointedEnd) {
            a3 = TA(o3, Prev(o4), Next(o3));
            a4 = TA(o4, Next(o3), Prev(o4));
        }
        // The two corners of a cap are measured in opposite ring directions, so one of them is
        // turned round; the winding decides which.
        if (c.IsCounterClockwise()) {
            a2 = 2.0 * kPi - a2;
            a3 = 2.0 * kPi - a3;
        } else {
            a1 = 2.0 * kPi - a1;
            a4 = 2.0 * kPi - a4;
        }
        // Two quarter-turn corners add up to pi, the least a cap can cost; a smaller sum earns
        // nothing extra.
        const double capA = std::max(a1 + a2, kPi);
        const double capB = std::max(a3 + a4, kPi);
        cost += capA + capB + (caps > rails ? 4.0 : 0.0);
        // A corner above 0.9 pi, or 162 degrees, barely bends between cap and rail. The charge is
        // made once per cap, even if both corners are that flat.
        if (o1 != o2 && (a1 > kSharpCorner || a2 > kSharpCorner))
            cost += 6.0;
        if (o3 != o4 && (a3 > kSharpCorner || a4 > kSharpCorner))
            cost += 6.0;
        if (tooWide)
            cost += 50.0;
        if (m_params && m_params->nJunctionOption == 1)
            cost += (o1 == o2 ? 4.0 : 0.0) + (o3 == o4 ? 4.0 : 0.0);
        if (!IsSquareJunctionEnd(o1, o2, 2.0 * kPi - TA(o1, o2, Prev(o1)), TA(o2, o1, Next(o2))))
            cost += 2.0;
        if (!IsSquareJunctionEnd(o3, o4, 2.0 * kPi - TA(o3, o4, Next(o3)), TA(o4, o3, Prev(o4))))
            cost += 2.0;
        // The end that is not searched counts as zero, so in modes 1 and 2 the test below looks at
        // the searched cap's own width.
        const double wa = m_mode == 2 ? 0.0 : PointDistance(P(o1), P(o2));
        const double wb = m_mode == 1 ? 0.0 : PointDistance(P(o3), P(o4));
        if (std::abs(wa - wb) > 5.0)
            cost += capA >= 4.0 || capB >= 4.0 ? 2.0 : 0.5;
        out = {o1, o2, o3, o4};
        return true;
    }

    bool IsSquareJunctionEnd(int e1, int e2, double b1, double b2) const
    {
        if (e1 == e2 || P(e1).m_nOutline >= 0 || P(e2).m_nOutline >= 0)
            return false;
        // Folds both angles together so that b1 lies within half a turn, whichever side they were
        // measured on.
        if (b1 > kPi) {
            b1 = 2.0 * kPi - b1;
            b2 = 2.0 * kPi - b2;
        }
        // Angles under a quarter turn count as square, and the excess of both may total 90
        // degrees: 100 and 120 pass with 10 + 30, while 150 and 130 fail with 60 + 40.
        b1 = std::max(b1, kPi / 2.0);
        b2 = std::max(b2, kPi / 2.0);
        return std::abs(b1 - kPi / 2.0) + std::abs(b2 - kPi / 2.0) <= kPi / 2.0;
    }

    /// Marks the links from the caps into the rails with t - 1 and the rungs between the rails with t.
    void MarkRungs(int o1, int o2, int o3, int o4, int t)
    {
        const auto markCap = [&](int from, int to, int step) {
            for (int k = from;; c.StepIndex(k, step)) {
                for (CDPoint* linked : P(k).m_Links) {
                    const int s = SerialOf(linked);
                    if ((OnRailA(o1, o3, s) || OnRailB(o2, o4, s)) && s != from && s != to) {
                        linked->m_nState = t - 1;
                        P(k).m_nState = t - 1;
                    }
                }
                if (k == to)
                    break;
            }
        };
        markCap(o1, o2, 1);
        markCap(o3, o4, -1);
        // Runs after the caps so that a rung's mark replaces t - 1 where a point has both. Marking
        // both ends of the link lets one pass along rail A serve both rails.
        for (int u = o1;; c.StepIndex(u, -1)) {
            if (u != o1 && u != o3)
                for (CDPoint* linked : P(u).m_Links) {
                    const int s = SerialOf(linked);
                    if (OnRailB(o2, o4, s) && s != o2 && s != o4) {
                        linked->m_nState = t;
                        P(u).m_nState = t;
                    }
                }
            if (u == o3)
                break;
        }
    }

    double UnsupportedLength(int o1, int o2, int o3, int o4, int t) const
    {
        double cost = 0.0;
        const auto share = [&](int u, int to) {
            // A point 10 units from its neighbour costs 2 when unmarked, 1.2 when linked to a cap,
            // and nothing when a rung holds it.
            const double part = 0.2 * PointDistance(P(u), P(to));
            if (P(u).m_nState == t)
                return 0.0;
            return P(u).m_nState == t - 1 ? 0.6 * part : part;
        };
        // The rail's two end points belong to the caps and are not charged.
        for (int u = Prev(o1); u != o3 && u != o1; u = Prev(u))
            cost += share(u, Next(u));
        for (int u = Next(o2); u != o4 && u != o2; u = Next(u))
            cost += share(u, Prev(u));
        return cost;
    }

    CColumnInterpreter& c;
    const int n;
    const OITrueTypeParams* m_params;
    // 1 searches for the start alone, 2 for the end alone, and 0 for both.
    const int m_mode;
    const int m_from;
    const int m_to;
    double m_capTolerance = 0.0;
    int m_seedI = -1;
    int m_seedJ = -1;
    int m_mark = kFirstMark;
};

// Leaves the rail members as they were when the ring has fewer than 3 points or no seed or ends
// are found.
void CColumnInterpreter::FindSides(int, double scale, const OITrueTypeParams* params, int mode, int from, int to)
{
    if (RingSize() < 3)
        return;
    for (int i = 0; i < RingSize(); ++i) {
        // The serial must equal the ring index before the finder runs, because it turns linked
        // points back into indexes this way.
        Ring(i).m_nSerial = i;
        Ring(i).m_nFlags = -1;
    }
    ComputeArcLengths();
    SideFinder(*this, scale, params, mode, from, to).Run();
}

} // namespace corvantia::interpreter
