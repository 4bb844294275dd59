/*
 * Works out how the needle gets from the end of one region to the end of another and sews that way
 * through the graph's stitcher. EndRow finds the row where stitching stops, EndX the x on it, and
 * CrossingHeight the height of the run; the travel methods then snap and clamp both x values and
 * hand the span to SewSpan. No result is kept between calls. The answers depend on the covered
 * flags that CRegionStitcher::StitchRows sets, so they can change once a region has been sewn.
 */
#include "generator/cmplxfill/RegionJoiner.h"

#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/cmplxfill/FillRegion.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/params/StitchParam.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Ends closer than this many half spacings may be joined by the next stitch alone.
constexpr double kDirectJoinSpacings = 5.0;
/// A layer whose rows lie further apart than this travels along the half row beyond two ends side by side.
constexpr double kWideRowSpacing = 10.0;
/// Regions are followed through at most this many neighbours when an end or a boundary is looked up.
constexpr int kMostHops = 10000;

// The bounds may come in either order, since std::clamp is undefined when its lower bound exceeds
// the upper. Travel limits do arrive crossed: a run to the left has its start as low and its
// smaller end x as high.
double ClampBetween(double v, double a, double b)
{
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

bool IsBetween(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

bool Contains(const std::vector<CFillRegion*>& list, const CFillRegion* region)
{
    return std::find(list.begin(), list.end(), region) != list.end();
}

// Scan rows lie halfSpacing / subdivision apart and are counted from firstScanRow. With index 3,
// firstScanRow 10, halfSpacing 4 and subdivision 2 the height is 13 * 4 / 2 = 26 above bottomRowY.
double ScanRowHeight(const CFillRegion& region, int index)
{
    return (index + region.firstScanRow) * region.halfSpacing / std::max(1, region.subdivision) + region.bottomRowY;
}

// The shorter list decides, so an index below the count is valid for both boundaries.
int ScanCount(const CFillRegion& region)
{
    return static_cast<int>(std::min(region.scanLeft.size(), region.scanRight.size()));
}

} // namespace

CRegionJoiner::CRegionJoiner(CCmplxFillGraph& graph) : m_graph(&graph), m_set(&graph.OutlineSet())
{
}

int CRegionJoiner::OverlapRows() const
{
    return std::max(0, m_graph->Record().m_nNumOverlapLines);
}

// Decorative fills count as wide whatever their spacing.
bool CRegionJoiner::Wide() const
{
    return m_set->RowSpacing() > kWideRowSpacing || m_graph->IsDecorative();
}

double CRegionJoiner::RowHeight(int row) const
{
    return m_graph->BottomRowY() + m_graph->HalfSpacing() * row;
}

// An end whose own rows are covered by a neighbour's overlap moves back into the region; one that
// ran on into its linked region moves out by the overlap. For rows 10 to 19 and an overlap of 3, a
// covered top gives 16, a covered bottom of the upper link gives 22, and otherwise the top is 19.
// The RowCount() - 1 limits keep the result on an existing row of the region or its link.
int CRegionJoiner::EndRow(const CFillRegion* region, int end) const
{
    const int k = OverlapRows();
    const int count = region->RowCount();
    if (end == RegionEnd::kTop) {
        if (region->topCovered)
            return region->lastFillRow - std::min(k, count - 1);
        if (region->upperLink && region->upperLink->bottomCovered)
            return region->lastFillRow + std::min(k, region->upperLink->RowCount() - 1);
        return region->lastFillRow;
    }
    if (region->bottomCovered)
        return region->firstFillRow + std::min(k, count - 1);
    if (region->lowerLink && region->lowerLink->topCovered)
        return region->firstFillRow - std::min(k, region->lowerLink->RowCount() - 1);
    return region->firstFillRow;
}

// A region without rows is replaced by its neighbour on the side of the end asked for, the first
// one for the left side and the last one otherwise, until one with rows turns up. If none does,
// the answer is 0.0, so the travel methods test HasRows before relying on it.
double CRegionJoiner::EndX(const CFillRegion* region, int end, int side) const
{
    for (int hops = 0; region && !region->HasRows() && hops < kMostHops; ++hops) {
        const std::vector<CFillRegion*>& next = end == RegionEnd::kBottom ? region->below : region->above;
        region = next.empty() ? nullptr : (side == RowSide::kLeft ? next.front() : next.back());
    }
    if (!region || !region->HasRows())
        return 0.0;
    const CFillRegion* holder = region;
    int row = EndRow(region, end) - region->firstFillRow;
    // An overlap row belongs to the linked region and is read there. With 10 own rows, relative
    // row 12 becomes row 2 of the upper link; row -2 becomes row 6 of a lower link with 8 rows.
    // The middle is read in the region itself, where the clamp below picks its nearest row.
    if (side != RowSide::kMiddle) {
        if (row >= region->RowCount() && region->upperLink && region->upperLink->HasRows()) {
            holder = region->upperLink;
            row = row - region->RowCount();
        } else if (row < 0 && region->lowerLink && region->lowerLink->HasRows()) {
            holder = region->lowerLink;
            row = holder->RowCount() + row;
        }
    }
    const int n = std::min(holder->RowCount(), static_cast<int>(holder->fillRight.size()));
    row = std::clamp(row, 0, n - 1);
    const double left = holder->fillLeft[static_cast<std::size_t>(row)];
    const double right = holder->fillRight[static_cast<std::size_t>(row)];
    if (side == RowSide::kLeft)
        return left;
    if (side == RowSide::kRight)
        return right;
    return (left + right) * 0.5;
}

// Without scan rows the nearer fill end stands in for the boundary. Otherwise y is turned into a
// scan index, moved into a neighbour if `follow` allows it, and the boundary is interpolated
// there.
double CRegionJoiner::XAtHeight(const CFillRegion* region, double y, int side, bool follow) const
{
    if (ScanCount(*region) == 0) {
        if (!region->HasRows())
            return 0.0;
        const bool nearFirst = std::fabs(y - region->RowY(0)) < std::fabs(y - region->RowY(region->RowCount() - 1));
        return EndX(region, nearFirst ? RegionEnd::kBottom : RegionEnd::kTop, side);
    }
    // Inverse of ScanRowHeight, rounded down to the scan row at or below y. The result may be
    // negative or past the last row, which tells the loop below in which direction to look.
    const auto indexIn = [y](const CFillRegion& r) {
        return static_cast<int>(
            std::floor((y - r.bottomRowY) * std::max(1, r.subdivision) / r.halfSpacing - r.firstScanRow));
    };
    const auto holds = [y](const CFillRegion* r) {
        const int count = r ? ScanCount(*r) : 0;
        return count > 0 && y >= ScanRowHeight(*r, 0) && y <= ScanRowHeight(*r, count - 1);
    };
    int index = indexIn(*region);
    for (int hops = 0; follow && hops < kMostHops; ++hops) {
        const CFillRegion* next = nullptr;
        if (index < 0) {
            if (region->lowerLink && region->lowerLink->topCovered)
                next = region->lowerLink;
            else if (!region->below.empty())
                next = side == RowSide::kLeft ? region->below.front() : region->below.back();
        } else if (index >= ScanCount(*region)) {
            if (region->upperLink && region->upperLink->bottomCovered)
                next = region->upperLink;
            else if (!region->above.empty())
                next = side == RowSide::kLeft ? region->above.front() : region->above.back();
        }
        // A neighbour is entered only if its scan rows span y. After such a hop the index is in
        // range, so the next round finds no further neighbour and the loop ends. A null `next`
        // stops it as well.
        if (!holds(next))
            break;
        region = next;
        index = indexIn(*region);
    }
    const int count = ScanCount(*region);
    index = std::clamp(index, 0, count - 1);
    const std::vector<double>& ends = side == RowSide::kLeft ? region->scanLeft : region->scanRight;
    const std::size_t i = static_cast<std::size_t>(index);
    // Between two scan rows the boundary is taken as straight: ends of 10 at height 26 and 14 at
    // height 28 give 12 at height 27. At the last row, or for a y outside the rows, the clamped
    // row's own end is used.
    if (index < count - 1) {
        const double y0 = ScanRowHeight(*region, index);
        const double y1 = ScanRowHeight(*region, index + 1);
        if (y >= y0 && y < y1)
            return ends[i] + (ends[i + 1] - ends[i]) * (y - y0) / (y1 - y0);
    }
    return ends[i];
}

// The contour stores its crossings by scan row, so the fill row is multiplied up first. Row 5 with
// subdivision 2 is scan row 10, which has offset 6 in a contour starting at scan row 4.
int CRegionJoiner::RowOffset(const CFillContour& contour, int row) const
{
    const int scan = row * m_set->RowSubdivision();
    if (scan < contour.bottomRowIndex || scan > contour.topRowIndex)
        return -1;
    const int offset = scan - contour.bottomRowIndex;
    return offset < static_cast<int>(contour.rowCrossings.size()) ? offset : -1;
}

// Three conditions must hold: the end rows are direct neighbours, the two points are close, and
// one contour crosses both rows at exactly these points. Rows 12 and 13 qualify; 12 and 12 or 12
// and 14 do not.
bool CRegionJoiner::CanJoinDirectly(const CFillRegion* a, int endA, const CFillRegion* b, int endB) const
{
    const int rA = EndRow(a, endA);
    const int rB = EndRow(b, endB);
    if (std::abs(rA - rB) > 1 || rA == rB)
        return false;
    // Neighbouring rows have opposite parity, so both points lie on the same side: row 12 is left
    // on the right, and row 13 is entered on the right.
    const double xA = EndX(a, endA, ExitSide(rA));
    const double xB = EndX(b, endB, EntrySide(rB));
    if (CPoint2D(xA, RowHeight(rA)).Distance(CPoint2D(xB, RowHeight(rB)))
        > kDirectJoinSpacings * m_graph->HalfSpacing())
        return false;
    for (const CFillContour& contour : m_set->Contours()) {
        const int offsetA = RowOffset(contour, rA);
        const int offsetB = RowOffset(contour, rB);
        if (offsetA < 0 || offsetB < 0)
            continue;
        const std::vector<double>& crossingsA = contour.rowCrossings[static_cast<std::size_t>(offsetA)];
        const std::vector<double>& crossingsB = contour.rowCrossings[static_cast<std::size_t>(offsetB)];
        // The comparison is exact, so the end x must be the very value stored as a crossing. An
        // end that was rounded or moved would no longer match.
        if (std::find(crossingsA.begin(), crossingsA.end(), xA) != crossingsA.end()
            && std::find(crossingsB.begin(), crossingsB.end(), xB) != crossingsB.end())
            return true;
    }
    return false;
}

// Serves a top end facing a bottom end, in either travel direction. Each height starts at its end
// row and is pushed towards the other by outline vertices and scan rows between them. The one
// nearer to b's end is returned.
double CRegionJoiner::FacingHeight(
    const CFillRegion* a, int endA, const CFillRegion* b, int endB, double xA, double xB) const
{
    const CFillRegion* bottomRegion = endB == RegionEnd::kBottom ? b : a;
    const CFillRegion* topRegion = endB == RegionEnd::kBottom ? a : b;
    const int bottomEnd = endB == RegionEnd::kBottom ? endB : endA;
    const int topEnd = endB == RegionEnd::kBottom ? endA : endB;
    double yB = RowHeight(EndRow(bottomRegion, bottomEnd));
    double yT = RowHeight(EndRow(topRegion, topEnd));
    const double low = std::min(yB, yT);
    const double high = std::max(yB, yT);
    // An opening vertex lowers the bottom region's limit and a closing vertex raises the top
    // region's. With end rows at 10 and 12 and an opening vertex at 11, a run upwards gets max(11,
    // 10) = 11.
    for (const CFillContour& contour : m_set->Contours()) {
        for (const CPoint2D& v : contour.openingVertices)
            if (IsBetween(v.y, low, high) && IsBetween(v.x, xA, xB) && v.y < yB)
                yB = v.y;
        for (const CPoint2D& v : contour.closingVertices)
            if (IsBetween(v.y, low, high) && IsBetween(v.x, xA, xB) && v.y > yT)
                yT = v.y;
    }
    if (ScanCount(*bottomRegion) > 0)
        yB = std::min(yB, ScanRowHeight(*bottomRegion, 0));
    if (const int count = ScanCount(*topRegion); count > 0)
        yT = std::max(yT, ScanRowHeight(*topRegion, count - 1));
    return endB == RegionEnd::kBottom ? std::max(yB, yT) : std::min(yB, yT);
}

// Serves two tops or two bottoms. The search is confined to the band between a's end row and the
// next row beyond it, and the height depends on the outline vertices between the two regions.
double CRegionJoiner::SideBySideHeight(
    const CFillRegion* a, int end, const CFillRegion* b, double* xA, double* xB) const
{
    const int rA = EndRow(a, end);
    const bool tops = end == RegionEnd::kTop;
    if (a == b)
        return RowHeight(rA);
    const double near = RowHeight(rA);
    const double far = RowHeight(tops ? rA + 1 : rA - 1);
    const double lo = std::min(near, far);
    const double hi = std::max(near, far);
    const double left = std::min(EndX(a, end, RowSide::kLeft), EndX(b, end, RowSide::kLeft));
    const double right = std::max(EndX(a, end, RowSide::kRight), EndX(b, end, RowSide::kRight));
    // The starting values mean that nothing was found: t rises to the highest closing position, v
    // falls to the lowest opening one. The comparisons with hi and lo below rely on these exact
    // values.
    double t = lo;
    double v = hi;
    const std::vector<FillEvent>& events = m_set->Events();
    // Recorded events name the two regions they concern, so they are matched by pair. Without
    // them, vertices within the band and the joint x range of both end rows are used.
    if (!events.empty()) {
        for (const FillEvent& event : events) {
            const bool pair = (event.first == a && event.second == b) || (event.first == b && event.second == a);
            if (!pair)
                continue;
            if (event.kind == FillEvent::kClosing)
                t = std::max(t, event.position.y);
            else
                v = std::min(v, event.position.y);
        }
    } else {
        for (const CFillContour& contour : m_set->Contours()) {
            for (const CPoint2D& p : contour.closingVertices)
                if (IsBetween(p.y, lo, hi) && IsBetween(p.x, left, right))
                    t = std::max(t, p.y);
            for (const CPoint2D& p : contour.openingVertices)
                if (IsBetween(p.y, lo, hi) && IsBetween(p.x, left, right))
                    v = std::min(v, p.y);
        }
    }
    // For tops at 40 with the next row at 44 and a closing at 41, the height is 41, or 44 for wide
    // rows. An opening at 43 as well gives max(43, 41) = 43. Bottoms mirror this.
    double height = 0.0;
    if (tops)
        height = v == hi ? (Wide() ? hi : t) : std::max(v, t);
    else
        height = t == lo ? (Wide() ? lo : v) : std::min(v, t);
    if (xA && xB) {
        const std::vector<CFillRegion*>& listA = tops ? a->above : a->below;
        const std::vector<CFillRegion*>& listB = tops ? b->above : b->below;
        const CFillRegion* shared = nullptr;
        for (const CFillRegion* region : listA)
            if (Contains(listB, region))
                shared = region;
        *xA = left;
        *xB = right;
        // The limits move from the outer ends of the two rows towards the ends of the region next
        // to both, in proportion to the height. With near 40, far 44 and height 41, f is 0.25, so
        // a left limit of 10 and a shared left end of 6 give 9.
        if (shared && shared->HasRows()) {
            const int nearEnd = tops ? RegionEnd::kBottom : RegionEnd::kTop;
            const double f = (height - near) / (far - near);
            *xA = left + f * (EndX(shared, nearEnd, RowSide::kLeft) - left);
            *xB = right + f * (EndX(shared, nearEnd, RowSide::kRight) - right);
        }
    }
    return height;
}

// The limits serve two purposes. For facing ends they are read as the x range to search and left
// unchanged; for ends side by side they are written. If a and b are the same region and end, they
// stay as passed.
double CRegionJoiner::CrossingHeight(
    const CFillRegion* a, int endA, const CFillRegion* b, int endB, double* xA, double* xB) const
{
    if (endA != endB) {
        const int rA = EndRow(a, endA);
        const int rB = EndRow(b, endB);
        double fromX = EndX(a, endA, ExitSide(rA));
        double toX = EndX(b, endB, EntrySide(rB));
        if (xA && xB && *xA != *xB) {
            fromX = *xA;
            toX = *xB;
        }
        return FacingHeight(a, endA, b, endB, fromX, toX);
    }
    return SideBySideHeight(a, endA, b, xA, xB);
}

// Both sides move inwards: a left end to the right, any other side, the lead-in included, to the
// left. Without a stitcher, or with a non-finite answer, x is kept.
double CRegionJoiner::Snap(double x, double y, int side) const
{
    CRegionStitcher* stitcher = m_graph->Stitcher();
    if (!stitcher)
        return x;
    const double snapped = side == RowSide::kLeft ? stitcher->NextPenetration(x, y) : stitcher->PrevPenetration(x, y);
    return std::isfinite(snapped) ? snapped : x;
}

// The travel limits are applied first and the followed boundaries last, so the boundaries win
// where the two disagree. Crossed limits still work: boundaries 0 and 10 with low 8 and high 3
// clamp x between 3 and 8.
double CRegionJoiner::ClampIntoBoundaries(const CFillRegion* region, double x, double y, double low, double high) const
{
    x = ClampBetween(x, std::max(XAtHeight(region, y, RowSide::kLeft, false), low),
        std::min(XAtHeight(region, y, RowSide::kRight, false), high));
    return ClampBetween(x, XAtHeight(region, y, RowSide::kLeft, true), XAtHeight(region, y, RowSide::kRight, true));
}

// Needs a stitcher; the callers return early without one. Before the first stitch there is no way
// to the span to check, so it is sewn as it is.
void CRegionJoiner::SewSpan(double y, double x0, double x1, const CPoint2D& fallback)
{
    CRegionStitcher* stitcher = m_graph->Stitcher();
    const CPoint2D from(x0, y);
    const CPoint2D to(x1, y);
    // The crossing height can lie on a scan row of only one of the two regions, where the other's end x is
    // beyond the fill; the way is then found round the outline instead.
    const bool inside = !stitcher->Started()
        || (m_set->Contains(from) && m_set->Contains(to) && m_graph->RunsInside(stitcher->CurrentRowPoint(), from)
            && m_graph->RunsInside(from, to));
    if (inside) {
        stitcher->StitchRowSpan(y, x0, x1);
        return;
    }
    const CPoint2D target = m_set->Contains(to) ? to : fallback;
    stitcher->StitchPath(m_graph->InsidePath(stitcher->CurrentRowPoint(), target));
}

// Sews nothing when the next stitch already bridges the gap. Otherwise the start is chosen by
// `side`, the entry by the parity of b's row, and both are moved to the crossing height.
void CRegionJoiner::TravelBetweenEnds(const CFillRegion* a, int endA, const CFillRegion* b, int endB, int side)
{
    CRegionStitcher* stitcher = m_graph->Stitcher();
    if (!stitcher || !a->HasRows() || !b->HasRows() || CanJoinDirectly(a, endA, b, endB))
        return;
    // With a positive m_dPullComp7, which StitchRows uses as its row indent, no travel is sewn
    // within one region.
    if (a == b && m_graph->Record().m_dPullComp7 > 0.0)
        return;
    const int rA = EndRow(a, endA);
    const int rB = EndRow(b, endB);
    const int startSide = side == RowSide::kNone ? ExitSide(rA) : side;
    double startX = 0.0;
    if (side == kLeadInSide)
        startX = ClampBetween(m_graph->LeadInPoint().x, EndX(a, endA, RowSide::kLeft), EndX(a, endA, RowSide::kRight));
    else
        startX = EndX(a, endA, startSide);
    const int endSide = EntrySide(rB);
    double endX = EndX(b, endB, endSide);
    // Seeded with the two ends because CrossingHeight reads them for facing ends and may overwrite
    // them for ends side by side.
    double low = startX;
    double high = endX;
    const double t = CrossingHeight(a, endA, b, endB, &low, &high);
    // Snapping comes before clamping, as a grid position may lie beyond the boundary at this
    // height.
    startX = ClampIntoBoundaries(a, Snap(startX, t, startSide), t, low, high);
    endX = ClampIntoBoundaries(b, Snap(endX, t, endSide), t, low, high);
    SewSpan(t, startX, endX, {EndX(b, endB, endSide), RowHeight(rB)});
}

// Returns where the needle stands afterwards, so a caller can go on from there; without a stitcher
// that is a default point. The entry is b's middle, and `fromMiddle` chooses whether a is left at
// its middle or at its exit side.
CPoint2D CRegionJoiner::TravelToMiddleOf(
    const CFillRegion* a, int endA, const CFillRegion* b, int endB, bool fromMiddle)
{
    CRegionStitcher* stitcher = m_graph->Stitcher();
    if (!stitcher || !a->HasRows() || !b->HasRows())
        return stitcher ? stitcher->CurrentRowPoint() : CPoint2D();
    const int rA = EndRow(a, endA);
    const int exitSide = fromMiddle ? RowSide::kLeft : ExitSide(rA);
    double startX = EndX(a, endA, fromMiddle ? RowSide::kMiddle : exitSide);
    double endX = EndX(b, endB, RowSide::kMiddle);
    double low = startX;
    double high = endX;
    const double t = CrossingHeight(a, endA, b, endB, &low, &high);
    // Unlike ClampIntoBoundaries this uses the ends of the end row, not the boundary at the
    // crossing height.
    const auto intoEndRow = [&](const CFillRegion* region, int end, double x) {
        return ClampBetween(
            x, std::max(EndX(region, end, RowSide::kLeft), low), std::min(EndX(region, end, RowSide::kRight), high));
    };
    startX = intoEndRow(a, endA, Snap(startX, t, exitSide));
    endX = intoEndRow(b, endB, Snap(endX, t, RowSide::kLeft));
    // If the travel graph reports the run as not clear, the span stops at the x handed back in
    // `hit`. Starting `hit` at endX leaves the span unchanged if that value is not set.
    if (fromMiddle)
        if (const CCmplxFillGraph* travel = m_graph->TravelGraph()) {
            double hit = endX;
            if (!travel->ClearRun(startX, endX, t, hit))
                endX = hit;
        }
    SewSpan(t, startX, endX, {EndX(b, endB, RowSide::kMiddle), RowHeight(EndRow(b, endB))});
    return stitcher->CurrentRowPoint();
}

CPoint2D CRegionJoiner::TravelToMiddle(const CFillRegion* a, int endA, const CFillRegion* b, int endB)
{
    return TravelToMiddleOf(a, endA, b, endB, false);
}

CPoint2D CRegionJoiner::TravelViaMiddles(const CFillRegion* a, int endA, const CFillRegion* b, int endB)
{
    return TravelToMiddleOf(a, endA, b, endB, true);
}

// Any direction other than kUp is taken as down.
void CRegionJoiner::TravelThroughRegion(
    CFillRegion* region, int direction, int startSide, int endSide, const CPoint2D* start)
{
    if (direction == StitchJob::kUp)
        region->TravelUp(startSide, endSide, start, nullptr, false);
    else
        region->TravelDown(startSide, endSide, start, nullptr);
}

// The target is the side given by `endSide`, or else by row parity, and `otherSide` swaps it for
// the opposite one. In needle mode the move depends on where the needle is; otherwise a span is
// sewn from a chosen side.
void CRegionJoiner::MoveAlongEndRow(const CFillRegion* region, const CPoint2D& needle, int end, int startSide,
    int endSide, bool needleMode, bool otherSide)
{
    CRegionStitcher* stitcher = m_graph->Stitcher();
    if (!stitcher || !region->HasRows())
        return;
    const int row = EndRow(region, end);
    const int side = endSide != RowSide::kNone ? endSide : ((row % 2) != 0 ? RowSide::kRight : RowSide::kLeft);
    const int other = side == RowSide::kLeft ? RowSide::kRight : RowSide::kLeft;
    const double x1 = EndX(region, end, side);
    const double x2 = EndX(region, end, other);
    const double target = otherSide ? x2 : x1;
    double start = x2;
    const double y = RowHeight(row);
    // Take a row from 0 to 100 with target 0. A needle at 30 sews from 30 to 0, one at -5 gets the
    // single point 0, and one at 120 sews the whole row from 100.
    if (needleMode) {
        if (std::min(start, target) < needle.x && needle.x < std::max(start, target))
            start = needle.x;
        else if (std::fabs(needle.x - target) < std::fabs(needle.x - start)) {
            stitcher->AddPoint({target, y});
            return;
        }
        stitcher->StitchRowSpan(y, start, target);
        return;
    }
    if (startSide != RowSide::kNone)
        start = EndX(region, end, startSide);
    // Sewn only if the needle is nearer to the start than to the target; otherwise the span would
    // lead it back. With `otherSide` and no `startSide` both x values are equal, and nothing is
    // sewn.
    if (!(std::fabs(start - needle.x) < std::fabs(target - needle.x)) || start == target)
        return;
    stitcher->StitchRowSpan(y, start, target);
}

} // namespace corvantia
