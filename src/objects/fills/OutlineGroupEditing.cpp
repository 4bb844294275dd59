/*
 * Carries out the interactive editing of a fill made up of child outlines, splice lines, direction
 * records, direction lines and decorative objects. The query methods go through the parts from
 * last to first, so the part stored last gets the first say. A press runs through a fixed chain in
 * HitTestHandles: splice side, decorative handles, entry, exit and frame, attached objects,
 * directions, splice lines, child points and finally sub-selection, and a stage that settles the
 * press ends it. The stages share the EditContext, whose edit mode and point mover are switched
 * for a stage and put back by scope objects. Splice ends and outline points that belong together
 * carry the same nonzero link value in their data, and moving one pulls the others along.
 */
#include "geometry/points/PointKinds.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/DecorativeOutput.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/editing/RectTrackerExt.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/vectors/VectorLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

using namespace EditResult;

// HitTestHandles receives the pressed button in its `mode` argument; the `mode` of EditEndAt is a
// different set of values in which 0 only asks.
constexpr int kLeftButton = 2;
constexpr int kRightButton = 3;
// Pure queries must pass this to EditEndAt, because with any other mode a hit on the group leads
// to RemoveFromOwner.
constexpr int kClassify = 0;
/// What `EditBeginAt` answers for a press on a segment or on a direction-points record.
constexpr int kOverSegment = 2;
constexpr short kFixedMarker = 9;
constexpr short kFreeMarker = 50;
constexpr short kCurveHandle = 46;
constexpr short kSmoothCurvePoint = 52;
/// A splice end while it is dragged away from its anchor.
constexpr short kHeldSpliceEnd = 57;
/// A direction-points record is converted or pressed within this many units at zoom 100, and never closer.
constexpr double kRecordToleranceAtFullZoom = 1500;
constexpr double kMinimumRecordTolerance = 2;
/// A press this close to a record's end is no press on the record.
constexpr double kRecordEndClearance = 1;
/// A right-button direction drag shorter than this (at zoom 100) only switches to direction editing.
constexpr double kShortDirectionDragAtFullZoom = 800;
/// A new splice line must be longer than this at zoom 100.
constexpr double kShortSpliceAtFullZoom = 500;
/// `DirectionPointsFromLine` modes: records across the fill, or one along the nearest outline.
constexpr int kRecordsAcross = 0;
constexpr int kRecordAlongOutline = 22;
constexpr int kRecalculate = 4;

double ZoomOf(const EditContext& context)
{
    // A zoom of zero or less counts as 1, so the tolerances can be divided by the result.
    return std::max(1, context.zoom);
}

// The reach shrinks as the view is magnified: 1500 / 100 gives 15 units at zoom 100, 1500 / 500
// gives 3, and from zoom 750 upwards the minimum of 2 holds.
double RecordTolerance(const EditContext& context)
{
    return std::max(kRecordToleranceAtFullZoom / ZoomOf(context), kMinimumRecordTolerance);
}

/// The foot of the position on the segment from a to b, with its distance; false when the foot lies within the
/// clearance of either end.
bool FootOnRecord(const CPoint2D& a, const CPoint2D& b, const CPoint2D& position, double& distance)
{
    const CPoint2D d = b - a;
    const double squared = d.x * d.x + d.y * d.y;
    // When both ends coincide there is no direction to project on, so the foot is a itself; the
    // clearance test then turns the record down. The clamp keeps the foot between the ends.
    const double t
        = squared > 0 ? std::clamp(((position.x - a.x) * d.x + (position.y - a.y) * d.y) / squared, 0.0, 1.0) : 0.0;
    const CPoint2D foot = a + d * t;
    distance = foot.Distance(position);
    // For a record from (0, 0) to (10, 0), a press at (4, 3) has its foot at (4, 0) and passes
    // with distance 3, while a press at (0.5, 3) has its foot only 0.5 from an end and fails. The
    // distance is written in both cases.
    return foot.Distance(a) > kRecordEndClearance && foot.Distance(b) > kRecordEndClearance;
}

bool IsSubSelected(const std::vector<COutlines*>& selection, const COutlines* object)
{
    return std::find(selection.begin(), selection.end(), object) != selection.end();
}

/// Sets the edit mode of a step for as long as the scope lasts, and puts the given one back afterwards.
class EditModeScope {
public:
    // The mode to restore is passed in rather than read from the context. Code inside the scope
    // may therefore set the edit mode itself, as EditSpliceLines does, without changing what is
    // put back.
    EditModeScope(EditContext& context, int during, int after) : m_context(context), m_after(after)
    {
        m_context.editMode = during;
    }
    ~EditModeScope() { m_context.editMode = m_after; }
    EditModeScope(const EditModeScope&) = delete;
    EditModeScope& operator=(const EditModeScope&) = delete;

private:
    EditContext& m_context;
    int m_after;
};

/// Points moved by a child's own editor go through the group, so that what hangs on them follows.
class PointMoverScope {
public:
    // The mover already in force is remembered, so scopes can be nested and unwind in order.
    PointMoverScope(EditContext& context, COutlines& mover) : m_context(context), m_previous(context.pointMover)
    {
        m_context.pointMover = &mover;
    }
    ~PointMoverScope() { m_context.pointMover = m_previous; }
    PointMoverScope(const PointMoverScope&) = delete;
    PointMoverScope& operator=(const PointMoverScope&) = delete;

private:
    EditContext& m_context;
    COutlines* m_previous;
};

