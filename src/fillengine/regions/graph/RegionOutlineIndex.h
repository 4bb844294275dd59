#pragma once

#include "geometry/points/Point2D.h"

#include <optional>
#include <vector>

namespace corvantia {

/// The design-space outlines of a graph's regions, sorted once into horizontal bands, so that a stitch can be
/// tested against all of them without walking every region. The regions tile the fill: a point lies inside the
/// fill when it lies inside one of them.
class CRegionOutlineIndex {
public:
    /// Takes one closed outline per region (the last point repeats the first).
    explicit CRegionOutlineIndex(const std::vector<std::vector<CPoint2D>>& outlines);

    bool Empty() const { return m_bands.empty(); }
    /// How far the point lies outside every region: 0 inside one, else its distance to the nearest outline, but
    /// never more than `reach` (which is also the answer when no outline lies within reach).
    double Outside(const CPoint2D& p, double reach) const;
    /// Whether the straight line from a to b meets any outline segment.
    bool MeetsOutline(const CPoint2D& a, const CPoint2D& b) const;

    /// Where a straight line passes through an outline: at `t` of the way along it, through the segment that
    /// starts at point `edge` of outline `outline`.
    struct Crossing {
        double t;
        int outline;
        int edge;
    };
    /// The places where the straight line from a to b passes through an outline, in order from a. The line's
    /// own ends do not count, and a line through an outline point counts once.
    std::vector<Crossing> Crossings(const CPoint2D& a, const CPoint2D& b) const;
    /// The outline segment nearest the point within `reach`, as a crossing at `t`; none beyond reach.
    std::optional<Crossing> NearestSegment(const CPoint2D& p, double reach, double t) const;
    /// One of the closed outlines the index was made from.
    const std::vector<CPoint2D>& Outline(int outline) const { return m_outlines[static_cast<std::size_t>(outline)]; }

private:
    struct Segment {
        CPoint2D from;
        CPoint2D to;
        int region;
        int edge;
        double minX;
        double maxX;
        double minY;
        double maxY;
    };

    bool Inside(const CPoint2D& p) const;
    int BandOf(double y) const;

    double m_top = 0.0;
    /// Segments by band; within a band, the segments of one region follow each other.
    std::vector<std::vector<Segment>> m_bands;
    std::vector<std::vector<CPoint2D>> m_outlines;
};

} // namespace corvantia
