/*
 * Rebuilds a recognized fill with another row density and stitch length and appends it to the
 * output as point records. RescaleFill chooses how many rows to write and the fractional position
 * of each among the recognized rows. GenerateFillRow then builds the row at that position, on a
 * needle grid for offset patterns and through InterpolateFillRow otherwise, with LocateRow giving
 * the two rows around the position. Rows are built in a frame turned by FillFrameAngle, and are
 * turned back and scaled at the end. The recognized rows must be filled in beforehand, with at
 * least one point in each.
 */
#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchSegment.h"
#include "generator/recognizer/StitchStructure.h"

#include "platform/numbers/Rounding.h"
#include "stitches/wireframe/OutputNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

constexpr int kPointKind = 2;
constexpr double kRadiansPerDegree = 0.017453292522222223;
/// Fills with more rows than this, and an offset pattern, get their needle points laid on a new grid.
constexpr std::size_t kFewestPatternRows = 8;
// Below this deviation RescaleFill spaces the new rows evenly by crossDistance instead of by row
// index.
constexpr double kRegularRowDeviation = 1.0;
/// The longest move between two rows, in 0.1 mm before the length factor.
constexpr double kLongestJoin = 127.0;
/// Margin of the row ends, in stitch-length factors; points closer to an end than this are dropped.
constexpr double kEndMargin = 5.0;
/// Interpolation: rows this close copy a neighbour, and rows this far are searched for nearest points.
constexpr double kCopyOffset = 0.75;
// A position within 5 percent of a row counts as lying on that row.
constexpr double kCopyFraction = 0.05;
constexpr int kSearchedRows = 7;
// Upper bound for the row search and for the grid points of one row, so that odd values cannot
// keep a loop running.
constexpr int kSafetySteps = 1 << 20;

/// The grid value at or above `value` (below, with `below`), on the grid anchor + k step.
double GridAtOrAbove(double value, double anchor, double step)
{
    // With anchor 2, step 5 and value 11 the floor gives 7, so one step is added and the result is
    // 12. A value already on the grid is returned as it is. The step must be positive.
    double g = anchor + std::floor((value - anchor) / step) * step;
    if (g < value)
        g += step;
    return g;
}

double GridAtOrBelow(double value, double anchor, double step)
{
    double g = anchor + std::floor((value - anchor) / step) * step;
    // The floor already lands at or below the value, so this corrects rounding alone.
    if (g > value)
        g -= step;
    return g;
}

} // namespace

// Splits a fractional row position into its two neighbouring rows and interpolates their offset.
// With 4 rows, 2.25 gives rows 2 and 3 with fraction 0.25, while 3.6 gives row 3 twice with
// fraction 0. There must be at least one row, which both callers check.
CStitchStructure::RowLocation CStitchStructure::LocateRow(double position) const
{
    const int n = static_cast<int>(rows.size());
    RowLocation at;
    at.c0 = std::clamp(FloorToInt(position), 0, std::max(0, n - 1));
    at.frac = position - at.c0;
    at.c1 = at.c0 + 1;
    // There is no row after the last one, so a position past it takes the last row's offset and
    // does not extrapolate.
    if (at.c1 >= n) {
        at.c1 = n - 1;
        at.frac = 0.0;
    }
    const double o0 = rows[static_cast<std::size_t>(at.c0)].offset;
    const double o1 = rows[static_cast<std::size_t>(at.c1)].offset;
    at.offset = o0 + at.frac * (o1 - o0);
    return at;
}

