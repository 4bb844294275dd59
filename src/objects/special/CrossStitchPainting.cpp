/*
 * Turns presses and drags of the cross stitch tool into changes of the cell grid. HitTestHandles
 * is the way in: it takes over the tool's colour and shape, maps the pointer to the upright
 * lattice and passes the press to flood fill, a block move, the base class's handles or painting.
 * The tracking loops then read input events until the gesture ends and close the tracking before
 * they return. Painting changes cells first and invalidates the stitches afterwards, since those
 * no longer match.
 */
#include "geometry/points/VectorMath.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/input/InputSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

constexpr int kLeftPress = 1;
/// Drag samples per cell: half the smaller cell side while painting cells, 0.15 of it while painting legs.
constexpr double kCellSampling = 0.5;
constexpr double kLegSampling = 0.15;

} // namespace

// Number 1 is the object's main colour, so number n from 2 upwards lives at index n - 2. With an
// empty list, number 4 fills three entries with the main colour and then overwrites index 2;
// numbers 2 and 3 keep the copies. A number already in the list is left unchanged.
void CCrossStitchWalk::TakeToolColour(int number, const CColorInfo* colour)
{
    // A colour number beyond the object's list takes the tool's colour; the entries before it copy their
    // predecessors.
    if (number < 2 || !colour || number - 2 < static_cast<int>(m_extraColors.size()))
        return;
    while (static_cast<int>(m_extraColors.size()) < number - 1)
        m_extraColors.push_back(m_extraColors.empty() ? m_colorInfo : m_extraColors.back());
    m_extraColors[number - 2] = *colour;
}

// Returns true only if the object's own colour list was changed. A number the object does not have
// yet goes to the tool alone, and TakeToolColour brings it into the object at the next press.
bool CCrossStitchWalk::TakeChosenColour(const CColorInfo& colour)
{
    ICrossStitchTool* tool = Tool();
    if (!tool)
        return SetColorInfo(&colour, 0) != 0;
    // Erasing has no thread; a number beyond the grid's colours gets its thread when it is first painted.
    const int number = std::clamp(tool->ColourNumber(), 0, kMostToolColours);
    if (number == 0)
        return false;
    if (number - 1 < GetColorCount())
        return SetColorInfo(&colour, number - 1) != 0;
    tool->SetColor(colour);
    return false;
}

// The column and row must lie in the grid, because the cell is indexed unchecked. Erasing in an
// empty cell does nothing; for any other colour the cell goes through PaintCell first, so that
// there are legs to choose from.
void CCrossStitchWalk::PaintLegNearest(int column, int row, const CPoint2D& position, int colour)
{
    Cell& cell = m_cells[column][row];
    if (cell.empty()) {
        if (colour == 0)
            return;
        PaintCell(column, row, -1);
    }
    Leg* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (Leg& leg : m_cells[column][row]) {
        CPoint2D foot;
        const double distance = PointToSegmentDistance(
            CellCodePosition(column, row, leg.Start), CellCodePosition(column, row, leg.End), position, foot);
        // The strict comparison lets the earlier leg win when two are equally near.
        if (distance < best) {
            best = distance;
            nearest = &leg;
        }
    }
    if (nearest)
        SetCellLeg(m_cells[column][row], nearest->Start, nearest->End, colour == 0 ? 0 : colour);
}

// Expects a position already taken back to the upright lattice. The result is 0 outside the grid,
// and then nothing has changed.
int CCrossStitchWalk::PaintAt(EditContext&, const CPoint2D& position, int tool, int shape, int colour)
{
    (void)shape;
    int column = 0;
    int row = 0;
    CellOf(position, column, row);
    if (!InGrid(column, row))
        return 0;
    if (tool == CrossTool::kPaint)
        PaintCell(column, row, colour);
    else
        PaintLegNearest(column, row, position, colour);
    InvalidateStitches();
    return 1;
}

