#include "app/view/Oru4View.h"

#include "app/bars/DynamicMainBar.h"

#include "app/frame/Commands.h"
#include "app/view/CrosshairCursor.h"
#include "app/view/QtInputSource.h"
#include "app/view/QtSurface.h"
#include "document/Oru4Doc.h"
#include "document/SingleVectorTool.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "lettering/object/BaseLine.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/design/Design.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/editing/SelGroups.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/special/NextOrigin.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/input/InputSource.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kEditModeInput = 0;
constexpr int kEditModeEdit = 1;
constexpr int kEditModeExpanded = 3;
constexpr int kEditModeDirections = 7;
/// A rubber band narrower or lower than this many pixels is a click.
constexpr int kBandMinimum = 15;
/// A band of point editing this many pixels wide and high at least selects; a smaller one is a click.
constexpr int kPointBandMinimum = 10;
/// The hints of a changed selection and of changed outlines.
constexpr int kHintSelection = 45313;
constexpr int kHintOutlinesChanged = 45303;
/// Point kinds of the two buttons.
constexpr int kLeftPointType = 2;
constexpr int kRightPointType = 3;
constexpr int kGenerateAll = 1;
constexpr int kDefaultConstraintThousandths = 15000;
constexpr int kDefaultMarkerSize = 12;
/// The machine function that marks a place in the design; a band takes it like a design object.
constexpr int kMarkerElement = static_cast<int>(0x80000040u);

bool IsEdit(int result)
{
    return result == EditResult::kWireframeChange || result == EditResult::kStitchesChange
        || result == EditResult::kEmbeddedRegenerated;
}

/// A press on a design, on a colour change, or on a point-pair column in direction editing is recorded over the
/// whole design rather than over the selected objects.
bool PressRecordsDesign(const COutlines& object, int editMode)
{
    const int type = object.ObjectType();
    if (type == ObjectTypeCode::kDesign || type == ObjectTypeCode::kColorChange)
        return true;
    return editMode == kEditModeDirections && dynamic_cast<const CColumn1*>(&object) != nullptr;
}

TrackerRect ToTracker(const QRect& r)
{
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

} // namespace

CPoint2D COru4View::DesignFromDevice(double x, double y) const
{
    return m_mapping.DesignFromDevice({x, y});
}

void COru4View::DeviceFromDesign(const CPoint2D& point, double& x, double& y) const
{
    const DevicePoint device = m_mapping.DeviceFromDesign(point);
    x = device.x;
    y = device.y;
}

InputSource* COru4View::BeginTracking()
{
    if (m_pScriptInput)
        return m_pScriptInput;
    if (!m_qtInput)
        m_qtInput = std::make_unique<QtInputSource>(viewport());
    return m_qtInput->Begin() ? m_qtInput.get() : nullptr;
}

void COru4View::EndTracking()
{
    if (m_qtInput)
        m_qtInput->End();
}

void COru4View::ShowFeedback()
{
    viewport()->repaint();
}

void COru4View::ShowStatusText(const std::string& text)
{
    ShowSizeStatus(text, 1);
}

double COru4View::ConstraintStepDegrees() const
{
    const int thousandths = CurrentHost().Profile().GetInt(
        ProfileSection::kOptions, "ConstraintLinex1000", kDefaultConstraintThousandths);
    return thousandths / 1000.0;
}

EditContext COru4View::MakeEditContext(Qt::KeyboardModifiers modifiers)
{
    EditContext context{*this, m_selectedPoints};
    context.zoom = m_mapping.Zoom();
    context.editMode = m_document.GetEditMode();
    context.markerSize = CurrentHost().Profile().GetInt(ProfileSection::kOptions, "PointSize", kDefaultMarkerSize);
    context.modifiers = ModifierBits(modifiers);
    context.document = &m_document;
    context.tracker = &m_tracker;
    context.flags = m_nEditFlags;
    return context;
}

void COru4View::FinishEditStep(const EditContext& context)
{
    // An object may switch the edit mode for the steps that follow, and keeps its bits between steps.
    m_nEditFlags = context.flags;
    if (context.editMode != m_document.GetEditMode())
        m_document.SetEditMode(context.editMode);
}

void COru4View::ShowLineFeedback(bool shown, const CPoint2D& from, const CPoint2D& to)
{
    m_lineFeedback.shown = shown;
    m_lineFeedback.from = from;
    m_lineFeedback.to = to;
}

