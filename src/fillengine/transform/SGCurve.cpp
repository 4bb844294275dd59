/*
 * Measures a polyline by cumulative length and finds points on it by length or by x. A search
 * yields a segment index, starting from the index of the previous search, and the PointAt methods
 * interpolate inside that segment and leave scale and value behind as results. Queries therefore
 * change the curve's state, and one object cannot serve two threads at once. FindChordStep builds
 * on both to walk the curve in chords that stay close to it.
 */
#include "fillengine/transform/SGCurve.h"

#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

/// Below this, a segment counts as having no length and its midpoint stands for it.
constexpr double kDegenerateSegment = 0.00001;
/// The chord search ends once its good and bad bounds are closer than this.
constexpr double kChordSearchResolution = 5.0;

/// Hunts from a hint and bisects, over an ascending or descending table; see FindIndexByLength.
template <typename Entry> int SearchTable(int n, double v, int j, Entry t)
{
    // n is the last valid index, not the count. The table must run one way throughout; its two
    // ends alone decide which way.
    const bool asc = t(0) <= t(n);
    const auto past = [&](int k) { return asc ? v > t(k) : v <= t(k); };
    const auto reaches = [&](int k) { return asc ? v >= t(k) : v < t(k); };
    int lower;
    int upper;
    // A hint outside the table means a full bisection. Its lower bound of -1 survives when v is
    // not past entry 0, and in a one-entry table; PointAtCurveEnd turns -1 into the first point.
    if (j < 0 || j >= n) {
        lower = -1;
        upper = n;
    } else if (reaches(j)) {
        lower = j;
        upper = j + 1;
        int d = 1;
        // The reach doubles until v is bracketed: from hint 0 the upper bound goes 1, 3, 7, 15,
        // cut off at n. A nearby target costs few steps, a distant one still only a logarithmic
        // number.
        while (reaches(upper)) {
            d *= 2;
            lower = upper;
            if (upper + d > n) {
                upper = n;
                break;
            }
            upper += d;
        }
    } else {
        if (j == 1)
            return 0;
        upper = j;
        lower = std::max(j - 1, 0);
        int d = 1;
        // The same hunt downwards, with steps of 2, 4, 8: from hint 20 the lower bound goes 19,
        // 17, 13, 5 and then stops at 0.
        while (!reaches(lower)) {
            upper = lower;
            if (2 * d >= lower) {
                lower = 0;
                break;
            }
            lower -= 2 * d;
            d *= 2;
        }
    }
    while (upper - lower > 1) {
        const int mid = (lower + upper) / 2;
        // A value equal to an entry can end in the segment on either side of it, depending on the
        // hint; with segments of normal length both interpolate to the same point.
        if (past(mid))
            lower = mid;
        else
            upper = mid;
    }
    return lower;
}

double Interpolate(const std::vector<double>& table, int index, double f, double fallback)
{
    // Tables may be empty or shorter than the points, in which case the caller's present value
    // stands.
    if (index < 0 || index + 1 >= static_cast<int>(table.size()))
        return fallback;
    return table[index] + f * (table[index + 1] - table[index]);
}

} // namespace

void CSGCurve::Reset()
{
    pointCount = 0;
    breakCount = 0;
    flagWord = 0;
    lengthHint = 0;
    xHint = 0;
    scale = 1.0;
    value = 0.0;
    // The points go too, so that the curve is built afresh; their storage stays for the next points.
    points.clear();
    lengths.clear();
    scales.clear();
    breakIndices.clear();
    breakKinds.clear();
    values.clear();
}

void CSGCurve::AddPoint(int breakHere, double x, double y, double pointValue)
{
    points.emplace_back(x, y);
    values.push_back(pointValue);
    if (breakHere) {
        // pointCount is still the index of the point just added, so it must be raised only after
        // this.
        breakIndices.push_back(pointCount);
        breakKinds.push_back(kBreakKind);
        ++breakCount;
    }
    if (points.size() < 2)
        lengths.push_back(0.0);
    else
        lengths.push_back(lengths.back() + points.back().Distance(points[points.size() - 2]));
    ++pointCount;
}

void CSGCurve::AddBreakAtEnd()
{
    if (breakIndices.empty())
        throw std::invalid_argument("curve has no break mark");
    // An end that is already marked gets no second mark.
    if (breakIndices.back() == pointCount - 1)
        return;
    breakIndices.push_back(pointCount - 1);
    breakKinds.push_back(kBreakKind);
    ++breakCount;
}

void CSGCurve::SetPoints(const std::vector<CPoint2D>& input)
{
    // The counts restart but the vectors are only appended to, so a curve that already holds
    // points needs Reset first.
    pointCount = 0;
    breakCount = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        points.push_back(input[i]);
        lengths.push_back(i == 0 ? 0.0 : lengths.back() + input[i].Distance(input[i - 1]));
        // One test covers both ends, so a single point gets one mark, not two.
        if (i == 0 || i + 1 == input.size()) {
            breakIndices.push_back(pointCount);
            breakKinds.push_back(kBreakKind);
            ++breakCount;
        }
        ++pointCount;
    }
}

int CSGCurve::FindIndexByLength(int hint, double length)
{
    if (lengths.empty())
        throw std::invalid_argument("empty curve");
    const int n = static_cast<int>(lengths.size()) - 1;
    lengthHint = SearchTable(n, length, hint < 0 ? lengthHint : hint, [this](int k) { return lengths[k]; });
    return lengthHint;
}

int CSGCurve::FindIndexByX(double x)
{
    if (points.empty())
        throw std::invalid_argument("empty curve");
    // The x values must rise or fall throughout, as the search treats them as a sorted table.
    const int n = static_cast<int>(points.size()) - 1;
    xHint = SearchTable(n, x, xHint, [this](int k) { return points[k].x; });
    return xHint;
}

