/*
 * Rearranges a finished walk around its entry and exit points, and can append a run back to its
 * start. The reordered walk goes from the entry stitch to one end, along the whole walk to the
 * other end, and from there to the exit stitch, so no stitch is left out. The return run works on
 * the order it is given, so it must follow the reordering to end at the entry stitch.
 */
#include "generator/core/WalkOrdering.h"

#include "generator/core/GeneratorContext.h"
#include "generator/params/StitchParam.h"
#include "geometry/points/VectorMath.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cfloat>
#include <cmath>

namespace corvantia {

namespace {

/// Stitch 0 stays the entry stitch (and the last stitch the exit stitch) within this distance (0.5 mm).
constexpr double kFavouredEndReach = 5.0;

/// The index of the stitch nearest the point; `favoured` wins whenever it lies within reach.
int NearestStitch(const std::vector<CExpandedPoint>& stitches, const CPoint2D& point, int favoured)
{
    int best = favoured == 0 ? 0 : static_cast<int>(stitches.size()) - 1;
    double bestDistance = DBL_MAX;
    for (int i = 0; i < static_cast<int>(stitches.size()); ++i) {
        const double d = point.Distance(stitches[static_cast<std::size_t>(i)].GetPoint2D());
        // A favoured stitch at distance 4.9 beats another at distance 1. Setting the best distance
        // to 0 keeps later stitches from replacing it.
        if (i == favoured && std::fabs(d) < kFavouredEndReach) {
            best = i;
            bestDistance = 0.0;
        } else if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

/// Moves a retraced copy aside by the offset, away from the copy placed before it.
void Displace(CExpandedPoint& copy, const CPoint2D& previous, double offset)
{
    CPoint2D direction = previous - copy.GetPoint2D();
    const double length = VectorLength(direction);
    // Two copies on the same spot give no direction, and dividing by the length would fail, so the
    // copy stays where it is.
    if (length == 0.0)
        return;
    copy.SetPoint2D(copy.GetPoint2D() + (offset / length) * direction);
}

/// Appends the stitches after `from` up to and including `to`, stepping towards `to`.
void AppendLeg(const std::vector<CExpandedPoint>& source, int from, int to, bool displaced, double offset,
    std::vector<CExpandedPoint>& out)
{
    // The loop steps before it compares, so with equal ends it would miss `to` and run off the
    // array.
    if (from == to)
        return;
    const int step = to > from ? 1 : -1;
    for (int i = from + step;; i += step) {
        CExpandedPoint copy = source[static_cast<std::size_t>(i)];
        // The direction is taken from the last stitch already placed, which may itself have been
        // displaced.
        if (displaced && offset != 0.0)
            Displace(copy, out.back().GetPoint2D(), offset);
        out.push_back(copy);
        if (i == to)
            break;
    }
}

} // namespace

void OrderWalkToEntryAndExit(std::vector<CExpandedPoint>& stitches, const CGeneratorContext& context)
{
    const int n = static_cast<int>(stitches.size());
    if (n == 0 || (!context.HasEntryPoint() && !context.HasExitPoint()))
        return;
    const int entry = context.HasEntryPoint() ? NearestStitch(stitches, context.GetEntryPoint(), 0) : 0;
    int exit = context.HasExitPoint() ? NearestStitch(stitches, context.GetExitPoint(), n - 1) : n - 1;

    // With ten stitches, entry 3 and exit 7 sew 3 to 0, 0 to 9, then 9 to 7. Entry 7 and exit 3
    // sew 7 to 9, 9 to 0, then 0 to 3.
    int endA = 0;
    int endB = n - 1;
    if (exit < entry) {
        endA = n - 1;
        endB = 0;
    }
    // On a closed walk the first and last stitches share a point, so ending on either lands in the
    // same place.
    const bool closed = stitches.front().GetPoint() == stitches.back().GetPoint();
    if (exit == n - 1 || (closed && exit == 0)) {
        if (entry < n / 2) {
            endA = 0;
            endB = n - 1;
            exit = n - 1;
        } else {
            endA = n - 1;
            endB = 0;
            exit = 0;
        }
    }
    if (entry == 0 && exit == n - 1)
        return;

    const double offset = context.Record().m_dRetraceOffset;
    std::vector<CExpandedPoint> ordered;
    // The two outer legs together add at most n - 1 stitches to the n of the full pass, so this
    // room is enough.
    ordered.reserve(stitches.size() * 2);
    ordered.push_back(stitches[static_cast<std::size_t>(entry)]);
    // Only the outer legs are displaced, as they cover stitches that the middle leg sews too.
    AppendLeg(stitches, entry, endA, true, offset, ordered);
    AppendLeg(stitches, endA, endB, false, offset, ordered);
    AppendLeg(stitches, endB, exit, true, offset, ordered);
    stitches = std::move(ordered);
}

// The last stitch is not repeated: stitches 0 1 2 3 become 0 1 2 3 2 1 0, which is 2n - 1 in all.
void AppendReturnRun(std::vector<CExpandedPoint>& stitches, double travelOffset)
{
    const int n = static_cast<int>(stitches.size());
    if (n == 0)
        return;
    stitches.reserve(static_cast<std::size_t>(2 * n - 1));
    for (int k = 1; k <= n - 1; ++k) {
        CExpandedPoint copy = stitches[static_cast<std::size_t>(n - 1 - k)];
        if (travelOffset != 0.0) {
            // Both points are read from the first n stitches, which appending leaves unchanged, so
            // the offsets do not build up. Going from x = 10 back to x = 0 with an offset of 2
            // places the copy at x = -2.
            const CPoint2D from = stitches[static_cast<std::size_t>(n - k)].GetPoint2D();
            const CPoint2D to = copy.GetPoint2D();
            CPoint2D direction = to - from;
            const double length = VectorLength(direction);
            if (length != 0.0)
                copy.SetPoint2D(to + (travelOffset / length) * direction);
        }
        stitches.push_back(copy);
    }
}

} // namespace corvantia
