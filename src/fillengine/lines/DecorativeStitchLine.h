#pragma once

#include "fillengine/lines/PartitionLine.h"
#include "fillengine/regions/graph/FillGraph.h"

#include <vector>

namespace corvantia {

struct BandHit;
struct EdgeStruct;

/// One point of a decorative pattern; its flags travel unchanged to every stitch made from it.
struct StitchPoint {
    CPoint2D p;
    int flags = 0;
};

/// Covers a fill's rows with copies of a decorative pattern laid one stitch length apart, keeps the pattern points
/// inside the region, cuts the pattern where it leaves the region and joins the pieces along the outline.
class CDecorativeStitchLine : public CPartitionLine {
public:
    /// Row codes: a row whose band follows the outline into the regions below, and the two probes.
    static constexpr int kFollowBelow = 32;
    static constexpr int kWholeRowProbe = 64;
    static constexpr int kRowEndProbe = 128;
    static constexpr double kEmptyPatternLength = 60.0;

    /// output is null for the lines of trapunto graphs.
    CDecorativeStitchLine(CStitchFill* output, const CSGFillInformation& request);

    int StitchRow(CFillGraph* graph, CGraphRegion* region, double x0, double x1, double y, int edgeA, int edgeB,
        int counted, int rowCode, const double* yOverride) override;
    int StitchWholeRow(CFillGraph* graph, CGraphRegion* region, double y) override;
    /// The outline point where the row's pattern first enters the region.
    void GetRowEnd(CPoint2D& out, CFillGraph* graph, CGraphRegion* region, int side, double y) override;
    /// Whether the rows carry the pattern; a pattern of fewer than two points leaves them plain rows.
    bool LaysPattern() const { return primaryPattern.size() >= 2; }

    std::vector<StitchPoint> primaryPattern;
    std::vector<StitchPoint> reversePattern;
    double patternLength = kEmptyPatternLength;
    double patternMinX = 0.0;
    double patternMaxX = 0.0;
    double patternMinY = 0.0;
    double patternHeight = 0.0;
    CPoint2D rowEndPoint;
    double decorativeAngle = 0.0;
    /// The way along the outline to the last sewn row's end that the row left unsewn, past its last turn: the
    /// next row's travel goes there anyway, but a fill that ends with the row may still want it.
    std::vector<CFillLinePoint> unsewnRowEnd;

private:
    void ReadPatterns(const CSGFillInformation& request);
    int StitchDecorativeRow(
        CFillGraph* graph, CGraphRegion* region, double x0, double x1, double y, int edgeA, int edgeB, int rowCode);
};

} // namespace corvantia
