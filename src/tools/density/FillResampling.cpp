// Fills re-stitched: new row ends interpolated between old row starts on the same side of the area, the stitches
// of each new row copied from an old row by a rotation, a uniform scale and a shift.
#include "tools/density/DensityGeometry.h"
#include "tools/density/Resampling.h"
#include "tools/density/RunDetection.h"

#include <cmath>

namespace corvantia::tools::density {

namespace {

// Shorter lengths count as zero, because lengths serve as divisors in the ratio, the clamp and the
// row scale.
constexpr double kNoLength = 1e-5;
constexpr double kLengthTolerance = 0.1;
constexpr double kFullPercentage = 100.0;
/// At or below this running percentage the sparser copies the earlier rows of its window.
constexpr double kEarlierTemplates = 50.0;

PlanePoint Along(PlanePoint from, PlanePoint to, double percentage)
{
    return Lerp(from, to, percentage / kFullPercentage);
}

/// Shortens the new row from `origin` to `end` to the old row's length when the two differ by more than a tenth.
void KeepRowLength(PlanePoint& end, PlanePoint origin, double oldLength)
{
    // The test fires in both directions, but ClampLength only shortens, so a new row that is more
    // than a tenth too short stays as it is.
    if (LengthDiffers(oldLength, Distance(origin, end)))
        ClampLength(end, origin, oldLength);
}

/// The running percentage after one pair of new rows.
template <typename Advance>
void StepPercentage(double a, double rem, double& p, Advance& advance, Advance further, Advance stay)
{
    // With a = 70 the denser goes from p = 70 (rem 30) to 40 and 10, moving on each time, then to
    // 80 in the same window: steps of 70 percent. With a = 30 the sparser goes 30, 60, 90, each
    // one window on, then 20 two windows on: steps of 130 percent.
    if (a > rem) {
        advance = further;
        p = a - rem;
    } else if (a < rem) {
        p = a + kFullPercentage - rem;
        advance = stay;
    } else {
        p = kFullPercentage;
        advance = stay;
    }
}

} // namespace

bool LengthDiffers(double reference, double length)
{
    if (reference < kNoLength)
        return false;
    // For a reference of 50, a length of 56 differs (0.12) and one of 54 does not (0.08).
    return std::fabs(length - reference) / reference > kLengthTolerance;
}

void ClampLength(PlanePoint& p, PlanePoint origin, double maxLen)
{
    const double d = Distance(origin, p);
    // A limit near zero would collapse p onto the origin, and a d near zero cannot be divided by.
    if (maxLen < kNoLength || d < kNoLength || d <= maxLen)
        return;
    p = Lerp(origin, p, maxLen / d);
}

std::int32_t EmitTransformedRow(const StitchList& list, std::int32_t from, std::int32_t to, PlanePoint p0,
    PlanePoint p1, PlanePoint m, StitchOutput& out)
{
    const PlanePoint origStart = list.Pos(from - 1);
    // In a row of three or more stitches the last one is left out of the direction, though l0
    // still spans the whole row: with from = 11 and to = 14 the direction runs from record 10 to
    // 13, the length from 10 to 14.
    const PlanePoint origEnd = to - from >= 2 ? list.Pos(to - 1) : list.Pos(to);
    const double l0 = Distance(list.Pos(from - 1), list.Pos(to));
    // Nothing is written here, not even the record at p1, and the resamplers carry on without
    // looking at the count.
    if (l0 < kNoLength)
        return 0;
    const double scale = Distance(p0, m) / l0;
    const auto asFloat = [](PlanePoint p) { return FloatPoint{float(p.x), float(p.y)}; };
    // The angle is near zero for segments that run opposite ways, as FindFillRun relies on for
    // neighbouring rows, so the old row is passed end first to compare its direction with that of
    // p0 to m.
    const double angle = -AngleBetweenSegments(asFloat(origEnd), asFloat(origStart), asFloat(p0), asFloat(m));
    const double c = std::cos(angle), s = std::sin(angle);
    const PlanePoint oldCentre = Midpoint(list.Pos(from - 1), list.Pos(to));
    const PlanePoint newCentre = Midpoint(p0, m);
    // A row of one stitch has from equal to to, so the loop is empty and only the closing record
    // is written.
    for (std::int32_t r = from; r < to; ++r) {
        const PlanePoint d{list.Pos(r).x - oldCentre.x, list.Pos(r).y - oldCentre.y};
        FlatStitch record = list[r];
        record.x = float(newCentre.x + scale * (d.x * c - d.y * s));
        record.y = float(newCentre.y + scale * (d.x * s + d.y * c));
        out.AppendRecord(record);
    }
    // The mapped stitches aim at m, but the row must end exactly on p1, where the next new row
    // begins.
    out.AppendRecord(FlatStitch{list[to].code, float(p1.x), float(p1.y)});
    return to - from + 1;
}

void ResampleFillSparser(std::int32_t w, const StitchList& list, std::int32_t i, std::int32_t e, StitchOutput& out)
{
    const double a = std::abs(w);
    double p = a;
    int advance = 1;
    bool first = true;
    int ending = 0;
    std::int32_t c = i;
    // Each call moves c past one row, so the order of the calls decides which row is which.
    std::int32_t rowA = RowStep(list, c, e), rowB = RowStep(list, c, e), rowC = 0, rowD = 0;
    std::int32_t startA = i, startB = i;
    PlanePoint prev1, prev2, n1, n2;
    while (ending == 0) {
        const double rem = kFullPercentage - p;
        rowC = RowStep(list, c, e);
        rowD = RowStep(list, c, e);
        // The window of four rows moves on by one pair in each round; an advance of 2 drops
        // another pair, but only while two more whole rows were found.
        if (advance == 2 && rowC != 0 && rowD != 0) {
            rowA = rowC;
            rowB = rowD;
            rowC = RowStep(list, c, e);
            rowD = RowStep(list, c, e);
        }
        // The rows lie end to end and c is the end of row D, so the starts follow by counting
        // back.
        const std::int32_t startD = c - rowD, startC = startD - rowC;
        startB = startC - rowB;
        startA = startB - rowA;
        const PlanePoint endD = list.Pos(c);
        if (c >= e && rowC != 0 && rowD != 0) {
            ending = 1;
        } else if (rowD == 0 && rowC != 0) {
            ending = 2;
            break;
        } else if (rowD == 0 && rowC == 0) {
            ending = 3;
            break;
        }
        n1 = Along(list.Pos(startB), list.Pos(startD), p);
        n2 = Along(list.Pos(startC), endD, p);
        if (first) {
            prev2 = list.Pos(startA);
            prev1 = list.Pos(startB);
            out.CopyRange(list, startA, startB + 1);
            first = false;
        } else {
            KeepRowLength(n1, prev2, list.Distance(startA, startB));
            // The template is the old row nearer to the new one: row A or B up to 50 percent, row
            // C or D beyond.
            const bool early = p <= kEarlierTemplates;
            EmitTransformedRow(
                list, early ? startA + 1 : startC + 1, early ? startB : startD, prev2, n1, Midpoint(prev1, n1), out);
        }
        if (ending != 0)
            break;
        KeepRowLength(n2, n1, list.Distance(startB, startC));
        const bool early = p <= kEarlierTemplates;
        EmitTransformedRow(list, early ? startB + 1 : startD + 1, early ? startC : c, n1, n2, Midpoint(prev2, n2), out);
        StepPercentage(a, rem, p, advance, 2, 1);
        prev1 = n1;
        prev2 = n2;
        rowA = rowC;
        rowB = rowD;
    }
    // The rest of the run as it came, up to the record that ends it, which the pass writes next.
    const std::int32_t rest = ending == 1 ? startB + 1 : startA + 1;
    out.CopyRange(list, first ? i : rest, e);
}

void ResampleFillDenser(std::int32_t w, const StitchList& list, std::int32_t i, std::int32_t e, StitchOutput& out)
{
    const double a = w;
    double p = a;
    bool advance = false;
    bool first = true;
    int ending = 0;
    std::int32_t c = i;
    std::int32_t rowA = RowStep(list, c, e);
    // This must come before the next row is read, while c is still the end of the first row, which
    // stays unchanged.
    out.CopyRange(list, i, c + 1);
    std::int32_t rowB = RowStep(list, c, e), rowC = RowStep(list, c, e);
    std::int32_t startA = i, startB = i + rowA, previousStartB = -1;
    PlanePoint prevA, prevB, n1;
    while (ending == 0) {
        const double rem = kFullPercentage - p;
        if (advance) {
            // The window moves on by one pair: the old row C becomes row A. Without an advance the
            // same three rows serve again, which is how extra rows arise.
            rowA = rowC;
            rowB = RowStep(list, c, e);
            rowC = RowStep(list, c, e);
        }
        // Row C ends the run, so this round writes only the first row of its pair and the closing
        // row follows after the loop.
        if (c >= e && rowB != 0 && rowC != 0) {
            ending = 2;
        } else if (rowC == 0 && rowB != 0) {
            ending = 1;
            break;
        }
        if (rowB == 0 && rowC == 0)
            break;
        const std::int32_t startC = c - rowC;
        startB = startC - rowB;
        startA = startB - rowA;
        const PlanePoint endC = list.Pos(c);
        if (first) {
            prevB = list.Pos(startB);
            prevA = list.Pos(startA);
            first = false;
        }
        n1 = Along(list.Pos(startA), list.Pos(startC), p);
        PlanePoint n2 = Along(list.Pos(startB), endC, p);
        KeepRowLength(n1, prevB, list.Distance(startB, startC));
        EmitTransformedRow(list, startB + 1, startC, prevB, n1, Midpoint(prevA, n1), out);
        if (ending != 0)
            break;
        KeepRowLength(n2, n1, list.Distance(startC, c));
        EmitTransformedRow(list, startC + 1, c, n1, n2, Midpoint(prevB, n2), out);
        StepPercentage(a, rem, p, advance, true, false);
        prevA = n1;
        prevB = n2;
        previousStartB = startB;
    }
    if (ending == 2) {
        // The closing row runs from the last new end to the start of row B, shaped like row A.
        const PlanePoint toB = list.Pos(startB);
        EmitTransformedRow(list, startA + 1, startB, n1, toB, Midpoint(toB, prevA), out);
        out.CopyRange(list, startB + 1, e);
    } else if (ending == 1) {
        // Too few rows were left for a window, so the old rows follow from row B of the last
        // window used, or from the second row of the run when there was none.
        out.CopyRange(list, previousStartB >= 0 ? previousStartB + 1 : i + rowA + 1, e);
    }
}

} // namespace corvantia::tools::density
