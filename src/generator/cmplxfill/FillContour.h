#pragma once

#include "geometry/points/Point2D.h"

#include <cstdint>
#include <vector>

namespace corvantia {

/// One closed contour of a complex fill, the outer outline or a hole, in the row frame of its outline set
/// (rows horizontal, y upwards). Besides its points it keeps its extremes, its turning vertices and the x
/// positions where it crosses the scan rows and the heights of the set's events.
class CFillContour {
public:
    /// Contours lose the points that lie closer than this to their predecessor before underlays use them.
    static constexpr double kShortStep = 10.0;

    void Rotate(double angle);
    void RemoveShortSteps();
    bool IsClockwise() const;
    /// The local lowest vertices (rows start or split there) and the local highest ones (rows end or merge).
    void FindTurningPoints();
    /// The point of the contour nearest to `point`; a vertex within 5 units of the foot wins over the foot.
    CPoint2D NearestPoint(const CPoint2D& point) const;
    double SegmentXAt(std::size_t index, double y) const;
    /// Crossings with the scan rows `step` apart from the contour's bottom row, and with each event height.
    /// Empties `eventHeights` when a height is crossed an odd number of times.
    void BuildCrossings(double step, std::vector<double>& eventHeights);
    void SortCrossings();
    /// Appends the crossings to the set's lists: rows from `firstRow` (the contour's bottom row in the set).
    void CopyCrossingsTo(std::vector<std::vector<double>>& rows, std::vector<std::vector<double>>& events) const;
    /// Removes the part of the contour below `y`.
    void ClipBelow(double y);
    /// The sum of signed crossings of the ray from `point` towards +x; `onEdge` is set when it lies on an edge.
    int RayCrossings(const CPoint2D& point, bool& onEdge) const;
    /// The same over the listed edges only (edge i runs from point i - 1 to point i).
    int RayCrossings(const CPoint2D& point, bool& onEdge, const std::vector<std::uint32_t>& edges) const;
    void UpdateExtremes();

    std::vector<CPoint2D> points;
    CPoint2D topPoint;
    CPoint2D bottomPoint;
    CPoint2D leftPoint;
    CPoint2D rightPoint;
    int topRowIndex = 0;
    int bottomRowIndex = 0;
    int clockwise = 0;
    std::vector<std::vector<double>> rowCrossings;
    std::vector<std::vector<double>> eventCrossings;
    std::vector<CPoint2D> openingVertices;
    std::vector<CPoint2D> closingVertices;

private:
    double SignedAreaSum() const;
    void AddEventCrossings(double height, std::vector<double>& crossings) const;
    void FixOddRow(std::size_t row);
};

} // namespace corvantia
