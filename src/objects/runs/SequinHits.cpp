/*
 * Finds which dropped sequins are pierced by stitches. With a drop grid, drops are filed under the
 * cells their shape can cover, and hits are kept per drop in m_hits; without one, a single drop
 * position and the m_bPierced flag serve. InitDropGrid has to come before AddDropPosition, which
 * does nothing on an empty grid. UpdateSequinList resets the state and tests the object's own
 * trailing stitches, while TestObjectStitches tests those of another object.
 */
#include "objects/core/ObjectTypes.h"
#include "objects/runs/SequinObject.h"
#include "platform/numbers/Rounding.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Drop grid cells are 50 units (5 mm) square, with two spare cells on every side.
constexpr int kCellSize = 50;
constexpr int kSpareCells = 2;
constexpr int kKeyShift = 65536;
/// The most cells a drop grid may have: 10 m square.
constexpr std::size_t kMostGridCells = 200 * 200 * 100;
/// A stitch list ends on its drop when its last stitch but one comes this near the drop position.
constexpr double kDropTieDistance = 15.0;
/// Margins of the grid tests: the grid against an object, the overlap of a sequin and an object.
constexpr int kGridMargin = 50;
constexpr int kOverlapMargin = 5;

// Only stitches with function code 0 count as needle penetrations here; marker stitches such as a
// sequin code are passed over.
bool IsPlain(const CExpandedPoint& stitch)
{
    return stitch.GetFunctionCode() == 0;
}

CPoint2D Whole(const CPoint2D& p)
{
    return {static_cast<double>(RoundToInt(p.x)), static_cast<double>(RoundToInt(p.y))};
}

// For bounds 0 to 500 and value 260, the position is 260 / 500 * 10 = 5.2, which gives cell 5 + 2
// = 7. Values outside are clamped to the border cells, and -1 means there is no grid. Filing and
// lookup share this mapping, so they agree on the cell.
int GridIndex(double value, int low, int high, int count)
{
    if (count <= 0)
        return -1;
    const int extent = high - low;
    const int cells = extent / kCellSize;
    const double position = extent > 0 ? (value - low) / extent * cells : 0.0;
    return std::clamp(TruncateToInt(position) + kSpareCells, 0, count - 1);
}

} // namespace

// Positions are rounded first, so (3, 5) and (2.6, 5.4) both give 3 * 65536 + 5 = 196613. Keys
// stay distinct only while y spans less than 65536, and x must be small enough for the product to
// fit an int.
int CSequinObject::HitKey(const CPoint2D& point)
{
    return FloorToInt(point.x + 0.5) * kKeyShift + FloorToInt(point.y + 0.5);
}

const SeqHit* CSequinObject::FindHit(const CPoint2D& point) const
{
    const auto found = m_hits.find(HitKey(point));
    return found == m_hits.end() ? nullptr : &found->second;
}

int CSequinObject::GridColumn(double x) const
{
    return GridIndex(x, m_gridBounds.left, m_gridBounds.right, static_cast<int>(m_dropGrid.size()));
}

int CSequinObject::GridRow(double y) const
{
    const int rows = m_dropGrid.empty() ? 0 : static_cast<int>(m_dropGrid.front().size());
    return GridIndex(y, m_gridBounds.top, m_gridBounds.bottom, rows);
}

