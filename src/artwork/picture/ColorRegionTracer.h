#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/transform/AffineTransformation.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia {

class COutlineGroup;
class CPrjDefaults;

/// Turns the areas of one colour in a grid of 32-bit cells into fills: every 8-connected area becomes an
/// outline group whose first outline walks round the area and whose further outlines follow the holes inside
/// it. The tracer writes markers into the cells, so that one grid serves several colours in turn: markers are
/// never taken for a colour.
class CColorRegionTracer {
public:
    /// The first area's marker; each further area takes the next value, and its holes the value 239 below.
    static constexpr std::uint32_t kFirstAreaMarker = 0xFFABCDEF;
    static constexpr std::uint32_t kHoleMarkerDistance = 239;
    /// The cells a border walk has passed over.
    static constexpr std::uint32_t kBorderMarker = 0xFF000CDE;

    CColorRegionTracer();
    ~CColorRegionTracer();
    CColorRegionTracer(const CColorRegionTracer&) = delete;
    CColorRegionTracer& operator=(const CColorRegionTracer&) = delete;

    /// The grid, row by row from the top: cell (x, y) at x + y * width. Not owned; it must outlive the tracing.
    void SetCells(std::uint32_t* cells, int width, int height);
    /// The value to trace; its low 24 bits (0x00BBGGRR) are the groups' colour.
    void SetColour(std::uint32_t colour) { m_colour = colour; }
    /// Given to every group as it is made; not owned.
    void SetDefaults(const CPrjDefaults* defaults) { m_pDefaults = defaults; }
    /// From cells to design units.
    void SetTransformation(const CAffineTransformation& transformation) { m_transformation = transformation; }

    /// Makes one group for every area of the colour, the areas found row by row from the top.
    void TraceRegions();
    /// The groups made so far, in the order they were made; the caller takes them.
    std::vector<std::unique_ptr<COutlineGroup>> TakeGroups() { return std::move(m_groups); }

    /// Fills the area around (x, y), which takes `newValue`: without `complement` the 8-connected cells equal
    /// to `value`; with it the cells equal to neither `value` nor `newValue` nor a non-zero `stopValue`. True
    /// when a cell reached, or a place outside the grid beside one for a watch value of 0, equals `watchValue`.
    bool FloodFill(int x, int y, std::uint32_t value, std::uint32_t newValue, bool complement,
        std::uint32_t watchValue = 0, std::uint32_t stopValue = 0);
    /// Walks a border from (x, y), looking round from the direction after `startDirection`: with `outer` over
    /// the cells round the area of `value`, else over the area's own cells along a hole. The walked cells take
    /// the marker, and the walk's corners become an outline of the current group.
    void TraceBoundary(int x, int y, int startDirection, std::uint32_t value, bool outer, std::uint32_t marker);

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    std::uint32_t& Cell(int x, int y) { return m_cells[static_cast<std::size_t>(y) * m_width + x]; }
    /// The first cell of the colour, from the top row down and each row from the right, whose right neighbour
    /// is outside or differs; false when there is none.
    bool FindArea(int& x, int& y);
    /// The first cell, from the top row down and each row from the left, that is none of the area's markers and
    /// lies under a cell of the area; false when there is none.
    bool FindHole(std::uint32_t area, int& x, int& y);
    void AddBorderOutline();

    std::uint32_t* m_cells = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::uint32_t m_colour = 0;
    std::vector<std::unique_ptr<COutlineGroup>> m_groups;
    COutlineGroup* m_pCurrentGroup = nullptr;
    const CPrjDefaults* m_pDefaults = nullptr;
    std::vector<IntPoint> m_border;
    CAffineTransformation m_transformation;
};

} // namespace corvantia