QRect COru4View::ObjectDeviceRect(COutlines* object) const
{
    CRect2D rect;
    if (!object || !object->GetBoundingRect(rect, 0) || IsAllZero(rect))
        return QRect();
    return DeviceRectOf(Normalized(rect));
}

std::vector<COutlines*> COru4View::TrackedObjects() const
{
    // The whole project moves as one; otherwise the selected objects that are shown and are not plain machine
    // functions.
    std::vector<COutlines*> tracked;
    if (m_document.IsProjectSelected()) {
        for (const auto& design : m_document.Designs())
            for (const auto& child : design->Children())
                tracked.push_back(child.get());
        return tracked;
    }
    for (COutlines* object : const_cast<COru4Doc&>(m_document).Selection())
        if (!object->m_bHidden && (object->ObjectType() >= 0 || object->ObjectType() == ObjectTypeCode::kColorChange))
            tracked.push_back(object);
    return tracked;
}

void COru4View::UpdateTracker()
{
    std::vector<COutlines*> tracked = TrackedObjects();
    // An envelope belongs to the objects it was made around.
    if (m_tracker.GetMode() == CRectTrackerExt::ModeEnvelope && tracked != m_tracker.m_tracked)
        m_tracker.SetMode(CRectTrackerExt::ModeMoveScale);
    m_tracker.m_tracked = std::move(tracked);
    QRect united;
    bool allLocked = !m_tracker.m_tracked.empty();
    for (COutlines* object : m_tracker.m_tracked) {
        united = united.united(ObjectDeviceRect(object));
        allLocked = allLocked && object->m_bLocked;
    }
    m_tracker.m_rect = ToTracker(united);
    m_tracker.m_bLocked = allLocked;
    // One object shows a solid frame with its handles; several show the frame around them all with handles and
    // each object's own frame dotted.
    constexpr int kSingleStyle = CRectTrackerExt::StyleSolidLine | CRectTrackerExt::StyleResizeOutside;
    constexpr int kGroupStyle = CRectTrackerExt::StyleDottedLine | CRectTrackerExt::StyleResizeOutside;
    m_tracker.m_nStyle = m_tracker.m_tracked.size() == 1 ? kSingleStyle : kGroupStyle;
}

void COru4View::SelectionChanged()
{
    SyncLetterEditing();
    UpdateTracker();
    SyncStitchMarker();
    viewport()->update();
    InputStateChanged();
}

void COru4View::ResetTracker(int mode)
{
    const bool fixedMode = mode == CRectTrackerExt::ModeMoveScale || mode == CRectTrackerExt::ModeRotateSlant
        || mode == CRectTrackerExt::ModeEnvelope;
    if (fixedMode && m_tracker.GetMode() == mode)
        return;
    m_tracker.SetMode(fixedMode ? mode : CRectTrackerExt::ModeMoveScale);
    m_tracker.ClearPending();
    m_selectedPoints.clear();
    SelectionChanged();
}

void COru4View::ToggleTrackerMode()
{
    UpdateTracker();
    m_tracker.ToggleMode();
    viewport()->update();
    InputStateChanged();
}

void COru4View::TransformOutline()
{
    const std::vector<COutlines*>& selection = m_document.Selection();
    auto* lettering = selection.size() == 1 ? dynamic_cast<CLettering*>(selection.front()) : nullptr;
    if (lettering && lettering->BaseLine().GetKind() != BaselineKind::Distortion) {
        m_document.BeginUndoAction(ActionMode::Objects);
        lettering->SetBaselineType(BaselineKind::Distortion);
        lettering->KernAndConnectLetters(0);
        lettering->CalcWireframeAt(CPoint2D(), WireframeMode::Recalculate);
        lettering->GenerateStitches(kGenerateAll);
        m_document.EndUndoAction(false, static_cast<int>(CommandId::TransformOutline), kHintOutlinesChanged);
        SelectionChanged();
        return;
    }
    if (m_tracker.GetMode() == CRectTrackerExt::ModeEnvelope) {
        ResetTracker(CRectTrackerExt::ModeMoveScale);
        return;
    }
    if (!CanTransformOutline())
        return;
    UpdateTracker();
    m_tracker.CreateEnvelope(*this);
    ResetTracker(CRectTrackerExt::ModeEnvelope);
}

bool COru4View::CanTransformOutline() const
{
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    return !selection.empty()
        && !(selection.size() == 1 && selection.front()->ObjectType() == ObjectTypeCode::kCrossStitchWalk);
}

