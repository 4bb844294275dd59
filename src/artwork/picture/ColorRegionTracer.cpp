/*
 * Turns each connected area of one colour in the grid into a group of outlines. TraceRegions
 * drives it: FindArea picks a start cell, FloodFill gives the area its own marker and
 * TraceBoundary walks round it; then FindHole, FloodFill and TraceBoundary repeat for the regions
 * inside. The grid is the shared state: each step recognises the work of earlier ones by the
 * markers they left, so the order matters. TraceBoundary collects corners in m_border, and
 * AddBorderOutline turns them into a child of m_pCurrentGroup.
 */
#include "artwork/picture/ColorRegionTracer.h"

#include "colors/ColorInfo.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "stitches/points/PointKinds.h"

#include <array>
#include <deque>

namespace corvantia {
namespace {

/// The neighbours of a cell in the order the border walk looks round, y growing downwards.
constexpr std::array<IntPoint, 8> kDirections{{{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}}};
constexpr int kDirectionCount = static_cast<int>(kDirections.size());
// Opposite directions lie half the table apart, so adding this to a step's index gives the way
// back: 2 is (-1, -1) and 6 is (1, 1). Reordering the table must keep this.
constexpr int kReverse = kDirectionCount / 2;
constexpr std::uint32_t kColourBits = 0x00FFFFFF;
/// The direction the outer walk starts looking from (towards the area) and the hole walk's.
constexpr int kOuterStartDirection = 1;
constexpr int kHoleStartDirection = 5;

// The remainder of a negative number is negative or zero in C++, hence the second addition: -1
// gives 7, and 9 gives 1.
int Wrap(int direction)
{
    return ((direction % kDirectionCount) + kDirectionCount) % kDirectionCount;
}

} // namespace

CColorRegionTracer::CColorRegionTracer() = default;
CColorRegionTracer::~CColorRegionTracer() = default;

void CColorRegionTracer::SetCells(std::uint32_t* cells, int width, int height)
{
    m_cells = cells;
    // Without cells the size is zero, so Inside refuses every position and no cell is read through
    // the null pointer.
    m_width = cells ? width : 0;
    m_height = cells ? height : 0;
}

bool CColorRegionTracer::FindArea(int& x, int& y)
{
    // The hit is the rightmost cell of the topmost row that still holds the colour. Nothing of its
    // area lies above it or to its right in that row, so the cell at x + 1 is outside the area and
    // not in one of its holes.
    for (y = 0; y < m_height; ++y)
        for (x = m_width - 1; x >= 0; --x)
            if (Cell(x, y) == m_colour && (x + 1 == m_width || Cell(x + 1, y) != m_colour))
                return true;
    return false;
}

bool CColorRegionTracer::FindHole(std::uint32_t area, int& x, int& y)
{
    const std::uint32_t hole = area - kHoleMarkerDistance;
    // Row 0 has no row above it to compare with, so the search starts at row 1.
    for (y = 1; y < m_height; ++y)
        for (x = 0; x < m_width; ++x) {
            const std::uint32_t value = Cell(x, y);
            if (value != area && value != kBorderMarker && value != hole && Cell(x, y - 1) == area)
                return true;
        }
    return false;
}

void CColorRegionTracer::TraceRegions()
{
    if (!m_cells)
        return;
    std::uint32_t area = kFirstAreaMarker;
    int x = 0;
    int y = 0;
    while (FindArea(x, y)) {
        auto group = std::make_unique<COutlineGroup>(m_pDefaults);
        CColorInfo colour = group->GetColorInfoCopy();
        colour.m_nColor = static_cast<std::int32_t>(m_colour & kColourBits);
        group->SetColorInfo(&colour, 0);
        // The raw pointer is taken before the group moves into the vector. It stays valid when the
        // vector grows, because only the owning pointers move.
        m_pCurrentGroup = group.get();
        m_groups.push_back(std::move(group));

        // This replaces the colour throughout the area, so FindArea cannot return it again and the
        // outer loop comes to an end.
        FloodFill(x, y, m_colour, area, false);
        TraceBoundary(x + 1, y, kOuterStartDirection, area, true, kBorderMarker);

        const std::uint32_t hole = area - kHoleMarkerDistance;
        int hx = 0;
        int hy = 0;
        // FloodFill gives at least the start cell the hole marker, open region or not, so FindHole
        // does not return the same cell twice and this loop ends too.
        while (FindHole(area, hx, hy)) {
            // A region that reaches the walked border round the area is open to the outside: no hole.
            if (!FloodFill(hx, hy, area, hole, true, kBorderMarker, m_colour))
                TraceBoundary(hx, hy - 1, kHoleStartDirection, area, false, kBorderMarker);
        }
        ++area;
    }
    m_pCurrentGroup = nullptr;
}

bool CColorRegionTracer::FloodFill(int x, int y, std::uint32_t value, std::uint32_t newValue, bool complement,
    std::uint32_t watchValue, std::uint32_t stopValue)
{
    bool met = false;
    const auto watch = [&](int px, int py) {
        if (watchValue == 0 && !Inside(px, py))
            met = true;
        else if (watchValue != 0 && Inside(px, py) && Cell(px, py) == watchValue)
            met = true;
    };
    const auto fills = [&](int px, int py) {
        if (!Inside(px, py))
            return false;
        const std::uint32_t cell = Cell(px, py);
        if (!complement)
            return cell == value;
        // The stop value keeps cells of the traced colour that have no marker yet. Without it, a
        // separate area lying inside a hole would be overwritten and FindArea would miss it.
        return cell != value && cell != newValue && (stopValue == 0 || cell != stopValue);
    };
    watch(x, y);
    if (!Inside(x, y))
        return met;
    // Every cell takes its new value before it is queued, so none is queued twice.
    Cell(x, y) = newValue;
    std::deque<IntPoint> queue{{x, y}};
    while (!queue.empty()) {
        const IntPoint at = queue.front();
        queue.pop_front();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0)
                    continue;
                const int nx = at.x + dx;
                const int ny = at.y + dy;
                // The watch must look before the fill writes: a complement fill also takes border
                // cells, and their marker would be gone afterwards.
                watch(nx, ny);
                if (fills(nx, ny)) {
                    Cell(nx, ny) = newValue;
                    queue.push_back({nx, ny});
                }
            }
    }
    return met;
}

