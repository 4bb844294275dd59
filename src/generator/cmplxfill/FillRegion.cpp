/*
 * Handles one region of a fill, a run of consecutive scan rows with a left and a right end each.
 * The Stitch methods pass row ranges to the graph's stitcher, and most of them record in flags
 * what is finished, so that end rows can be stitched apart from the rest. RepairPath bends travel
 * paths back between the row ends, FindChainTo looks for a way through neighbouring regions, and
 * the two Sequence methods append visits to the graph's list. Row arguments are local to the
 * region except in FindChainTo.
 */
#include "generator/cmplxfill/FillRegion.h"

#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/RegionStitcher.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Travel keeps this far from the row ends.
constexpr double kRowMargin = 10.0;
constexpr double kSameHeight = 1e-6;

} // namespace

CFillRegion::CFillRegion(CCmplxFillGraph& owner) : graph(&owner)
{
}

// Rows past either end come from the linked region: -1 with 5 rows in lowerLink reads its index 4.
// The larger of that and this region's own edge value wins, which keeps the narrower width. Beyond
// the link the own edge value is used, so fillLeft must not be empty then.
double CFillRegion::GetLeftEnd(int row) const
{
    const int count = RowCount();
    if (row >= 0 && row < count)
        return fillLeft[static_cast<std::size_t>(row)];
    if (row < 0 && lowerLink && lowerLink->RowCount() + row >= 0)
        return std::max(lowerLink->fillLeft[static_cast<std::size_t>(lowerLink->RowCount() + row)], fillLeft.front());
    if (row >= count && upperLink && row - count < upperLink->RowCount())
        return std::max(upperLink->fillLeft[static_cast<std::size_t>(row - count)], fillLeft.back());
    return row < 0 ? fillLeft.front() : fillLeft.back();
}

// Mirrors GetLeftEnd with the smaller value as the narrower one: 80 here and 70 in the link give
// 70.
double CFillRegion::GetRightEnd(int row) const
{
    const int count = RowCount();
    if (row >= 0 && row < count)
        return fillRight[static_cast<std::size_t>(row)];
    if (row < 0 && lowerLink && lowerLink->RowCount() + row >= 0)
        return std::min(lowerLink->fillRight[static_cast<std::size_t>(lowerLink->RowCount() + row)], fillRight.front());
    if (row >= count && upperLink && row - count < upperLink->RowCount())
        return std::min(upperLink->fillRight[static_cast<std::size_t>(row - count)], fillRight.back());
    return row < 0 ? fillRight.front() : fillRight.back();
}

bool CFillRegion::IsAbove(const CFillRegion* other) const
{
    return std::find(above.begin(), above.end(), other) != above.end();
}

bool CFillRegion::IsBelow(const CFillRegion* other) const
{
    return std::find(below.begin(), below.end(), other) != below.end();
}

// A start row above the end row asks for the rows from top to bottom. Without a stitcher or rows
// nothing is stitched and the result is -1.
int CFillRegion::RequestRows(int startRow, int endRow, int side, int join)
{
    CRegionStitcher* stitcher = graph->Stitcher();
    if (!stitcher || !HasRows())
        return -1;
    return static_cast<int>(stitcher->StitchRows(*this, startRow, endRow, side, join));
}

void CFillRegion::StitchAllUp()
{
    if (RowCount() >= 1)
        RequestRows(0, RowCount() - 1, RowSide::kNone, 1);
    done = 1;
}

void CFillRegion::StitchAllDown()
{
    if (RowCount() >= 1)
        RequestRows(RowCount() - 1, 0, RowSide::kNone, 1);
    done = 1;
}

// The last row is left for StitchLastRow. With fewer than two rows nothing else remains, so -1
// comes back and done stays as it was.
int CFillRegion::StitchAllButLastUp()
{
    if (RowCount() < 2)
        return -1;
    const int result = RequestRows(0, RowCount() - 2, RowSide::kNone, 1);
    done = 1;
    return result < 0 ? RowCount() - 2 : result;
}