bool COru4View::CanToggleTrackerMode() const
{
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    if (selection.empty())
        return const_cast<COru4Doc&>(m_document).GetCurrentDesign() != nullptr;
    return !std::all_of(selection.begin(), selection.end(), [](const COutlines* object) { return object->m_bLocked; });
}

void COru4View::EditPress(QMouseEvent* event)
{
    const QPoint device = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    // The right button goes to the selected picture, then to the selection whatever the keys, and otherwise
    // opens the view's menu; Ctrl with the left button adds points to the point selection, or takes them from
    // it, before it selects objects.
    if (FrameButtonDown(device, modifiers, left))
        return;
    if (!left) {
        // In garment mode the view has no menu: the right button is for the pictures and the selection.
        if (!PictureButtonDown(device, modifiers, false) && !ToolButtonDown(device, modifiers, false)
            && !InProductMode())
            ShowContextMenu(kViewMenu, device);
        return;
    }
    if (PictureButtonDown(device, modifiers, left))
        return;
    if (m_document.GetEditMode() == CDynamicMainBar::kNextVectorShapeMode) {
        ConvertVectorShapeAt(device, modifiers);
        return;
    }
    if (ctrl && !shift) {
        if (!EditPointsAt(device, modifiers))
            SelectAt(device, modifiers);
        return;
    }
    if (ToolButtonDown(device, modifiers, left))
        return;
    // With Shift, a band that the selection did not take chooses points of the one selected object; a click
    // goes on to the selection.
    if (shift && m_document.Selection().size() == 1) {
        const QRect band = TrackRubberBand(device);
        if (!SelectPointsInBand(m_document.Selection().front(), band, ctrl))
            SelectAt(device, modifiers, &band);
        return;
    }
    SelectAt(device, modifiers);
}

void COru4View::ConvertVectorShapeAt(QPoint device, Qt::KeyboardModifiers modifiers)
{
    // While the next vector shape is awaited, a click on a fill made from artwork converts it as a complex fill
    // that stays under the single-vector tool.
    SelectAt(device, modifiers);
    const std::vector<COutlines*>& selection = m_document.Selection();
    const auto* shape = selection.empty() ? nullptr : dynamic_cast<const COutlineGroup*>(selection.front());
    if (!shape || !shape->m_bVectorOrigin)
        return;
    m_document.StartSingleVector(true, CDynamicMainBar::ConversionChoices().useVectorColour,
        CSingleVectorTool::kComplexFill, false, false, CSingleVectorTool::kKeepOverlap);
    SelectionChanged();
}

bool COru4View::SelectPointsInBand(COutlines* object, const QRect& band, bool stitchesOnly)
{
    if (band.width() < kPointBandMinimum || band.height() < kPointBandMinimum)
        return false;
    const CPoint2D a = DesignFromDevice(band.left(), band.top());
    const CPoint2D b = DesignFromDevice(band.left() + band.width(), band.top() + band.height());
    const CRect2D area = Normalized(CRect2D(a.x, b.x, a.y, b.y));
    const int result = stitchesOnly ? object->ClearStitchSelection(&m_document, area)
                                    : object->HitTestVector(&m_document, m_selectedPoints, area);
    if (result != EditResult::kNothing)
        m_document.UpdateViews(this, result, object);
    SelectionChanged();
    return true;
}

bool COru4View::EditPointsAt(QPoint device, Qt::KeyboardModifiers modifiers)
{
    const std::vector<COutlines*>& selection = m_document.Selection();
    if (selection.size() != 1)
        return false;
    COutlines* object = selection.front();
    UpdateTracker();
    if (m_tracker.HitTestHandles(device.x(), device.y(), *this) < 0 && !ObjectDeviceRect(object).contains(device))
        return false;
    EditContext context = MakeEditContext(modifiers);
    m_document.BeginUndoAction(ActionMode::Objects);
    const int result = object->EditEndAt(context, DesignFromDevice(device.x(), device.y()), COutlineEdit::Toggle, 0);
    FinishEditStep(context);
    if (IsEdit(result)) {
        m_document.EndUndoAction(false, 0, kHintOutlinesChanged);
        SelectionChanged();
        return true;
    }
    m_document.EndUndoAction(true, 0);
    if (result != EditResult::kNothing) {
        SelectionChanged();
        return true;
    }
    return false;
}

