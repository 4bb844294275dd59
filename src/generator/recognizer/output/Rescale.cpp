/*
 * Writes a recognized structure as plain stitch points, scaled and with its density or stitch
 * length changed. EmitRescaled picks one path by kind and factor: columns are resampled along both
 * sides, fills go to RescaleFill, runs are resampled stretch by stretch, and the rest is copied
 * point by point. Positions are scaled before resampling in columns and runs. Each path takes the
 * tail of the output chain and returns the new one, so the caller must carry on with the returned
 * tail.
 */
#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchSegment.h"
#include "generator/recognizer/StitchStructure.h"

#include "platform/numbers/Rounding.h"
#include "stitches/wireframe/OutputNode.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr int kPointKind = 2;
/// A factor that differs from 1 by less than this counts as unchanged.
constexpr double kUnchangedFactor = 0.01;
/// Stitches of one even stretch differ in length by at most this, and bend off the chord by at most this.
constexpr double kEvenStretchTolerance = 3.0;

// A factor of 1.005 counts as unchanged and 1.02 as changed. Unchanged structures keep their
// recognized stitches instead of being resampled.
bool Changed(double factor)
{
    return std::fabs(factor - 1.0) >= kUnchangedFactor;
}

CPoint2D Scaled(const CPoint2D& p, double scaleX, double scaleY)
{
    return {p.x * scaleX, p.y * scaleY};
}

OIOutputStruct* AppendPoint(OIOutputStruct* tail, const CPoint2D& p)
{
    return AppendOutputNode(tail, p.x, p.y, kPointKind);
}

/// The last index of the even stretch that starts at `start`: stitches of about the first one's length, each
/// inner point close to the chord of its neighbours.
std::size_t EvenStretchEnd(const std::vector<CPoint2D>& p, std::size_t start)
{
    const std::size_t last = p.size() - 1;
    // Needs a point after start. The caller guarantees it by stopping at the last index.
    const double reference = p[start + 1].Distance(p[start]);
    // The stretch holds at least one stitch, so the caller's loop advances on each pass.
    std::size_t end = start + 1;
    for (std::size_t a = start + 2; a <= last; ++a) {
        // Compared with the first stitch, not the previous one, so slow drift ends the stretch
        // too: lengths 25, 27, 29 stop before the third.
        if (std::fabs(p[a].Distance(p[a - 1]) - reference) > kEvenStretchTolerance)
            break;
        // A bend at a - 1 ends the stretch there, which makes the corner a stretch end and not a
        // point to resample over. The final stitch joins on its length alone.
        if (a < last && DistanceToSegment(p[a - 2], p[a], p[a - 1]) > kEvenStretchTolerance)
            break;
        end = a;
    }
    return end;
}

} // namespace

OIOutputStruct* CStitchStructure::EmitRescaled(
    OIOutputStruct* tail, const RecognizerValues& values, bool first, bool last)
{
    if (kind == StructureKind::kSatinColumn && Changed(values.columnDensity))
        return RescaleColumn(tail, values.columnDensity, values.scaleX, values.scaleY);
    if (kind == StructureKind::kFill && (Changed(values.fillDensity) || Changed(values.fillLength)))
        return RescaleFill(tail, values.fillDensity, values.fillLength, values.scaleX, values.scaleY);
    if (kind == StructureKind::kRun && Changed(values.runStitchFactor))
        return RescaleRun(tail, values.runStitchFactor, values.scaleX, values.scaleY, first, last);
    for (const CStitchSegment* segment : segments) {
        for (std::size_t k = 0; k < segment->points.size(); ++k) {
            const CPoint2D p = Scaled(segment->points[k].Position(), values.scaleX, values.scaleY);
            // A segment that starts exactly where the output stands would add a stitch of length
            // zero, so its first point is skipped.
            if (k == 0 && tail && tail->kind == kPointKind && tail->x == p.x && tail->y == p.y)
                continue;
            tail = AppendPoint(tail, p);
        }
    }
    return tail;
}