// The pressed cell was painted by PaintAt before this call, so even a failed start of tracking
// reports a change.
int CCrossStitchWalk::PaintWithDrag(EditContext& context, const CPoint2D& start, int tool, int colour)
{
    InputSource* input = context.view.BeginTracking();
    if (!input)
        return EditResult::kWireframeChange;
    const double side = std::min(m_params.XGridDimensions, m_params.YGridDimensions);
    const double spacing = side * (tool == CrossTool::kPaint ? kCellSampling : kLegSampling);
    CPoint2D previous = start;
    int lastColumn = 0;
    int lastRow = 0;
    CellOf(start, lastColumn, lastRow);
    for (;;) {
        const InputEvent event = input->NextEvent();
        if (event.kind == InputEventKind::LeftUp || event.kind == InputEventKind::CaptureLost) {
            if (event.kind == InputEventKind::LeftUp)
                context.releasedAt = context.view.DesignFromDevice(event.x, event.y);
            break;
        }
        if (event.kind != InputEventKind::MouseMove)
            continue;
        CPoint2D point = context.view.DesignFromDevice(event.x, event.y);
        if (!m_gridTransformation.IsIdentity())
            m_gridTransformation.InverseTransform(point);
        const double distance = previous.Distance(point);
        // Adding 1 before rounding down gives at least one sample and keeps the steps below the
        // spacing, so a fast drag leaves no gaps. With cells of side 20 the spacing is 10 when
        // painting cells, and a move of 45 gives floor(5.5) = 5 samples, 9 apart.
        const int samples = spacing > 0 ? static_cast<int>(std::floor(distance / spacing + 1)) : 1;
        for (int i = 1; i <= samples; ++i) {
            const CPoint2D sample = previous + (point - previous).Scale(static_cast<double>(i) / samples);
            int column = 0;
            int row = 0;
            CellOf(sample, column, row);
            if (!InGrid(column, row))
                continue;
            // Samples in the cell just painted are skipped only when whole cells are painted. When
            // painting legs, a later sample in the same cell may be nearest to another leg.
            if (tool == CrossTool::kPaint && column == lastColumn && row == lastRow)
                continue;
            if (tool == CrossTool::kPaint)
                PaintCell(column, row, colour);
            else
                PaintLegNearest(column, row, sample, colour);
            lastColumn = column;
            lastRow = row;
        }
        previous = point;
        // The stitches are invalidated before the feedback, because Draw shows the cells only
        // while the stitches are not valid.
        InvalidateStitches();
        context.view.ShowFeedback();
    }
    context.view.EndTracking();
    return EditResult::kWireframeChange;
}

// Takes the position in design coordinates, unlike PaintAt and PaintWithDrag, and maps all corners
// to the lattice once the gesture is over.
int CCrossStitchWalk::PaintFromOutline(EditContext& context, const CPoint2D& position, int tool, int colour)
{
    // The covered cells come from a temporary object of the same grid that holds the drawn line or outline.
    CCrossStitchWalk drawn;
    drawn.m_params = m_params;
    std::vector<CPoint2D> corners;
    if (tool == CrossTool::kLine) {
        CPoint2D from = position;
        CPoint2D to = position;
        if (!TrackPressLine(context, from, kLeftPress, to))
            return EditResult::kNothing;
        corners = {from, to};
    } else {
        InputSource* input = context.view.BeginTracking();
        if (!input)
            return EditResult::kNothing;
        corners.push_back(position);
        for (bool done = false; !done;) {
            const InputEvent event = input->NextEvent();
            const CPoint2D point = context.view.DesignFromDevice(event.x, event.y);
            switch (event.kind) {
            case InputEventKind::LeftDown:
                corners.push_back(point);
                break;
            case InputEventKind::MouseMove: {
                // The pointer is added to a copy, so it shows as a provisional corner without
                // becoming part of the outline.
                std::vector<CPoint2D> shown = corners;
                shown.push_back(point);
                context.view.ShowOutlineFeedback(shown);
                context.view.ShowFeedback();
                break;
            }
            case InputEventKind::RightDown:
            case InputEventKind::DoubleClick:
            case InputEventKind::CaptureLost:
                done = true;
                break;
            case InputEventKind::KeyDown:
                done = event.key == InputKey::kReturn || event.key == InputKey::kEscape;
                // Clearing the corners makes the size check below fail, so Escape paints nothing.
                // The other ways to end, a lost capture included, keep the corners given so far.
                if (event.key == InputKey::kEscape)
                    corners.clear();
                break;
            default:
                break;
            }
        }
        context.view.ShowOutlineFeedback({});
        context.view.EndTracking();
        context.view.ShowFeedback();
        if (corners.size() < 3)
            return EditResult::kNothing;
    }
    for (std::size_t i = 0; i < corners.size(); ++i) {
        CPoint2D p = corners[i];
        if (!m_gridTransformation.IsIdentity())
            m_gridTransformation.InverseTransform(p);
        drawn.m_mainPoints.Append(
            p, static_cast<short>(i == 0 && tool == CrossTool::kOutline ? PointKind::OutlineStart : PointKind::Corner));
    }
    if (tool == CrossTool::kOutline) {
        // An outline repeats its first point at the end and is marked closed; a line stays open
        // with its two corners.
        drawn.m_mainPoints.Append(drawn.m_mainPoints.front()->GetPoint(), PointKind::Corner);
        drawn.m_bClosed = 1;
    }
    drawn.BuildCellCentres();
    for (const DigitizePt& centre : drawn.CellCentres()) {
        int column = 0;
        int row = 0;
        CellOf(centre.GetPoint(), column, row);
        // The drawn shape may reach beyond this object's grid, and those cells are dropped.
        if (InGrid(column, row))
            PaintCell(column, row, colour);
    }
    InvalidateStitches();
    return EditResult::kWireframeChange;
}