bool COru4View::IsOverFrameHandle(QPoint device)
{
    CNextOrigin* frame = m_document.GetNextOriginFrame();
    COutlineEdit* editor = frame ? frame->PointEditor() : nullptr;
    if (!editor)
        return false;
    EditContext context = MakeEditContext(Qt::NoModifier);
    DigitizePoint* found = nullptr;
    return editor->HitTest(context, DesignFromDevice(device.x(), device.y()), COutlineEdit::Classify, &found, false)
        != EditResult::kNothing;
}

bool COru4View::FrameButtonDown(QPoint device, Qt::KeyboardModifiers modifiers, bool left)
{
    CNextOrigin* frame = m_document.GetNextOriginFrame();
    if (!frame)
        return false;
    // The frame's handles are drawn over the letter: a left press on one is the handle's even while an object of
    // the letter is selected, whose point may lie right under it. The rest of the frame answers only with nothing
    // selected.
    const bool selected = !m_document.Selection().empty();
    if (selected && (!left || !IsOverFrameHandle(device)))
        return false;
    if (selected)
        m_selectedPoints.clear();
    // The frame records its own undo steps: its edits reach every design.
    EditContext context = MakeEditContext(modifiers);
    const CPoint2D point = DesignFromDevice(device.x(), device.y());
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const int result = shift && left
        ? frame->EditQueryAt(context, point)
        : frame->HitTestHandles(context, point, left ? kLeftPointType : kRightPointType, 0, 0);
    FinishEditStep(context);
    if (result == EditResult::kNothing)
        return false;
    SelectionChanged();
    return true;
}

bool COru4View::ToolButtonDown(QPoint device, Qt::KeyboardModifiers modifiers, bool left)
{
    const std::vector<COutlines*> selection = m_document.Selection();
    if (selection.empty())
        return false;
    UpdateTracker();
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const int hit = m_tracker.HitTestHandles(device.x(), device.y(), *this);

    if (selection.size() > 1) {
        if (hit < 0) {
            m_document.ClearSelection();
            m_selectedPoints.clear();
            SelectionChanged();
            return false;
        }
        // A selection that is all locked stays put, and so does the whole project with anything locked in it.
        const bool anyLocked = std::any_of(
            m_tracker.m_tracked.begin(), m_tracker.m_tracked.end(), [](const COutlines* o) { return o->m_bLocked; });
        if (m_tracker.m_bLocked || (m_document.IsProjectSelected() && anyLocked))
            return true;
        if (!left) {
            ShowContextMenu(SelectionMenuKind(), device);
            return true;
        }
        if (shift)
            m_tracker.SetProportional(true);
        if (m_tracker.Track(*this, device.x(), device.y())) {
            if (m_document.UnlockSelectionWithConsent())
                CommitTrackerTransform();
            else
                ResetTracker();
        } else if (hit == CRectTrackerExt::HitInside) {
            ToggleTrackerMode();
        } else {
            ResetTracker();
        }
        return true;
    }

    COutlines* object = selection.front();
    // With an outline tool on, the press draws a new element for the object, wherever it lies.
    if (m_nInputKind == InputKind::kOutlineTool) {
        if (object->m_bLocked || !left)
            return false;
        return BeginOutlineToolAt(InputPointOf(QPointF(device), modifiers));
    }
    // Points of the object may lie outside its frame (a single line's width points, entry and exit points), and
    // stitch directions are drawn across the object from outside it.
    const bool directions = m_document.GetEditMode() == kEditModeDirections;
    if (hit < 0 && !directions && !ObjectDeviceRect(object).contains(device) && !IsOverEditablePoint(object, device)) {
        if (!shift && left) {
            m_document.ClearSelection();
            m_selectedPoints.clear();
            SelectionChanged();
        }
        return false;
    }
    if (object->m_bLocked)
        return hit >= 0;
    // In the envelope mode the press reshapes or moves the envelope, and the object follows.
    if (m_tracker.GetMode() == CRectTrackerExt::ModeEnvelope && m_tracker.Envelope()) {
        if (!left || hit < 0)
            return hit >= 0;
        if (m_tracker.Track(*this, device.x(), device.y()))
            CommitTrackerTransform();
        else if (hit == CRectTrackerExt::HitInside)
            ToggleTrackerMode();
        viewport()->update();
        return true;
    }
    if (shift && left && m_nInputKind != InputKind::kOutlineTool)
        return ProportionalButtonDown(object, device, modifiers);

    // The object takes the press first; what it leaves goes to the tracker.
    EditContext context = MakeEditContext(modifiers);
    std::unique_ptr<CActionDesign> designStep;
    if (PressRecordsDesign(*object, m_document.GetEditMode()))
        designStep = std::make_unique<CActionDesign>(m_document, m_document.GetCurrentDesign());
    else
        m_document.BeginUndoAction(ActionMode::Objects);
    const CPoint2D point = DesignFromDevice(device.x(), device.y());
    const int result = object->HitTestHandles(context, point, left ? kLeftPointType : kRightPointType, 0, 0);
    FinishEditStep(context);
    if (IsEdit(result)) {
        if (designStep)
            m_document.Commit(std::move(designStep), HintWireframesReplaced, 0);
        else
            m_document.EndUndoAction(false, 0, result);
        SelectionChanged();
        return true;
    }
    m_document.EndUndoAction(true, 0);
    if (result != EditResult::kNothing) {
        SelectionChanged();
        return true;
    }
    if (!left) {
        // In expanded editing the right button edits the stitches; elsewhere what the object left opens the
        // selection's menu.
        if (m_document.GetEditMode() == kEditModeExpanded)
            return hit >= 0;
        ShowContextMenu(SelectionMenuKind(), device);
        return true;
    }
    if (hit < 0)
        return false;
    // A drag of the object's points or outline that came to nothing has had the button's release already: the
    // tracker does not follow the pointer after it.
    if (context.releasedAt) {
        ResetTracker();
        return true;
    }
    if (shift)
        m_tracker.SetProportional(true);
    // A click inside a lettering that moved nothing picks a letter of it; elsewhere it switches the frame.
    if (m_tracker.Track(*this, device.x(), device.y()))
        CommitTrackerTransform();
    else if (hit == CRectTrackerExt::HitInside && !PickLetterAt(device))
        ToggleTrackerMode();
    else if (hit != CRectTrackerExt::HitInside)
        ResetTracker();
    return true;
}

