#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

class DigitizePt;

/// A column's stitch spacing along its length: piecewise linear through (position, spacing) points, the
/// position a fraction of the column length, continued linearly beyond both ends.
class CDensityProfile {
public:
    /// Appends the list's points, positions given in percent; true when the profile then has two points or more.
    bool LoadFromPoints(const std::vector<DigitizePt>& points);
    void Append(const CPoint2D& point) { m_points.push_back(point); }

    double ValueAt(double position);
    void GetRange(double& smallest, double& largest) const;
    int FindProfileSegment(double position, int& lastSegment) const;
    int PointCount() const { return static_cast<int>(m_points.size()); }

private:
    std::vector<CPoint2D> m_points;
    int m_lastSegment = 0;
};

} // namespace corvantia
