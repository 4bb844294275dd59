#pragma once

#include "tools/density/PointArrays.h"
#include "tools/density/StitchList.h"

namespace corvantia::tools::density {

/// A run of a list: the records at offsets 0 … length - 1 from `first`; the record at `first + length` is read
/// as the run's last point but never written.
struct Run {
    const StitchList& list;
    std::int32_t first;
    std::int32_t length;

    PlanePoint Pos(std::int32_t offset) const { return list.Pos(first + offset); }
    const FlatStitch& Record(std::int32_t offset) const { return list[first + offset]; }
};

// Satin columns, re-stitched along their two rails.

/// Re-stitches the run closer: `w` is 52 to 99, the share of the old spacing that the new one keeps.
void ResampleSatinDenser(std::int32_t w, const Run& run, StitchOutput& out);
/// Re-stitches the run further apart: `w` is 4 to 99.
void ResampleSatinSparser(std::int32_t w, const Run& run, StitchOutput& out);

/// Cuts small loops out of a rail of 12 points or more: a point within ten steps that is nearer than the next
/// one is jumped to.
void RemoveRailLoops(CDblPntArray& rail);
/// Of the points up to ten steps after i, the nearest to point i; i when there is none nearer than i + 1.
std::int32_t NearestAhead(const CDblPntArray& rail, std::int32_t i);
bool RailContains(const CDblPntArray& rail, PlanePoint p);
/// Where the line (a new stitch from `lineStart` to `candidate`) meets the rail near `vertex`, or anywhere on
/// it when `wide` and `vertex` is not a rail point; the candidate when it meets none.
PlanePoint SnapToRail(
    const CDblPntArray& rail, PlanePoint vertex, PlanePoint lineStart, PlanePoint candidate, bool wide);
/// The mean spacing of rail points around point i.
double LocalSpacing(const CDblPntArray& rail, std::int32_t i);
/// Drops rail points that lie too far from the last one kept.
void ThinRail(CDblPntArray& rail);

// Fills, re-stitched with more or fewer rows.

/// `w` is 52 to 99; the rows of `list` from i to e come closer together.
void ResampleFillDenser(std::int32_t w, const StitchList& list, std::int32_t i, std::int32_t e, StitchOutput& out);
/// `w` is -99 to -4; the rows come further apart.
void ResampleFillSparser(std::int32_t w, const StitchList& list, std::int32_t i, std::int32_t e, StitchOutput& out);

bool LengthDiffers(double reference, double length);
/// Moves p towards `origin` until it lies no further than maxLen from it.
void ClampLength(PlanePoint& p, PlanePoint origin, double maxLen);
/// Writes the records from … to - 1 mapped onto the row from p0 towards m, then one record at p1 with the code of
/// record `to`; the number written, 0 when the template row has no length.
std::int32_t EmitTransformedRow(const StitchList& list, std::int32_t from, std::int32_t to, PlanePoint p0,
    PlanePoint p1, PlanePoint m, StitchOutput& out);

} // namespace corvantia::tools::density