/// The press in device pixels, rounded as the selection tracker counts them.
void PressPixel(const EditContext& context, const CPoint2D& position, int& px, int& py)
{
    // The position is cut to whole design units before the conversion, and the pixel is then
    // rounded with halves going up: 2.5 becomes 3 and -2.5 becomes -2. Hit tests against the
    // tracker must use the same rounding.
    double x = 0;
    double y = 0;
    context.view.DeviceFromDesign(CPoint2D(std::trunc(position.x), std::trunc(position.y)), x, y);
    px = static_cast<int>(std::floor(x + 0.5));
    py = static_cast<int>(std::floor(y + 0.5));
}

bool PressInTracker(const EditContext& context, const CPoint2D& position)
{
    int px = 0;
    int py = 0;
    PressPixel(context, position, px, py);
    // Without a tracker no press is inside. The rectangle is normalized first, so one held with
    // swapped sides still contains its points.
    return context.tracker && context.tracker->m_rect.Normalized().Contains(px, py);
}

/// Names the group as the fill through which a part's editor works, for as long as the scope lives.
class EditedThroughGroup {
public:
    // A part without a point editor is accepted, and the scope then does nothing at either end.
    EditedThroughGroup(COutlines& part, COutlineGroup& group) : m_editor(part.PointEditor())
    {
        if (!m_editor)
            return;
        // The former group must be read before the new one is set, or the destructor would put
        // this group back instead.
        m_previous = m_editor->GetGroup();
        m_editor->SetGroup(&group);
    }
    ~EditedThroughGroup()
    {
        if (m_editor)
            m_editor->SetGroup(m_previous);
    }
    EditedThroughGroup(const EditedThroughGroup&) = delete;
    EditedThroughGroup& operator=(const EditedThroughGroup&) = delete;

private:
    // Borrowed from the part, which must keep the same editor alive until the scope ends.
    COutlineEdit* m_editor;
    COutlineGroup* m_previous = nullptr;
};

// Gives the caller its own copy, or null for null, so the handle's data outlives the point it was
// read from.
std::unique_ptr<DigitizePoint> CopyOf(const DigitizePoint* point)
{
    return point ? std::make_unique<DigitizePoint>(*point) : nullptr;
}

} // namespace

/// A splice end taken off its anchor while splice lines are edited, with what it takes to put it back.
struct COutlineGroup::GrabbedSpliceEnd {
    // Null as long as nothing has been grabbed; EditSpliceLines tests this to tell a held end from
    // an ordinary splice edit.
    DigitizePoint* end = nullptr;
    // Where the end lay before the drag; both the old anchor and a failed drop go back here.
    CPoint2D position;
    // The link value the end carried before the grab, 0 when it was tied to no outline point.
    std::uint32_t link = 0;
    // The outline point that shared the link. It belongs to a child and is only borrowed, so it
    // must not be used once RemoveAnchorPoint has taken it away.
    DigitizePoint* anchor = nullptr;
    // Copies of the anchor's curve handles as they were before the drag, null on a side that had
    // none.
    std::unique_ptr<DigitizePoint> anchorIn;
    std::unique_ptr<DigitizePoint> anchorOut;
};

// Adds the direction lines among the auxiliary objects to the list of the base class. The pointers
// are borrowed from m_auxList and are valid only while the objects stay in it.
OutlineList COutlineGroup::EditAttachedObjects()
{
    OutlineList attached = COutlines::EditAttachedObjects();
    for (const auto& object : m_auxList)
        if (const COutlines* line = DirectionLineOf(object.get()))
            attached.push_back(const_cast<COutlines*>(line));
    return attached;
}

// The wireframe is recalculated before the stitches are generated, so the stitches are made from
// the outlines as they now stand.
void COutlineGroup::Recompute()
{
    CalcWireframeAt(CPoint2D(), kRecalculate);
    GenerateStitches(1);
}

// Answers the index of the nearest record, or -1. Both comparisons are strict: of two equally near
// records the lower index wins, and a press exactly at the tolerance misses. With a tolerance of
// 15 and records at distances 9 and 6, the second is taken.
int COutlineGroup::NearestRecordAt(const CPoint2D& position, double tolerance) const
{
    int nearest = -1;
    double best = std::numeric_limits<double>::max();
    // The press lies where the records are shown, which is where the fill is sewn.
    for (std::size_t r = 0; r < m_directionPoints.size() && r < m_DirectionEnds.size(); ++r) {
        const DirectionEnds& ends = m_DirectionEnds[r];
        // Records marked as fixed can be neither hit nor converted.
        if (ends.fixed == 1)
            continue;
        const CPoint2D end1 = PlacedEnd(m_directionPoints[r].first, ends.end1);
        const CPoint2D end2 = PlacedEnd(m_directionPoints[r].second, ends.end2);
        double distance = 0;
        if (FootOnRecord(end1, end2, position, distance) && distance < best) {
            best = distance;
            nearest = static_cast<int>(r);
        }
    }
    return nearest >= 0 && best < tolerance ? nearest : -1;
}

