#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnRails.h"
#include "objects/fills/FillOutline.h"
#include "stitches/points/PointKinds.h"

#include <memory>
#include <vector>

namespace corvantia {

namespace {

/// The wireframe computation that only recomputes what the points give.
constexpr int kRecalculate = 4;
/// Rail ends closer than this close a column by themselves (half a millimetre).
constexpr double kAutoCloseDistance = 5.0;
/// Rails of a closed ring hold at least this many points, the last on the first.
constexpr std::size_t kClosedRingPoints = 4;

bool EndsOnFirstPoint(const DigitizePointList& rail)
{
    return rail.size() >= 2 && rail.back()->GetPoint() == rail.front()->GetPoint();
}

} // namespace

RailPlace PlaceOf(const DigitizePoint& point, const DigitizePointList& rail1, const DigitizePointList& rail2)
{
    for (int r = 0; r < 2; ++r) {
        const DigitizePointList& rail = r == 0 ? rail1 : rail2;
        for (std::size_t i = 0; i < rail.size(); ++i)
            if (rail[i]->GetPoint() == point.GetPoint())
                return {r, static_cast<int>(i)};
    }
    return {};
}

void PutBack(
    DigitizePoint& point, const RailPlace& place, const DigitizePointList& rail1, const DigitizePointList& rail2)
{
    const DigitizePointList& rail = place.rail == 0 ? rail1 : rail2;
    if (place.index < 0 || rail.empty())
        return;
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(place.index), rail.size() - 1);
    point.SetPoint(rail[index]->GetPoint());
}

bool IsRailPointKind(int kind)
{
    switch (kind) {
    case PointKind::Corner:
    case PointKind::Curve:
    case PointKind::BezierHandle:
    case PointKind::SmoothBezier:
    case PointKind::CuspBezier:
    case ColumnPointKind::kSplitMark:
    case ColumnPointKind::kInsertedCorner:
        return true;
    default:
        return false;
    }
}

bool RailEndsMeet(const DigitizePointList& rail1, const DigitizePointList& rail2)
{
    for (const DigitizePointList* rail : {&rail1, &rail2})
        if (PointDistance(rail->front()->GetPoint(), rail->back()->GetPoint()) >= kAutoCloseDistance)
            return false;
    return true;
}

void RotateToStart(DigitizePointList& rail, std::size_t start)
{
    std::vector<std::unique_ptr<DigitizePoint>> head;
    for (std::size_t i = 0; i < start; ++i)
        head.push_back(rail.Remove(rail.front()));
    for (auto& point : head)
        rail.Append(std::move(point));
}

int CColumn::IsClosed() const
{
    if (m_bClosed)
        return 1;
    const bool ring = m_rail1Points.size() >= kClosedRingPoints && m_rail2Points.size() >= kClosedRingPoints
        && EndsOnFirstPoint(m_rail1Points) && EndsOnFirstPoint(m_rail2Points);
    return ring ? 1 : 0;
}

void CColumn::RecalculateRails()
{
    m_bBoundsValid = 0;
    // A closed column keeps its rails open in the lists; the closing point is lent for the computation.
    const bool lendClosingPoint = m_bClosed && m_rail1Points.size() > 1 && m_rail2Points.size() > 1;
    int marks = 0;
    if (lendClosingPoint)
        ClosePointList(true, &marks, false);
    m_outlinePts1.clear();
    m_outlinePts2.clear();
    m_bRailsHoldLines = false;
    CalcWireframePoints(m_rail1Points, m_outlinePts1, 1.0, false);
    CalcWireframePoints(m_rail2Points, m_outlinePts2, 1.0, false);
    if (lendClosingPoint)
        ClosePointList(false, &marks, false);
    // The rail arrays are what is shown and sewn: they lie where the object's placement puts its points.
    if (m_pTransformation)
        Transform(*m_pTransformation, 1);
    m_outlinePts1.shrink_to_fit();
    m_outlinePts2.shrink_to_fit();
}

void CColumn::RefreshRailDependents(int kind)
{
    for (const auto& object : m_auxList)
        if (auto* line = dynamic_cast<COutlines*>(object.get()))
            line->CalcWireframeAt({}, kRecalculate);
    if (m_pRootFillOutline)
        m_pRootFillOutline->CalcWireframeAt({}, kRecalculate);
    if (kind == kRecalculate)
        ApplyDirectionPoints();
}

CPoint2D CColumn::Placed(const DigitizePoint& point) const
{
    return PlacedPoint(m_pTransformation, point.GetPoint());
}

int CColumn::OnCloseOutline()
{
    return 0;
}

int CColumn::FinishOutline(int /*smooth*/)
{
    return 0;
}

int CColumn::TakeBackPoint()
{
    return 0;
}

void CColumn::TakeBackLastPoint(DigitizePointList& rail)
{
    DigitizePoint* last = rail.back();
    if (!last)
        return;
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    FindAttachedAtPoint(last, &in, &out);
    if (out) {
        const DigitizePoint keep = in ? *in : DigitizePoint();
        AttachAtPoint(last, in ? &keep : nullptr, nullptr);
        last->SetType(PointKind::CuspBezier);
        return;
    }
    AttachHandles(last, nullptr, nullptr);
    rail.RemoveBack();
    if (rail.back() && rail.back()->GetType() == PointKind::BezierHandle)
        rail.RemoveBack();
}

