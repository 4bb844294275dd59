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

std::int32_t FindStraightRow(const StitchList& list, std::int32_t start, IntPoint& rowStart, IntPoint& rowEnd)
{
    const std::int32_t n = list.Count();
    const double straight = Radians(straightRowLimit);
    rowStart = Rounded(list.Pos(start));
    int accepted = 0;
    std::int32_t j = start;
    for (;;) {
        if (j + 1 >= n - 1)
            break;
        ++j;
        if (!list.IsPosition(j)) {
            --j;
            break;
        }
        if (list.SamePos(j - 1, j)) {
            if (j - 1 == start)
                continue;
            break; // folded back fully
        }
        if (list.SamePos(j + 1, j))
            continue;
        if (std::fabs(list.AngleAt(j)) < straight)
            break;
        ++accepted;
        rowEnd = Rounded(list.Pos(j));
    }
    return accepted == 0 ? start : j;
}

std::int32_t FindFillRun(const StitchList& list, std::int32_t start)
{
    const std::int32_t n = list.Count();
    const double reversal = Radians(rowReversalLimit);
    IntPoint s0, e0;
    std::int32_t e = FindStraightRow(list, start, s0, e0);
    if (e <= start)
        return start;
    double len0 = Distance(s0, e0);
    int rows = 0;
    std::int32_t s = start;
    for (;;) {
        s = e;
        ++rows;
        if (s >= n)
            break;
        IntPoint s1, e1;
        bool found = false;
        for (std::int32_t k = s; k < s + kNextRowSearch && k < n; ++k) {
            const std::int32_t e2 = FindStraightRow(list, k, s1, e1);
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
    return rows < kFewestRows ? start : s;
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
