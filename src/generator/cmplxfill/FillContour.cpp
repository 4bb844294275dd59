/*
 * Holds the geometry of one closed contour, whose last point repeats the first, and cuts it into
 * crossings with evenly spaced rows and with given event heights. Sorted crossings pair up into
 * spans inside the contour, so much of the code keeps their count even where a row or height
 * touches a vertex or a level run. UpdateExtremes must run before BuildCrossings, which counts its
 * rows from the bottom point, and the row indices must be set by then too. Sorting and copying
 * into shared row tables follow. Clipping, nearest point and ray tests work on the points
 * directly.
 */
#include "generator/cmplxfill/FillContour.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace corvantia {

namespace {

/// Kinds of a contour segment by the way it runs in y.
enum SegmentKind { kRising = 0, kLevel = 1, kFalling = 2 };

SegmentKind KindOf(const CPoint2D& a, const CPoint2D& b)
{
    if (b.y > a.y)
        return kRising;
    return b.y < a.y ? kFalling : kLevel;
}

/// A vertex closer than this to the foot of a perpendicular is taken instead of the foot.
constexpr double kVertexSnap = 5.0;
/// The gap that an odd row's doubled crossing opens, half on each side.
constexpr double kOddRowHalfGap = 2.0;
/// Heights closer than this make a segment level for its x at a height.
constexpr double kLevelSegment = 0.1;

} // namespace

void CFillContour::Rotate(double angle)
{
    // Extremes, turning points and crossings are not turned along, so they have to be computed
    // again after a rotation.
    for (CPoint2D& p : points)
        p = p.Rotate(angle);
}

double CFillContour::SignedAreaSum() const
{
    // Adds up twice the enclosed area, positive for a clockwise contour with y upwards. The square
    // (0,0), (0,1), (1,1), (1,0), (0,0) gives 0 + 2 + 0 + 0 = 2. The closing segment counts only
    // if the first point is repeated at the end.
    double sum = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        sum += (points[i].x - points[i - 1].x) * (points[i - 1].y + points[i].y);
    return sum;
}

bool CFillContour::IsClockwise() const
{
    // A closed triangle already takes four points, so anything shorter encloses no area.
    if (points.size() < 4)
        return false;
    return SignedAreaSum() > 0.0;
}

void CFillContour::RemoveShortSteps()
{
    // After an erase the same index holds the next point, which is measured against the same kept
    // predecessor. The first and last points are never erased.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        while (i + 1 < points.size() && points[i].Distance(points[i - 1]) < kShortStep)
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    if (points.size() >= 4) {
        clockwise = IsClockwise() ? 1 : 0;
        points.back() = points.front();
    }
}

void CFillContour::UpdateExtremes()
{
    // The start values lie beyond any real coordinate and remain if there are no points.
    // Comparisons are strict, so the first of several equal extremes is kept.
    topPoint = {0.0, -DBL_MAX};
    bottomPoint = {0.0, DBL_MAX};
    leftPoint = {DBL_MAX, 0.0};
    rightPoint = {-DBL_MAX, 0.0};
    for (const CPoint2D& p : points) {
        if (p.y > topPoint.y)
            topPoint = p;
        if (p.y < bottomPoint.y)
            bottomPoint = p;
        if (p.x > rightPoint.x)
            rightPoint = p;
        if (p.x < leftPoint.x)
            leftPoint = p;
    }
}

