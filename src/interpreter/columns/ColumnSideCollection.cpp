#include "geometry/points/Point2D.h"
#include "interpreter/columns/ChordCone.h"
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/columns/RailLookup.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/processor/ComplexFillInterpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace corvantia::interpreter {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRunTolerance = 1.0;
/// How many line ends past a run's start its searches look at first.
constexpr int kFirstReach = 64;
/// A run's line ends on junction copies must keep this much closer to the run's chord.
constexpr double kCopyToleranceShare = 0.25;
constexpr double kTurnedRun = 0.01;
constexpr double kCornerJump = 5.0;
constexpr double kShortLastStep = 2.0;
constexpr double kDuplicatePair = 1.0;
constexpr double kLongSegment = 20.0;
constexpr double kShortNeighbour = 10.0;
/// An oblique end line gets a square pair this far along a straight side (5 mm).
constexpr double kSquareOffset = 14.173228346456693;
/// The square pair must keep this far from the side's ends (4 mm).
constexpr double kSquareClearance = 11.338582677165356;
constexpr double kNearlyParallel = 0.1;
constexpr double kObliqueLimit = kPi / 6.0;

bool IsHandle(const CDPoint& p)
{
    return p.m_nCorner == CDPoint::kCurveHandle;
}

double Cross(double ux, double uy, double vx, double vy)
{
    return ux * vy - uy * vx;
}

/// The turn at every line end of one parity, between the nearest later end of a greater arc position and the
/// nearest earlier end, not below a threshold, of a smaller one (0 where either is missing), with the sharpest turn
/// of any stretch of them found at once: the first of the smallest angles, unmeasured ones never chosen.
class SharpTurns {
public:
    SharpTurns(const std::vector<CDPoint>& ends, int parity, int threshold) : m_parity(parity), m_threshold(threshold)
    {
        const int count = static_cast<int>(ends.size());
        const int n = count > parity ? (count - parity + 1) / 2 : 0;
        const auto arc = [&](int q) { return ends[static_cast<std::size_t>(parity + 2 * q)].m_dArc; };
        std::vector<int> later(static_cast<std::size_t>(n), -1), earlier(static_cast<std::size_t>(n), -1);
        std::vector<int> stack;
        for (int q = n - 1; q >= 0; --q) {
            if (std::isnan(arc(q)))
                continue;
            while (!stack.empty() && !(arc(stack.back()) > arc(q)))
                stack.pop_back();
            later[static_cast<std::size_t>(q)] = stack.empty() ? -1 : stack.back();
            stack.push_back(q);
        }
        stack.clear();
        for (int q = 0; q < n; ++q) {
            if (std::isnan(arc(q)))
                continue;
            while (!stack.empty() && !(arc(stack.back()) < arc(q)))
                stack.pop_back();
            earlier[static_cast<std::size_t>(q)] = stack.empty() ? -1 : stack.back();
            if (parity + 2 * q >= threshold)
                stack.push_back(q);
        }
        m_angle.resize(static_cast<std::size_t>(n));
        for (int q = 0; q < n; ++q) {
            const int l = later[static_cast<std::size_t>(q)], e = earlier[static_cast<std::size_t>(q)];
            const auto end = [&](int k) -> const CDPoint& { return ends[static_cast<std::size_t>(parity + 2 * k)]; };
            const double angle = l >= 0 && e >= 0 ? FoldedTurn(end(q), end(l), end(e)) : 0.0;
            m_angle[static_cast<std::size_t>(q)] = std::isnan(angle) ? kUnmeasured : angle;
        }
        BuildLevels(n);
    }

    int Threshold() const { return m_threshold; }

    /// The sharpest end from `from` (of this parity) up to `to`, or `from` when none has a measured turn.
    int Sharpest(int from, int to) const
    {
        const int lo = (from - m_parity) / 2;
        const int hi = std::min((to - m_parity) / 2 + (to >= m_parity ? 0 : -1), static_cast<int>(m_angle.size()) - 1);
        if (hi < lo)
            return from;
        int level = 0;
        while ((2 << level) <= hi - lo + 1)
            ++level;
        const std::vector<int>& row = m_levels[static_cast<std::size_t>(level)];
        const int best
            = Sharper(row[static_cast<std::size_t>(lo)], row[static_cast<std::size_t>(hi - (1 << level) + 1)]);
        return m_angle[static_cast<std::size_t>(best)] == kUnmeasured ? from : m_parity + 2 * best;
    }

private:
    static constexpr double kUnmeasured = std::numeric_limits<double>::infinity();

    /// Of two ends, the one with the smaller angle; the earlier on a tie.
    int Sharper(int a, int b) const
    {
        const double x = m_angle[static_cast<std::size_t>(a)], y = m_angle[static_cast<std::size_t>(b)];
        return y < x || (y == x && b < a) ? b : a;
    }

    void BuildLevels(int n)
    {
        std::vector<int> first(static_cast<std::size_t>(n));
        for (int q = 0; q < n; ++q)
            first[static_cast<std::size_t>(q)] = q;
        m_levels.push_back(std::move(first));
        for (int span = 1; 2 * span <= n; span *= 2) {
            const std::vector<int>& below = m_levels.back();
            std::vector<int> row(static_cast<std::size_t>(n - 2 * span + 1));
            for (std::size_t q = 0; q < row.size(); ++q)
                row[q] = Sharper(below[q], below[q + static_cast<std::size_t>(span)]);
            m_levels.push_back(std::move(row));
        }
    }

    int m_parity;
    int m_threshold;
    std::vector<double> m_angle;
    /// Row k holds the sharpest end of each stretch of 2^k ends, by its first end.
    std::vector<std::vector<int>> m_levels;
};

} // namespace

