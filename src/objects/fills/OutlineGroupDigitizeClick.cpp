/*
 * Turns a click in the view into an addition to the group: a stitch direction, a point pair, a
 * splice, a direction line or a new outline. The view's element kind picks the handler, and an
 * unlisted kind, or no view, means a fill outline. Some handlers track a rubber-band line from the
 * click, while others let a new object run its own creation. A non-zero answer makes the
 * dispatcher recompute the group, so the handlers leave that step to it.
 */
#include "geometry/points/PointKinds.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "platform/input/InputSource.h"
#include "styles/PrjDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

/// What the view digitises into the group.
constexpr int kStitchDirectionElement = 1;
constexpr int kPointPairElement = 2;
constexpr int kSpliceDragElement = 3;
constexpr int kDirectionLineElement = 7;
constexpr int kSpliceLineElement = 8;
/// The view's action code of a right-button click, which adds nothing.
constexpr int kRightButtonAction = 3;
/// Rubber-band lines are dragged with the left button.
constexpr int kLeftButton = 2;
/// `DirectionPointsFromLine` lays one record along the nearest outline with Shift, else one per crossed run.
constexpr int kAlongOutline = 22;
constexpr int kAcrossRuns = 0;
constexpr int kWireframeFinished = 4;
constexpr ColorRef kSpliceLineColor = 0x00FF00;
/// The kind that marks the two points of a pair.
constexpr short kPairPointKind = 9;

} // namespace

int COutlineGroup::HitTestObject(
    EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position, int action, int)
{
    const int kind = viewInterface ? viewInterface->GetElementKind() : 0;
    COru4DocInterface* document = viewInterface ? viewInterface->GetDocument() : nullptr;
    if (action == kRightButtonAction)
        return 0;
    int result = 0;
    switch (kind) {
    case kStitchDirectionElement:
        result = ClickStitchDirection(context, position);
        break;
    case kPointPairElement:
        result = ClickPointPair(context, position);
        break;
    case kSpliceDragElement:
        result = ClickSpliceDrag(context, position);
        break;
    case kDirectionLineElement:
        result = ClickDirectionLine(context, viewInterface, position, action);
        break;
    case kSpliceLineElement:
        result = ClickSpliceLine(context, viewInterface, position, action);
        break;
    default:
        result = ClickFillOutline(
            context, viewInterface, position, action, document ? document->GetProjectDefaults() : nullptr);
        break;
    }
    // A cancelled rubber-band drag also answers 1, so it recomputes the group although nothing was
    // added.
    if (result)
        Recompute();
    return result;
}

int COutlineGroup::ClickStitchDirection(EditContext& context, const CPoint2D& position)
{
    CPoint2D start = position;
    CPoint2D end;
    // TrackLine receives `start` as a variable of its own, so the handlers read the line from
    // `start` and `end` afterwards and not from `position`.
    if (TrackLine(context.view, start, kLeftButton, end, true)) {
        const bool shift = (context.modifiers & kModifierShift) != 0;
        DirectionPointsFromLine(start, end, shift ? kAlongOutline : kAcrossRuns);
    }
    // A cancelled drag still counts as a click on the group.
    return 1;
}

DigitizePoint* COutlineGroup::ChildPointAt(EditContext& context, const CPoint2D& position)
{
    // Pairs join outline points, so curve handles are passed over.
    for (const auto& child : m_children) {
        // The children are asked in their stored order and the first hit wins, so where outlines
        // overlap the earlier child supplies the point. A child without a point editor is skipped.
        DigitizePoint* found = nullptr;
        if (COutlineEdit* editor = child->PointEditor())
            editor->HitTest(context, position, COutlineEdit::Classify, &found, true);
        if (found)
            return found;
    }
    return nullptr;
}

