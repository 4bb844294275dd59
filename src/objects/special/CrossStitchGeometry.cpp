/*
 * Draws the grid and the legs of a cross stitch object, answers bounds and hit tests, and carries
 * the cells through geometric changes. Cells are indexed from zero in m_cells, while m_range holds
 * the absolute columns and rows they stand for, so the two must agree in size.
 * m_gridTransformation maps the upright lattice to the design, and its inverse takes a position
 * back to a cell. Transform decides whether a change shifts the range, resizes the grid, alters
 * that map or bends the stored positions.
 */
#include "geometry/points/Rect2D.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr double kShearTolerance = 0.00001;
constexpr int kSewnStitch = 0;
constexpr int kJumpStitch = 4;
constexpr ColorRef kGridColour = 0xC0C0C0;
constexpr ColorRef kSelectionColour = 0x000000;

// The formula amounts to floor(value / size), so a cell owns its lower edge. With size 20, a value
// of 50 gives (50 - 10) / 20 + 0.5 = 2.5 and so cell 2; a value of -5 gives -0.25 and so cell -1.
int CellIndex(double value, double size)
{
    return static_cast<int>(std::floor((value - size / 2) / size + 0.5));
}

/// Whether the shape covers two columns or two rows of cells, which the grid lines then leave undivided.
bool SpansTwoColumns(int shape)
{
    return shape == CrossShape::kWideCross || shape == CrossShape::kBigCross;
}

bool SpansTwoRows(int shape)
{
    return shape == CrossShape::kTallCross || shape == CrossShape::kBigCross;
}

// Legs number their colours from 1 and the colour list starts at 0, so number 3 reads entry 2.
// Numbers below 1 fall back to entry 0, and a missing entry gives colour 0.
ColorRef ColourOf(CCrossStitchWalk& object, int number)
{
    const CColorInfo* info = number <= 1 ? object.GetColorInfo(0) : object.GetColorInfo(number - 1);
    return static_cast<ColorRef>(info ? info->m_nColor : 0);
}

} // namespace

// Lines are laid out in cell steps and then mapped, so a turned grid needs no case of its own. The
// raster mode and pen are put back at the end because the callers carry on with the same surface.
void CCrossStitchWalk::DrawGridLines(COutlineDrawParams& params)
{
    if (m_cells.empty() || !params.m_pSurface)
        return;
    Surface& surface = *params.m_pSurface;
    const RasterMode previousMode = surface.SetRasterMode(RasterMode::Copy);
    const Pen previousPen = surface.CurrentPen();
    const double scale = params.m_nZoom / 100.0;
    const auto device = [scale](const CPoint2D& p) {
        return SurfacePoint{RoundToInt(p.x * scale), RoundToInt(p.y * scale)};
    };
    const auto line = [&](const CPoint2D& a, const CPoint2D& b) {
        surface.MoveTo(device(a));
        surface.LineTo(device(b));
    };
    const auto gridPoint = [this](double column, double row) {
        CPoint2D p((m_range.firstColumn + column) * m_params.XGridDimensions,
            (m_range.firstRow + row) * m_params.YGridDimensions);
        m_gridTransformation.TransformPoint(p);
        return p;
    };
    const int shape = Tool() ? Tool()->Shape() : m_params.ShapeType;
    surface.SetPen(Pen{kGridColour, 1, PenStyle::Solid});
    const int columns = ColumnCount();
    const int rows = RowCount();
    for (int c = 0; c <= columns; ++c)
        if (!SpansTwoColumns(shape) || c % 2 == 0)
            line(gridPoint(c, 0), gridPoint(c, rows));
    for (int r = 0; r <= rows; ++r)
        if (!SpansTwoRows(shape) || r % 2 == 0)
            line(gridPoint(0, r), gridPoint(columns, r));
    if (HasSelection()) {
        surface.SetPen(Pen{kSelectionColour, 1, PenStyle::Dot});
        const CPoint2D corners[] = {gridPoint(m_selection.firstColumn, m_selection.firstRow),
            gridPoint(m_selection.lastColumn + 1, m_selection.firstRow),
            gridPoint(m_selection.lastColumn + 1, m_selection.lastRow + 1),
            gridPoint(m_selection.firstColumn, m_selection.lastRow + 1)};
        for (int i = 0; i < 4; ++i)
            line(corners[i], corners[(i + 1) % 4]);
    }
    surface.SetPen(previousPen);
    surface.SetRasterMode(previousMode);
}