CDPoint CColumnInterpreter::PointAtArc(
    double f, int& search, const std::vector<CDPoint>& rail, int lowest, int highest, double snap)
{
    if (rail.size() < 2)
        return rail.empty() ? CDPoint() : rail.front();
    highest = std::min(highest, static_cast<int>(rail.size()) - 1);
    lowest = std::max(lowest, 0);
    const auto arc = [&](int k) { return rail[static_cast<std::size_t>(k)].m_dArc; };
    int i = std::clamp(search, 0, highest);
    if (i < highest) {
        ++i;
        while (arc(i) <= f && i < highest)
            ++i;
    }
    i = std::max(i, 1);
    int j = i - 1;
    while (j > lowest && f < arc(j))
        --j;
    search = j;
    return PointBetweenRailPoints(f, rail, j, i, snap);
}

/// Reduces a range of the dense direction lines to the two short rail lists the output walk stitches.
class CColumnInterpreter::SideTracer {
public:
    SideTracer(CColumnInterpreter& column, std::vector<CDPoint>& a, std::vector<CDPoint>& b,
        const ColumnProcessor* processor, bool curve)
        : c(column), L(column.m_aDirectionLines),
          count(static_cast<int>(column.m_aDirectionLines.size())), m_lists{&a, &b}, m_processor(processor),
          m_curve(curve)
    {
    }

    void Trace(int first, int last)
    {
        std::vector<CDPoint>& listA = *m_lists[0];
        std::vector<CDPoint>& listB = *m_lists[1];
        listA.clear();
        listB.clear();
        if (first < 0 || first + 1 >= count)
            return;
        last = std::min(last, count - 2);
        End(first).m_nSerial = first;
        End(first + 1).m_nSerial = first + 1;
        listA.push_back(End(first));
        listB.push_back(End(first + 1));
        for (int k = first; k < last;)
            k = TraceRun(k, last);
        DropShortLastStep();
        if (!m_curve)
            MergeDuplicatePairs(first);
        for (std::vector<CDPoint>* list : m_lists) {
            list->front().m_nCorner = CDPoint::kCorner;
            list->back().m_nCorner = CDPoint::kCorner;
            CleanCorners(*list);
            ResolveLoneSmooth(*list);
        }
        if (c.m_nOutputMode == 0)
            AddSquarePairs(listA, listB);
    }

private:
    CDPoint& End(int i) { return L[static_cast<std::size_t>(i)]; }

    /// Where a run search stopped: the run's last line end, or only that it lies past the reach searched.
    struct RunEnd {
        int index;
        bool beyond;
    };

