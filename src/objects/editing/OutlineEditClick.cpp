#include "objects/editing/OutlineEdit.h"

#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/PointKinds.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/Outlines.h"
#include "objects/editing/EditView.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Prompts.h"
#include "platform/input/InputSource.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePointList.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kGrabbedSegment = 63;
/// The marker kind of a stitch shown as a point; a stitch drag grabs a point of this kind.
constexpr int kStitchMarker = 1;
constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;
/// The rails of a two-rail object, as the partner insertion names them.
constexpr int kFirstRail = 7;
constexpr int kSecondRail = 8;

/// A computed outline measured as a path whose key vertices are its digitised points.
CMeasuredPath MeasureOutline(const DigitizePtArray& outline, bool negated)
{
    std::vector<TypedPoint> typed;
    typed.reserve(outline.size());
    for (const DigitizePt& p : outline)
        typed.push_back({p.GetPoint(), p.GetKind()});
    CMeasuredPath path;
    path.Build(typed, negated);
    return path;
}

/// The path length at the path's digitised point `k`.
double LengthAtDigitised(const CMeasuredPath& path, int k)
{
    return path.GetLength(path.GetKeyIndex(k));
}

/// What a segment drag answers when Esc or a double click abandoned it before anything moved.
constexpr int kSegmentDragAbandoned = 2;

/// Whether a digitised point of the object has a Bezier handle on either side.
bool HasHandle(COutlines& object, DigitizePoint& point)
{
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    object.FindAttachedAtPoint(&point, &in, &out);
    return in || out;
}

} // namespace

int COutlineEdit::OnButtonDown(
    EditContext& context, const CPoint2D& position, int pointType, int* selectionResult, DigitizePoint** newPoint)
{
    if (m_owner.m_bLocked || m_owner.m_bHidden)
        return EditResult::kNothing;
    if (newPoint)
        *newPoint = nullptr;
    int result = EditResult::kNothing;
    DigitizePoint* point = nullptr;
    if (pointType == PointKind::Corner && EditsStitches(context))
        if (const int answer = PressOnStitch(context, position))
            return answer;
    if (pointType == PointKind::Corner && !EditsStitches(context)) {
        // A handle under the pointer comes first, then a point already selected, then any point, which becomes
        // the only selection.
        DigitizePoint* found = nullptr;
        HitTest(context, position, Classify, &found, false);
        if (found && found->GetType() == PointKind::BezierHandle)
            point = found;
        if (!point && HitTest(context, position, SelectedOnly, &found, false))
            point = found;
        if (!point) {
            result = HitTest(context, position, SelectOnly, &found, false);
            if (result)
                point = found;
        }
    }
    if (point) {
        const bool target = point->GetType() == PointKind::TargetMarker;
        const bool stitchObject = m_owner.ObjectType() == ObjectTypeCode::kExpandedStitches;
        const int moved = DragPoints(context, position, point, false);
        if (moved)
            result = stitchObject || context.editMode == EditMode::kStitches ? EditResult::kStitchesChange
                                                                             : EditResult::kWireframeChange;
        else
            result = EditResult::kSelected;
        // A target mark is only held while it is dragged; a press that moved nothing has then changed nothing.
        if (target) {
            ClearSelectedPoints(context);
            if (result == EditResult::kSelected)
                result = EditResult::kNothing;
        }
        FinishEdit(result);
        return result;
    }

    DigitizePoint* first = nullptr;
    DigitizePoint* second = nullptr;
    if (pointType == kCtrlAction) {
        // The Ctrl action reshapes the segment under the press from the first move on and inserts nothing.
        if (FindHitPart(position, context, &first, &second) == PartNothing || !first || !second)
            return EditResult::kNothing;
        DigitizePoint grabbed(position, kGrabbedSegment);
        if (DragPoints(context, position, &grabbed, false, first, second) != 1)
            return EditResult::kNothing;
        FinishEdit(EditResult::kWireframeChange);
        return EditResult::kWireframeChange;
    }
    if (FindHitPart(position, context, &first, &second) != PartNothing && first && second) {
        const bool ctrl = (context.modifiers & kModifierCtrl) != 0;
        if (pointType == PointKind::Curve && ctrl) {
            ToggleSegmentCurve(*first, *second, context.selection);
            FinishEdit(EditResult::kWireframeChange);
            return EditResult::kWireframeChange;
        }
        DigitizePoint grabbed(position, kGrabbedSegment);
        const int dragged = DragPoints(context, position, &grabbed, false, first, second);
        if (dragged == 1) {
            FinishEdit(EditResult::kWireframeChange);
            return EditResult::kWireframeChange;
        }
        if (dragged == kSegmentDragAbandoned) {
            // An abandoned drag of a curved segment puts a curve point on it.
            if (HasHandle(ObjectOfPoint(first), *first) || HasHandle(ObjectOfPoint(second), *second))
                pointType = PointKind::Curve;
        } else if (ctrl) {
            // Ctrl on a segment that stayed put leaves the outline and the picked points as they are.
            return EditResult::kNothing;
        }
    }
    int closing = 0;
    m_owner.ClosePointList(true, &closing, false);
    const int inserted = InsertPointAt(context, position, pointType, newPoint);
    m_owner.ClosePointList(false, &closing, false);
    if (inserted) {
        if (selectionResult)
            *selectionResult = EditResult::kSelected;
        result = inserted == 2 && context.editMode == EditMode::kStitches ? EditResult::kStitchesChange
                                                                          : EditResult::kWireframeChange;
        PlayInsertionSound(pointType);
        FinishEdit(result);
        return result;
    }
    if (!context.selection.empty()) {
        // The points picked on a split outline stay picked: the fill that owns it decides when they are let go.
        if (m_owner.ObjectType() == ObjectTypeCode::kComplexFillOutline)
            return EditResult::kNothing;
        ClearSelectedPoints(context);
        return EditResult::kDeselected;
    }
    if (EditsStitches(context) && context.document && !context.document->SelectedStitches().empty()) {
        // A press on a marked stitch keeps the marks for what follows; elsewhere it clears them.
        if (HitTestStitches(context, position, SelectedOnly, nullptr))
            return EditResult::kNothing;
        context.document->SelectedStitches().clear();
        context.document->CurrentStitches().clear();
        return EditResult::kDeselected;
    }
    return EditResult::kNothing;
}