void CSGCurve::CheckIndex(int index) const
{
    // -1 is allowed because the searches use it for a position before the first point.
    if (index < -1 || index >= static_cast<int>(points.size()))
        throw std::invalid_argument("curve index out of range");
}

/// Starts a query on section `index`: resets the scale, takes the section's value, and answers the end points
/// themselves (index -1 is the start, the last index the end). True when `out` is already the answer.
bool CSGCurve::PointAtCurveEnd(int index, CPoint2D& out)
{
    CheckIndex(index);
    scale = 1.0;
    if (index >= 0 && index < static_cast<int>(values.size()))
        value = values[index];
    if (index == -1) {
        if (!values.empty())
            value = values[0];
        out = points.front();
        return true;
    }
    if (index == static_cast<int>(points.size()) - 1) {
        out = points[index];
        return true;
    }
    return false;
}

void CSGCurve::PointAtIndexLength(int index, CPoint2D& out, double length)
{
    if (PointAtCurveEnd(index, out))
        return;
    const CPoint2D p = points[index];
    const CPoint2D q = points[index + 1];
    const double s = lengths[index + 1] - lengths[index];
    // A segment without length stands for its midpoint and weighs its values by its (tiny) length.
    const double f = std::fabs(s) > kDegenerateSegment ? (length - lengths[index]) / s : s;
    // With lengths 0, 5, 11 and length 8 in segment 1, f is 0.5 and the point lies halfway. f is
    // not limited to 0..1, so a length outside the segment extends its line.
    out = std::fabs(s) > kDegenerateSegment ? p + f * (q - p) : 0.5 * (p + q);
    scale = Interpolate(scales, index, f, scale);
    value = Interpolate(values, index, f, value);
}

void CSGCurve::PointAtIndexX(int index, CPoint2D& out, double x)
{
    if (PointAtCurveEnd(index, out))
        return;
    const CPoint2D p = points[index];
    const CPoint2D q = points[index + 1];
    const double dx = q.x - p.x;
    const double f = std::fabs(dx) > kDegenerateSegment ? (x - p.x) / dx : dx;
    // Almost vertical segments cannot be divided by their width, so their midpoint is taken.
    out = std::fabs(dx) > kDegenerateSegment ? p + f * (q - p) : 0.5 * (p + q);
    scale = Interpolate(scales, index, f, scale);
}

double CSGCurve::ChordDeviation(int from, int to, CPoint2D start, CPoint2D end) const
{
    const CPoint2D d = end - start;
    const double dd = d.x * d.x + d.y * d.y;
    double worst = 0.0;
    const int last = std::min(to, static_cast<int>(points.size()) - 1);
    for (int i = std::max(from, 0); i <= last; ++i) {
        const CPoint2D v = points[i] - start;
        // The foot lies on the endless line through the chord, not only between its ends. A chord
        // without length is measured from start itself.
        const CPoint2D foot = dd > 0.0 ? start + ((v.x * d.x + v.y * d.y) / dd) * d : start;
        worst = std::max(worst, points[i].Distance(foot));
    }
    return worst;
}

void CSGCurve::FindChordStep(CPoint2D& out, double& outLength, CPoint2D start, double s, double minStep, double step,
    double tolerance, double endLength)
{
    double a = minStep;
    double b = step;
    // Near the end both bounds shrink to what is left: s 90, step 20, minStep 12 and endLength 100
    // make both 10.
    if (endLength < s + b) {
        b = std::max(endLength - s, 0.0);
        if (b <= a)
            a = b;
    }
    // Every search below overwrites lengthHint, so the starting segment is kept apart. It is taken
    // to be the one holding start, which means the last length search should have been at s.
    const int h0 = lengthHint;
    double trial = b;
    double good = a;
    double bad = b;
    out = CPoint2D(0.0, 0.0);
    for (int pass = 0;; ++pass) {
        CPoint2D p;
        PointAtIndexLength(FindIndexByLength(h0, s + trial), p, s + trial);
        // The search in the line above has just moved lengthHint to the segment of p, so the check
        // covers the points from the start's segment to there.
        const bool within = ChordDeviation(h0, lengthHint, start, p) <= tolerance;
        bool done = false;
        if (pass == 0) {
            // The full step is tried first and taken if it fits. Next comes the minimum step,
            // which is taken even when it misses the tolerance, so the walk always advances. Only
            // if it fits does bisection between the two begin.
            done = within;
            if (!done)
                trial = a;
        } else if (pass == 1) {
            done = !within;
            if (!done)
                trial = 0.5 * (a + b);
        } else {
            // With good 10, bad 40 and trial 25, a fit makes good 25 and the next trial 32.5; a
            // miss makes bad 25 and the next trial 17.5.
            const double other = within ? bad : good;
            (within ? good : bad) = trial;
            trial = 0.5 * (trial + other);
        }
        out = p;
        if (done || std::fabs(good - bad) < kChordSearchResolution)
            break;
    }
    const double remaining = endLength - (s + trial);
    // A rest shorter than 1 is swallowed by going straight to the end, which avoids a tiny last
    // chord.
    if (remaining < 1.0) {
        PointAtLength(out, endLength);
        outLength = endLength;
    } else if (remaining >= trial) {
        outLength = s + trial;
    } else {
        const double span = std::fabs(endLength - s);
        // When less than another such step would remain, the rest is halved to give two even
        // chords: from 0 to 100 with trial 60, the point goes to 50 instead of leaving 40.
        outLength = a <= span ? s + 0.5 * span : s + span;
        PointAtLength(out, outLength);
    }
}

} // namespace corvantia
