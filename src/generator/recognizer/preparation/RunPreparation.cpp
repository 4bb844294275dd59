/*
 * Turns the stitch segments of a run into a short list of corner and curve points and derives the
 * run's stitch length. PrepareRun drives the steps in a fixed order: CollectRunPoints joins the
 * segments into one chain with running path lengths, SimplifyPolyline thins that chain and relies
 * on those path lengths, and MarkCurvePoints then retypes smooth corners as curve points.
 */
#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchSegment.h"
#include "generator/recognizer/StitchStructure.h"

#include <algorithm>

namespace corvantia {

namespace {
constexpr double kShortestRunStitch = 15.0;
constexpr double kRunTolerance = 2.0;
/// Curve points: legs shorter than this, or of nearly equal length, with turns below the curve angle.
constexpr double kLongestCurveLeg = 90.0;
constexpr double kEvenLegRatio = 0.75;
constexpr double kCurveAngle = 45.0;
} // namespace

int CStitchStructure::CollectRunPoints(RecognizedPoints& out, double& runStitchLength, bool withInnerPoints) const
{
    std::vector<double> lengths;
    if (!segments.empty()) {
        CRecognizedPoint start = segments.front()->FirstPoint();
        start.pathLength = 0.0;
        out.push_back(start);
        CPoint2D previousEnd = start.Position();
        for (const CStitchSegment* segment : segments) {
            const auto& pts = segment->points;
            if (withInnerPoints)
                for (std::size_t k = 1; k + 1 < pts.size(); ++k)
                    out.push_back(pts[k]);
            const double before = out.back().pathLength;
            CRecognizedPoint end = segment->LastPoint();
            end.pathLength = before + previousEnd.Distance(end.Position());
            out.push_back(end);
            previousEnd = end.Position();
            // Measures the pieces between neighbouring points within the segment, inner points
            // included even when withInnerPoints keeps them out of `out`.
            for (std::size_t k = 1; k < pts.size(); ++k)
                lengths.push_back(pts[k - 1].Position().Distance(pts[k].Position()));
        }
    }
    // Index three quarters into the sorted lengths: 8 pieces give index 6. An empty list or a
    // short result falls back to the minimum below.
    runStitchLength = SortedElement(lengths, 3 * lengths.size() / 4);
    if (lengths.empty() || runStitchLength < kShortestRunStitch)
        runStitchLength = kShortestRunStitch;
    for (auto& p : out)
        p.type = RecognizedType::kCorner;
    return static_cast<int>(out.size());
}

namespace {

/// True when a point strictly between `from` and `to` lies farther than the tolerance from their chord.
bool Deviates(const RecognizedPoints& pts, int from, int to, double tolerance)
{
    const CPoint2D a = pts[static_cast<std::size_t>(from)].Position();
    const CPoint2D b = pts[static_cast<std::size_t>(to)].Position();
    for (int e = from + 1; e < to; ++e)
        if (DistanceToSegment(a, b, pts[static_cast<std::size_t>(e)].Position()) > tolerance)
            return true;
    return false;
}

} // namespace

// Needs a non-empty `temp`; a single point yields just that point. The chord from the anchor grows
// point by point until something between leaves the tolerance, then the point before becomes the
// next corner. A longEdge of 0 turns off the extra cuts around long edges.
void SimplifyPolyline(const RecognizedPoints& temp, RecognizedPoints& out, double tolerance, double longEdge)
{
    const int n = static_cast<int>(temp.size());
    out.push_back(temp.front());
    int anchor = 0;
    int previous = 0;
    bool appended = false;
    auto at = [&](int i) { return temp[static_cast<std::size_t>(i)]; };
    for (int i = 1; i < n; ++i) {
        bool cut = Deviates(temp, anchor, i, tolerance);
        // The gap of two points keeps i - 1 beyond the anchor, so the anchor is not put out twice.
        if (!cut && longEdge > 0.0 && i - anchor >= 2) {
            cut = at(i - 1).Position().Distance(at(i).Position()) > longEdge
                || (i >= 2 && at(i - 2).Position().Distance(at(i - 1).Position()) > longEdge);
        }
        if (cut) {
            out.push_back(at(i - 1));
            appended = true;
            previous = anchor;
            anchor = i - 1;
        }
    }
    if (appended && n >= 2) {
        // The last corner slides back towards the previous one while the tail stays within
        // tolerance, but not past half the path between them: with corners at 0 and 100 and points
        // at 40 and 60, it gets no further than 60. The loop above has already tested the chords
        // from the previous corner to these points.
        const double mid = (at(previous).pathLength + at(anchor).pathLength) / 2.0;
        for (int b = anchor; b >= previous; --b) {
            if (Deviates(temp, b, n - 1, tolerance) || at(b).pathLength < mid) {
                out.back() = at(std::min(b + 1, n - 1));
                break;
            }
        }
    }
    if (n >= 2)
        out.push_back(temp.back());
}

void CStitchStructure::PrepareRun(RecognizedPoints& vertices, double& runStitchLength) const
{
    vertices.clear();
    // Without segments the vertices are empty and runStitchLength keeps the caller's value.
    if (segments.empty())
        return;
    RecognizedPoints temp;
    CollectRunPoints(temp, runStitchLength, false);
    SimplifyPolyline(temp, vertices, kRunTolerance, 0.0);
    MarkCurvePoints(vertices);
}

// Slides a window of four points along the list and marks its middle two, so the end points keep
// their type and fewer than four points change nothing.
void MarkCurvePoints(RecognizedPoints& points)
{
    for (std::size_t k = 3; k < points.size(); ++k) {
        const CPoint2D p0 = points[k - 3].Position();
        const CPoint2D p1 = points[k - 2].Position();
        const CPoint2D p2 = points[k - 1].Position();
        const CPoint2D p3 = points[k].Position();
        const double legs[] = {p0.Distance(p1), p1.Distance(p2), p2.Distance(p3)};
        const double shortest = *std::min_element(std::begin(legs), std::end(legs));
        const double longest = *std::max_element(std::begin(legs), std::end(legs));
        const bool allShort = longest < kLongestCurveLeg;
        // Legs of 100, 90 and 80 fail the length test but pass here with 0.8. The check for zero
        // avoids a division when all four points coincide.
        const bool even = longest > 0.0 && shortest / longest > kEvenLegRatio;
        if (!allShort && !even)
            continue;
        if (VectorAngleDegrees(p3 - p2, p2 - p1) < kCurveAngle && VectorAngleDegrees(p2 - p1, p1 - p0) < kCurveAngle) {
            points[k - 2].type = RecognizedType::kCurve;
            points[k - 1].type = RecognizedType::kCurve;
        }
    }
}

} // namespace corvantia
