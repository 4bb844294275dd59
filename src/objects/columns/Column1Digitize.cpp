#include "objects/columns/Column.h"
#include "objects/columns/ColumnRails.h"
#include "stitches/points/PointKinds.h"

namespace corvantia {

namespace {

/// A curve click becomes straight while the second rail has at most its first point: the pair's first
/// side cannot yet bend.
short KindOnSecondRail(short kind, const DigitizePointList& rail)
{
    return kind == PointKind::Curve && rail.size() <= 1 ? static_cast<short>(PointKind::Corner) : kind;
}

} // namespace

void CColumn1::CalcWireframeAt(const CPoint2D& position, int kind)
{
    // Points of an outline inside the decorative handles leave the rails as they are.
    if (AddHandleOutlinePoint(position, kind))
        return;
    if (IsRailPointKind(kind)) {
        auto point = std::make_unique<DigitizePoint>(position, static_cast<short>(kind));
        // A control point joins the rail of the point before it and does not advance the alternation.
        const bool handle = kind == PointKind::BezierHandle;
        if (m_nDigitizeRail == ColumnRail::kSecond) {
            if (m_rail2Points.empty() && !handle)
                point->SetType(PointKind::Corner);
            AddPointToList(handle ? m_rail1Points : m_rail2Points, std::move(point), true);
            m_nDigitizeRail = handle ? ColumnRail::kSecond : ColumnRail::kFirst;
        } else {
            if (m_rail1Points.empty())
                point->SetType(PointKind::Corner);
            AddPointToList(handle ? m_rail2Points : m_rail1Points, std::move(point), true);
            m_nDigitizeRail = handle ? ColumnRail::kFirst : ColumnRail::kSecond;
        }
    }
    RecalculateRails();
    RefreshRailDependents(kind);
}

int CColumn1::DigitizeAddPoint(const CPoint2D& position, DigitizePointList* /*list*/)
{
    m_nDigitizeRail = ColumnRail::kFirst;
    return COutlines::DigitizeAddPoint(position, &m_rail1Points);
}

int CColumn1::DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* /*list*/)
{
    if (m_nDigitizeRail != ColumnRail::kFirst && m_nDigitizeRail != ColumnRail::kSecond)
        return 1;
    return COutlines::DigitizeMovePoint(position, dragging, &ActiveRail());
}

const DigitizePoint* CColumn1::GetLastFixedPoint(const DigitizePointList* /*list*/) const
{
    if (m_nDigitizeRail == ColumnRail::kFirst)
        return m_rail2Points.back();
    if (m_nDigitizeRail == ColumnRail::kSecond)
        return m_rail1Points.back();
    return nullptr;
}

int CColumn1::DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* /*list*/)
{
    if (m_nDigitizeRail == ColumnRail::kFirst)
        return COutlines::DigitizeSetLastPoint(position, kind, &m_rail1Points);
    if (m_nDigitizeRail == ColumnRail::kSecond)
        return COutlines::DigitizeSetLastPoint(position, KindOnSecondRail(kind, m_rail2Points), &m_rail2Points);
    return 1;
}

int CColumn1::DigitizeClick(const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* /*list*/,
    DigitizePointList* /*target*/)
{
    if (m_nDigitizeRail == ColumnRail::kFirst) {
        m_nDigitizeRail = ColumnRail::kSecond;
        return COutlines::DigitizeClick(position, clickKind, bezier, zoom, &m_rail1Points, &m_rail2Points);
    }
    if (m_nDigitizeRail == ColumnRail::kSecond) {
        m_nDigitizeRail = ColumnRail::kFirst;
        const short kind = KindOnSecondRail(static_cast<short>(clickKind), m_rail2Points);
        return COutlines::DigitizeClick(position, kind, bezier, zoom, &m_rail2Points, &m_rail1Points);
    }
    return 1;
}

int CColumn1::DigitizeStepBack(DigitizePointList* /*list*/, DigitizePointList* /*outList*/)
{
    if (m_nDigitizeRail == ColumnRail::kFirst) {
        // Before the first click there is nothing to step back to.
        if (m_rail2Points.empty())
            return 0;
        m_nDigitizeRail = ColumnRail::kSecond;
        COutlines::DigitizeStepBack(&m_rail1Points, &m_rail2Points);
        return 1;
    }
    if (m_nDigitizeRail == ColumnRail::kSecond) {
        m_nDigitizeRail = ColumnRail::kFirst;
        const int left = COutlines::DigitizeStepBack(&m_rail2Points, &m_rail1Points);
        return left == 0 && m_rail1Points.size() <= 1 ? 0 : 1;
    }
    return 1;
}

int CColumn1::DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* /*list*/, int ctrl, int close)
{
    // Enter waits until the last pair is complete.
    if (m_nDigitizeRail != ColumnRail::kFirst || m_rail1Points.size() < 2)
        return 0;
    const int done = COutlines::DigitizeComplete(view, zoom, &m_rail1Points, ctrl, close);
    // Finishing with the request to close makes the column a ring.
    if (done && close)
        FinishOutline(0);
    if (done)
        ResetEntryExitPoints();
    return done;
}

int CColumn1::TakeBackPoint()
{
    if (TakeBackHandleOutlinePoint())
        return 1;
    if (m_nDigitizeRail == ColumnRail::kFirst) {
        m_nDigitizeRail = ColumnRail::kSecond;
        if (m_rail2Points.empty())
            return 0;
        TakeBackLastPoint(m_rail2Points);
        RecalculateRails();
        if (m_rail2Points.empty())
            return m_rail1Points.empty() ? 0 : 1;
        m_refPoint = m_rail2Points.back()->GetPoint();
        return 1;
    }
    if (m_nDigitizeRail == ColumnRail::kSecond) {
        m_nDigitizeRail = ColumnRail::kFirst;
        if (m_rail1Points.empty())
            return 0;
        TakeBackLastPoint(m_rail1Points);
        if (m_rail1Points.empty())
            return m_rail2Points.empty() ? 0 : 1;
        RecalculateRails();
        m_refPoint = m_rail1Points.back()->GetPoint();
        return 1;
    }
    return 0;
}

DigitizePoint* CColumn1::GetLastPoint(DigitizePoint** outPoint)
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
    if (outPoint) {
        if (rail.size() > 1)
            *outPoint = rail[rail.size() - 2];
        else
            *outPoint = second && !m_rail1Points.empty() ? m_rail1Points.back() : nullptr;
    }
    return newest;
}

DigitizePoint* CColumn1::GetRubberPrevious() const
{
    if (m_nDigitizeRail == ColumnRail::kSecond && m_rail2Points.size() == 1 && !m_rail1Points.empty())
        return m_rail1Points.back();
    if (m_nDigitizeRail != ColumnRail::kFirst && m_nDigitizeRail != ColumnRail::kSecond)
        return nullptr;
    const DigitizePointList& rail = m_nDigitizeRail == ColumnRail::kSecond ? m_rail2Points : m_rail1Points;
    if (rail.size() < 2 || rail.back()->GetType() == PointKind::OutlineStart)
        return nullptr;
    return rail[rail.size() - 2];
}

} // namespace corvantia
