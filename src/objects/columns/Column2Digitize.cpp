#include "objects/columns/Column.h"
#include "objects/columns/ColumnRails.h"
#include "stitches/points/PointKinds.h"

namespace corvantia {

namespace {

/// A rail is finished with Enter once it holds two points besides the rubber point.
constexpr std::size_t kFinishablePoints = 3;

} // namespace

void CColumn2::CalcWireframeAt(const CPoint2D& position, int kind)
{
    // Points of an outline inside the decorative handles leave the rails as they are.
    if (AddHandleOutlinePoint(position, kind))
        return;
    if (IsRailPointKind(kind)) {
        DigitizePointList& rail = ActiveRail();
        auto point = std::make_unique<DigitizePoint>(position, static_cast<short>(kind));
        if (rail.empty())
            point->SetType(PointKind::Corner);
        AddPointToList(rail, std::move(point), true);
    }
    RecalculateRails();
    RefreshRailDependents(kind);
}

int CColumn2::DigitizeAddPoint(const CPoint2D& position, DigitizePointList* /*list*/)
{
    m_nDigitizeRail = ColumnRail::kFirst;
    return COutlines::DigitizeAddPoint(position, &m_rail1Points);
}

int CColumn2::DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* /*list*/)
{
    if (m_nDigitizeRail == ColumnRail::kFirst)
        return COutlines::DigitizeMovePoint(position, dragging, &m_rail1Points);
    if (m_nDigitizeRail != ColumnRail::kSecond)
        return 1;
    // The second rail starts where the cursor is once the first rail is finished.
    if (m_rail2Points.empty())
        m_rail2Points.Append(position, PointKind::Corner);
    return COutlines::DigitizeMovePoint(position, dragging, &m_rail2Points);
}

const DigitizePoint* CColumn2::GetLastFixedPoint(const DigitizePointList* /*list*/) const
{
    if (m_nDigitizeRail == ColumnRail::kFirst)
        return COutlines::GetLastFixedPoint(&m_rail1Points);
    if (m_nDigitizeRail == ColumnRail::kSecond)
        return COutlines::GetLastFixedPoint(&m_rail2Points);
    return nullptr;
}

int CColumn2::DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* /*list*/)
{
    if (m_nDigitizeRail == ColumnRail::kFirst)
        return COutlines::DigitizeSetLastPoint(position, kind, &m_rail1Points);
    if (m_nDigitizeRail != ColumnRail::kSecond)
        return 1;
    if (m_rail2Points.empty()) {
        COutlines::DigitizeAddPoint(position, &m_rail2Points);
        return 1;
    }
    return COutlines::DigitizeSetLastPoint(position, kind, &m_rail2Points);
}

int CColumn2::DigitizeClick(const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* /*list*/,
    DigitizePointList* /*target*/)
{
    if (m_nDigitizeRail != ColumnRail::kFirst && m_nDigitizeRail != ColumnRail::kSecond)
        return 1;
    if (m_nDigitizeRail == ColumnRail::kSecond && m_rail2Points.empty())
        m_rail2Points.Append(position, PointKind::Corner);
    DigitizePointList& rail = ActiveRail();
    return COutlines::DigitizeClick(position, clickKind, bezier, zoom, &rail, &rail);
}

int CColumn2::DigitizeStepBack(DigitizePointList* /*list*/, DigitizePointList* /*outList*/)
{
    if (m_nDigitizeRail == ColumnRail::kFirst || (m_nDigitizeRail == ColumnRail::kSecond && m_rail2Points.empty())) {
        m_nDigitizeRail = ColumnRail::kFirst;
        return COutlines::DigitizeStepBack(&m_rail1Points, &m_rail1Points);
    }
    if (m_nDigitizeRail != ColumnRail::kSecond)
        return 1;
    COutlines::DigitizeStepBack(&m_rail2Points, &m_rail2Points);
    // Down to its first point, the second rail empties again and waits for its first click.
    if (m_rail2Points.size() == 1) {
        AttachHandles(m_rail2Points.back(), nullptr, nullptr);
        m_rail2Points.RemoveBack();
        m_digitizeList.clear();
        RecalculateRails();
    }
    return 1;
}

int CColumn2::DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* /*list*/, int ctrl, int close)
{
    if (m_nDigitizeRail == ColumnRail::kFirst) {
        if (m_rail1Points.size() < kFinishablePoints)
            return 0;
        COutlines::DigitizeComplete(view, zoom, &m_rail1Points, ctrl, 0);
        m_nDigitizeRail = ColumnRail::kSecond;
        m_digitizeList.clear();
        // Creation goes on with the second rail.
        return 0;
    }
    if (m_nDigitizeRail != ColumnRail::kSecond || m_rail2Points.size() < kFinishablePoints)
        return 0;
    const int done = COutlines::DigitizeComplete(view, zoom, &m_rail2Points, ctrl, close);
    // Finishing with the request to close makes the column a ring.
    if (done && close)
        FinishOutline(0);
    if (done)
        ResetEntryExitPoints();
    return done;
}

int CColumn2::TakeBackPoint()
{
    if (TakeBackHandleOutlinePoint())
        return 1;
    if (!m_rail2Points.empty()) {
        TakeBackLastPoint(m_rail2Points);
    } else {
        m_nDigitizeRail = ColumnRail::kFirst;
        if (m_rail1Points.empty())
            return 0;
        TakeBackLastPoint(m_rail1Points);
        if (m_rail1Points.empty())
            return 0;
    }
    const DigitizePointList& newest = m_rail2Points.empty() ? m_rail1Points : m_rail2Points;
    m_refPoint = newest.back()->GetPoint();
    RecalculateRails();
    return 1;
}

DigitizePoint* CColumn2::GetLastPoint(DigitizePoint** outPoint)
{
    const bool second = m_nDigitizeRail == ColumnRail::kSecond && !m_rail2Points.empty();
    DigitizePointList& rail = second ? m_rail2Points : m_rail1Points;
    if (rail.empty())
        return nullptr;
    DigitizePoint* newest = rail.back();
    DigitizePoint* out = nullptr;
    FindAttachedAtPoint(newest, nullptr, &out);
    if (out) {
        if (outPoint)
            *outPoint = newest;
        return out;
    }
    if (outPoint)
        *outPoint = rail.size() > 1 ? rail[rail.size() - 2] : nullptr;
    return newest;
}

DigitizePoint* CColumn2::GetRubberPrevious() const
{
    if (m_nDigitizeRail != ColumnRail::kFirst && m_nDigitizeRail != ColumnRail::kSecond)
        return nullptr;
    const DigitizePointList& rail = m_nDigitizeRail == ColumnRail::kSecond ? m_rail2Points : m_rail1Points;
    if (rail.size() < 2 || rail.back()->GetType() == PointKind::OutlineStart)
        return nullptr;
    return rail[rail.size() - 2];
}

} // namespace corvantia
