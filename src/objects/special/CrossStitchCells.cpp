/*
 * Edits the grid of cells, each a list of coloured legs between numbered points, and derives grids
 * from rectangles, bitmaps and outlines. Filling, reshaping and bitmap import all go through
 * PaintCell, which turns the current shape into legs for one, two or four cells and writes them
 * with PaintLegs and SetCellLeg. PaintCell itself leaves the stitches alone, so the operations
 * around it invalidate or regenerate them where they do so at all. CreateCanvas and
 * SetCellsFromBitmap set the range before they touch cells, since painting outside the grid does
 * nothing.
 */
#include "objects/special/CrossStitchWalk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <span>
#include <utility>

namespace corvantia {

namespace {

using Pair = std::pair<int, int>;

/// The legs of the one-cell shapes, in the order they are added.
constexpr Pair kCross[] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}};
// The four legs of kCross followed by the four of kVertical, each group in its own order.
constexpr Pair kStar1[] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {6, 8}, {5, 8}, {4, 8}, {7, 8}};
constexpr Pair kStar2[] = {{2, 6}, {3, 6}, {3, 4}, {1, 4}, {1, 7}, {0, 7}, {0, 5}, {2, 5}};
constexpr Pair kVertical[] = {{6, 8}, {5, 8}, {4, 8}, {7, 8}};
constexpr Pair kQuarters[] = {{0, 9}, {4, 9}, {6, 9}, {8, 9}, {2, 11}, {4, 11}, {7, 11}, {8, 11}, {1, 10}, {5, 10},
    {6, 10}, {8, 10}, {3, 12}, {5, 12}, {7, 12}, {8, 12}};
constexpr Pair kNarrow[] = {{0, 13}, {6, 13}, {2, 13}, {7, 13}, {1, 14}, {6, 14}, {3, 14}, {7, 14}};
constexpr Pair kFlat[] = {{0, 15}, {4, 15}, {1, 15}, {5, 15}, {2, 16}, {4, 16}, {3, 16}, {5, 16}};
// The halves of the shapes over two or four cells.
constexpr Pair kTallLower[] = {{3, 6}, {2, 6}};
constexpr Pair kTallUpper[] = {{1, 7}, {0, 7}};
constexpr Pair kWideLeft[] = {{2, 5}, {0, 5}};
constexpr Pair kWideRight[] = {{3, 4}, {1, 4}};
constexpr Pair kRising[] = {{1, 2}};
constexpr Pair kFalling[] = {{0, 3}};

// The spans view constant arrays that last as long as the program, so returning them is fine. A
// shape not listed gives an empty span, and PaintLegs then only clears the cell.
std::span<const Pair> OneCellShape(int shape)
{
    switch (shape) {
    case CrossShape::kCross:
        return kCross;
    case CrossShape::kStar1:
        return kStar1;
    case CrossShape::kStar2:
        return kStar2;
    case CrossShape::kVerticalCross:
        return kVertical;
    case CrossShape::kQuarterCrosses:
        return kQuarters;
    case CrossShape::kNarrowCrosses:
        return kNarrow;
    case CrossShape::kFlatCrosses:
        return kFlat;
    default:
        return {};
    }
}

void PaintLegs(CCrossStitchWalk::Cell& cell, std::span<const Pair> legs, int colour)
{
    // Clearing first makes painting replace the old shape instead of mixing with it. It also makes
    // colour 0 an eraser, because SetCellLeg adds no new leg for 0.
    cell.clear();
    for (const auto& [a, b] : legs)
        CCrossStitchWalk::SetCellLeg(cell, a, b, colour);
}

int FirstLegColour(const CCrossStitchWalk::Cell& cell)
{
    return cell.empty() ? 0 : cell.front().Color;
}

int CellIndex(double value, double size)
{
    // Rounding the distance to the first cell's centre comes to the floor of value / size. With
    // size 10, 25 gives floor(2.0 + 0.5) = 2, 30 gives 3, and -1 gives floor(-0.6 + 0.5) = -1, so
    // cells left of zero get negative numbers.
    return static_cast<int>(std::floor((value - size / 2) / size + 0.5));
}

} // namespace

