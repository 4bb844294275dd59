/*
 * Matches places on two side curves by their length along each curve and blends linearly between
 * them, which turns a strip point into a band point. BuildStrip has to run first: it leaves the
 * strip's size and the mark fractions in members that CalcStitch then divides by and searches.
 * With equally many break marks on both curves each stretch between marks is matched by itself,
 * otherwise the whole lengths are matched in proportion. CalcStitch reads the curves again for
 * each point, so they must not change after BuildStrip.
 */
#include "fillengine/edgefill/EdgeFillTransformation.h"

#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/segments/Column2Segment.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

/// Samples per unit of length when the band's width is averaged.
constexpr double kWidthSamplesPerUnit = 0.5;
/// Rungs shorter than this put the entry or exit on the first side.
constexpr double kShortRung = 0.01;

// The added 2 keeps the number of steps at two or more, so the caller can divide by it even for a
// stretch of no length; a length of 10 gives 7 steps and so 8 samples.
int SampleCount(double length)
{
    return static_cast<int>(std::floor(length * kWidthSamplesPerUnit) + 2.0);
}

} // namespace

// Defined here, where CColumn2Segment is a complete type, because destroying the unique_ptr
// elements of columns needs it.
EdgeFillTransformation::EdgeFillTransformation() = default;
EdgeFillTransformation::~EdgeFillTransformation() = default;

bool EdgeFillTransformation::SameMarks() const
{
    return firstCurve.breakCount == secondCurve.breakCount;
}

// Goes from mark to point index to length along the curve, checking both steps, so a bad mark
// throws instead of reading past a vector.
double EdgeFillTransformation::MarkLength(const CSGCurve& curve, int mark) const
{
    if (mark < 0 || mark >= static_cast<int>(curve.breakIndices.size()))
        throw std::invalid_argument("break mark out of range");
    const int index = curve.breakIndices[mark];
    if (index < 0 || index >= static_cast<int>(curve.lengths.size()))
        throw std::invalid_argument("break index out of range");
    return curve.lengths[index];
}

// Averages the distance between matched places on the two curves. BuildStrip must have set
// markedLength before, since it sets the sample count when the marks differ.
double EdgeFillTransformation::AverageWidth()
{
    double sum = 0.0;
    int samples = 0;
    const auto sample = [&](double from1, double to1, double from2, double to2, int n) {
        for (int i = 0; i <= n; ++i) {
            const double f = double(i) / n;
            CPoint2D a;
            CPoint2D b;
            firstCurve.PointAtLength(a, from1 + f * (to1 - from1));
            secondCurve.PointAtLength(b, from2 + f * (to2 - from2));
            sum += a.Distance(b);
            ++samples;
        }
    };
    if (SameMarks()) {
        for (int k = 1; k < firstCurve.breakCount; ++k) {
            const double a0 = MarkLength(firstCurve, k - 1);
            const double a1 = MarkLength(firstCurve, k);
            const double b0 = MarkLength(secondCurve, k - 1);
            const double b1 = MarkLength(secondCurve, k);
            // The longer side sets the count, so neither side is sampled too thinly. A mark
            // between two stretches is sampled by both.
            sample(a0, a1, b0, b1, SampleCount(std::max(a1 - a0, b1 - b0)));
        }
    } else {
        sample(0.0, firstCurve.TotalLength(), 0.0, secondCurve.TotalLength(), SampleCount(markedLength));
    }
    return samples > 0 ? sum / samples : 0.0;
}

// Needs stripLength and stripWidth to be final. The nearer of the two rungs, the lines joining the
// curves' starts and ends, wins, and a tie goes to the start.
CPoint2D EdgeFillTransformation::PlaceAtEnd(CPoint2D point) const
{
    const CPoint2D startA = firstCurve.points.front();
    const CPoint2D startB = secondCurve.points.front();
    const CPoint2D endA = firstCurve.points[firstCurve.pointCount - 1];
    const CPoint2D endB = secondCurve.points[secondCurve.pointCount - 1];
    CPoint2D foot;
    const double toStart = NearestPointOnSegment(startA, startB, point, foot);
    CPoint2D endFoot;
    const double toEnd = NearestPointOnSegment(endA, endB, point, endFoot);
    const bool atEnd = toEnd < toStart;
    const CPoint2D from = atEnd ? endA : startA;
    const CPoint2D to = atEnd ? endB : startB;
    const double rung = from.Distance(to);
    // The fraction across, measured from the first curve: a foot 5 along a rung of 20 gives 0.25,
    // so y is 4.5 in a strip 18 wide. A very short rung would make this division meaningless.
    const double r = rung < kShortRung ? 0.0 : from.Distance(atEnd ? endFoot : foot) / rung;
    return CPoint2D(atEnd ? stripLength : 0.0, stripStartY + stripWidth * r);
}