// Starts from the answer of the attached objects and lets more specific parts replace it. Nothing
// is changed here, so it can be asked at any time.
int COutlineGroup::EditBeginAt(const CPoint2D& position, EditContext& context)
{
    const int first = HitTestAttached(position, context);
    int answer = first;
    const bool withDocument = context.document != nullptr;
    if (!withDocument || context.editMode == EditMode::kStitches)
        if (const int base = COutlines::EditBeginAt(position, context); IsDecisive(base))
            answer = base;
    // A record counts as a segment, and it is answered ahead of the splice lines and children.
    if ((!withDocument || context.editMode == EditMode::kStitchDirection)
        && NearestRecordAt(position, RecordTolerance(context)) >= 0)
        return kOverSegment;
    // Splice mode asks only the splice lines, direction mode asks neither, and every other mode
    // asks the children. The first nonzero answer is returned at once, even over a decisive answer
    // from the base class.
    if (context.editMode == EditMode::kSpliceLines) {
        for (auto it = m_SpliceLines.rbegin(); it != m_SpliceLines.rend(); ++it)
            if (const int splice = (*it)->EditBeginAt(position, context))
                return splice;
    } else if (context.editMode != EditMode::kStitchDirection) {
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
            if (const int child = (*it)->EditBeginAt(position, context))
                return child;
    }
    return answer;
}

// Asks the base class, the splice lines, the children and the attached objects in that order, and
// stops asking once an answer is decisive.
int COutlineGroup::EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a)
{
    const int editMode = context.editMode;
    int result = COutlines::EditEndAt(context, position, mode, a);
    const auto ask = [&](COutlines& part) {
        const int answer = part.EditEndAt(context, position, mode, a);
        // A deselection counts only while nothing else has answered, so it cannot overwrite an
        // earlier result, yet a later decisive answer can still replace it.
        if (IsDecisive(answer) || (answer == kDeselected && result == kNothing))
            result = answer;
    };
    {
        // The splice lines are lines of their own, so in splice mode they are asked as if their
        // wireframe were being edited.
        const int during = editMode == EditMode::kSpliceLines ? EditMode::kWireframe : editMode;
        EditModeScope scope(context, during, editMode);
        for (auto it = m_SpliceLines.rbegin(); it != m_SpliceLines.rend() && !IsDecisive(result); ++it)
            ask(**it);
    }
    if (editMode != EditMode::kStitchDirection)
        for (auto it = m_children.rbegin(); it != m_children.rend() && !IsDecisive(result); ++it)
            ask(**it);
    if (!IsDecisive(result)) {
        // In direction mode the attached objects, direction lines among them, are likewise asked
        // as wireframes.
        const int during = editMode == EditMode::kStitchDirection ? EditMode::kWireframe : editMode;
        EditModeScope scope(context, during, editMode);
        if (const int answer = ForwardEditEndToAttached(context, position, mode, a); IsDecisive(answer))
            result = answer;
    }
    if (result != kNothing) {
        // With mode 0 the call is a question, as HitTestHandles and SelectChildAt's callers put
        // it, so a hit must not reach RemoveFromOwner.
        if (mode != 0)
            RemoveFromOwner();
    } else if (mode == COutlineEdit::Toggle && !m_SubSelection.empty()) {
        // A toggle on empty ground extends a sub-selection that already exists but never starts
        // one, and an outline already in it is not selected a second time.
        double distance = 0;
        const CPoint2D at(std::trunc(position.x), std::trunc(position.y));
        if (CCmplxFillOutline* found = OutlineAt(at, false, distance); found && !IsSubSelected(m_SubSelection, found)) {
            SelectSubOutline(found);
            result = kSubSelectionChanged;
        }
    }
    if (result == kWireframeChange)
        Recompute();
    return result;
}

CCmplxFillOutline* COutlineGroup::OutlineAt(const CPoint2D& position, bool splitLinesOnly, double& distance)
{
    // The innermost outline under the position; of equal distances the first child's wins.
    CCmplxFillOutline* best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        auto* outline = dynamic_cast<CCmplxFillOutline*>(it->get());
        if (!outline || (splitLinesOnly && !outline->IsSplitLine()))
            continue;
        double d = std::numeric_limits<double>::max();
        CCmplxFillOutline* found = outline->FindOutlineAt(position, d);
        // The children are walked from last to first, so `<=` lets an earlier child replace a
        // later one at the same distance: if children 2 and 0 both report 5, child 0 is kept. With
        // no find at all, the distance stays at the largest double.
        if (found && (!best || d <= bestDistance)) {
            best = found;
            bestDistance = d;
        }
    }
    distance = bestDistance;
    return best;
}

// The first part that answers ends the search, and the whole fill is recomputed before its answer
// is passed on, since a part knows nothing of the fill built from it.
int COutlineGroup::EditQueryAt(EditContext& context, const CPoint2D& position)
{
    const auto answered = [this](int answer) {
        if (answer != kNothing)
            Recompute();
        return answer;
    };
    // The children are left out without a document and in direction mode; splice lines and
    // attached objects are asked regardless.
    if (context.document && context.editMode != EditMode::kStitchDirection)
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
            if (const int answer = (*it)->EditQueryAt(context, position))
                return answered(answer);
    for (auto it = m_SpliceLines.rbegin(); it != m_SpliceLines.rend(); ++it)
        if (const int answer = (*it)->EditQueryAt(context, position))
            return answered(answer);
    // Whatever the attached objects answered, the caller gets 1.
    return ForwardEditQueryToAttached(context, position) != kNothing ? answered(1) : kNothing;
}

