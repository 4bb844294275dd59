/*
 * Measures a segment by its two end points alone, so inner points affect neither the chord vector
 * nor its length.
 */
#include "generator/recognizer/StitchSegment.h"

namespace corvantia {

CPoint2D CStitchSegment::ChordVector() const
{
    if (points.empty())
        return {};
    return points.back().Position() - points.front().Position();
}

double CStitchSegment::ChordLength() const
{
    if (points.size() < 2)
        return 0.0;
    return points.front().Position().Distance(points.back().Position());
}

} // namespace corvantia