// For an area of the single cell (2, 2) the outer walk starts at (3, 2), looks first in direction
// 2 and goes by (2, 1), (1, 2) and (2, 3) back to the start. Each step changes direction, so these
// four places are the corners.
void CColorRegionTracer::TraceBoundary(
    int x, int y, int startDirection, std::uint32_t value, bool outer, std::uint32_t marker)
{
    m_border.clear();
    const IntPoint start{x, y};
    if (Inside(x, y))
        Cell(x, y) = marker;
    const auto acceptable = [&](int px, int py) {
        if (outer)
            return !Inside(px, py) || Cell(px, py) != value;
        return Inside(px, py) && (Cell(px, py) == value || Cell(px, py) == marker);
    };
    IntPoint current = start;
    int searchStart = Wrap(startDirection);
    // Each step turns the walk at most once round its cell; a walk longer than twice the cells can only
    // circle, so the count bounds it.
    const std::size_t limit = 2 * static_cast<std::size_t>(m_width + 2) * static_cast<std::size_t>(m_height + 2);
    for (std::size_t steps = 0; steps < limit; ++steps) {
        int taken = -1;
        for (int k = 1; k <= kDirectionCount; ++k) {
            const int direction = Wrap(searchStart + k);
            if (acceptable(current.x + kDirections[direction].x, current.y + kDirections[direction].y)) {
                taken = direction;
                break;
            }
        }
        if (taken < 0)
            break;
        const IntPoint next{current.x + kDirections[taken].x, current.y + kDirections[taken].y};
        const bool ends = next == start || !Inside(next.x, next.y);
        if (!ends)
            Cell(next.x, next.y) = marker;
        const int nextSearchStart = Wrap(taken + kReverse);
        // The search start is the way back from the last step, so it stays equal as long as the
        // walk goes straight on. Only places where the direction changes are kept.
        if (nextSearchStart != searchStart)
            m_border.push_back(current);
        searchStart = nextSearchStart;
        current = next;
        if (ends)
            break;
    }
    AddBorderOutline();
}

void CColorRegionTracer::AddBorderOutline()
{
    // Outside TraceRegions there is no current group; the walk then still marks its cells but
    // makes no outline.
    if (!m_pCurrentGroup || m_border.empty())
        return;
    auto outline = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
    for (const IntPoint& corner : m_border) {
        CPoint2D point(corner.x, corner.y);
        m_transformation.TransformPoint(point);
        outline->MainPoints().Append(point, PointKind::Corner);
    }
    outline->m_bClosed = 1;
    // The outline is computed before it is handed over, since the pointer is empty after the move;
    // the group follows once it has the new child.
    outline->CalcWireframeAt({}, 4);
    m_pCurrentGroup->AddChild(std::move(outline));
    m_pCurrentGroup->CalcWireframeAt({}, 4);
}

} // namespace corvantia