bool COru4View::ProportionalButtonDown(COutlines* object, QPoint device, Qt::KeyboardModifiers modifiers)
{
    m_document.BeginUndoAction(ActionMode::Objects);
    m_tracker.SetProportional(true);
    const TrackerRect before = m_tracker.m_rect.Normalized();
    const int hit = m_tracker.HitTestHandles(device.x(), device.y(), *this);
    if (hit >= 0 && m_tracker.Track(*this, device.x(), device.y())
        && m_tracker.GetOperation() >= CRectTrackerExt::OpMove) {
        {
            WaitCursor wait;
            for (COutlines* tracked : m_tracker.m_tracked)
                m_tracker.TransformObject(*tracked);
        }
        const TrackerRect after = m_tracker.m_rect.Normalized();
        const bool sameSize = after.Width() == before.Width() && after.Height() == before.Height();
        m_tracker.SetProportional(false);
        m_tracker.ClearPending();
        m_document.EndUndoAction(
            false, sameSize ? CRectTrackerExt::kTextMove : CRectTrackerExt::kTextScale, kHintOutlinesChanged);
        SelectionChanged();
        return true;
    }
    m_tracker.SetProportional(false);
    m_tracker.ClearPending();
    // A handle's drag has had the button's release: a press that scaled nothing ends there.
    if (hit >= CRectTrackerExt::HitTopLeft && hit <= CRectTrackerExt::HitLeft) {
        m_document.EndUndoAction(true, 0);
        return true;
    }
    // Nothing was tracked: the object answers the press, by pulling handles out of its one selected point.
    EditContext context = MakeEditContext(modifiers);
    const int answer = object->EditQueryAt(context, DesignFromDevice(device.x(), device.y()));
    FinishEditStep(context);
    if (answer == EditResult::kNothing || answer == kHintSelection) {
        m_document.EndUndoAction(true, 0);
        if (answer == kHintSelection)
            m_document.UpdateViews(this, kHintSelection);
        // A plain Shift click goes on to add the object to the selection or take it away.
        return false;
    }
    object->GenerateStitches(kGenerateAll);
    m_document.UpdateViews(this, EditResult::kSelected, object);
    m_document.EndUndoAction(false, 0, kHintOutlinesChanged);
    SelectionChanged();
    return true;
}

void COru4View::CommitTrackerTransform()
{
    if (m_tracker.GetOperation() < CRectTrackerExt::OpMove) {
        viewport()->update();
        return;
    }
    const bool project = m_document.IsProjectSelected() || !m_document.GetCurrentDesign();
    m_document.BeginUndoAction(project ? ActionMode::Project : ActionMode::Objects);
    {
        WaitCursor wait;
        for (COutlines* object : m_tracker.m_tracked)
            m_tracker.TransformObject(*object);
    }
    const int text = m_tracker.GetOperationName();
    m_tracker.ClearPending();
    m_document.EndUndoAction(false, text, kHintOutlinesChanged);
    SelectionChanged();
}