// The order of the stages decides which part gets a press when several lie under it, so moving a
// stage changes what users can grab.
int COutlineGroup::HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b)
{
    if (!context.document || context.editMode == EditMode::kStitches)
        return COutlines::HitTestHandles(context, position, mode, a, b);
    if (int drawn = kNothing; DrawSpliceSide(context, position, drawn))
        return drawn;

    if (context.editMode == EditMode::kDecorativeHandles && !m_DecorativeObjects.empty()) {
        // A selected handle is dragged from anywhere inside the tracker, not just from the handle
        // itself, and so this comes before the base class gets the press.
        if (DigitizePoint* handle = SelectedDecorativeHandle(context); handle && PressInTracker(context, position))
            return DragDecorativeHandle(context, position, *handle);
        if (const int base = COutlines::HitTestHandles(context, position, mode, a, b); IsDecisive(base))
            return base;
    }

    // A press on the entry or exit, or on a handle of the repeat frame, is the object core's to drag.
    const int over = EditEndAt(context, position, kClassify, 0);
    const bool overFrame
        = m_pRootFillOutline && m_pRootFillOutline->EditEndAt(context, position, kClassify, 0) != kNothing;
    if (over == kOverEntry || over == kOverExit || overFrame) {
        // Stitches that are kept in place must be released before the drag. If no editable outline
        // is available the press ends here with nothing changed.
        if (GetEditingStitches() == kKeepStitchesInPlace) {
            if (!HasEditableOutline(false))
                return kNothing;
            SetEditingStitches(0);
        }
        return COutlines::HitTestHandles(context, position, mode, a, b);
    }

    const int editMode = context.editMode;
    int result = kNothing;
    {
        const int during = editMode == EditMode::kStitchDirection ? EditMode::kWireframe : editMode;
        EditModeScope scope(context, during, editMode);
        // The attached objects are edited only if an end or a segment of theirs is under the
        // press; otherwise the press is free for the later stages.
        if (ForwardEditEndToAttached(context, position, kClassify, 0) != kNothing
            || HitTestAttached(position, context) == kOverSegment)
            result = ForwardEditToAttached(context, position, mode, a, b);
    }
    // EditDirection returns true when it has settled the press. When its drag is cancelled it
    // returns false with an empty result, and the splice stage goes on from there.
    if (editMode == EditMode::kStitchDirection && !IsDecisive(result)
        && EditDirection(context, position, mode, a, b, result))
        return result;
    // At this point only an edit of the attached objects can have reported the change.
    if (result == kWireframeChange) {
        GenerateStitches(1);
        return result;
    }
    context.flags &= ~EditFlag::kDirectionDrag;

    result = EditSpliceLines(context, position, mode, a, b, result);
    const bool spliceMode = editMode == EditMode::kSpliceLines;
    if (result == kWireframeChange && !spliceMode)
        return result;
    // In splice mode a left press that no splice line took starts a new one, so the children are
    // never reached.
    if (spliceMode && !IsDecisive(result) && mode == kLeftButton)
        return DrawNewSpliceLine(context, position);
    context.flags &= ~EditFlag::kSpliceDrag;

    if (!spliceMode && editMode != EditMode::kStitchDirection)
        result = EditChildren(context, position, mode, a, b, result);
    if (IsDecisive(result))
        return result;
    // A press on nothing first drops the selected points and stops. Only the next press, with no
    // points selected, can change the sub-selection.
    if (!context.selection.empty()) {
        context.selection.clear();
        CalcWireframeAt(CPoint2D(), kRecalculate);
        return kDeselected;
    }
    return SelectChildAt(context, position, mode, result);
}

DigitizePoint* COutlineGroup::SelectedDecorativeHandle(const EditContext& context) const
{
    const auto handle = std::find_if(context.selection.begin(), context.selection.end(),
        [](const DigitizePoint* point) { return point->GetType() == CDecorativeObj::kHandleType; });
    return handle != context.selection.end() ? *handle : nullptr;
}

int COutlineGroup::DragDecorativeHandle(EditContext& context, const CPoint2D& position, DigitizePoint& handle)
{
    // A DragPoints result of 0 is taken as no drag, and the decorations are then left alone.
    if (!m_pPointEditor || m_pPointEditor->DragPoints(context, position, &handle, false) == 0)
        return kNothing;
    RecalcDecorations(*this);
    return kWireframeChange;
}

// The return value says whether the press is settled, and the answer itself goes out through
// `result`, which is overwritten even when the press is passed on.
bool COutlineGroup::EditDirection(EditContext& context, const CPoint2D& position, int mode, int a, int b, int& result)
{
    // The base editing comes first; then a press on a record converts it into a direction line, and a drag lays
    // new records. A cancelled drag leaves the press to the parts that follow.
    result = COutlines::HitTestHandles(context, position, mode, a, b);
    if (IsDecisive(result))
        return true;
    // This is the answer for the exits below that settle the press without laying a record.
    result = kSubSelectionChanged;
    if (ConvertRecordAt(context, position, mode)) {
        result = kWireframeChange;
        // ConvertRecordAt has already recalculated the wireframe, so only the stitches are still
        // due.
        GenerateStitches(1);
        return true;
    }
    if ((context.flags & EditFlag::kClassifyOnly) != 0)
        return true;
    CPoint2D start = position;
    CPoint2D end;
    if (!TrackLine(context.view, start, mode, end, true)) {
        result = kNothing;
        return false;
    }
    // The limit is 800 / zoom, or 8 units at zoom 100. A right drag of 5 units there lays no
    // record, but it still settles the press, so no other part reacts to it.
    if (mode == kRightButton && end.Distance(start) < kShortDirectionDragAtFullZoom / ZoomOf(context)) {
        context.flags &= ~EditFlag::kDirectionDrag;
        result = kNothing;
        return true;
    }
    // The drag is shown where the fill is sewn; the records are found where its outlines were digitised. A line
    // that lays no record, as a click without a drag draws, leaves the fill and its stitches as they were.
    if (!DirectionPointsFromLine(UnplacedPoint(GetTransformation(), start), UnplacedPoint(GetTransformation(), end),
            mode == kRightButton ? kRecordAlongOutline : kRecordsAcross))
        return true;
    if (!m_DirectionRefresh)
        RecalcColumnPieces();
    CalcWireframeAt(CPoint2D(), kRecalculate);
    GenerateStitches(1);
    result = kWireframeChange;
    return true;
}

