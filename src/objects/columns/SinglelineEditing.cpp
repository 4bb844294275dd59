/*
 * Edits a stitched line of a given width through its list of main points: moving, deleting,
 * transforming, splitting, and copying it out as a vector line or path. Deleting, splitting and
 * full transformations rebuild through CalcWireframeAt(), which also renews the two rails once the
 * line is complete. Direction lines depend on the shape of the rails, so edits that change that
 * shape drop them before the rebuild. A ring comes in two forms, with m_bClosed set and no closing
 * copy in the list, or with m_bClosed at 0 and the copy as last point, and the code allows for
 * both.
 */
#include "geometry/points/PointKinds.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/ColumnRails.h"
#include "objects/columns/Singleline.h"
#include "objects/core/OutlineRects.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/RunEditing.h"
#include "objects/runs/RunTexts.h"
#include "objects/vectors/OutlinePath.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr int kGenerateAll = 1;
/// The kind of the direction-line handles: moving or deleting one keeps the direction lines.
constexpr short kDirectionHandleKind = 50;
/// How far the end of a ring opened by a split is drawn back, so that the ends do not overlap.
constexpr double kOpenedRingGap = 10.0;
/// A line keeps at least this many points.
constexpr std::size_t kFewestPoints = 2;
/// Transformations that keep the direction lines: no shear, and scales this close to one another.
constexpr double kShearTolerance = 0.01;
constexpr double kScaleSpread = 0.3;
/// The box that each width point adds to the redraw rectangle.
constexpr double kWidthPointBox = 20.0;

/// Whether a transformation keeps the shape of the rails closely enough for the direction lines to stay.
bool KeepsDirectionLines(const CGeneralTransformation& transformation)
{
    const auto* affine = dynamic_cast<const CAffineTransformation*>(&transformation);
    if (!affine)
        return false;
    double sx = 0;
    double sy = 0;
    double shx = 0;
    double shy = 0;
    double tx = 0;
    double ty = 0;
    affine->GetComponents(sx, sy, shx, shy, tx, ty, nullptr);
    // Negative scales, which mirror, fail. Scales of 1.2 and 1.0 differ by 0.2 and pass; 1.5 and
    // 1.0 fail, while an even enlargement of 3 by 3 passes.
    return sx >= 0.0 && sy >= 0.0 && std::abs(shx) <= kShearTolerance && std::abs(shy) <= kShearTolerance
        && std::abs(sx - sy) <= kScaleSpread;
}

// Grows rect to take in the given edges. Here y runs upwards: top is the larger value.
void Include(CRect2D& rect, double left, double right, double top, double bottom)
{
    rect.left = std::min(rect.left, left);
    rect.right = std::max(rect.right, right);
    rect.top = std::max(rect.top, top);
    rect.bottom = std::min(rect.bottom, bottom);
}

} // namespace

void CSingleline::OffsetPoint(DigitizePoint* point, double dx, double dy)
{
    // Resetting the flag makes the next BuildRails() work out corner, curvature and direction
    // points afresh; a moved direction handle leaves it set.
    if (point && point->GetType() != kDirectionHandleKind) {
        m_bHasDirectionPoints = 0;
        if (IsClosed() && IsKeyPointKind(point->GetType()))
            ClearDirectionPoints(true);
    }
    CColumn::OffsetPoint(point, dx, dy);
}