// Cells are equal when they hold the same legs in whatever order. The pairwise comparison settles
// the common case quickly; the search after it covers legs added in another order. Looking one way
// is enough for equal sizes as long as no leg occurs twice in a cell, which SetCellLeg sees to for
// the legs it adds.
bool CCrossStitchWalk::LegsEqual(const Cell& a, const Cell& b)
{
    if (a.size() != b.size())
        return false;
    const auto same
        = [](const Leg& x, const Leg& y) { return x.Start == y.Start && x.End == y.End && x.Color == y.Color; };
    if (std::equal(a.begin(), a.end(), b.begin(), same))
        return true;
    return std::all_of(b.begin(), b.end(), [&](const Leg& leg) {
        return std::any_of(a.begin(), a.end(), [&](const Leg& other) { return same(leg, other); });
    });
}

void CCrossStitchWalk::SetCellLeg(Cell& cell, int a, int b, int colour)
{
    // Legs are kept with the smaller point first, so that a leg from 8 to 0 finds and changes the
    // one stored as 0 to 8.
    if (a > b)
        std::swap(a, b);
    const auto found
        = std::find_if(cell.begin(), cell.end(), [a, b](const Leg& leg) { return leg.Start == a && leg.End == b; });
    if (found != cell.end()) {
        if (colour == 0)
            cell.erase(found);
        else
            found->Color = colour;
        return;
    }
    // For a leg not yet there, 0 means nothing to add, and -1 stands for stored colour 0, which
    // could not be asked for otherwise.
    if (colour != 0)
        cell.push_back({a, b, colour == -1 ? 0 : colour});
}

// The first shape painted is remembered, and a different one turns the note to kMixed. Further
// painting cannot undo that; ApplyShapeToAll sets the note afresh.
void CCrossStitchWalk::NoteShape(int shape)
{
    if (m_nShapeInUse == CrossShape::kNonePainted)
        m_nShapeInUse = shape;
    else if (m_nShapeInUse != shape)
        m_nShapeInUse = CrossShape::kMixed;
}

// The shapes over several cells sit on a fixed raster of even columns or rows, so painting either
// half paints the same whole. A cell outside the grid is ignored and does not count towards the
// shape in use.
void CCrossStitchWalk::PaintCell(int column, int row, int colour)
{
    if (!InGrid(column, row))
        return;
    const int shape = m_params.ShapeType;
    NoteShape(shape);
    switch (shape) {
    case CrossShape::kTallCross: {
        // Rows 6 and 7 both give 6. With an odd number of rows the last one has no partner, and
        // the check below then leaves it unpainted.
        const int lower = row / 2 * 2;
        if (InGrid(column, lower + 1)) {
            PaintLegs(m_cells[column][lower], kTallLower, colour);
            PaintLegs(m_cells[column][lower + 1], kTallUpper, colour);
        }
        break;
    }
    case CrossShape::kWideCross: {
        const int left = column / 2 * 2;
        if (InGrid(left + 1, row)) {
            PaintLegs(m_cells[left][row], kWideLeft, colour);
            PaintLegs(m_cells[left + 1][row], kWideRight, colour);
        }
        break;
    }
    case CrossShape::kBigCross: {
        const int left = column / 2 * 2;
        const int lower = row / 2 * 2;
        // Testing the far corner is enough, since left and lower are at most the column and row
        // already found inside. Painting at column 5, row 3 covers columns 4 and 5 and rows 2 and
        // 3, with rising legs on one diagonal and falling legs on the other.
        if (InGrid(left + 1, lower + 1)) {
            PaintLegs(m_cells[left][lower], kRising, colour);
            PaintLegs(m_cells[left + 1][lower], kFalling, colour);
            PaintLegs(m_cells[left + 1][lower + 1], kRising, colour);
            PaintLegs(m_cells[left][lower + 1], kFalling, colour);
        }
        break;
    }
    default:
        PaintLegs(m_cells[column][row], OneCellShape(shape), colour);
        break;
    }
}

bool CCrossStitchWalk::CellsEqual(int column1, int row1, int column2, int row2) const
{
    // A place outside the grid equals nothing, not even another place outside.
    if (!InGrid(column1, row1) || !InGrid(column2, row2))
        return false;
    return LegsEqual(m_cells[column1][row1], m_cells[column2][row2]);
}