int CFillRegion::StitchAllButLastDown()
{
    if (RowCount() < 2)
        return -1;
    const int result = RequestRows(RowCount() - 2, 0, RowSide::kNone, 1);
    done = 1;
    return result < 0 ? RowCount() - 2 : result;
}

void CFillRegion::StitchAboveFirstUp()
{
    if (RowCount() >= 2) {
        RequestRows(1, RowCount() - 1, RowSide::kNone, 1);
        done = 1;
    }
}

void CFillRegion::StitchAboveFirstDown()
{
    if (RowCount() >= 2) {
        RequestRows(RowCount() - 1, 1, RowSide::kNone, 1);
        done = 1;
    }
}

// Inner rows exist from three rows on. A single row sets firstRowSkip instead, and the next
// StitchFirstRow then only clears that flag.
void CFillRegion::StitchInnerUp()
{
    if (RowCount() == 1)
        firstRowSkip = 1;
    if (RowCount() >= 3) {
        RequestRows(1, RowCount() - 2, RowSide::kNone, 1);
        done = 1;
    }
}

void CFillRegion::StitchInnerDown()
{
    if (RowCount() == 1)
        firstRowSkip = 1;
    if (RowCount() >= 3) {
        RequestRows(RowCount() - 2, 1, RowSide::kNone, 1);
        done = 1;
    }
}

int CFillRegion::StitchLastRow(int side)
{
    int result = -1;
    if (RowCount() >= 1)
        result = RequestRows(RowCount() - 1, RowCount() - 1, side, 0);
    lastRowDone = 1;
    // A single row is also the first one, so it must not be left open under the other flag.
    if (RowCount() <= 1)
        firstRowDone = 1;
    return result;
}

void CFillRegion::StitchFirstRow(int side)
{
    if (firstRowSkip) {
        firstRowSkip = 0;
        return;
    }
    if (RowCount() >= 1)
        RequestRows(0, 0, side, 0);
    firstRowDone = 1;
    if (RowCount() <= 1)
        lastRowDone = 1;
}

int CFillRegion::StitchSecondLastRow()
{
    if (RowCount() < 2)
        return -1;
    const int result = RequestRows(RowCount() - 2, RowCount() - 2, RowSide::kNone, 1);
    return result < 0 ? RowCount() - 2 : result;
}

void CFillRegion::StitchSecondRow()
{
    if (RowCount() >= 2)
        RequestRows(1, 1, RowSide::kNone, 1);
}

CPoint2D CFillRegion::ClampIntoRow(CPoint2D point, int maxRow) const
{
    const int count = std::min(RowCount(), static_cast<int>(fillRight.size()));
    if (count == 0)
        return point;
    int row = static_cast<int>(std::trunc((point.y - bottomRowY) / halfSpacing)) - firstFillRow;
    row = std::clamp(row, 0, std::min(maxRow, count - 1));
    const double left = fillLeft[static_cast<std::size_t>(row)] + kRowMargin;
    const double right = fillRight[static_cast<std::size_t>(row)] - kRowMargin;
    // In a row narrower than twice the margin the limits cross over. For a row from 0 to 12 they
    // are 10 and 2, and the point goes to the middle, 6.
    const double middle = (left + right) / 2.0;
    if (point.x < left)
        point.x = std::min(left, middle);
    else if (point.x > right)
        point.x = std::max(right, middle);
    return point;
}

