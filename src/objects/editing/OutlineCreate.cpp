/*
 * Turns mouse and key events into the points of one new object and picks the status prompt for
 * each input stage. Track takes over the input in a loop: each event becomes a snapped design
 * position, the matching digitizing call goes to the object, and the view redraws its feedback.
 * The object holds the points and decides whether it is complete; the loop keeps only the state of
 * the buttons, grid and zoom. All ways out of the loop share one cleanup, and wireframe and
 * stitches are made only after a successful finish.
 */
#include "objects/editing/OutlineCreate.h"

#include "geometry/points/PointKinds.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/EditView.h"
#include "objects/fills/CmplxFill.h"
#include "platform/host/Prompts.h"
#include "platform/input/InputSource.h"
#include "platform/text/StringTable.h"

#include <cmath>

namespace corvantia {

namespace {

/// The input state of an object whose curve handles are pulled out by dragging, and of a freeform object after
/// its input.
constexpr int kDraggedHandlesState = 3;
constexpr int kFreeformDoneState = 1;
/// A release after this long and this far (logical units) from its press is a drag.
constexpr unsigned kDragMs = 100;
constexpr double kDragDistance = 20;
constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;
/// The tones that stand in for the start and point sounds when these cannot be played.
constexpr int kStartToneHertz = 2300;
constexpr int kPointToneHertz = 2900;
constexpr int kToneMs = 75;
/// What the rulers do with a pointer position: move their markers.
constexpr int kRulerMarkers = 3;

/// The kinds that never take part in the freeform mode.
bool IsExcludedKind(int type)
{
    return type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kManual
        || type == ObjectTypeCode::kApplicationArea3D;
}

} // namespace

COutlineCreate::COutlineCreate(COutlines& object) : m_object(object)
{
}

COutlineCreate::~COutlineCreate() = default;

// The hole flag matters in kStageOutline alone: with it the next outline point is asked for,
// without it a hole or the entry point. A stage without a case of its own gets the general
// next-point prompt.
int COutlineCreate::OutlineStagePromptId(int stage, bool holeGiven)
{
    switch (stage) {
    case CCmplxFill::kStageOutlineStarted:
        return EditText::kNextOutlinePointPrompt;
    case CCmplxFill::kStageExit:
        return EditText::kEntryPointPrompt;
    case CCmplxFill::kStageEntry:
        return EditText::kExitPointPrompt;
    case CCmplxFill::kStageDirectionStart:
        return EditText::kDirectionLinePrompt;
    case CCmplxFill::kStageDirectionEnd:
        return EditText::kSecondDirectionPrompt;
    case CCmplxFill::kStageOutline:
        return holeGiven ? EditText::kNextOutlinePointPrompt : EditText::kHoleOrEntryPrompt;
    default:
        return EditText::kNextPointPrompt;
    }
}

bool COutlineCreate::DrawCrossHair3d(const CPoint2D& point, COutlineDrawParams* params)
{
    // Null parameters and parameters without a renderer end the same way, before any drawing state
    // is touched.
    CRenderer3d* renderer = params ? params->GetViewFlags() : nullptr;
    if (!renderer)
        return false;
    // Black under equivalence inverts what lies beneath, so a second crosshair at the point restores it.
    constexpr std::int32_t kInverting = 0x000000;
    const CRect2D frame = renderer->VisibleRect();
    const int previous = renderer->SetRasterCode(CRenderer3d::RasterNotXor);
    renderer->DrawLine(
        *params, {point.x, frame.bottom}, {point.x, frame.top}, kInverting, CRenderer3d::StippleNone, false);
    renderer->DrawLine(
        *params, {frame.left, point.y}, {frame.right, point.y}, kInverting, CRenderer3d::StippleNone, false);
    // The raster code stays set in the renderer, so without this step later drawing would go on
    // inverting.
    renderer->SetRasterCode(previous);
    return true;
}

// A refusal goes before the stage's own prompt: a curve point on a manual object gives the
// straight-only text whatever the stage. `beep` may be null; otherwise it is written in both
// cases, so the caller need not clear it first.
int COutlineCreate::PromptId(const COutlines& object, int kind, bool holeGiven, bool* beep)
{
    const int type = object.ObjectType();
    const int stage = object.GetFillOutlineKind();
    const bool widthStage = stage == SinglelineStage::kFirstWidthPoint || stage == SinglelineStage::kComplete;
    const bool specialStage = stage == CCmplxFill::kStageExit || stage == CCmplxFill::kStageEntry;
    // Zero means that nothing is refused, so no refusal text may have the id 0.
    int refused = 0;
    if (kind == PointKind::Curve) {
        if (type == ObjectTypeCode::kManual)
            refused = EditText::kOnlyStraightManual;
        else if (type == ObjectTypeCode::kSingleLineColumn && widthStage)
            refused = EditText::kOnlyStraightWidth;
        else if (type == ObjectTypeCode::kComplexFill && specialStage)
            refused = EditText::kOnlyStraightSpecial;
    }
    if (beep)
        *beep = refused != 0;
    if (refused)
        return refused;
    switch (type) {
    case ObjectTypeCode::kSingleLineColumn:
        if (stage == SinglelineStage::kFirstWidthPoint)
            return EditText::kFirstWidthPrompt;
        return stage == SinglelineStage::kComplete ? EditText::kSecondWidthPrompt : EditText::kNextLinePointPrompt;
    case ObjectTypeCode::kComplexFill:
    case ObjectTypeCode::kVectorFill:
    case ObjectTypeCode::kCrossStitchWalk:
        return OutlineStagePromptId(stage, holeGiven);
    default:
        return EditText::kNextPointPrompt;
    }
}

// The hole flag is passed as false here, so a fill in kStageOutline is asked for a hole or its
// entry point. Callers pass -1 when no point was just entered, which keeps the curve refusals and
// their beep out.
void COutlineCreate::ShowPrompt(CEditView& view, int kind)
{
    bool beep = false;
    const int text = PromptId(m_object, kind, false, &beep);
    if (beep)
        CurrentPrompts().Beep();
    view.ShowStatusText(LookupText(text));
}

namespace {

/// Near the window's edge the view scrolls until the pointer comes back; the rubber line then follows the pointer
/// in the scrolled view.
void ScrollTowards(CEditView& view, const InputEvent& event)
{
    double x = event.x;
    double y = event.y;
    if (!view.AutoScroll(x, y, true) || !view.AutoScroll(x, y, false))
        return;
    view.ShowFeedback();
}

} // namespace

// The start point is added before the loop, and the press that gave it is treated as still held.
// Once tracking has begun there is no return before EndTracking; a new early exit must leave
// through the loop's end as well.
bool COutlineCreate::Track(CEditView& view, COru4ViewInterface* viewInterface, const CPoint2D& start, int mode)
{
    InputSource* input = view.BeginTracking();
    if (!input)
        return false;
    m_nMode = mode;
    const double stepDegrees = view.ConstraintStepDegrees();
    // Set before the first point is added. Outside the freeform mode, and for the excluded kinds,
    // this function leaves the object in this state.
    m_object.m_nDigitizingState = kDraggedHandlesState;
    view.SetMessageBarText(true);
    // This is a copy, so switching the snap with F5 lasts for this input only and leaves the
    // view's grid alone.
    EditGrid grid = view.GetGrid();
    // Manual stitches always land on whole units.
    if (m_object.ObjectType() == ObjectTypeCode::kManual && !grid.snap)
        grid = EditGrid{true, GridSnap{1.0, 1.0, 0, 0}};
    int zoom = view.GetZoomPercent();
    // The grid is captured by reference, so a later F5 change takes effect on the next event.
    const auto snap = [&grid](CPoint2D& point) { grid.SnapPoint(point); };

    CPoint2D first = start;
    snap(first);
    m_object.DigitizeAddPoint(first, nullptr);
    // Over stitches shown in 3-D a crosshair follows the input, from the start point on.
    const bool crosshair = view.ShowCrosshair3d(&first);
    const bool sound = DigitizingSoundsOn();
    if (sound)
        CurrentPrompts().PlaySoundOrTone(PromptSound::LeftPress, kStartToneHertz, kToneMs);
    const auto pointSound = [sound] {
        if (sound)
            CurrentPrompts().PlaySoundOrTone(PromptSound::Point, kPointToneHertz, kToneMs);
    };
    CPoint2D press = first;
    // This is compared with event times further down, so both must come from the same clock.
    unsigned pressTime = input->TickCount();
    // The press that started the input is still held; its release comes first.
    int button = 1;
    // The start counts as a corner press, so its release is handed on as a corner too.
    int kind = PointKind::Corner;
    bool result = false;
    bool lost = false;

    // The view zooms by a step while the input goes on; its scale is the loop's from then on.
    const auto zoomStep = [&](bool in) {
        // The new percentage must be kept, because the drag test and the object's click and
        // completion calls all work with it.
        zoom = in ? view.ZoomIn() : view.ZoomOut();
        view.ShowFeedback();
    };
    // Answers true only when the object accepts its completion. On a refusal the prompt is shown
    // again and the caller leaves the loop running, so the user can add what is still needed.
    const auto finish = [&](bool ctrl, bool close) {
        if (m_object.DigitizeComplete(viewInterface, zoom, nullptr, ctrl ? 1 : 0, close ? 1 : 0)) {
            result = true;
            return true;
        }
        ShowPrompt(view, -1);
        return false;
    };

    for (bool going = true; going;) {
        const InputEvent event = input->NextEvent();
        CPoint2D current;
        // The test works by exclusion: a new event kind would be taken to carry a pointer position
        // unless it is added here.
        const bool mouse = event.kind != InputEventKind::KeyDown && event.kind != InputEventKind::KeyUp
            && event.kind != InputEventKind::CaptureLost;
        // Asked for afresh on each event, because clicks and Backspace change the object's points.
        // It can be null, and then neither the angle constraint nor a distance origin applies.
        const DigitizePoint* fixed = m_object.GetLastFixedPoint(nullptr);
        if (mouse) {
            current = view.DesignFromDevice(event.x, event.y);
            snap(current);
            // The angle comes after the grid here, the reverse of TrackLine, so with Alt held the
            // point keeps the angle and may lie off the grid.
            if ((event.modifiers & kModifierAlt) && fixed)
                SnapToConstraintLine(fixed->GetPoint(), stepDegrees, current);
        }
        switch (event.kind) {
        case InputEventKind::CaptureLost:
            lost = true;
            going = false;
            break;
        case InputEventKind::LeftDown:
        case InputEventKind::RightDown:
            kind = event.kind == InputEventKind::RightDown || (event.modifiers & kModifierCtrl) ? PointKind::Curve
                                                                                                : PointKind::Corner;
            // 1 stands for the left button, 2 for the right and 0 for none held.
            button = event.kind == InputEventKind::LeftDown ? 1 : 2;
            pointSound();
            press = current;
            pressTime = event.time;
            // The press puts the rubber point where the button went down; a curve press also gives it its kind.
            m_object.DigitizeMovePoint(current, 0, nullptr);
            if (kind == PointKind::Curve)
                m_object.DigitizeSetLastPoint(current, PointKind::Curve, nullptr);
            view.ShowFeedback();
            break;
        case InputEventKind::LeftUp:
        case InputEventKind::RightUp: {
            // A release without a counted press adds no point. DoubleClick does not set the
            // button, so a release that follows it is dropped here.
            if (button == 0)
                break;
            // Both limits must be passed. After 150 ms, a move of 30 design units is a drag at
            // zoom 100, but at zoom 50 it counts as 15 and stays a click.
            const bool dragged
                = event.time - pressTime > kDragMs && press.Distance(current) * zoom / 100.0 > kDragDistance;
            const bool left = event.kind == InputEventKind::LeftUp;
            button = 0;
            // A right release is handed on as a curve point at scale 100 whatever the zoom, and
            // its answer does not finish the object.
            const int answer = m_object.DigitizeClick(
                current, left ? kind : PointKind::Curve, dragged ? 1 : 0, left ? zoom : 100, nullptr, nullptr);
            view.ShowFeedback();
            ShowPrompt(view, left ? kind : PointKind::Curve);
            // The object may report itself complete on a left click; completion can still be
            // refused, and then the input goes on.
            if (left && answer == kObjectComplete && finish(false, false))
                going = false;
            break;
        }
        case InputEventKind::DoubleClick:
        case InputEventKind::MiddleDown:
            pointSound();
            if (finish(false, false))
                going = false;
            break;
        case InputEventKind::Wheel:
            // Only a turn with Alt held zooms: away from the user out, towards the user in.
            if (event.modifiers & kModifierAlt)
                zoomStep(event.wheelDelta < 0);
            break;
        case InputEventKind::MouseMove:
            view.ShowPositionStatus(
                kRulerMarkers, static_cast<int>(std::lround(event.x)), static_cast<int>(std::lround(event.y)));
            if (fixed) {
                // The position is copied before DigitizeMovePoint below changes the object.
                const CPoint2D from = fixed->GetPoint();
                view.ShowCursorValues(current, &from);
            } else {
                view.ShowCursorValues(current, nullptr);
            }
            // Only the left button marks the move as a drag. The button starts as 1, so moves
            // before the first release already count as one.
            m_object.DigitizeMovePoint(current, button == 1 ? 1 : 0, nullptr);
            view.ShowFeedback();
            ScrollTowards(view, event);
            if (crosshair)
                view.ShowCrosshair3d(&current);
            break;
        case InputEventKind::KeyDown:
            // The result stays false, so the cleanup runs but no wireframe or stitches are made.
            if (event.key == InputKey::kEscape) {
                going = false;
            } else if (event.key == InputKey::kReturn) {
                // Enter is the one way to finish that passes on the Ctrl and Shift choices; the
                // others send both as off.
                if (finish((event.modifiers & kModifierCtrl) != 0, (event.modifiers & kModifierShift) != 0))
                    going = false;
            } else if (event.key == InputKey::kBackspace) {
                m_object.DigitizeStepBack(nullptr, nullptr);
                view.ShowFeedback();
                // Taking a point back can change the input stage, so the prompt is looked up
                // again.
                ShowPrompt(view, -1);
            } else if (event.key == InputKey::kAdd || event.key == InputKey::kSubtract) {
                zoomStep(event.key == InputKey::kAdd);
                ShowPrompt(view, -1);
            } else if (event.key == InputKey::kF5) {
                grid.snap = !grid.snap;
                grid.grid.spacingX = std::abs(grid.grid.spacingX);
                grid.grid.spacingY = std::abs(grid.grid.spacingY);
                // The view's grid is fetched only when neither axis has a spacing: -10 and 0
                // become 10 and 0 and are kept, while 0 and 0 are replaced.
                if (grid.grid.spacingX <= 0 && grid.grid.spacingY <= 0) {
                    // The fetched grid brings its own snap flag, which would undo the switch just
                    // made.
                    const bool on = grid.snap;
                    grid = view.GetGrid();
                    grid.snap = on;
                }
            }
            break;
        default:
            break;
        }
    }

    if (crosshair)
        view.ShowCrosshair3d(nullptr);
    // This also runs after a cancel or a lost capture, so a freeform object gets its final state
    // whatever the outcome.
    if (m_nMode == kModeFreeform && !IsExcludedKind(m_object.ObjectType()))
        m_object.m_nDigitizingState = kFreeformDoneState;
    view.EndTracking();
    if (lost)
        return false;
    // Tracking has ended by now, so the input is released before the stitches are generated.
    if (result) {
        m_object.CalcWireframeAt(CPoint2D(), kWireframeFinished);
        m_object.GenerateStitches(kGenerateAll);
    }
    return result;
}

} // namespace corvantia
