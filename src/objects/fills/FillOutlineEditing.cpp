/*
 * Handles interactive editing of a fill outline: finding the part under the cursor, moving points
 * and tile frame ends, and measuring the area covered. The edit methods ask the outline's own
 * point editor first, some of them then ask embedded objects, and the child outlines come last;
 * the first answer other than zero ends the search. AddPointAt fits a requested move to the rules
 * of the tile frame. It is guided by shared state that must be set around a drag: the SHIFT flag,
 * held for one edit step, and the X track ratio, which doubles as the mark of a running frame
 * drag.
 */
#include "geometry/points/PointKinds.h"
#include "geometry/points/VectorMath.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineRects.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillOutline.h"
#include "platform/input/InputSource.h"

#include <algorithm>

namespace corvantia {

namespace {

using namespace EditResult;

constexpr int kLeftButton = 2;
constexpr int kRightButton = 3;
constexpr int kEmbeddedEditMode = CCmplxFillOutline::kEmbeddedEditMode;
constexpr int kManualStitchType = CCmplxFillOutline::kManualStitchType;
/// A pattern frame's vectors never get shorter than this while an end is dragged.
constexpr double kShortestFrameVector = 2.0;
/// `m_dTrackRatioX` while the point editor drags an end of a pattern frame.
constexpr double kFrameDragRunning = -1.0;

bool IsPatternFrame(int kind)
{
    return kind == SplitKind::kPatternFrame || kind == SplitKind::kPatternFrameB;
}

/// The length of v along `onto`, signed: negative when v points away from it.
double SignedLengthAlong(const CPoint2D& v, const CPoint2D& onto)
{
    // For v = (3, 4) and onto = (-2, 0) this gives -6 / 2 = -3. A zero onto has no direction and
    // yields 0 instead of a division by zero.
    const double length = VectorLength(onto);
    return length > 0.0 ? (v.x * onto.x + v.y * onto.y) / length : 0.0;
}

CRect2D PointRect(const CPoint2D& p)
{
    // Both x limits come before both y limits. The rectangle has no extent and serves to widen a
    // union by one point.
    return {p.x, p.x, p.y, p.y};
}

/// Holds the SHIFT state of the running edit step for the drags it starts.
class ShiftScope {
public:
    // The old value is saved before the body overwrites the flag, and the destructor puts it back
    // on every way out of the step, early returns included. The flag is held by reference, so it
    // must outlive the scope.
    ShiftScope(bool& held, bool now) : m_held(held), m_before(held) { m_held = now; }
    ~ShiftScope() { m_held = m_before; }
    ShiftScope(const ShiftScope&) = delete;
    ShiftScope& operator=(const ShiftScope&) = delete;

private:
    bool& m_held;
    bool m_before;
};

} // namespace

// The centre is offered only when its type is not 0. The pointers lead to members of this outline
// and are valid only as long as it lives.
std::vector<DigitizePoint*> CCmplxFillOutline::EditFrameHandles()
{
    std::vector<DigitizePoint*> handles;
    if (IsTileFrameShown()) {
        handles = {&m_XTilePoint, &m_YTilePoint};
        if (m_CenterTilePoint.GetType() != 0)
            handles.push_back(&m_CenterTilePoint);
    }
    return handles;
}

// Appends without clearing the list: the outline's points first, then its frame handles, then the
// same for the children if recurse is set.
void CCmplxFillOutline::CollectHandlePoints(std::vector<DigitizePoint*>& list, bool recurse)
{
    const std::size_t start = list.size();
    for (DigitizePoint* point : MainPoints())
        list.push_back(point);
    // A contour that starts on its outline-start point repeats it at its end.
    if (!MainPoints().empty() && MainPoints().front()->GetType() == PointKind::OutlineStart && list.size() > start)
        list.pop_back();
    for (DigitizePoint* handle : EditFrameHandles())
        list.push_back(handle);
    if (recurse)
        for (auto& child : m_ChildOutlines)
            child->CollectHandlePoints(list, true);
}

// Unlike EditFrameHandles, this adds the centre whatever its type.
void CCmplxFillOutline::CollectTileHandles(std::vector<DigitizePoint*>& list)
{
    if (IsTileFrameShown())
        list.insert(list.end(), {&m_XTilePoint, &m_YTilePoint, &m_CenterTilePoint});
    for (auto& child : m_ChildOutlines)
        child->CollectTileHandles(list);
}

// Picks the neighbour that a point is related to. For points A, B, C it returns B for C, A for B,
// and B for A, which has no predecessor; a lone point gets null. The ends of the tile frame refer
// to its centre, and a point not found here is looked for in the children.
DigitizePoint* CCmplxFillOutline::GetReferencePoint(const DigitizePoint* point)
{
    const DigitizePointList& points = MainPoints();
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i] == point)
            return i > 0 ? points[i - 1] : (points.size() > 1 ? points[1] : nullptr);
    if (point == &m_XTilePoint || point == &m_YTilePoint)
        return &m_CenterTilePoint;
    for (auto& child : m_ChildOutlines)
        if (DigitizePoint* reference = child->GetReferencePoint(point))
            return reference;
    return nullptr;
}