    /// The last line end of the straight (or, in curve mode, single-segment) run of line ends of start's parity,
    /// when it lies no farther than `reach`.
    RunEnd FindLineRun(int start, int endFlag, double tolerance, int reach)
    {
        int tracked = -1;
        ChordCone cone(End(start));
        // The line ends up to `measured` keep within tolerance of the chord from start to `chordEnd`'s position.
        int measured = start - 2;
        int chordEnd = -1;
        std::vector<int> beyond;
        for (int next = start + 2;; next += 2) {
            if (next >= count)
                return {endFlag ? count - 1 : count - 2, false};
            // Nothing from here on ends the run before next - 2.
            if (next - 2 > reach)
                return {next - 2, true};
            const CDPoint& e = End(next);
            if (!m_curve) {
                if (e.m_nState == kLineStartState)
                    return {next, false};
            } else {
                const int d = e.m_nSegment;
                const bool g = e.m_nOutline >= -1;
                if (tracked == -1)
                    tracked = d >= 0 && g ? d : -2;
                else if (!(tracked == -2 || (tracked == d && g)))
                    return {(g && e.m_nSegment != CDPoint::kCurveHandle) || next == start + 2 ? next : next - 2, false};
            }
            if (tracked >= 0)
                continue;
            // The straightness test of every line end from start up to next - 2 against the chord to next: a chord
            // that ends where the last one did needs only the new ends measured, one that the cone vouches for
            // only those it falls short of.
            cone.Take(End(next - 2), EndTolerance(next - 2, tolerance), next - 2);
            if (chordEnd < 0 || !End(chordEnd).IsSamePosition(e)) {
                beyond.clear();
                measured = cone.Vouches(e, &beyond) ? next - 2 : start - 2;
                for (const int j : beyond)
                    if (!WithinChord(start, next, j, tolerance))
                        return {next - 2, false};
            }
            for (int j = measured + 2; j <= next - 2; j += 2)
                if (!WithinChord(start, next, j, tolerance))
                    return {next - 2, false};
            measured = next - 2;
            chordEnd = next;
        }
    }

    double EndTolerance(int j, double tolerance)
    {
        return End(j).m_nOutline < 0 ? tolerance * kCopyToleranceShare : tolerance;
    }

    bool WithinChord(int start, int next, int j, double tolerance)
    {
        CDPoint foot;
        double distance = 0.0;
        ProjectOnLine(End(start), End(next), End(j), foot, distance, 0);
        return !(distance > EndTolerance(j, tolerance));
    }

    /// The last index of the run of straight stretches from line K, no farther than `last`; answers the next K.
    int TraceRun(int k, int last)
    {
        // The run searches look ahead only as far as the side scans turn out to need, doubling the reach until
        // the stretch is settled: a stretch that runs on past where the sides cut it costs nothing beyond the cut.
        for (int reach = kFirstReach;; reach *= 2) {
            const int bound = reach >= count - k ? count : k + reach;
            const RunEnd r1 = FindLineRun(k + 1, 1, kRunTolerance, bound);
            const RunEnd r0 = FindLineRun(k, 0, kRunTolerance, bound);
            if (const std::optional<int> o = SettledCut(k, last, r0, r1, bound))
                return FinishRun(k, last, *o);
        }
    }

    /// Where the sides cut the stretch from line k, when the two run searches settle it.
    std::optional<int> SettledCut(int k, int last, RunEnd r0, RunEnd r1, int reach)
    {
        if (r0.beyond && r1.beyond) {
            // The stretch ends past the reach (or at `last`): the sides' cuts before it hold whatever its true end.
            const int least = std::min(reach + 1, last);
            const SideCut a = ScanSide(k, 0, least, true);
            const SideCut b = ScanSide(k, 1, a.known ? a.o : least - 2, !a.known);
            return b.known ? std::optional<int>(b.o) : std::nullopt;
        }
        // At most one run went past the reach: the nearer end is known, and the farther only matters while the
        // line ends at the nearer end's arc position reach it.
        const bool r1Nearer = r0.beyond || (!r1.beyond && r1.index < r0.index);
        const RunEnd lo = r1Nearer ? r1 : r0;
        const RunEnd hi = r1Nearer ? r0 : r1;
        int n = lo.index + 2;
        while (n < count && End(n).m_dArc == End(lo.index).m_dArc) {
            if (hi.beyond ? n + 1 > reach : !(n + ((hi.index % 2) - (lo.index % 2)) <= hi.index)) {
                if (hi.beyond)
                    return std::nullopt;
                break;
            }
            n += 2;
        }
        int o = n - 2;
        if (o > last)
            o = last + (o % 2);
        return ScanSide(k, 1, ScanSide(k, 0, o, false).o, false).o;
    }