int CSingleline::DeleteSelectedPoints(std::vector<DigitizePoint*>& selection)
{
    std::vector<DigitizePoint*> onLine;
    for (DigitizePoint* point : selection)
        if (m_mainPoints.Contains(point))
            onLine.push_back(point);
    // Refused as a whole if fewer than two points would remain: of 5 points, 3 may go, since 5 < 3
    // + 2 is false, but for 4 the test 5 < 6 holds and nothing changes.
    if (onLine.empty() || m_mainPoints.size() < onLine.size() + kFewestPoints) {
        CurrentPrompts().Beep();
        return 0;
    }
    DeletePoints(m_mainPoints, onLine);
    DigitizePoint* before = nullptr;
    // Walked from the end because Remove() shifts the points behind the removed one. The last
    // value given to before is the neighbour ahead of the lowest point handled, which is itself
    // kept.
    for (std::size_t i = m_mainPoints.size(); i-- > 0;) {
        DigitizePoint* point = m_mainPoints[i];
        if (point->GetType() != kDirectionHandleKind)
            m_bHasDirectionPoints = 0;
        if (std::find(onLine.begin(), onLine.end(), point) == onLine.end())
            continue;
        before = i > 0 ? m_mainPoints[i - 1] : nullptr;
        AttachHandles(point, nullptr, nullptr);
        m_mainPoints.Remove(point);
    }
    ClearDirectionPoints(true);
    selection.clear();
    // There is no neighbour when the first point went; the selection then falls on the last point
    // of the list.
    if (!before || !m_mainPoints.Contains(before))
        before = m_mainPoints.back();
    selection.push_back(before);
    CalcWireframeAt({}, kRecalculate);
    return 1;
}

// After the base class, moves what the line holds besides its points: width points, entry and
// exit, and the handle outline. With pointsOnly set, these stay and nothing is rebuilt here.
void CSingleline::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    COutlines::Transform(transformation, pointsOnly);
    if (pointsOnly)
        return;
    if (!KeepsDirectionLines(transformation))
        ClearDirectionPoints(true);
    for (DigitizePoint* point : {m_pWidthPoint1.get(), m_pWidthPoint2.get()})
        if (point)
            transformation.TransformDigitizePoint(*point);
    // Entry and exit points on a rail end follow the rails when they are rebuilt.
    for (DigitizePoint* point : {&m_EntryPoint, &m_ExitPoint})
        if (IsSet(*point) && GetEndPoint(point, -1) == 0)
            transformation.TransformDigitizePoint(*point);
    if (m_pRootFillOutline)
        m_pRootFillOutline->Transform(transformation, 0);
    const auto* affine = dynamic_cast<const CAffineTransformation*>(&transformation);
    if (m_nEditingStitches == kKeepStitchesInPlace && !(affine && affine->IsPureTranslation()))
        m_nEditingStitches = 0;
    // Entry and exit points skipped above still match the ends of the present rails, which is how
    // BuildRails() recognises them and sets them on the new ends.
    CalcWireframeAt({}, kRecalculate);
}

// Steps in a circle through the main points and then the width points. If the last selected point
// is not among them, the walk starts at the first point, or at the last when going back.
int CSingleline::SelectNextPoint(std::vector<DigitizePoint*>& selection, int count, bool forward)
{
    std::vector<DigitizePoint*> order(m_mainPoints.begin(), m_mainPoints.end());
    // The closing point of a ring is the first point again.
    if (IsClosed() && !m_bClosed && !order.empty())
        order.pop_back();
    for (DigitizePoint* point : {m_pWidthPoint1.get(), m_pWidthPoint2.get()})
        if (point)
            order.push_back(point);
    if (order.empty())
        return 0;
    const int size = static_cast<int>(order.size());
    int at = -1;
    if (!selection.empty()) {
        const auto found = std::find(order.begin(), order.end(), selection.back());
        at = found == order.end() ? -1 : static_cast<int>(found - order.begin());
    }
    const int steps = std::max(count, 1);
    // The second modulo is needed because % keeps the sign of the dividend: of 5 points, one step
    // back from 0 gives (-1 + 5) % 5 = 4.
    const int next = at < 0 ? (forward ? 0 : size - 1) : ((at + (forward ? steps : -steps)) % size + size) % size;
    selection.assign(1, order[static_cast<std::size_t>(next)]);
    return 1;
}

// Rails are built only for a complete line, so before that the box comes from the centre
// wireframe.
void CSingleline::CalcVectorBounds()
{
    if (m_nDigitizeMode == SinglelineStage::kComplete) {
        CColumn::CalcVectorBounds();
        m_bBoundsValid = 1;
        return;
    }
    CRect2D rect;
    bool any = false;
    for (const DigitizePt& pt : m_outlinePts0) {
        const CPoint2D& p = pt.GetPoint();
        if (!any) {
            rect = CRect2D(p.x, p.x, p.y, p.y);
            any = true;
        }
        Include(rect, p.x, p.x, p.y, p.y);
    }
    // Truncation goes towards zero: 20.9 becomes 20 and -3.7 becomes -3.
    m_rcBounds = CRect2D(std::trunc(rect.left), std::trunc(rect.right), std::trunc(rect.top), std::trunc(rect.bottom));
    m_bBoundsValid = 1;
}

