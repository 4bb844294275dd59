#pragma once

#include "geometry/points/Point2D.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace corvantia {

/// The design-space outlines of a graph's regions, sorted once into horizontal bands, so that a stitch can be
/// tested against all of them without walking every region. The regions tile the fill: a point lies inside the
/// fill when it lies inside one of them.
class CRegionOutlineIndex {
public:
    /// Takes one closed outline per region (the last point repeats the first).
    explicit CRegionOutlineIndex(std::vector<std::vector<CPoint2D>> outlines);

    bool Empty() const { return m_bandStarts.empty(); }
    /// How far the point lies outside every region: 0 inside one, else its distance to the nearest outline, but
    /// never more than `reach` (which is also the answer when no outline lies within reach).
    double Outside(const CPoint2D& p, double reach) const;
    /// Whether the point lies farther than `distance` from the box round the outlines, by more than a rounding:
    /// then it lies farther than that from every outline segment too.
    bool BeyondBounds(const CPoint2D& p, double distance) const;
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
    /// The same among the segments of one outline.
    std::optional<Crossing> NearestSegmentOf(int outline, const CPoint2D& p, double reach, double t) const;
    /// One of the closed outlines the index was made from.
    const std::vector<CPoint2D>& Outline(int outline) const { return m_outlines[static_cast<std::size_t>(outline)]; }
    const std::vector<std::vector<CPoint2D>>& Outlines() const { return m_outlines; }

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
    /// The height of one band of segments.
    static constexpr double kBandHeight = 4.0;

    int BandOf(double y) const { return static_cast<int>(std::floor((y - m_top) / kBandHeight)); }
    int BandCount() const { return static_cast<int>(m_bandStarts.size()) - 1; }
    /// Where a band's stretch of the segment arrays begins and ends.
    std::pair<std::size_t, std::size_t> Stretch(int band) const
    {
        const auto b = static_cast<std::size_t>(band);
        return {m_bandStarts[b], m_bandStarts[b + 1]};
    }
    /// A band's segments, by their place in `m_segments`; within a band, the segments of one region follow each
    /// other.
    std::span<const std::uint32_t> Band(int band) const;
    /// Calls `visit` with every segment whose bounds meet the box, until it answers true; a segment that spans
    /// several bands may be visited once for each.
    template <class Visit> void VisitOverlapping(double minX, double maxX, double minY, double maxY, Visit visit) const;

    double m_top = 0.0;
    /// The corners of the box round every outline point.
    CPoint2D m_low;
    CPoint2D m_high;
    /// Every outline segment once, in order along the outlines.
    std::vector<Segment> m_segments;
    /// Where each band's stretch of `m_bandSegments` and `m_byLeft` begins, with their end last; empty without
    /// segments.
    std::vector<std::size_t> m_bandStarts;
    /// The segments of each band, by their place in `m_segments`.
    std::vector<std::uint32_t> m_bandSegments;
    /// The same stretches, each sorted from the leftmost start rightwards, with the farthest right that a segment
    /// or any before it in its band reaches: one search finds where a span in x can first meet one.
    std::vector<std::uint32_t> m_byLeft;
    std::vector<double> m_reach;
    std::vector<std::vector<CPoint2D>> m_outlines;
};

} // namespace corvantia
