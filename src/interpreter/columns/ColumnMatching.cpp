/*
 * Chooses where direction lines connect the two rails of a column and stores the places as arc
 * positions in m_aPosA and m_aPosB. A break is one index read on both rails, so point k of rail A
 * faces point k of rail B. Given rails are merged until they pair up this way; other rails get
 * breaks for fans, then long gaps, then uneven progress, the last two working between breaks
 * already in the list. Breaks that add nothing are removed before BuildDirectionLines runs.
 */
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia::interpreter {

namespace {

/// A rail point whose turn is sharper than this starts a direction line in a fan.
constexpr double kFanCorner = 3.0 * std::numbers::pi / 4.0;
/// A fan: the moving rail travels this many times the mean width while the other stays.
constexpr double kFanTravel = 1.5;
constexpr double kShortestGap = 20.0;
constexpr double kLongestGap = 200.0;
/// A break whose positions lie this close to the line between its neighbours adds nothing.
constexpr double kStraightDeviation = 0.5;

double Arc(const std::vector<CDPoint>& rail, int k)
{
    return rail[static_cast<std::size_t>(k)].m_dArc;
}

} // namespace

void CColumnInterpreter::MatchSides()
{
    std::vector<int> breaks{0};
    if (m_bGivenRails) {
        MergeGivenRails(breaks);
    } else if (!m_aRailA.empty()) {
        AddFanBreaks(breaks);
        // The last index has to follow the fan breaks, so that the list stays in order and the gap
        // search covers the rail to its end.
        breaks.push_back(static_cast<int>(m_aRailA.size()) - 1);
        AddGapBreaks(breaks);
        AddDivergenceBreaks(breaks);
    }
    RemoveStraightBreaks(breaks);
    m_aPosA.clear();
    m_aPosB.clear();
    const int n = static_cast<int>(std::min(m_aRailA.size(), m_aRailB.size()));
    if (breaks.size() >= 2)
        for (const int b : breaks)
            if (b < n) {
                m_aPosA.push_back(Arc(m_aRailA, b));
                m_aPosB.push_back(Arc(m_aRailB, b));
            }
    BuildDirectionLines();
}

/// Given rails are paired corner to corner: the smooth points of one rail between two corners all face the
/// other rail's corner, and each pair of corners starts a direction line.
void CColumnInterpreter::MergeGivenRails(std::vector<int>& breaks)
{
    // Each push goes to both rails, so they end up equally long. Rail A with two corners and rail
    // B with corner, smooth, smooth, corner merge into four pairs: A's second corner is repeated
    // as a smooth point against B's two smooth points, then the corners meet at index 3, and the
    // breaks are 0 and 3.
    std::vector<CDPoint> mergedA, mergedB;
    const std::size_t na = m_aRailA.size(), nb = m_aRailB.size();
    const auto corner = [](const CDPoint& p) { return p.m_nCorner == CDPoint::kCorner; };
    const auto smooth = [](const CDPoint& p) { return p.m_nCorner == CDPoint::kSmooth; };
    // Works on a copy, so the rail keeps its corner mark and the pair of corners is still
    // recognised after the repeats.
    const auto asSmooth = [](CDPoint p) {
        p.m_nCorner = CDPoint::kSmooth;
        return p;
    };
    std::size_t a = 0, b = 0;
    while (a < na && b < nb) {
        if (corner(m_aRailA[a]) && smooth(m_aRailB[b]))
            for (; b < nb && !corner(m_aRailB[b]); ++b) {
                mergedA.push_back(asSmooth(m_aRailA[a]));
                mergedB.push_back(m_aRailB[b]);
            }
        if (b < nb && corner(m_aRailB[b]) && smooth(m_aRailA[a]))
            for (; a < na && !corner(m_aRailA[a]); ++a) {
                mergedA.push_back(m_aRailA[a]);
                mergedB.push_back(asSmooth(m_aRailB[b]));
            }
        if (a >= na || b >= nb)
            break;
        if (smooth(m_aRailA[a]) && smooth(m_aRailB[b])) {
            mergedA.push_back(m_aRailA[a]);
            mergedB.push_back(m_aRailB[b]);
        } else if (corner(m_aRailA[a]) && corner(m_aRailB[b])) {
            if (!mergedA.empty())
                breaks.push_back(static_cast<int>(mergedA.size()));
            mergedA.push_back(m_aRailA[a]);
            mergedB.push_back(m_aRailB[b]);
        }
        ++a;
        ++b;
    }
    m_aRailA = std::move(mergedA);
    m_aRailB = std::move(mergedB);
}

/// Where one rail stays on one point while the other sweeps round it, every sharp turn of the sweep gets a line.
void CColumnInterpreter::AddFanBreaks(std::vector<int>& breaks) const
{
    // Rail B is indexed up to rail A's size and so must have at least as many points.
    const int n = static_cast<int>(m_aRailA.size());
    const auto firstElsewhere = [n](const std::vector<CDPoint>& rail, int c) {
        int j = c + 1;
        while (j < n && rail[static_cast<std::size_t>(j)].IsSamePosition(rail[static_cast<std::size_t>(c)]))
            ++j;
        return j;
    };
    for (int c = 0; c < n;) {
        const int j = firstElsewhere(m_aRailA, c);
        const int k = firstElsewhere(m_aRailB, c);
        // With rail A resting on indices 4 to 8 while rail B moves, j is 9, k is 5 and last is 8;
        // lines can start at 5 to 7 and the scan goes on at 9. Where both rails move, last equals
        // c and the scan advances by one.
        const int last = std::max(j - 1, k - 1);
        if (j - 1 < n - 1 && k - 1 < n - 1 && c > 0) {
            double g = 0.0;
            for (int m = c; m <= j - 1; ++m)
                g += PointDistance(m_aRailA[static_cast<std::size_t>(m)], m_aRailB[static_cast<std::size_t>(m)]);
            const bool railBMoves = k - 1 < j - 1;
            const double travel
                = railBMoves ? Arc(m_aRailB, j - 1) - Arc(m_aRailB, c) : Arc(m_aRailA, k - 1) - Arc(m_aRailA, c);
            const double mean = g / (railBMoves ? j - c : k - c);
            const std::vector<CDPoint>& moving = railBMoves ? m_aRailB : m_aRailA;
            if (travel / mean > kFanTravel)
                for (int l = c + 1; l <= last - 1; ++l)
                    if (AngleAtRailPoint(moving, l) < kFanCorner)
                        breaks.push_back(l);
        }
        c = last + 1;
    }
}

/// No two neighbouring lines lie farther apart along rail A than twice the width, within fixed bounds.
void CColumnInterpreter::AddGapBreaks(std::vector<int>& breaks) const
{
    const double limit = std::clamp(2.0 * m_dWidth, kShortestGap, kLongestGap);
    for (std::size_t i = 0; i + 1 < breaks.size();) {
        const int d = breaks[i], c = breaks[i + 1];
        // Neighbouring indices leave no point to split at, so such a gap stays even when it is
        // longer than the limit.
        if (Arc(m_aRailA, c) - Arc(m_aRailA, d) <= limit || c - d <= 1) {
            ++i;
            continue;
        }
        const double middle = Arc(m_aRailA, d) + (Arc(m_aRailA, c) - Arc(m_aRailA, d)) / 2.0;
        int low = d, high = c;
        while (high - low > 1) {
            const int mid = (low + high) / 2;
            if (Arc(m_aRailA, mid) <= middle)
                low = mid;
            else
                high = mid;
        }
        // The clamp keeps the split strictly between d and c, so each insertion narrows the index
        // range; i stays put and the first part is measured again.
        const int split = std::clamp(low + 1, d + 1, c - 1);
        breaks.insert(breaks.begin() + static_cast<std::ptrdiff_t>(i) + 1, split);
    }
}

/// Where the two rails progress out of proportion between two lines by more than half the width, a line is put
/// where the lag ends.
void CColumnInterpreter::AddDivergenceBreaks(std::vector<int>& breaks) const
{
    const double half = m_dWidth / 2.0;
    const auto grows = [](const std::vector<CDPoint>& rail) {
        for (std::size_t k = 0; k < rail.size(); ++k)
            if (!std::isfinite(rail[k].m_dArc) || (k > 0 && rail[k].m_dArc < rail[k - 1].m_dArc))
                return false;
        return true;
    };
    const bool sortedRails = grows(m_aRailA) && grows(m_aRailB);
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const int d = breaks[i], c = breaks[i + 1];
        if (d >= c)
            continue;
        const double spanA = Arc(m_aRailA, c) - Arc(m_aRailA, d);
        const double spanB = Arc(m_aRailB, c) - Arc(m_aRailB, d);
        // On sorted rails, a rail that does not move between the two lines gives 0 / 0;
        // comparisons with NaN are false, so h stays at k, the lag is 0 and no line is added.
        const auto fA = [&](int k) { return (Arc(m_aRailA, k) - Arc(m_aRailA, d)) / spanA; };
        const auto fB = [&](int k) { return (Arc(m_aRailB, k) - Arc(m_aRailB, d)) / spanB; };
        // On rails whose arcs only grow, the fractions only grow too, and the walk back is a search.
        const bool searchA = sortedRails && spanA > 0.0, searchB = sortedRails && spanB > 0.0;
        const auto lastNotPast = [&](const auto& f, bool search, int k, double x) {
            if (!search) {
                int h = k;
                while (h > d && f(h) > x)
                    --h;
                return h;
            }
            int low = d + 1, high = k + 1;
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (f(middle) > x)
                    high = middle;
                else
                    low = middle + 1;
            }
            return low - 1;
        };
        // Take a width of 20, rail A at arcs 0, 20, 40, 60, 80, 100 and rail B at 0, 2, 4, 6, 8,
        // 100. At k = 1 rail A has covered 0.2 of its span and rail B 0.02, so h is 0 and the lag
        // of 20 exceeds 10. Rail B is still within 10 of its start, so h moves on to 3 and the
        // line is put at 4.
        for (int k = d; k < c; ++k) {
            const bool aAhead = fA(k) > fB(k);
            int h = aAhead ? lastNotPast(fA, searchA, k, fB(k)) : lastNotPast(fB, searchB, k, fA(k));
            const std::vector<CDPoint>& ahead = aAhead ? m_aRailA : m_aRailB;
            const double lag = Arc(ahead, k) - Arc(ahead, h);
            if (!(lag > half))
                continue;
            while (h + 1 < c - 1 && Arc(m_aRailB, h + 1) < Arc(m_aRailB, d) + half)
                ++h;
            while (h + 1 < c - 1 && Arc(m_aRailA, h + 1) < Arc(m_aRailA, d) + half)
                ++h;
            if (h + 1 <= d || h + 1 >= c)
                continue;
            // One line at most is added per pair; the outer loop goes on between the new line and
            // c.
            breaks.insert(breaks.begin() + static_cast<std::ptrdiff_t>(i) + 1, h + 1);
            break;
        }
    }
}

