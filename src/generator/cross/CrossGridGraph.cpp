/*
 * Builds the stitch graph of a cross-stitch grid, with points of cells as vertices and legs as
 * undirected edges, and converts points to and from grid units. BuildGraph visits the cells in
 * scan order and lets AddCellEdges make vertices and edges whose incident lists are still empty.
 * It then fills those lists, folds points shared by neighbouring cells into one vertex, drops the
 * emptied vertices and renumbers the rest. m_vertices and m_edges own the objects, and the links
 * between them are raw pointers. After BuildGraph a vertex's m_index equals its place in
 * m_vertices, which the path planning relies on.
 */
#include "generator/cross/CrossGridGenerator.h"

#include "generator/core/GeneratorContext.h"
#include "generator/params/StitchParam.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace corvantia {

namespace {

/// Vertices nearer than this, in cells, are one point.
constexpr double kCoincident = 0.00001;
/// No cell leg is sewn more often than this, whatever a damaged record asks.
constexpr int kMostRepeats = 16;
constexpr int kMixedScanOrder = 4;

} // namespace

CPoint2D CellCodeOffset(int code)
{
    // The index is the position code, so code 9 gives (0.25, 0.75). The offsets are multiples of a
    // quarter, which floating point holds exactly, so a point shared by two cells gets equal
    // coordinates from both.
    static constexpr std::array<CPoint2D, 17> kOffsets = {CPoint2D{0, 1}, CPoint2D{1, 1}, CPoint2D{0, 0},
        CPoint2D{1, 0}, CPoint2D{0, 0.5}, CPoint2D{1, 0.5}, CPoint2D{0.5, 1}, CPoint2D{0.5, 0}, CPoint2D{0.5, 0.5},
        CPoint2D{0.25, 0.75}, CPoint2D{0.75, 0.75}, CPoint2D{0.25, 0.25}, CPoint2D{0.75, 0.25}, CPoint2D{0.25, 0.5},
        CPoint2D{0.75, 0.5}, CPoint2D{0.5, 0.75}, CPoint2D{0.5, 0.25}};
    return code >= 0 && code < static_cast<int>(kOffsets.size()) ? kOffsets[code] : CPoint2D{};
}

CStitchGraphVertex::CStitchGraphVertex(int column, int row, int code, int index)
    : m_index(index), m_column(static_cast<std::int16_t>(column)), m_row(static_cast<std::int16_t>(row)),
      m_code(static_cast<std::int16_t>(code)), m_position(CPoint2D(column, row) + CellCodeOffset(code))
{
}

bool CStitchGraphVertex::HasColour(int colour) const
{
    return std::any_of(
        m_edges.begin(), m_edges.end(), [colour](const CStitchGraphEdge* e) { return e->m_colour == colour; });
}

// Making an edge does not enter it in the incident lists of its ends; whoever adds it to the graph
// must do that.
CStitchGraphEdge::CStitchGraphEdge(CStitchGraphVertex* from, CStitchGraphVertex* to, float weight, int kind, int colour)
    : m_kind(static_cast<std::int16_t>(kind)), m_colour(static_cast<std::int16_t>(colour)), m_from(from), m_to(to),
      m_weight(weight)
{
}

// Half a cell is taken off first, so a cell's centre comes out as whole numbers: with a width of 2
// and an origin column of 0, x = 5 gives (5 - 1) / 2 = 2. Both grid dimensions must be non-zero.
CPoint2D CCrossGridGenerator::ToGridUnits(CPoint2D point) const
{
    const double w = CrossParams().XGridDimensions;
    const double h = CrossParams().YGridDimensions;
    return {(point.x - 0.5 * w) / w - CrossParams().OriginColumn, (point.y - 0.5 * h) / h - CrossParams().OriginRow};
}

// No half cell is added here, so whole numbers give cell corners: column 2 with a width of 2 and
// an origin of 0 gives 4.
CPoint2D CCrossGridGenerator::FromGridUnits(CPoint2D point) const
{
    return {(point.x + CrossParams().OriginColumn) * CrossParams().XGridDimensions,
        (point.y + CrossParams().OriginRow) * CrossParams().YGridDimensions};
}

CStitchGraphVertex* CCrossGridGenerator::AddVertex(int column, int row, int& counter, int code)
{
    m_vertices.push_back(std::make_unique<CStitchGraphVertex>(column, row, code, counter));
    CStitchGraphVertex* vertex = m_vertices.back().get();
    m_vertexIndex.push_back(vertex);
    ++counter;
    return vertex;
}

// The weight is the length in cells, about 1.41 for a full diagonal. The edge stays unattached
// because BuildGraph fills the incident lists for all edges at once and would otherwise enter it
// twice.
CStitchGraphEdge* CCrossGridGenerator::AddEdge(CStitchGraphVertex* from, CStitchGraphVertex* to)
{
    const float length = static_cast<float>(from->Position().Distance(to->Position()));
    return AppendEdge(std::make_unique<CStitchGraphEdge>(from, to, length), false);
}