void CFillContour::FindTurningPoints()
{
    // Opening vertices are local minima in y, where a shape begins as rows go up; closing vertices
    // are local maxima, where it ends. A level run between the two directions counts as one vertex
    // at its middle.
    openingVertices.clear();
    closingVertices.clear();
    if (points.size() < 2)
        return;
    if (points.back() != points.front())
        points.back() = points.front();
    const std::size_t segments = points.size() - 1;

    // The walk begins with the kind of the last segment; a level run there is traced back to where it began.
    SegmentKind previous = KindOf(points[segments - 1], points[segments]);
    SegmentKind enteredBy = previous;
    double runStartX = points[segments].x;
    if (previous == kLevel) {
        // Without this trace, a level run that spans the start of the point list would lose its
        // true beginning and the direction it was entered from.
        std::size_t k = segments - 1;
        while (k > 0 && KindOf(points[k - 1], points[k]) == kLevel)
            --k;
        if (k == 0)
            return; // the whole contour lies on one line
        enteredBy = KindOf(points[k - 1], points[k]);
        runStartX = points[k].x;
    }
    for (std::size_t i = 0; i < segments; ++i) {
        const SegmentKind kind = KindOf(points[i], points[i + 1]);
        const CPoint2D& vertex = points[i];
        if (previous == kLevel && kind != kLevel) {
            // A run from x 10 to x 30, entered falling and left rising, gives an opening vertex at
            // x 20. A run left in the direction it was entered is a mere step and gives none.
            const CPoint2D middle((runStartX + vertex.x) / 2.0, vertex.y);
            if (enteredBy == kFalling && kind == kRising)
                openingVertices.push_back(middle);
            else if (enteredBy == kRising && kind == kFalling)
                closingVertices.push_back(middle);
        } else if (kind == kLevel && previous != kLevel) {
            // Remembers how and where the level run starts; both are needed once the run ends.
            enteredBy = previous;
            runStartX = vertex.x;
        } else if (previous == kRising && kind == kFalling) {
            closingVertices.push_back(vertex);
        } else if (previous == kFalling && kind == kRising) {
            openingVertices.push_back(vertex);
        }
        previous = kind;
    }
}

CPoint2D CFillContour::NearestPoint(const CPoint2D& e) const
{
    CPoint2D best = points.empty() ? e : points.front();
    double bestDistance = DBL_MAX;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const CPoint2D& a = points[i - 1];
        const CPoint2D& b = points[i];
        const CPoint2D ab = b - a;
        const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
        // The foot's position along the segment, 0 at a and 1 at b. A segment of zero length gets
        // 0 and so falls back to an end point.
        const double t = lengthSquared > 0.0 ? ((e.x - a.x) * ab.x + (e.y - a.y) * ab.y) / lengthSquared : 0.0;
        CPoint2D candidate;
        if (t <= 0.0 || t >= 1.0)
            candidate = e.Distance(a) <= e.Distance(b) ? a : b;
        else if (e.Distance(a) < kVertexSnap)
            candidate = a;
        else if (e.Distance(b) < kVertexSnap)
            candidate = b;
        else
            candidate = a + t * ab;
        const double distance = e.Distance(candidate);
        // On equal distance the later segment wins. With a single point the loop does not run and
        // that point is the answer; with none, e itself is returned.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

double CFillContour::SegmentXAt(std::size_t index, double y) const
{
    const CPoint2D& a = points[index];
    const CPoint2D& b = points[index + 1];
    // Dividing by a tiny height difference would throw x far off the segment, so nearly level
    // segments answer their middle. The index must have a following point.
    if (std::fabs(b.y - a.y) > kLevelSegment)
        return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    return (a.x + b.x) / 2.0;
}

void CFillContour::AddEventCrossings(double h, std::vector<double>& crossings) const
{
    const std::size_t n = points.size() - 1; // distinct vertices of the closed contour
    // The walk has to start at a vertex off the line, otherwise a run lying on it could be split
    // at the wrap and counted twice. If every vertex is on the line, nothing is added.
    std::size_t start = n;
    for (std::size_t k = 0; k < n; ++k)
        if (points[k].y != h) {
            start = k;
            break;
        }
    if (start == n)
        return;
    const auto at = [&](std::size_t k) -> const CPoint2D& { return points[k % n]; };
    std::size_t k = start;
    while (k < start + n) {
        const CPoint2D& a = at(k);
        if (at(k + 1).y != h) {
            const CPoint2D& b = at(k + 1);
            // Both comparisons are strict, so a segment leaving a vertex on the line adds nothing
            // here; that vertex was counted with its run.
            if ((a.y < h && h < b.y) || (b.y < h && h < a.y))
                crossings.push_back(a.x + (h - a.y) * (b.x - a.x) / (b.y - a.y));
            ++k;
            continue;
        }
        // A run of vertices on the line: once when the contour passes through it, twice when it turns back.
        std::size_t last = k + 1;
        // This ends at the latest at the start vertex, which is off the line.
        while (at(last + 1).y == h)
            ++last;
        const double x = (at(k + 1).x + at(last).x) / 2.0;
        // Compares the sides before and after the run. Coming from below and leaving above gives
        // one crossing, while a peak or a valley gives two at the same x, an empty span that keeps
        // the count even.
        const bool through = (a.y < h) != (at(last + 1).y < h);
        crossings.push_back(x);
        if (!through)
            crossings.push_back(x);
        k = last;
    }
}

void CFillContour::BuildCrossings(double step, std::vector<double>& eventHeights)
{
    rowCrossings.assign(static_cast<std::size_t>(std::max(0, topRowIndex - bottomRowIndex + 1)), {});
    eventCrossings.assign(eventHeights.size(), {});
    if (points.size() < 2 || !(step > 0.0))
        return;
    // Number of the first row at or above the bottom point; rowCrossings is indexed from that row.
    const double base = std::ceil(bottomPoint.y / step);
    const double y0 = step * base;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // A segment covers the rows from its lower end up to, but not including, its upper end, so
        // a vertex shared by two rising segments counts once and level segments count nowhere.
        // With step 10 and bottom 12, base is 2; a segment from y 12 to y 35 gives 0 and 2, thus
        // rows 0 and 1 at y 20 and 30.
        const double a = std::ceil(points[i].y / step) - base;
        const double b = std::ceil(points[i + 1].y / step) - base;
        const double first = std::max(0.0, std::min(a, b));
        const double last = std::min(static_cast<double>(rowCrossings.size()), std::max(a, b));
        for (double r = first; r < last; r += 1.0)
            rowCrossings[static_cast<std::size_t>(r)].push_back(SegmentXAt(i, y0 + step * r));
    }
    bool wholeOnLine = true;
    for (const CPoint2D& p : points)
        wholeOnLine = wholeOnLine && !eventHeights.empty() && p.y == points.front().y;
    for (std::size_t e = 0; e < eventHeights.size(); ++e) {
        // A contour lying wholly on an event height encloses nothing and leaves no crossings at
        // all.
        if (wholeOnLine && points.front().y == eventHeights[e]) {
            rowCrossings.clear();
            eventCrossings.clear();
            return;
        }
        AddEventCrossings(eventHeights[e], eventCrossings[e]);
    }
    // An odd count cannot be paired into spans. The list emptied here belongs to the caller, who
    // thereby sees that the event heights are dropped.
    for (const std::vector<double>& crossings : eventCrossings)
        if (crossings.size() % 2 != 0) {
            eventHeights.clear();
            break;
        }
    // Rows are mended from the bottom up, so a row is compared with a lower neighbour that is
    // already even.
    for (std::size_t r = 0; r < rowCrossings.size(); ++r)
        if (rowCrossings[r].size() % 2 != 0)
            FixOddRow(r);
}