int CSingleline::GetFullBoundingRect(CRect2D& rect)
{
    GetBoundingRect(rect, 0);
    rect = ExtendRectByPoints(std::vector<DigitizePoint*>(m_mainPoints.begin(), m_mainPoints.end()), rect);
    // The decorative handles may reach beyond the line.
    CRect2D handles;
    if (m_pRootFillOutline && m_pRootFillOutline->GetFullBoundingRect(handles)) {
        rect = Normalized(rect);
        handles = Normalized(handles);
        Include(rect, handles.left, handles.right, handles.top, handles.bottom);
    }
    for (const DigitizePoint* point : {m_pWidthPoint1.get(), m_pWidthPoint2.get()}) {
        if (!point)
            continue;
        const double x = point->GetX();
        const double y = point->GetY();
        Include(rect, x - kWidthPointBox, x + kWidthPointBox, y + kWidthPointBox, y - kWidthPointBox);
    }
    AddMarkAndEditingRoom(rect);
    return 1;
}

// Needs exactly one selected point and an editable outline. A ring opens at whichever main point
// is selected; an open line divides only at an inner point that is not of the curve kind. Other
// picks get the message and an empty result.
COutlines::SplitResult CSingleline::SplitAtSelection(std::vector<DigitizePoint*>& selection)
{
    if (selection.size() != 1 || !HasEditableOutline(false))
        return {};
    ClearDirectionPoints(true);
    const int index = m_mainPoints.IndexOf(selection.front());
    if (index >= 0 && IsClosed())
        return OpenAt(static_cast<std::size_t>(index));
    const bool inner = index > 0 && static_cast<std::size_t>(index) + 1 < m_mainPoints.size();
    if (!IsClosed() && inner && selection.front()->GetType() != PointKind::Curve)
        return SplitOpen(static_cast<std::size_t>(index));
    CurrentPrompts().Tell(LookupText(TextId::CannotSplit), PromptIcon::Warning);
    return {};
}

// Turns the ring into an open line within this same object, running from the chosen point round to
// just short of it.
COutlines::SplitResult CSingleline::OpenAt(std::size_t index)
{
    // A ring whose closing point is in the list starts its rotation without that copy.
    if (!m_bClosed && m_mainPoints.size() > 1) {
        AttachHandles(m_mainPoints.back(), nullptr, nullptr);
        m_mainPoints.RemoveBack();
        m_bClosed = 1;
        index = std::min(index, m_mainPoints.size() - 1);
    }
    // Rotation has to come before closing: the closing copy is then made from the chosen point, so
    // both ends of the opened line lie there.
    RotateToStart(m_mainPoints, index);
    ClosePointList(true, nullptr, true);
    m_mainPoints.front()->SetType(PointKind::Corner);
    PullBackLastPoint(m_mainPoints, kOpenedRingGap);
    // Entry and exit are set after the pull-back, so that the exit lies on the shortened end.
    m_EntryPoint.SetPoint(m_mainPoints.front()->GetPoint());
    m_ExitPoint.SetPoint(m_mainPoints.back()->GetPoint());
    m_bClosed = 0;
    CalcWireframeAt({}, kRecalculate);
    GenerateStitches(kGenerateAll);
    return {this, nullptr};
}