// Spreads breadth first over the four side neighbours. The result is false, with nothing changed,
// when the start lies outside the grid or already has the wanted colour, as when an empty cell is
// filled with 0.
bool CCrossStitchWalk::FloodFill(int column, int row, int colour)
{
    if (!InGrid(column, row))
        return false;
    // Taken before any painting, because the start cell is the first to lose this colour.
    const int match = FirstLegColour(m_cells[column][row]);
    if (match == colour)
        return false;
    const auto matches = [&](int c, int r) {
        const Cell& cell = m_cells[c][r];
        return match == 0 ? cell.empty() : !cell.empty() && cell.front().Color == match;
    };
    // Each cell is queued once, so the fill ends even where the shape cannot paint a matching cell.
    std::vector<std::vector<char>> queued(ColumnCount(), std::vector<char>(RowCount(), 0));
    std::deque<std::pair<int, int>> pending{{column, row}};
    queued[column][row] = 1;
    while (!pending.empty()) {
        const auto [c, r] = pending.front();
        pending.pop_front();
        // A cell can be painted after it was queued, as part of a shape that covers two or four
        // cells. It no longer matches then and is passed over.
        if (!matches(c, r))
            continue;
        PaintCell(c, r, colour);
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nc = c + dc;
            const int nr = r + dr;
            if (InGrid(nc, nr) && !queued[nc][nr] && matches(nc, nr)) {
                queued[nc][nr] = 1;
                pending.emplace_back(nc, nr);
            }
        }
    }
    InvalidateStitches();
    return true;
}

bool CCrossStitchWalk::MoveSelection(int columns, int rows)
{
    if (!HasSelection() || (columns == 0 && rows == 0))
        return false;
    // A copy of the old range, which still decides the clamped selection at the end.
    const CellRange from = m_selection;
    // Cells are visited from the side the block moves towards, so that none is overwritten before it moved.
    const int c0 = columns > 0 ? from.lastColumn : from.firstColumn;
    const int c1 = columns > 0 ? from.firstColumn : from.lastColumn;
    const int r0 = rows > 0 ? from.lastRow : from.firstRow;
    const int r1 = rows > 0 ? from.firstRow : from.lastRow;
    const int cStep = columns > 0 ? -1 : 1;
    const int rStep = rows > 0 ? -1 : 1;
    for (int c = c0;; c += cStep) {
        for (int r = r0;; r += rStep) {
            if (InGrid(c, r)) {
                // A vector that was moved from is valid but in an unspecified state, so the clear
                // is what makes the source cell surely empty. Legs whose target lies outside the
                // grid are dropped.
                Cell legs = std::move(m_cells[c][r]);
                m_cells[c][r].clear();
                if (InGrid(c + columns, r + rows))
                    m_cells[c + columns][r + rows] = std::move(legs);
            }
            // The end is tested after the work, as the loop may count either way; this needs a
            // selection whose first row and column do not exceed its last.
            if (r == r1)
                break;
        }
        if (c == c1)
            break;
    }
    const int lastColumn = ColumnCount() - 1;
    const int lastRow = RowCount() - 1;
    // What was pushed over the edge leaves the selection too: columns 15 to 18 moved by 3 in a
    // grid of 20 columns become 18 to 19.
    m_selection = {std::clamp(from.firstColumn + columns, 0, lastColumn), std::clamp(from.firstRow + rows, 0, lastRow),
        std::clamp(from.lastColumn + columns, 0, lastColumn), std::clamp(from.lastRow + rows, 0, lastRow)};
    InvalidateStitches();
    return true;
}

// PaintCell reads its shape from the parameters, so the new one is put there for the loop and the
// user's own choice is restored afterwards.
void CCrossStitchWalk::ApplyShapeToAll(int shape)
{
    const int kept = m_params.ShapeType;
    m_params.ShapeType = shape;
    // For shapes over several cells the first filled cell visited decides the colour: with
    // kTallCross, colour 3 in row 0 and 5 in row 1 both end as 3, because row 1 has been repainted
    // before its turn comes.
    for (int column = 0; column < ColumnCount(); ++column)
        for (int row = 0; row < static_cast<int>(m_cells[column].size()); ++row)
            if (!m_cells[column][row].empty())
                PaintCell(column, row, FirstLegColour(m_cells[column][row]));
    m_params.ShapeType = kept;
    // Overrides the notes taken while painting, which would say kMixed if another shape had been
    // in use before.
    m_nShapeInUse = shape;
    UpdateColorUsage();
}