void CSequinObject::InitDropGrid(int left, int top, int right, int bottom)
{
    m_dropGrid.clear();
    SequinRect extent{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    extent.KeepWithinReach();
    const int halfWidth = m_shapeRect.Width() / 2;
    const int halfHeight = m_shapeRect.Height() / 2;
    // The bounds grow by half a shape on each side, since a sequin dropped at the edge reaches
    // that far out.
    m_gridBounds
        = {extent.left - halfWidth, extent.top - halfHeight, extent.right + halfWidth, extent.bottom + halfHeight};
    // Old hits go even when the area turns out too large for a grid.
    m_hits.clear();
    // An extent of 500 by 300 gives 10 + 4 = 14 columns and 6 + 4 = 10 rows.
    const auto columns = static_cast<std::size_t>(extent.Width() / kCellSize + 2 * kSpareCells);
    const auto rows = static_cast<std::size_t>(extent.Height() / kCellSize + 2 * kSpareCells);
    // An area larger than any design (only a damaged one spans it) gets no grid: its drops go untested.
    if (columns * rows > kMostGridCells)
        return;
    m_dropGrid.assign(columns, std::vector<std::vector<CPoint2D>>(rows));
}

void CSequinObject::AddDropPosition(const CPoint2D& point)
{
    if (m_dropGrid.empty())
        return;
    // A drop goes into each cell its rectangle can touch, so a stitch needs a look into one cell
    // only. The extra unit exceeds the half unit by which rounding can shift the placed shape.
    const double halfWidth = m_shapeRect.Width() / 2.0 + 1.0;
    const double halfHeight = m_shapeRect.Height() / 2.0 + 1.0;
    const int firstColumn = GridColumn(point.x - halfWidth);
    const int lastColumn = GridColumn(point.x + halfWidth);
    const int firstRow = GridRow(point.y - halfHeight);
    const int lastRow = GridRow(point.y + halfHeight);
    for (int c = firstColumn; c <= lastColumn; ++c)
        for (int r = firstRow; r <= lastRow; ++r)
            m_dropGrid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].push_back(point);
}

// Moves a design position to where the shape outlines are defined. With the shape centred on (20,
// 20) and a drop at (120.4, 80), the offset is (100, 60), so a stitch at (125, 83) becomes (25,
// 23).
CPoint2D CSequinObject::ToSequinFrame(const CPoint2D& point, const CPoint2D& drop) const
{
    return point - Whole(drop - m_shapeRect.Centre());
}

bool CSequinObject::ShapeHolds(const CPoint2D& local, bool fillsOnly) const
{
    // The rectangle rules out distant points before the costlier outline tests.
    if (!m_shapeRect.Contains(local))
        return false;
    for (const auto& shape : m_shapeObjects) {
        const int type = shape->ObjectType();
        // Vector fills count in both modes, outline groups only when fillsOnly is false; other
        // kinds are ignored.
        const bool asked = type == ObjectTypeCode::kVectorFill || (!fillsOnly && type == ObjectTypeCode::kOutlineGroup);
        if (asked && shape->HitTestPoint(local))
            return true;
    }
    return false;
}

void CSequinObject::RecordHit(const CPoint2D& drop, const CExpandedPoint& stitch, int kind)
{
    const CPoint2D at = stitch.GetPoint2D();
    // emplace leaves an existing entry alone, so the first hit at a drop is the one kept.
    m_hits.emplace(HitKey(drop), SeqHit{kind, RoundToInt(at.x), RoundToInt(at.y)});
}

int CSequinObject::HitTestStitch(const CExpandedPoint& stitch, bool testOnly, const CPoint2D* dropPosition)
{
    if (!IsPlain(stitch))
        return 0;
    const CPoint2D at = stitch.GetPoint2D();
    // With a grid and a given drop, only that drop is tested. The hit is recorded as kOwnPosition,
    // which UpdateSequinList later removes, unlike kGrid hits.
    if (!m_dropGrid.empty() && dropPosition) {
        if (!m_hits.count(HitKey(*dropPosition)) && ShapeHolds(ToSequinFrame(at, *dropPosition), false)) {
            if (testOnly)
                return 1;
            RecordHit(*dropPosition, stitch, SeqHit::kOwnPosition);
        }
        return 0;
    }
    if (!m_dropGrid.empty()) {
        const int column = GridColumn(at.x);
        const int row = GridRow(at.y);
        if (column < 0 || row < 0)
            return 0;
        int answer = 0;
        for (const CPoint2D& drop : m_dropGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]) {
            // A drop that already has a hit is not tested again, so one stitch can hit several
            // drops but each drop records one stitch.
            if (m_hits.count(HitKey(drop)) || !ShapeHolds(ToSequinFrame(at, drop), false))
                continue;
            if (testOnly)
                return 1;
            RecordHit(drop, stitch, SeqHit::kGrid);
            answer = 1;
        }
        return answer;
    }
    // Without a grid only fills count, and the result is a flag instead of an entry in m_hits.
    const CPoint2D drop = dropPosition ? *dropPosition : m_dropPosition;
    if (!ShapeHolds(ToSequinFrame(at, drop), true))
        return 0;
    if (!testOnly)
        m_bPierced = 1;
    return 1;
}

