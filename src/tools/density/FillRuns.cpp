// Finding fill runs: nearly straight rows that go back and forth, each about as long as the one before.
#include "tools/density/RunDetection.h"

#include "tools/density/DensityGeometry.h"

#include <atomic>
#include <cmath>

namespace corvantia::tools::density {

namespace {

constexpr double kLimitHalfTurn = 3.141592654;
constexpr int kFewestRows = 4;
/// Positions after a row's end at which the next row may start.
constexpr std::int32_t kNextRowSearch = 5;
constexpr double kLongestRowRatio = 2.0;
constexpr double kShortestRowRatio = 0.5;
/// Counted rows that a run must have before its last ones are checked.
constexpr int kRowsBeforeTrim = 4;

std::atomic<std::int32_t> straightRowLimit{150};
std::atomic<std::int32_t> rowReversalLimit{25};

double Radians(std::int32_t degrees)
{
    return degrees * kLimitHalfTurn / 180.0;
}

IntPoint Rounded(PlanePoint p)
{
    return {RoundCoordinate(p.x), RoundCoordinate(p.y)};
}

FloatPoint ToFloat(IntPoint p)
{
    return {float(p.x), float(p.y)};
}

double Distance(IntPoint a, IntPoint b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

} // namespace

void SetFillLimits(std::int32_t straight, std::int32_t, std::int32_t, std::int32_t reversal)
{
    straightRowLimit = straight;
    rowReversalLimit = reversal;
}

StraightRows::StraightRows(const StitchList& list)
    : m_list(list), m_straight(Radians(straightRowLimit)), m_tails(std::size_t(list.Count()), Tail{kUnknown, -1})
{
}

bool StraightRows::StopsAt(std::int32_t j, std::int32_t& end) const
{
    if (j + 1 >= m_list.Count()) { // no successor: the row ends at the vertex before
        end = j - 1;
        return true;
    }
    if (!m_list.IsPosition(j)) {
        end = j - 1;
        return true;
    }
    end = j;
    if (m_list.SamePos(j - 1, j))
        return true; // folded back fully
    if (m_list.SamePos(j + 1, j))
        return false; // no angle at a repeated point: it neither ends the row nor counts for it
    return std::fabs(m_list.AngleAt(j)) < m_straight;
}

StraightRows::Tail StraightRows::TailFrom(std::int32_t j) const
{
    // Walk on over the vertices that the row passes until one ends it or one whose tail is already known; then
    // give every vertex passed on the way its tail, from the last back.
    std::int32_t k = j;
    Tail tail{kUnknown, -1};
    for (;; ++k) {
        if (k < m_list.Count() && m_tails[std::size_t(k)].end != kUnknown) {
            tail = m_tails[std::size_t(k)];
            break;
        }
        std::int32_t end = 0;
        if (StopsAt(k, end)) {
            tail = {end, -1};
            if (k < m_list.Count())
                m_tails[std::size_t(k)] = tail;
            break;
        }
    }
    for (std::int32_t i = k - 1; i >= j; --i) {
        if (tail.lastStraight < 0 && !m_list.SamePos(i + 1, i))
            tail.lastStraight = i;
        m_tails[std::size_t(i)] = tail;
    }
    return tail;
}

std::int32_t StraightRows::Find(std::int32_t start, IntPoint& rowStart, IntPoint& rowEnd) const
{
    rowStart = Rounded(m_list.Pos(start));
    // A first vertex on the start point itself is passed over without a test.
    const std::int32_t first = start + 1;
    const bool repeatsStart = first + 1 < m_list.Count() && m_list.IsPosition(first) && m_list.SamePos(start, first);
    const Tail tail = TailFrom(repeatsStart ? first + 1 : first);
    if (tail.lastStraight < 0)
        return start;
    rowEnd = Rounded(m_list.Pos(tail.lastStraight));
    return tail.end;
}

std::int32_t FindStraightRow(const StitchList& list, std::int32_t start, IntPoint& rowStart, IntPoint& rowEnd)
{
    return StraightRows(list).Find(start, rowStart, rowEnd);
}

std::int32_t FindFillRun(const StitchList& list, std::int32_t start)
{
    return FindFillRun(StraightRows(list), start);
}

std::int32_t FindFillRun(const StraightRows& rows, std::int32_t start)
{
    const StitchList& list = rows.List();
    const std::int32_t n = list.Count();
    const double reversal = Radians(rowReversalLimit);
    IntPoint s0, e0;
    std::int32_t e = rows.Find(start, s0, e0);
    if (e <= start)
        return start;
    double len0 = Distance(s0, e0);
    int counted = 0;
    std::int32_t s = start;
    for (;;) {
        s = e;
        ++counted;
        if (s >= n)
            break;
        IntPoint s1, e1;
        bool found = false;
        for (std::int32_t k = s; k < s + kNextRowSearch && k < n; ++k) {
            const std::int32_t e2 = rows.Find(k, s1, e1);
            if (e2 != k) {
                e = e2;
                found = true;
                break;
            }
        }
        if (!found)
            break;
        if (std::fabs(AngleBetweenSegments(ToFloat(s0), ToFloat(e0), ToFloat(s1), ToFloat(e1))) > reversal)
            break;
        const double len1 = Distance(s1, e1);
        const double ratio = len0 / len1;
        if (ratio > kLongestRowRatio || ratio < kShortestRowRatio)
            break;
        len0 = len1;
        s0 = s1;
        e0 = e1;
    }
    return counted < kFewestRows ? start : s;
}

std::int32_t RowLength(const StitchList& list, std::int32_t k, std::int32_t e)
{
    if (k >= e)
        return 0;
    const PlanePoint origin = list.Pos(k);
    double best = -1.0;
    std::int32_t c = 0;
    for (std::int32_t j = k + 1;; ++j) {
        ++c;
        const PlanePoint p = list.Pos(j);
        const double d = (p.x - origin.x) * (p.x - origin.x) + (p.y - origin.y) * (p.y - origin.y);
        if (j >= e)
            return c;
        if (best > d)
            return c - 1;
        best = d;
    }
}

std::int32_t RowStep(const StitchList& list, std::int32_t& cursor, std::int32_t e)
{
    const std::int32_t c = RowLength(list, cursor, e);
    cursor += c;
    return c;
}

std::int32_t CountFillRows(const StitchList& list, std::int32_t i, std::int32_t e)
{
    std::int32_t rows = 0;
    for (std::int32_t k = i; k < e;) {
        const std::int32_t c = RowLength(list, k, e);
        if (c <= 0)
            break;
        ++rows;
        k += c;
    }
    return rows;
}

std::int32_t TrimFillRun(const StitchList& list, std::int32_t k, std::int32_t e)
{
    int rows = 0;
    std::int32_t p = k;
    std::int32_t lengths[3] = {0, 0, 0}; // the last three counted rows, the newest last
    for (;;) {
        const std::int32_t c = RowLength(list, p, e);
        if (c <= 0 || p + c >= e)
            break;
        ++rows;
        lengths[0] = lengths[1];
        lengths[1] = lengths[2];
        lengths[2] = c;
        p += c;
    }
    if (rows <= kRowsBeforeTrim)
        return e;
    const auto [l1, l2, l3] = lengths;
    const FloatPoint a = list.PosF(p - l1 - l2 - l3), b = list.PosF(p - l2 - l3);
    const FloatPoint c = list.PosF(p - l3), d = list.PosF(p);
    const double a1 = AngleBetweenSegments(a, b, b, c);
    const double a2 = AngleBetweenSegments(b, c, c, d);
    if (a1 * a2 >= 0.0)
        return p;
    const double d1 = Distance(ToPlane(a), ToPlane(c)), d2 = Distance(ToPlane(b), ToPlane(d));
    return 2.0 * d2 < std::fabs(d1 - d2) ? p - l3 : e;
}

} // namespace corvantia::tools::density