    /// Appends the end of the run from line k, cut at `o`, to both lists; answers the next K.
    int FinishRun(int k, int last, int o)
    {
        int next = o - (o % 2 != 0 ? 1 : 0);
        // Every run moves on by a whole line at least.
        next = std::clamp(next, k + 2, std::max(k + 2, last));
        if (next + 1 >= count)
            next = count - 2;
        if (next <= k)
            return last;
        End(next).m_nSerial = next;
        End(next + 1).m_nSerial = next + 1;
        AppendRunEnd(*m_lists[0], k, next, 0);
        AppendRunEnd(*m_lists[1], k, next, 1);
        return next;
    }

    /// Where a side scan cut the stretch; `known` is false when the cut depends on the stretch's true end, of which
    /// the scan was given only a lower bound.
    struct SideCut {
        int o;
        bool known;
    };

    /// Scans side i of the stretch from line k up to its end `o` (or, with `atLeast`, up to a lower bound of its
    /// end) for where the side cuts it. In curve mode rail B's first positioned line is the cut.
    SideCut ScanSide(int k, int i, int o, bool atLeast)
    {
        const CDPoint& r = End(k + i);
        for (int s = k + i + 2; s < o + i && s < count; s += 2) {
            const CDPoint& e = End(s);
            if (e.m_nCorner == r.m_nCorner) {
                if ((e.m_nNumber == r.m_nNumber || e.m_nCorner != CDPoint::kCorner) && e.m_nState == kLineStartState
                    && (!m_curve || i == 1))
                    return {s, true};
                if (e.m_nCorner == CDPoint::kCorner && e.m_nNumber != r.m_nNumber && 1 < s && s < count - 2
                    && TurnsAt(s, k + i))
                    return {s - i, true};
            } else {
                const int t = r.m_nCorner == CDPoint::kCorner ? s - 2 : s;
                if (PointDistance(End(t), r) > kCornerJump) {
                    if (t < o)
                        return {t - i, true};
                    if (atLeast)
                        return {o, false};
                }
            }
        }
        return {o, !atLeast};
    }

    /// Whether the side turns at line end s, seen from the nearest earlier end at another position.
    bool TurnsAt(int s, int sideStart)
    {
        const CDPoint& e = End(s);
        int before = s - 2;
        while (before >= sideStart && End(before).IsSamePosition(e))
            before -= 2;
        if (before < sideStart || s + 2 >= count)
            return false;
        const double ux = e.x - End(before).x, uy = e.y - End(before).y;
        const double vx = End(s + 2).x - e.x, vy = End(s + 2).y - e.y;
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        return lu > 0.0 && lv > 0.0 && std::abs(Cross(ux, uy, vx, vy)) / (lu * lv) >= kTurnedRun;
    }

    void AppendRunEnd(std::vector<CDPoint>& list, int k, int next, int side)
    {
        const int i = side;
        if (k + 2 < next && End(k + 2 + i).m_nSegment >= 0 && m_processor && m_curve) {
            CDPoint endCopy(End(next + i));
            const int segment = End(k + 2 + i).m_nSegment;
            list.back().m_nCorner = CDPoint::kCorner;
            CPoint2D h1, h2;
            CDPoint start(list.back());
            if (SubCurveHandles(&start, &endCopy, h1, h2, segment, m_processor->Outlines(), true)) {
                for (const CPoint2D& h : {h1, h2}) {
                    CDPoint handle(h.x, h.y);
                    handle.m_nCorner = CDPoint::kCurveHandle;
                    handle.m_nSegment = CDPoint::kCurveHandle;
                    list.push_back(handle);
                }
            }
            endCopy.m_nCorner = CDPoint::kCorner;
            list.push_back(endCopy);
            return;
        }
        list.push_back(End(next + i));
        if (m_curve && list.back().m_nCorner == CDPoint::kSmooth)
            list.back().m_nCorner = CDPoint::kCorner;
    }

    void DropShortLastStep()
    {
        std::vector<CDPoint>& a = *m_lists[0];
        std::vector<CDPoint>& b = *m_lists[1];
        if (a.size() <= 2 || b.size() <= 2)
            return;
        const std::size_t na = a.size(), nb = b.size();
        if (PointDistance(a[na - 1], a[na - 2]) < kShortLastStep && PointDistance(b[nb - 1], b[nb - 2]) < kShortLastStep
            && !IsHandle(a[na - 2]) && !IsHandle(b[nb - 2])) {
            a.erase(a.end() - 2);
            b.erase(b.end() - 2);
        }
    }

