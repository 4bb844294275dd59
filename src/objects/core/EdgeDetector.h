#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

class COutlineDrawParams;

/// The edge tracer that follows the edges of a picture while an outline is digitised over it. Design
/// objects offer every digitised point to it first; the picture import implements it.
class CImageEdgeDetector {
public:
    virtual ~CImageEdgeDetector() = default;

    /// Design units to picture coordinates and back.
    virtual CPoint2D ToPicture(const CPoint2D& design) const = 0;
    virtual CPoint2D ToDesign(const CPoint2D& picture) const = 0;
    /// How far, in picture units, a point snaps to an edge.
    virtual double Radius() const = 0;
    /// The nearest edge point within the radius, or the point itself.
    virtual CPoint2D SnapToEdge(const CPoint2D& picture, double radius) const = 0;
    /// Adds an anchor of the trace at a picture point.
    virtual void AddTracePoint(const CPoint2D& picture, double radius) = 0;
    /// Whether a traced path leads from the last anchor to the picture point.
    virtual bool TraceTo(const CPoint2D& picture) = 0;
    /// The traced points in picture coordinates, the last one left out when asked.
    virtual std::vector<CPoint2D> GetTracedPoints(double radius, bool leaveOutLast) const = 0;
    /// Joins the trace back to its start.
    virtual void CloseTrace() = 0;
    /// Draws the trace so far in the 3-D view, in place of the object being digitised.
    virtual void DrawDigitizeState3d(COutlineDrawParams& params) = 0;
};

} // namespace corvantia
