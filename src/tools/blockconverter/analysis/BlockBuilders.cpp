// Fill, column and run blocks from the pieces the recognisers found.
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace corvantia::kestrol {

namespace {

/// Rows of a fill run within 15 degrees of the reference row, either way round.
constexpr double kParallelRows = 0.26179938783333334;
/// A row piece with this many rows off the reference is a column.
constexpr int kMostSkewRows = 4;
// An index into the points, not a row number: the reference row is points 4 and 5, the third pair.
constexpr std::size_t kReferenceRow = 4;
/// A straight run keeps its two ends.
constexpr std::int32_t kRunTolerance = 1;

// Measures the row against a horizontal line through its second point, using a helper point 100
// units to the side of q.
double RowDirection(const RunPoint& p, const RunPoint& q)
{
    return tools::VertexAngle({double(p.x), double(p.y)}, {double(q.x), double(q.y)}, {q.x + 100.0, double(q.y)});
}

/// Even positions in order, odd positions backwards, then the first point again: the two sides of a zigzag as
/// one closed ring.
template <typename Point> std::vector<Point> SidesAsRing(const std::vector<Point>& points)
{
    // Six points 0 to 5 come out as 0, 2, 4, 5, 3, 1, 0: up one side, back down the other and
    // closed.
    std::vector<Point> ring;
    for (std::size_t i = 0; i < points.size(); i += 2)
        ring.push_back(points[i]);
    for (std::size_t i = points.size(); i-- > 0;)
        if (i % 2 == 1)
            ring.push_back(points[i]);
    if (!points.empty())
        ring.push_back(points[0]);
    return ring;
}

bool Listed(const std::vector<int>& list, int count, int value)
{
    int index = 0;
    return StitchAnalyser::FindIndex(list, count, value, index) == 1;
}

} // namespace

// Takes the points in pairs as rows and counts those that deviate from the reference row. Of six
// rows, three may deviate and the piece is still a fill; with four it is not. Fewer than six
// points hold no full reference row and give 0, which makes the caller build a column.
int StitchAnalyser::RowsParallel(const RunPointList& points)
{
    if (points.size() < kReferenceRow + 2)
        return 0;
    const double reference = RowDirection(points[kReferenceRow], points[kReferenceRow + 1]);
    int skew = 0;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        if (!tools::DirectionsParallel(RowDirection(points[i], points[i + 1]), reference, kParallelRows))
            ++skew;
    return skew < kMostSkewRows ? 1 : 0;
}

// Reduces the zigzag to an outline and leaves entryPoint, exitPoint and direction in members for
// BuildFillBlock to pick up. The result is 1 even when no block comes of it, because 0 would end
// the caller's walk over the stitches.
int StitchAnalyser::MakeFillBlock(RunPointList& points)
{
    const std::size_t n = points.size();
    if (n < 2)
        return 1;
    ExtendColumnEnds(points);
    entryPoint = {float(points[0].x), float(points[0].y)};
    exitPoint = {float(points[n - 1].x), float(points[n - 1].y)};
    const RunPoint& left = points[n / 2];
    // The index is held to the last point: with two points, n / 2 + 1 would be 2, one past the
    // end.
    const RunPoint& right = points[std::min(n / 2 + 1, n - 1)];
    direction = Rung{float(left.x), float(left.y), float(right.x), float(right.y), 0, 0, 0};
    ZigzagSpacing(points);
    RunPointList outline = SidesAsRing(points);
    RemoveSpikePoints(outline);
    std::vector<int> indices;
    const int m = int(outline.size());
    const int k = SelectKeyPoints(outline, m, indices);
    // With fewer than four key points no fill is made, yet the walk still moves past these
    // stitches.
    if (k > 3)
        BuildFillBlock(outline, m, indices, k);
    return 1;
}

// Needs at least one index, since the outline is closed by repeating its first point. A block that
// fails validation is freed on return and never reaches the entries.
int StitchAnalyser::BuildFillBlock(const RunPointList& points, int n, const std::vector<int>& indices, int k)
{
    auto block = std::make_unique<AnalysedBlock>();
    block->SetKind(AnalysedBlock::kFillArea);
    BlockGeometry& g = *block->geometry;
    for (int i = 0; i < k; ++i) {
        const RunPoint& p = points[std::size_t(indices[std::size_t(i)])];
        g.points.push_back({float(p.x), float(p.y), p.mark, 0});
    }
    g.contourSizes = {k};
    g.rungs = {direction};
    g.rungCount = {1};
    if (!block->Validate())
        return 0;
    g.entryPoint = entryPoint;
    g.exitPoint = exitPoint;
    block->params->SetLength(float(rowStitchLength));
    block->params->SetSpacing(spacing);
    block->params->SetStitchKind(StitchParams::kFill);
    MarkChainEnds(*block);
    Polygon outline;
    for (const StitchPoint& p : g.points)
        outline.push_back({RoundToInt(p.x), RoundToInt(p.y)});
    outline.push_back(outline.front());
    AppendEntry(std::move(block), PolygonList{std::move(outline)});
    return 1;
}

// Keeps a rung wherever either side has a key point. Entry i of a side belongs to row i, so both
// lists hold row numbers: 0, 3, 7 on one side and 0, 5, 7 on the other keep rows 0, 3, 5 and 7.
int StitchAnalyser::BuildColumnBlock(const RunPointList& points, int n, const std::vector<int>& listA, int countA,
    const std::vector<int>& listB, int countB, int marked, int split)
{
    if (n < 1 || std::size_t(n) > points.size())
        return 0;
    auto block = std::make_unique<AnalysedBlock>();
    block->SetKind(AnalysedBlock::kColumn);
    BlockGeometry& g = *block->geometry;
    g.entryPoint = {float(points[0].x), float(points[0].y)};
    g.exitPoint = {float(points[std::size_t(n - 1)].x), float(points[std::size_t(n - 1)].y)};
    // An odd last point belongs to no row: with n = 9, rows 0 to 3 use points 0 to 7, and point 8
    // serves only as the exit point.
    for (int row = 0; row < n / 2; ++row) {
        if (!Listed(listA, countA, row) && !Listed(listB, countB, row))
            continue;
        const RunPoint& l = points[std::size_t(2 * row)];
        const RunPoint& r = points[std::size_t(2 * row + 1)];
        g.rungs.push_back({float(l.x), float(l.y), float(r.x), float(r.y), 0, 0, 0});
    }
    g.rungCount = {std::int32_t(g.rungs.size())};
    if (!block->Validate())
        return 0;
    StitchParams& params = *block->params;
    params.SetLength(float(rowStitchLength));
    params.SetSpacing(spacing);
    params.SetStitchKind(split ? StitchParams::kSplitColumn : StitchParams::kRunOrColumn);
    // Adds the option bit to those already set instead of replacing them.
    if (marked)
        params.SetOptions(std::int16_t(params.Options() | StitchParams::kShortStitchOption));
    MarkColumnCorners(*block);
    // The outline follows all the zigzag's points, not only the rungs kept, so it can be finer
    // than the block itself.
    Polygon outline;
    for (const RunPoint& p : SidesAsRing(points))
        outline.push_back({p.x, p.y});
    RemoveSpikes(outline);
    AppendEntry(std::move(block), PolygonList{std::move(outline)});
    return 1;
}

int StitchAnalyser::MakeRunBlock(RunPointList& points)
{
    try {
        std::vector<int> indices;
        // Must come before the points are cut to two ends: eleven points 30 apart average 30, but
        // their two ends alone lie 300 apart.
        MeanStitchLength(points);
        const int kept = SelectKeyPoints(points, int(points.size()), indices, kRunTolerance);
        // Two key points mean the run is straight, and only its ends are kept. Otherwise the full
        // point list goes on to BuildRunBlock, not the selection.
        if (kept == 2) {
            RunPointList ends{points[std::size_t(indices[0])], points[std::size_t(indices[1])]};
            ends[0].mark = ends[1].mark = kCornerMark;
            points = std::move(ends);
        }
        if (points.size() > 1)
            BuildRunBlock(points, int(points.size()));
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Splits the zigzag into its two sides, even points and odd points, and looks for key points on
// each. Both sides need at least two, otherwise no column is made and the result is still 1; 0 is
// kept for running out of memory.
int StitchAnalyser::MakeColumnBlock(RunPointList& points, int shortStitches, int split)
{
    try {
        ZigzagSpacing(points);
        RunPointList sideA, sideB;
        for (std::size_t i = 0; i < points.size(); ++i)
            (i % 2 == 0 ? sideA : sideB).push_back(points[i]);
        std::vector<int> keptA, keptB;
        const int countA = SelectKeyPoints(sideA, int(sideA.size()), keptA);
        // The second side is not examined when the first already rules the column out.
        const int countB = countA >= 2 ? SelectKeyPoints(sideB, int(sideB.size()), keptB) : 0;
        if (countA >= 2 && countB >= 2)
            BuildColumnBlock(points, int(points.size()), keptA, countA, keptB, countB, shortStitches, split);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

} // namespace corvantia::kestrol