void CCrossStitchWalk::CreateCanvas(const CRect2D& rect)
{
    constexpr int kNarrowest = 2;
    constexpr int kWidened = 26;
    const double w = m_params.XGridDimensions;
    const double h = m_params.YGridDimensions;
    int left = CellIndex(rect.left, w);
    int right = CellIndex(rect.right, w);
    int bottom = CellIndex(rect.bottom, h);
    int top = CellIndex(rect.top, h);
    // The rectangle may come with its sides in either order; the spans and the range below need
    // the smaller index first.
    if (left > right)
        std::swap(left, right);
    if (bottom > top)
        std::swap(bottom, top);
    const int spanX = right - left;
    const int spanY = top - bottom;
    // Widening starts only when one side spans fewer than two cells, but then covers each side
    // that spans fewer than 25. A span of 1 grows by 12 at both ends to 25, a span of 10 by 8 to
    // 26, and a span of 30 stays. A rectangle of 10 by 10 is left alone.
    if (spanX < kNarrowest || spanY < kNarrowest) {
        constexpr int kWanted = 25;
        if (spanX < kWanted) {
            left -= (kWidened - spanX) / 2;
            right += (kWidened - spanX) / 2;
        }
        if (spanY < kWanted) {
            bottom -= (kWidened - spanY) / 2;
            top += (kWidened - spanY) / 2;
        }
    }
    SetRange({left, bottom, right, top});
    SetEntryExitToFirstCell();
    // The parameters point at this object's own cells, so the pointer must not be used once the
    // object is gone.
    m_params.Cells = &m_cells;
    m_params.ColorTotal = 1;
    UpdateColorUsage();
}

// The bitmap is indexed by column, then row, and the first column sets the height. An empty bitmap
// leaves the object unchanged.
void CCrossStitchWalk::SetCellsFromBitmap(const std::vector<std::vector<int>>& bitmap, int originColumn, int originRow,
    const std::vector<std::uint32_t>& colours)
{
    if (bitmap.empty() || bitmap.front().empty())
        return;
    const int columns = static_cast<int>(bitmap.size());
    const int rows = static_cast<int>(bitmap.front().size());
    // The range includes its last cell: four columns from origin 3 cover 3 to 6.
    SetRange({originColumn, originRow, originColumn + columns - 1, originRow + rows - 1});
    m_nHighestColor = -1;
    m_pictureColours = colours;
    int highest = 0;
    // Columns shorter than the first leave their remaining cells empty, and longer ones are cut at
    // its height. Value 0 means no stitch. The current shape applies, so with shapes over several
    // cells a later value can paint over an earlier one.
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < std::min(rows, static_cast<int>(bitmap[column].size())); ++row)
            if (const int value = bitmap[column][row]; value != 0) {
                PaintCell(column, row, value);
                highest = std::max(highest, value);
            }
    m_nHighestColor = highest;
    SetEntryExitToFirstCell();
    SetOrigin();
    SnapPoints();
    // Comes last, so that the stitches are made from the finished cells, entry and exit points and
    // origin.
    GenerateCrossStitches();
}

