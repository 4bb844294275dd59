#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/segments/Column2Segment.h"
#include "fillengine/segments/Segment.h"
#include "fillengine/transform/SGCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// Lengths along a chain of points from its first point, one entry per point.
std::vector<double> RunningLengths(const std::vector<CPoint2D>& points)
{
    std::vector<double> sums(points.size(), 0.0);
    for (std::size_t i = 1; i < points.size(); ++i)
        sums[i] = sums[i - 1] + points[i].Distance(points[i - 1]);
    return sums;
}

/// How far along its side, as a share of the side's length, the point at index i lies.
double Share(const std::vector<double>& sums, std::size_t i)
{
    return sums.back() > 0.0 ? sums[i] / sums.back() : 1.0;
}

} // namespace

double CSegment::DistanceToOutline(const CPoint2D& p)
{
    if (bins.empty())
        BuildBins();
    // An edge within the slack of p crosses p's band of heights or one beside it.
    const int bin = static_cast<int>(std::floor((p.y - binBox[1]) / binHeight));
    double nearest = std::numeric_limits<double>::max();
    for (int b = std::max(bin - 1, 0); b <= std::min(bin + 1, static_cast<int>(bins.size()) - 1); ++b)
        for (const EdgeBins& edge : bins[b]) {
            CPoint2D foot;
            nearest = std::min(nearest, NearestPointOnSegment(edge.start, edge.end, p, foot));
        }
    return nearest;
}

bool CSegment::RunsInside(const CPoint2D& a, const CPoint2D& b)
{
    const int samples = std::max(2, static_cast<int>(std::ceil(a.Distance(b) * kRungSamplesPerUnit)));
    for (int k = 1; k < samples; ++k) {
        const CPoint2D q = a + (b - a) * (static_cast<double>(k) / samples);
        if (!IsInside(q) && DistanceToOutline(q) > kRungSlack)
            return false;
    }
    return true;
}

bool CSegment::RungsStayInside(const CColumn2Segment& column)
{
    return std::all_of(column.rungs.begin(), column.rungs.end(),
        [this](const CColumn2Segment::ScanStruct& rung) { return RunsInside(rung.p1, rung.p2); });
}

/// Whether rungs spread evenly along both sides between two pairs of side points, as a column lays them, all
/// run inside; `from` and `to` give the point indices on the second and the first side.
bool CSegment::PieceStaysInside(
    CSGCurve& second, CSGCurve& first, std::pair<std::size_t, std::size_t> from, std::pair<std::size_t, std::size_t> to)
{
    const double secondStart = second.lengths[from.first];
    const double firstStart = first.lengths[from.second];
    const double secondSpan = second.lengths[to.first] - secondStart;
    const double firstSpan = first.lengths[to.second] - firstStart;
    const int rungs = static_cast<int>(std::max(secondSpan, firstSpan) * CColumn2Segment::kRungsPerUnit + 2);
    for (int k = 0; k < rungs; ++k) {
        const double f = static_cast<double>(k) / (rungs - 1);
        CPoint2D a;
        CPoint2D b;
        second.PointAtLength(a, secondStart + f * secondSpan);
        first.PointAtLength(b, firstStart + f * firstSpan);
        if (!RunsInside(a, b))
            return false;
    }
    return true;
}

std::vector<std::pair<std::size_t, std::size_t>> CSegment::ZipSides(
    const std::vector<CPoint2D>& second, const std::vector<CPoint2D>& first)
{
    // Each step moves one rung end on to the next point of its side: the end that lags behind along its side,
    // unless that rung would leave the outline and the other would not.
    const std::vector<double> secondSums = RunningLengths(second);
    const std::vector<double> firstSums = RunningLengths(first);
    std::vector<std::pair<std::size_t, std::size_t>> pairs{{0, 0}};
    std::size_t i = 0;
    std::size_t j = 0;
    while (i + 1 < second.size() || j + 1 < first.size()) {
        const bool secondCanMove = i + 1 < second.size();
        const bool firstCanMove = j + 1 < first.size();
        bool moveSecond = secondCanMove && (!firstCanMove || Share(secondSums, i + 1) <= Share(firstSums, j + 1));
        if (secondCanMove && firstCanMove) {
            const bool preferredInside
                = moveSecond ? RunsInside(second[i + 1], first[j]) : RunsInside(second[i], first[j + 1]);
            if (!preferredInside
                && (moveSecond ? RunsInside(second[i], first[j + 1]) : RunsInside(second[i + 1], first[j])))
                moveSecond = !moveSecond;
        }
        if (moveSecond)
            ++i;
        else
            ++j;
        pairs.emplace_back(i, j);
    }
    return pairs;
}

