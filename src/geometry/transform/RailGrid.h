#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/points/Rect2D.h"
#include "geometry/points/Vector3.h"
#include "geometry/transform/AffineTransformation.h"

#include <vector>

namespace corvantia {

/// A grid of two rails with a common parametrisation: a rectangle mapped onto the band between them. The first
/// rail takes the rectangle's top edge (v = 0), the second its bottom edge (v = 1), and a point in between is
/// found on the line joining the two rails at its position along them.
///
/// A rail point may carry a weight in z: with a depth the rails stand in perspective, and mapped points are
/// divided by their interpolated weight. Lookups remember the last segment they found, so one grid must not be
/// used by two threads at once.
class CTransformation {
public:
    /// A rail point with its homogeneous weight (0 for flat rails).
    struct DPoint {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        friend bool operator==(const DPoint&, const DPoint&) = default;
    };

    /// One rail: its points, the indices of points that must meet their partners on the other rail, and the
    /// parameters that place every point along the rail.
    class GuideCurve {
    public:
        std::vector<DPoint> points;
        std::vector<int> corners;
        /// Arc length, or in coordinate mode the coordinate span.
        double length = 0.0;
        /// One per point: the distance along the rail from the first point (the weight difference counts), or
        /// in coordinate mode the point's coordinate less the first point's.
        std::vector<double> params;
        /// One per corner: its normalised position, common to both rails.
        std::vector<double> keys;
        /// The segment of the last lookup; -1 when none is cached.
        mutable int cachedSegment = -1;

        /// Computes the point parameters and the length; `vertical` takes the y coordinate in coordinate mode.
        void ComputeParams(bool coordinateMode, bool vertical);
        /// The point at a normalised position; positions outside [0, 1] extend the end segments.
        DPoint PointAt(double t) const;
        /// The segment k whose parameters enclose c, searched outward from the cached segment.
        int FindSegment(double c) const;
        /// The parameter of the point that corner i names; throws std::invalid_argument for a bad index.
        double CornerParam(int i) const;
    };

    virtual ~CTransformation() = default;

    /// Resets the lookup caches and computes both rails' parameters, the weight range and, when the rails have
    /// the same number of corners, the common corner positions.
    void Prepare();

    /// Maps a point of the rectangle into the band; `position` and `normal`, when given, receive the point in
    /// space and the surface normal there. Degenerate rectangles or rails leave the point unchanged.
    void TransformPointEx(CPoint2D& point, Vector3* position, Vector3* normal) const;
    /// Finds the rectangle point that maps onto `point`; answers whether it lies inside the band.
    bool InverseTransform(CPoint2D& point) const;
    /// The forward and inverse mappings on whole-unit points, each result rounded as floor(v + 0.5).
    void TransformIntPoint(IntPoint& point) const;
    bool InverseTransformIntPoint(IntPoint& point) const;

    /// Whether the rectangle and both rails allow a mapping.
    bool CanMap() const;

    // Switches: exponents applied, rails exchanged, rails along y, parameters from a coordinate.
    bool m_bPowerMode = false;
    bool m_bSwapRails = false;
    bool m_bVerticalRails = false;
    bool m_bCoordinateMode = false;
    double m_dExponentX = 1.0;
    double m_dExponentY = 1.0;
    GuideCurve m_first;
    GuideCurve m_second;
    CRect2D m_rect;
    /// Forward mappings run the inverse search.
    bool m_bInverted = false;
    /// 0 for flat rails; otherwise mapped points are divided by their weight and multiplied by it.
    double m_dDepth = 0.0;
    /// The weight range of both rails, found by Prepare; kept for the owner.
    double m_dMinWeight = 0.0;
    double m_dMaxWeight = 0.0;
    /// Kept for the owner; the mapping does not read them.
    double m_dExtraA = 0.0;
    double m_dExtraB = 1.0;
    /// Applied after the perspective division of forward mappings.
    CAffineTransformation m_resultMap;
    /// Applied before the inverse search when the depth is positive.
    CAffineTransformation m_searchMap;

private:
    /// A rail point seen in the plane: projected by its weight when the grid has a positive depth.
    CPoint2D Projected(const DPoint& p) const;
    /// The across fraction of perspective rails, corrected for the weights of the rail points a and b.
    double PerspectiveFraction(const DPoint& a, const DPoint& b, double fraction) const;
};

} // namespace corvantia