// Keeps the points up to index and moves the rest to a new line, with the split point in both: of
// 6 points split at index 2, this line keeps 3 and the new one gets 4.
COutlines::SplitResult CSingleline::SplitOpen(std::size_t index)
{
    const CPoint2D unset(kUnsetCoordinate, kUnsetCoordinate);
    m_EntryPoint.SetPoint(unset);
    m_ExitPoint.SetPoint(unset);

    auto second = std::make_unique<CSingleline>();
    second->m_nDigitizingState = m_nDigitizingState;
    second->CopySettingsFrom(*this);
    if (m_pWidthPoint1 && m_pWidthPoint2) {
        second->m_pWidthPoint1 = std::make_unique<DigitizePoint>(*m_pWidthPoint1);
        second->m_pWidthPoint2 = std::make_unique<DigitizePoint>(*m_pWidthPoint2);
    }
    second->m_nPosition = m_nPosition;
    second->m_nCustomPercent = m_nCustomPercent;
    second->m_fWidth = m_fWidth;
    second->UpdateName();
    // CalcWireframeAt() builds rails only in this stage.
    m_nDigitizeMode = SinglelineStage::kComplete;

    // The split point ends this line and, as a copy, begins the new one.
    DigitizePoint* at = m_mainPoints[index];
    CopyPointTo(*second, second->m_mainPoints, *at, false, true);
    while (m_mainPoints.size() > index + 1) {
        DigitizePoint* moved = m_mainPoints[index + 1];
        CopyPointTo(*second, second->m_mainPoints, *moved, true, true);
        AttachHandles(moved, nullptr, nullptr);
        m_mainPoints.Remove(moved);
    }
    // The split point is now an end, so it keeps its incoming handle and loses the outgoing one,
    // whose curve went to the new line.
    if (BezierStruct* handles = FindHandles(at))
        AttachHandles(at, std::move(handles->m_pIn), nullptr);
    CopyColorsTo(*second);

    for (CSingleline* line : {this, second.get()}) {
        line->CalcWireframeAt({}, kRecalculate);
        line->GenerateStitches(kGenerateAll);
    }
    // The raw pointer is read before the move empties second; ownership passes to the caller.
    COutlines* created = second.get();
    return {created, std::move(second)};
}

std::unique_ptr<COutlines> CSingleline::ConvertToVectorLine() const
{
    auto line = std::make_unique<CVectorLine>();
    line->m_nDigitizingState = m_nDigitizingState;
    line->SetFillColor(CVectorObject::kNoColor);
    const CColorInfo colour = GetColorInfoCopy();
    line->SetLineColor(colour.m_nColor);
    line->SetLineWidth(m_fWidth);
    line->m_outlineParams.m_nFlag = m_bClosed;
    line->SetColorInfo(&colour, 0);
    // The const is cast away for FindAttachedAtPoint(); the loop itself only reads the points.
    auto& self = const_cast<CSingleline&>(*this);
    for (DigitizePoint* point : m_mainPoints) {
        DigitizePoint* copy = line->MainPoints().Append(point->GetPoint(), point->GetType());
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        if (self.FindAttachedAtPoint(point, &in, &out) && (in || out))
            line->AttachAtPoint(copy, in, out);
    }
    // The line is placed where the single line is shown and sewn.
    if (m_pTransformation)
        line->Transform(*m_pTransformation, 0);
    line->CalcWireframeAt({}, kRecalculate);
    return line;
}

int CSingleline::ConvertToVectorObjects(std::vector<std::unique_ptr<COutlines>>& created)
{
    created.push_back(ConvertToVectorLine());
    return 1;
}

// Writes a path instead of creating an object. A transformation given by the caller takes
// precedence over the line's own placement.
int CSingleline::ConvertToVectorObjects(const OutlinePathTarget& target)
{
    const CColorInfo thread = GetColorInfoCopy();
    if (target.elements)
        target.elements(PathElement::kColorGroup, &thread);
    const OutlinePathStyle style{static_cast<int>(thread.m_nColor), CVectorObject::kNoColor, m_fWidth};
    // Links the two ClosePointList() calls: the closing point is lent for the writing and taken
    // back whether or not the writing succeeds, so nothing may return in between.
    int closing = 0;
    ClosePointList(true, &closing, true);
    OutlinePathTarget through = target;
    through.object = this;
    if (!through.transformation)
        through.transformation = m_pTransformation;
    const bool written = WriteOutlinePath(m_mainPoints, style, through);
    ClosePointList(false, &closing, true);
    return written ? 1 : 0;
}

int CSingleline::HitTestVector(COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect)
{
    return RunEditing::SelectInRect(*this, document, selection, rect);
}

int CSingleline::SelectInRegion(EditContext& context, const CRegion2D& region)
{
    return COutlines::SelectInRegion(context, region);
}

} // namespace corvantia
