/*
 * Works out the travel runs that stay inside one region as point lists in the row frame, and hands
 * the sewn ones to the graph's stitcher through AddRun. Travel up or down follows the finer scan
 * rows when there are any, built bottom to top and turned round for the other direction; otherwise
 * a few row points are joined by a rounded path. Edge runs, row travel and the steps into a
 * neighbouring region work from the ends of the fill rows. The only region state changed here is
 * the started mark and the covered flags, which row travel uses up.
 */
#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillRegion.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/params/StitchParam.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Retained travel points lie at most this far apart along the way, and skipped ones this close to the chord.
constexpr double kLongestTravel = 40.0;
constexpr double kMostDeviation = 5.0;
/// A region at least this high (half its rows) starts and ends its travel with a slanted step off the row end.
constexpr double kHighRegion = 120.0;
/// Edge runs keep their points this far apart.
constexpr double kEdgeStep = 20.0;
/// Inside paths: shorter ones are straight; subdivision stops once a piece is shorter than the finest piece.
constexpr double kStraightPath = 15.0;
constexpr double kFinestPiece = 3.75;
// Each pass about doubles the points, so this also caps their number: an inside path starts with 2
// pieces and has at most 8192 after 12 passes, before any repair.
constexpr int kMostPasses = 12;
/// Bows of a run whose ends both lie near one side: it passes this fraction of the width at mid-height.
constexpr double kNearSide = 0.2;
constexpr double kLeftBow = 0.3;
constexpr double kRightBow = 0.7;
/// Row travel adds a waypoint every time it has climbed this far.
constexpr double kWaypointHeight = 40.0;

// Measures to the endless line through a and b, not to the piece between them, as the cross
// product over the chord's length. When a and b coincide there is no line, and the plain distance
// to a avoids a division by zero.
double DistanceToChord(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const CPoint2D ab = b - a;
    const double length = std::hypot(ab.x, ab.y);
    if (length == 0.0)
        return p.Distance(a);
    return std::fabs(ab.x * (p.y - a.y) - ab.y * (p.x - a.x)) / length;
}

// A parabola over m that gives t0 at m = 0, middle at m = 0.5 and t1 at m = 1. With t0 = t1 = 0
// and middle 0.3 it gives 0.225 at m = 0.25 and 0.3 at half height.
double Bow(double t0, double t1, double m, double middle)
{
    const double p = t0 / middle;
    const double q = t1 / middle;
    return middle * (p + m * (4.0 - 3.0 * p - q + m * (2.0 * (p + q) - 4.0)));
}

// Where x lies across a row, 0 at the left end and 1 at the right. A row of no width answers its
// middle; an x outside the row gives a value below 0 or above 1, which the caller has to clamp.
double Fraction(double x, double left, double right)
{
    return right != left ? (x - left) / (right - left) : 0.5;
}

} // namespace

// The row is not checked, so it must lie within both fillLeft and fillRight; kNone falls through
// to the right end.
CPoint2D CFillRegion::SidePoint(int row, int side) const
{
    if (side == RowSide::kLeft)
        return GetLeftPoint(row);
    if (side == RowSide::kMiddle)
        return GetCentrePoint(row);
    return GetRightPoint(row);
}

CPoint2D CFillRegion::ParityEnd(int row, bool right) const
{
    return right ? GetRightPoint(row) : GetLeftPoint(row);
}

// Index in the scan lists of the scan row at the same height as a fill row. With firstFillRow 4,
// subdivision 3 and firstScanRow 11, row 0 is absolute scan row 12 and so index 1. The result can
// fall outside the lists and has to be clamped before use.
int CFillRegion::FineRowOfRow(int row) const
{
    return (row + firstFillRow) * std::max(1, subdivision) - firstScanRow;
}

void CFillRegion::AddRun(const std::vector<CPoint2D>& points) const
{
    CRegionStitcher* stitcher = graph->Stitcher();
    if (!stitcher || points.empty())
        return;
    // Neighbouring scan rows can end far apart where the outline runs along them; a step between them that
    // would cut the outline's corner goes round it.
    std::vector<CPoint2D> run;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && !graph->RunsInside(points[i - 1], points[i])) {
            // The way takes the place of points[i], which is not pushed as well, so it has to
            // bring the run to that point itself.
            const std::vector<CPoint2D> way = graph->InsidePath(points[i - 1], points[i]);
            run.insert(run.end(), way.begin(), way.end());
            continue;
        }
        run.push_back(points[i]);
    }
    stitcher->AddRun(run);
}

