/*
 * Collects the rungs of a run and, at Flush, sews only the parts that lie outside the region.
 * Flush samples each rung into outside intervals, eases the ends in both directions, finds the
 * gaps wide enough to divide a rung, and then hands pieces to the generator in sewing order. Each
 * step reads what the one before stored in the records, so their order is fixed. The region is
 * held by reference and must outlive the list. Flush leaves the rungs in place; Reset empties the
 * list and marks the next piece as the first of a run.
 */
#include "generator/columns/RungList.h"

#include "generator/columns/ColumnGenerator.h"
#include "generator/params/ColumnClip.h"
#include "generator/path/StitchPath.h"
#include "geometry/points/PointKinds.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Gaps of the region narrower than this are stitched over; wider ones divide the rung into pieces.
constexpr double kWidestCrossedGap = 15.0;
/// Rungs clipped to this length or less collapse to their midpoint.
constexpr double kShortestClippedRung = 3.0;
/// Below this difference of the end fractions a rung counts as clipped.
constexpr double kClippedFraction = 0.7;
/// Stitch length of the running stitch through collapsed rungs.
constexpr double kMidpointRunStitch = 15.0;
/// Split indices of a rung of three or more pieces.
constexpr std::size_t kThreePieceSplits = 6;
/// Rungs longer than this are sampled at this many points at most.
constexpr double kMostSamples = 100000.0;

CPoint2D At(const CRungList::Record& rung, double fraction)
{
    return rung.a + fraction * (rung.b - rung.a);
}

bool InRange(int counter, int limit)
{
    return counter >= 0 && counter < limit;
}

/// Whenever a value is greater than the one after it, both go: overlapping neighbours merge.
void MergeOverlaps(std::vector<double>& values)
{
    // Dropping the end of one interval and the start of the next joins the two: {0, 0.5, 0.4, 1}
    // becomes {0, 1}. Equal neighbours stay.
    for (std::size_t i = 0; i + 1 < values.size();) {
        if (values[i] > values[i + 1])
            values.erase(
                values.begin() + static_cast<std::ptrdiff_t>(i), values.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        else
            ++i;
    }
}

} // namespace

CRungList::CRungList(double margin, const CPointRegion& region, double columnSpacing)
    : m_margin(margin), m_region(region)
{
    // The margin expressed in rungs, rounded: a margin of 20 at spacing 4 eases over 5 rungs. A
    // spacing of zero gives no finite count and so no easing.
    const double count = std::floor(margin / columnSpacing + 0.5);
    m_easingCount = std::isfinite(count) && count > 0.0 ? static_cast<int>(std::min(count, 1e6)) : 0;
}

CRungList::~CRungList() = default;

void CRungList::AddRung(CPoint2D a, CPoint2D b, int shortSide, CPoint2D shortPoint)
{
    Record record;
    record.a = a;
    record.b = b;
    record.shortSide = shortSide;
    record.shortPoint = shortPoint;
    m_rungs.push_back(std::move(record));
}

void CRungList::Reset()
{
    m_rungs.clear();
    m_firstRung = true;
}

void CRungList::FindOutsideIntervals(Record& record) const
{
    record.intervals.clear();
    const double length = record.a.Distance(record.b);
    const auto inside
        = [&](const CPoint2D& p) { return m_region.ContainsPoint(FloorToInt(p.x + 0.5), FloorToInt(p.y + 0.5)); };
    // Written as a negation so that a length that is not a number also ends here, before it is
    // used as a divisor or a sample count.
    if (!(length >= 1.0)) {
        // Too short to sample: the rung is as its start point is.
        if (!inside(record.a))
            record.intervals = {0.0, 1.0};
        return;
    }
    // About one sample per unit of length, with both ends included: a rung 10.6 long gets n = 10
    // and eleven samples.
    const int n = static_cast<int>(std::min(std::trunc(length), kMostSamples));
    bool previousOutside = false;
    double previousFraction = 0.0;
    // The list must end up with an even number of values. An interval opens at its first outside
    // sample and closes at its last one, so a single outside sample yields the same fraction
    // twice, and one still open after the loop is closed at 1.
    for (int i = 0; i <= n; ++i) {
        const double o = static_cast<double>(i) / n;
        const bool outside = !inside(At(record, o));
        if (outside && (i == 0 || !previousOutside))
            record.intervals.push_back(o);
        else if (!outside && i > 0 && previousOutside)
            record.intervals.push_back(previousFraction);
        previousOutside = outside;
        previousFraction = o;
    }
    if (previousOutside)
        record.intervals.push_back(1.0);

    // Widening lets the stitches reach a margin into the region. On a rung 100 long with margin
    // 10, {0, 0.3, 0.45, 1} becomes {0, 0.4, 0.35, 1} and merges to {0, 1}. The clamping also
    // yields the exact 0 and 1 that Ease compares with.
    const double widen = m_margin / length;
    for (std::size_t i = 0; i + 1 < record.intervals.size(); i += 2) {
        record.intervals[i] = std::max(record.intervals[i] - widen, 0.0);
        record.intervals[i + 1] = std::min(record.intervals[i + 1] + widen, 1.0);
    }
    MergeOverlaps(record.intervals);
}

