// Tracing the regions of every reduced colour along the cracks between pixel cells. Cell (x, y) stands for pixel
// (x - 1, y - 1); the cells round the picture count as no colour, so every boundary closes.
#include "interpreter/picture/ImageInterpreter.h"

#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/processor/OutlineProcessor.h"

#include <array>

namespace corvantia::interpreter {

namespace {

constexpr std::int8_t kUnmarked = 0;
constexpr std::int8_t kBoundary = 1;
constexpr std::int8_t kFollowed = 2;
constexpr std::int8_t kOverlapOnly = 1;
constexpr std::int8_t kOwnColour = 2;
constexpr std::int8_t kInside = 8;
/// A contour of this many edges or fewer (a pixel, two or three pixels, a 2 x 2 square) is too small to keep.
constexpr int kLargestDroppedContour = 8;
/// `enclosed` of traced outlines.
constexpr int kOuterBoundary = 0;
constexpr int kOverlapHole = 2;
constexpr int kHole = 3;

} // namespace

void CImageInterpreter::AllocateGrids()
{
    const auto colours = static_cast<std::size_t>(m_nColours);
    m_pCells.assign(colours * static_cast<std::size_t>(m_nWidth + 2) * static_cast<std::size_t>(m_nHeight + 2), {});
    m_pEdges.assign(
        colours * static_cast<std::size_t>(m_nWidth + 3) * static_cast<std::size_t>(2 * m_nHeight + 5), kUnmarked);
}

void CImageInterpreter::FreeGrids()
{
    m_pCells.clear();
    m_pCells.shrink_to_fit();
    m_pEdges.clear();
    m_pEdges.shrink_to_fit();
}

CImageInterpreter::TraceCell& CImageInterpreter::CellAt(int colour, int x, int y)
{
    const auto columns = static_cast<std::size_t>(m_nWidth + 2);
    const auto rows = static_cast<std::size_t>(m_nHeight + 2);
    return m_pCells[(static_cast<std::size_t>(colour) * rows + static_cast<std::size_t>(y)) * columns
        + static_cast<std::size_t>(x)];
}

std::int8_t CImageInterpreter::EdgeMark(int colour, int x, int r) const
{
    if (x < -1 || x > m_nWidth + 1 || r < -1 || r > 2 * m_nHeight + 3)
        return kUnmarked;
    const auto columns = static_cast<std::size_t>(m_nWidth + 3);
    const auto rows = static_cast<std::size_t>(2 * m_nHeight + 5);
    return m_pEdges[(static_cast<std::size_t>(colour) * rows + static_cast<std::size_t>(r + 1)) * columns
        + static_cast<std::size_t>(x + 1)];
}

void CImageInterpreter::SetEdgeMark(int colour, int x, int r, std::int8_t mark)
{
    const auto columns = static_cast<std::size_t>(m_nWidth + 3);
    const auto rows = static_cast<std::size_t>(2 * m_nHeight + 5);
    m_pEdges[(static_cast<std::size_t>(colour) * rows + static_cast<std::size_t>(r + 1)) * columns
        + static_cast<std::size_t>(x + 1)]
        = mark;
}

void CImageInterpreter::FillCells()
{
    for (int y = 1; y <= m_nHeight; ++y)
        for (int x = 1; x <= m_nWidth; ++x)
            for (int colour = 0; colour < m_nColours; ++colour) {
                int overlap = 0;
                if (m_Image.GetPixelLayer(x + 1, y + 1, colour, overlap) != colour)
                    continue;
                TraceCell& cell = CellAt(colour, x, y);
                cell.value = static_cast<std::int8_t>(cell.value + kInside);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx != 0 || dy != 0) {
                            TraceCell& neighbour = CellAt(colour, x + dx, y + dy);
                            neighbour.value = static_cast<std::int8_t>(neighbour.value - 1);
                        }
                cell.kind = overlap != 0 ? kOverlapOnly : kOwnColour;
            }
}

void CImageInterpreter::MarkEdges(int colour)
{
    for (int y = 0; y <= m_nHeight + 1; ++y)
        for (int x = 0; x <= m_nWidth + 1; ++x) {
            const int v = CellAt(colour, x, y).value;
            if (v == 0)
                continue;
            // The sign changes exactly between a cell of the region and one outside it.
            if (x > 0 && CellAt(colour, x - 1, y).value * v < 0)
                SetEdgeMark(colour, x, 2 * y + 1, kBoundary);
            if (y > 0 && CellAt(colour, x, y - 1).value * v < 0)
                SetEdgeMark(colour, x, 2 * y, kBoundary);
        }
}