// Keeps the first and last points and drops those between while the chord from the last kept point
// stays short, close to the skipped points and inside the outline. On a straight run with points
// 15 apart, the third step reaches 45, so the point at 30 is kept and the next chord starts there.
void CFillRegion::ThinRun(std::vector<CPoint2D>& points) const
{
    if (points.size() < 3)
        return;
    std::vector<CPoint2D> kept{points.front()};
    std::size_t last = 0;
    double length = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        length += points[i].Distance(points[i - 1]);
        if (i + 1 == points.size()) {
            kept.push_back(points[i]);
            break;
        }
        // The chord turns as i moves on, so the points skipped since the last kept one are all
        // measured again.
        double deviation = 0.0;
        for (std::size_t k = last + 1; k < i; ++k)
            deviation = std::max(deviation, DistanceToChord(points[k], points[last], points[i]));
        // A chord that would cut a corner of the outline keeps the point before it too.
        if (length < kLongestTravel && deviation < kMostDeviation && graph->RunsInside(points[last], points[i]))
            continue;
        if (i - last > 1) {
            last = i - 1;
            kept.push_back(points[last]);
            // The current point is looked at again against the new chord.
            --i;
            // The loop adds the step from the newly kept point to the current one again, so the
            // length restarts at zero. The two are now neighbours, so if the test fails once more
            // the current point itself is kept and the loop moves on.
            length = 0.0;
            continue;
        }
        last = i;
        kept.push_back(points[i]);
        length = 0.0;
    }
    points = std::move(kept);
}

// Makes one point for each scan row by moving a fraction of the row width from t0 to t1. The
// fraction is applied to each row's own ends, so the run leans and widens with the region. Both
// scan lists must hold at least one row, or the clamps below would get an upper limit of -1.
void CFillRegion::TravelUpThroughScanRows(
    int startSide, int endSide, const CPoint2D* start, const CPoint2D* end, bool reverse)
{
    const int count = std::min(RowCount(), static_cast<int>(fillRight.size()));
    const int last = count - 1;
    const auto fractionOf = [](int side, bool oddDefault) {
        if (side == RowSide::kLeft)
            return 0.0;
        if (side == RowSide::kRight)
            return 1.0;
        if (side == RowSide::kMiddle)
            return 0.5;
        return oddDefault ? 1.0 : 0.0;
    };
    // A given point counts by its fraction of the end row. With neither point nor side, the parity
    // of the row number decides: an odd first row starts at its right end, and an even last row
    // finishes at its right end.
    double t0 = start ? Fraction(start->x, fillLeft[0], fillRight[0]) : fractionOf(startSide, (firstFillRow % 2) != 0);
    double t1 = end
        ? Fraction(end->x, fillLeft[static_cast<std::size_t>(last)], fillRight[static_cast<std::size_t>(last)])
        : fractionOf(endSide, (lastFillRow % 2) == 0);
    t0 = std::clamp(t0, 0.0, 1.0);
    t1 = std::clamp(t1, 0.0, 1.0);
    const int scans = static_cast<int>(std::min(scanLeft.size(), scanRight.size()));
    const int f0 = std::clamp(FineRowOfRow(0), 0, scans - 1);
    // Held at f0 or above, so the rows still run upwards when the scan lists cover fewer heights
    // than the fill rows.
    const int f1 = std::clamp(FineRowOfRow(last), f0, scans - 1);
    const auto at = [&](int f, double v) {
        const std::size_t i = static_cast<std::size_t>(f);
        const double y = (f + firstScanRow) * halfSpacing / std::max(1, subdivision) + bottomRowY;
        return CPoint2D(scanLeft[i] + v * (scanRight[i] - scanLeft[i]), y);
    };
    std::vector<CPoint2D> points;
    // Everything falls on one scan row: the run is a single move along it, or nothing when both
    // fractions agree.
    if (f0 == f1) {
        if (t0 == t1)
            return;
        points = {at(f0, t0), at(f0, t1)};
    } else {
        for (int f = f0; f <= f1; ++f) {
            const double m = static_cast<double>(f - f0) / (f1 - f0);
            double v = t0 + m * (t1 - t0);
            // With both ends near the same side a straight blend would hug that edge, so the run
            // bows inwards. From 0 to 0.1 it passes 0.3 at half height instead of 0.05; from 0 to
            // 0.5 the straight blend stays.
            if (t0 < kNearSide && t1 < kNearSide)
                v = Bow(t0, t1, m, kLeftBow);
            else if (t0 > 1.0 - kNearSide && t1 > 1.0 - kNearSide)
                v = Bow(t0, t1, m, kRightBow);
            points.push_back(at(f, v));
        }
        ThinRun(points);
    }
    // Turned round only after thinning, so both directions sew the same points.
    if (reverse)
        std::reverse(points.begin(), points.end());
    AddRun(points);
}