int COutlineEdit::PressOnStitch(EditContext& context, const CPoint2D& position)
{
    // A marked stitch under the press drags the marks; any other stitch becomes the only mark first.
    CExpandedPoint* stitch = nullptr;
    if (!HitTestStitches(context, position, SelectedOnly, &stitch)
        && HitTestStitches(context, position, SelectOnly, &stitch) == EditResult::kNothing)
        return EditResult::kNothing;
    if (!stitch)
        return EditResult::kNothing;
    m_pPressedStitch = stitch;
    m_lastStitchDrag = position;
    m_bStitchesMoved = false;
    DigitizePoint grabbed(stitch->GetPoint2D(), kStitchMarker);
    const int moved = DragPoints(context, position, &grabbed, false);
    m_pPressedStitch = nullptr;
    return moved ? EditResult::kStitchesChange : EditResult::kSelected;
}

void COutlineEdit::PlayInsertionSound(int pointType)
{
    constexpr int kStraightToneHertz = 2300;
    constexpr int kCurveToneHertz = 2600;
    constexpr int kOtherToneHertz = 512;
    constexpr int kToneMs = 75;
    // Straight and curve points follow the digitizing sound setting; a point of any other kind always sounds.
    if (pointType == PointKind::Corner) {
        if (DigitizingSoundsOn())
            CurrentPrompts().PlaySoundOrTone(PromptSound::LeftPress, kStraightToneHertz, kToneMs);
    } else if (pointType == PointKind::Curve) {
        if (DigitizingSoundsOn())
            CurrentPrompts().PlaySoundOrTone(PromptSound::RightPress, kCurveToneHertz, kToneMs);
    } else {
        CurrentPrompts().PlaySoundOrTone(PromptSound::OtherPoint, kOtherToneHertz, kToneMs);
    }
}