void CSequinObject::TestObjectStitches(COutlines& object)
{
    CRect2D bounds;
    if (!object.GetBoundingRect(bounds, 0))
        return;
    const SequinRect objectRect = SequinRect::FromBounds(bounds).Grown(1);
    if (m_dropGrid.empty()) {
        CRect2D own;
        GetBoundingRect(own, 0);
        const SequinRect sequinRect = SequinRect::FromBounds(own).Grown(1);
        // One piercing is enough in this mode, so a sequin already pierced is not tested further.
        if (m_bPierced || !sequinRect.Meets(objectRect))
            return;
        for (const CExpandedPoint& stitch : object.Stitches())
            if (sequinRect.Contains(stitch.GetPoint2D()))
                HitTestStitch(stitch, false, nullptr);
        return;
    }
    if (!m_gridBounds.Grown(kGridMargin).Meets(objectRect))
        return;
    for (const CExpandedPoint& stitch : object.Stitches()) {
        const CPoint2D at = stitch.GetPoint2D();
        // The bounds test must precede the cell lookup, because clamping would file a stitch far
        // outside under a border cell.
        if (!IsPlain(stitch) || !m_gridBounds.Contains(at))
            continue;
        const auto& cell
            = m_dropGrid[static_cast<std::size_t>(GridColumn(at.x))][static_cast<std::size_t>(GridRow(at.y))];
        for (const CPoint2D& drop : cell) {
            const SequinRect placed = m_shapeRect.CentredOn(Whole(drop));
            if (!placed.Meets(objectRect) || m_bPierced)
                continue;
            const SequinRect overlap{std::max(placed.left, objectRect.left), std::max(placed.top, objectRect.top),
                std::min(placed.right, objectRect.right), std::min(placed.bottom, objectRect.bottom)};
            // The margin lets stitches just outside the overlap through to the exact shape test,
            // which decides.
            if (overlap.Grown(kOverlapMargin).Contains(at))
                HitTestStitch(stitch, false, &drop);
        }
    }
}

void CSequinObject::UpdateSequinList(std::vector<CSequinObject*>& list)
{
    // erase returns the next iterator, so the loop does not advance past a removed entry itself.
    for (auto it = m_hits.begin(); it != m_hits.end();)
        it = it->second.kind != SeqHit::kGrid ? m_hits.erase(it) : std::next(it);
    m_bPierced = 0;
    list.push_back(this);
    if (!m_dropGrid.empty())
        return;
    // The own stitches after the last drop can pierce the sequin just dropped.
    std::size_t marker = m_stitches.size();
    // Stopping one short guarantees that the stitch after the marker exists; it holds the drop
    // position. The size itself stands for no marker.
    for (std::size_t i = 0; i + 1 < m_stitches.size(); ++i)
        if (m_stitches[i].GetFunctionCode() == ExpandedFunction::Sequin)
            marker = i;
    if (marker >= m_stitches.size())
        return;
    m_dropPosition = m_stitches[marker + 1].GetPoint2D();
    CRect2D own;
    GetBoundingRect(own, 0);
    const SequinRect area = SequinRect::FromBounds(own).Grown(1);
    // Starts after the drop stitch. With six stitches and the last marker at 2, the drop is at 3
    // and stitches 4 and 5 are tested.
    for (std::size_t i = marker + 2; i < m_stitches.size(); ++i)
        if (area.Contains(m_stitches[i].GetPoint2D()))
            HitTestStitch(m_stitches[i], false, nullptr);
}

int AppendDropTieStitch(StitchArray& stitches, int mode)
{
    if (mode != 0 || stitches.size() < 2)
        return 0;
    const std::size_t lastButOne = stitches.size() - 2;
    // Walks back to the last sequin marker, which alone decides the answer. Testing before the
    // decrement keeps the unsigned index from wrapping below 0.
    for (std::size_t i = lastButOne + 1; i-- > 0;) {
        if (stitches[i].GetFunctionCode() != ExpandedFunction::Sequin)
            continue;
        const CPoint2D drop = stitches[i + 1].GetPoint2D();
        if (stitches[lastButOne].GetPoint2D().Distance(drop) > kDropTieDistance)
            return 0;
        // drop is a copy, so growing the list does not disturb it. The new stitch has function
        // code 0 and lies exactly on the drop.
        stitches.emplace_back(0, drop);
        return 1;
    }
    return 0;
}

} // namespace corvantia