void CFillRegion::CutCorners(std::vector<CPoint2D>& path, int lastRow) const
{
    for (int pass = 0; pass < kMostPasses && path.size() >= 3; ++pass) {
        std::vector<CPoint2D> cut{path.front()};
        bool allApart = true;
        for (std::size_t i = 1; i + 1 < path.size(); ++i) {
            const CPoint2D a = ClampIntoRow(0.25 * path[i - 1] + 0.75 * path[i], lastRow);
            const CPoint2D b = ClampIntoRow(0.75 * path[i] + 0.25 * path[i + 1], lastRow);
            allApart = allApart && a.Distance(b) > kLongestTravel;
            cut.push_back(a);
            cut.push_back(b);
        }
        cut.push_back(path.back());
        path = std::move(cut);
        if (!allApart)
            break;
    }
}

void CFillRegion::TravelWithoutScanRows(int startSide, int endSide, const CPoint2D* start, const CPoint2D* end, bool up)
{
    const int m = std::min(RowCount(), static_cast<int>(fillRight.size())) - 1;
    if (m < 0)
        return;
    const bool firstOdd = (firstFillRow % 2) != 0;
    const bool lastOdd = (lastFillRow % 2) != 0;
    // A single row leaves no height to travel, so one point is sewn: start if given, else end,
    // else the row's middle or parity end.
    if (m == 0) {
        const int side = up ? startSide : endSide;
        CPoint2D point = ParityEnd(0, up ? firstOdd : lastOdd);
        if (start)
            point = *start;
        else if (end)
            point = *end;
        else if (side == RowSide::kMiddle)
            point = GetCentrePoint(0);
        AddRun({point});
        return;
    }
    // m * halfSpacing is the region's height, so a region counts as high from 240 upwards; with
    // rows 2 apart that takes m = 120, or 121 rows.
    const bool high = m * halfSpacing * 0.5 >= kHighRegion;
    // The point two thirds of the way from one end of a row towards the other.
    const auto twoThirds = [this](int row, bool right) {
        // The heavier weight is on the end that right names: in a row from 0 to 90, false gives x
        // at about 30 and true about 60.
        const CPoint2D from = ParityEnd(row, right);
        const CPoint2D to = ParityEnd(row, !right);
        return CPoint2D(0.66666 * from.x + 0.33334 * to.x, from.y);
    };
    // The run's points on the row it starts from (`row` with `next` beside it) or ends on, in sewing order.
    const auto endPoints = [&](int row, int next, int side, const CPoint2D* given, bool right, bool leaving) {
        if (given)
            return std::vector<CPoint2D>{*given};
        if (side == RowSide::kMiddle)
            return std::vector<CPoint2D>{GetCentrePoint(row)};
        if (!high)
            return std::vector<CPoint2D>{ParityEnd(row, right)};
        // The slanted step lies on the row beside the end row. Leaving puts it second and arriving
        // puts it first, so the run begins and finishes on the row end itself.
        if (leaving)
            return std::vector<CPoint2D>{ParityEnd(row, right), twoThirds(next, right)};
        return std::vector<CPoint2D>{twoThirds(next, right), ParityEnd(row, right)};
    };
    std::vector<CPoint2D> path;
    if (up) {
        // A low region finishes on the side the scan-row run would take, the right for an even
        // last row; a high one takes the opposite end.
        const bool lastRight = high ? lastOdd : !lastOdd;
        path = endPoints(0, 1, startSide, start, firstOdd, true);
        // The middle point brings the path to at least three points; with two, the corner cutting
        // would have nothing to round.
        path.push_back(GetCentrePoint(m / 2));
        const std::vector<CPoint2D> tail = endPoints(m, m - 1, endSide, end, lastRight, false);
        path.insert(path.end(), tail.begin(), tail.end());
    } else {
        path = endPoints(m, m - 1, startSide, start, lastOdd, true);
        path.push_back(GetCentrePoint(m / 2));
        const std::vector<CPoint2D> tail = endPoints(0, 1, endSide, end, firstOdd, false);
        path.insert(path.end(), tail.begin(), tail.end());
    }
    // Clamping keeps the cut points in their rows but not the pieces between them, so the repair
    // follows the cutting. Cutting afterwards would move the points the repair put in.
    CutCorners(path, m);
    RepairPath(path);
    AddRun(path);
}