void COutlineEdit::FinishEdit(int result)
{
    if (result != EditResult::kWireframeChange)
        return;
    m_owner.CalcWireframeAt(CPoint2D(), kWireframeFinished);
    m_owner.GenerateStitches(kGenerateAll);
}

void COutlineEdit::ToggleSegmentCurve(DigitizePoint& first, DigitizePoint& second, std::vector<DigitizePoint*>& picked)
{
    COutlines& object = ObjectOfPoint(&first);
    DigitizePoint* firstIn = nullptr;
    DigitizePoint* firstOut = nullptr;
    DigitizePoint* secondIn = nullptr;
    DigitizePoint* secondOut = nullptr;
    object.FindAttachedAtPoint(&first, &firstIn, &firstOut);
    object.FindAttachedAtPoint(&second, &secondIn, &secondOut);
    const std::unique_ptr<DigitizePoint> keepFirstIn = firstIn ? std::make_unique<DigitizePoint>(*firstIn) : nullptr;
    const std::unique_ptr<DigitizePoint> keepSecondOut
        = secondOut ? std::make_unique<DigitizePoint>(*secondOut) : nullptr;
    if (!firstOut && !secondIn) {
        const CPoint2D p0 = first.GetPoint();
        const CPoint2D p3 = second.GetPoint();
        const DigitizePoint out(
            CPoint2D(p0.x + (p3.x - p0.x) * 0.3333, p0.y + (p3.y - p0.y) * 0.3333), PointKind::BezierHandle);
        const DigitizePoint in(
            CPoint2D(p0.x + (p3.x - p0.x) * 0.6666, p0.y + (p3.y - p0.y) * 0.6666), PointKind::BezierHandle);
        object.AttachAtPoint(&first, keepFirstIn.get(), &out);
        object.AttachAtPoint(&second, &in, keepSecondOut.get());
    } else {
        object.AttachAtPoint(&first, keepFirstIn.get(), nullptr);
        object.AttachAtPoint(&second, nullptr, keepSecondOut.get());
        std::erase_if(picked, [&](const DigitizePoint* point) { return point == firstOut || point == secondIn; });
    }
    for (DigitizePoint* end : {&first, &second})
        if (end->GetType() == PointKind::SmoothBezier)
            end->SetType(PointKind::CuspBezier);
}

int COutlineEdit::InsertPointAt(EditContext& context, const CPoint2D& position, int pointType, DigitizePoint** newPoint)
{
    if (m_owner.m_bHidden || context.editMode == EditMode::kDecorativeHandles)
        return 0;
    if (EditsStitches(context))
        return InsertStitch(context, position, pointType, false);
    const int type = m_owner.ObjectType();
    if (type == ObjectTypeCode::kOutlineGroup)
        return 0;
    if (type == ObjectTypeCode::kManual && pointType == PointKind::Curve)
        return 0;
    if (context.editMode == EditMode::kStitchDirection && m_owner.IsColumnObject())
        return InsertDirectionPoint(context, position, pointType);
    // The fill through which the owner is edited anchors direction records on it by place along its outline;
    // the places are taken before the new point renumbers the outline and given back after.
    COutlineGroup::RecordPlaces places;
    if (m_pGroup)
        places = m_pGroup->RecordPlacesOn(m_owner);
    auto* line = dynamic_cast<CVectorLine*>(&m_owner);
    const int inserted = line ? InsertIntoVectorLine(*line, context, position, pointType, newPoint)
                              : InsertIntoParts(context, InsertionParts(), position, pointType, newPoint);
    if (inserted && m_pGroup)
        m_pGroup->RestoreRecordPlaces(places);
    return inserted;
}