void EdgeFillTransformation::BuildStrip(CPoint2D entry, CPoint2D exit)
{
    if (firstCurve.points.empty() || secondCurve.points.empty())
        throw std::invalid_argument("edge fill side without points");
    const double l1 = firstCurve.TotalLength();
    const double l2 = secondCurve.TotalLength();
    markedLength = std::max(l1, l2);
    useMarks = 1;
    markPositions.clear();
    if (SameMarks() && firstCurve.breakCount > 0) {
        markedLength = 0.0;
        markPositions.push_back(0.0);
        for (int k = 1; k < firstCurve.breakCount; ++k) {
            // Each stretch counts with its longer side. Marks at 0, 30, 100 and at 0, 40, 60 give
            // 40 + 70 = 110, so the fractions become 0, 0.364 and 1.
            markedLength += std::max(MarkLength(firstCurve, k) - MarkLength(firstCurve, k - 1),
                MarkLength(secondCurve, k) - MarkLength(secondCurve, k - 1));
            markPositions.push_back(markedLength);
        }
        for (double& position : markPositions)
            position = markedLength > 0.0 ? position / markedLength : 0.0;
    }
    const double width = AverageWidth();
    stripStartX = 0.0;
    stripStartY = 0.0;
    stripLength = std::max((l1 + l2) / 2.0, kMinStripSize);
    // The lower limit on length and width keeps the divisions in CalcStitch and PlaceAtEnd away
    // from zero.
    stripWidth = width >= kMinStripSize ? width : kMinStripSize;
    entryInStrip = PlaceAtEnd(entry);
    exitInStrip = PlaceAtEnd(exit);
}

bool EdgeFillTransformation::IsClosedStrip() const
{
    if (firstCurve.points.empty() || secondCurve.points.empty())
        throw std::invalid_argument("edge fill side without points");
    const auto closed
        = [](const CSGCurve& c) { return c.points[c.pointCount - 1].Distance(c.points.front()) <= kClosedGap; };
    return closed(firstCurve) && closed(secondCurve);
}

void EdgeFillTransformation::CalcStitch(double& x, double& y)
{
    // This also throws for an empty curve before x or y is written.
    const bool closed = IsClosedStrip();
    // A closed band wraps an overshoot once, so -0.1 becomes 0.9, while an open band holds it at
    // the nearer end.
    double u = x / stripLength;
    if (u < 0.0)
        u = closed ? u + 1.0 : 0.0;
    else if (u > 1.0)
        u = closed ? u - 1.0 : 1.0;
    // On a closed band a row climbs half a row spacing over one turn, meeting the next row where the band closes;
    // rows that slant by themselves already do, and a second climb would double their slope and open gaps along
    // the band's sides. The climb must not carry the outermost rows past the band's sides.
    const double climb = closed && !rowsSlanted ? (1.0 - u) * rowSpacing / 2.0 : 0.0;
    const double v = closed ? std::clamp((climb + y) / stripWidth, 0.0, 1.0) : y / stripWidth;
    double s1 = u * firstCurve.TotalLength();
    double s2 = u * secondCurve.TotalLength();
    if (useMarks && u < 1.0 && SameMarks() && markPositions.size() >= 2) {
        int k = 0;
        // Finds the stretch that holds u, stopping at the last one. With fractions 0, 0.4, 1 and u
        // = 0.7, k is 1 and t is 0.5, halfway between marks 1 and 2 on both curves.
        while (k + 2 < static_cast<int>(markPositions.size()) && markPositions[k + 1] <= u)
            ++k;
        const double span = markPositions[k + 1] - markPositions[k];
        // A stretch without length on either side has no span, and its first mark is used.
        const double t = span != 0.0 ? (u - markPositions[k]) / span : 0.0;
        s1 = MarkLength(firstCurve, k) + t * (MarkLength(firstCurve, k + 1) - MarkLength(firstCurve, k));
        s2 = MarkLength(secondCurve, k) + t * (MarkLength(secondCurve, k + 1) - MarkLength(secondCurve, k));
    }
    CPoint2D p1;
    CPoint2D p2;
    firstCurve.PointAtLength(p1, s1);
    secondCurve.PointAtLength(p2, s2);
    x = p1.x + v * (p2.x - p1.x);
    y = p1.y + v * (p2.y - p1.y);
}

} // namespace corvantia
