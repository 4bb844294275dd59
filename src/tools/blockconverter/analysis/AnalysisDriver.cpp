// The stitch analysis from end to end: clean-up, one walk over the stitches asking the recognisers at every
// position, the merging cycles, and the hand-over of the surviving blocks.
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include "tools/blockconverter/records/Rounding.h"

#include <algorithm>
#include <cmath>

namespace corvantia::kestrol {

namespace {

// The value the spacing is put back to before a piece is measured, so that no piece starts from
// the spacing of the one before.
constexpr float kRestSpacing = 5.0f;
/// A zigzag wider apart than this has no short stitches.
constexpr float kWidestShortStitchSpacing = 130.0f;
constexpr double kLongestRunStitch = 300.0;
// Stands in for the gap after the last pending point; being above kLongestRunStitch, it makes that
// point close its piece.
constexpr double kLoneEndLength = 301.0;
/// A run made of leftover stitches gets its longest stitch plus this as its stitch length.
constexpr float kRunLengthAllowance = 3.0f;
constexpr int kMergingCycles = 10;

void ClearMarks(RunPointList& points)
{
    for (RunPoint& point : points)
        point.mark = 0;
}

double PendingGap(const PendingPoint& a, const PendingPoint& b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

} // namespace

// Turns the stitches no recogniser took into blocks and empties the list. The points are cut
// wherever a gap exceeds 300: x positions 0, 100, 500, 600 on one line have gaps of 100, 400 and
// 100, which gives two runs, 0 to 100 and 500 to 600, each with a stitch length of 100 + 3 = 103.
// A point cut off on both sides becomes a function block with code 0.
void StitchAnalyser::FlushPendingRun(PendingRun& pending)
{
    const std::size_t m = pending.size();
    if (m == 1)
        AddFunctionBlock(pending[0].x, pending[0].y, 0);
    if (m <= 1) {
        pending.clear();
        return;
    }
    std::size_t start = 0;
    for (std::size_t k = 0; k < m; ++k) {
        const double length = k + 1 < m ? PendingGap(pending[k], pending[k + 1]) : kLoneEndLength;
        if (length <= kLongestRunStitch)
            continue;
        if (k == start) {
            AddFunctionBlock(pending[k].x, pending[k].y, 0);
        } else {
            auto block = std::make_unique<AnalysedBlock>();
            block->SetKind(AnalysedBlock::kRun);
            BlockGeometry& g = *block->geometry;
            // Measures gaps inside the piece only; the long gap that ended it is left out, so the
            // stitch length never exceeds 303.
            double longest = 0.0;
            for (std::size_t i = start; i <= k; ++i) {
                g.points.push_back({float(pending[i].x), float(pending[i].y), kCornerMark, 0});
                if (i > start)
                    longest = std::max(longest, PendingGap(pending[i - 1], pending[i]));
            }
            g.contourSizes.push_back(std::int32_t(g.points.size()));
            g.entryPoint = {g.points.front().x, g.points.front().y};
            g.exitPoint = {g.points.back().x, g.points.back().y};
            block->params->SetStitchKind(StitchParams::kRunOrColumn);
            block->params->SetLength(float(longest) + kRunLengthAllowance);
            AppendEntry(std::move(block));
        }
        start = k + 1;
    }
    pending.clear();
}

int StitchAnalyser::Analyse(std::vector<std::unique_ptr<AnalysedBlock>>& blocks)
{
    if (stitches.empty() || !CleanStitchList())
        return 0;
    entries.clear();
    PendingRun pending;
    RunPointList points;
    int shortStitches = 0;
    bool blockEnded = false;
    const int n = int(stitches.size());
    for (int i = 0; i < n;) {
        int j = i;
        // The recognisers are asked in a fixed order, zigzag, rows, then run, and the first to
        // accept takes the piece from i to j.
        if (DetectZigzagRun(i, j, points)) {
            // The leftovers lie before this piece in the stitch list, so their blocks are added
            // first.
            FlushPendingRun(pending);
            spacing = kRestSpacing;
            ClearMarks(points);
            shortStitches = MarkShortStitches(points);
            ZigzagSpacing(points);
            // The marks were set before the spacing was measured, so a zigzag that proves too wide
            // has them taken back.
            if (spacing > kWidestShortStitchSpacing) {
                shortStitches = 0;
                ClearMarks(points);
            }
            // A builder returns 0 when memory runs out. The walk then stops, but the blocks found
            // so far are still merged and handed over, and the result is still 1.
            if (!MakeColumnBlock(points, shortStitches, 0))
                break;
        } else if (DetectRowRun(i, j, points)) {
            RowStitchLength(i, j);
            FlushPendingRun(pending);
            spacing = kRestSpacing;
            ClearMarks(points);
            ZigzagSpacing(points);
            // Parallel rows make a fill; otherwise the same piece becomes a column, with 1 passed
            // to mark it as split.
            if (RowsParallel(points)) {
                if (!MakeFillBlock(points))
                    break;
            } else {
                shortStitches = 0;
                if (spacing < kWidestShortStitchSpacing)
                    shortStitches = MarkShortStitches(points);
                if (!MakeColumnBlock(points, shortStitches, 1))
                    break;
            }
        } else if (FindRun(i, j, points)) {
            spacing = kRestSpacing;
            FlushPendingRun(pending);
            ClearMarks(points);
            if (!MakeRunBlock(points))
                break;
        } else {
            // After a block the walk resumes on the block's last stitch. If a block covered
            // stitches 10 to 25 and nothing begins at 25, that stitch is skipped here, since it
            // already belongs to the block, and 26 is handled normally.
            if (!blockEnded) {
                const StitchPoint& s = stitches[std::size_t(i)];
                if (IsPlainStitch(s)) {
                    pending.push_back({RoundToShort(s.x), RoundToShort(s.y)});
                } else {
                    FlushPendingRun(pending);
                    AddFunctionBlock(s.x, s.y, s.flag);
                }
            }
            blockEnded = false;
            ++i;
            continue;
        }
        blockEnded = true;
        // The block's last stitch is looked at again as the first of what follows; a piece that ends where it
        // started still moves the walk on.
        i = std::max(j, i + 1);
    }
    FlushPendingRun(pending);

    cycleCount = 0;
    for (int cycle = 0; cycle < kMergingCycles; ++cycle) {
        AbsorbPass();
        // Counted after AbsorbPass, so absorbing alone does not earn another cycle; the loop goes
        // on only while joining changes the number of entries.
        const std::size_t before = entries.size();
        if (!JoinPass() || entries.size() == before)
            break;
        ++cycleCount;
    }

    for (std::unique_ptr<AreaEntry>& entry : entries) {
        if (!entry)
            continue;
        FreePolygons(entry->outline);
        // Ownership of the block passes to the caller's list, which is added to and not emptied
        // first.
        blocks.push_back(std::move(entry->block));
        entry.reset();
    }
    entries.clear();
    return 1;
}

} // namespace corvantia::kestrol