namespace {

/// Picks the letter that has outlines, the lettering's only one, for editing.
void PickOnlyLetter(CLettering& lettering)
{
    std::vector<CLetter*> letters;
    lettering.GetLetters(letters);
    for (CLetter* letter : letters)
        letter->SetSelected(letter->HasOutlines());
}

} // namespace

void COru4View::SelectAt(QPoint device, Qt::KeyboardModifiers modifiers, const QRect* tracked)
{
    if (m_document.GetDesignCount() == 0)
        return;
    if (!m_document.GetCurrentDesign()) {
        m_document.SetCurrentDesign(m_document.GetDesign(0));
        m_document.UpdateViews(this, HintObjectSelected);
    }
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    // A single selected cross stitch keeps the press for its cells: without Shift no band is drawn over it, and
    // the tracker is brought up to date instead.
    const std::vector<COutlines*>& selection = m_document.Selection();
    const bool crossStitch
        = !shift && selection.size() == 1 && selection.front()->ObjectType() == ObjectTypeCode::kCrossStitchWalk;
    QRect band;
    if (tracked)
        band = *tracked;
    else if (crossStitch)
        UpdateTracker();
    else if (!ctrl)
        band = TrackRubberBand(device);
    // Shift adds to the selection, over which the tracker offers every handle again.
    if (shift)
        m_tracker.m_nHandleMask = CRectTrackerExt::kAllHandles;
    m_selectedPoints.clear();
    CLettering* const edited = EditedLettering();
    if (band.width() > kBandMinimum && band.height() > kBandMinimum) {
        const CPoint2D a = DesignFromDevice(band.left(), band.top());
        const CPoint2D b = DesignFromDevice(band.left() + band.width(), band.top() + band.height());
        SelectInBand(Normalized(CRect2D(a.x, b.x, a.y, b.y)));
    } else {
        SelectByClick(DesignFromDevice(device.x(), device.y()));
    }
    // A lettering selected anew shows all its letters; its letters are picked by a click once it is selected. A
    // lettering of one letter is that letter: selecting it picks the letter for editing at once.
    if (CLettering* lettering = EditedLettering(); lettering && lettering != edited) {
        lettering->ClearLetterSelection();
        if (!lettering->m_bLocked && lettering->CountLetters(true) == 1)
            PickOnlyLetter(*lettering);
    }
    if (m_document.GetEditMode() == kEditModeInput)
        m_document.SetEditMode(kEditModeEdit);
    m_document.UpdateViews(this, kHintSelection);
    SelectionChanged();
    InputStateChanged();
}

namespace {

/// Whether a click or a band can pick the object at all.
bool IsPickable(COutlines* object)
{
    CRect2D rect;
    return !object->m_bHidden && !object->m_bLocked && object->GetBoundingRect(rect, 0) && !IsAllZero(rect);
}

/// Whether a band may take the object: design objects, grouped objects and marker elements, never a colour
/// change.
bool IsBandSelectable(COutlines* object)
{
    const int type = object->ObjectType();
    if (type == ObjectTypeCode::kColorChange)
        return false;
    return type >= 0 || object->GetNameIndex() >= 0 || type == kMarkerElement;
}

bool IsVectorDesign(const CDesign& design)
{
    return dynamic_cast<const CVectorDesign*>(&design) != nullptr;
}

} // namespace

void COru4View::SelectInBand(const CRect2D& area)
{
    m_document.ClearSelection();
    std::vector<COutlines*>& selection = m_document.Selection();
    // The embroidery designs first; the vector designs only when no embroidery object lies in the band.
    for (const bool vectors : {false, true}) {
        if (vectors && !selection.empty())
            break;
        for (const auto& design : m_document.Designs()) {
            if (IsVectorDesign(*design) != vectors)
                continue;
            for (const auto& child : design->Children()) {
                COutlines* object = child.get();
                if (!IsBandSelectable(object) || !IsPickable(object))
                    continue;
                CRect2D rect;
                object->GetBoundingRect(rect, 0);
                rect = Normalized(rect);
                // Normalised rectangles have their top above their bottom.
                const bool inside = rect.left >= area.left && rect.right <= area.right && rect.top <= area.top
                    && rect.bottom >= area.bottom;
                // A member of a selection group brings the whole group.
                if (inside && std::find(selection.begin(), selection.end(), object) == selection.end())
                    m_document.SelectGroupOf(object);
            }
        }
    }
    // Machine functions at the end of the band's objects do not stay selected.
    while (!selection.empty() && selection.back()->ObjectType() < 0 && selection.back()->ObjectType() != kMarkerElement)
        selection.pop_back();
}

