#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

class CColumnGenerator;
class CPointRegion;

/// The rungs of one stitching run of a column that has a clip region. At the end of the run every rung is
/// clipped against the region and stitched: whole, shortened, piece by piece where the region divides it,
/// or replaced by a running stitch through the midpoints of rungs that the region swallows. Near the
/// region's borders the clipping is eased over a few rungs so that the satin does not end in a hard step.
class CRungList {
public:
    CRungList(double margin, const CPointRegion& region, double columnSpacing);
    virtual ~CRungList();

    /// `shortSide` 0 for a full rung, -1 for a short stitch that ends before side A, else before side B.
    void AddRung(CPoint2D a, CPoint2D b, int shortSide, CPoint2D shortPoint);
    void Reset();
    void Flush(CColumnGenerator& generator);

    struct Record {
        CPoint2D a;
        CPoint2D b;
        double start = 0.0;
        double end = 1.0;
        /// Pairs of fractions of the rung that lie outside the region.
        std::vector<double> intervals;
        int shortSide = 0;
        CPoint2D shortPoint;
        std::vector<int> splitIndices;
        bool divided = false;
    };

    const std::vector<Record>& Records() const { return m_rungs; }

private:
    void FindOutsideIntervals(Record& record) const;
    void FindSplitIndices(Record& record) const;
    void AdjustIntervalEnds(Record& record, const Record* previous, bool useNextEnd, bool usePreviousStart) const;
    void Ease(bool forwards);
    void StitchCollectedRun(std::vector<CPoint2D>& midpoints, CColumnGenerator& generator);
    std::size_t StitchSplitRungs(CColumnGenerator& generator, std::size_t first);
    void StitchPiece(CColumnGenerator& generator, const CPoint2D& from, const CPoint2D& to);

    double m_margin;
    std::vector<Record> m_rungs;
    const CPointRegion& m_region;
    int m_easingCount = 0;
    bool m_firstRung = false;
    CPoint2D m_previousA;
    CPoint2D m_previousB;
};

} // namespace corvantia