void CFillRegion::TravelUp(int startSide, int endSide, const CPoint2D* start, const CPoint2D* end, bool reverse)
{
    if (!HasRows())
        return;
    if (!scanLeft.empty() && !scanRight.empty())
        TravelUpThroughScanRows(startSide, endSide, start, end, reverse);
    else
        TravelWithoutScanRows(startSide, endSide, start, end, true);
}

void CFillRegion::TravelDown(int startSide, int endSide, const CPoint2D* start, const CPoint2D* end)
{
    if (!HasRows())
        return;
    // With the ends swapped, end is measured in row 0 and start in the last row; the reversal then
    // puts start first.
    if (!scanLeft.empty() && !scanRight.empty())
        TravelUpThroughScanRows(endSide, startSide, end, start, true);
    else
        TravelWithoutScanRows(startSide, endSide, start, end, false);
}

// Marks the region started even when no run is sewn. The points are row ends, thinned so that
// neighbours lie at most kEdgeStep apart unless two adjacent rows are already further apart than
// that.
void CFillRegion::EdgeRunUp(int side)
{
    started = 1;
    // Leaves out the top row when regions join above, so 10 rows end at row 8, and a single row
    // gives no run at all.
    const int last = std::min(RowCount(), static_cast<int>(fillRight.size())) - 1 - (above.empty() ? 0 : 1);
    if (last < 0)
        return;
    const int named = side == RowSide::kLeft ? RowSide::kLeft : RowSide::kRight;
    std::vector<CPoint2D> points{SidePoint(0, named)};
    for (int row = 0; row < last;) {
        int k = row + 1;
        while (k < last && SidePoint(k, named).Distance(points.back()) < kEdgeStep)
            ++k;
        // The search stops at the first row end that is too far, so it goes back one row. With
        // ends 6 apart it stops at 24 and keeps the one at 18. A step of one row is not taken
        // back, or the loop would never advance.
        if (SidePoint(k, named).Distance(points.back()) > kEdgeStep && k - row > 1)
            --k;
        points.push_back(SidePoint(k, named));
        row = k;
    }
    AddRun(points);
}

// The mirror of EdgeRunUp: it starts at the last row and stops at row 1 when regions join below,
// otherwise at row 0.
void CFillRegion::EdgeRunDown(int side)
{
    started = 1;
    const int first = std::min(RowCount(), static_cast<int>(fillRight.size())) - 1;
    const int last = below.empty() ? 0 : 1;
    if (first < last)
        return;
    const int named = side == RowSide::kLeft ? RowSide::kLeft : RowSide::kRight;
    std::vector<CPoint2D> points{SidePoint(first, named)};
    for (int row = first; row > last;) {
        int k = row - 1;
        while (k > last && SidePoint(k, named).Distance(points.back()) < kEdgeStep)
            --k;
        if (SidePoint(k, named).Distance(points.back()) > kEdgeStep && row - k > 1)
            ++k;
        points.push_back(SidePoint(k, named));
        row = k;
    }
    AddRun(points);
}

void CFillRegion::InsidePath(const CPoint2D& a, const CPoint2D& b, std::vector<CPoint2D>& path) const
{
    // Cleared before a and b are read, so neither may refer to a point inside path.
    path.clear();
    if (a.Distance(b) <= kStraightPath || !HasRows()) {
        path = {a, b};
        return;
    }
    const int lastRow = RowCount() - 1;
    std::vector<CPoint2D> current{a, ClampIntoRow((a + b) * 0.5, lastRow), b};
    std::vector<CPoint2D> next;
    // Halves every piece and pulls the midpoints into their rows, so the path bends with the
    // region. A straight 100 starts as two pieces of 50, then has 25 and then 12.5, where all are
    // below 15 and it stops. A single piece under 3.75 ends it too, even if others are still long.
    for (int pass = 0; pass < kMostPasses; ++pass) {
        next.clear();
        next.push_back(current.front());
        for (std::size_t i = 1; i < current.size(); ++i) {
            next.push_back(ClampIntoRow((current[i - 1] + current[i]) * 0.5, lastRow));
            // The path's own ends stay exactly as given, even outside the rows; only points
            // between them are clamped.
            next.push_back(i + 1 < current.size() ? ClampIntoRow(current[i], lastRow) : current[i]);
        }
        std::swap(current, next);
        bool fine = false;
        bool coarse = false;
        for (std::size_t i = 1; i < current.size(); ++i) {
            const double length = current[i].Distance(current[i - 1]);
            fine = fine || length < kFinestPiece;
            coarse = coarse || length >= kStraightPath;
        }
        if (fine || !coarse)
            break;
    }
    RepairPath(current);
    path = std::move(current);
}