void CFillContour::FixOddRow(std::size_t row)
{
    std::vector<double>& crossings = rowCrossings[row];
    std::sort(crossings.begin(), crossings.end());
    // A missing or empty neighbour is left out of the comparison, since the distance to it would
    // be meaningless.
    const std::vector<double>* below = row > 0 ? &rowCrossings[row - 1] : nullptr;
    const std::vector<double>* above = row + 1 < rowCrossings.size() ? &rowCrossings[row + 1] : nullptr;
    if (below && below->empty())
        below = nullptr;
    if (above && above->empty())
        above = nullptr;
    const auto nearest = [](const std::vector<double>& row, double v) {
        double best = DBL_MAX;
        for (double w : row)
            best = std::min(best, std::fabs(w - v));
        return best;
    };
    // The crossing farthest from the neighbour rows is the one whose partner went missing; without neighbours
    // every crossing counts the same and the last is taken.
    std::size_t chosen = crossings.size() - 1;
    double farthest = -1.0;
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        const double v = crossings[i];
        double distance = 0.0;
        if (below)
            distance += nearest(*below, v);
        if (above)
            distance += nearest(*above, v);
        // Equality lets the last of equally distant crossings win.
        if (distance >= farthest) {
            farthest = distance;
            chosen = i;
        }
    }
    const double v = crossings[chosen];
    // With crossings 10, 50, 90 and 10, 90 in both neighbour rows, 50 is farthest at 40 + 40 and
    // becomes 48 and 52. The row then reads as the spans 10 to 48 and 52 to 90.
    crossings[chosen] = v - kOddRowHalfGap;
    crossings.insert(crossings.begin() + static_cast<std::ptrdiff_t>(chosen) + 1, v + kOddRowHalfGap);
}

void CFillContour::SortCrossings()
{
    // Event crossings are not sorted here and keep the order in which the contour was walked.
    for (std::vector<double>& row : rowCrossings)
        std::sort(row.begin(), row.end());
}