CPoint2D CCmplxFillOutline::OffsetAlongFrameVector(const DigitizePoint& end, const CPoint2D& offset) const
{
    const CPoint2D centre = m_CenterTilePoint.GetPoint();
    const CPoint2D old = end.GetPoint() - centre;
    const double oldLength = VectorLength(old);
    // An end lying on the centre has no direction to keep, so the offset passes unchanged.
    if (oldLength == 0.0)
        return offset;
    // With the centre at (0, 0) and the end at (10, 0), an offset of (5, 3) has length 15 along
    // the vector and becomes (5, 0). An offset of (-30, 0) would give -20, is raised to 2 and
    // becomes (-8, 0), so the end cannot cross the centre.
    const double length = std::max(kShortestFrameVector, SignedLengthAlong(end.GetPoint() + offset - centre, old));
    return centre + old * (length / oldLength) - end.GetPoint();
}

// The order of the cases matters: a frame end that has to stay on its own vector is dealt with
// before SHIFT is considered, so SHIFT does not change its path during the drag.
int CCmplxFillOutline::AddPointAt(DigitizePoint* point, double dx, double dy)
{
    if (!point)
        return 0;
    const bool centreHandle = m_CenterTilePoint.GetType() == kTileCentreHandle;
    CPoint2D offset(dx, dy);
    if (centreHandle && point == &m_XTilePoint) {
        offset = OffsetAlongFrameVector(m_XTilePoint, offset);
    } else if (centreHandle && point == &m_YTilePoint
        && (GetSplitKind() == SplitKind::kPatternFrameB || m_dTrackRatioX == kFrameDragRunning)) {
        offset = OffsetAlongFrameVector(m_YTilePoint, offset);
    } else if (m_bShiftDrag && point == &m_XTilePoint) {
        // Under SHIFT this end moves in y only; the Y end of a frame without a centre handle moves
        // in x only.
        offset.x = 0.0;
    } else if (m_bShiftDrag && point == &m_YTilePoint) {
        if (centreHandle)
            offset = ProjectVector(offset, m_XTilePoint.GetPoint() - m_CenterTilePoint.GetPoint());
        else
            offset.y = 0.0;
    }
    // The centre matches none of the cases above, so its offset is still the requested one. Both
    // ends then take the same offset, which keeps the length and direction of the frame's vectors.
    const int moved = CVectorObject::AddPointAt(point, offset.x, offset.y);
    // The whole frame follows its centre.
    if (centreHandle && point == &m_CenterTilePoint)
        for (DigitizePoint* end : {&m_XTilePoint, &m_YTilePoint})
            end->SetPoint(end->GetPoint() + offset);
    return moved;
}