void CFillRegion::RowTravel(int direction, int startSide, int endSide)
{
    const int count = std::min(RowCount(), static_cast<int>(fillRight.size()));
    if (count == 0)
        return;
    const int k = std::max(0, graph->Record().m_nNumOverlapLines);
    const bool up = direction == 1;
    int startRow = up ? 0 : count - 1;
    const int farRow = up ? count - 1 : 0;
    // A covered end is skipped once: the run starts that many overlap rows further in, and the
    // flag is cleared so that the next travel starts at the end row again. Downwards with 10 rows
    // and k = 3 it starts at row 6; a larger k than the region has rows starts at the far row.
    if (up && bottomCovered) {
        startRow = std::min(k, count - 1);
        bottomCovered = 0;
    } else if (!up && topCovered) {
        startRow = count - 1 - std::min(k, count - 1);
        topCovered = 0;
    }
    std::vector<CPoint2D> points{SidePoint(startRow, startSide)};
    if (startRow == farRow) {
        points.push_back(SidePoint(farRow, endSide));
        AddRun(points);
        return;
    }
    const auto reach = [&](int row, const CPoint2D& target) {
        std::vector<CPoint2D> route;
        // The row the run has reached is worked out from the height of its last point, rounded to
        // the nearest row and held inside the region.
        const int fromRow = std::clamp(
            static_cast<int>(std::lround((points.back().y - bottomRowY) / halfSpacing)) - firstFillRow, 0, count - 1);
        // Where the travel graph has no rows matching the region's (an underlay's inset rows), the way is kept
        // inside the region's own rows.
        if (graph->RouteThroughTravelGraph(*this, fromRow, row, points.back(), target, route) != 0)
            InsidePath(points.back(), target, route);
        // The run already ends at the route's first point, so that one is left out; a route
        // without a second point is replaced by a straight move to the target.
        if (route.size() > 1)
            points.insert(points.end(), route.begin() + 1, route.end());
        else
            points.push_back(target);
    };
    const int step = up ? 1 : -1;
    double climbed = 0.0;
    for (int row = startRow + step; row != farRow; row += step) {
        climbed += halfSpacing;
        // Subtracting keeps the remainder, so waypoints do not drift: with rows 3 apart the first
        // comes after 14 rows (42), the next after 13 more (2 + 39 = 41).
        if (climbed >= kWaypointHeight) {
            climbed -= kWaypointHeight;
            reach(row, GetCentrePoint(row));
        }
    }
    reach(farRow, SidePoint(farRow, endSide));
    AddRun(points);
}

// This region must have rows, since the exit is read from its last one, and start must not refer
// into path, which is rebuilt. If the neighbour has no rows its ends default to exit.x and the
// step goes straight up.
CPoint2D CFillRegion::StepIntoRegionAbove(
    const CPoint2D& start, int exitSide, const CFillRegion& next, std::vector<CPoint2D>& path) const
{
    const CPoint2D exit = SidePoint(RowCount() - 1, exitSide);
    InsidePath(start, exit, path);
    const double left = next.fillLeft.empty() ? exit.x : next.fillLeft.front();
    const double right = next.fillRight.empty() ? exit.x : next.fillRight.front();
    const double y = exit.y + halfSpacing;
    // When the exit lies beside the neighbour's row, the path first moves along the exit row to
    // the nearer end. From x = 10 into a row from 14 to 30 it goes to 14 and only then up.
    if (exit.x < left)
        path.insert(path.end(), {CPoint2D(left, exit.y), CPoint2D(left, y)});
    else if (exit.x <= right)
        path.push_back({exit.x, y});
    else
        path.insert(path.end(), {CPoint2D(right, exit.y), CPoint2D(right, y)});
    return path.back();
}

// Works as StepIntoRegionAbove does, but leaves from row 0 and enters the neighbour's last row,
// one half spacing lower.
CPoint2D CFillRegion::StepIntoRegionBelow(
    const CPoint2D& start, int exitSide, const CFillRegion& next, std::vector<CPoint2D>& path) const
{
    const CPoint2D exit = SidePoint(0, exitSide);
    InsidePath(start, exit, path);
    const double left = next.fillLeft.empty() ? exit.x : next.fillLeft.back();
    const double right = next.fillRight.empty() ? exit.x : next.fillRight.back();
    const double y = exit.y - halfSpacing;
    if (exit.x < left)
        path.insert(path.end(), {CPoint2D(left, exit.y), CPoint2D(left, y)});
    else if (exit.x <= right)
        path.push_back({exit.x, y});
    else
        path.insert(path.end(), {CPoint2D(right, exit.y), CPoint2D(right, y)});
    return path.back();
}

} // namespace corvantia