int COutlineEdit::InsertIntoParts(EditContext& context, const std::vector<EditablePart>& parts,
    const CPoint2D& position, int pointType, DigitizePoint** newPoint)
{
    const int type = m_owner.ObjectType();
    for (const EditablePart& part : parts) {
        const bool first = part.points == &m_owner.Rail1Points();
        const bool rail = first || part.points == &m_owner.Rail2Points();
        InsertRequest request;
        request.position = position;
        request.zoom = context.zoom;
        request.points = part.points;
        request.outline = part.outline;
        request.object = part.object;
        request.pointType = pointType;
        request.selectionTarget = &context.selection;
        // A column's rails are shown where its placement puts them; the point and any handles it takes are made
        // in the column's own space, where its lists keep them.
        if (rail && m_owner.IsColumnObject())
            request.placement = RailPlacement();
        else
            PlaceRequest(*part.object, request);
        if (!InsertPointOnSegment(request))
            continue;
        if (newPoint)
            *newPoint = request.newPoint;
        const bool partner = rail && type == ObjectTypeCode::kColumnMatched;
        if (partner)
            InsertRailPartner(request.index, first ? kSecondRail : kFirstRail, pointType);
        if (m_owner.IsColumnObject())
            KeepDirectionLines(request.index + 1, first);
        return partner ? 2 : 1;
    }
    return 0;
}

namespace {

/// Puts a line's first and last points at the head and tail of its side paths for as long as it lives, so
/// that the paths are searched with the stretches that join them to the line.
class SideEnds {
public:
    explicit SideEnds(CVectorLine& line)
    {
        const DigitizePointList& main = line.MainPoints();
        for (DigitizePointList* side : {&line.LeftPoints(), &line.RightPoints()}) {
            if (side->empty())
                continue;
            side->InsertAt(0, std::make_unique<DigitizePoint>(main.front()->GetPoint(), PointKind::Corner));
            side->Append(main.back()->GetPoint(), PointKind::Corner);
            m_sides.push_back(side);
        }
    }
    ~SideEnds()
    {
        for (DigitizePointList* side : m_sides) {
            side->Remove(side->front());
            side->RemoveBack();
        }
    }
    SideEnds(const SideEnds&) = delete;
    SideEnds& operator=(const SideEnds&) = delete;

    const std::vector<DigitizePointList*>& Sides() const { return m_sides; }

private:
    std::vector<DigitizePointList*> m_sides;
};

/// A side path's computed points with the line's ends before and after them, as the path is drawn: the ends
/// are taken from the line's own computed points, which lie where the side's do.
DigitizePtArray SideOutlineWithEnds(CVectorLine& line, const DigitizePtArray& side)
{
    const DigitizePtArray& curve = line.CurvePoints();
    const CPoint2D start = curve.empty() ? line.MainPoints().front()->GetPoint() : curve.front().GetPoint();
    const CPoint2D end = curve.empty() ? line.MainPoints().back()->GetPoint() : curve.back().GetPoint();
    DigitizePtArray outline;
    outline.reserve(side.size() + 2);
    outline.emplace_back(start, PointKind::Corner);
    outline.insert(outline.end(), side.begin(), side.end());
    outline.emplace_back(end, PointKind::Corner);
    return outline;
}

} // namespace

int COutlineEdit::InsertIntoVectorLine(
    CVectorLine& line, EditContext& context, const CPoint2D& position, int pointType, DigitizePoint** newPoint)
{
    if (InsertIntoParts(context, {{&line.MainPoints(), &line.CurvePoints(), &line}}, position, pointType, newPoint))
        return 1;
    if (line.MainPoints().size() < 2)
        return 0;
    const DigitizePtArray left = SideOutlineWithEnds(line, line.LeftCurvePoints());
    const DigitizePtArray right = SideOutlineWithEnds(line, line.RightCurvePoints());
    int inserted = 0;
    {
        const SideEnds ends(line);
        std::vector<EditablePart> parts;
        for (DigitizePointList* side : ends.Sides())
            parts.push_back({side, side == &line.LeftPoints() ? &left : &right, &line});
        inserted = InsertIntoParts(context, parts, position, pointType, newPoint);
    }
    // The side paths were computed with the borrowed ends in place: they are computed again without them.
    if (inserted)
        line.CalcWireframeAt(CPoint2D(), kWireframeFinished);
    return inserted;
}