void CCrossStitchWalk::DrawEntryExitMarks(
    COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    // The grid of the only selected object is laid over the picture with the marks.
    if (params.m_nSelected && params.m_bOverlayPass)
        DrawGridLines(params);
    CVectorObject::DrawEntryExitMarks(params, force, transformation);
}

// Valid stitches are left to the base class; until there are some, the legs of the cells are drawn
// as plain lines. A hidden object or a missing surface also returns 1.
int CCrossStitchWalk::Draw(COutlineDrawParams& params)
{
    if (m_bHidden || !params.m_pSurface)
        return 1;
    Surface& surface = *params.m_pSurface;
    const RasterMode previousMode = surface.SetRasterMode(RasterMode::Copy);
    const Pen previousPen = surface.CurrentPen();
    const double scale = params.m_nZoom / 100.0;
    const auto device = [scale](const CPoint2D& p) {
        return SurfacePoint{RoundToInt(p.x * scale), RoundToInt(p.y * scale)};
    };
    const auto line = [&](const CPoint2D& a, const CPoint2D& b) {
        surface.MoveTo(device(a));
        surface.LineTo(device(b));
    };
    if (params.m_nSelected && params.m_bMarkerFlag1)
        DrawGridLines(params);
    int result = 1;
    if (m_bStitchesValid) {
        result = COutlines::Draw(params);
    } else {
        int penColour = -1;
        for (int c = 0; c < ColumnCount(); ++c)
            for (int r = 0; r < static_cast<int>(m_cells[c].size()); ++r)
                for (const Leg& leg : m_cells[c][r]) {
                    // Colour 0 marks an erased leg, which keeps its place in the cell but is not
                    // drawn.
                    if (leg.Color == 0)
                        continue;
                    if (leg.Color != penColour) {
                        penColour = leg.Color;
                        surface.SetPen(Pen{ColourOf(*this, leg.Color), 1, PenStyle::Solid});
                    }
                    line(CellCodePosition(c, r, leg.Start), CellCodePosition(c, r, leg.End));
                }
    }
    surface.SetPen(previousPen);
    surface.SetRasterMode(previousMode);
    return result;
}