OIOutputStruct* CStitchStructure::RescaleFill(
    OIOutputStruct* tail, double density, double lengthFactor, double scaleX, double scaleY)
{
    const int n = static_cast<int>(rows.size());
    stitchCount = n;
    if (n == 0)
        return tail;
    // The row count keeps the parity of the old one. Rows alternate in direction, so the last row
    // still runs the same way: 10 rows at density 1.5 give 15, raised to 16.
    int l = FloorToInt(std::trunc(n * density));
    if ((l % 2) != (n % 2))
        ++l;
    if (l <= 0)
        return tail;
    const double angle = FillFrameAngle();
    // Undoes the scaling and then the rotation of a finished point, the reverse of the last step
    // in GenerateFillRow, so that row ends can be compared in the fill frame.
    auto frameX = [&](const CPoint2D& p) { return CPoint2D{p.x / scaleX, p.y / scaleY}.Rotate(-angle).x; };
    auto cd = [&](int r) { return rows[static_cast<std::size_t>(r)].crossDistance; };

    std::vector<CPoint2D> output;
    std::vector<CPoint2D> row;
    for (int i = 0; i < l; ++i) {
        // i counts rows in sewing order, j in the order of the recognized rows; they run opposite
        // ways when the fill was sewn from its last row.
        const int j = rowsAscending ? i : l - 1 - i;
        const double t = static_cast<double>(j) / l * n;
        const int reversed = i % 2;
        double previousX = DBL_MAX;
        double nextX = DBL_MAX;
        // The next row is built once in advance, without neighbours, just to learn where it
        // starts. The buffer is then reused for the current row.
        if (i < l - 1) {
            const int jNext = rowsAscending ? j + 1 : j - 1;
            GenerateFillRow(row, static_cast<double>(jNext) / l * n, (i + 1) % 2, jNext, lengthFactor, scaleX, scaleY,
                DBL_MAX, DBL_MAX);
            if (!row.empty())
                nextX = frameX(row.front());
        }
        if (!output.empty())
            previousX = frameX(output.back());

        double position = t;
        if (rowDeviation < kRegularRowDeviation && n >= 2) {
            if (l == 1) {
                position = 0.0;
            } else {
                // Evenly spaced target between the first and last crossDistance. For distances 0,
                // 4, 10, 12 and 6 new rows, the third target is 4.8. It lies between rows 1 and 2,
                // so the position becomes 1 + 0.8 / 6, about 1.13.
                const double target = rowsAscending
                    ? cd(0) + static_cast<double>(i) / (l - 1) * (cd(n - 1) - cd(0))
                    : cd(n - 1) + static_cast<double>(i) / (l - 1) * (cd(0) - cd(n - 1));
                int u = std::clamp(FloorToInt(t), 0, n - 2);
                // The product is positive while the target lies outside the interval from row u to
                // u + 1. The steps rely on crossDistance growing with the row index.
                for (int guard = 0; u < n - 1 && (cd(u + 1) - target) * (cd(u) - target) > 0.0 && guard < kSafetySteps;
                     ++guard) {
                    if (cd(u) > target)
                        --u;
                    if (u < 0) {
                        u = 0;
                        break;
                    }
                    if (cd(u + 1) < target)
                        ++u;
                }
                position = u;
                if (u < n - 1) {
                    double f = (target - cd(u)) / (cd(u + 1) - cd(u));
                    // Written as a negated test so that NaN, from two rows at the same distance,
                    // also becomes 0.
                    if (!(f >= 0.0))
                        f = 0.0;
                    position = std::min(u + f, static_cast<double>(n - 1));
                }
            }
        }
        GenerateFillRow(row, position, reversed, j, lengthFactor, scaleX, scaleY, previousX, nextX);
        output.insert(output.end(), row.begin(), row.end());
    }
    for (const CPoint2D& p : output)
        tail = AppendOutputNode(tail, p.x, p.y, kPointKind);
    return tail;
}

