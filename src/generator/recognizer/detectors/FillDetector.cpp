/*
 * Reads a stretch of stitch segments as a fill, meaning rows that run to and fro beside one
 * another. DetectFill scans forward from one segment, collecting rows while it updates a common
 * direction and a distance limit, and then shortens the collected list. CutFillAtFallBack ends the
 * list where rows return over stitched ground; after that, if competitors are wanted,
 * FillCompetitorStart ends it where a column or repeat run begins. The order matters, because the
 * competitor search reaches only as far as the last row still kept.
 */
#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchRecognizer.h"
#include "generator/recognizer/StitchSegment.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr double kInitialDistanceLimit = 40.0;
constexpr double kPriorRowDistance = 4.0;
constexpr double kLimitFactor = 4.0;
constexpr double kLargestMeanDistance = 15.0;
// The prior counts as one sample and the fifth row brings four distances at once, so ten samples
// are reached with the tenth row.
constexpr int kSamplesBeforeFailing = 10;
constexpr double kPlainRowAngle = 15.0;
constexpr double kTurnRowAngle = 50.0;
constexpr double kTurnRowLength = 65.0;
constexpr int kRowsBeforeMeasuring = 5;
constexpr double kStartAngleLow = 15.0;
constexpr double kStartAngleHigh = 165.0;
constexpr double kFallBackLimit = 10.0;
constexpr int kFewestCompetitorRows = 4;
constexpr int kMostCompetitorRows = 10;
constexpr int kSureZigzagRungs = 10;
constexpr double kExtensionAngle = 30.0;
constexpr int kTravelWindow = 4;

CPoint2D Midpoint(const CPoint2D& a, const CPoint2D& b)
{
    return (a + b).Scale(0.5);
}

/// Running mean of the row distances, seeded with a prior so that the first rows have a limit.
struct RowDistances {
    double sum = kPriorRowDistance;
    int samples = 1;
    std::vector<double> list;

    void Add(double distance)
    {
        sum += distance;
        ++samples;
        list.push_back(distance);
    }
    double Mean() const { return sum / samples; }
};

} // namespace

