#pragma once

#include "generator/recognizer/RecognizedPoint.h"

namespace corvantia {

/// A straight piece of a stitch run: at least two points, the last shared with the next segment of the run.
class CStitchSegment {
public:
    virtual ~CStitchSegment() = default;

    void AddPoint(const CRecognizedPoint& point) { points.push_back(point); }
    int PointCount() const { return static_cast<int>(points.size()); }
    CRecognizedPoint FirstPoint() const { return points.empty() ? CRecognizedPoint{} : points.front(); }
    CRecognizedPoint LastPoint() const { return points.empty() ? CRecognizedPoint{} : points.back(); }
    /// Last point minus first point; the zero vector for an empty segment.
    CPoint2D ChordVector() const;
    /// Distance between the first and the last point; 0 with fewer than two points.
    double ChordLength() const;

    RecognizedPoints points;
    /// 1 when the segment ends with the move of an absorbed short jump.
    std::int32_t isJump = 0;
};

} // namespace corvantia