void CRungList::FindSplitIndices(Record& record) const
{
    // Holds indices into intervals, two per piece: the piece's start and its end. On a rung 100
    // long, {0, 0.3, 0.5, 1} has a gap of 20 and gives {0, 1, 2, 3}; a narrower gap of 10 would
    // leave {0, 3}, one piece. A rung without intervals keeps the single entry 0.
    record.splitIndices = {0};
    const double length = record.a.Distance(record.b);
    const std::vector<double>& v = record.intervals;
    for (std::size_t i = 1; i + 1 < v.size(); i += 2)
        if ((v[i + 1] - v[i]) * length > kWidestCrossedGap) {
            record.splitIndices.push_back(static_cast<int>(i));
            record.splitIndices.push_back(static_cast<int>(i + 1));
        }
    if (!v.empty())
        record.splitIndices.push_back(static_cast<int>(v.size()) - 1);
}

// Makes the intervals agree with a start or end that Ease has just moved outwards, by adding an
// interval at that end. The caller must change record.start or record.end first.
void CRungList::AdjustIntervalEnds(Record& record, const Record* previous, bool useNextEnd, bool usePreviousStart) const
{
    std::vector<double>& v = record.intervals;
    if (record.start == record.end) {
        v.clear();
        return;
    }
    const double length = record.a.Distance(record.b);
    const double stub = length > 0.0 ? m_margin / length : 0.0;
    // Remembered because the insertion below fills the list, and an empty rung needs an interval
    // at both ends.
    const bool wasEmpty = v.empty();
    if (v.empty() || record.start < v.front()) {
        double e = record.start + stub;
        // The new first interval ends where the neighbour's first one does, so the inner edge
        // continues from rung to rung; otherwise it is a stub one margin long.
        if (usePreviousStart && previous && previous->intervals.size() >= 2)
            e = previous->intervals[1];
        v.insert(v.begin(), {record.start, e});
        // If the new interval touches or overlaps the old first one, both inner values go: {0,
        // 0.1, 0.08, 1} becomes {0, 1}.
        if (v.size() >= 3 && !(v[2] > v[1]))
            v.erase(v.begin() + 1, v.begin() + 3);
    }
    if (wasEmpty || v.back() < record.end) {
        double c = record.end - stub;
        if (useNextEnd && previous && previous->intervals.size() >= 2)
            c = previous->intervals[previous->intervals.size() - 2];
        v.push_back(c);
        v.push_back(record.end);
        const std::size_t n = v.size();
        if (n >= 3 && !(v[n - 2] > v[n - 3]))
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(n) - 3, v.begin() + static_cast<std::ptrdiff_t>(n) - 1);
    }
}

// Pulls clipped rung ends out to the full side for up to m_easingCount rungs after a rung that
// reaches it. Flush runs it once each way, so both borders of a clipped stretch are eased, and
// ends moved by the first pass count as full in the second.
void CRungList::Ease(bool forwards)
{
    // A counter of -1 means no full end is near. With an easing count of 3, a full end sets it to
    // 0, the next three clipped rungs are extended, and the fourth turns it back to -1.
    int startCounter = -1;
    int endCounter = -1;
    Record previous;
    bool havePrevious = false;
    const std::size_t n = m_rungs.size();
    for (std::size_t k = 0; k < n; ++k) {
        Record& record = m_rungs[forwards ? k : n - 1 - k];
        const Record* before = havePrevious ? &previous : nullptr;
        if (record.start == 0.0) {
            startCounter = 0;
        } else if (InRange(startCounter, m_easingCount)) {
            record.start = 0.0;
            AdjustIntervalEnds(record, before, false, InRange(endCounter, m_easingCount));
            ++startCounter;
        } else {
            startCounter = -1;
        }
        if (record.end == 1.0) {
            endCounter = 0;
        } else if (InRange(endCounter, m_easingCount)) {
            record.end = 1.0;
            AdjustIntervalEnds(record, before, InRange(startCounter, m_easingCount), false);
            ++endCounter;
        } else {
            endCounter = -1;
        }
        // Copied after the changes, so the next rung lines up with the eased intervals and not
        // with the clipped ones.
        previous = record;
        havePrevious = true;
    }
}

void CRungList::StitchPiece(CColumnGenerator& generator, const CPoint2D& from, const CPoint2D& to)
{
    // Only the first piece after Reset goes through StitchRung, which starts the run; later ones
    // continue from the piece before.
    if (m_firstRung)
        generator.StitchRung(from, to);
    else
        generator.StitchRungWithCorner(from, to, m_previousA, m_previousB, 0);
    m_previousA = from;
    m_previousB = to;
    m_firstRung = false;
}

