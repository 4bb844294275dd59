/*
 * Sews a chain of cell centres as a row of crosses, one cell after another. Generate hands each
 * centre with its neighbours to StitchCellAt, which turns the directions from the previous cell
 * and to the next one into an entry and an exit code. StitchCell then picks the stitch pattern for
 * the shape, and CellCodePoint gives the coordinates of a code. StitchTo drops a point equal to
 * the last one, so patterns that meet at a point do not sew it twice.
 */
#include "generator/cross/CrossWalkGenerator.h"

#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/CrossStitchParams.h"
#include "generator/params/StitchParam.h"
#include "stitches/points/DigitizePoint.h"

#include <array>
#include <cmath>

namespace corvantia {

namespace {

constexpr double kFullTurn = 6.283185308;
constexpr double kEighthTurnsPerRadian = 1.2732395445689122;
constexpr double kQuarterTurnsPerRadian = 0.6366197722844561;
constexpr int kOctants = 8;

/// Entry and exit codes by the octant of the direction from the previous cell, and towards the next one.
constexpr std::array<int, kOctants> kCornerEntry = {2, 2, 2, 3, 3, 1, 1, 0};
constexpr std::array<int, kOctants> kCornerExit = {3, 1, 0, 0, 2, 2, 3, 3};
// The -1 entries are never read, because Octant returns even values for the upright cross, the
// shape that uses these two tables.
constexpr std::array<int, kOctants> kMidpointEntry = {4, -1, 7, -1, 5, -1, 6, -1};
constexpr std::array<int, kOctants> kMidpointExit = {5, -1, 6, -1, 4, -1, 7, -1};

/// The other end of a code's pair: the corners 0 and 1, 2 and 3, the midpoints 4 and 5, 6 and 7.
int PairedCode(int code)
{
    return code ^ 1;
}

// Falls back to shared default parameters if the record has none. The generator keeps a pointer to
// the result, so the parameters of the record must outlive it.
const CCrossStitchParams& ParamsOf(const CGeneratorContext& context)
{
    static const CCrossStitchParams defaults;
    const CCrossStitchParams* params = context.Record().m_pCrossStitchParams;
    return params ? *params : defaults;
}

} // namespace

CPoint2D GetCellCentre(double left, double right, double top, double bottom)
{
    return {(left + right) / 2, (top + bottom) / 2};
}

// The other members read m_params while they are initialised, so it has to be declared before them
// in the class.
CCrossWalkGenerator::CCrossWalkGenerator(CGeneratorContext& context)
    : CObjectGenerator(context), m_params(&ParamsOf(context)), m_cellWidth(m_params->XGridDimensions),
      m_cellHeight(m_params->YGridDimensions), m_overshoot(m_params->Overlap), m_repeat(m_params->Thickness),
      m_shape(m_params->ShapeType)
{
    auto splitter = std::make_unique<CPlainSplitter>(context);
    splitter->SetMode(CStitchSplitter::kPlainMoves);
    SetSplitter(std::move(splitter));
}

CCrossWalkGenerator::~CCrossWalkGenerator() = default;

GenStatus CCrossWalkGenerator::Generate()
{
    const std::vector<DigitizePt>* chain = m_params->PointChain;
    if (!chain)
        return kGenOk;
    const std::size_t count = chain->size();
    for (std::size_t i = 0; i < count; ++i) {
        const DigitizePt& point = (*chain)[i];
        // Set before the cell is sewn, since StitchCell reads it to choose the pattern.
        m_travel = point.GetType() != 0;
        // The values at the two ends of the chain are placeholders; the null pointers passed below
        // tell StitchCellAt that there is no neighbour.
        const CPoint2D next = i + 1 < count ? (*chain)[i + 1].GetPoint() : CPoint2D{};
        const CPoint2D previous = i > 0 ? (*chain)[i - 1].GetPoint() : CPoint2D{};
        StitchCellAt(point.GetPoint(), i + 1 < count ? &next : nullptr, i > 0 ? &previous : nullptr);
    }
    return kGenOk;
}

GenStatus CCrossWalkGenerator::StitchTo(CPoint2D p)
{
    // The comparison is exact. m_force lets one repeated point through and is cleared by the next
    // point that is sewn.
    if (!m_force && p == m_last)
        return kGenOk;
    m_force = false;
    m_last = p;
    return EmitStitch(p, StitchCode::kStitch);
}

// Rounds the direction to the nearest eighth of a turn, or to the nearest quarter for the upright
// cross. At 50 degrees the first gives 50 / 45 = 1.11, so octant 1, and the second 50 / 90 = 0.56,
// so quarter 1 and octant 2. Angles just under a full turn round up to 8, which the remainder
// brings back to 0. Two equal centres count as direction 0.
int CCrossWalkGenerator::Octant(CPoint2D direction) const
{
    double angle = direction.x == 0 && direction.y == 0 ? 0.0 : std::atan2(direction.y, direction.x);
    if (angle < 0)
        angle += kFullTurn;
    const int octant = m_shape == WalkShape::kUprightCross
        ? 2 * static_cast<int>(std::floor(angle * kQuarterTurnsPerRadian + 0.5))
        : static_cast<int>(std::floor(angle * kEighthTurnsPerRadian + 0.5));
    return octant % kOctants;
}

int CCrossWalkGenerator::EntryCode(int octant) const
{
    return m_shape == WalkShape::kUprightCross ? kMidpointEntry[octant] : kCornerEntry[octant];
}

int CCrossWalkGenerator::ExitCode(int octant) const
{
    return m_shape == WalkShape::kUprightCross ? kMidpointExit[octant] : kCornerExit[octant];
}

int CCrossWalkGenerator::StitchCellAt(CPoint2D centre, const CPoint2D* next, const CPoint2D* previous)
{
    // Without neighbours there is no direction to go by, so the ends are fixed for each shape.
    if (!next && !previous) {
        const bool upright = m_shape == WalkShape::kUprightCross;
        const int entry = upright ? CellPoint::kLeft : CellPoint::kUpperLeft;
        const int exit = upright ? CellPoint::kRight : CellPoint::kUpperRight;
        StitchCell(entry, exit, centre);
        return exit;
    }
    int entry = previous ? EntryCode(Octant(centre - *previous)) : -1;
    int exit = next ? ExitCode(Octant(*next - centre)) : -1;
    // At either end of the chain the missing code is the partner of the known one: an exit of 3
    // gives an entry of 2. For the first cell this needs the exit to be worked out beforehand.
    if (!previous)
        entry = PairedCode(exit);
    else if (!next)
        exit = PairedCode(entry);
    StitchCell(entry, exit, centre);
    return exit;
}

void CCrossWalkGenerator::StitchCell(int entry, int exit, CPoint2D centre)
{
    switch (m_shape) {
    case WalkShape::kDiagonalCross:
        StitchPlainCross(entry, exit, centre, false);
        break;
    case WalkShape::kDoubleCross:
        if (m_travel) {
            StitchPlainCross(entry, exit, centre, false);
        } else {
            // The upright cross goes first, without given ends, so that the plain cross on top of
            // it finishes the cell with the entry and exit chosen for the chain. A travel cell
            // leaves the upright cross out.
            StitchUprightCross(std::nullopt, std::nullopt, centre);
            StitchPlainCross(entry, exit, centre, true);
        }
        break;
    case WalkShape::kStar:
        StitchStarCross(entry, exit, centre);
        break;
    case WalkShape::kUprightCross:
        StitchUprightCross(entry, exit, centre);
        break;
    // An unknown shape sews nothing.
    default:
        break;
    }
}

// Here y grows upwards: for a centre of (10, 10) and a cell 4 wide and 2 high, the upper left
// corner is (8, 11). A code without a case of its own gives the centre.
CPoint2D CCrossWalkGenerator::CellCodePoint(int code, CPoint2D centre) const
{
    const double left = centre.x - m_cellWidth / 2;
    const double right = centre.x + m_cellWidth / 2;
    const double bottom = centre.y - m_cellHeight / 2;
    const double top = centre.y + m_cellHeight / 2;
    switch (code) {
    case CellPoint::kUpperLeft:
        return {left, top};
    case CellPoint::kUpperRight:
        return {right, top};
    case CellPoint::kLowerLeft:
        return {left, bottom};
    case CellPoint::kLowerRight:
        return {right, bottom};
    case CellPoint::kLeft:
        return {left, centre.y};
    case CellPoint::kRight:
        return {right, centre.y};
    case CellPoint::kTop:
        return {centre.x, top};
    case CellPoint::kBottom:
        return {centre.x, bottom};
    default:
        return GetCellCentre(left, right, top, bottom);
    }
}

} // namespace corvantia
