#pragma once

#include "geometry/points/Point2D.h"

#include <cstdint>
#include <vector>

namespace corvantia {

class CStitchGraphEdge;

/// Points of a grid cell by position code, in cells from the cell's lower-left corner: the corners 0 to 3, the
/// edge midpoints 4 to 7, the centre 8 and the quarter points 9 to 16. Codes 8 to 16 lie inside the cell.
namespace CellCode {
inline constexpr int kCentre = 8;
inline constexpr int kFirstInterior = 8;
inline constexpr int kLastInterior = 16;
/// Room for every code a cell can name.
inline constexpr int kSlots = 20;
} // namespace CellCode

/// The offset of a position code within its cell; (0, 0) for an unknown code.
CPoint2D CellCodeOffset(int code);

/// A point of the stitch graph: one position code of one cell, after coincident points have been merged.
class CStitchGraphVertex {
public:
    CStitchGraphVertex(int column, int row, int code, int index);

    /// Position in cells: column and row plus the code's offset.
    CPoint2D Position() const { return m_position; }
    bool IsInterior() const { return m_code >= CellCode::kFirstInterior && m_code <= CellCode::kLastInterior; }
    /// Whether an incident edge has the colour number.
    bool HasColour(int colour) const;

    int m_index;
    int m_mark = 0;
    int m_stamp = 0;
    std::int16_t m_column;
    std::int16_t m_row;
    std::int16_t m_code;
    /// Incident edges; a loop appears twice.
    std::vector<CStitchGraphEdge*> m_edges;
    /// Edges of the odd-vertex matching only.
    std::vector<CStitchGraphEdge*> m_pairing;

private:
    CPoint2D m_position;
};

/// What an edge of the stitch graph is.
namespace EdgeKind {
inline constexpr int kStitch = 0;
/// May be sewn over the stitches of the shortest way between its ends.
inline constexpr int kTravel = 3;
/// A jump: a trim and a move.
inline constexpr int kJump = 5;
} // namespace EdgeKind

/// A stitch of a cell, or a planned connection; undirected.
class CStitchGraphEdge {
public:
    CStitchGraphEdge(
        CStitchGraphVertex* from, CStitchGraphVertex* to, float weight, int kind = EdgeKind::kStitch, int colour = 0);

    CStitchGraphVertex* Other(const CStitchGraphVertex* end) const { return end == m_from ? m_to : m_from; }
    /// The weight for the colour being planned: its own for the colour's stitches, twice that for any other.
    float EffectiveWeight(int colour) const { return m_colour == colour ? m_weight : 2 * m_weight; }

    std::int16_t m_kind;
    std::int16_t m_colour;
    CStitchGraphVertex* m_from;
    CStitchGraphVertex* m_to;
    int m_used = 0;
    float m_weight;
    /// The colour's walk must cover the edge.
    bool m_flag = false;
    /// Where the spanning walk of a colour looks at the edge: shorter edges first.
    int m_order = 0;
    /// How many edges were made before this one, which tells the distance searches begun before it to pass it by.
    int m_made = 0;
};

/// One step of a colour's walk: the vertex reached, whether it is reached by a jump, and the edge taken.
struct CStitchPathStep {
    CStitchGraphVertex* vertex = nullptr;
    bool trim = false;
    CStitchGraphEdge* edge = nullptr;
    /// Grows along the walk, so that steps can be found in walk order without going through the walk.
    std::uint64_t label = 0;
};

} // namespace corvantia