void CRungList::StitchCollectedRun(std::vector<CPoint2D>& midpoints, CColumnGenerator& generator)
{
    if (!midpoints.empty()) {
        std::vector<TypedPoint> typed;
        typed.reserve(midpoints.size());
        for (const CPoint2D& point : midpoints)
            typed.push_back({point, PointKind::Corner});
        CStitchPath path;
        path.BuildFromPoints(typed, false);
        const double length = path.GetTotalLength();
        // Only inner points are sewn: a path of 50 gives n = 3 and points at 16.7 and 33.3, while
        // one shorter than 30 gives none.
        const int n = static_cast<int>(std::min(std::floor(length / kMidpointRunStitch), 1e6));
        if (n > 1)
            for (int i = 1; i < n; ++i)
                generator.AppendRun(path.GetPointAtDistance(length * i / n), StitchCode::kPlainEnd);
    }
    midpoints.clear();
}

// Sews a stretch of consecutive divided rungs in three sweeps: the first pieces forwards, the
// middle back to the beginning, the last pieces forwards again. The gap is therefore not crossed
// on every rung. Returns the last rung handled, from which the caller's loop goes on.
std::size_t CRungList::StitchSplitRungs(CColumnGenerator& generator, std::size_t first)
{
    std::size_t last = first;
    while (last + 1 < m_rungs.size() && m_rungs[last + 1].divided)
        ++last;
    std::vector<CPoint2D> midpoints;
    const auto point = [](const Record& r, std::size_t split) {
        return At(r, r.intervals[static_cast<std::size_t>(r.splitIndices[split])]);
    };
    for (std::size_t i = first; i <= last; ++i) {
        const Record& r = m_rungs[i];
        StitchPiece(generator, point(r, 0), point(r, 1));
    }
    // Counts down with the test before the decrement, because an unsigned index cannot drop below
    // zero when first is 0.
    for (std::size_t i = last + 1; i-- > first;) {
        const Record& r = m_rungs[i];
        const std::size_t k = r.splitIndices.size();
        // Rungs with a middle piece are stitched there; two-piece rungs only add a point to the
        // running stitch that leads back.
        if (k >= kThreePieceSplits) {
            StitchCollectedRun(midpoints, generator);
            StitchPiece(generator, point(r, 2), point(r, k - 3));
        } else {
            midpoints.push_back((point(r, 0) + point(r, k - 2)) * 0.5);
        }
    }
    for (std::size_t i = first; i <= last; ++i) {
        const Record& r = m_rungs[i];
        const std::size_t k = r.splitIndices.size();
        StitchCollectedRun(midpoints, generator);
        StitchPiece(generator, point(r, k - 2), point(r, k - 1));
    }
    return last;
}

void CRungList::Flush(CColumnGenerator& generator)
{
    for (Record& record : m_rungs) {
        FindOutsideIntervals(record);
        if (record.intervals.empty()) {
            // Equal ends mark a rung without any outside part. It collapses to its midpoint unless
            // easing moves an end.
            record.start = 0.5;
            record.end = 0.5;
        } else {
            record.start = record.intervals.front();
            record.end = record.intervals.back();
        }
    }
    Ease(true);
    Ease(false);
    // Has to follow both easing passes, since they add and merge intervals.
    for (Record& record : m_rungs)
        FindSplitIndices(record);
    // A rung counts as divided only beside another one with a wide gap. A lone one is sewn across
    // its gap from start to end.
    for (std::size_t i = 1; i < m_rungs.size(); ++i)
        if (m_rungs[i].splitIndices.size() > 2 && m_rungs[i - 1].splitIndices.size() > 2) {
            m_rungs[i].divided = true;
            m_rungs[i - 1].divided = true;
        }

    const bool shortStitches = generator.ShortStitchesOn();
    // Short rungs were already chosen when they were added and are applied below from shortSide,
    // so the generator must not shorten them again. Its own setting is restored at the end.
    generator.SetShortStitchesOn(false);
    std::vector<CPoint2D> midpoints;
    bool previousWhole = false;
    for (std::size_t i = 0; i < m_rungs.size(); ++i) {
        const Record& record = m_rungs[i];
        CPoint2D a = At(record, record.start);
        CPoint2D b = At(record, record.end);
        const double width = record.a.Distance(record.b);
        const double ratio = width > 0.0 ? record.shortPoint.Distance(record.a) / width : 0.0;
        // A short end is applied only to a rung that keeps at least 0.7 of its width and follows
        // one sewn as a whole.
        if (std::fabs(record.start - record.end) < kClippedFraction || record.divided)
            previousWhole = false;
        if (record.shortSide != 0 && previousWhole) {
            // The ratio comes from the full rung but is applied to the clipped one: a short point
            // at 80 of 100 on a rung clipped to 0 to 0.9 lands at 72.
            const CPoint2D shortEnd = a + ratio * (b - a);
            (record.shortSide == -1 ? a : b) = shortEnd;
        }
        if (record.divided) {
            StitchCollectedRun(midpoints, generator);
            i = StitchSplitRungs(generator, i);
            previousWhole = false;
        } else if (a.Distance(b) > kShortestClippedRung) {
            StitchCollectedRun(midpoints, generator);
            StitchPiece(generator, a, b);
            previousWhole = true;
        } else {
            // Collected midpoints are sewn only ahead of a later piece, so those left when the
            // loop ends add no stitches.
            midpoints.push_back((a + b) * 0.5);
            previousWhole = false;
        }
    }
    generator.SetShortStitchesOn(shortStitches);
}

} // namespace corvantia