void CStitchStructure::GenerateFillRow(std::vector<CPoint2D>& out, double position, int reversed, int newRowIndex,
    double lengthFactor, double scaleX, double scaleY, double previousX, double nextX) const
{
    out.clear();
    if (rows.empty())
        return;
    const double angle = FillFrameAngle();
    const double gridStep = stitchLength / lengthFactor;
    // A zero length factor makes the grid step infinite or NaN, so such a row takes the
    // interpolation path.
    const bool patterned
        = rows.size() > kFewestPatternRows && hasOffsetPattern && std::isfinite(gridStep) && gridStep > 0.0;
    double x = lengthFactor;
    if (patterned) {
        x = 1.0 / lengthFactor;
        const double step = x * stitchLength;
        const RowLocation at = LocateRow(position);
        const int period = patternPeriod > 0 ? patternPeriod : 4;

        std::size_t longest = 0;
        double longestLength = -1.0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const double length = rows[r].points.front().Position().Distance(rows[r].points.back().Position());
            if (length > longestLength) {
                longestLength = length;
                longest = r;
            }
        }
        const int longestRow = static_cast<int>(longest);
        // Adding one period keeps the phase positive and moves the grid by exactly one stitch,
        // which leaves it unchanged. With period 4, longest row 6 and new row 9 the phase is 1 - 2
        // + 4 = 3, or three quarters of a stitch.
        const int phase = (newRowIndex % period) - (longestRow % period) + period;

        const CFillRow& r0 = rows[static_cast<std::size_t>(at.c0)];
        const CFillRow& r1 = rows[static_cast<std::size_t>(at.c1)];
        CPoint2D a = r0.points.front().Position();
        CPoint2D b = r0.points.back().Position();
        if (at.c0 != at.c1) {
            a = a + (r1.points.front().Position() - r0.points.front().Position()).Scale(at.frac);
            b = b + (r1.points.back().Position() - r0.points.back().Position()).Scale(at.frac);
        }
        const auto& longestPoints = rows[longest].points;
        const CPoint2D m = longestPoints[longestPoints.size() / 2].Position().Rotate(-angle);
        a = a.Rotate(-angle);
        b = b.Rotate(-angle);

        const double h = patternAngle * kRadiansPerDegree;
        const double d = (newRowIndex - longestRow) * spacing * 0.5;
        const double sign = patternReversed ? -1.0 : 1.0;
        // The grid hangs on the middle needle point of the longest row, shifted by the slant of
        // the pattern and by the phase. All rows share this reference, so their needle points line
        // up across the fill.
        const double anchor = x * (m.x + d * std::cos(h) / std::sin(h) + sign * (stitchLength / period) * phase);

        // Joins: a row end far from its neighbour's end moves to one stitch from it.
        auto join = [&](CPoint2D& end, const CPoint2D& other, double neighbour) {
            // DBL_MAX means there is no neighbour on this side.
            if (neighbour == DBL_MAX || std::fabs(neighbour - end.x) <= kLongestJoin * x)
                return;
            // The end moves only outwards, towards a neighbour beyond it. With step 32, an end at
            // 200 and a neighbour at 50 the end goes to 82.
            if (end.x < other.x && neighbour < end.x)
                end.x = neighbour + step;
            if (end.x > other.x && neighbour > end.x)
                end.x = neighbour - step;
        };
        // A reversed row is sewn from b to a, so b meets the previous row and a the next one.
        if (reversed) {
            join(b, a, previousX);
            join(a, b, nextX);
        } else {
            join(a, b, previousX);
            join(b, a, nextX);
        }

        out.push_back(a);
        const bool forward = b.x >= a.x;
        double p1 = GridAtOrAbove(a.x, anchor, step);
        double p2 = GridAtOrBelow(b.x, anchor, step);
        double direction = 1.0;
        // Going backwards, the first grid point must lie below a and the last above b. From 33 to
        // 3 with step 10 and anchor 0 this gives 30, 20, 10.
        if (!forward) {
            p1 -= step;
            p2 += step;
            direction = -1.0;
        }
        // A row lying between two grid lines gets points outside its ends here; the margin pass
        // below removes them.
        const int k = RoundToInt(std::fabs(p1 - p2) / step) + 1;
        for (int i = 0; i < k && i < kSafetySteps; ++i)
            out.push_back({p1 + i * direction * step, at.offset});
        out.push_back(b);
    } else {
        InterpolateFillRow(out, position);
    }
    if (reversed)
        std::reverse(out.begin(), out.end());

    if (out.size() >= 2) {
        const double margin = kEndMargin * x;
        const double f = out.front().x;
        const double z = out.back().x;
        const double lo = f < z ? f + margin : f - margin;
        const double hi = f < z ? z - margin : z + margin;
        // With x = 1 the margin is 5, so a row shorter than 20 keeps just its two ends, and one
        // from 0 to 100 keeps inner points from 5 to 95.
        const bool tooShort = std::fabs(z - f) - 2.0 * margin < 2.0 * margin;
        for (std::size_t i = 1; i + 1 < out.size();) {
            const double v = out[i].x;
            if (tooShort || (v - lo) * (v - hi) > 0.0)
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }
    // Without short segments the row's last point is left out, and the thread runs from the point
    // before it straight to the next row.
    if (!shortSegments && !out.empty())
        out.pop_back();
    for (CPoint2D& p : out) {
        p = p.Rotate(angle);
        p = {p.x * scaleX, p.y * scaleY};
    }
}

