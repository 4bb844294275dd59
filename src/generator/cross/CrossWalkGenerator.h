#pragma once

#include "generator/core/ObjectGenerator.h"

#include <optional>

namespace corvantia {

class CCrossStitchParams;

/// Points of a cross-stitch cell by code: the corners 0 (upper left), 1 (upper right), 2 (lower left) and 3
/// (lower right), the edge midpoints 4 (left), 5 (right), 6 (top) and 7 (bottom).
namespace CellPoint {
inline constexpr int kUpperLeft = 0;
inline constexpr int kUpperRight = 1;
inline constexpr int kLowerLeft = 2;
inline constexpr int kLowerRight = 3;
inline constexpr int kLeft = 4;
inline constexpr int kRight = 5;
inline constexpr int kTop = 6;
inline constexpr int kBottom = 7;
} // namespace CellPoint

/// The stitch shapes of a walk along cell centres.
namespace WalkShape {
inline constexpr int kDiagonalCross = 0;
inline constexpr int kDoubleCross = 1;
inline constexpr int kStar = 2;
inline constexpr int kUprightCross = 3;
} // namespace WalkShape

/// Sews cross-stitch cells along the record's chain of cell centres: each cell is entered at the corner (or
/// edge midpoint) that faces the cell before it and left at the one that faces the cell after it, so that
/// neighbouring cells join without travel. A cell of a non-zero point type is a travel cell: it is crossed in
/// the fewest stitches that reach its exit.
class CCrossWalkGenerator : public CObjectGenerator {
public:
    explicit CCrossWalkGenerator(CGeneratorContext& context);
    ~CCrossWalkGenerator() override;

    /// Sews the point chain; answers 0, or 1 when the user cancelled a long grid.
    virtual GenStatus Generate();
    /// Emits one stitch at p unless it repeats the last point, which it always does right after a trim or a
    /// colour change.
    virtual GenStatus StitchTo(CPoint2D p);

    /// Sews the cell about `centre` between its neighbours (either may be absent); answers the exit code.
    int StitchCellAt(CPoint2D centre, const CPoint2D* next, const CPoint2D* previous);
    /// Sews the cell in the record's shape from the entry code to the exit code.
    void StitchCell(int entry, int exit, CPoint2D centre);

    void StitchPlainCross(int entry, int exit, CPoint2D centre, bool leadIn);
    void StitchUprightCross(std::optional<int> entry, std::optional<int> exit, CPoint2D centre);
    void StitchStarCross(int entry, int exit, CPoint2D centre);
    /// Sews a to b as often as the record asks (once in a travel cell), lengthened at both ends by the overlap.
    void StitchLeg(CPoint2D a, CPoint2D b);

    /// The point of a cell code about a centre; the centre itself for any other code.
    CPoint2D CellCodePoint(int code, CPoint2D centre) const;

protected:
    const CCrossStitchParams& CrossParams() const { return *m_params; }
    /// The next stitch is placed even when it repeats the last one.
    void ForceNextStitch() { m_force = true; }
    int RepeatCount() const { return m_repeat; }

private:
    int EntryCode(int octant) const;
    int ExitCode(int octant) const;
    int Octant(CPoint2D direction) const;

    const CCrossStitchParams* m_params;
    double m_cellWidth;
    double m_cellHeight;
    double m_overshoot;
    int m_repeat;
    int m_shape;
    bool m_travel = false;
    bool m_force = true;
    CPoint2D m_last;
};

/// The centre of a cell rectangle (left, right, top, bottom).
CPoint2D GetCellCentre(double left, double right, double top, double bottom);

} // namespace corvantia
