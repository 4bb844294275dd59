#include "fillengine/regions/partition/PartitionGraph.h"

#include "fillengine/lines/StitchLine.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/transform/SGCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvantia {

namespace {

/// A run of rows with one short-row candidate is cut into blocks of this many rows...
constexpr int kBlockRows = 20;
/// ...and only a run reaching at least this many rows beyond its first is used.
constexpr int kShortestRun = 4;
/// The inner side of a block is followed by a curve through at least this many steps.
constexpr int kFewestCurveSteps = 5;

} // namespace

CPoint2D CPartitionGraph::InnerEnd(const StitchingLine& row, double level, int side)
{
    CPoint2D left;
    CPoint2D right;
    row.region->RowEnds(*this, level, left, right, true);
    return side < 0 ? left : right;
}

void CPartitionGraph::BuildShortRowBlocks(std::vector<StitchingLine>& rows)
{
    const int count = static_cast<int>(rows.size());
    int i = 0;
    while (i < count) {
        const int candidate = rows[static_cast<std::size_t>(i)].candidate;
        int end = i;
        while (candidate != 0 && end + 1 < count && rows[static_cast<std::size_t>(end + 1)].candidate == candidate)
            ++end;
        if (candidate == 0 || end - i < kShortestRun) {
            i += 2;
            continue;
        }
        int start = i;
        if (start % 2 != 0 && start > 0) {
            --start;
            rows[static_cast<std::size_t>(start)].candidate = candidate;
        }
        for (int first = start; first < end; first += kBlockRows)
            ShapeShortRowBlock(rows, first, std::min(first + kBlockRows, end));
        i = end + 2;
    }
}

void CPartitionGraph::ShapeShortRowBlock(std::vector<StitchingLine>& rows, int first, int last)
{
    // The two ends' paths over the block tell whether its rows converge toward one side, the inner side.
    double leftPath = 0.0;
    double rightPath = 0.0;
    CPoint2D previousLeft;
    CPoint2D previousRight;
    for (int k = first; k <= last; ++k) {
        CPoint2D left;
        CPoint2D right;
        const StitchingLine& row = rows[static_cast<std::size_t>(k)];
        row.region->RowEnds(*this, row.level, left, right, true);
        if (k > first) {
            leftPath += left.Distance(previousLeft);
            rightPath += right.Distance(previousRight);
        }
        previousLeft = left;
        previousRight = right;
    }
    const double larger = std::max(leftPath, rightPath);
    const double ratio = larger > 0.0 ? std::min(leftPath, rightPath) / larger : 1.0;
    if (ratio >= ShortStitchThreshold / 100.0)
        return;
    const int side = rightPath > leftPath ? -1 : 1;
    const int span = last - first;
    int longRows = static_cast<int>(span * ratio + 1.0);
    if (longRows < 2)
        return;

    // A curve along the inner ends, each point carrying its level.
    const double firstLevel = rows[static_cast<std::size_t>(first)].level;
    const double levelSpan = rows[static_cast<std::size_t>(last)].level - firstLevel;
    const int steps = std::max(kFewestCurveSteps, static_cast<int>(std::abs(levelSpan) * 0.5));
    CSGCurve curve;
    for (int s = 0; s <= steps; ++s) {
        const double level = firstLevel + static_cast<double>(s) / steps * levelSpan;
        const StitchingLine* holder = &rows[static_cast<std::size_t>(first)];
        for (int k = first; k <= last; ++k)
            if (std::abs(rows[static_cast<std::size_t>(k)].level - level) < std::abs(holder->level - level))
                holder = &rows[static_cast<std::size_t>(k)];
        const CPoint2D p = InnerEnd(*holder, level, side);
        curve.AddPoint(s == 0 ? 1 : 0, p.x, p.y, level);
    }

    // Points at equal arc lengths go to the nearest of every second row; where two go to one row there are
    // fewer long rows, and what still repeats is merged.
    struct LongRow {
        int row;
        double level;
    };
    const auto place = [&](int n) {
        std::vector<LongRow> placed;
        for (int j = 0; j <= n; ++j) {
            CPoint2D p;
            curve.PointAtLength(p, curve.TotalLength() * j / n);
            int nearest = first;
            double best = -1.0;
            for (int k = first; k <= last; k += 2) {
                const StitchingLine& row = rows[static_cast<std::size_t>(k)];
                const double d = InnerEnd(row, row.level, side).Distance(p);
                if (best < 0.0 || d < best) {
                    best = d;
                    nearest = k;
                }
            }
            placed.push_back({nearest, curve.value});
        }
        return placed;
    };
    std::vector<LongRow> placed = place(longRows);
    int repeats = 0;
    for (std::size_t j = 1; j < placed.size(); ++j)
        repeats += placed[j].row == placed[j - 1].row ? 1 : 0;
    if (repeats > 0 && longRows - repeats >= 1) {
        longRows -= repeats;
        placed = place(longRows);
    }
    std::vector<LongRow> merged;
    for (const LongRow& p : placed) {
        if (!merged.empty() && merged.back().row == p.row)
            merged.back().level = (merged.back().level + p.level) / 2.0;
        else
            merged.push_back(p);
    }

    const auto passesGap = [&](const StitchingLine& row) {
        const double width = std::abs(row.region->RightPointAt(row.level).x - row.region->LeftPointAt(row.level).x);
        return m_stitchLine && m_stitchLine->IsShortRow(width) ? 1 : 0;
    };
    for (int k = first; k <= last; ++k) {
        StitchingLine& row = rows[static_cast<std::size_t>(k)];
        row.kind = side;
        row.level2 = row.level;
        row.gapFlag = passesGap(row);
    }
    for (std::size_t j = 0; j < merged.size(); ++j) {
        StitchingLine& row = rows[static_cast<std::size_t>(merged[j].row)];
        row.kind = 2 * side;
        row.level2 = merged[j].level;
        if (j == 0)
            continue;
        // The inner ends of the rows between two long rows lie evenly between theirs.
        const LongRow& from = merged[j - 1];
        const LongRow& to = merged[j];
        for (int k = from.row + 1; k < to.row; ++k)
            rows[static_cast<std::size_t>(k)].level2
                = from.level + (to.level - from.level) * (k - from.row) / (to.row - from.row);
    }
}

} // namespace corvantia