bool CFillRegion::RepairSegment(std::vector<CPoint2D>& points, std::size_t k) const
{
    const int n = std::min(RowCount(), static_cast<int>(fillRight.size()));
    if (n == 0)
        return false;
    const CPoint2D p = points[k];
    const CPoint2D q = points[k + 1];
    const double g = (p.y - bottomRowY) / halfSpacing - firstFillRow;
    const double h = (q.y - bottomRowY) / halfSpacing - firstFillRow;
    const bool upwards = q.y >= p.y;
    // Rows are tested in travel order. From local height 2.3 up to 4.6 these are 3 and 4. From 2.3
    // to 2.7 no row is crossed, first is 3 and last is 2, so the rows on both sides are tested.
    int first = static_cast<int>(upwards ? std::ceil(g) : std::floor(g));
    int last = static_cast<int>(upwards ? std::floor(h) : std::ceil(h));
    first = std::clamp(first, 0, n - 1);
    last = std::clamp(last, 0, n - 1);
    if (first == 0 && last == 0)
        return false;
    const int step = last >= first ? 1 : -1;
    for (int r = first;; r += step) {
        double y = RowY(r);
        // A row outside the segment's height span is tested at the segment's mid-height, unless it
        // misses an end only by rounding.
        if (y < std::min(p.y, q.y) || y > std::max(p.y, q.y)) {
            if (std::fabs(y - p.y) <= kSameHeight)
                y = p.y;
            else if (std::fabs(y - q.y) <= kSameHeight)
                y = q.y;
            else
                y = (p.y + q.y) / 2.0;
        }
        const double x
            = std::fabs(q.y - p.y) <= kSameHeight ? (p.x + q.x) / 2.0 : p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
        if (x < fillLeft[static_cast<std::size_t>(r)] || x > fillRight[static_cast<std::size_t>(r)]) {
            const int middleRow = (first + last) / 2;
            CPoint2D middle((p.x + q.x) / 2.0, RowY(middleRow));
            middle = ClampIntoRow(middle, middleRow);
            points.insert(points.begin() + static_cast<std::ptrdiff_t>(k) + 1, middle);
            return true;
        }
        if (r == last)
            break;
    }
    return false;
}

void CFillRegion::RepairPath(std::vector<CPoint2D>& points) const
{
    // After an insertion both halves are skipped, so each original segment gets at most one new
    // point and the loop ends.
    for (std::size_t index = 0; index + 1 < points.size();)
        index += RepairSegment(points, index) ? 2 : 1;
}

// The row is numbered as firstFillRow is, not locally. Call it with an empty chain and depth 0,
// since depth must equal the chain's length on entry: after a failed branch the chain is cut back
// to this region. On failure the starting region stays in the chain.
bool CFillRegion::FindChainTo(int row, double x, int depth, std::vector<CFillRegion*>& chain)
{
    chain.push_back(this);
    if (row >= firstFillRow && row <= lastFillRow) {
        const std::size_t r = static_cast<std::size_t>(row - firstFillRow);
        return r < fillLeft.size() && r < fillRight.size() && fillLeft[r] - 1e-6 <= x && x <= fillRight[r] + 1e-6;
    }
    const std::vector<CFillRegion*>& next = row > lastFillRow ? above : below;
    for (CFillRegion* region : next) {
        if (region->FindChainTo(row, x, depth + 1, chain))
            return true;
        chain.resize(static_cast<std::size_t>(depth) + 1);
    }
    return false;
}

// The first arrival adds a pass and turns round, the second adds the stitching. A region without
// branches entered from the top thus yields a pass down, then stitches up. Children are visited
// before done is checked, so the branch lists must not form a cycle.
void CFillRegion::SequenceFromTop()
{
    for (CFillRegion* child : branchesAbove)
        child->SequenceFromBottom();
    if (done)
        return;
    std::vector<StitchJob>& visits = graph->Visits();
    if (started) {
        visits.push_back({this, StitchJob::kStitch, StitchJob::kDown});
        done = 1;
        return;
    }
    visits.push_back({this, StitchJob::kPass, StitchJob::kDown});
    started = 1;
    SequenceFromBottom();
}

void CFillRegion::SequenceFromBottom()
{
    for (CFillRegion* child : branchesBelow)
        child->SequenceFromTop();
    if (done)
        return;
    std::vector<StitchJob>& visits = graph->Visits();
    if (started) {
        visits.push_back({this, StitchJob::kStitch, StitchJob::kUp});
        done = 1;
        return;
    }
    visits.push_back({this, StitchJob::kPass, StitchJob::kUp});
    started = 1;
    SequenceFromTop();
}

} // namespace corvantia
