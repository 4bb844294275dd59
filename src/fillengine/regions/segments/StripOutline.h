#pragma once

#include "geometry/points/Point2D.h"

#include <cstddef>
#include <vector>

namespace corvantia {

/// A closed outline in strip space, its edges sorted into bands of height so that a point or an edge of another
/// outline is tested against the few edges near it rather than all of them.
class CStripOutline {
public:
    explicit CStripOutline(std::vector<CPoint2D> points);

    /// Fewer than three points enclose nothing.
    bool Encloses() const { return m_points.size() >= 3; }
    const CPoint2D& Low() const { return m_low; }
    const CPoint2D& High() const { return m_high; }
    /// Whether the two outlines' bounding boxes share more than an edge.
    bool BoxesMeet(const CStripOutline& other) const;

    /// Whether the point lies inside (even-odd) and farther than `depth` from every edge.
    bool HoldsDeeply(const CPoint2D& p, double depth) const;
    /// Whether the point lies inside or within `reach` of an edge.
    bool Reaches(const CPoint2D& p, double reach) const;
    /// How far the point lies from the outline when outside it, and the nearest place on the outline; 0 inside.
    double DistanceTo(const CPoint2D& p, CPoint2D& nearest) const;
    /// Whether the outline reaches farther than `depth` into the other: a corner does, or the middle of a stretch
    /// of an edge between two places where it crosses the other's outline. Two strips that cross like an X have
    /// no corner inside each other, but each one's edges run through the other.
    bool ReachesInto(const CStripOutline& other, double depth) const;

private:
    bool Holds(const CPoint2D& p) const;
    std::size_t BandOf(double y) const;
    /// Calls `visit` with the index of every edge whose height range meets [fromY, toY]; an edge that spans
    /// several bands may be visited more than once.
    template <class Visit> void ForEdgesNear(double fromY, double toY, Visit&& visit) const;
    /// The edge parameters along a-b at which it crosses this outline, in order.
    std::vector<double> CrossingsAlong(const CPoint2D& a, const CPoint2D& b) const;

    std::vector<CPoint2D> m_points;
    CPoint2D m_low;
    CPoint2D m_high;
    double m_bandHeight = 0.0;
    std::vector<std::vector<std::size_t>> m_bands;
};

/// Whether two strips overlap: either reaches farther than `depth` into the other.
bool StripsOverlap(const CStripOutline& a, const CStripOutline& b, double depth);

} // namespace corvantia