OIOutputStruct* CStitchStructure::RescaleColumn(OIOutputStruct* tail, double density, double scaleX, double scaleY)
{
    RecognizedPoints sideA;
    RecognizedPoints sideB;
    ExtractColumnSides(sideA, sideB, false);
    if (sideA.empty())
        return tail;
    std::vector<CPoint2D> a;
    std::vector<CPoint2D> b;
    for (std::size_t k = 0; k < sideA.size(); ++k) {
        a.push_back(Scaled(sideA[k].Position(), scaleX, scaleY));
        b.push_back(Scaled(sideB[k].Position(), scaleX, scaleY));
    }
    const int n = static_cast<int>(a.size());
    // At least one pair remains however small the density is: 20 pairs at 1.25 give 25, and at
    // 0.01 give 1.
    const int pairs = std::max(1, RoundToInt(n * density));
    tail = AppendPoint(tail, a[0]);
    tail = AppendPoint(tail, b[0]);
    for (int i = 1; i < pairs; ++i) {
        // Position among the old pairs. For 4 old and 6 new pairs, i = 2 gives 1.33, a third of
        // the way from pair 1 to pair 2. Both sides use the same fraction, so the crossings keep
        // their slant.
        const double d = static_cast<double>(i) / pairs * n;
        const int e = FloorToInt(d);
        const double f = d - e;
        // From the last old pair on there is nothing to interpolate towards, so that pair is used.
        if (e < n - 1) {
            const auto k = static_cast<std::size_t>(e);
            tail = AppendPoint(tail, a[k] + (a[k + 1] - a[k]).Scale(f));
            tail = AppendPoint(tail, b[k] + (b[k + 1] - b[k]).Scale(f));
        } else {
            tail = AppendPoint(tail, a.back());
            tail = AppendPoint(tail, b.back());
        }
    }
    return tail;
}

OIOutputStruct* CStitchStructure::RescaleRun(
    OIOutputStruct* tail, double factor, double scaleX, double scaleY, bool first, bool last)
{
    if (segments.empty())
        return tail;
    // The last segment decides for the whole structure. Jumps are reduced to their segment ends,
    // and the factor has no effect on them.
    if (segments.back()->isJump) {
        if (segments.size() == 1 && !first && !last)
            return tail;
        // Inside a design the start point is left to the structure before; just the first
        // structure writes its own start.
        for (std::size_t s = first ? 0 : 1; s < segments.size(); ++s)
            tail = AppendPoint(tail, Scaled(segments[s]->FirstPoint().Position(), scaleX, scaleY));
        if (last)
            tail = AppendPoint(tail, Scaled(segments.back()->LastPoint().Position(), scaleX, scaleY));
        return tail;
    }

    std::vector<CPoint2D> p{Scaled(segments.front()->FirstPoint().Position(), scaleX, scaleY)};
    // Points are taken from index 1 because a segment begins at the point where the one before
    // ended.
    for (const CStitchSegment* segment : segments)
        for (std::size_t k = 1; k < segment->points.size(); ++k)
            p.push_back(Scaled(segment->points[k].Position(), scaleX, scaleY));

    std::vector<CPoint2D> out{p.front()};
    const std::size_t lastIndex = p.size() - 1;
    for (std::size_t i = 0; i < lastIndex;) {
        const std::size_t end = EvenStretchEnd(p, i);
        const std::size_t stitches = end - i;
        const double pointsNow = static_cast<double>(stitches + 1);
        const double pointsThen = pointsNow * factor;
        // The stretch is resampled only if its point count changes by a whole point. Six points at
        // factor 1.1 stay as they are, and at 1.5 they become nine.
        if (std::fabs(pointsNow - pointsThen) >= 1.0) {
            const int k = RoundToInt(pointsThen);
            for (int j = 1; j < k; ++j) {
                // Spreads k points over the old stitches, the first being in the output already.
                // For 5 stitches and k = 9, j = 4 gives 2.5, halfway between points 2 and 3. With
                // k = 1 the loop does not run, so k - 1 is not zero here.
                const double t = static_cast<double>(j) / (k - 1) * static_cast<double>(stitches);
                const std::size_t index = i + static_cast<std::size_t>(std::floor(t));
                const double fraction = t - std::floor(t);
                // At the end of the final stretch there is no following point; the fraction is
                // then 0 and the clamp keeps the index valid.
                const std::size_t next = std::min(index + 1, lastIndex);
                out.push_back(p[index] + (p[next] - p[index]).Scale(fraction));
            }
        } else {
            out.insert(out.end(), p.begin() + static_cast<std::ptrdiff_t>(i + 1),
                p.begin() + static_cast<std::ptrdiff_t>(end + 1));
        }
        i = end;
    }

    tail = AppendPoint(tail, out.front());
    for (std::size_t k = 1; k < out.size(); ++k) {
        // Repeats are sewn stitch by stitch, back and forth. With a count of 3, a stitch from A to
        // B is written as B, A, B.
        if (repeatCount >= 3)
            for (int r = 0; r < repeatCount - 1; ++r)
                tail = AppendPoint(tail, r % 2 == 0 ? out[k] : out[k - 1]);
        tail = AppendPoint(tail, out[k]);
    }
    return tail;
}

} // namespace corvantia