void CStitchStructure::InterpolateFillRow(std::vector<CPoint2D>& out, double position) const
{
    out.clear();
    if (rows.empty())
        return;
    const double angle = FillFrameAngle();
    const RowLocation at = LocateRow(position);
    const CFillRow& r0 = rows[static_cast<std::size_t>(at.c0)];
    const CFillRow& r1 = rows[static_cast<std::size_t>(at.c1)];
    const double f = std::fabs(r0.points.front().x - r0.points.back().x);
    const double g = std::fabs(r1.points.front().x - r1.points.back().x);
    const double diff = r1.offset - r0.offset;

    const bool similar = f / 2.0 <= g && g <= 2.0 * f;
    // Copying keeps the needle spacing of a sewn row and replaces just its offset. It needs rows
    // whose widths differ by at most a factor of two. A position with one row on both sides ends
    // here too, so the search below has two different rows.
    if (similar && (std::fabs(diff) < kCopyOffset || at.frac < kCopyFraction || at.frac > 1.0 - kCopyFraction)) {
        const CFillRow& source = at.frac > 1.0 - kCopyFraction ? r1 : r0;
        for (const auto& p : source.points) {
            CPoint2D q = p.Position().Rotate(-angle);
            q.y = at.offset;
            out.push_back(q);
        }
        return;
    }
    const int n = static_cast<int>(rows.size());
    const int base = at.frac > 0.5 ? at.c1 : at.c0;
    // The search covers the far side of the position: up to eight rows, starting at the neighbour
    // that is not the base.
    const int from = base == at.c1 ? std::max(0, at.c0 - kSearchedRows) : at.c1;
    const int to = base == at.c1 ? at.c0 : std::min(at.c1 + kSearchedRows, n - 1);
    for (const auto& c : rows[static_cast<std::size_t>(base)].points) {
        const CPoint2D cf = c.Position().Rotate(-angle);
        CPoint2D nearest = cf;
        int nearestRow = base;
        double best = std::numeric_limits<double>::max();
        for (int r = from; r <= to; ++r) {
            for (const auto& candidate : rows[static_cast<std::size_t>(r)].points) {
                const CPoint2D q = candidate.Position().Rotate(-angle);
                const double distance = q.Distance(cf);
                if (distance < best) {
                    best = distance;
                    nearest = q;
                    nearestRow = r;
                }
            }
        }
        // Moves along the line from the nearest point to the base point. With base row 5 at x 110,
        // nearest row 7 at x 100 and position 5.4, the share is 0.8 and x becomes 108. The first
        // case avoids dividing by zero when no candidate was found.
        const double xNew = nearestRow == base
            ? nearest.x
            : nearest.x + (position - nearestRow) / (base - nearestRow) * (cf.x - nearest.x);
        out.push_back({xNew, at.offset});
    }
}

} // namespace corvantia
