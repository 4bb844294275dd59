#include "geometry/points/Region2D.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/VectorObject.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Rounding.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <functional>

namespace corvantia {

namespace {

/// Points that a closed contour keeps at least, and any other outline.
constexpr std::size_t kClosedContourMinimum = 3;
constexpr std::size_t kOpenOutlineMinimum = 2;
constexpr double kUnsetCoordinate = 32000.0;
constexpr int kRecalculate = 4;
/// Digitizing stage while the points of a contour arrive.
constexpr int kStageOutlinePoint = 30;

bool IsSelected(const std::vector<DigitizePoint*>& selection, const DigitizePoint* point)
{
    return std::find(selection.begin(), selection.end(), point) != selection.end();
}

bool IsUnplaced(const DigitizePoint& point)
{
    const CPoint2D& p = point.GetPoint();
    return (p.x == 0.0 && p.y == 0.0) || (p.x == kUnsetCoordinate && p.y == kUnsetCoordinate);
}

bool InRect(const CRect2D& rect, const CPoint2D& p)
{
    const double x = RoundToInt(p.x);
    const double y = RoundToInt(p.y);
    return x >= std::min(rect.left, rect.right) && x <= std::max(rect.left, rect.right)
        && y >= std::min(rect.top, rect.bottom) && y <= std::max(rect.top, rect.bottom);
}

} // namespace

int CVectorObject::DeleteSelectedPoints(std::vector<DigitizePoint*>& selection)
{
    if (!IsEditable())
        return 0;
    if (m_pCompanion) {
        int deleted = 0;
        for (CCmplxFillOutline* sub : SubOutlines())
            if (std::any_of(sub->MainPoints().begin(), sub->MainPoints().end(),
                    [&](const DigitizePoint* p) { return IsSelected(selection, p); }))
                deleted |= sub->CVectorObject::DeleteSelectedPoints(selection);
        if (deleted)
            RebuildCurves();
        return deleted;
    }
    if (m_mainPoints.empty())
        return 0;
    const std::size_t selected = static_cast<std::size_t>(std::count_if(
        m_mainPoints.begin(), m_mainPoints.end(), [&](const DigitizePoint* p) { return IsSelected(selection, p); }));
    const bool closedContour = m_mainPoints.front()->GetType() == PointKind::OutlineStart;
    const std::size_t minimum = closedContour ? kClosedContourMinimum : kOpenOutlineMinimum;
    if (selected == 0 || m_mainPoints.size() - selected < minimum) {
        CurrentPrompts().Beep();
        return 0;
    }
    DigitizePoint* following = nullptr;
    bool lastSelectedSeen = false;
    bool startRemoved = false;
    for (std::size_t i = m_mainPoints.size(); i-- > 0;) {
        DigitizePoint* point = m_mainPoints[i];
        if (!IsSelected(selection, point)) {
            if (!lastSelectedSeen)
                following = point;
            continue;
        }
        lastSelectedSeen = true;
        startRemoved = startRemoved || point->GetType() == PointKind::OutlineStart;
        AttachHandles(point, nullptr, nullptr);
        m_mainPoints.Remove(point);
    }
    if (startRemoved)
        m_mainPoints.front()->SetType(PointKind::OutlineStart);
    selection.clear();
    if (!following)
        following = IsClosed() && m_mainPoints.size() > 1 ? m_mainPoints[m_mainPoints.size() - 2] : m_mainPoints.back();
    selection.push_back(following);
    CalcWireframeAt({}, kRecalculate);
    return 1;
}

int CVectorObject::HitTestVector(
    COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect)
{
    if (m_mainPoints.empty() || (document && document->GetEditingMode() == EditMode::kStitches))
        return 0;
    const int cleared = selection.empty() ? 0 : kSelectionCleared;
    selection.clear();
    const int selected
        = SelectPointsWhere(selection, [&rect](const CPoint2D&, const CPoint2D& shown) { return InRect(rect, shown); });
    return selected ? selected : cleared;
}

int CVectorObject::SelectInRegion(EditContext& context, const CRegion2D& region)
{
    if (m_mainPoints.empty() || context.editMode == EditMode::kStitches)
        return 0;
    return SelectPointsWhere(context.selection, [&region](const CPoint2D&, const CPoint2D& shown) {
        return region.Contains(CPoint2D(RoundToInt(shown.x), RoundToInt(shown.y)));
    });
}

int CVectorObject::SelectPointsWhere(std::vector<DigitizePoint*>& selection,
    const std::function<bool(const CPoint2D& kept, const CPoint2D& shown)>& wanted)
{
    int result = 0;
    // The repeated points that close contours are not offered: they stand on their contour's first point.
    const bool contours = !m_mainPoints.empty() && m_mainPoints.front()->GetType() == PointKind::OutlineStart;
    std::size_t contourStart = 0;
    for (std::size_t i = 0; i < m_mainPoints.size(); ++i) {
        DigitizePoint* point = m_mainPoints[i];
        if (point->GetType() == PointKind::OutlineStart)
            contourStart = i;
        const bool last = i + 1 == m_mainPoints.size() || m_mainPoints[i + 1]->GetType() == PointKind::OutlineStart;
        const bool closing
            = contours && last && i > contourStart && point->GetPoint() == m_mainPoints[contourStart]->GetPoint();
        if (closing || !wanted(point->GetPoint(), ShownPointAt(*point)))
            continue;
        if (!IsSelected(selection, point))
            selection.push_back(point);
        result = kPointsSelected;
    }
    return result;
}

int CVectorObject::TakeBackLastPoint()
{
    if (m_mainPoints.empty())
        return 0;
    if (m_nDigitizingStage == kStageHoleOrEntry)
        m_nDigitizingStage = kStageOutlinePoint;
    if (m_mainPoints.back()->GetType() == PointKind::OutlineStart)
        m_nDigitizingStage = kStageHoleOrEntry;
    DigitizePoint* last = m_mainPoints.back();
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    FindAttachedAtPoint(last, &in, &out);
    if (out) {
        // The handle pulled out of the last point goes first; the point stays as a cusp.
        const DigitizePoint keep = in ? *in : DigitizePoint();
        AttachAtPoint(last, in ? &keep : nullptr, nullptr);
        last->SetType(PointKind::CuspBezier);
    } else {
        AttachHandles(last, nullptr, nullptr);
        m_mainPoints.RemoveBack();
        if (!m_mainPoints.empty() && m_mainPoints.back()->GetType() == PointKind::BezierHandle)
            m_mainPoints.RemoveBack();
    }
    if (m_mainPoints.empty())
        return 0;
    CalcWireframeAt({}, kRecalculate);
    return 1;
}

void CVectorObject::SetDefaultEntryExit(int)
{
    if (!IsUnplaced(m_entryPoint) || !IsUnplaced(m_exitPoint))
        return;
    CRect2D rect;
    if (!GetBoundingRect(rect, 0))
        return;
    m_entryPoint.SetPoint(CPoint2D(rect.left, rect.top));
    m_exitPoint.SetPoint(CPoint2D(rect.right, rect.bottom));
    if (ObjectType() == ObjectTypeCode::kVectorLine && !m_mainPoints.empty()) {
        m_entryPoint.SetPoint(m_mainPoints.front()->GetPoint());
        m_exitPoint.SetPoint(m_mainPoints.back()->GetPoint());
    }
}

void CVectorObject::OffsetPoint(DigitizePoint* point, double dx, double dy)
{
    if (RoundToInt(dx) != 0 || RoundToInt(dy) != 0) {
        ClearOriginalPoints();
        m_nCurveSmoothing = kDefaultSmoothing;
    }
    COutlines::OffsetPoint(point, dx, dy);
}

int CVectorObject::GetFillOutlineState()
{
    constexpr int kCurvedPair = 2;
    constexpr int kAreaPoints = 3;
    int count = 0;
    for (std::size_t i = m_mainPoints.size(); i-- > 0;) {
        ++count;
        const int kind = m_mainPoints[i]->GetType();
        if (kind == PointKind::OutlineStart || kind == PointKind::OutlineStartB)
            break;
    }
    if (count != kCurvedPair)
        return count;
    const std::size_t last = m_mainPoints.size() - 1;
    for (std::size_t i : {last - 1, last}) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        if (FindAttachedAtPoint(m_mainPoints[i], &in, &out) && (in || out))
            return kAreaPoints;
    }
    return count;
}

} // namespace corvantia
