/*
 * Keeps the parts of a block in step while it is given a kind, copied, tidied, moved or measured.
 * A single is described by its position and function code; SetKind gives other kinds their own
 * params and geometry, and the methods branch on that. Both public copy methods clear the block
 * first and then share CopyRecord, which relies on SetKind to create the objects it fills.
 * Validate trims the lists for good, so it changes the block as well as judging it.
 */
#include "tools/blockconverter/records/AnalysedBlock.h"

#include <algorithm>

namespace corvantia::kestrol {

namespace {

/// Groups of a fill's contours or a run's points need more than three points, a column more than one rung.
constexpr std::int32_t kMinimumContour = 3;
constexpr std::int32_t kMinimumRungs = 1;

bool HasContours(std::uint16_t kind)
{
    return kind == AnalysedBlock::kStoredArea || kind == AnalysedBlock::kFillArea || kind == AnalysedBlock::kStoredRun
        || kind == AnalysedBlock::kRun;
}

void MovePoints(PointList& points, float dx, float dy)
{
    for (StitchPoint& point : points) {
        point.x += dx;
        point.y += dy;
    }
}

} // namespace

// Returns early for a single without dropping params or geometry, so a block that had another kind
// must go through ClearKeepStitches first.
void AnalysedBlock::SetKind(std::uint16_t newKind)
{
    kind = newKind;
    if (newKind == kSingle)
        return;
    params = std::make_unique<StitchParams>();
    geometry = std::make_unique<BlockGeometry>();
}

void AnalysedBlock::ClearKeepStitches()
{
    tag = -1;
    position = {};
    functionCode = 0;
    state = 0;
    kind = kSingle;
    params.reset();
    geometry.reset();
}

void AnalysedBlock::Clear()
{
    ClearKeepStitches();
    stitches.clear();
}

// A block without geometry has nothing to trim and is kept. Contour sizes 5, 3 and 8 become 5 and
// 8, with 13 of the 16 points left. A fill's direction line is not touched, as a lone rung would
// fail the column's minimum.
int AnalysedBlock::Validate()
{
    if (!geometry)
        return 1;
    BlockGeometry& g = *geometry;
    bool valid = false;
    if (HasContours(kind)) {
        KeepLargeGroups(g.points, g.contourSizes, kMinimumContour);
        valid = !g.points.empty() && !g.contourSizes.empty();
    } else if (kind == kColumn) {
        KeepLargeGroups(g.rungs, g.rungCount, kMinimumRungs);
        valid = !g.rungs.empty() && !g.rungCount.empty();
    }
    if (valid)
        KeepLargeGroups(g.inner, g.innerSizes, kMinimumContour);
    return valid ? 1 : 0;
}

void AnalysedBlock::CopyRecord(const AnalysedBlock& other)
{
    // Creates fresh objects, so the assignments below copy values and the two blocks share
    // nothing. The state is not taken over, so a copy starts unmarked.
    SetKind(other.kind);
    tag = other.tag;
    position = other.position;
    functionCode = other.functionCode;
    if (other.params && params)
        *params = *other.params;
    if (other.geometry && geometry)
        *geometry = *other.geometry;
}

void AnalysedBlock::CopyFrom(const AnalysedBlock& other)
{
    // Clearing first would wipe the source when both are the same block.
    if (&other == this)
        return;
    Clear();
    CopyRecord(other);
    stitches = other.stitches;
}

void AnalysedBlock::CopyFromKeepStitches(const AnalysedBlock& other)
{
    if (&other == this)
        return;
    ClearKeepStitches();
    CopyRecord(other);
}

void AnalysedBlock::Translate(float dx, float dy)
{
    if (kind == kSingle) {
        position.x += dx;
        position.y += dy;
    } else if (geometry) {
        BlockGeometry& g = *geometry;
        g.entryPoint = {g.entryPoint.x + dx, g.entryPoint.y + dy};
        g.exitPoint = {g.exitPoint.x + dx, g.exitPoint.y + dy};
        MovePoints(g.points, dx, dy);
        MovePoints(g.inner, dx, dy);
        for (Rung& rung : g.rungs) {
            rung.leftX += dx;
            rung.leftY += dy;
            rung.rightX += dx;
            rung.rightY += dy;
        }
    }
    MovePoints(stitches, dx, dy);
}

void AnalysedBlock::Transform(
    double angle, double scaleX, double scaleY, bool mirrorX, bool mirrorY, float centreX, float centreY)
{
    const FloatPoint centre{centreX, centreY};
    auto apply
        = [&](float& x, float& y) { tools::TransformPoint(x, y, centre, angle, scaleX, scaleY, mirrorX, mirrorY); };
    if (kind == kSingle) {
        apply(position.x, position.y);
    } else if (geometry) {
        BlockGeometry& g = *geometry;
        apply(g.entryPoint.x, g.entryPoint.y);
        apply(g.exitPoint.x, g.exitPoint.y);
        for (StitchPoint& point : g.points)
            apply(point.x, point.y);
        for (StitchPoint& point : g.inner)
            apply(point.x, point.y);
        for (Rung& rung : g.rungs) {
            apply(rung.leftX, rung.leftY);
            apply(rung.rightX, rung.rightY);
        }
    }
    // Lengths take one factor, the larger of the two: scales of 1.5 and 2 give 2.
    if (params)
        params->ScaleLengths(std::max(scaleX, scaleY));
}

FloatPoint AnalysedBlock::MaxCoordinates() const
{
    if (kind == kSingle)
        return position;
    FloatPoint most{0.0f, 0.0f};
    auto widen = [&most](float x, float y) {
        most.x = std::max(most.x, x);
        most.y = std::max(most.y, y);
    };
    if (!geometry)
        return most;
    if (HasContours(kind)) {
        for (const StitchPoint& point : geometry->points)
            widen(point.x, point.y);
    } else {
        // Reached only for kinds without contours, so a fill's direction line cannot stretch the
        // result.
        for (const Rung& rung : geometry->rungs) {
            widen(rung.leftX, rung.leftY);
            widen(rung.rightX, rung.rightY);
        }
    }
    return most;
}

} // namespace corvantia::kestrol