void CSegment::MatchSidesInside(std::vector<int>& secondMatches, std::vector<int>& firstMatches)
{
    // The pairs of a zipper along both sides keep every rung inside; as few of them as needed are kept as
    // matches, so that rungs still spread evenly between them. A kept pair moves both sides on, because a side
    // point held by a run of rungs has one place in segment space and the outline there would cut across them.
    const std::vector<CPoint2D> secondPoints = Positions(secondSide);
    const std::vector<CPoint2D> firstPoints = Positions(firstSide);
    const std::vector<std::pair<std::size_t, std::size_t>> pairs = ZipSides(secondPoints, firstPoints);
    CSGCurve second;
    CSGCurve first;
    second.SetPoints(secondPoints);
    first.SetPoints(firstPoints);
    const auto advancesBoth = [](std::pair<std::size_t, std::size_t> a, std::pair<std::size_t, std::size_t> b) {
        return b.first > a.first && b.second > a.second;
    };
    std::vector<std::size_t> kept{0};
    while (kept.back() + 1 < pairs.size()) {
        const std::size_t from = kept.back();
        // The pairs from the first one that moves both sides on can end the piece.
        std::size_t nearest = from + 1;
        while (nearest + 1 < pairs.size() && !advancesBoth(pairs[from], pairs[nearest]))
            ++nearest;
        const auto fits = [&](std::size_t to) { return PieceStaysInside(second, first, pairs[from], pairs[to]); };
        // Gallop ahead while the piece still fits, then narrow down to the farthest pair that does. When not even
        // the nearest fits, it ends the piece all the same.
        std::size_t good = nearest;
        std::size_t bad = pairs.size();
        if (fits(nearest)) {
            for (std::size_t step = 1; good + 1 < pairs.size(); step *= 2) {
                const std::size_t next = std::min(good + step, pairs.size() - 1);
                if (!fits(next)) {
                    bad = next;
                    break;
                }
                good = next;
            }
            while (bad < pairs.size() && bad - good > 1) {
                const std::size_t middle = good + (bad - good) / 2;
                (fits(middle) ? good : bad) = middle;
            }
        }
        kept.push_back(good);
    }
    secondMatches.clear();
    firstMatches.clear();
    for (std::size_t k : kept) {
        secondMatches.push_back(static_cast<int>(pairs[k].first));
        firstMatches.push_back(static_cast<int>(pairs[k].second));
    }
}

namespace {

/// A place where a rung meets the outline: how far along the rung, and the outline edge it meets (none at the
/// rung's own ends).
struct RungMeeting {
    double along = 0.0;
    int edge = -1;
    bool operator<(const RungMeeting& other) const { return along < other.along; }
};

/// The outline's own points between the edges that a stretch cut out of rung `k` meets, walked from the edge at
/// its low end: they form a cap when all of them lie in one of the two bands beside the rung.
void AddCap(CColumn2Segment& column, const std::vector<CPoint2D>& outline, int k, double from, int lowEdge,
    int highEdge, int step)
{
    const int n = static_cast<int>(outline.size());
    const auto wrap = [n](int i) { return ((i % n) + n) % n; };
    CColumn2Segment::RungCap cap{k, from, false, {}};
    int side = 0; // +1 above the rung, -1 below
    const int first = step > 0 ? lowEdge + 1 : lowEdge;
    const int last = step > 0 ? highEdge : highEdge + 1;
    for (int i = first, count = 0;; i = wrap(i + step), ++count) {
        if (count >= n)
            return;
        CPoint2D at;
        int here = 0;
        if (side >= 0 && column.BandPoint(outline[wrap(i)], k, at))
            here = 1;
        else if (side <= 0 && column.BandPoint(outline[wrap(i)], k - 1, at))
            here = -1;
        if (here == 0)
            return;
        side = here;
        cap.points.push_back(at);
        if (wrap(i) == wrap(last))
            break;
    }
    cap.above = side > 0;
    column.caps.push_back(std::move(cap));
}

} // namespace

void CSegment::CutRungsAtOutline(CColumn2Segment& column)
{
    // The closed outline as the bins hold it: along the first side, back along the second, home again.
    std::vector<CPoint2D> outline = Positions(firstSide);
    const std::vector<CPoint2D> secondPoints = Positions(secondSide);
    outline.insert(outline.end(), secondPoints.rbegin(), secondPoints.rend());
    column.caps.clear();
    for (std::size_t index = 0; index < column.rungs.size(); ++index) {
        CColumn2Segment::ScanStruct& rung = column.rungs[index];
        const double length = rung.p1.Distance(rung.p2);
        if (length <= kRungSlack || RunsInside(rung.p1, rung.p2))
            continue;
        // Where the rung meets the outline between its ends; between two such places it runs wholly inside or
        // wholly outside.
        std::vector<RungMeeting> cuts{{0.0, -1}, {length, -1}};
        const double lowX = std::min(rung.p1.x, rung.p2.x);
        const double highX = std::max(rung.p1.x, rung.p2.x);
        const double lowY = std::min(rung.p1.y, rung.p2.y);
        const double highY = std::max(rung.p1.y, rung.p2.y);
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const CPoint2D& a = outline[i];
            const CPoint2D& b = outline[(i + 1) % outline.size()];
            if (std::max(a.x, b.x) < lowX || std::min(a.x, b.x) > highX || std::max(a.y, b.y) < lowY
                || std::min(a.y, b.y) > highY)
                continue;
            double s = 0.0;
            double t = 0.0;
            CPoint2D meeting;
            if (SegmentIntersection(s, t, meeting, rung.p1.x, rung.p1.y, rung.p2.x, rung.p2.y, a.x, a.y, b.x, b.y))
                cuts.push_back({s * length, static_cast<int>(i)});
        }
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t k = 1; k < cuts.size(); ++k) {
            const double from = cuts[k - 1].along;
            const double to = cuts[k].along;
            if (to - from <= kRungSlack)
                continue;
            const CPoint2D middle = rung.p1 + (rung.p2 - rung.p1) * ((from + to) / 2.0 / length);
            if (IsInside(middle) || DistanceToOutline(middle) <= kRungSlack)
                continue;
            // In segment space a rung runs from xs to xe, one unit of x to one unit of its length.
            rung.crossings.emplace_back(rung.xs + from, rung.y);
            rung.crossings.emplace_back(rung.xs + to, rung.y);
            if (cuts[k - 1].edge >= 0 && cuts[k].edge >= 0 && cuts[k - 1].edge != cuts[k].edge) {
                const int rungIndex = static_cast<int>(index);
                for (const int step : {1, -1})
                    AddCap(column, outline, rungIndex, rung.xs + from, cuts[k - 1].edge, cuts[k].edge, step);
            }
        }
    }
}

} // namespace corvantia