// Offers the step to the embedded objects in order and stops at the first answer. A wireframe
// change is reported as kEmbeddedEdited, so the caller can tell a change in an embedded object
// from one in this outline.
template <class Call> int CCmplxFillOutline::AskEmbedded(const EditContext& context, Call call)
{
    if (!context.document || context.document->GetEditingMode() != kEmbeddedEditMode)
        return kNothing;
    for (auto& object : m_EmbeddedObjects) {
        if (object->ObjectType() == kManualStitchType)
            continue;
        const int answer = call(*object);
        if (answer == kWireframeChange)
            return kEmbeddedEdited;
        if (answer != kNothing)
            return answer;
    }
    return kNothing;
}

int CCmplxFillOutline::EditBeginAt(const CPoint2D& position, EditContext& context)
{
    if (COutlineEdit* editor = PointEditor()) {
        DigitizePoint* first = nullptr;
        DigitizePoint* second = nullptr;
        if (const int part = editor->FindHitPart(position, context, &first, &second))
            return part;
    }
    for (auto& child : m_ChildOutlines)
        if (const int answer = child->EditBeginAt(position, context))
            return answer;
    // The callers test answers as conditions, so kNothing has to be zero; any other value would
    // end their search here.
    return kNothing;
}

// Drags one end of a pattern frame and records how far each vector stretched. It uses the point
// editor without a check, so the caller must know there is one, as HitTestHandles does. The old
// lengths are measured first because the drag moves the ends.
int CCmplxFillOutline::DragFrameEnd(EditContext& context, const CPoint2D& position, const DigitizePoint& end)
{
    const CPoint2D centre = m_CenterTilePoint.GetPoint();
    const double oldX = VectorLength(m_XTilePoint.GetPoint() - centre);
    const double oldY = VectorLength(m_YTilePoint.GetPoint() - centre);
    // Makes AddPointAt hold the Y end on its vector as well. A real ratio is a quotient of lengths
    // and is not negative, so -1 cannot be mistaken for one.
    m_dTrackRatioX = kFrameDragRunning;
    const int result = PointEditor()->OnButtonDown(context, position, kLeftButton, nullptr, nullptr);
    // Cleared at once, so that the mark does not outlast the drag when the next test returns
    // early.
    m_dTrackRatioX = 1.0;
    if (result != kWireframeChange || oldX == 0.0 || oldY == 0.0)
        return result;
    m_dTrackRatioX = VectorLength(m_XTilePoint.GetPoint() - centre) / oldX;
    m_dTrackRatioY = VectorLength(m_YTilePoint.GetPoint() - centre) / oldY;
    // With SHIFT the tile keeps its proportions: the other vector stretches by the same ratio.
    if (m_bShiftDrag && &end == &m_XTilePoint) {
        // If the X vector grows from 10 to 15, the ratio is 1.5 and a Y vector of 8 becomes 12.
        // The ratio measured for Y is replaced so that both agree.
        m_dTrackRatioY = m_dTrackRatioX;
        m_YTilePoint.SetPoint(centre + (m_YTilePoint.GetPoint() - centre) * m_dTrackRatioY);
    } else if (m_bShiftDrag && &end == &m_YTilePoint) {
        m_dTrackRatioX = m_dTrackRatioY;
        m_XTilePoint.SetPoint(centre + (m_XTilePoint.GetPoint() - centre) * m_dTrackRatioX);
    }
    return result;
}

