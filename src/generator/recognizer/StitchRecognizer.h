#pragma once

#include "generator/recognizer/StitchSegment.h"
#include "generator/recognizer/StitchStructure.h"

#include <memory>
#include <vector>

namespace corvantia {

struct OIOutputStruct;

/// Analysis modes: what the recognised structures will be used for.
namespace RecognizerMode {
inline constexpr int kWireframe = 0;
inline constexpr int kRegenerate = 1; ///< also a width change that adjusts fills
inline constexpr int kWidthOnly = 2; ///< a plain column width change: only columns and runs are looked for
} // namespace RecognizerMode

/// Finds runs, satin columns and fills in the plain stitches of one stitch run and emits them as wireframe
/// records, re-stitched stitches or moved stitches. Serves one export call; `Reset` empties it between runs.
class CStitchRecognizer {
public:
    CStitchRecognizer() = default;
    CStitchRecognizer(const CStitchRecognizer&) = delete;
    CStitchRecognizer& operator=(const CStitchRecognizer&) = delete;
    virtual ~CStitchRecognizer();

    void AddPoint(const CPoint2D& position, bool afterJump, int sourceIndex);
    /// Segments, groups and finishes the run; needs at least two points.
    void Analyse(int analysisMode);
    /// Appends the structures' nodes after `tail` and answers the new last node.
    OIOutputStruct* EmitStructures(OIOutputStruct* tail, int emitMode, const RecognizerValues& values);
    /// Adds the stitch points of satin columns and of fills to the two counts.
    void CountKindStitches(int* columnCount, int* fillCount) const;
    void Reset();

    // The stages, in the order `Analyse` runs them.
    void SegmentRun();
    void GroupStructures();
    int ClassifyFrom(int first, int& last, int& kindOut, CPoint2D& directionOut);
    int DetectColumn(int a, int e, int& count, int variant, bool competitors);
    int DetectFill(int a, int e, CPoint2D& directionOut, int& count, bool competitors);
    bool IsRepeatRunAt(int s) const;
    void FinishStructures();
    void LinkFillGroups();
    void SplitRepeatRuns();

    RecognizedPoints points;
    std::vector<std::unique_ptr<CStitchStructure>> structures;
    std::vector<std::unique_ptr<CStitchSegment>> segments;
    std::int32_t mode = RecognizerMode::kWireframe;
    std::vector<CFillGroup> fillGroups;

private:
    int SegmentCount() const { return static_cast<int>(segments.size()); }
    const CStitchSegment& Segment(int i) const { return *segments[static_cast<std::size_t>(i)]; }
    std::vector<const CStitchSegment*> RungSegments(const std::vector<int>& rungs, int rungCount) const;
    /// Competitors of a side-step column starting at a: may cut its rungs; true when it must be given up.
    bool SideStepYieldsToCompetitor(int a, int e, const std::vector<int>& rungs, int& rungCount);
    /// Drops the rows after the point where the fill falls back over its stitched rows.
    void CutFillAtFallBack(std::vector<int>& rows, const CPoint2D& unit, double meanDistance) const;
    /// The segment where a competing column or repeat run starts inside the fill, or -1.
    int FillCompetitorStart(int a, int e, const std::vector<int>& rows);
    /// Appends a run structure of two-point segments through the vertices first..last of `vertices`, every
    /// `step`-th leg; answers null when first equals last.
    std::unique_ptr<CStitchStructure> MakeRunPart(const RecognizedPoints& vertices, int first, int last, int step);
};

} // namespace corvantia