int COutlineGroup::ClickPointPair(EditContext& context, const CPoint2D& position)
{
    CPoint2D start = position;
    CPoint2D end;
    if (!TrackLine(context.view, start, kLeftButton, end, true))
        return 1;
    DigitizePoint* first = ChildPointAt(context, start);
    DigitizePoint* second = ChildPointAt(context, end);
    // Both ends must hit a point, otherwise neither is marked and the list stays as it was.
    if (first && second) {
        first->SetType(kPairPointKind);
        second->SetType(kPairPointKind);
        // Pairs lie flat in the list, entries 0 and 1 being the first pair and 2 and 3 the second.
        // Both pushes must stay together, because the drawing reads the list in steps of two. The
        // entries are plain pointers to points that the outlines hold.
        m_PointPairs.push_back(first);
        m_PointPairs.push_back(second);
    }
    return 1;
}

int COutlineGroup::ClickSpliceDrag(EditContext& context, const CPoint2D& position)
{
    CPoint2D start = position;
    CPoint2D end;
    if (TrackLine(context.view, start, kLeftButton, end, true))
        AddSpliceBetween(context.zoom, start, end);
    return 1;
}

int COutlineGroup::ClickDirectionLine(
    EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position, int action)
{
    auto line = std::make_unique<CVectorLine>();
    // A refused creation returns 0 before anything is stored, and `line` is destroyed with the
    // function's scope.
    if (!line->BeginCreateAt(context.view, viewInterface, position, action))
        return 0;
    line->CalcWireframeAt({}, kWireframeFinished);
    DigitizePointList& points = line->MainPoints();
    // The end types are set after creation, when the first and last points are known. A line with
    // a single point ends up as DirectionEnd, since the second call overwrites the first.
    if (!points.empty()) {
        points.front()->SetType(PointKind::DirectionStart);
        points.back()->SetType(PointKind::DirectionEnd);
    }
    m_auxList.push_back(std::move(line));
    return 1;
}

int COutlineGroup::ClickSpliceLine(
    EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position, int action)
{
    auto owned = std::make_unique<CVectorLine>();
    if (!owned->BeginCreateAt(context.view, viewInterface, position, action))
        return 0;
    owned->SetLineColor(kSpliceLineColor);
    owned->CalcWireframeAt({}, kWireframeFinished);
    // The reference stays valid after the move below, because moving the unique_ptr hands over the
    // pointer and leaves the line itself where it is.
    CVectorLine& line = *owned;
    m_SpliceLines.push_back(std::move(owned));
    DigitizePointList& points = line.MainPoints();
    DigitizePoint* a = points.empty() ? nullptr : FindAnchorPoint(context.zoom, points.front()->GetPoint());
    DigitizePoint* b = points.empty() ? nullptr : FindAnchorPoint(context.zoom, points.back()->GetPoint());
    // A splice line stays only when both ends found an anchor and it has at least two points, so
    // that each end links through a point of its own.
    if (a && b && points.size() >= 2) {
        LinkSpliceEnd(*points.front(), *a);
        LinkSpliceEnd(*points.back(), *b);
        return 1;
    }
    // The line was already stored when the anchors were sought, so a rejected one is taken out
    // again, found by its address.
    m_SpliceLines.erase(std::find_if(m_SpliceLines.begin(), m_SpliceLines.end(),
        [&line](const std::unique_ptr<CVectorLine>& l) { return l.get() == &line; }));
    RemoveAnchorPoint(a);
    // Both ends may have found the same anchor, which must be removed only once.
    if (b != a)
        RemoveAnchorPoint(b);
    return 0;
}

int COutlineGroup::ClickFillOutline(EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position,
    int action, const CPrjDefaults* defaults)
{
    // Without project defaults the new outline is a hole.
    const int kind = defaults ? defaults->FillOutlineParams.m_nOutlineType : OutlineType::kHole;
    auto outline = std::make_unique<CCmplxFillOutline>(kind);
    const int answer = outline->BeginCreateAt(context.view, viewInterface, position, action);
    if (!answer)
        return 0;
    if (kind != OutlineType::kHole && kind != OutlineType::kSplit)
        outline->DrawFillOutline(0, nullptr, 0);
    // With one outline chosen inside the group, the new outline goes under it.
    if (m_SubSelection.size() == 1 && m_SubSelection.front()->PrepareFillOutline(outline))
        return answer;
    // PrepareFillOutline gets the unique_ptr itself and may empty it even when it answers no,
    // hence the test before the outline becomes a direct child.
    if (outline)
        AddChild(std::move(outline));
    return answer;
}

} // namespace corvantia