// Replaces the record under the press by a three-point direction line that runs through the press.
// Answers false, with nothing changed, when no record is near enough.
bool COutlineGroup::ConvertRecordAt(const EditContext& context, const CPoint2D& position, int mode)
{
    const int record = NearestRecordAt(position, RecordTolerance(context));
    if (record < 0)
        return false;
    // The line is laid where the fill outlines were digitised; like them, it is sewn where the placement puts it.
    const DirectionPoints& ends = m_directionPoints[static_cast<std::size_t>(record)];
    // Both ends are worked out before the record is removed, because `ends` refers into the very
    // list that RemoveDirectionRecord shortens.
    const CPoint2D end1 = BesideFillOutlines(ends.first, m_DirectionEnds[static_cast<std::size_t>(record)].end1);
    const CPoint2D end2 = BesideFillOutlines(ends.second, m_DirectionEnds[static_cast<std::size_t>(record)].end2);
    const CPoint2D press = UnplacedPoint(GetTransformation(), position);
    RemoveDirectionRecord(static_cast<std::size_t>(record));
    // Markers are matched to records by position, two to a record, so after a removal the old ones
    // would point at the wrong records.
    m_DirectionMarkers.clear();
    const CPoint2D along = end2 - end1;
    // The line covers the middle half of the record: ends at (0, 0) and (100, 0) give a start at
    // (25, 0) and a finish at (75, 0).
    CPoint2D start = (end1 + end2) * 0.5 - along * 0.25;
    CPoint2D finish = (end1 + end2) * 0.5 + along * 0.25;
    if (m_directionPoints.empty()) {
        // The last record becomes a line across the whole fill, a quarter of its length beyond each side.
        const double angle = std::atan2(along.y, along.x);
        const auto turn = [](const CPoint2D& p, double radians) {
            const double c = std::cos(radians);
            const double s = std::sin(radians);
            return CPoint2D(p.x * c - p.y * s, p.x * s + p.y * c);
        };
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const auto& child : m_children)
            for (const DigitizePoint* point : child->MainPoints()) {
                const double x = turn(point->GetPoint(), -angle).x;
                low = std::min(low, x);
                high = std::max(high, x);
            }
        // Without any outline points low stays above high, and the line keeps the middle half of
        // the record.
        if (low <= high) {
            // For a record from (0, 0) to (100, 0) in a fill reaching from x = -20 to x = 120, the
            // quarter is 25, so the line runs from -45 to 145.
            const double quarter = std::hypot(along.x, along.y) * 0.25;
            const double y = turn((end1 + end2) * 0.5, -angle).y;
            start = turn(CPoint2D(low - quarter, y), angle);
            finish = turn(CPoint2D(high + quarter, y), angle);
        }
    }
    auto line = std::make_unique<CVectorLine>();
    line->MainPoints().Append(start, PointKind::DirectionStart);
    // The right button makes a smooth curve through the press, and any other button a straight
    // line with a corner there.
    if (mode == kRightButton) {
        DigitizePoint* middle = line->MainPoints().Append(press, kSmoothCurvePoint);
        // The point pointers are used after a further Append, so the list must keep its points at
        // fixed addresses while it grows.
        DigitizePoint* first = line->MainPoints().front();
        DigitizePoint* last = line->MainPoints().Append(finish, PointKind::DirectionEnd);
        // Handles sit about a third and two thirds of the way along each half, so both halves
        // start out straight: from (0, 0) to (30, 0) they lie at x = 9.99 and 19.98.
        const auto handle = [](const CPoint2D& from, const CPoint2D& to, double f) {
            return DigitizePoint(from + (to - from) * f, kCurveHandle);
        };
        const DigitizePoint startOut = handle(start, press, 0.333);
        const DigitizePoint middleIn = handle(start, press, 0.666);
        const DigitizePoint middleOut = handle(press, finish, 0.333);
        const DigitizePoint endIn = handle(press, finish, 0.666);
        line->AttachAtPoint(first, nullptr, &startOut);
        line->AttachAtPoint(middle, &middleIn, &middleOut);
        line->AttachAtPoint(last, &endIn, nullptr);
    } else {
        line->MainPoints().Append(press, PointKind::Corner);
        line->MainPoints().Append(finish, PointKind::DirectionEnd);
    }
    // The line gets its own wireframe before it joins the auxiliary objects, since the
    // recalculations that follow run with it in place.
    line->CalcWireframeAt({}, kRecalculate);
    m_auxList.push_back(std::move(line));
    RecalcColumnPieces();
    CalcWireframeAt(CPoint2D(), kRecalculate);
    return true;
}