int COutlineEdit::InsertDirectionPoint(EditContext& context, const CPoint2D& position, int pointType)
{
    // The press must meet a rail; the column itself then decides where its new line lies.
    for (const EditablePart& part : HitSearchParts(context.editMode)) {
        InsertRequest request;
        request.position = position;
        request.zoom = context.zoom;
        request.points = part.points;
        request.outline = part.outline;
        request.object = part.object;
        request.pointType = pointType;
        request.direction = true;
        request.selectionTarget = &context.selection;
        if (InsertPointOnSegment(request))
            return 1;
        if (request.first)
            return 0;
    }
    return 0;
}

void COutlineEdit::KeepDirectionLines(int key, bool firstRail)
{
    auto* column = dynamic_cast<CColumn*>(&m_owner);
    if (!column)
        return;
    // A column whose rails pair up has the new point on both rails; the rails of any other column are apart.
    constexpr int kBothRails = 0;
    constexpr int kRailOne = 1;
    constexpr int kRailTwo = 2;
    const int side = dynamic_cast<CColumn2*>(column) ? (firstRail ? kRailOne : kRailTwo) : kBothRails;
    column->AdjustDirectionPoints(key, true, side);
}

const CGeneralTransformation* COutlineEdit::RailPlacement() const
{
    if (m_pLetter)
        return m_pLetter->GetTransformation();
    return m_owner.GetTransformation();
}

void COutlineEdit::InsertRailPartner(int index, int targetRail, int pointType)
{
    // The computed rails lie where the placement shows the column; its lists keep the points in its own space.
    // The pressed point was taken back into that space where it was found, and the rails computed again with it.
    const CGeneralTransformation* placement = RailPlacement();
    DigitizePointList& other = targetRail == kSecondRail ? m_owner.Rail2Points() : m_owner.Rail1Points();
    const DigitizePtArray& otherOutline = m_owner.OutlinePoints(targetRail == kSecondRail ? 2 : 1);
    const DigitizePtArray& receivingOutline = m_owner.OutlinePoints(targetRail == kSecondRail ? 1 : 2);
    if (index < 0 || other.size() < 2 || otherOutline.size() < 2)
        return;
    const bool negated = COutlineEdit::StoresNegatedKinds(m_owner);
    const CMeasuredPath receiving = MeasureOutline(receivingOutline, negated);
    const CMeasuredPath opposite = MeasureOutline(otherOutline, negated);
    if (index + 2 >= receiving.GetKeyCount() || index + 1 >= opposite.GetKeyCount())
        return;
    // The fraction of the way along the receiving rail's segment at which the point went in.
    const double a = LengthAtDigitised(receiving, index + 1) - LengthAtDigitised(receiving, index);
    const double b = LengthAtDigitised(receiving, index + 2) - LengthAtDigitised(receiving, index + 1);
    const double fraction = std::abs(a + b) < 0.01 ? 0.5 : a / (a + b);
    const double from = LengthAtDigitised(opposite, index);
    const double at = from + (LengthAtDigitised(opposite, index + 1) - from) * fraction;
    if (m_owner.m_nDigitizingState != 0) {
        // An object that keeps Bezier handles takes the partner as any inserted point, so that a curved segment
        // is split where the partner goes and keeps its shape.
        InsertRequest request;
        request.points = &other;
        request.outline = &otherOutline;
        request.object = &m_owner;
        request.pointType = pointType;
        request.fixedPosition = at;
        request.nearEndsAllowed = true;
        request.placement = placement;
        InsertPointOnSegment(request);
        return;
    }
    const CPoint2D partner = UnplacedPoint(placement, opposite.GetPointAtDistance(at, 0));
    other.InsertAt(
        static_cast<std::size_t>(index) + 1, std::make_unique<DigitizePoint>(partner, static_cast<short>(pointType)));
    m_owner.CalcWireframeAt(CPoint2D(), kWireframeFinished);
}

} // namespace corvantia