CImageInterpreter::GridEdge CImageInterpreter::NextEdge(int colour, const GridEdge& e, bool hole) const
{
    // Left turn, straight on, right turn, in grid terms (x right, rows down).
    std::array<GridEdge, 3> candidates;
    const int x = e.x;
    const int r = e.r;
    if (r % 2 == 0) {
        if (e.d > 0)
            candidates = {GridEdge{x + 1, r - 1, -1}, GridEdge{x + 1, r, +1}, GridEdge{x + 1, r + 1, +1}};
        else
            candidates = {GridEdge{x, r + 1, +1}, GridEdge{x - 1, r, -1}, GridEdge{x, r - 1, -1}};
    } else {
        if (e.d > 0)
            candidates = {GridEdge{x, r + 1, +1}, GridEdge{x, r + 2, +1}, GridEdge{x - 1, r + 1, -1}};
        else
            candidates = {GridEdge{x - 1, r - 1, -1}, GridEdge{x, r - 2, -1}, GridEdge{x, r - 1, +1}};
    }
    // A hole is followed the other way round, so at a corner where two regions touch it turns right first.
    if (hole)
        std::swap(candidates[0], candidates[2]);
    for (const GridEdge& candidate : candidates)
        if (EdgeMark(colour, candidate.x, candidate.r) >= kBoundary)
            return candidate;
    return GridEdge{x, r, 0};
}

CDPoint CImageInterpreter::EdgePoint(int x1, int y1, int x2, int y2) const
{
    // Cell x covers pixel x - 1, that is [x - 1, x] across; rows count down from the top of the picture.
    CDPoint point((x1 + x2) / 2.0 - 0.5, m_nHeight + 0.5 - (y1 + y2) / 2.0);
    point.m_nCorner = CDPoint::kTraced;
    return point;
}

void CImageInterpreter::TraceColour(int colour)
{
    COutlinePoints& outlines = m_Processors[static_cast<std::size_t>(colour)]->m_Outline;
    int k = 0;
    std::vector<CDPoint> contour;
    // Every edge is followed once; a longer walk would mean a boundary that does not close.
    const long long longestWalk = static_cast<long long>(m_nWidth + 3) * (2 * m_nHeight + 5);
    for (int startR = 0; startR <= 2 * m_nHeight; ++startR)
        for (int startX = m_nWidth; startX >= 0; --startX) {
            if (EdgeMark(colour, startX, startR) != kBoundary)
                continue;
            contour.clear();
            bool hole = false;
            bool overlapOnly = true;
            GridEdge edge{startX, startR, +1};
            for (long long steps = 0; steps < longestWalk; ++steps) {
                int x1 = edge.x, y1 = 0, x2 = edge.x, y2 = 0;
                if (edge.r % 2 == 0) {
                    y1 = edge.r / 2 - 1;
                    y2 = edge.r / 2;
                } else {
                    x1 = edge.x - 1;
                    y1 = y2 = (edge.r - 1) / 2;
                }
                const TraceCell& first = CellAt(colour, x1, y1);
                const TraceCell& second = CellAt(colour, x2, y2);
                if (contour.empty())
                    hole = first.value > 0;
                if (first.kind != kOverlapOnly && second.kind != kOverlapOnly)
                    overlapOnly = false;
                contour.push_back(EdgePoint(x1, y1, x2, y2));
                SetEdgeMark(colour, edge.x, edge.r, kFollowed);
                edge = NextEdge(colour, edge, hole);
                if (edge.d == 0 || (edge.x == startX && edge.r == startR))
                    break;
            }
            if (static_cast<int>(contour.size()) <= kLargestDroppedContour)
                continue;
            for (const CDPoint& point : contour)
                outlines.AddPoint(k, point, kOuterBoundary);
            if (hole) {
                outlines.ReverseOutline(k);
                outlines.m_OutlineInfo[static_cast<std::size_t>(k)].enclosed = overlapOnly ? kOverlapHole : kHole;
            }
            ++k;
        }
}

} // namespace corvantia::interpreter