// Takes the result of the earlier stages and returns it unchanged if it is already decisive or no
// splice line is hit.
int COutlineGroup::EditSpliceLines(EditContext& context, const CPoint2D& position, int mode, int a, int b, int result)
{
    const int editMode = context.editMode;
    const bool spliceMode = editMode == EditMode::kSpliceLines;
    EditModeScope scope(context, spliceMode ? EditMode::kWireframe : editMode, editMode);
    GrabbedSpliceEnd grabbed;
    for (auto it = m_SpliceLines.rbegin(); it != m_SpliceLines.rend() && !IsDecisive(result); ++it) {
        CVectorLine& splice = **it;
        const int over = splice.EditEndAt(context, position, kClassify, 0);
        const bool takes = over != kNothing || splice.EditBeginAt(position, context) == kOverSegment;
        if (!takes)
            continue;
        // Only one end is held per press. GrabSpliceEnd answers false solely when no outline may
        // be edited, and by then it has touched nothing.
        if (spliceMode && !grabbed.end && !GrabSpliceEnd(context, splice, position, grabbed))
            return result;
        if (!HasEditableOutline(false))
            return result;
        // The splice line is asked in wireframe mode but dragged in the real one, so the mode is
        // switched back for this call and changed again for the next line in the loop.
        context.editMode = editMode;
        const EditedThroughGroup through(splice, *this);
        const int answer = splice.HitTestHandles(context, position, mode, a, b);
        context.editMode = spliceMode ? EditMode::kWireframe : editMode;
        if (answer != kNothing)
            result = answer;
        if (answer != kWireframeChange)
            continue;
        FollowSelectedLinks(context);
        // A held end looks for a new anchor. Any other change to the line pulls the linked outline
        // points to its ends instead.
        if (grabbed.end)
            result = DropSpliceEnd(context, grabbed);
        else
            PullOutlinePointsToEnds(splice);
    }
    // The held type is still there only if no drop took place, as when the press did not move the
    // end. The link and the ordinary type must then come back, or the end would stay cut off from
    // its anchor.
    if (grabbed.end && grabbed.end->GetType() == kHeldSpliceEnd) {
        grabbed.end->SetData(grabbed.link);
        grabbed.end->SetType(PointKind::Corner);
    }
    if (spliceMode && grabbed.end)
        context.flags |= EditFlag::kSpliceDrag;
    if (result == kWireframeChange)
        Recompute();
    return result;
}

// True means the edit may go on, whether or not an end was grabbed; false means it must stop.
bool COutlineGroup::GrabSpliceEnd(
    EditContext& context, CVectorLine& splice, const CPoint2D& position, GrabbedSpliceEnd& grabbed)
{
    DigitizePoint* found = nullptr;
    COutlineEdit* editor = splice.PointEditor();
    if (!editor || editor->HitTest(context, position, COutlineEdit::Classify, &found, true) == kNothing)
        return true;
    // Only the first and last points of a splice line are tied to outlines, so a point in between
    // is dragged without being held.
    if (!found || (found != splice.MainPoints().front() && found != splice.MainPoints().back()))
        return true;
    if (!HasEditableOutline(false))
        return false;
    grabbed.end = found;
    grabbed.position = found->GetPoint();
    grabbed.link = found->GetData();
    // Link 0 means unlinked and would match every free outline point, so the search runs only for
    // a real link.
    if (grabbed.link != 0)
        for (const auto& child : m_children)
            for (DigitizePoint* point : child->MainPoints())
                if (point->GetData() == grabbed.link) {
                    grabbed.anchor = point;
                    DigitizePoint* in = nullptr;
                    DigitizePoint* out = nullptr;
                    child->FindAttachedAtPoint(point, &in, &out);
                    grabbed.anchorIn = CopyOf(in);
                    grabbed.anchorOut = CopyOf(out);
                }
    // Without its link the end moves alone: AddPointAt, FollowSelectedLinks and
    // PullOutlinePointsToEnds all ignore a point whose data is 0, so the old outline point is not
    // dragged along.
    found->SetData(0);
    found->SetType(kHeldSpliceEnd);
    return true;
}

// Settles a dragged end in three steps: the old anchor is restored and if possible removed, then
// an anchor is sought under the end, and failing that the end returns to where it was.
int COutlineGroup::DropSpliceEnd(EditContext& context, GrabbedSpliceEnd& grabbed)
{
    DigitizePoint& end = *grabbed.end;
    end.SetType(PointKind::Corner);
    if (grabbed.anchor) {
        // The old anchor goes back where it was with its handles, and goes when nothing else holds on to it.
        grabbed.anchor->SetPoint(grabbed.position);
        if (COutlines* host = FindChildContaining(grabbed.anchor))
            host->AttachAtPoint(grabbed.anchor, grabbed.anchorIn.get(), grabbed.anchorOut.get());
        const std::uint32_t link = grabbed.anchor->GetData();
        // The link is cleared before the removal is tried and put back if RemoveAnchorPoint
        // declines, so an anchor that stays keeps its link.
        grabbed.anchor->SetData(0);
        if (!RemoveAnchorPoint(grabbed.anchor))
            grabbed.anchor->SetData(link);
    }
    DigitizePoint* anchor = FindAnchorPoint(context.zoom, end.GetPoint());
    if (anchor) {
        // An anchor that already has a link shares it, so if it carries 7 the end gets 7 as well;
        // only an unlinked anchor is given a new value.
        if (anchor->GetData() == 0)
            anchor->SetData(NewLinkValue());
        end.SetData(anchor->GetData());
        end.SetPoint(anchor->GetPoint());
        return kWireframeChange;
    }
    // Off every outline the end goes back to where it was held.
    if (DigitizePoint* back = FindAnchorPoint(context.zoom, grabbed.position)) {
        // The search runs again because the old anchor may just have been removed. An unlinked
        // point found here takes over the former link value.
        if (back->GetData() == 0)
            back->SetData(grabbed.link != 0 ? grabbed.link : NewLinkValue());
        end.SetData(back->GetData());
    } else {
        end.SetData(grabbed.link);
    }
    end.SetPoint(grabbed.position);
    // The caller recomputes only on kWireframeChange, and this path reports something else, so it
    // must recompute by itself.
    Recompute();
    return kSubSelectionChanged;
}

