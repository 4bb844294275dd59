#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

class COutlineDrawParams;

/// The edge-snap tracer that an outline digitised over a background picture follows: the picture's edge detector.
/// The outline hands it its digitised points; the picture library implements it. Picture points are pixels of
/// the picture, counted from its top left corner.
class CEdgeSnapTracer {
public:
    virtual ~CEdgeSnapTracer() = default;

    /// Design units to picture pixels and back.
    virtual CPoint2D ToPicture(const CPoint2D& design) const = 0;
    virtual CPoint2D ToDesign(const CPoint2D& picture) const = 0;
    /// How far, in picture pixels, a point snaps to an edge at the view's zoom.
    virtual double Radius() const = 0;
    /// The strongest edge pixel near a picture pixel, which becomes the anchor of the trace.
    virtual CPoint2D SnapToEdge(const CPoint2D& picture, double radius) = 0;
    /// Starts a new trace at a design point.
    virtual void BeginTrace(const CPoint2D& design) = 0;
    /// Fixes the path to the cursor, up to a strong edge near the pixel, as a new segment.
    virtual void CommitAt(int x, int y, double radius) = 0;
    /// Follows the edges from the anchor to the pixel; true when a part that stayed put was fixed by itself.
    virtual bool UpdateLivePath(int x, int y) = 0;
    /// Takes back the last segment; false without one.
    virtual bool RemoveLastSegment() = 0;
    /// The traced path in picture pixels, ending at the pixel; without `closing` the trace is emptied.
    virtual std::vector<CPoint2D> CollectPath(int x, int y, double radius, bool closing) = 0;
    /// Traces from the anchor back to the start of the path and fixes that piece.
    virtual void CloseToStart() = 0;
    /// The segments and the live path as the view shows them, in design units.
    virtual std::vector<std::vector<CPoint2D>> DisplayedPieces() const = 0;
    /// Draws the trace so far in the 3-D view, in place of the object being digitised.
    virtual void DrawDigitizeState3d(COutlineDrawParams& params) = 0;
};

} // namespace corvantia