// Answers the last segment of the fill and puts the number of rows in count. Two failures both
// answer a: count 0 means the rows lie too far apart, count 1 means the reading was rejected and
// only segment a stands. directionOut is written only once the early rejections are passed.
int CStitchRecognizer::DetectFill(int a, int e, CPoint2D& directionOut, int& count, bool competitors)
{
    if (a >= e || e > SegmentCount() - 1 || Segment(a).isJump)
        return 0;
    auto first = [&](int s) { return Segment(s).FirstPoint().Position(); };
    auto last = [&](int s) { return Segment(s).LastPoint().Position(); };
    auto chord = [&](int s) { return Segment(s).ChordVector(); };
    // Averages both ends, so a slanted row is measured at its middle.
    auto rowOffset = [&](int s, const CPoint2D& origin, const CPoint2D& along) {
        return (SignedOffset(origin, along, first(s)) + SignedOffset(origin, along, last(s))) / 2.0;
    };

    CPoint2D d = chord(a);
    CPoint2D o = first(a);
    std::vector<int> rows{a};
    double limit = kInitialDistanceLimit;
    RowDistances distances;
    bool ok = true;
    int ordinaryRows = 0;
    int turnRows = 0;
    int lastScanned = a;

    for (int i = a + 1; i <= e; ++i) {
        lastScanned = i;
        // Clearing ok sends this stitch to the else branch and ends the scan after it, so it can
        // never become a row.
        if (DistanceToLine(o, d, last(i)) > limit || Segment(i).isJump)
            ok = false;
        const double g = VectorAngleDegrees(chord(i), -d);
        // A looser test for short rows: up to 50 degrees off is accepted, provided the following
        // stitch is short too and runs back again. The last segment has no follower to check.
        const bool turnRow = g < kTurnRowAngle && Segment(i).ChordLength() < kTurnRowLength
            && (i == e
                || (VectorAngleDegrees(chord(i + 1), d) < kTurnRowAngle
                    && Segment(i + 1).ChordLength() < kTurnRowLength));
        if (ok && (g < kPlainRowAngle || turnRow)) {
            if (g < kPlainRowAngle)
                ++ordinaryRows;
            else
                ++turnRows;
            rows.push_back(i);
            // Rows alternate, so subtracting the old direction adds up their lengths: d (10,0) and
            // chord (-10,0) give (-20,0), and a next chord (10,0) gives (30,0). Long rows weigh
            // more, and d points along the newest row.
            d = chord(i) - d;
            o = first(i);
            const int rowCount = static_cast<int>(rows.size());
            if (rowCount >= kRowsBeforeMeasuring) {
                // Offsets are taken over the five newest rows only, from the middle of the oldest,
                // so that a fill whose direction drifts slowly is still measured locally.
                const int r0 = std::max(rowCount - kRowsBeforeMeasuring, 0);
                const CPoint2D m
                    = Midpoint(first(rows[static_cast<std::size_t>(r0)]), last(rows[static_cast<std::size_t>(r0)]));
                std::vector<double> offsets;
                for (int r = r0; r < rowCount; ++r)
                    offsets.push_back(r == 0 ? 0.0 : rowOffset(rows[static_cast<std::size_t>(r)], m, d));
                const std::size_t newest = offsets.size() - 1;
                if (rowCount == kRowsBeforeMeasuring) {
                    for (std::size_t k = 1; k < offsets.size(); ++k)
                        distances.Add(std::fabs(offsets[k] - offsets[k - 1]));
                } else {
                    distances.Add(std::fabs(offsets[newest] - offsets[newest - 1]));
                }
                // Four distances of 2 with the prior of 4 give a mean of 12 / 5 = 2.4 and lower
                // the limit from 40 to 9.6.
                limit = kLimitFactor * distances.Mean();
                if (distances.Mean() > kLargestMeanDistance && distances.samples >= kSamplesBeforeFailing) {
                    count = 0;
                    return a;
                }
            }
        } else {
            // Travel: stitches that swing back and forth across the last row are no part of the fill.
            const int lastRow = rows.back();
            const CPoint2D anchor = last(lastRow);
            std::vector<double> recorded;
            // Leading stitches that continue along the last row are skipped. The end offsets of
            // the others must keep moving one way: 3, 8, 2 has steps 5 and -6, whose negative
            // product ends the scan.
            for (int s = std::max(lastRow + 1, i - kTravelWindow); s <= i; ++s) {
                if (recorded.empty() && VectorAngleDegrees(chord(s), d) <= kPlainRowAngle)
                    continue;
                recorded.push_back(SignedOffset(anchor, d, last(s)));
            }
            for (std::size_t k = 2; k < recorded.size(); ++k)
                if ((recorded[k - 1] - recorded[k - 2]) * (recorded[k] - recorded[k - 1]) < 0.0)
                    ok = false;
        }
        if (!ok || i == e)
            break;
    }

    // Kept uncut, because the extension at the end must know where the dropped rows begin.
    const std::vector<int> scannedRows = rows;
    auto reject = [&] {
        count = 1;
        return a;
    };
    // With stitches between the first two rows, segment a is accepted as a row only if it lies
    // within 15 degrees of the row line, in either sense.
    if (rows.size() >= 2 && rows[1] != a + 1) {
        const double start = VectorAngleDegrees(chord(a), d);
        if (start > kStartAngleLow && start < kStartAngleHigh)
            return reject();
    }
    if (!distances.list.empty() && distances.list.front() > limit)
        return reject();

    const CPoint2D unit = UnitVector(d);
    directionOut = unit;

    CutFillAtFallBack(rows, unit, distances.Mean());
    if (competitors) {
        const int start = FillCompetitorStart(a, e, rows);
        if (start >= 0) {
            if (start == rows.front())
                return reject();
            std::erase_if(rows, [start](int row) { return row >= start; });
        }
    }

    // Both counters cover every scanned row, including those cut since. With 3 ordinary rows, 6
    // turn rows are tolerated and 7 reduce the fill to its first row.
    if (ordinaryRows * 2 < turnRows)
        rows.resize(1);
    count = static_cast<int>(rows.size());

    // The fill takes in the stitches after its last row that still run along the rows.
    int reach = lastScanned - (ok ? 0 : 1);
    // The extension stops short of the first row that was cut off, or it would take back what the
    // cuts removed.
    const auto next = std::upper_bound(scannedRows.begin(), scannedRows.end(), rows.back());
    if (next != scannedRows.end())
        reach = std::min(reach, *next - 1);
    int result = rows.back();
    for (int s = result + 1; s <= reach; ++s) {
        if (VectorAngleDegrees(chord(s), d) >= kExtensionAngle)
            break;
        result = s;
    }
    return result;
}