// Moves the splice ends that share a link with a selected point to that point. Unlinked points are
// skipped, as all of them carry 0 and would otherwise be taken as partners.
void COutlineGroup::FollowSelectedLinks(const EditContext& context)
{
    for (const DigitizePoint* point : context.selection) {
        if (!point || point->GetData() == 0)
            continue;
        for (const auto& splice : m_SpliceLines)
            for (DigitizePoint* end : {splice->MainPoints().front(), splice->MainPoints().back()})
                if (end && end != point && end->GetData() == point->GetData())
                    end->SetPoint(point->GetPoint());
    }
}

// Works the other way round from FollowSelectedLinks: here the outline points move to the ends.
// Without the test for 0, one unlinked end would draw every unlinked outline point onto itself.
void COutlineGroup::PullOutlinePointsToEnds(CVectorLine& splice)
{
    for (const DigitizePoint* end : {splice.MainPoints().front(), splice.MainPoints().back()}) {
        if (!end || end->GetData() == 0)
            continue;
        for (const auto& child : m_children)
            for (DigitizePoint* point : child->MainPoints())
                if (point->GetData() == end->GetData())
                    point->SetPoint(end->GetPoint());
    }
}

int COutlineGroup::DrawNewSpliceLine(EditContext& context, const CPoint2D& position)
{
    if ((context.flags & EditFlag::kClassifyOnly) != 0)
        return kNothing;
    context.flags &= ~EditFlag::kSpliceDrag;
    // The line is tracked where the fill is shown; its anchors go where the outlines are kept.
    const CAffineTransformation* placement = GetTransformation();
    OutlinePosition start;
    if (!FindNearestOutlinePosition(position, start, false))
        start.shown = start.position = UnplacedPoint(placement, position);
    CPoint2D to;
    if (!TrackLine(context.view, start.shown, kLeftButton, to, true))
        return kDeselected;
    // The drag is measured from the press itself rather than from the snapped start, so a click
    // near an outline does not count as a drag.
    const double dragged = to.Distance(position);
    OutlinePosition finish;
    if (!FindNearestOutlinePosition(to, finish, false))
        finish.shown = finish.position = UnplacedPoint(placement, to);
    // The limit is 5 units at zoom 100. Both the drag and the gap between the snapped ends must
    // exceed it: a drag of 20 units whose ends snap to places 3 apart is turned down.
    // AddSpliceBetween stands last so that a line turned down is never added.
    const double limit = kShortSpliceAtFullZoom / ZoomOf(context);
    if (dragged <= limit || start.shown.Distance(finish.shown) <= limit
        || !AddSpliceBetween(context.zoom, start.position, finish.position))
        return kDeselected;
    Recompute();
    return kWireframeChange;
}

int COutlineGroup::EditChildren(EditContext& context, const CPoint2D& position, int mode, int a, int b, int result)
{
    // The children edit their own points; the points move through the group.
    PointMoverScope mover(context, *this);
    // False from this function means no outline may be edited, and both loops then give up the
    // whole stage rather than try the next child.
    const auto edit = [&](COutlines& child) {
        if (!HasEditableOutline(false))
            return false;
        const EditedThroughGroup through(child, *this);
        if (const int answer = child.HitTestHandles(context, position, mode, a, b); answer != kNothing)
            result = answer;
        if (result == kWireframeChange)
            Recompute();
        return true;
    };
    // All children are first tried for a point under the press, and segments count only in the
    // second loop. A point of one child therefore beats a segment of another, whatever their
    // order.
    for (auto it = m_children.rbegin(); it != m_children.rend() && !IsDecisive(result); ++it)
        if ((*it)->EditEndAt(context, position, kClassify, 0) != kNothing && !edit(**it))
            return result;
    for (auto it = m_children.rbegin(); it != m_children.rend() && !IsDecisive(result); ++it) {
        COutlines& child = **it;
        const bool over = child.EditEndAt(context, position, kClassify, 0) != kNothing;
        if ((over || child.EditBeginAt(position, context) == kOverSegment) && !edit(child))
            return result;
    }
    return result;
}

int COutlineGroup::SelectChildAt(EditContext& context, const CPoint2D& position, int mode, int result)
{
    int px = 0;
    int py = 0;
    PressPixel(context, position, px, py);
    if (context.tracker) {
        // A press on one of the tracker's handles belongs to the tracker, so the sub-selection
        // stays as it is.
        const int handle = context.tracker->HitTestHandles(px, py, context.view);
        if (handle != CRectTrackerExt::HitNothing && handle != CRectTrackerExt::HitInside)
            return result;
    }
    const bool inFill = HitTestPoint(position) != 0;
    const bool inTracker = context.tracker && context.tracker->m_rect.Normalized().Contains(px, py);
    if (mode == kRightButton && inTracker) {
        RemoveFromOwner();
        return result;
    }
    CCmplxFillOutline* winner = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const auto& child : m_children) {
        // Inside the fill only split lines can be picked; the other outlines are reachable only
        // from outside it.
        if (inFill && !IsSplitLine(child.get()))
            continue;
        auto* outline = dynamic_cast<CCmplxFillOutline*>(child.get());
        double distance = 0;
        CCmplxFillOutline* found = outline ? outline->FindOutlineAt(position, distance) : nullptr;
        if (!found)
            continue;
        // An outline already selected wins at once, even over a nearer one, and the press then
        // changes nothing.
        if (IsSubSelected(m_SubSelection, found)) {
            winner = found;
            break;
        }
        if (distance < best) {
            best = distance;
            winner = found;
        }
    }
    if (winner) {
        if (IsSubSelected(m_SubSelection, winner))
            return result;
        ResetPoints();
        SelectSubOutline(winner);
        return kSubSelectionChanged;
    }
    // A press that finds no outline ends an existing sub-selection, unless it lies inside the
    // tracker.
    if (!m_SubSelection.empty() && !inTracker) {
        ResetPoints();
        return kSubSelectionChanged;
    }
    return result;
}