int CCmplxFillOutline::HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b)
{
    // Reset on each call, even for a hidden outline, so that ratios from an earlier drag do not
    // linger.
    m_dTrackRatioX = 1.0;
    m_dTrackRatioY = 1.0;
    // Returning here also keeps the embedded objects and children of a hidden outline out of the
    // test.
    if (m_bHidden)
        return kNothing;
    const ShiftScope shift(m_bShiftDrag, (context.modifiers & kModifierShift) != 0);
    if (COutlineEdit* editor = PointEditor()) {
        // The point under the cursor is classified before anything is moved. Only the X and Y ends
        // start a frame drag; any other hit goes on to the ordinary press below with the same
        // mode.
        if (IsPatternFrame(GetSplitKind()) && mode == kRightButton) {
            DigitizePoint* hit = nullptr;
            editor->HitTest(context, position, COutlineEdit::Classify, &hit, false);
            if (hit == &m_XTilePoint || hit == &m_YTilePoint)
                return DragFrameEnd(context, position, *hit);
        }
        if (const int result = editor->OnButtonDown(context, position, mode, nullptr, nullptr))
            return result;
    }
    if (const int answer
        = AskEmbedded(context, [&](COutlines& object) { return object.HitTestHandles(context, position, mode, a, b); }))
        return answer;
    for (auto& child : m_ChildOutlines)
        if (const int answer = child->HitTestHandles(context, position, mode, a, b))
            return answer;
    return kNothing;
}

int CCmplxFillOutline::EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a)
{
    COutlineEdit* editor = PointEditor();
    if (editor)
        if (const int answer = editor->HitTest(context, position, mode, nullptr, false))
            return answer;
    if (const int answer
        = AskEmbedded(context, [&](COutlines& object) { return object.EditEndAt(context, position, mode, a); }))
        return answer;
    // Placed after the embedded objects so that they can answer first. FindHitPart limits the Ctrl
    // action to positions that touch a part of this outline.
    if (editor && mode == COutlineEdit::Toggle && (context.modifiers & kModifierCtrl) != 0) {
        DigitizePoint* first = nullptr;
        DigitizePoint* second = nullptr;
        if (editor->FindHitPart(position, context, &first, &second))
            if (const int answer = editor->OnButtonDown(context, position, COutlineEdit::kCtrlAction, nullptr, nullptr))
                return answer;
    }
    for (auto& child : m_ChildOutlines)
        if (const int answer = child->EditEndAt(context, position, mode, a))
            return answer;
    return kNothing;
}

int CCmplxFillOutline::EditQueryAt(EditContext& context, const CPoint2D& position)
{
    if (COutlineEdit* editor = PointEditor())
        if (const int answer = editor->TrackPoint(context, position))
            return answer;
    for (auto& child : m_ChildOutlines)
        if (const int answer = child->EditQueryAt(context, position))
            return answer;
    if (GetSplitKind() == SplitKind::kNone)
        return kNothing;
    // Exactly one selected point counts, and it must be a frame end of this outline; with two
    // selected, nothing happens.
    const bool frameEnd = context.selection.size() == 1
        && (context.selection.front() == &m_XTilePoint || context.selection.front() == &m_YTilePoint);
    if (!frameEnd)
        return kNothing;
    // Mode -1 equals neither button constant, so the frame drag in HitTestHandles is not entered.
    // Any answer other than a wireframe change becomes 0.
    return HitTestHandles(context, position, -1, 0, 0) == kWireframeChange ? 1 : 0;
}

// An outline of parent kind adds no rectangle of its own, but its children and its tile frame
// still count.
int CCmplxFillOutline::GetFullBoundingRect(CRect2D& rect)
{
    RectUnion all;
    CRect2D own;
    if (GetOutlineKind() != OutlineType::kParent && GetBoundingRect(own, 0))
        all.Add(Normalized(own));
    for (auto& child : m_ChildOutlines)
        if (CRect2D inner; child->GetFullBoundingRect(inner))
            all.Add(Normalized(inner));
    if (IsTileFrameShown()) {
        std::vector<const DigitizePoint*> frame{&m_XTilePoint, &m_YTilePoint};
        if (m_CenterTilePoint.GetType() == kTileCentreHandle)
            frame.push_back(&m_CenterTilePoint);
        // An outline spanning x from 0 to 10 with a frame end at x = 15 reports 0 to 15, so
        // handles outside the shape are covered too.
        for (const DigitizePoint* handle : frame)
            all.Add(PointRect(handle->GetPoint()));
    }
    rect = Normalized(all.Get());
    return 1;
}

} // namespace corvantia