int CCrossStitchWalk::GetBoundingRect(CRect2D& rect, int flags)
{
    // The cell range, where the tool paints, and the stitches sewn from it; an outline without cells its curve.
    std::vector<CPoint2D> corners;
    if (!m_cells.empty()) {
        const double w = m_params.XGridDimensions;
        const double h = m_params.YGridDimensions;
        // The last column is inclusive, so the far edge lies one cell further: columns 2 to 4 at
        // width 10 reach from 20 to 50. All four corners are mapped because after a turn any of
        // them can be the outermost.
        corners
            = {{m_range.firstColumn * w, m_range.firstRow * h}, {(m_range.lastColumn + 1) * w, m_range.firstRow * h},
                {(m_range.lastColumn + 1) * w, (m_range.lastRow + 1) * h},
                {m_range.firstColumn * w, (m_range.lastRow + 1) * h}};
        for (CPoint2D& corner : corners)
            m_gridTransformation.TransformPoint(corner);
    }
    for (const CExpandedPoint& stitch : m_stitches)
        if (stitch.GetFunction() == kSewnStitch || stitch.GetFunction() == kJumpStitch)
            corners.push_back(stitch.GetPoint2D());
    if (corners.empty())
        return CVectorObject::GetBoundingRect(rect, flags);
    // Starting from a real corner instead of zero keeps the rectangle from stretching to the
    // origin. Top takes the largest y and bottom the smallest.
    double left = corners.front().x, right = left, bottom = corners.front().y, top = bottom;
    for (const CPoint2D& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    rect = CRect2D(std::trunc(left), std::trunc(right), std::trunc(top), std::trunc(bottom));
    if (flags & 1) {
        constexpr double kMargin = 10.0;
        rect = CRect2D(rect.left - kMargin, rect.right + kMargin, rect.top + kMargin, rect.bottom - kMargin);
    }
    return 1;
}

// Without cells, or once there are stitches, the base test decides, and a closed outline is also
// hit anywhere inside it. Cells that have no stitches yet are tested directly on the upright
// lattice.
int CCrossStitchWalk::HitTestPoint(const CPoint2D& position)
{
    if (m_cells.empty() || !m_stitches.empty()) {
        if (CVectorObject::HitTestPoint(position))
            return 1;
        return IsClosed() && IsPointInside(position, GetFillRule()) ? 1 : 0;
    }
    CPoint2D p = position;
    if (!m_gridTransformation.IsIdentity())
        m_gridTransformation.InverseTransform(p);
    int column = 0;
    int row = 0;
    CellOf(p, column, row);
    // InGrid has to come first, as it guards the indexing that follows.
    return InGrid(column, row) && !m_cells[column][row].empty() ? 1 : 0;
}

int CCrossStitchWalk::HitTestVector(COru4DocInterface*, std::vector<DigitizePoint*>&, const CRect2D& rect)
{
    if (m_cells.empty())
        return 0;
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    CellOf(CPoint2D(rect.left, rect.bottom), c0, r0);
    CellOf(CPoint2D(rect.right, rect.top), c1, r1);
    const int lastColumn = ColumnCount() - 1;
    const int lastRow = RowCount() - 1;
    // Sorting the indices makes the direction of the rectangle irrelevant, and clamping cuts it to
    // the grid: columns -3 to 2 become 0 to 2. The early return for an empty grid matters here,
    // since a last column of -1 would be no valid upper limit.
    m_selection = {std::clamp(std::min(c0, c1), 0, lastColumn), std::clamp(std::min(r0, r1), 0, lastRow),
        std::clamp(std::max(c0, c1), 0, lastColumn), std::clamp(std::max(r0, r1), 0, lastRow)};
    return CrossEdit::kSelectionChanged;
}

void CCrossStitchWalk::CalcWireframeAt(const CPoint2D& position, int kind)
{
    constexpr int kAppendCorner = 2;
    constexpr int kAppendCurve = 3;
    if (kind == kAppendCorner || kind == kAppendCurve)
        AddManualPoint(DigitizePoint(position, static_cast<short>(kind)));
    if (!m_pTransformation)
        CVectorObject::CalcWireframeAt(position, 4);
}

void CCrossStitchWalk::AddManualPoint(const DigitizePoint& point)
{
    auto snapped = std::make_unique<DigitizePoint>(point);
    snapped->SetPoint(SnapPoint(point.GetPoint()));
    m_mainPoints.Append(std::move(snapped));
}

// The selection is not adjusted here, so a caller has to clear it, as Transform does. A range
// whose last index lies below its first gives an empty grid, not a negative size.
void CCrossStitchWalk::ResizeForRange(const CellRange& range)
{
    // Each painted cell keeps its absolute column and row; cells outside the new range are dropped.
    CellGrid resized(std::max(0, range.lastColumn - range.firstColumn + 1),
        std::vector<Cell>(std::max(0, range.lastRow - range.firstRow + 1)));
    for (int c = 0; c < ColumnCount(); ++c)
        for (int r = 0; r < static_cast<int>(m_cells[c].size()); ++r) {
            // Index plus first column is the absolute column. Index 1 in a range starting at 2 is
            // column 3, which becomes index 3 in a range starting at 0. This needs the old
            // m_range, so it is replaced only after the loop.
            const int nc = c + m_range.firstColumn - range.firstColumn;
            const int nr = r + m_range.firstRow - range.firstRow;
            if (nc >= 0 && nc < static_cast<int>(resized.size()) && nr >= 0
                && nr < static_cast<int>(resized[nc].size()))
                resized[nc][nr] = std::move(m_cells[c][r]);
        }
    m_cells = std::move(resized);
    m_range = range;
    SetOrigin();
}

// There are four ways through. A pure translation shifts the range. An axis-aligned change on an
// axis-aligned grid changes the number of cells and keeps their size. Other affine changes,
// including a resize with Alt held, go into m_gridTransformation, so that the cells themselves are
// scaled or turned. A change that is not affine bends the parts and the stored positions.
void CCrossStitchWalk::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    ClearSelection();
    const double w = m_params.XGridDimensions;
    const double h = m_params.YGridDimensions;
    for (DigitizePoint* point : m_mainPoints)
        transformation.TransformDigitizePoint(*point);
    if (!m_pTransformation)
        SnapPoints();
    CPoint2D first(m_range.firstColumn * w, m_range.firstRow * h);
    CPoint2D last(m_range.lastColumn * w, m_range.lastRow * h);
    const auto* affine = dynamic_cast<const CAffineTransformation*>(&transformation);
    const auto rangeOf = [w, h](const CPoint2D& a, const CPoint2D& b) {
        const int c0 = CellIndex(a.x, w), c1 = CellIndex(b.x, w);
        const int r0 = CellIndex(a.y, h), r1 = CellIndex(b.y, h);
        return CellRange{std::min(c0, c1), std::min(r0, r1), std::max(c0, c1), std::max(r0, r1)};
    };
    if (affine && affine->IsPureTranslation()) {
        // The grid moves by whole cells of its own lattice, which a turned grid lays along its turned sides.
        const auto moved = [&](CPoint2D corner) {
            m_gridTransformation.TransformPoint(corner);
            transformation.TransformPoint(corner);
            m_gridTransformation.InverseTransform(corner);
            return corner;
        };
        // Only whole cells count. On an unturned grid of width 20 starting at column 0, a move of
        // 50 gives column 2 and an offset of 40; a move of -5 gives column -1 and an offset of
        // -20. m_cells is left alone, as only the range shifts.
        const CellRange range = rangeOf(moved(first), moved(last));
        const CPoint2D gridOffset(
            (range.firstColumn - m_range.firstColumn) * w, (range.firstRow - m_range.firstRow) * h);
        CPoint2D from;
        CPoint2D to = gridOffset;
        m_gridTransformation.TransformPoint(from);
        m_gridTransformation.TransformPoint(to);
        // Subtracting two mapped points drops the grid's own translation and leaves the offset
        // along its turned sides. The parts receive this offset and not the requested one, so they
        // stay on the cells.
        CAffineTransformation cellOffset;
        cellOffset.Translate(to.x - from.x, to.y - from.y);
        // The positions the generator laid move with the cells, so that the stitches mapped from them do too.
        for (CPoint2D& position : m_generatedPositions)
            position = position + gridOffset;
        m_range = range;
        SetOrigin();
        TransformParts(cellOffset);
    } else if (affine && !m_cells.empty() && m_gridTransformation.IsAxisAligned() && affine->IsAxisAligned()
        && !(Tool() && Tool()->AltHeld())) {
        transformation.TransformPoint(first);
        transformation.TransformPoint(last);
        if (!m_gridTransformation.IsIdentity()) {
            m_gridTransformation.InverseTransform(first);
            m_gridTransformation.InverseTransform(last);
        }
        // Cells still in range keep their legs and newly covered ones start empty, so the stitches
        // have to be made again.
        ResizeForRange(rangeOf(first, last));
        InvalidateStitches();
    } else if (affine) {
        if (!m_cells.empty())
            m_gridTransformation = affine->Multiply(m_gridTransformation);
        InvalidateStitches();
    } else {
        TransformParts(transformation);
        // The stitches of a placed grid are made again from the positions the generator laid: those are bent in
        // the design as the stitches are, so that the bend stays.
        for (CPoint2D& position : m_generatedPositions) {
            // Two maps lead from the lattice to the design. Their inverses run in reverse order,
            // so the position ends in lattice coordinates again with the bend in it.
            m_gridTransformation.TransformPoint(position);
            if (m_pTransformation)
                m_pTransformation->TransformPoint(position);
            transformation.TransformPoint(position);
            if (m_pTransformation)
                m_pTransformation->InverseTransform(position);
            m_gridTransformation.InverseTransform(position);
        }
    }
    (void)kShearTolerance;
    (void)pointsOnly;
    // An entry or exit not given yet stays so: moved, its mark would stand for a place the user never chose.
    for (DigitizePoint* end : {&m_entryPoint, &m_exitPoint})
        if (IsSet(*end))
            transformation.TransformDigitizePoint(*end);
    SetBoundsValid(0);
    // The base version is called directly, so it also runs when m_pTransformation is set, a case
    // in which the override leaves it out.
    CVectorObject::CalcWireframeAt({}, 4);
}

} // namespace corvantia