void CFillContour::CopyCrossingsTo(
    std::vector<std::vector<double>>& rows, std::vector<std::vector<double>>& events) const
{
    for (std::size_t r = 0; r < rowCrossings.size(); ++r) {
        // Row r of the contour is row bottomRowIndex + r of the shared table: with bottomRowIndex
        // 4, row 2 goes to row 6. Rows outside the table are skipped.
        const std::size_t target = static_cast<std::size_t>(bottomRowIndex) + r;
        // Appending lets several contours share a row, which means the joined row is no longer
        // sorted as a whole.
        if (bottomRowIndex >= 0 && target < rows.size())
            rows[target].insert(rows[target].end(), rowCrossings[r].begin(), rowCrossings[r].end());
    }
    for (std::size_t e = 0; e < eventCrossings.size() && e < events.size(); ++e)
        events[e].insert(events[e].end(), eventCrossings[e].begin(), eventCrossings[e].end());
}

void CFillContour::ClipBelow(double y)
{
    // Contours with fewer than five points, closed triangles among them, are left unchanged.
    if (points.size() < 5)
        return;
    const auto crossing = [y](const CPoint2D& a, const CPoint2D& b) {
        // Linear interpolation that needs ends of different height. From (0,10) to (20,-10) with y
        // 0 it gives (10,0).
        return CPoint2D(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), y);
    };
    std::vector<CPoint2D> kept{points.front()};
    CPoint2D previous = points.front();
    CPoint2D lastRemoved;
    bool removing = false;
    int crossings = 0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const CPoint2D p = points[i];
        if (p.y < y) {
            if (previous.y > y) {
                kept.push_back(crossing(previous, p));
                ++crossings;
            } else {
                lastRemoved = p;
                removing = true;
            }
        } else {
            if (removing && p.y > y) {
                kept.push_back(crossing(lastRemoved, p));
                ++crossings;
            }
            removing = false;
            kept.push_back(p);
        }
        previous = p;
    }
    if (removing && crossings % 2 != 0 && points.back().y != lastRemoved.y)
        kept.push_back(crossing(lastRemoved, points.back()));
    // The loop leaves out the last point, so it is added here and copied to the front to keep the
    // contour closed.
    kept.push_back(points.back());
    kept.front() = kept.back();
    points = std::move(kept);
}

namespace {

/// The signed crossing of the ray from p towards +x with the edge a-b.
int EdgeRayCrossing(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b, bool& onEdge)
{
    // A level edge never crosses a level ray, and an edge with both ends at or left of p cannot
    // lie ahead of it.
    if (a.y == b.y || (a.x <= p.x && b.x <= p.x))
        return 0;
    if ((a.y < p.y && b.y < p.y) || (a.y > p.y && b.y > p.y))
        return 0;
    const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
    // A hit this close to p means p lies on the edge. The flag is only ever set, never cleared, so
    // the caller must start it as false.
    if (std::fabs(x - p.x) < 1e-8) {
        onEdge = true;
        return 0;
    }
    if (p.x > x)
        return 0;
    // An upward edge counts 1 and a downward edge -1, provided its lower end is truly below the
    // ray. A vertex on the ray is thus counted once when the contour passes through it, and a peak
    // there cancels out.
    if (a.y < p.y)
        return 1;
    if (b.y < p.y)
        return -1;
    return 0;
}

} // namespace

int CFillContour::RayCrossings(const CPoint2D& p, bool& onEdge, const std::vector<std::uint32_t>& edges) const
{
    int sum = 0;
    // An entry names the end vertex of its edge, so it must lie between 1 and the last point
    // index. The sum equals the full test only if no edge that the ray crosses is left out.
    for (std::uint32_t i : edges)
        sum += EdgeRayCrossing(p, points[i - 1], points[i], onEdge);
    return sum;
}

int CFillContour::RayCrossings(const CPoint2D& p, bool& onEdge) const
{
    // Applies the same rules to every edge. For a clockwise square from 0 to 10 and p at (5,5),
    // the left edge is behind p and the right edge falls, so the sum is -1; a point outside gets
    // 0.
    int sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const CPoint2D& a = points[i - 1];
        const CPoint2D& b = points[i];
        if (a.y == b.y || (a.x <= p.x && b.x <= p.x))
            continue;
        if ((a.y < p.y && b.y < p.y) || (a.y > p.y && b.y > p.y))
            continue;
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (std::fabs(x - p.x) < 1e-8) {
            onEdge = true;
            continue;
        }
        if (p.x > x)
            continue;
        if (a.y < p.y)
            ++sum;
        else if (b.y < p.y)
            --sum;
    }
    return sum;
}

} // namespace corvantia