    /// The sharpest turn among the line ends of one side between two serials.
    int SharpestEnd(int from, int to, int first)
    {
        std::optional<SharpTurns>& turns = m_turns[from % 2];
        if (!turns || turns->Threshold() != first)
            turns.emplace(L, from % 2, first);
        return turns->Sharpest(from, to);
    }

    /// Merges each pair into the one before it while both lie less than `kDuplicatePair` from it; the lists are
    /// closed up once, at the end.
    void MergeDuplicatePairs(int first)
    {
        std::vector<CDPoint>& a = *m_lists[0];
        std::vector<CDPoint>& b = *m_lists[1];
        if (a.size() <= 2 || b.size() <= 2)
            return;
        const std::size_t n = std::min(a.size(), b.size());
        std::size_t kept = 0;
        for (std::size_t next = 1; next < n; ++next) {
            if (!(PointDistance(a[kept], a[next]) < kDuplicatePair && PointDistance(b[kept], b[next]) < kDuplicatePair)
                || IsHandle(a[kept]) || IsHandle(a[next]) || IsHandle(b[kept]) || IsHandle(b[next])) {
                if (++kept != next) {
                    a[kept] = a[next];
                    b[kept] = b[next];
                }
                continue;
            }
            MergePair(a[kept], a[next], first);
            MergePair(b[kept], b[next], first);
        }
        a.erase(a.begin() + static_cast<std::ptrdiff_t>(kept) + 1, a.begin() + static_cast<std::ptrdiff_t>(n));
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(kept) + 1, b.begin() + static_cast<std::ptrdiff_t>(n));
    }

    /// Replaces `kept` by the line end that stands for it and `next` together.
    void MergePair(CDPoint& kept, const CDPoint& next, int first)
    {
        const int s0 = kept.m_nSerial, s1 = next.m_nSerial;
        if (s0 < 0 || s1 < 0 || s0 >= count || s1 >= count)
            return;
        int chosen = 0;
        if (kept.m_nCorner == CDPoint::kCorner && next.m_nCorner == CDPoint::kCorner) {
            chosen = SharpestEnd(s0, s1, first + (s0 % 2));
        } else {
            chosen = (s0 + s1) / 2;
            if ((chosen - s0) % 2 != 0)
                chosen += 1;
        }
        chosen = std::min(chosen, count - 1);
        kept = End(chosen);
        kept.m_nSerial = chosen;
    }

    static void CleanCorners(std::vector<CDPoint>& l)
    {
        const auto smooth = [&](std::size_t j) { return l[j].m_nCorner == CDPoint::kSmooth; };
        const auto corner = [&](std::size_t j) { return l[j].m_nCorner == CDPoint::kCorner; };
        for (std::size_t j = 1; j + 1 < l.size(); ++j) {
            const double before = PointDistance(l[j - 1], l[j]);
            const double after = PointDistance(l[j], l[j + 1]);
            if (smooth(j - 1) && corner(j) && smooth(j + 1) && before < kLongSegment && after < kLongSegment)
                l[j].m_nCorner = CDPoint::kSmooth;
            if (smooth(j)) {
                if (after > kLongSegment)
                    l[j].m_nCorner = l[j + 1].m_nCorner = CDPoint::kCorner;
                if (before > kLongSegment)
                    l[j].m_nCorner = l[j - 1].m_nCorner = CDPoint::kCorner;
            }
        }
    }

    static void ResolveLoneSmooth(std::vector<CDPoint>& l)
    {
        const std::size_t n = l.size();
        const auto smooth = [&](std::size_t j) { return l[j].m_nCorner == CDPoint::kSmooth; };
        const auto corner = [&](std::size_t j) { return l[j].m_nCorner == CDPoint::kCorner; };
        for (std::size_t j = 1; j + 1 < n; ++j) {
            if (!(corner(j - 1) && smooth(j) && corner(j + 1)))
                continue;
            bool nextMadeSmooth = false;
            if (j + 1 != n - 1 && PointDistance(l[j + 1], l[j + 2]) < kShortNeighbour) {
                l[j + 1].m_nCorner = CDPoint::kSmooth;
                nextMadeSmooth = true;
            }
            if (j > 1 && PointDistance(l[j - 2], l[j - 1]) < kShortNeighbour)
                l[j - 1].m_nCorner = CDPoint::kSmooth;
            else if (!nextMadeSmooth)
                l[j].m_nCorner = CDPoint::kCorner;
        }
        for (CDPoint& p : l) {
            p.m_nState = p.m_nSerial;
            p.m_nSerial = -1;
        }
    }

    /// Where a straight side meets an end line that stands far off the perpendicular, a pair square to the side
    /// is added a little way in, so that the satin turns within the column instead of along the slant.
    static void AddSquarePairs(std::vector<CDPoint>& a, std::vector<CDPoint>& b)
    {
        std::size_t j = 1, k = 1;
        for (;;) {
            while (j < a.size() && IsHandle(a[j]))
                ++j;
            while (k < b.size() && IsHandle(b[k]))
                ++k;
            if (j >= a.size() || k >= b.size())
                return;
            TrySquarePair(a, b, j, k);
            ++j;
            ++k;
        }
    }

    static void TrySquarePair(std::vector<CDPoint>& a, std::vector<CDPoint>& b, std::size_t j, std::size_t k)
    {
        const CDPoint a0 = a[j - 1], a1 = a[j], b0 = b[k - 1], b1 = b[k];
        if (a0.m_nCorner != a1.m_nCorner || b0.m_nCorner != b1.m_nCorner || IsHandle(a0) || IsHandle(a1) || IsHandle(b0)
            || IsHandle(b1))
            return;
        const double ux = a1.x - a0.x, uy = a1.y - a0.y, vx = b1.x - b0.x, vy = b1.y - b0.y;
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        if (!(ux * vx + uy * vy > 0.0) || !(std::abs(Cross(ux, uy, vx, vy)) / (lu * lv) < kNearlyParallel)
            || !(lu > kSquareOffset && lv > kSquareOffset))
            return;
        const double alpha1 = FoldedTurn(a0, a1, b0);
        const double alpha2 = FoldedTurn(a1, a0, b1);
        const bool obliqueStart = std::abs(alpha1 - kPi / 2.0) > kObliqueLimit;
        const bool obliqueEnd = std::abs(alpha2 - kPi / 2.0) > kObliqueLimit;
        if (!obliqueStart && !obliqueEnd)
            return;
        const double r = kSquareOffset / lu;
        CDPoint foot;
        double distance = 0.0;
        const double t1 = ProjectOnLine(a0, a1, b0, foot, distance, 1);
        const double t2 = ProjectOnLine(a0, a1, b1, foot, distance, 1);
        const double along = obliqueStart ? (t1 > 0.0 ? r + t1 : r) : std::min(t2 - r, 1.0 - r);
        CDPoint newA(a0);
        newA.x = a0.x + along * ux;
        newA.y = a0.y + along * uy;
        CDPoint newB(b0);
        const double w = ProjectOnLine(b0, b1, newA, foot, distance, 1);
        newB.x = foot.x;
        newB.y = foot.y;
        if (w > 0.0 && w < 1.0 && along > 0.0 && along < 1.0 && PointDistance(newA, a0) > kSquareClearance
            && PointDistance(newA, a1) > kSquareClearance && PointDistance(newB, b0) > kSquareClearance
            && PointDistance(newB, b1) > kSquareClearance) {
            a.insert(a.begin() + static_cast<std::ptrdiff_t>(j), newA);
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(k), newB);
        }
    }

    CColumnInterpreter& c;
    std::vector<CDPoint>& L;
    const int count;
    std::vector<CDPoint>* m_lists[2];
    const ColumnProcessor* m_processor;
    const bool m_curve;
    /// The turns of each parity's line ends, measured once the first merge asks for them.
    std::optional<SharpTurns> m_turns[2];
};

void CColumnInterpreter::CollectSides(int first, int last, std::vector<CDPoint>& sideA, std::vector<CDPoint>& sideB,
    double& width, int centre, int curveOption, const ColumnProcessor* processor)
{
    width = std::numeric_limits<double>::max();
    const bool curve = !centre && curveOption;
    SideTracer(*this, sideA, sideB, processor, curve).Trace(first, last);
    if (curve)
        return;
    const std::size_t n = std::min(sideA.size(), sideB.size());
    for (std::size_t j = 0; j < n; ++j) {
        width = std::min(width, PointDistance(sideA[j], sideB[j]));
        if (centre) {
            sideA[j].x = (sideA[j].x + sideB[j].x) * 0.5;
            sideA[j].y = (sideA[j].y + sideB[j].y) * 0.5;
        }
    }
}

} // namespace corvantia::interpreter
