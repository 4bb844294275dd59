#include "objects/columns/Column.h"
#include "objects/columns/ColumnRails.h"

#include "objects/fills/FillOutline.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;

} // namespace

bool CColumn::IsHandlePointKind(int kind)
{
    return kind == PointKind::OutlineStart || kind == PointKind::OutlineStartB;
}

CCmplxFillOutline* CColumn::HandleOutlineBeingDigitized() const
{
    // The outline stays current only while it is still part of the decorative handles: replacing or giving up
    // the handles ends its digitising.
    if (!m_pHandleOutline || !m_pRootFillOutline)
        return nullptr;
    const auto& children = m_pRootFillOutline->ChildOutlines();
    const bool held = std::any_of(
        children.begin(), children.end(), [this](const auto& child) { return child.get() == m_pHandleOutline; });
    return held ? m_pHandleOutline : nullptr;
}

void CColumn::BeginHandleOutline()
{
    m_bHandlesMadeForDigitizing = false;
    if (!m_pRootFillOutline) {
        m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
        m_pRootFillOutline->SetTransformation(m_pTransformation);
        m_bHandlesMadeForDigitizing = true;
    }
    m_pHandleOutline = m_pRootFillOutline->AddChildOutline(std::make_unique<CCmplxFillOutline>(OutlineType::kSplit));
}

bool CColumn::AddHandleOutlinePoint(const CPoint2D& position, int kind)
{
    // Kinds that make no point (a request to recompute, for one) leave the handles alone.
    const bool starts = IsHandlePointKind(kind);
    if (!starts && (!IsRailPointKind(kind) || !HandleOutlineBeingDigitized()))
        return false;
    m_bBoundsValid = 0;
    if (starts)
        BeginHandleOutline();
    m_pHandleOutline->CalcWireframeAt(position, kind);
    return true;
}

void CColumn::AddManualPoint(const DigitizePoint& point)
{
    if (AddHandleOutlinePoint(point.GetPoint(), point.GetType()))
        return;
    DigitizePointList& rail = m_nDigitizeRail == ColumnRail::kFirst ? m_rail1Points : m_rail2Points;
    AddPointToList(rail, std::make_unique<DigitizePoint>(point), true);
}

bool CColumn::FinishHandleOutline(int smooth)
{
    CCmplxFillOutline* outline = HandleOutlineBeingDigitized();
    if (!outline)
        return false;
    // Ends without handles are closed by the flag alone, which the outline's wireframe closes over.
    if (!outline->CloseOutline(outline->MainPoints(), smooth != 0))
        outline->m_bClosed = 1;
    outline->CalcWireframeAt({}, kRecalculate);
    m_pHandleOutline = nullptr;
    m_bHandlesMadeForDigitizing = false;
    m_bBoundsValid = 0;
    return true;
}

bool CColumn::TakeBackHandleOutlinePoint()
{
    CCmplxFillOutline* outline = HandleOutlineBeingDigitized();
    if (!outline)
        return false;
    DigitizePointList& points = outline->MainPoints();
    if (!points.empty())
        points.RemoveBack();
    if (!points.empty()) {
        outline->CalcWireframeAt({}, kRecalculate);
        m_refPoint = points.back()->GetPoint();
        return true;
    }
    // Nothing is left of the outline: it goes, and the handles with it when they were made for it alone.
    m_pRootFillOutline->RemoveChildOutline(outline);
    m_pHandleOutline = nullptr;
    if (m_bHandlesMadeForDigitizing && m_pRootFillOutline->ChildOutlines().empty())
        m_pRootFillOutline.reset();
    m_bHandlesMadeForDigitizing = false;
    m_bBoundsValid = 0;
    return true;
}

} // namespace corvantia
