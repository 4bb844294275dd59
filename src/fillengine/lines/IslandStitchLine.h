#pragma once

#include "fillengine/lines/PartitionLine.h"

#include <map>
#include <memory>

namespace corvantia {

class CIslandOutline;

/// The row stitcher of fills with split regions: each row is cut where it crosses the split outlines, and each
/// piece is sewn by the partition line of the split it lies in, the pieces outside every split by this line.
class CIslandStitchLine : public CPartitionLine {
public:
    CIslandStitchLine(const CSGFillInformation& request, CStitchFill* output);
    ~CIslandStitchLine() override;

    int StitchRow(CFillGraph* graph, CGraphRegion* region, double x0, double x1, double y, int edgeA, int edgeB,
        int counted, int rowCode, const double* yOverride) override;

    CIslandOutline* splitTree = nullptr;
    int splitIndex = -1;

private:
    struct Piece {
        double start;
        double end;
        CIslandOutline* split; ///< null outside every split
    };

    CPartitionLine& LineFor(CIslandOutline* split);
    void StitchPieces(CFillGraph* graph, CGraphRegion* region, std::vector<CPoint2D>& points,
        std::vector<CIslandOutline*>& owners, std::vector<CIslandOutline*>& borders, double y, int edgeA, int edgeB,
        int counted);

    const CSGFillInformation& m_request;
    std::map<CIslandOutline*, std::unique_ptr<CPartitionLine>> m_splitLines;
    int m_crossingRows = 0;
};

} // namespace corvantia