CStitchGraphEdge* CCrossGridGenerator::AppendEdge(std::unique_ptr<CStitchGraphEdge> edge, bool attach)
{
    // Taken before the move below, which leaves the unique_ptr null.
    CStitchGraphEdge* added = edge.get();
    added->m_made = m_edgesMade++;
    m_edges.push_back(std::move(edge));
    if (attach) {
        added->m_from->m_edges.push_back(added);
        added->m_to->m_edges.push_back(added);
    }
    return added;
}

void CCrossGridGenerator::AddCellEdges(int column, int row, const CCrossStitchParams::Cell& cell, int& counter)
{
    std::array<CStitchGraphVertex*, CellCode::kSlots> slots{};
    // A repeat count of zero or less makes vertices without edges, which BuildGraph drops again.
    const int repeats = std::min(RepeatCount(), kMostRepeats);
    for (const CCrossStitchParams::CrossStitchEdge& leg : cell) {
        if (leg.Color == 0)
            continue;
        if (leg.Start < 0 || leg.Start >= CellCode::kSlots || leg.End < 0 || leg.End >= CellCode::kSlots)
            continue;
        // Legs of one cell that name the same code share a vertex, so they are joined before any
        // merging.
        if (!slots[leg.Start])
            slots[leg.Start] = AddVertex(column, row, counter, leg.Start);
        if (!slots[leg.End])
            slots[leg.End] = AddVertex(column, row, counter, leg.End);
        for (int i = 0; i < repeats; ++i)
            AddEdge(slots[leg.Start], slots[leg.End])->m_colour = static_cast<std::int16_t>(leg.Color & 0xFFFF);
    }
}

void CCrossGridGenerator::BuildGraph()
{
    const CCrossStitchParams::CellGrid& grid = *CrossParams().Cells;
    const int columns = static_cast<int>(grid.size());
    // Cells are stored column by column. The first column sets the number of rows, and a shorter
    // column is skipped past its end.
    const int rows = columns > 0 ? static_cast<int>(grid.front().size()) : 0;
    int counter = 0;
    for (int row = 0; row < rows; ++row) {
        // In this mode odd rows run backwards, so five columns are visited as 4, 3, 2, 1, 0. The
        // visiting order fixes the vertex numbers and the order of m_edges, which break ties in
        // planning.
        const bool backwards = OrderMode() == kMixedScanOrder && row % 2 == 1;
        for (int i = 0; i < columns; ++i) {
            const int column = backwards ? columns - 1 - i : i;
            if (row >= static_cast<int>(grid[column].size()))
                continue;
            const CCrossStitchParams::Cell& cell = grid[column][row];
            if (!cell.empty())
                AddCellEdges(column, row, cell, counter);
        }
    }

    // Sorting by position puts coincident points next to each other, so the merge below can stop
    // at the first one that differs. The index as last key makes the earliest vertex of a point
    // the survivor.
    std::sort(m_vertexIndex.begin(), m_vertexIndex.end(), [](const CStitchGraphVertex* a, const CStitchGraphVertex* b) {
        if (a->Position().y != b->Position().y)
            return a->Position().y > b->Position().y;
        if (a->Position().x != b->Position().x)
            return a->Position().x > b->Position().x;
        return a->m_index < b->m_index;
    });

    if (m_vertices.size() > kProgressVertexCount)
        OpenProgress();

    for (const auto& edge : m_edges) {
        edge->m_from->m_edges.push_back(edge.get());
        edge->m_to->m_edges.push_back(edge.get());
    }

    // The lower right corner of cell (0, 0) and the lower left corner of cell (1, 0) are both (1,
    // 0), so the later vertex hands its edges to the earlier one. Emptied vertices are passed over
    // when their own turn comes.
    for (std::size_t i = 0; i < m_vertexIndex.size(); ++i) {
        CStitchGraphVertex* first = m_vertexIndex[i];
        if (first->m_edges.empty())
            continue;
        for (std::size_t j = i + 1; j < m_vertexIndex.size(); ++j) {
            CStitchGraphVertex* other = m_vertexIndex[j];
            if (other->Position().Distance(first->Position()) >= kCoincident)
                break;
            for (CStitchGraphEdge* edge : other->m_edges) {
                if (edge->m_from == other)
                    edge->m_from = first;
                if (edge->m_to == other)
                    edge->m_to = first;
                first->m_edges.push_back(edge);
            }
            other->m_edges.clear();
        }
    }
    // Cleared before the erase below, which would leave dangling pointers in it.
    m_vertexIndex.clear();

    std::erase_if(m_vertices, [](const std::unique_ptr<CStitchGraphVertex>& v) { return v->m_edges.empty(); });
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        m_vertices[i]->m_index = static_cast<int>(i);
}

} // namespace corvantia
