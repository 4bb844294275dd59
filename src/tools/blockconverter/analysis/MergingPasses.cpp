// The merging passes: fills and columns absorb the underlay under them, and neighbouring pieces of one run, one
// column or one fill area are joined.
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include "platform/numbers/Rounding.h"

#include <cmath>
#include <exception>

namespace corvantia::kestrol {

namespace {

/// Fills and columns this dense are top stitching, never underlay.
constexpr float kDensestUnderlay = 10.0f;
constexpr double kOutlineGrowth = 15.0;
constexpr int kCoverTolerance = 3;
constexpr int kMostSimpleLegs = 8;
constexpr double kShortColumnRows = 10.0;
// These values are bits ORed into the underlay flags, so a fill that absorbs both a column and a
// run ends up with 2 | 4 = 6.
constexpr std::int16_t kCoversFillOrColumn = 2;
constexpr std::int16_t kCoversRun = 4;

int RoundHalfUp(float v)
{
    return RoundToInt(v);
}

bool IsBarrier(const AnalysedBlock& block)
{
    return block.kind == AnalysedBlock::kSingle && StitchAnalyser::IsBarrierCode(block.functionCode);
}

bool IsAreaKind(const AnalysedBlock& block)
{
    return block.kind == AnalysedBlock::kFillArea || block.kind == AnalysedBlock::kColumn;
}

// A block without parameters has no spacing to judge and counts as not dense, and so do runs and
// singles of whatever spacing.
bool TooDense(const AnalysedBlock& block)
{
    return IsAreaKind(block) && block.params && block.params->Spacing() < kDensestUnderlay;
}

void AddUnderlayFlag(AnalysedBlock& block, std::int16_t flag)
{
    block.params->SetUnderlayFlags(std::int16_t(block.params->UnderlayFlags() | flag));
}

void Compact(std::vector<std::unique_ptr<AreaEntry>>& entries)
{
    std::erase_if(entries, [](const std::unique_ptr<AreaEntry>& entry) { return !entry; });
}

// A leg lasts while no point comes closer to point a than the farthest one so far, and it ends at
// the point before the first that does. Squared distances 9, 25, 25, 16 from a give a + 3. The
// start value -1 lets the first step pass, so for a < n the result lies beyond a and a loop over
// legs moves forward. The 0 returned for a == n is what stops such a loop.
template <typename Points> int LegEndOf(const Points& points, int a, int n)
{
    if (a == n)
        return 0;
    double largest = -1.0;
    for (int m = a + 1;; ++m) {
        const double dx = double(points[std::size_t(m)].x) - points[std::size_t(a)].x;
        const double dy = double(points[std::size_t(m)].y) - points[std::size_t(a)].y;
        const double d = dx * dx + dy * dy;
        if (d < largest)
            return m - 1;
        largest = std::max(largest, d);
        if (m >= n)
            return n;
    }
}

} // namespace

// A fill or column gives its outer contour only, without holes, and a single gives one point, so a
// caller that needs an area must test the size. A run must have its geometry set here.
void StitchAnalyser::BlockOutline(const AreaEntry& entry, Polygon& points)
{
    points.clear();
    const AnalysedBlock& block = *entry.block;
    switch (block.kind) {
    case AnalysedBlock::kSingle:
        points.push_back({RoundHalfUp(block.position.x), RoundHalfUp(block.position.y)});
        break;
    case AnalysedBlock::kFillArea:
    case AnalysedBlock::kColumn:
        if (!entry.outline.empty())
            points = entry.outline.front();
        break;
    case AnalysedBlock::kRun:
        for (const StitchPoint& p : block.geometry->points)
            points.push_back({RoundHalfUp(p.x), RoundHalfUp(p.y)});
        break;
    default:
        break;
    }
}

void StitchAnalyser::GrowOutline(Polygon& points)
{
    if (points.size() <= 2)
        return;
    std::vector<float> coordinates;
    for (const IntPoint& p : points) {
        coordinates.push_back(float(p.x));
        coordinates.push_back(float(p.y));
    }
    // The offset is applied to the flat x, y pairs in place, and the points are read back by the
    // same index, so their number and order stay as they were.
    tools::OffsetPolygon(coordinates, int(points.size()), kOutlineGrowth);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {RoundHalfUp(coordinates[2 * i]), RoundHalfUp(coordinates[2 * i + 1])};
}

// The receiver is grown first so that underlay reaching slightly past its edge still counts as
// covered. Up to three inner points of the candidate may then lie outside. Outlines of two points
// or fewer are refused on either side, so a single or a two-point run is never covered.
int StitchAnalyser::CoversBlock(const AreaEntry& receiver, const AreaEntry& candidate) const
{
    if (IsBarrier(*candidate.block) || TooDense(*candidate.block))
        return 0;
    Polygon grown, covered;
    BlockOutline(receiver, grown);
    if (grown.size() <= 2)
        return 0;
    GrowOutline(grown);
    BlockOutline(candidate, covered);
    if (covered.size() <= 2)
        return 0;
    return ContainsPolygon(grown, covered, kCoverTolerance);
}

// Walks from the last entry back, because underlay is sewn before the block that covers it. Each
// receiver takes the entries directly before it and stops at the first one it can't absorb, so
// nothing is absorbed across a block that stays. A column takes only fills and columns, while a
// fill takes runs as well.
void StitchAnalyser::AbsorbPass()
{
    std::vector<bool> absorbed(entries.size(), false);
    for (std::size_t i = entries.size(); i-- > 1;) {
        if (absorbed[i])
            continue;
        AnalysedBlock& receiver = *entries[i]->block;
        const bool fill = receiver.kind == AnalysedBlock::kFillArea;
        if (!fill && receiver.kind != AnalysedBlock::kColumn)
            continue;
        for (std::size_t t = i; t-- > 0;) {
            if (absorbed[t])
                continue;
            const AnalysedBlock& candidate = *entries[t]->block;
            if (IsBarrier(candidate) || TooDense(candidate))
                break;
            if (!fill && !IsAreaKind(candidate))
                break;
            if (!CoversBlock(*entries[i], *entries[t]))
                break;
            absorbed[t] = true;
            // The receiver now begins where its underlay began. The walk goes backwards, so the
            // earliest absorbed block with geometry sets the final entry point.
            if (candidate.geometry)
                receiver.geometry->entryPoint = candidate.geometry->entryPoint;
            if (fill && cycleCount >= 1)
                AddUnderlayFlag(receiver, candidate.kind == AnalysedBlock::kRun ? kCoversRun : kCoversFillOrColumn);
            else if (!fill)
                AddUnderlayFlag(receiver, kCoversFillOrColumn);
        }
    }
    // Absorbed entries are only marked during the walk, which keeps the indices valid; they are
    // released and squeezed out here.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (absorbed[i])
            entries[i].reset();
    Compact(entries);
}

// Goes from the last entry to the first. Runs and columns are joined into the earlier entry, so
// the grown entry is the receiver of the next step and a chain of pieces collapses into one. Fills
// go the other way: the later fill takes in the earlier ones. Returns 0 when an exception cut the
// pass short.
int StitchAnalyser::JoinPass()
{
    try {
        for (int q = int(entries.size()) - 1; q >= 1; --q) {
            if (!entries[std::size_t(q)])
                continue;
            AnalysedBlock& receiver = *entries[std::size_t(q)]->block;
            AreaEntry* before = entries[std::size_t(q - 1)].get();
            const auto kind = receiver.kind;
            if (kind == AnalysedBlock::kRun || kind == AnalysedBlock::kSingle) {
                if (before
                    && (before->block->kind == AnalysedBlock::kRun || before->block->kind == AnalysedBlock::kSingle)
                    && JoinRuns(*entries[std::size_t(q)], *before))
                    entries[std::size_t(q)].reset();
            } else if (kind == AnalysedBlock::kColumn) {
                if (before && before->block->kind == AnalysedBlock::kColumn
                    && JoinColumns(entries[std::size_t(q)].get(), before))
                    entries[std::size_t(q)].reset();
            } else if (kind == AnalysedBlock::kFillArea) {
                int resume = -1;
                for (int t = q - 1; t >= 0; --t) {
                    AreaEntry* candidate = entries[std::size_t(t)].get();
                    if (!candidate)
                        continue;
                    const AnalysedBlock& c = *candidate->block;
                    // Short columns and simple runs between two fills are looked past, since they
                    // may be mere connections; a longer one ends the search.
                    if (c.kind == AnalysedBlock::kColumn) {
                        if (!IsShortColumn(c))
                            break;
                        continue;
                    }
                    if (c.kind == AnalysedBlock::kRun || (c.kind == AnalysedBlock::kSingle && !IsBarrier(c))) {
                        if (!IsSimpleRun(c))
                            break;
                        continue;
                    }
                    if (IsBarrier(c) || c.kind != AnalysedBlock::kFillArea)
                        break;
                    if (!MergeFills(candidate, entries[std::size_t(q)].get())) {
                        if (resume >= 0)
                            q = resume;
                        break;
                    }
                    // The entry point has to be read before the loop below releases the entry that
                    // c refers to. That loop also drops the short columns and simple runs that lay
                    // between the two fills.
                    receiver.geometry->entryPoint = c.geometry->entryPoint;
                    for (int k = t; k < q; ++k)
                        entries[std::size_t(k)].reset();
                    resume = t - 1;
                }
            }
        }
    } catch (const std::exception&) {
        // Joins made before the exception are kept, and compacting leaves no empty entries behind
        // for the caller.
        Compact(entries);
        return 0;
    } catch (const PolygonKitError&) {
        Compact(entries);
        return 0;
    }
    Compact(entries);
    return 1;
}

int StitchAnalyser::LegEnd(const PointList& points, int start, int last)
{
    if (start < 0 || last >= int(points.size()) || start > last)
        return 0;
    return LegEndOf(points, start, last);
}

int StitchAnalyser::StitchLegEnd(int start, int last) const
{
    return LegEnd(stitches, start, last);
}

// Simple means at most seven legs, a leg being a stretch that keeps moving away from its start. A
// run with fewer than two points has no legs and counts as simple.
int StitchAnalyser::IsSimpleRun(const AnalysedBlock& block)
{
    if (block.kind == AnalysedBlock::kSingle)
        return 1;
    if (block.kind != AnalysedBlock::kRun || !block.geometry)
        return 0;
    const PointList& points = block.geometry->points;
    const int last = int(points.size()) - 1;
    int legs = 0;
    for (int start = 0, end = LegEnd(points, start, last); end > start; start = end, end = LegEnd(points, start, last))
        ++legs;
    return legs < kMostSimpleLegs ? 1 : 0;
}

// Compares the mean straight distance between the first and last rung, taken on both rails, with
// ten row spacings. At spacing 4 the limit is 40, so rails of 36 and 42 with mean 39 make a short
// column.
int StitchAnalyser::IsShortColumn(const AnalysedBlock& block)
{
    if (block.kind != AnalysedBlock::kColumn || !block.geometry || block.geometry->rungs.empty() || !block.params)
        return 0;
    const Rung& first = block.geometry->rungs.front();
    const Rung& last = block.geometry->rungs.back();
    const double left = std::hypot(double(first.leftX) - last.leftX, double(first.leftY) - last.leftY);
    const double right = std::hypot(double(first.rightX) - last.rightX, double(first.rightY) - last.rightY);
    return kShortColumnRows * block.params->Spacing() >= (left + right) / 2.0 ? 1 : 0;
}

} // namespace corvantia::kestrol
