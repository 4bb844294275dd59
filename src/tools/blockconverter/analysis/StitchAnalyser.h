#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_ANALYSIS_STITCHANALYSER_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_ANALYSIS_STITCHANALYSER_H

/* The working object of one stitch analysis: the cleaned stitch list, the blocks found so far with their outline
   areas, and the measures that the recognisers and builders hand to each other while a block is being built. */

#include "tools/blockconverter/areas/AreaMerging.h"
#include "tools/blockconverter/records/AnalysedBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia::kestrol {

/// One block found by the analysis with its outline (an outline polygon, then holes).
struct AreaEntry {
    std::int32_t index = -1;
    std::unique_ptr<AnalysedBlock> block;
    PolygonList outline;
};

/// Mark bits of a working point.
inline constexpr std::uint8_t kShortStitchMark = 2;

/// A working point of a recognised piece, on the 16-bit grid, with the index of the stitch it came from.
struct RunPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t spare = 0;
    std::uint8_t mark = 0;
    std::uint8_t spare2 = 0;
    std::int32_t stitchIndex = 0;
};

using RunPointList = std::vector<RunPoint>;

struct PendingPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

using PendingRun = std::vector<PendingPoint>;

bool IsPlainStitch(const StitchPoint& stitch);
bool IsStitchOrJump(const StitchPoint& stitch);
bool IsJump(const StitchPoint& stitch);

/// Euclidean distance of two stitches, in double precision.
double StitchDistance(const StitchPoint& a, const StitchPoint& b);

class StitchAnalyser {
public:
    /// Drops back-and-forth pairs of long stitches and plain stitches on the previous kept one, then every jump.
    /// 0, with the list as it was, when it holds fewer than two stitches.
    int CleanStitchList();

    /// Makes a single-stitch block with the function code and appends its entry.
    void AddFunctionBlock(float x, float y, std::uint8_t code);
    /// Hands a finished block (and its outline) to a new entry at the end of `entries`.
    void AppendEntry(std::unique_ptr<AnalysedBlock> block, PolygonList outline = {});

    /// Recognises a run of plain stitches from `start`; 1 with its last index in `end` and its points in `points`.
    int FindRun(int start, int& end, RunPointList& points) const;
    /// Makes a run block of the first `count` points with the measured spacing as stitch length.
    int BuildRunBlock(const RunPointList& points, int count);

    /// Drops the points lying within `keyPointTolerance` of the line through their neighbours and marks the
    /// corners of those kept; the positions of the kept points go to `indices`. Returns their number.
    int SelectKeyPoints(RunPointList& points, int n, std::vector<int>& indices) const
    {
        return SelectKeyPoints(points, n, indices, keyPointTolerance);
    }
    /// The same with a tolerance of the caller's.
    int SelectKeyPoints(RunPointList& points, int n, std::vector<int>& indices, std::int32_t tolerance) const;

    /// Detectors of satin zigzags and of back-and-forth row pieces starting at `start`: 1 with the last stitch in
    /// `end` and the piece's points (every stitch of a zigzag, the turning points of rows) in `points`.
    int DetectZigzagRun(int start, int& end, RunPointList& points) const;
    int DetectRowRun(int start, int& end, RunPointList& points);
    int NextRowVertex(int& index, RunPointList& points, int& retries) const;
    int SpreadTurnEnd(int index) const;
    int IsBentRow(int first, int last) const;
    int RowStartShapeOk(const RunPointList& points) const;
    int RowEndShapeOk(const RunPointList& points) const;
    int HasStraightVertices(const RunPointList& points) const;
    void RowStitchLength(int first, int last);
    /// The last stitch of the straight stretch from `start`; every seventh call in a row on one-stitch stretches
    /// gives `start` - 1.
    int StraightStretchEnd(int start, int count);
    int EndTurnsDiffer(int first, int last) const;

    /// Measures and marks of a recognised piece.
    void ExtendColumnEnds(RunPointList& points) const;
    void ZigzagSpacing(const RunPointList& points);
    void MeanStitchLength(const RunPointList& points);
    int MarkShortStitches(RunPointList& points) const;
    void MarkChainEnds(AnalysedBlock& block) const;
    void MarkColumnCorners(AnalysedBlock& block) const;
    void RemoveSpikes(Polygon& polygon) const;
    void RemoveSpikePoints(RunPointList& points) const;
    void RemoveSpikeStitchPoints(PointList& points, int n) const;
    static int FindIndex(const std::vector<int>& values, int count, int value, int& index);

