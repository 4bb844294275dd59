#pragma once

#include "fillengine/segments/BaseSegment.h"

namespace corvantia {

/// The straight mapping of a segment with one side: rows are the lines parallel to the side's chord, one per
/// unit of distance from it, and x runs along the chord.
class CFillSegment : public CBaseSegment {
public:
    void ToSegmentSpace(CPoint2D& p) override;
    void FromSegmentSpace(CPoint2D& p) override;
    void GetRowDirection(CPoint2D& out, const CPoint2D& at) override;
    bool IsSegmentMapping() const override { return true; }
    bool HasStraightRows() const override { return true; }

    double rowSign = 1.0;
    double xOffset = 0.0;
    double sideSign = 1.0;
    double endSign = 1.0;
    CPoint2D chordStart;
    CPoint2D chordEnd;
    CPoint2D unused[2];
    CSegment* owner = nullptr;
};

} // namespace corvantia