DigitizePoint* CColumn::CopyPointTo(
    CColumn& target, DigitizePointList& rail, const DigitizePoint& point, bool inHandle, bool outHandle) const
{
    auto copy = std::make_unique<DigitizePoint>(point.GetPoint(), point.GetType());
    DigitizePoint* added = rail.Append(std::move(copy));
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    const_cast<CColumn*>(this)->FindAttachedAtPoint(&point, &in, &out);
    in = inHandle ? in : nullptr;
    out = outHandle ? out : nullptr;
    if (in || out)
        target.AttachAtPoint(added, in, out);
    return added;
}

void CColumn::CopyColorsTo(COutlines& target) const
{
    auto& self = const_cast<CColumn&>(*this);
    for (int i = 0; i < self.GetColorCount(); ++i)
        target.SetColorInfo(self.GetColorInfo(i), i);
}

void CColumn::PullBackLastPoint(DigitizePointList& rail, double distance)
{
    if (rail.size() < 2)
        return;
    DigitizePoint* last = rail.back();
    const CPoint2D before = rail[rail.size() - 2]->GetPoint();
    CPoint2D direction = before - last->GetPoint();
    if (VectorLength(direction) == 0.0)
        return;
    NormalizeVector(direction);
    last->SetPoint(last->GetPoint() + direction * distance);
}

void CColumn::ResetEntryExitPoints(bool exitOnFirstRail)
{
    if (!m_rail1Points.empty()) {
        m_EntryPoint = *m_rail1Points.front();
        m_EntryPoint.SetId(0);
        m_EntryPoint.SetType(kEntryPointType);
    }
    const DigitizePointList& exitRail = exitOnFirstRail ? m_rail1Points : m_rail2Points;
    if (!exitRail.empty()) {
        m_ExitPoint = IsClosed() ? *exitRail.front() : *exitRail.back();
        m_ExitPoint.SetId(0);
        m_ExitPoint.SetType(kExitPointType);
    }
    if (ObjectType() == ObjectTypeCode::kSingleLineColumn && !m_outlinePts1.empty()) {
        m_EntryPoint.SetPoint(m_outlinePts1.front().GetPoint());
        const DigitizePtArray& exitArray = exitOnFirstRail ? m_outlinePts1 : m_outlinePts2;
        if (!exitArray.empty())
            m_ExitPoint.SetPoint(exitArray.back().GetPoint());
        m_ExitPoint.SetType(kExitPointType);
    }
    if (!IsClosed() || exitOnFirstRail)
        return;
    const auto length = [](const DigitizePtArray& rail) {
        double sum = 0.0;
        for (std::size_t i = 1; i < rail.size(); ++i)
            sum += PointDistance(rail[i - 1].GetPoint(), rail[i].GetPoint());
        return sum;
    };
    // A closed column starts on its longer side.
    if (length(m_outlinePts2) < length(m_outlinePts1)) {
        const CPoint2D entry = m_EntryPoint.GetPoint();
        m_EntryPoint.SetPoint(m_ExitPoint.GetPoint());
        m_ExitPoint.SetPoint(entry);
    }
}

int CColumn::RailsPairUp() const
{
    if (m_rail1Points.empty() || m_rail2Points.empty())
        return 1;
    // One step takes the next point other than a control point with the control points just before it.
    const auto step = [](const DigitizePointList& rail, std::size_t& index) {
        while (index < rail.size() && rail[index]->GetType() == PointKind::BezierHandle)
            ++index;
        if (index < rail.size())
            ++index;
    };
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < m_rail1Points.size() && b < m_rail2Points.size()) {
        step(m_rail1Points, a);
        step(m_rail2Points, b);
    }
    return (a >= m_rail1Points.size()) == (b >= m_rail2Points.size()) ? 1 : 0;
}

void CColumn::CopyColumnTo(CColumn& column) const
{
    for (const DigitizePoint* point : m_rail1Points)
        CopyPointTo(column, column.m_rail1Points, *point, true, true);
    for (const DigitizePoint* point : m_rail2Points)
        CopyPointTo(column, column.m_rail2Points, *point, true, true);
    CopyColorsTo(column);
    if (IsClosed())
        column.FinishOutline(0);
    column.m_directionPoints = m_directionPoints;
    column.m_bHasDirectionPoints = m_bHasDirectionPoints;
    column.CopySettingsFrom(*this);
    column.CalcWireframeAt({}, 4);
}

std::unique_ptr<CColumn2> CColumn::ConvertToColumn2(const CPrjDefaults* defaults) const
{
    auto column = std::make_unique<CColumn2>(defaults);
    CopyColumnTo(*column);
    return column;
}

std::unique_ptr<CColumn1> CColumn::ConvertToColumn1(const CPrjDefaults* defaults) const
{
    auto column = std::make_unique<CColumn1>(defaults);
    CopyColumnTo(*column);
    return column;
}

} // namespace corvantia