void COru4View::SelectByClick(const CPoint2D& point)
{
    std::vector<COutlines*>& selection = m_document.Selection();
    CDesign* hitDesign = nullptr;
    for (const auto& design : m_document.Designs()) {
        const auto& children = design->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            COutlines* object = it->get();
            if (!IsPickable(object) || !object->HitTestPoint(point))
                continue;
            m_ptLastCursor = point;
            m_bHasLastCursor = true;
            hitDesign = design.get();
            if (std::find(selection.begin(), selection.end(), object) == selection.end()) {
                m_document.SelectGroupOf(object); // with the rest of its selection group
                break;
            }
            // A selected object leaves the selection, and a grouped one takes its group along.
            const OutlineList* group
                = object->GetNameIndex() >= 0 ? m_document.SelGroups().FindList(object->GetNameIndex()) : nullptr;
            const auto leaves = [&](const COutlines* each) {
                return each == object || (group && std::find(group->begin(), group->end(), each) != group->end());
            };
            selection.erase(std::remove_if(selection.begin(), selection.end(), leaves), selection.end());
            break;
        }
    }
    if (hitDesign && hitDesign != m_document.GetCurrentDesign()) {
        m_document.SetCurrentDesign(hitDesign);
        m_document.UpdateViews(this, HintObjectSelected);
    }
}

void COru4View::mouseDoubleClickEvent(QMouseEvent* event)
{
    const bool editing = m_document.GetEditMode() != kEditModeInput && !m_pCreate && !InputsEntryExit()
        && !m_bOnScreenRuler && !m_bGraphicalZoom && m_nInputKind != InputKind::kOutlineTool;
    if (event->button() != Qt::LeftButton || !editing) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    if (m_document.Selection().empty() && !m_document.IsProjectSelected())
        ResetTracker();
    if (m_propertiesSink)
        m_propertiesSink();
}

QRect COru4View::TrackRubberBand(QPoint from)
{
    InputSource* input = BeginTracking();
    if (!input)
        return QRect();
    QRect band(from, from);
    for (;;) {
        const InputEvent event = input->NextEvent();
        if (event.kind == InputEventKind::CaptureLost || event.kind == InputEventKind::RightDown
            || (event.kind == InputEventKind::KeyDown && event.key == InputKey::kEscape)) {
            band = QRect();
            break;
        }
        if (event.kind != InputEventKind::MouseMove && event.kind != InputEventKind::LeftUp)
            continue;
        // The band spans the distance the mouse went: a band from x to x + 15 is 15 units wide.
        const QPoint to(static_cast<int>(event.x), static_cast<int>(event.y));
        band = QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
            QSize(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
        m_rubberBand = band;
        ShowFeedback();
        if (event.kind == InputEventKind::LeftUp)
            break;
    }
    EndTracking();
    m_rubberBand = QRect();
    viewport()->update();
    return band;
}

bool COru4View::IsOverEditablePoint(COutlines* object, QPoint device)
{
    COutlineEdit* editor = object->PointEditor();
    if (!editor)
        return false;
    EditContext context = MakeEditContext(Qt::NoModifier);
    DigitizePoint* found = nullptr;
    const CPoint2D position = DesignFromDevice(device.x(), device.y());
    switch (editor->HitTest(context, position, COutlineEdit::Classify, &found, false)) {
    case EditResult::kOverPoint:
    case EditResult::kOverCurvePoint:
    case EditResult::kOverWidthPoint:
    case EditResult::kOverDirectionPoint:
    case EditResult::kOverEntry:
    case EditResult::kOverExit:
    case EditResult::kOverStitch:
        return true;
    default:
        return false;
    }
}

void COru4View::DrawEditFeedback(QPainter& painter)
{
    const std::vector<COutlines*>& selection = m_document.Selection();
    const bool editing = m_document.GetEditMode() != kEditModeInput && !selection.empty() && !m_pCreate;
    DrawStepRepeatPreview(painter);
    if (m_document.GetEditMode() != kEditModeInput && !m_pCreate)
        DrawPictureTracker(painter);
    if (editing) {
        DrawSelectionTrackers(painter);
        DrawCurrentStitchesOutline(painter);
    }
    // The objects' marks go over the trackers, so that an outline running along a tracker's edge keeps its colour.
    DrawnMarks marks;
    DrawObjectOverlays(painter, painter.viewport(), marks);
    if (editing && selection.size() == 1 && !selection.front()->m_bHidden) {
        DrawEditedPoints(painter, *selection.front(), marks);
        DrawEditedLetter(painter, marks);
    }
    if (!m_rubberBand.isNull()) {
        painter.save();
        painter.resetTransform();
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_rubberBand);
        painter.restore();
    }
    if (m_lineFeedback.shown) {
        const DevicePoint from = m_mapping.DeviceFromDesign(m_lineFeedback.from);
        const DevicePoint to = m_mapping.DeviceFromDesign(m_lineFeedback.to);
        painter.save();
        painter.resetTransform();
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
        painter.restore();
    }
}