    /// Builders of fill and column blocks from zigzags and row pieces.
    static int RowsParallel(const RunPointList& points);
    int MakeFillBlock(RunPointList& points);
    int BuildFillBlock(const RunPointList& points, int n, const std::vector<int>& indices, int k);
    int BuildColumnBlock(const RunPointList& points, int n, const std::vector<int>& listA, int countA,
        const std::vector<int>& listB, int countB, int marked, int split);
    int MakeRunBlock(RunPointList& points);
    int MakeColumnBlock(RunPointList& points, int shortStitches, int split);

    /// Joins of neighbouring pieces; each returns 1 when it merged (the caller deletes the emptied entry).
    static int IsBarrierCode(std::uint8_t code);
    static int IsJoinable(const AnalysedBlock& block);
    int JoinRuns(AreaEntry& later, AreaEntry& earlier) const;
    static void RunStart(IntPoint& point, const AnalysedBlock& block);
    static void RunEnd(IntPoint& point, const AnalysedBlock& block);
    void SimplifyJoinedRun(BlockGeometry& geometry) const;
    int JoinColumns(AreaEntry* later, AreaEntry* earlier) const;
    void RebuildColumnOutline(AreaEntry& later, AreaEntry& earlier, int flag) const;
    int MergeFills(AreaEntry* earlier, AreaEntry* later) const;
    void RebuildFillGeometry(AreaEntry& entry) const;
    static int FindStitch(float x, float y, const PointList& list);
    static int HasBadContour(const PolygonList& polygons, bool holeTest);
    static int CountCrossings(const Polygon& polygon);
    static int ContainsPolygon(const Polygon& container, const Polygon& candidate, int tolerance);
    int JoinColumnsReversed(AreaEntry& first, AreaEntry& second) const;
    int MergeFillOutlines(AreaEntry& first, AreaEntry& second) const;
    static int ExchangeMiddles(Polygon& p, Polygon& q);
    static int ReplaceEndByMiddle(Polygon& p, const Polygon& q);

    /// The merging passes: fills and columns absorb the earlier pieces under them, then neighbours join.
    void AbsorbPass();
    int JoinPass();
    int CoversBlock(const AreaEntry& receiver, const AreaEntry& candidate) const;
    static void BlockOutline(const AreaEntry& entry, Polygon& points);
    static void GrowOutline(Polygon& points);
    static int IsSimpleRun(const AnalysedBlock& block);
    static int LegEnd(const PointList& points, int start, int last);
    int StitchLegEnd(int start, int last) const;
    static int IsShortColumn(const AnalysedBlock& block);

    /// The whole analysis: clean-up, the walk over the stitches, the merging cycles; the blocks go to `blocks` in
    /// order. 0 when there was nothing to analyse.
    int Analyse(std::vector<std::unique_ptr<AnalysedBlock>>& blocks);
    void FlushPendingRun(PendingRun& pending);

    /// Checks of a back-and-forth row piece.
    static int RowEndBad(const RunPointList& points, int at);
    static void TrimAtCorner(RunPointList& points, int& end);
    static int PointsOnFirstRow(const RunPointList& points);
    static int PointsOnFirstRowShort(const RunPointList& points);
    int LastStitchBends(int e) const;

    PointList stitches;
    std::int32_t keyPointTolerance = 3;
    std::vector<std::unique_ptr<AreaEntry>> entries;
    float spacing = 5.0f;
    FloatPoint entryPoint;
    FloatPoint exitPoint;
    Rung direction;
    std::int32_t cycleCount = 0;
    double spikeAngle = 30.0;
    std::int32_t rowStitchLength = 25;
    /// The count of one-stitch stretches that `StraightStretchEnd` has met in a row, counted down from 7.
    int straightStretchCountdown = 7;

private:
    RunPoint PointOfStitch(int index) const;
};

} // namespace corvantia::kestrol

#endif