// The rows advance to one side; a row that comes back far over the stitched rows ends the fill at the furthest.
void CStitchRecognizer::CutFillAtFallBack(std::vector<int>& rows, const CPoint2D& unit, double meanDistance) const
{
    auto first = [&](int s) { return Segment(s).FirstPoint().Position(); };
    auto last = [&](int s) { return Segment(s).LastPoint().Position(); };
    const CPoint2D m = Midpoint(first(rows.front()), last(rows.front()));
    // The ends of up to four rows after the first vote for the side the fill grows towards; ends
    // exactly on the line do not vote, and a tie counts as positive.
    int positive = 0;
    int negative = 0;
    for (std::size_t r = 1; r < rows.size() && r <= 4; ++r) {
        for (const CPoint2D& p : {first(rows[r]), last(rows[r])}) {
            const double off = SignedOffset(m, unit, p);
            if (off > 0.0)
                ++positive;
            else if (off < 0.0)
                ++negative;
        }
    }
    const double sign = negative > positive ? -1.0 : 1.0;
    const double allowed = std::min(kFallBackLimit, 2.0 * meanDistance);
    double furthest = 0.0;
    std::size_t furthestRow = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const double off = sign * (SignedOffset(m, unit, first(rows[r])) + SignedOffset(m, unit, last(rows[r]))) / 2.0;
        if (off > furthest) {
            furthest = off;
            furthestRow = r;
        } else if (furthest - off > allowed) {
            // Rows between the furthest one and the offending one go as well. With a mean of 3 the
            // allowance is 6: if row 7 reached 20 and row 9 lies at 13, rows 0 to 7 remain.
            rows.resize(furthestRow + 1);
            return;
        }
    }
}

// A column with more crossings than about half the rows, or a repeat-stitch run, that starts inside the fill
// cuts it there. Answers that segment, or -1.
int CStitchRecognizer::FillCompetitorStart(int a, int e, const std::vector<int>& rows)
{
    const int rowCount = static_cast<int>(rows.size());
    // For 12 rows this gives 6, so a column needs at least 7 rungs to win.
    const double needed = std::clamp(
        rowCount / 2.0, static_cast<double>(kFewestCompetitorRows), static_cast<double>(kMostCompetitorRows));
    int start = -1;
    int largest = 0;
    for (int s = a; s <= rows.back() && start < 0;) {
        int zigzag = 0;
        // Passing false keeps the column search from trying fills in turn.
        const int zigzagEnd = DetectColumn(s, e, zigzag, 0, false);
        int sideStep = 0;
        const int sideStepEnd = DetectColumn(s, e, sideStep, 1, false);
        int found = zigzag;
        int end = zigzagEnd;
        // A side-step reading has to be far stronger: against 12 rows it needs 25 rungs, and a
        // zig-zag of fewer than 10.
        if (sideStep / 2.0 > rowCount && zigzag < kSureZigzagRungs) {
            found = sideStep;
            end = sideStepEnd;
        }
        largest = std::max(largest, found);
        if (largest > needed)
            start = s;
        s = std::max(s + 1, end);
    }
    // A repeat run matters only if it starts before the column found, as the earliest competitor
    // decides the cut.
    const int repeatLimit = start >= 0 ? start : rows.back();
    for (int s = a; s < repeatLimit; ++s)
        if (IsRepeatRunAt(s))
            return s;
    return start;
}

} // namespace corvantia