// Samples the outline into cell centres, then appends the centres of the cells inside it. It
// returns the number of columns covered; for an open or empty outline it returns 0 and resets the
// range, though centres sampled from an open one are kept.
int CCrossStitchWalk::BuildCellCentres()
{
    m_cellCentres.clear();
    // The qualified name calls the base class version, whichever override the object has.
    CVectorObject::CalcWireframeAt({}, 4);
    const double w = m_params.XGridDimensions;
    const double h = m_params.YGridDimensions;
    const auto centreOf = [w, h](const CPoint2D& p) {
        // Moves a point to the middle of its cell: with a width of 10, x 37 becomes 35. Points of
        // one cell thus get identical values, which the exact comparisons below rely on.
        return CPoint2D(std::floor(p.x / w) * w + w / 2, std::floor(p.y / h) * h + h / 2);
    };
    const DigitizePtArray& curve = CurvePoints();
    if (curve.size() == 1)
        m_cellCentres.emplace_back(centreOf(curve.front().GetPoint()), 0);
    CPoint2D contourStart = curve.empty() ? CPoint2D{} : curve.front().GetPoint();
    for (std::size_t i = 1; i < curve.size(); ++i) {
        // The stretch up to an OutlineStart point leads from one contour to the next and is no
        // part of the outline, so it is not sampled.
        if (curve[i].GetType() == PointKind::OutlineStart) {
            if (curve[i - 1].GetPoint() == contourStart && !m_cellCentres.empty())
                m_cellCentres.pop_back();
            contourStart = curve[i].GetPoint();
            continue;
        }
        const CPoint2D a = curve[i - 1].GetPoint();
        const CPoint2D b = curve[i].GetPoint();
        const int stepsX = static_cast<int>(std::floor(std::fabs(b.x - a.x) / w + 0.5)) + 1;
        const int stepsY = static_cast<int>(std::floor(std::fabs(b.y - a.y) / h + 0.5)) + 1;
        // The longer direction, measured in cells, sets the number of samples. A level segment of
        // 35 with a width of 10 gives floor(3.5 + 0.5) + 1 = 5 samples, at t of 0, 0.25, 0.5, 0.75
        // and 1.
        const int steps = std::max(stepsX, stepsY);
        // A single sample is handled apart, as steps - 1 would make the division below one by
        // zero.
        if (steps == 1) {
            m_cellCentres.emplace_back(centreOf(a), 0);
            continue;
        }
        for (int k = i == 1 ? 0 : 1; k < steps; ++k) {
            const double t = static_cast<double>(k) / (steps - 1);
            m_cellCentres.emplace_back(centreOf(a + (b - a).Scale(t)), 0);
        }
    }
    if (m_cellCentres.size() > 1 && m_cellCentres.back().GetPoint() == m_cellCentres.front().GetPoint())
        m_cellCentres.pop_back();
    // Only neighbours are merged, so a cell that the outline returns to later is still listed
    // again. The order along the outline is kept.
    m_cellCentres.erase(std::unique(m_cellCentres.begin(), m_cellCentres.end(),
                            [](const DigitizePt& x, const DigitizePt& y) { return x.GetPoint() == y.GetPoint(); }),
        m_cellCentres.end());

    m_range = {};
    if (!IsClosed() || m_cellCentres.empty())
        return 0;
    CellRange covered{CellIndex(m_cellCentres.front().GetPoint().x, w),
        CellIndex(m_cellCentres.front().GetPoint().y, h), CellIndex(m_cellCentres.front().GetPoint().x, w),
        CellIndex(m_cellCentres.front().GetPoint().y, h)};
    for (const DigitizePt& centre : m_cellCentres) {
        covered.firstColumn = std::min(covered.firstColumn, CellIndex(centre.GetPoint().x, w));
        covered.lastColumn = std::max(covered.lastColumn, CellIndex(centre.GetPoint().x, w));
        covered.firstRow = std::min(covered.firstRow, CellIndex(centre.GetPoint().y, h));
        covered.lastRow = std::max(covered.lastRow, CellIndex(centre.GetPoint().y, h));
    }
    m_range = covered;
    for (int column = covered.firstColumn; column <= covered.lastColumn; ++column)
        for (int row = covered.firstRow; row <= covered.lastRow; ++row) {
            // The middle of the cell decides whether it is filled, under the object's own fill
            // rule. CellIndex turns this centre back into the same column and row: column 3 with
            // width 10 gives 35, and 35 gives 3.
            const CPoint2D centre(column * w + w / 2, row * h + h / 2);
            if (IsPointInside(centre, GetFillRule()))
                m_cellCentres.emplace_back(centre, 0);
        }
    // Both ends count, so columns 3 to 7 give 5, and a closed outline with centres never returns
    // the 0 of the early exit.
    return covered.lastColumn - covered.firstColumn + 1;
}

} // namespace corvantia
