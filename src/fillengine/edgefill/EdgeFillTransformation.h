#pragma once

#include "fillengine/transform/SGCurve.h"
#include "fillengine/transform/SGTransformation.h"

#include <memory>
#include <vector>

namespace corvantia {

class CColumn2Segment;

/// Lays the rows of an edge fill along the edge: the band between two side curves is straightened into a
/// rectangle, the strip, filled with plain rows, and every strip stitch is bent back onto the band.
/// Break mark k of one curve and break mark k of the other are the same place across the band.
class EdgeFillTransformation : public CSGTransformation {
public:
    /// The strip is never shorter or narrower than this.
    static constexpr double kMinStripSize = 5.0;
    /// A curve whose ends lie this close is closed.
    static constexpr double kClosedGap = 0.05;

    EdgeFillTransformation();
    ~EdgeFillTransformation() override;

    /// Measures the band and places the fill's entry and exit at the strip's ends. Throws std::invalid_argument
    /// when either curve has no points.
    void BuildStrip(CPoint2D entry, CPoint2D exit);
    /// A point of the strip (x along it, y across) onto the band.
    void CalcStitch(double& x, double& y) override;
    /// Both side curves end where they start. Throws std::invalid_argument for an empty curve.
    bool IsClosedStrip() const;

    CSGCurve firstCurve;
    CSGCurve secondCurve;
    std::vector<double> markPositions; ///< per break mark, its place along the strip as a fraction
    double markedLength = 0.0;
    double stripStartX = 0.0;
    double stripLength = 0.0;
    double stripStartY = 0.0;
    double stripWidth = 0.0;
    int useMarks = 1;
    double rowSpacing = 4.0;
    /// Set when the rows stitched through a closed strip slant by themselves, one row distance a turn, as the
    /// fill's stitch line does in its slanted-row mode; the strip then adds no climb of its own.
    bool rowsSlanted = false;
    CPoint2D entryInStrip;
    CPoint2D exitInStrip;
    std::vector<std::unique_ptr<CColumn2Segment>> columns;

private:
    bool SameMarks() const;
    double MarkLength(const CSGCurve& curve, int mark) const;
    double AverageWidth();
    CPoint2D PlaceAtEnd(CPoint2D point) const;
};

} // namespace corvantia