// Moves a point by the given offset together with what hangs on it. A record's marker goes to
// MoveRecordEnd, other points to the part that holds them.
int COutlineGroup::AddPointAt(DigitizePoint* point, double dx, double dy)
{
    if (!point)
        return 0;
    const int type = point->GetType();
    const bool marker = type == kFreeMarker || type == kFixedMarker;
    const int markerIndex = marker ? m_DirectionMarkers.IndexOf(point) : -1;
    const bool wizardMarkers = (m_nVectWizardState & kWizardDirectionMarkers) != 0;
    // With just two markers and no wizard markers, a marker is moved like an ordinary point and
    // the direction input is noted as pending.
    if (markerIndex >= 0 && (m_DirectionMarkers.size() > 2 || wizardMarkers))
        return MoveRecordEnd(markerIndex, point->GetPoint() + CPoint2D(dx, dy));
    if (marker)
        m_DirectionInputPending = 1;
    if (const std::uint32_t link = point->GetData(); link != 0) {
        const auto linked = m_pointById.find(static_cast<int>(link));
        // The linked partner shifts by the same offset, and the check against the point itself
        // keeps it from being moved twice.
        if (linked != m_pointById.end() && linked->second && linked->second != point)
            linked->second->SetPoint(linked->second->GetPoint() + CPoint2D(dx, dy));
    }
    COutlines* owner = FindChildContaining(point);
    // The base class search may answer with this group, and calling AddPointAt on it again would
    // recurse without end.
    if (owner && owner != this)
        return owner->AddPointAt(point, dx, dy);
    return COutlines::AddPointAt(point, dx, dy);
}

int COutlineGroup::MoveRecordEnd(int markerIndex, const CPoint2D& target)
{
    // Markers come in pairs, first end then second: marker 5 gives record 2 and its second end,
    // marker 4 its first.
    const int record = markerIndex / 2;
    const bool secondEnd = markerIndex % 2 == 1;
    if (static_cast<std::size_t>(record) >= m_directionPoints.size())
        return record;
    DirectionPoints::Position& end = secondEnd ? m_directionPoints[record].second : m_directionPoints[record].first;
    // The target lies beside the wireframe that the end leaves; the end may come to lie on another.
    OutlinePosition nearest;
    // If no wireframe is found the record keeps its end. The record number is returned either way,
    // so it does not tell whether anything moved.
    if (!FindNearestOutlinePosition(PlacedEnd(end, target), nearest, true))
        return record;
    end.outline = nearest.object;
    end.segment = nearest.segment;
    end.fraction = nearest.parameter;
    // The list of ends may be shorter than the list of records, and the next line writes by record
    // index. The reference `end` stays valid because it refers into the other list.
    m_DirectionEnds.resize(m_directionPoints.size());
    (secondEnd ? m_DirectionEnds[record].end2 : m_DirectionEnds[record].end1) = nearest.position;
    // A lone record without direction lines has nothing to be fitted to. Otherwise the neighbours
    // are refitted, with -1 standing for the first end and 1 for the second.
    if (m_directionPoints.size() > 1 || HasDirectionLines())
        return RefitDirectionPoints(record, secondEnd ? 1 : -1);
    return record;
}

// Searches the children, the splice lines, the auxiliary objects and at last the base class; the
// first part that holds the point is returned as a borrowed pointer, and a null point gives null.
COutlines* COutlineGroup::FindChildContaining(const DigitizePoint* point)
{
    if (!point)
        return nullptr;
    const auto holds = [point](COutlines& part) {
        return part.MainPoints().Contains(point) || part.FindDigitizePoint(point) != nullptr;
    };
    for (const auto& child : m_children)
        if (holds(*child))
            return child.get();
    for (const auto& splice : m_SpliceLines)
        if (holds(*splice))
            return splice.get();
    for (const auto& object : m_auxList)
        if (auto* line = dynamic_cast<COutlines*>(object.get()); line && holds(*line))
            return line;
    return COutlines::FindChildContaining(point);
}

// Hands out pointers to the children's own lists, not copies, so changes made through them alter
// the fill, and they are valid only while the children exist.
int COutlineGroup::CollectPointLists(std::vector<DigitizePointList*>& outlines, std::vector<DigitizePointList*>& inner,
    std::vector<DigitizePoint*>& entryExit)
{
    (void)inner;
    for (const auto& child : m_children)
        outlines.push_back(&child->MainPoints());
    // The entry is added before the exit, and neither is added while the group is in a vector
    // list.
    if (!m_InVectorList) {
        entryExit.push_back(GetEntryPointPtr());
        entryExit.push_back(GetExitPointPtr());
    }
    return 1;
}

} // namespace corvantia
