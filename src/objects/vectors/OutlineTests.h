#pragma once

#include "geometry/points/Point2D.h"
#include "stitches/points/DigitizePoint.h"
#include "stitches/points/DigitizePointList.h"

#include <cstdint>
#include <vector>

namespace corvantia {

class COutlines;
class CGeneralTransformation;

/// One edge of an outline, start and end in the outline's order.
struct EdgeBins {
    CPoint2D start;
    CPoint2D end;
};

/// Fill rules of the crossing tests: any non-zero sum, or an odd sum.
namespace FillRule {
inline constexpr int kNonZero = 0;
inline constexpr int kOddEven = 1;
} // namespace FillRule

/// The signed crossing of the horizontal ray to the right of `point` with the edge from a to b: +1 for an
/// edge rising past the point, -1 for one falling past it, 0 otherwise. An edge that only touches the ray
/// with its lower end counts, one that touches it with its upper end does not, so a shared vertex counts once.
int EdgeCrossing(const CPoint2D& point, const CPoint2D& a, const CPoint2D& b);

/// The crossing sum under `rule` as an inside answer (non-zero is inside).
int ApplyFillRule(int crossings, int rule);

/// What the contour test can answer beyond inside or outside.
struct ContourQuery {
    /// Contour left out of the test, -1 for none.
    int skipContour = -1;
    /// Receives the enclosing contour: among those crossed an odd number of times, the one whose last
    /// counted crossing lies nearest the point; -1 when none.
    int* nearestContour = nullptr;
    /// When given, only contours whose entry is 0 may be answered as the enclosing one.
    const std::vector<int>* contourFlags = nullptr;
    /// Receives the least distance from the point to any crossing, the largest double when none.
    double* nearestDistance = nullptr;
};

/// Crossing test of a point against an array split into contours at points that start an outline.
int PointInContours(const DigitizePtArray& points, const CPoint2D& point, int rule, const ContourQuery& query = {});

/// Whether a point lies in the rectangle between x0..x1 and y0..y1, the bounds in either order.
bool PointInDoubleRect(double x0, double x1, double y0, double y1, double x, double y);

/// The two 16-bit running sums of an outline checksum.
struct ChecksumSums {
    std::uint16_t sum1 = 0;
    std::uint16_t sum2 = 0;
};

/// How the checksum mixes each point into its sums.
enum class ChecksumMode : int { Additive = 0, Fletcher = 1 };

/// A 32-bit checksum of a point list with the Bezier handles that `object` keeps for its points, so that any
/// change of a position by a tenth of a unit or of a kind changes it. The relative form sums the steps from
/// point to point. `sums` carries running sums in and out across several lists.
std::uint32_t ComputeOutlineChecksum(bool relative, const DigitizePointList& list, ChecksumSums* sums,
    ChecksumMode mode, COutlines* object, const CGeneralTransformation* transformation);

} // namespace corvantia
