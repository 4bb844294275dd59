#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

/// The fill engine's measured polyline: points with their cumulative length, optional per-point values and
/// break marks. Searches by length or x start from where the last one ended, so walking a curve in order is cheap.
class CSGCurve {
public:
    static constexpr int kBreakKind = 2;

    void Reset();
    void AddPoint(int breakHere, double x, double y, double value);
    /// Throws std::invalid_argument while the curve has no break mark.
    void AddBreakAtEnd();
    /// Appends every point with its length and a break mark at the first and at the last; no values.
    void SetPoints(const std::vector<CPoint2D>& points);

    /// The segment (index of its first point) that holds the length; -1 only for a one-point curve.
    /// A negative hint starts from the last search. Throws std::invalid_argument on an empty curve.
    int FindIndexByLength(int hint, double length);
    int FindIndexByX(double x);
    void PointAtIndexLength(int index, CPoint2D& out, double length);
    void PointAtIndexX(int index, CPoint2D& out, double x);
    void PointAtLength(CPoint2D& out, double length) { PointAtIndexLength(FindIndexByLength(-1, length), out, length); }
    void PointAtX(CPoint2D& out, double x) { PointAtIndexX(FindIndexByX(x), out, x); }
    /// The next point along the curve at about `step` from `start` whose chord stays within `tolerance`
    /// of the curve, never beyond endLength.
    void FindChordStep(CPoint2D& out, double& outLength, CPoint2D start, double startLength, double minStep,
        double step, double tolerance, double endLength);

    double TotalLength() const { return lengths.empty() ? 0.0 : lengths.back(); }
    int GetSize() const { return static_cast<int>(points.size()); }
    const CPoint2D& operator[](int i) const { return points[i]; }

    std::vector<CPoint2D> points;
    int breakCount = 0;
    int pointCount = 0;
    double scale = 1.0; ///< at the last queried position
    int flagWord = 0;
    double value = 0.0; ///< at the last queried position
    int lengthHint = 0;
    int xHint = 0;
    std::vector<double> lengths;
    std::vector<double> scales; ///< optional; nothing here fills it
    std::vector<int> breakIndices;
    std::vector<int> breakKinds;
    std::vector<double> values;

private:
    double ChordDeviation(int from, int to, CPoint2D start, CPoint2D end) const;
    void CheckIndex(int index) const;
    bool PointAtCurveEnd(int index, CPoint2D& out);
};

} // namespace corvantia
