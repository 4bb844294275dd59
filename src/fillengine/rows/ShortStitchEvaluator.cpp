/*
 * Finds rows that crowd one side of a range and works out earlier or later end positions for them,
 * spread along that side. Create sets up one slot for every second row, then runs MarkRows, which
 * flags candidates, and ThinRuns, which clears some of those flags again and fills rowEnds for the
 * rest. The two passes share shortRows and must run in that order. A slot they leave alone keeps
 * its own row position in rowEnds.
 */
#include "fillengine/rows/ShortStitchEvaluator.h"

#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvantia {

namespace {

CPoint2D SidePoint(CGraphRegion& region, int side, double y)
{
    return side == CShortStitchEvaluator::kFirstSide ? region.LeftPointAt(y) : region.RightPointAt(y);
}

/// Spreads the fractions of the slots still set evenly between those of the cleared slots around them.
void SpreadFractions(std::vector<double>& f, const std::vector<bool>& kept)
{
    const int c = static_cast<int>(f.size());
    int i = 0;
    while (i < c) {
        if (kept[i]) {
            ++i;
            continue;
        }
        int end = i;
        while (end < c && !kept[end])
            ++end;
        // A gap at either end of the run is bounded by 0 or 1 instead of a neighbour. Two slots
        // between 1/3 and 2/3 get 4/9 and 5/9.
        const double fa = i > 0 ? f[i - 1] : 0.0;
        const double fb = end < c ? f[end] : 1.0;
        const int g = end - i;
        for (int k = 1; k <= g; ++k)
            f[i + k - 1] = fa + k * (fb - fa) / (g + 1);
        i = end;
    }
}

} // namespace

CShortStitchEvaluator::~CShortStitchEvaluator() = default;

CShortStitchEvaluator* CShortStitchEvaluator::Create(
    const CFillGraph& graph, CGraphRegion& region, BlockVals& r, double s)
{
    const int side = r.tag;
    if (side == 0)
        return nullptr;
    auto evaluator = std::make_shared<CShortStitchEvaluator>();
    CShortStitchEvaluator& e = *evaluator;
    e.scale = graph.ShortStitchScale;
    e.threshold = graph.ShortStitchThreshold;
    e.minWidth = graph.ShortStitchWidthThreshold;
    e.spacing = s;
    e.rangeStart = r.startPosition;
    e.rangeEnd = r.endPosition;
    e.range = &r;
    // Takes the even rows of the range; the 0.01 below leaves out a row that falls on its end.
    // Positions 3 to 20 with spacing 2 give first = 2 and last = 9, so the slots are rows 2, 4, 6
    // and 8.
    int first = static_cast<int>(std::ceil(r.startPosition / s));
    // Compared with zero because the remainder of a negative odd row is -1.
    if (first % 2 != 0)
        ++first;
    const int last = static_cast<int>(std::floor(r.endPosition / s - 0.01));
    e.firstRow = first;
    e.lastRow = last;
    const int n = last >= first ? (last - first) / 2 + 1 : 0;
    e.shortRows.assign(n, 0);
    e.rowEnds.resize(n);
    for (int j = 0; j < n; ++j)
        e.rowEnds[j] = region.RowPosition(e.RowOf(j));
    e.MarkRows(region, side);
    e.ThinRuns(region, side);
    r.evaluator = evaluator;
    return evaluator.get();
}

// Compares each row's ends with those of the slot before. Slot 0 has no predecessor and stays
// unmarked, so every run in ThinRuns has an unmarked slot in front of it.
void CShortStitchEvaluator::MarkRows(CGraphRegion& region, int side)
{
    double p1 = 0.0;
    double p2 = 0.0;
    for (int j = 0; j < SlotCount(); ++j) {
        const double y = region.RowPosition(RowOf(j));
        const double e1 = region.LeftPointAt(y).x;
        const double e2 = region.RightPointAt(y).x;
        if (j > 0 && std::fabs(e1 - e2) >= minWidth) {
            // Only movement in x counts. With threshold 50 and spacing 2, an end that moved less
            // than 2 marks the row, provided the other end moved at least as far.
            const double own = side == kFirstSide ? std::fabs(p1 - e1) : std::fabs(p2 - e2);
            const double other = side == kFirstSide ? std::fabs(p2 - e2) : std::fabs(p1 - e1);
            // Rows whose end here barely moves crowd this side; they are the candidates for cutting short.
            if (threshold / 100.0 > own / (2.0 * spacing) && own <= other)
                shortRows[j] = 1;
        }
        p1 = e1;
        p2 = e2;
    }
}

void CShortStitchEvaluator::ThinRuns(CGraphRegion& region, int side)
{
    const int n = SlotCount();
    const double regionEnd = region.TopY();
    for (int j = 0; j + 1 < n; ++j) {
        if (!shortRows[j + 1])
            continue;
        int e = j + 1;
        while (e + 1 < n && shortRows[e + 1])
            ++e;
        const int c = e - j;

        // The length of the side that the run's rows crowd, up to where the run ends.
        double length = 0.0;
        CPoint2D at = SidePoint(region, side, region.RowPosition(RowOf(j)));
        for (int k = j + 1; k <= e; ++k) {
            const CPoint2D next = SidePoint(region, side, region.RowPosition(RowOf(k)));
            length += at.Distance(next);
            at = next;
        }
        double endPosition;
        if (e == n - 1) {
            endPosition = region.RowPosition(RowOf(e)) + 2.0 * spacing;
            // The side is not asked for a point beyond the region; the part of the last step that
            // overhangs is added as a straight length.
            if (endPosition > regionEnd) {
                length += at.Distance(SidePoint(region, side, regionEnd)) + (endPosition - regionEnd);
            } else {
                length += at.Distance(SidePoint(region, side, endPosition));
            }
        } else {
            endPosition = region.RowPosition(RowOf(e + 1));
            length += at.Distance(SidePoint(region, side, endPosition));
        }

        // The number of rows that fit along the side at two spacings each. A length of 7 with
        // spacing 2 gives m = 2; a run of four then clears indices 1 and 2, at fractions 1/3 and
        // 2/3, and the outer two get 1/6 and 5/6.
        const int m = static_cast<int>(std::ceil(length / (2.0 * spacing)));
        if (m >= c) {
            std::fill(shortRows.begin() + j + 1, shortRows.begin() + e + 1, 0);
        } else {
            // m rows of the run keep their full length, spread evenly; the others end between them.
            std::vector<double> f(c);
            std::vector<bool> kept(c, false);
            for (int i = 0; i < c; ++i)
                f[i] = double(i + 1) / (c + 1);
            for (int q = 1; q <= m; ++q) {
                const int index = static_cast<int>(std::floor(double(q) / (m + 1) * (c + 1) + 0.5)) - 1;
                if (index < 0 || index >= c)
                    continue;
                f[index] = double(q) / (m + 1);
                kept[index] = true;
                shortRows[j + 1 + index] = 0;
            }
            SpreadFractions(f, kept);
            const double start = region.RowPosition(RowOf(j));
            for (int i = 0; i < c; ++i)
                rowEnds[j + 1 + i] = std::min(start + (endPosition - start) * f[i], regionEnd);
        }
        // Resuming inside the run would take its remaining marks for a new run.
        j = e - 1; // the scan goes on after the run
    }
}

} // namespace corvantia
