#pragma once

#include "fillengine/result/FillRefusal.h"
#include "geometry/points/Point2D.h"

#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

class AdditionalSplice;
class COutlineRegion;
class CPolygonIterator;
class CSGFillEffects;
class CSGFillInformation;
struct SpliceConnect;

/// The result of a fill: its evaluated regions with their splice connections and control points, and its stitches
/// in sewing order, each with a flag
/// that the caller uses as the stitch's function code. The engine writes every stitch through WriteStitch, which
/// applies the stitch filter on the way in.
class CStitchFill {
public:
    /// The shortest stitch the filter ever lets through, whatever the minimum says.
    static constexpr double kFloorMinStitch = 1.0;
    /// A long stitch is split into at most this many pieces; one that would need more, a move between objects far
    /// apart, is kept whole.
    static constexpr double kMostSplitPieces = 100000.0;
    /// Mode bits of WriteStitch: what to do with a stitch shorter than the minimum.
    enum ShortStitchMode { kDropShort = 0, kMoveLastToShort = 1, kMergeShortAtMidpoint = 2 };

    struct State {
        State() = default;
        ~State();
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        std::vector<CPoint2D> stitches;
        std::vector<int> stitchFlags; ///< parallel to stitches
        std::list<COutlineRegion*> regions; ///< owned
        double minStLength = 0.0;
        double maxStLength = 0.0;
        std::list<SpliceConnect*> spliceConnects; ///< owned
        std::list<AdditionalSplice*> additionalSplices; ///< owned
        std::vector<CPoint2D> controlPoints; ///< design units
        int filterDisabled = 0;
        int merged = 0; ///< the last stitch has absorbed a short one
        /// Where the top layer of the fill being generated began to write its stitches; none while only underlays
        /// have written.
        std::optional<std::size_t> topLayerStart;
        /// The objects and splice lines left unfilled, in the order the evaluations met them.
        std::vector<FillRefusal> refusals;
    };

    CStitchFill();
    CStitchFill(const CStitchFill&) = default;
    CStitchFill& operator=(const CStitchFill&) = default;
    virtual ~CStitchFill();

    virtual int DeleteLastStitch();
    virtual int GetLastStitch(double& x, double& y);
    /// 1 when the stitch was stored (new, or by moving the last one), 0 when the filter dropped it.
    virtual int WriteStitch(double x, double y, int flag, int mode);
    virtual void ClearStitches();

    /// Stitches the regions: the request's stitch filter limits every stitch written, then the fill pipeline runs.
    /// The request and the effect chain must be the ones the regions were evaluated with.
    void GenerateStitches(CSGFillInformation* request, CSGFillEffects* effects);
    /// Lays the regions' rows out as GenerateStitches would before routing them, and writes no stitch; the fill is
    /// then only asked for its longest direction, and the request holds the choices by width that stitching would
    /// have made. The request and the effect chain are those of the evaluation. Answers the number of stitch
    /// objects laid out.
    int LayOutRows(CSGFillInformation* request, CSGFillEffects* effects);
    /// The widest row of the regions' fills after GenerateStitches or LayOutRows, the first region's on ties, with its
    /// start and end in design space; 0 without regions or rows, the outputs then untouched.
    int GetLongestDirection(double& x1, double& y1, double& x2, double& y2) const;

    /// The objects and splice lines of the request that the engine left unfilled, and why; the rest was filled
    /// as it would be without them.
    const std::vector<FillRefusal>& GetRefusals() const { return m_state->refusals; }

    int NumberOfStitches() const;
    /// Notes that a top layer begins to write here, unless one has begun already.
    void NoteTopLayerStart();
    /// Throws std::invalid_argument for an index out of range.
    void GetStitch(int index, double& x, double& y, int& flag) const;
    double GetMinStLength() const { return m_state->minStLength; }
    double SetMaxStLength(double length);
    int DisableFilter(int disable);
    void AddSpliceDefinition(int a, int b, int c);
    /// The filter limits of a request's stitch filter.
    void SetFilter(double minLength, double maxLength);
    /// The regions' direction lines as two-point outlines of object 0 (object 1 stays empty); never null.
    CPolygonIterator* GetDirectionLines();
    /// The fill as columns: one iterator object per column with its two sides as outlines, and the rungs that
    /// join them as directions; null when nothing converts. The caller deletes it.
    CPolygonIterator* ConvertToColumn(CSGFillEffects* effects);

    State& GetState() const { return *m_state; }

private:
    void AppendStitch(CPoint2D p, int flag);
    std::shared_ptr<State> m_state;
};

} // namespace corvantia