void COru4View::DrawSelectionTrackers(QPainter& painter)
{
    QtSurface surface;
    surface.Begin(painter, m_picture);
    surface.SetTransform(SurfaceMatrix{});
    if (!m_tracker.IsTracking())
        UpdateTracker();
    if (m_nudge.inProgress && !m_nudge.object) {
        // The rectangle shows where the nudge takes the selection.
        double x0 = 0;
        double y0 = 0;
        double x1 = 0;
        double y1 = 0;
        DeviceFromDesign(CPoint2D(), x0, y0);
        DeviceFromDesign(m_nudge.offset, x1, y1);
        const int dx = static_cast<int>(std::floor(x1 - x0 + 0.5));
        const int dy = static_cast<int>(std::floor(y1 - y0 + 0.5));
        m_tracker.m_rect = {m_tracker.m_rect.left + dx, m_tracker.m_rect.top + dy, m_tracker.m_rect.right + dx,
            m_tracker.m_rect.bottom + dy};
    }
    if (m_tracker.m_tracked.size() > 1 && !m_tracker.IsTracking() && !m_nudge.inProgress) {
        surface.SetRasterMode(RasterMode::NotXor);
        surface.SetPen(Pen{kBlack, 1, PenStyle::Dot});
        surface.SetBrush(Brush{kWhite, BrushStyle::Hollow});
        for (COutlines* object : m_tracker.m_tracked) {
            const QRect r = ObjectDeviceRect(object);
            if (!r.isNull())
                surface.Rectangle(SurfaceRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        }
    }
    if (!m_tracker.m_tracked.empty())
        m_tracker.Draw(surface, *this, !m_tracker.IsTracking());
    if (m_tracker.IsTracking())
        m_tracker.DrawPreview(surface, *this);
    surface.End();
}

void COru4View::DrawEditedPoints(QPainter& painter, COutlines& object, const DrawnMarks& marks)
{
    // The outlines and points of the object's editable parts that its own marks left out, the picked points
    // filled.
    COutlineEdit* editor = object.PointEditor();
    if (!editor)
        return;
    const std::vector<COutlineEdit::EditablePart> parts = editor->EditableParts();
    QtSurface surface;
    surface.Begin(painter, m_picture);
    surface.SetTransform(SurfaceMatrix{});
    surface.SetRasterMode(RasterMode::Copy);
    surface.SetPen(Pen{MakeColorRef(0, 0, 255), 1, PenStyle::Solid});
    for (const COutlineEdit::EditablePart& part : parts) {
        if (part.outline->size() < 2 || marks.Holds(part.outline))
            continue;
        std::vector<SurfacePoint> line;
        for (const DigitizePt& p : *part.outline) {
            double x = 0;
            double y = 0;
            DeviceFromDesign(p.GetPoint(), x, y);
            line.push_back({static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5))});
        }
        surface.Polyline(line);
    }
    ApplyDesignTransform(surface);
    COutlineDrawParams params(surface, m_mapping.Zoom(), {});
    params.m_pView = this;
    params.m_pDocument = &m_document;
    params.m_pSelection = &m_selectedPoints;
    params.m_nSelected = 1;
    for (const COutlineEdit::EditablePart& part : parts)
        for (DigitizePoint* point : *part.points) {
            if (marks.Holds(point))
                continue;
            const bool picked
                = std::find(m_selectedPoints.begin(), m_selectedPoints.end(), point) != m_selectedPoints.end();
            part.object->DrawPointMarker(params, *point, picked ? 1 : 0, nullptr, editor->MarkPlacementOf(point));
        }
    surface.End();
}

} // namespace corvantia