// Expects the position in lattice coordinates, to match the mapped end point. If the capture is
// lost, the block still moves to the last place the pointer reached.
int CCrossStitchWalk::MoveBlockWithTracker(EditContext& context, const CPoint2D& position)
{
    InputSource* input = context.view.BeginTracking();
    if (!input)
        return EditResult::kNothing;
    CPoint2D end = position;
    for (;;) {
        const InputEvent event = input->NextEvent();
        if (event.kind == InputEventKind::CaptureLost)
            break;
        if (event.kind == InputEventKind::MouseMove || event.kind == InputEventKind::LeftUp) {
            end = context.view.DesignFromDevice(event.x, event.y);
            if (!m_gridTransformation.IsIdentity())
                m_gridTransformation.InverseTransform(end);
        }
        if (event.kind == InputEventKind::LeftUp) {
            context.releasedAt = end;
            break;
        }
    }
    context.view.EndTracking();
    // Rounds to the nearest whole cell: at width 20 a drag of 29 gives floor(1.95) = 1 column and
    // one of 31 gives floor(2.05) = 2.
    const int columns = static_cast<int>(std::floor((end.x - position.x) / m_params.XGridDimensions + 0.5));
    const int rows = static_cast<int>(std::floor((end.y - position.y) / m_params.YGridDimensions + 0.5));
    return MoveSelection(columns, rows) ? EditResult::kWireframeChange : EditResult::kNothing;
}

// The order of the cases sets their priority. Alt inside the grid fills, even with a selection; a
// press with a selection moves the block or, outside it, only clears the selection and paints
// nothing; the base class's handles come before painting.
int CCrossStitchWalk::HitTestHandles(EditContext& context, const CPoint2D& cursor, int mode, int a, int b)
{
    const ICrossStitchTool* tool = Tool();
    if (!tool)
        return CVectorObject::HitTestHandles(context, cursor, mode, a, b);
    const int colour = std::clamp(tool->ColourNumber(), 0, kMostToolColours);
    // This has to precede the painting, so that the colour number written into the legs has an
    // entry in the object's list.
    TakeToolColour(colour, tool->Colour());
    m_params.ShapeType = std::clamp(tool->Shape(), 0, CrossShape::kCount - 1);
    CPoint2D position = cursor;
    if (!m_gridTransformation.IsIdentity())
        m_gridTransformation.InverseTransform(position);
    int column = 0;
    int row = 0;
    CellOf(position, column, row);
    int result = EditResult::kNothing;
    if ((context.modifiers & kModifierAlt) && InGrid(column, row)) {
        result = FloodFill(column, row, colour) ? EditResult::kWireframeChange : EditResult::kNothing;
    } else if (HasSelection()) {
        const bool inside = column >= m_selection.firstColumn && column <= m_selection.lastColumn
            && row >= m_selection.firstRow && row <= m_selection.lastRow;
        if (inside) {
            result = MoveBlockWithTracker(context, position);
        } else {
            ClearSelection();
            result = EditResult::kSubSelectionChanged;
        }
    } else if (const int edited = CVectorObject::HitTestHandles(context, cursor, mode, a, b);
               edited != EditResult::kNothing) {
        result = edited;
    } else if (InGrid(column, row)) {
        switch (tool->Mode()) {
        case CrossTool::kPaint:
        case CrossTool::kSingleLeg:
            if (PaintAt(context, position, tool->Mode(), m_params.ShapeType, colour))
                result = PaintWithDrag(context, position, tool->Mode(), colour);
            else if (tool->Mode() == CrossTool::kSingleLeg)
                result = EditResult::kWireframeChange;
            break;
        case CrossTool::kLine:
        case CrossTool::kOutline:
            // Passes the unmapped cursor, since PaintFromOutline maps its corners itself; the
            // mapped position would be transformed twice.
            result = PaintFromOutline(context, cursor, tool->Mode(), colour);
            break;
        default:
            break;
        }
    }
    UpdateColorUsage();
    return result;
}

} // namespace corvantia