void CColumnInterpreter::RemoveStraightBreaks(std::vector<int>& breaks) const
{
    const int n = static_cast<int>(std::min(m_aRailA.size(), m_aRailB.size()));
    for (std::size_t i = 1; i + 1 < breaks.size(); ++i) {
        const int a = breaks[i - 1], b = breaks[i], c = breaks[i + 1];
        if (a >= n || b >= n || c >= n)
            continue;
        const double dA = Arc(m_aRailA, c) - Arc(m_aRailA, a);
        const double dB = Arc(m_aRailB, c) - Arc(m_aRailB, a);
        const double onA
            = std::abs((Arc(m_aRailB, b) - Arc(m_aRailB, a)) / dB * dA + Arc(m_aRailA, a) - Arc(m_aRailA, b));
        const double onB
            = std::abs(Arc(m_aRailB, a) + dB * (Arc(m_aRailA, b) - Arc(m_aRailA, a)) / dA - Arc(m_aRailB, b));
        // With neighbours at arcs 0 and 100 on rail A and 0 and 50 on rail B, a break at 40 and
        // 20.2 is off by 0.4 and 0.2 and goes; one at 40 and 21 is off by 2 on rail A and stays. A
        // span of 0 gives NaN or infinity, which fails the test and keeps the break.
        if (onA < kStraightDeviation && onB < kStraightDeviation)
            breaks.erase(breaks.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace corvantia::interpreter
