// Joins of neighbouring runs, columns and fill pieces, and the outline tests the merging passes rest on.
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include "platform/numbers/Rounding.h"

#include "tools/blockconverter/records/Rounding.h"
#include "tools/blockconverter/records/StitchCodes.h"

#include <algorithm>
#include <cmath>

namespace corvantia::kestrol {

namespace {

constexpr double kRunGap = 40.0;
constexpr double kRepeatedStitch = 3.0;
constexpr std::int32_t kJoinedRunTolerance = 7;
// One radian times this factor is twice its value in degrees, so the direction limits below are in
// doubled degrees: 20 stands for 10 degrees and 340 for 170. Accepting both ends of the scale
// makes lines parallel whichever way they point.
constexpr double kDegreesPerRadianPair = 360.0 / tools::kHalfTurn;
constexpr double kColumnSpacingGap = 1.0;
constexpr double kReversedSpacingGap = 2.0;
constexpr double kFillSpacingGap = 3.0;
constexpr double kOutlineSpacingGap = 1.0;
constexpr double kWidthRatioLow = 0.5;
constexpr double kWidthRatioHigh = 2.0;
constexpr double kParallelRungs = 10.0;
constexpr double kColumnGapRows = 2.0;
constexpr double kReversedGapRows = 2.5;
constexpr double kReversedFallbackSpacing = 5.0;
constexpr double kFillDirections = 20.0;
constexpr double kOutlineDirections = 15.0;
// So large that in practice the share of points inside decides whether a hole lies in its outer
// contour.
constexpr int kHoleTolerance = 1000;

int RoundHalfUp(float v)
{
    return RoundToInt(v);
}

double Distance(IntPoint a, IntPoint b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

tools::PlanePoint LeftOf(const Rung& r)
{
    return {r.leftX, r.leftY};
}

tools::PlanePoint RightOf(const Rung& r)
{
    return {r.rightX, r.rightY};
}

double RungWidth(const Rung& r)
{
    return std::hypot(double(r.leftX) - r.rightX, double(r.leftY) - r.rightY);
}

double MidpointGap(const Rung& a, const Rung& b)
{
    return std::hypot((double(a.leftX) + a.rightX) / 2 - (double(b.leftX) + b.rightX) / 2,
        (double(a.leftY) + a.rightY) / 2 - (double(b.leftY) + b.rightY) / 2);
}

// Missing parameters give 0, which callers that divide by the spacing have to take into account.
double SpacingOf(const AnalysedBlock& block)
{
    return block.params ? block.params->Spacing() : 0.0;
}

bool IsSingleBarrier(const AnalysedBlock& block)
{
    return block.kind == AnalysedBlock::kSingle && StitchAnalyser::IsBarrierCode(block.functionCode);
}

/// The first rung of a fill as two rounded points.
Polygon DirectionLine(const AnalysedBlock& fill)
{
    const Rung& r = fill.geometry->rungs.front();
    return {{RoundHalfUp(r.leftX), RoundHalfUp(r.leftY)}, {RoundHalfUp(r.rightX), RoundHalfUp(r.rightY)}};
}

double DirectionGap(const Polygon& a, const Polygon& b)
{
    auto plane = [](IntPoint p) { return tools::PlanePoint{double(p.x), double(p.y)}; };
    return std::fabs(tools::AngleBetweenSegments(plane(a[0]), plane(a[1]), plane(b[0]), plane(b[1])))
        * kDegreesPerRadianPair;
}

bool HasFillGeometry(const AnalysedBlock& block)
{
    return block.kind == AnalysedBlock::kFillArea && block.geometry && !block.geometry->rungs.empty();
}

/// Positions of the middle pair of a polygon: the two points between them form its middle stretch.
std::pair<std::size_t, std::size_t> MiddlePair(std::size_t n)
{
    const std::size_t half = n / 2;
    return n % 2 == 1 ? std::pair{half - 1, half + 2} : std::pair{half - 2, half + 1};
}

} // namespace

int StitchAnalyser::IsBarrierCode(std::uint8_t code)
{
    return IsStitchCode(code) || IsJumpCode(code) ? 0 : 1;
}

int StitchAnalyser::IsJoinable(const AnalysedBlock& block)
{
    return IsSingleBarrier(block) ? 0 : 1;
}

// Kinds other than single and run, and runs without points, give the origin.
void StitchAnalyser::RunStart(IntPoint& point, const AnalysedBlock& block)
{
    point = {};
    if (block.kind == AnalysedBlock::kSingle)
        point = {RoundHalfUp(block.position.x), RoundHalfUp(block.position.y)};
    else if (block.kind == AnalysedBlock::kRun && block.geometry && !block.geometry->points.empty())
        point = {RoundHalfUp(block.geometry->points.front().x), RoundHalfUp(block.geometry->points.front().y)};
}

void StitchAnalyser::RunEnd(IntPoint& point, const AnalysedBlock& block)
{
    point = {};
    if (block.kind == AnalysedBlock::kSingle)
        point = {RoundHalfUp(block.position.x), RoundHalfUp(block.position.y)};
    else if (block.kind == AnalysedBlock::kRun && block.geometry && !block.geometry->points.empty())
        point = {RoundHalfUp(block.geometry->points.back().x), RoundHalfUp(block.geometry->points.back().y)};
}

// The earlier block receives the later one, and the caller drops the later entry afterwards.
// Refuses barriers and gaps above 40 between the end of the earlier and the start of the later
// block. Both sides of the joint become corners, so the bend there is kept when the run is edited.
int StitchAnalyser::JoinRuns(AreaEntry& laterEntry, AreaEntry& earlierEntry) const
{
    AnalysedBlock& later = *laterEntry.block;
    AnalysedBlock& earlier = *earlierEntry.block;
    if (IsSingleBarrier(later) || IsSingleBarrier(earlier))
        return 0;
    IntPoint s, e;
    RunStart(s, later);
    RunEnd(e, earlier);
    if (Distance(e, s) > kRunGap)
        return 0;
    // A single has no point list, so it is turned into a run of one point first. Its position was
    // already read into e above, before the kind changes.
    if (earlier.kind == AnalysedBlock::kSingle) {
        earlier.SetKind(AnalysedBlock::kRun);
        const StitchPoint first{float(e.x), float(e.y), kCornerMark, 0};
        earlier.geometry->points.push_back(first);
        earlier.geometry->entryPoint = {first.x, first.y};
        earlier.geometry->contourSizes.push_back(1);
    }
    BlockGeometry& g = *earlier.geometry;
    g.points.back().flag = kCornerMark;
    g.points.back().spare = 0;
    FloatPoint lastTaken{float(e.x), float(e.y)};
    if (later.kind == AnalysedBlock::kRun) {
        const PointList& from = later.geometry->points;
        std::size_t k0 = 0;
        // A first point closer than 3 to the earlier end would repeat the same stitch, so it is
        // left out.
        if (!from.empty() && std::hypot(double(from[0].x) - e.x, double(from[0].y) - e.y) < kRepeatedStitch)
            k0 = 1;
        for (std::size_t k = k0; k < from.size(); ++k) {
            StitchPoint point = from[k];
            if (k == k0)
                point.flag = kCornerMark;
            g.points.push_back(point);
            lastTaken = {point.x, point.y};
        }
    } else {
        if (Distance(s, e) > kRepeatedStitch) {
            g.points.push_back({float(s.x), float(s.y), kCornerMark, 0});
            lastTaken = {float(s.x), float(s.y)};
        } else {
            g.points.back().flag = kCornerMark;
        }
    }
    earlier.stitches.insert(earlier.stitches.end(), later.stitches.begin(), later.stitches.end());
    // Simplifying may cut the run down to two points, so the contour size can only be written
    // after it.
    SimplifyJoinedRun(g);
    if (g.contourSizes.empty())
        g.contourSizes.push_back(0);
    g.contourSizes[0] = std::int32_t(g.points.size());
    g.exitPoint = lastTaken;
    return 1;
}

// Replaces the run by its two ends when all points between them lie on one line within the
// tolerance; otherwise nothing changes. Five such points thin out to positions 0, 2, 4 and then to
// 0 and 4. Runs of two points or fewer give a count of 0 and stay as they are. The list is built
// one to one, so the returned indices are positions in g.points.
void StitchAnalyser::SimplifyJoinedRun(BlockGeometry& g) const
{
    RunPointList points;
    for (std::size_t i = 0; i < g.points.size(); ++i) {
        RunPoint p;
        p.x = std::int16_t(TruncateToInt(g.points[i].x));
        p.y = std::int16_t(TruncateToInt(g.points[i].y));
        p.stitchIndex = std::int32_t(i);
        points.push_back(p);
    }
    std::vector<int> indices;
    if (SelectKeyPoints(points, int(points.size()), indices, kJoinedRunTolerance) != 2)
        return;
    PointList ends{g.points[std::size_t(indices[0])], g.points[std::size_t(indices[1])]};
    for (StitchPoint& p : ends)
        p.flag = kCornerMark;
    g.points = std::move(ends);
}

int StitchAnalyser::JoinColumns(AreaEntry* laterEntry, AreaEntry* earlierEntry) const
{
    if (!laterEntry || !earlierEntry)
        return 0;
    AnalysedBlock& later = *laterEntry->block;
    AnalysedBlock& earlier = *earlierEntry->block;
    if (!later.geometry || !earlier.geometry)
        return 0;
    if (std::fabs(SpacingOf(later) - SpacingOf(earlier)) > kColumnSpacingGap)
        return 0;
    std::vector<Rung>& rungsL = later.geometry->rungs;
    std::vector<Rung>& rungsE = earlier.geometry->rungs;
    if (rungsL.empty() || rungsE.empty())
        return 0;
    Rung& a = rungsL.front();
    Rung& b = rungsE.back();
    const double wB = RungWidth(b);
    if (wB < tools::kCoincidence)
        return 0;
    const double ratio = RungWidth(a) / wB;
    if (ratio < kWidthRatioLow || ratio > kWidthRatioHigh)
        return 0;
    const double v = tools::AngleBetweenSegments(LeftOf(a), RightOf(a), LeftOf(b), RightOf(b)) * kDegreesPerRadianPair;
    // When the two rungs are parallel, the later one adds nothing and is skipped. Rungs at an
    // angle don't prevent the join; then both are kept.
    const std::size_t k0 = v <= kParallelRungs || v >= 360.0 - kParallelRungs ? 1 : 0;
    if (MidpointGap(a, b) / SpacingOf(earlier) > kColumnGapRows)
        return 0;
    // The marks must be set before the insertion, which copies a when it isn't skipped and may
    // move the storage b refers to.
    a.leftMark = a.rightMark = kCornerMark;
    b.leftMark = b.rightMark = kCornerMark;
    rungsE.insert(rungsE.end(), rungsL.begin() + std::ptrdiff_t(std::min(k0, rungsL.size())), rungsL.end());
    tools::OrientRungs(rungsE);
    earlier.geometry->exitPoint = later.geometry->exitPoint;
    if (earlier.geometry->rungCount.empty())
        earlier.geometry->rungCount.push_back(0);
    earlier.geometry->rungCount[0] = std::int32_t(rungsE.size());
    RebuildColumnOutline(*laterEntry, *earlierEntry, 0);
    return 1;
}

// Goes along the left ends forwards and the right ends backwards, then repeats the first point, so
// three rungs give seven points. The rungs are oriented first, because a rung with swapped ends
// would make the outline cross itself. Only the outer contour is replaced. The entry passed as
// earlier must be the one that holds the joined rungs.
void StitchAnalyser::RebuildColumnOutline(AreaEntry& /*later*/, AreaEntry& earlier, int /*flag*/) const
{
    std::vector<Rung>& rungs = earlier.block->geometry->rungs;
    tools::OrientRungs(rungs);
    Polygon outline;
    for (const Rung& r : rungs)
        outline.push_back({RoundToShort(r.leftX), RoundToShort(r.leftY)});
    for (auto r = rungs.rbegin(); r != rungs.rend(); ++r)
        outline.push_back({RoundToShort(r->rightX), RoundToShort(r->rightY)});
    if (!rungs.empty())
        outline.push_back(outline.front());
    if (earlier.outline.empty())
        earlier.outline.emplace_back();
    earlier.outline.front() = std::move(outline);
}

// Here the later fill receives the result, the reverse of JoinRuns and JoinColumns. Both fills
// need rungs, spacings within 3 and directions within 10 degrees, and neither their outlines nor
// the merged one may cross themselves. The refusals all come before the first change to the later
// block, so a caller can go on using it after a 0.
int StitchAnalyser::MergeFills(AreaEntry* earlierEntry, AreaEntry* laterEntry) const
{
    if (!earlierEntry || !laterEntry)
        return 0;
    AnalysedBlock& earlier = *earlierEntry->block;
    AnalysedBlock& later = *laterEntry->block;
    if (!HasFillGeometry(earlier) || !HasFillGeometry(later))
        return 0;
    if (std::fabs(SpacingOf(earlier) - SpacingOf(later)) > kFillSpacingGap)
        return 0;
    const Polygon direction = DirectionLine(earlier);
    const double v = DirectionGap(direction, DirectionLine(later));
    if (!(v <= kFillDirections || v >= 360.0 - kFillDirections))
        return 0;
    if (HasBadContour(earlierEntry->outline, false) || HasBadContour(laterEntry->outline, false))
        return 0;
    PolygonList merged;
    const int count = MergeAreas(earlierEntry->outline, laterEntry->outline, direction, SpacingOf(later), merged);
    if (count < 1 || merged.empty() || HasBadContour(merged, true)) {
        FreePolygons(merged);
        return 0;
    }
    // The outer contour points of both fills are saved now, because rebuilding the geometry clears
    // the later fill's points, and with them their corner marks. A contour size that is negative
    // or larger than the list is clamped.
    PointList known;
    for (const AnalysedBlock* block : {&earlier, &later}) {
        const BlockGeometry& g = *block->geometry;
        const std::size_t outlineSize
            = g.contourSizes.empty() ? 0 : std::min(g.points.size(), std::size_t(std::max(g.contourSizes[0], 0)));
        known.insert(known.end(), g.points.begin(), g.points.begin() + std::ptrdiff_t(outlineSize));
    }
    later.params->SetUnderlayFlags(std::int16_t(later.params->UnderlayFlags() | earlier.params->UnderlayFlags()));
    FreePolygons(laterEntry->outline);
    laterEntry->outline = std::move(merged);
    for (Polygon& polygon : laterEntry->outline)
        RemoveSpikes(polygon);
    RebuildFillGeometry(*laterEntry);

    BlockGeometry& g = *later.geometry;
    Polygon outline;
    const std::size_t outlineSize
        = g.contourSizes.empty() ? 0 : std::min(g.points.size(), std::size_t(std::max(g.contourSizes[0], 0)));
    for (std::size_t i = 0; i < outlineSize; ++i) {
        StitchPoint& point = g.points[i];
        // Points found in an old outline get their old mark back. A point in neither outline arose
        // where the two were cut together, so it becomes a corner.
        const int found = FindStitch(point.x, point.y, known);
        if (found < 0) {
            point.flag |= kCornerMark;
        } else {
            point.flag = known[std::size_t(found)].flag;
            point.spare = known[std::size_t(found)].spare;
        }
        outline.push_back({TruncateToInt(point.x), TruncateToInt(point.y)});
    }
    if (laterEntry->outline.empty())
        laterEntry->outline.emplace_back();
    // The outline is written back from the key points, so that the entry and its block geometry
    // describe the same contour.
    laterEntry->outline.front() = std::move(outline);
    return 1;
}

// Reduces each contour to its key points and stores them one after another in one list, with the
// sizes beside it: contours keeping 6 and 5 points give 11 points and the sizes 6, 5. Contours
// that keep three points or fewer are not added. The marks are read from points, where
// SelectKeyPoints has set them.
void StitchAnalyser::RebuildFillGeometry(AreaEntry& entry) const
{
    BlockGeometry& g = *entry.block->geometry;
    for (std::size_t i = 0; i < entry.outline.size(); ++i) {
        RunPointList points;
        for (const IntPoint& p : entry.outline[i]) {
            RunPoint point;
            point.x = std::int16_t(p.x);
            point.y = std::int16_t(p.y);
            points.push_back(point);
        }
        std::vector<int> indices;
        const int kept = SelectKeyPoints(points, int(points.size()), indices);
        if (kept <= 3)
            continue;
        if (i == 0) {
            g.points.clear();
            g.contourSizes.clear();
        }
        for (int k = 0; k < kept; ++k) {
            const RunPoint& p = points[std::size_t(indices[std::size_t(k)])];
            g.points.push_back({float(p.x), float(p.y), p.mark, 0});
        }
        g.contourSizes.push_back(kept);
    }
}

// Each axis is compared on its own, and the first match wins when the list holds duplicates.
// Returns -1 when there is none.
int StitchAnalyser::FindStitch(float x, float y, const PointList& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::fabs(double(list[i].x) - x) < tools::kCoincidence
            && std::fabs(double(list[i].y) - y) < tools::kCoincidence)
            return int(i);
    return -1;
}

// Neighbouring edges share a point, so the second edge starts two positions further on. The search
// for an edge stops at its first crossing, so the result counts edges that cross a later one, not
// all crossings; callers here only ask whether it is zero.
int StitchAnalyser::CountCrossings(const Polygon& polygon)
{
    const int n = int(polygon.size());
    if (n <= 3)
        return 0;
    int crossings = 0;
    for (int i = 0; i < n - 4; ++i) {
        for (int j = i + 2; j <= n - 3; ++j) {
            // Where the compared edge ends on the starting point of edge i, the two merely touch,
            // and that is no crossing.
            if (j == n - 3 && polygon[std::size_t(j + 1)] == polygon[std::size_t(i)])
                break;
            if (tools::SegmentsCross(polygon[std::size_t(i)], polygon[std::size_t(i + 1)], polygon[std::size_t(j)],
                    polygon[std::size_t(j + 1)])) {
                ++crossings;
                break;
            }
        }
    }
    return crossings;
}

// Tests the candidate's points except the first and last. It is contained when no more than
// tolerance points are outside and the points inside outnumber those outside by at least two. With
// tolerance 3, 10 inside and 3 outside pass, while 4 inside and 3 outside fail. One tested point
// is never enough, so a candidate needs at least four points. An empty container holds everything.
int StitchAnalyser::ContainsPolygon(const Polygon& container, const Polygon& candidate, int tolerance)
{
    if (container.empty())
        return 1;
    const IntBox box = PolygonBounds(container, false);
    const int edges = int(container.size()) - 1;
    int inside = 0, outside = 0;
    for (std::size_t i = 1; i + 1 < candidate.size(); ++i) {
        if (tools::PointInPolygon(container, edges, candidate[i], box, true))
            ++inside;
        else
            ++outside;
    }
    return outside > tolerance || outside + 1 >= inside ? 0 : 1;
}

// With holeTest the first polygon is taken as the outer contour, and each further one must lie
// inside it.
int StitchAnalyser::HasBadContour(const PolygonList& polygons, bool holeTest)
{
    for (const Polygon& polygon : polygons)
        if (CountCrossings(polygon) != 0)
            return 1;
    if (holeTest)
        for (std::size_t i = 1; i < polygons.size(); ++i)
            if (!ContainsPolygon(polygons[0], polygons[i], kHoleTolerance))
                return 1;
    return 0;
}

// Joins two columns that meet at their last rungs, so the first one has to be taken over
// backwards. Unlike JoinColumns it refuses rungs that aren't parallel. The second column receives
// the result.
int StitchAnalyser::JoinColumnsReversed(AreaEntry& firstEntry, AreaEntry& secondEntry) const
{
    AnalysedBlock& first = *firstEntry.block;
    AnalysedBlock& second = *secondEntry.block;
    if (!first.geometry || !second.geometry)
        return 0;
    if (std::fabs(SpacingOf(first) - SpacingOf(second)) > kReversedSpacingGap)
        return 0;
    std::vector<Rung>& rungsF = first.geometry->rungs;
    std::vector<Rung>& rungsS = second.geometry->rungs;
    if (rungsF.empty() || rungsS.empty())
        return 0;
    const Rung& a = rungsF.back();
    const Rung& b = rungsS.back();
    const double wB = RungWidth(b);
    if (wB < tools::kCoincidence)
        return 0;
    const double ratio = RungWidth(a) / wB;
    if (ratio < kWidthRatioLow || ratio > kWidthRatioHigh)
        return 0;
    const double v = tools::AngleBetweenSegments(LeftOf(a), RightOf(a), LeftOf(b), RightOf(b)) * kDegreesPerRadianPair;
    if (!(v <= kParallelRungs || v >= 360.0 - kParallelRungs))
        return 0;
    // The gap is measured in rows, so a missing or practically zero spacing is replaced by 5 to
    // keep the division meaningful.
    const double spacing = SpacingOf(second) < 1e-5 ? kReversedFallbackSpacing : SpacingOf(second);
    if (MidpointGap(a, b) / spacing > kReversedGapRows)
        return 0;
    // The last rung of the first column meets the last of the second and is left out: of four
    // rungs, 2, 1 and 0 are appended in this order. A column of one rung adds nothing.
    for (std::size_t k = rungsF.size() - 1; k-- > 0;)
        rungsS.push_back(rungsF[k]);
    tools::OrientRungs(rungsS);
    if (second.geometry->rungCount.empty())
        second.geometry->rungCount.push_back(0);
    second.geometry->rungCount[0] = std::int32_t(rungsS.size());
    RebuildColumnOutline(firstEntry, secondEntry, 0);
    return 1;
}

// A stricter relative of MergeFills that joins outlines only: spacings within 1 and directions
// within 7.5 degrees. The second entry receives the outline and the first one's exit point, while
// its rungs and key points stay as they were.
int StitchAnalyser::MergeFillOutlines(AreaEntry& firstEntry, AreaEntry& secondEntry) const
{
    AnalysedBlock& first = *firstEntry.block;
    AnalysedBlock& second = *secondEntry.block;
    if (!HasFillGeometry(first) || !HasFillGeometry(second))
        return 0;
    if (std::fabs(SpacingOf(first) - SpacingOf(second)) > kOutlineSpacingGap)
        return 0;
    const Polygon direction = DirectionLine(first);
    const double v = DirectionGap(direction, DirectionLine(second));
    if (!(v <= kOutlineDirections || v >= 360.0 - kOutlineDirections))
        return 0;
    PolygonList merged;
    if (MergeAreas(firstEntry.outline, secondEntry.outline, direction, SpacingOf(second), merged) < 1)
        return 0;
    FreePolygons(secondEntry.outline);
    secondEntry.outline = std::move(merged);
    for (Polygon& polygon : secondEntry.outline)
        RemoveSpikes(polygon);
    second.geometry->exitPoint = first.geometry->exitPoint;
    return 1;
}

// Each polygon loses its middle pair and the two points between, and gets the other's pair in
// their place, so both shrink by two. With 8 points, 0 and 1 stay, two points of the other follow,
// then 6 and 7. Both results are built before either is assigned, since each needs the old points
// of the other.
int StitchAnalyser::ExchangeMiddles(Polygon& p, Polygon& q)
{
    if (p.size() < 4 || q.size() < 4)
        return 0;
    const auto [i1, i2] = MiddlePair(p.size());
    const auto [j1, j2] = MiddlePair(q.size());
    // If the lines joining the pairs would cross, the other polygon's points are taken in the
    // opposite order, which untwists the connection.
    const bool crossing = tools::SegmentsCross(p[i1], q[j1], p[i2], q[j2]);
    Polygon newP(p.begin(), p.begin() + std::ptrdiff_t(i1));
    newP.push_back(crossing ? q[j2] : q[j1]);
    newP.push_back(crossing ? q[j1] : q[j2]);
    newP.insert(newP.end(), p.begin() + std::ptrdiff_t(i2 + 1), p.end());
    Polygon newQ(q.begin(), q.begin() + std::ptrdiff_t(j1));
    newQ.push_back(crossing ? p[i2] : p[i1]);
    newQ.push_back(crossing ? p[i1] : p[i2]);
    newQ.insert(newQ.end(), q.begin() + std::ptrdiff_t(j2 + 1), q.end());
    p = std::move(newP);
    q = std::move(newQ);
    return 1;
}

// Overwrites the last two points of p with the middle pair of q, in the order that avoids a
// crossing. The size of p stays the same and q isn't changed. Polygons below four points are
// refused, as MiddlePair needs that many.
int StitchAnalyser::ReplaceEndByMiddle(Polygon& p, const Polygon& q)
{
    if (p.size() < 4 || q.size() < 4)
        return 0;
    const std::size_t i1 = p.size() - 2, i2 = p.size() - 1;
    const auto [j1, j2] = MiddlePair(q.size());
    const bool crossing = tools::SegmentsCross(p[i1], q[j1], p[i2], q[j2]);
    p[i1] = crossing ? q[j2] : q[j1];
    p[i2] = crossing ? q[j1] : q[j2];
    return 1;
}

} // namespace corvantia::kestrol
