#pragma once

#include <vector>

namespace corvantia {

class CFillGraph;
class CGraphRegion;
struct BlockVals;

/// Decides, for one side of a turning row range, which rows are cut short there and where along the side they
/// end, so that the row ends along the side lie about two row spacings apart. Every second row is evaluated.
class CShortStitchEvaluator {
public:
    /// The side of a range: -1 one side of the rows, any other non-zero value the other; 0 asks for no evaluator.
    static constexpr int kFirstSide = -1;

    CShortStitchEvaluator() = default;
    CShortStitchEvaluator(const CShortStitchEvaluator&) = delete;
    CShortStitchEvaluator& operator=(const CShortStitchEvaluator&) = delete;
    virtual ~CShortStitchEvaluator();

    /// Evaluates the range of a region's rows and stores the evaluator in the range; null when the range has no
    /// side.
    static CShortStitchEvaluator* Create(
        const CFillGraph& graph, CGraphRegion& region, BlockVals& range, double spacing);

    double scale = 150.0;
    double threshold = 50.0; ///< percent
    double minWidth = 0.0;
    int reserved[2] = {0, 0};
    std::vector<int> shortRows; ///< per evaluated row: 1 when it is cut short at this side
    std::vector<double> rowEnds;
    BlockVals* range = nullptr;
    int firstRow = 0;
    int lastRow = 0;
    double spacing = 2.0;
    double rangeStart = 0.0;
    double rangeEnd = 0.0;
    int reservedTail[2] = {0, 0};

private:
    void MarkRows(CGraphRegion& region, int side);
    void ThinRuns(CGraphRegion& region, int side);
    int SlotCount() const { return static_cast<int>(shortRows.size()); }
    int RowOf(int slot) const { return firstRow + 2 * slot; }
};

} // namespace corvantia
