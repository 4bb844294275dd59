#include "app/frame/Commands.h"
#include "app/frame/MainFrameInterface.h"
#include "app/panels/classic/ToolPages.h"
#include "app/view/DigitizeInput.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "app/view/QtSurface.h"
#include "artwork/picture/Image.h"
#include "artwork/picture/ImageEdgeDetector.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "document/wizard/VectorWizard.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineCreate.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/Borer.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Rounding.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "platform/units/Measurements.h"
#include "products/areas/ApplicationArea.h"
#include "products/areas/ApplicationArea3D.h"
#include "products/garment/GarmentModel.h"
#include "styles/CustomLibrary.h"
#include "styles/PrjDefaults.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace corvantia {

namespace {

/// The document's edit mode in which presses digitize new objects.
constexpr int kInputEditMode = 0;
/// Point kinds of a press: a left press adds a corner, a right press a curve point.
/// The edit modes of direction and splice lines, and the outline tool's steps for straight ones.
constexpr int kEditModeDirections = 7;
constexpr int kEditModeSplices = 12;
constexpr int kStraightDirectionStep = 1;
constexpr int kStraightSpliceStep = 3;
constexpr int kLeftPressKind = 2;
constexpr int kRightPressKind = 3;
/// The undo step of a new object covers the whole design set.
constexpr int kUndoWholeDesignSet = 1;
constexpr int kInsertObjectCommand = 0;
constexpr int kHintElementInserted = 45300;
/// Recomputes the wireframe of a finished object.
constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;
constexpr int kHintSelectionChanged = 45313;
constexpr int kHintInputModeChanged = 45017;
/// The tones that stand in for the press sounds when these cannot be played.
constexpr int kLeftPressToneHertz = 2300;
constexpr int kRightPressToneHertz = 2600;
/// The tolerance of the points that Oru mode makes of Bezier curves.
constexpr double kClassicTolerance = 1.0;
constexpr int kPressToneMs = 75;

/// Point-input states of a design object: classic points, Bezier points, a freehand stroke, and points whose
/// curve handles are pulled out by dragging.
constexpr int kClassicState = 0;
constexpr int kBezierState = 1;
constexpr int kFreehandState = 2;
constexpr int kDraggedHandlesState = 3;

/// The kinds whose input takes a freehand stroke: one line each. The others (rails, outlines with entry and
/// exit points, manual stitches) take their points one by one whatever the digitizing mode.
bool TakesFreehandStroke(int type)
{
    return type == ObjectTypeCode::kWalk || type == ObjectTypeCode::kSingleLineColumn
        || type == ObjectTypeCode::kVectorLine;
}

/// The width of the bore that the next one takes: the first bore from the current object onward in the design
/// that holds it, else the last bore of the last design; 0 when there is none with a width.
int FindBoreWidth(const COru4Doc& document)
{
    const COutlines* current = document.GetCurrentObject();
    const CDesign* design
        = current ? document.FindContainingDesign(current) : document.GetDesign(document.GetDesignCount() - 1);
    if (!design)
        return 0;
    const auto& children = design->Children();
    if (current) {
        bool reached = false;
        for (const auto& child : children) {
            reached = reached || child.get() == current;
            const auto* bore = dynamic_cast<const CBorer*>(child.get());
            if (reached && bore && bore->GetWidth() != 0)
                return bore->GetWidth();
        }
        return 0;
    }
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (const auto* bore = dynamic_cast<const CBorer*>(child->get()))
            return bore->GetWidth();
    return 0;
}

/// The next object of the family starts where the last one ended: a single line's width and a fill's stitch
/// angle go into the project defaults.
void RememberCreatedValues(COutlines& object, CPrjDefaults& defaults)
{
    if (auto* line = dynamic_cast<CSingleline*>(&object)) {
        const double width = line->GetWidth();
        defaults.SinglelineWidth = static_cast<std::int32_t>(std::lround(width));
        defaults.DefaultStyle.GetCapMiterParams()->Width = width;
    } else if (auto* group = dynamic_cast<COutlineGroup*>(&object)) {
        const double angle = group->GetStitchAngle();
        if (angle == DBL_MAX)
            return;
        defaults.FillAngle = angle;
        defaults.DefaultStyle.Params.MainFill.StitchAngle = angle;
    }
}

} // namespace

void COru4View::PlayPressSound(bool left) const
{
    // Letters are placed without a sound.
    if (!DigitizingSoundsOn() || m_nInputKind == ObjectTypeCode::kLettering)
        return;
    CurrentPrompts().PlaySoundOrTone(left ? PromptSound::LeftPress : PromptSound::RightPress,
        left ? kLeftPressToneHertz : kRightPressToneHertz, kPressToneMs);
}

void COru4View::PrepareForDigitizingMode(COutlines& object)
{
    int mode = m_document.GetDigitizingMode();
    if (mode == COru4Doc::kFreeformDigitizing && !TakesFreehandStroke(object.ObjectType()))
        mode = COru4Doc::kPlainDigitizing;
    m_nCreateMode = mode;
    object.SetEdgeTracer(mode == COru4Doc::kEdgeSnapDigitizing ? EdgeTracerFor(object) : nullptr);
    // The object holds no point yet, so its state is all there is to switch.
    switch (mode) {
    case COru4Doc::kFreeformDigitizing:
        object.m_nDigitizingState = kFreehandState;
        break;
    case COru4Doc::kOruDigitizing:
        object.m_nDigitizingState = kClassicState;
        break;
    default:
        object.m_nDigitizingState = kDraggedHandlesState;
        break;
    }
}

/// In edge-snap mode the outline follows the edges of the document's first picture, prepared for this view's
/// zoom; manual stitches, walks and lettering digitise as ever.
CEdgeSnapTracer* COru4View::EdgeTracerFor(COutlines& object)
{
    constexpr int kPlainKinds[] = {0x10000002, 0x10000020, 0x11000040};
    if (m_document.Pictures().empty() || std::ranges::find(kPlainKinds, object.ObjectType()) != std::end(kPlainKinds))
        return nullptr;
    CImage& picture = *m_document.Pictures().front();
    if (!picture.HasImage())
        return nullptr;
    CImageEdgeDetector& detector = picture.CreateEdgeDetector();
    if (detector.IsStraightLine())
        detector.ToggleStraightLine();
    detector.SetTarget(&object);
    detector.PrepareForView(m_mapping.Zoom());
    return &detector;
}

void COru4View::SwitchDigitizingMode(int mode)
{
    m_document.SwitchDigitizingMode(mode);
    // The points given so far take the form of the new mode.
    if (m_pCreate && m_pCreate->m_nDigitizingState != kFreehandState) {
        if (mode == COru4Doc::kBezierDigitizing)
            m_pCreate->SetDigitizingMode(kBezierState, 0.0, 0);
        else if (mode == COru4Doc::kOruDigitizing && m_document.GetDigitizingMode() == mode)
            m_pCreate->SetDigitizingMode(kClassicState, kClassicTolerance, 0);
        viewport()->update();
    }
    InputStateChanged();
}

void COru4View::StartInputMethod(int kind)
{
    m_pCreate.reset();
    // The method being left is remembered for Previous Insert Tool; the outline tools are no input method.
    if (m_nInputKind != kind && IsInputKindAvailable(m_nInputKind)) {
        m_nPrevInputKind = m_nInputKind;
        m_nPrevWalkType = m_nInputKind == InputKind::kWalk ? InputWalkType() : 0;
    }
    const bool kindChanged = std::exchange(m_nInputKind, kind) != kind;
    if (!IsAutoShapeUsable() && m_nInputMode != InputModeCode::kCustomShape)
        m_nInputMode = InputModeCode::kPointByPoint;
    if (kind == InputKind::kColumn1 || kind == InputKind::kColumn2)
        m_nLastColumnKind = kind;
    else if (kind == InputKind::kSinglelineCentre || kind == InputKind::kSinglelineLeft
        || kind == InputKind::kSinglelineRight)
        m_nLastSinglelineKind = kind;
    // Bores go on in the width of the bores already placed, looked for from where the tree's selection puts
    // the insertion point.
    if (kind == InputKind::kBore) {
        if (m_treeSync)
            m_treeSync(true);
        if (const int width = FindBoreWidth(m_document)) {
            CPrjDefaults& defaults = m_document.GetPrjDefaults();
            defaults.FunctionWidth = width;
            defaults.DefaultStyle.GetTextValueParams()->Width = width;
        }
    }
    // After a button click that converted the selection the converted objects stay selected for editing.
    const std::vector<COutlines*>& selection = m_document.Selection();
    if (std::exchange(m_bKeepSelectionOnce, false) && !selection.empty()) {
        InputStateChanged();
        return;
    }
    // The new object goes after the last selected one, in the design that holds it.
    if (!selection.empty()) {
        COutlines* last = selection.back();
        if (CDesign* design = m_document.FindContainingDesign(last)) {
            const auto& children = design->Children();
            for (std::size_t i = 0; i < children.size(); ++i)
                if (children[i].get() == last) {
                    m_document.SetCurrentObject(i + 1 < children.size() ? children[i + 1].get() : nullptr);
                    break;
                }
        }
        // The new object goes on in the colour of the stitches before it.
        if (last->IsStitchObject() && m_document.GetProjectPalette()->SetCurrentColorInfo(last->GetLastColorInfo()))
            m_document.UpdateViews(this, kHintInputModeChanged);
    }
    // The document tells its observers when it enters input or drops its selection; a new kind while already
    // in input is told here, so that the bars show the new kind's properties.
    const bool announced = m_document.GetEditMode() != kInputEditMode || !selection.empty();
    m_document.EnterInputMode();
    if (kindChanged && !announced)
        m_document.UpdateViews(this, kHintInputModeChanged);
    viewport()->update();
    ShowDigitizePrompt();
    InputStateChanged();
}

void COru4View::StartWalkInput(int walkType)
{
    CPrjDefaults& defaults = m_document.GetPrjDefaults();
    defaults.SetWalkType(walkType, nullptr, nullptr);
    if (walkType == WalkTypeCode::kDecorative && !defaults.EnsureDecorativeWalk())
        return;
    StartInputMethod(InputKind::kWalk);
}

void COru4View::StartPreviousInputMethod()
{
    const int kind = m_nPrevInputKind;
    if (kind == InputKind::kNone)
        return;
    if (kind != InputKind::kWalk) {
        StartInputMethod(kind);
        return;
    }
    const bool kept = m_nPrevWalkType == WalkTypeCode::kBean || m_nPrevWalkType == WalkTypeCode::kDecorative;
    StartWalkInput(kept ? m_nPrevWalkType : WalkTypeCode::kNormal);
}

void COru4View::StartFillInput(int variant)
{
    StartInputMethod(InputKind::kComplexFill);
    m_nFillInputVariant = variant;
    m_bAltFillInput = false;
    InputStateChanged();
}

int COru4View::InputWalkType() const
{
    return const_cast<COru4Doc&>(m_document).GetPrjDefaults().GetWalkType();
}

bool COru4View::CanInputDecorativeWalk()
{
    const ICustomLibrary* library = GetCustomLibrary();
    ICustomLibrary::Entry first;
    return library && library->FirstEntry(ICustomLibrary::kPatternList, first);
}

void COru4View::StartEditMode()
{
    if (m_pCreate) {
        m_pCreate.reset();
        viewport()->update();
    }
    m_nInputKind = InputKind::kNone;
    m_bGuidedInput = false;
    const bool fromInput = m_document.GetEditMode() == kInputEditMode;
    COutlines* created = m_document.TakeLastCreatedObject();
    m_document.EnterEditMode();
    // Leaving input, the user goes on with the object just finished.
    if (fromInput && created && m_document.Selection().empty()) {
        m_document.Selection().assign(1, created);
        m_document.UpdateViews(this, kHintSelectionChanged);
        SelectionChanged();
    }
    InputStateChanged();
}

void COru4View::AdvanceGuidedInput()
{
    constexpr int kEditModeEdit = 1;
    constexpr int kEditModeDirection = 7;
    constexpr int kEditModeSplice = 12;
    const int mode = m_document.GetEditMode();
    std::vector<COutlines*>& selection = m_document.Selection();
    const bool single = selection.size() == 1;
    if (m_nToolStep == OutlineTool::kInsertion && mode != kEditModeDirection && mode != kEditModeSplice) {
        if (!m_bGuidedInput) {
            // Without a guided follow-up the input is left for editing.
            m_nInputKind = InputKind::kNone;
            m_document.SetEditMode(kEditModeEdit);
        } else if (single && selection.front()->IsColumnObject()) {
            // The next two-rail column is digitized.
            selection.clear();
            m_document.SetEditMode(kInputEditMode);
            m_nInputKind = InputKind::kColumn2;
            m_document.UpdateViews(this, kHintSelectionChanged);
        } else {
            // The entry point is placed next.
            m_nToolStep = OutlineTool::kEntry;
        }
    } else if (m_nToolStep == OutlineTool::kSpliceStep || mode == kEditModeSplice) {
        if (m_bGuidedInput) {
            m_nToolStep = OutlineTool::kEntry;
            m_nInputKind = InputKind::kOutlineTool;
        }
        m_document.SetEditMode(kEditModeEdit);
        m_document.UpdateViews(this, kHintSelectionChanged);
    } else if (m_nToolStep == OutlineTool::kEntry || m_nToolStep == OutlineTool::kExit) {
        // The entry or exit point is awaited: nothing moves on.
        return;
    } else if (m_nToolStep == OutlineTool::kDirectionLine || mode == kEditModeDirection) {
        m_nInputKind = InputKind::kNone;
        m_nToolStep = 0;
        if (std::exchange(m_bGuidedInput, false) && single) {
            COutlines* object = selection.front();
            selection.clear();
            const int type = object->ObjectType();
            if (type == ObjectTypeCode::kOutlineGroup) {
                m_document.SetEditMode(kInputEditMode);
                m_nInputKind = InputKind::kComplexFill;
                if (object->GetStitchCount() == 0) {
                    object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
                    object->GenerateStitches(kGenerateAll);
                }
            } else if (type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kColumnFree
                || type == ObjectTypeCode::kSingleLineColumn) {
                m_document.SetEditMode(kInputEditMode);
                m_nInputKind = type;
            }
        }
        if (m_document.GetEditMode() == kEditModeDirection)
            m_document.SetEditMode(kEditModeEdit);
        m_document.UpdateViews(this, kHintSelectionChanged);
    } else {
        return;
    }
    ShowDigitizePrompt();
    m_document.UpdateViews(this, kHintInputModeChanged);
    SelectionChanged();
}

void COru4View::InputStateChanged()
{
    if (m_inputStateChanged)
        m_inputStateChanged();
}

CPoint2D COru4View::DesignPointOf(QPointF device) const
{
    return m_mapping.DesignFromDevice({device.x(), device.y()});
}

CPoint2D COru4View::InputPointOf(QPointF device, Qt::KeyboardModifiers modifiers) const
{
    CPoint2D point = DesignPointOf(device);
    GetGrid().SnapPoint(point);
    // With Alt held the segment from the last fixed point turns to the nearest step of the constraint angle.
    if ((modifiers & Qt::AltModifier) && m_pCreate)
        if (const DigitizePoint* fixed = m_pCreate->GetLastFixedPoint(nullptr))
            SnapToConstraintLine(fixed->GetPoint(), ConstraintStepDegrees(), point);
    return point;
}

int COru4View::DigitizePromptId() const
{
    if (m_pCreate) {
        // An applique is digitized as the outlined objects are.
        if (m_pCreate->ObjectType() == ObjectTypeCode::kApplique)
            return COutlineCreate::OutlineStagePromptId(m_pCreate->GetFillOutlineKind(), false);
        return COutlineCreate::PromptId(*m_pCreate, m_nLastPointKind, false, nullptr);
    }
    const int mode = const_cast<COru4Doc&>(m_document).GetEditMode();
    if (mode == kInputEditMode)
        return EditText::kFirstPointPrompt;
    if (m_nInputKind == InputKind::kOutlineTool) {
        switch (m_nToolStep) {
        case OutlineTool::kInsertion:
            return EditText::kHoleOrEntryPrompt;
        case kStraightDirectionStep:
        case OutlineTool::kCurvedDirection:
            return EditText::kDirectionLinePrompt;
        case kStraightSpliceStep:
        case OutlineTool::kCurvedSplice:
            return EditText::kSpliceLinePrompt;
        default:
            return 0;
        }
    }
    if (mode == kEditModeDirections)
        return EditText::kDirectionLinePrompt;
    return mode == kEditModeSplices ? EditText::kSpliceLinePrompt : 0;
}

void COru4View::ShowDigitizePrompt()
{
    const int text = DigitizePromptId();
    ShowSizeStatus(text ? LookupText(text) : std::string(), 1);
}

bool COru4View::BeginInputAt(const CPoint2D& point)
{
    if (!m_objectFactory || m_nInputKind == 0)
        return false;
    std::unique_ptr<COutlines> object = m_objectFactory(m_nInputKind);
    if (!object)
        return false;
    if (!m_document.GetCurrentDesign()) {
        if (m_document.GetDesignCount() == 0)
            m_document.InsertDesign(false);
    }
    // An automatic shape is sized with the mouse and placed as objects of the input kind.
    if (m_nInputMode != InputModeCode::kPointByPoint && IsAutoShapeUsable()) {
        PlaceAutoShapeAt(point, std::move(object));
        return true;
    }
    // A bore and a lettering are complete with the click that places them.
    if (m_nInputKind == InputKind::kBore || m_nInputKind == InputKind::kLettering) {
        PlayPressSound(true);
        if (object->BeginCreateAt(*this, this, point, m_document.GetDigitizingMode()))
            AddCreatedObject(std::move(object));
        viewport()->update();
        return true;
    }
    if (m_nInputKind == InputKind::kCrossStitch) {
        PlaceCrossStitchCanvas(point, std::move(object));
        return true;
    }
    if (m_nInputKind == InputKind::kApplicationArea) {
        PlaceApplicationArea(point, std::move(object));
        return true;
    }
    m_pCreate = std::move(object);
    PrepareForDigitizingMode(*m_pCreate);
    m_ptLastInput = point;
    m_pCreate->DigitizeAddPoint(point, nullptr);
    PlayPressSound(true);
    m_nPendingPress = 1;
    m_pressTimer.start();
    viewport()->update();
    return true;
}

void COru4View::mousePressEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    const bool right = event->button() == Qt::RightButton;
    if (!left && !right) {
        if (event->button() == Qt::MiddleButton) {
            m_bOnScreenRuler = false;
            if (m_pCreate)
                FinishInput(false);
            else
                AdvanceGuidedInput();
        }
        return;
    }
    if (left && m_bGraphicalZoom) {
        GraphicalZoom(event->position().toPoint());
        m_bGraphicalZoom = false;
        InputStateChanged();
        return;
    }
    // With the ruler on, a press measures; while an object is digitized the right button still belongs to it.
    if (m_bOnScreenRuler && (left || !m_pCreate)) {
        MeasureWithRuler(event->position());
        return;
    }
    if (left && m_bCustomSelection && !m_pCreate) {
        RunCustomSelection(event->position());
        return;
    }
    if (WizardPress(event))
        return;
    m_bInputBusy = true;
    const CPoint2D point = InputPointOf(event->position(), event->modifiers());
    if (left && PlaceEntryExitAt(point)) {
        m_bInputBusy = false;
        return;
    }
    if (!m_pCreate && m_document.GetEditMode() != kInputEditMode) {
        if (right)
            m_ptLastRightClick = event->position().toPoint();
        EditPress(event);
        m_bInputBusy = false;
        return;
    }
    if (!m_pCreate) {
        // A left press starts an input; the right button opens the menus of the picture, the selection or the
        // view as it does in the edit modes.
        if (left && m_document.GetEditMode() == kInputEditMode)
            BeginInputAt(point);
        else if (right)
            EditPress(event);
        m_bInputBusy = false;
        return;
    }
    m_ptLastInput = point;
    m_nPendingPress = left ? 1 : 2;
    m_pressTimer.start();
    PlayPressSound(left);
    // The object's last point follows the mouse; the press puts it where the button went down, and the release
    // fixes it and adds the next one. The right button, or the left with the space bar held, makes a curve point.
    m_pCreate->DigitizeMovePoint(point, 0, nullptr);
    if (PressKind(left) == kRightPressKind)
        m_pCreate->DigitizeSetLastPoint(point, kRightPressKind, nullptr);
    viewport()->update();
    m_bInputBusy = false;
}

void COru4View::ShowCursorStatus(const CPoint2D& point) const
{
    // While an object is digitized the readout measures from its last point; in input mode otherwise from the
    // last stitch of the current object, which the next object will follow.
    std::optional<CPoint2D> from;
    if (m_pCreate)
        from = m_ptLastInput;
    else if (m_document.GetEditMode() == kInputEditMode)
        from = LastStitchOfCurrentObject();
    const_cast<COru4View*>(this)->ShowCursorValues(point, from ? &*from : nullptr);
}

std::optional<CPoint2D> COru4View::LastStitchOfCurrentObject() const
{
    COutlines* current = m_document.GetCurrentObject();
    if (!current || current->GetStitchCount() <= 0)
        return std::nullopt;
    const int type = current->ObjectType();
    if (type == ObjectTypeCode::kColorChange || type == ObjectTypeCode::kTrim)
        return std::nullopt;
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    if (std::find(selection.begin(), selection.end(), current) != selection.end())
        return std::nullopt;
    const IntPoint last = current->GetLastStitchPoint();
    return CPoint2D(last.x, last.y);
}

void COru4View::SetMessageBarText(bool withLength)
{
    CMainFrameInterface* frame = GetMainFrameInterface();
    if (!frame)
        return;
    // The widest readout: a coordinate far out to the negative side, and the widest angle.
    constexpr double kWidestCoordinate = -32000.0;
    constexpr double kWidestAngle = 299.9;
    constexpr int kCursorUnitKind = 7;
    std::string coordinate;
    CurrentHost().Units().FromPoints(kCursorUnitKind, kWidestCoordinate, &coordinate, true);
    char buffer[256];
    std::snprintf(
        buffer, sizeof buffer, LookupText(EditText::kCursorStatus).c_str(), coordinate.c_str(), coordinate.c_str());
    std::string text = buffer;
    if (withLength) {
        std::snprintf(
            buffer, sizeof buffer, LookupText(EditText::kLengthAngleStatus).c_str(), coordinate.c_str(), kWidestAngle);
        text += ' ';
        text += buffer;
    }
    frame->LayOutMessageBar(text);
}

void COru4View::ShowCursorValues(const CPoint2D& at, const CPoint2D* from)
{
    CMainFrameInterface* frame = GetMainFrameInterface();
    if (!frame)
        return;
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    if (!from) {
        frame->SetStatusValue(x, y, DBL_MAX, INT_MAX);
        return;
    }
    // The segment from the reference point: its length, and its direction clockwise from straight up.
    const double dx = at.x - from->x;
    const double dy = at.y - from->y;
    // A zero segment reads as the direction of atan2's zero, to the right.
    double angle = 90.0 - std::atan2(dy, dx) * 180.0 / M_PI;
    if (angle < 0)
        angle += 360.0;
    frame->SetStatusValue(x, y, std::hypot(dx, dy), static_cast<int>(std::floor(angle + 0.5)));
}

void COru4View::mouseMoveEvent(QMouseEvent* event)
{
    m_ptMouse = InputPointOf(event->position(), event->modifiers());
    ShowCursorStatus(m_ptMouse);
    ShowPositionStatus(3, event->position().toPoint().x(), event->position().toPoint().y());
    UpdateCrosshair(event->position().toPoint());
    UpdateCursor(event->position().toPoint());
    if (!m_pCreate)
        return;
    const QPointF device = event->position();
    const QRect client = viewport()->rect();
    if (!client.contains(device.toPoint())) {
        // Beyond the window's edge the view scrolls towards the pointer, unless the user turned that off.
        if (CurrentHost().Profile().GetInt(ProfileSection::kOptions, "AutoScroll", 1) != 0) {
            double x = device.x();
            double y = device.y();
            AutoScroll(x, y, false);
        }
        viewport()->update();
        return;
    }
    m_pCreate->DigitizeMovePoint(m_ptMouse, m_nPendingPress, nullptr);
    viewport()->update();
}

void COru4View::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pCreate || m_nPendingPress == 0) {
        m_nPendingPress = 0;
        return;
    }
    const bool left = m_nPendingPress == 1;
    m_nPendingPress = 0;
    const CPoint2D point = InputPointOf(event->position(), event->modifiers());
    const double distance = std::hypot(point.x - m_ptLastInput.x, point.y - m_ptLastInput.y) * m_mapping.Zoom() / 100.0;
    const bool dragged = IsDigitizeDrag(
        left ? DigitizeButton::Left : DigitizeButton::Right, static_cast<unsigned>(m_pressTimer.elapsed()), distance);
    m_nLastPointKind = PressKind(left);
    const bool freehand = m_pCreate->m_nDigitizingState == kFreehandState;
    const int clicked = m_pCreate->DigitizeClick(
        point, m_nLastPointKind, dragged ? 1 : 0, left ? m_mapping.Zoom() : 100, nullptr, nullptr);
    // An object that knows its last point ends its input with that click. A freehand stroke ends with the
    // release too, and is fitted into points as Enter fits it.
    if (clicked == COutlines::kDigitizeComplete) {
        if (!freehand)
            InsertCreatedObject();
        else if (!FinishInput(false))
            viewport()->update();
        return;
    }
    ShowDigitizePrompt();
    viewport()->update();
}

int COru4View::PressKind(bool left) const
{
    return left && !m_bSpaceHeld ? kLeftPressKind : kRightPressKind;
}

void COru4View::keyPressEvent(QKeyEvent* event)
{
    // Any key leaves graphical zoom and the on-screen ruler.
    if (m_bGraphicalZoom || m_bOnScreenRuler) {
        m_bGraphicalZoom = false;
        m_bOnScreenRuler = false;
        InputStateChanged();
    }
    if (event->key() == Qt::Key_Space) {
        // Held while the left button digitizes, the space bar makes curve points.
        m_bSpaceHeld = true;
        return;
    }
    if (m_pCreate && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        FinishInput((event->modifiers() & Qt::ShiftModifier) != 0, (event->modifiers() & Qt::ControlModifier) != 0);
        return;
    }
    if (m_pCreate && event->key() == Qt::Key_Backspace) {
        // One point back; when none is left the input ends and the object goes.
        if (!m_pCreate->DigitizeStepBack(nullptr, nullptr))
            m_pCreate.reset();
        ShowDigitizePrompt();
        viewport()->update();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        CancelInput();
        return;
    }
    if (!m_pCreate && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && EnterWithoutInput(event->modifiers()))
        return;
    if (!m_pCreate && (event->modifiers() & Qt::KeypadModifier)
        && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
        ZoomByKeypad(event->key() == Qt::Key_Plus);
        return;
    }
    if (!m_pCreate && event->key() == Qt::Key_Delete && m_document.GetEditMode() != kInputEditMode) {
        // In the wizard's line step the selected lines go, on their own.
        if (CVectorDigitizingWizard* wizard = Wizard(); wizard && !wizard->IsNotEditingLines()) {
            if (wizard->ApplyEdit(m_selectedPoints)) {
                m_selectedPoints.clear();
                SelectionChanged();
                InvalidateDevice(nullptr);
            }
            return;
        }
        if (DeleteSelectedPoints())
            return;
        m_selectedPoints.clear();
        m_document.DeleteSelection();
        SelectionChanged();
        return;
    }
    if (HandleArrowKey(event, true))
        return;
    QAbstractScrollArea::keyPressEvent(event);
}

void COru4View::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_bSpaceHeld = false;
        return;
    }
    if (HandleArrowKey(event, false))
        return;
    QAbstractScrollArea::keyReleaseEvent(event);
}

bool COru4View::ClosesOutlineToolInput() const
{
    // A hole or an island drawn into a fill, or any outline drawn into a vector fill or an applique, is closed.
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    if (m_nInputKind != InputKind::kOutlineTool || selection.size() != 1)
        return false;
    const int type = selection.front()->ObjectType();
    if (type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kApplique)
        return true;
    const bool takesAreas = type == ObjectTypeCode::kComplexFill || type == ObjectTypeCode::kColumnMatched
        || type == ObjectTypeCode::kColumnFree || type == ObjectTypeCode::kSingleLineColumn
        || type == ObjectTypeCode::kOutlineGroup;
    const int outlineType = const_cast<COru4Doc&>(m_document).GetPrjDefaults().FillOutlineParams.m_nOutlineType;
    return takesAreas && (outlineType == OutlineType::kHole || outlineType == OutlineType::kFill);
}

bool COru4View::FinishInput(bool close, bool ctrl)
{
    if (!m_pCreate)
        return false;
    close = close || ClosesOutlineToolInput();
    if (!m_pCreate->DigitizeComplete(this, m_mapping.Zoom(), nullptr, ctrl ? 1 : 0, close ? 1 : 0)) {
        // The object goes on taking input, perhaps at its next stage: the prompt says what comes next.
        ShowDigitizePrompt();
        viewport()->update();
        return false;
    }
    InsertCreatedObject();
    return true;
}

void COru4View::InsertCreatedObject()
{
    std::unique_ptr<COutlines> object = std::move(m_pCreate);
    if (m_nInputKind == InputKind::kOutlineTool) {
        InsertIntoSelected(std::move(object));
        return;
    }
    // A freehand stroke has become Bezier points.
    if (m_nCreateMode == COru4Doc::kFreeformDigitizing)
        object->m_nDigitizingState = kBezierState;
    object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
    if (std::unique_ptr<COutlines> zone = ZoneFromColumn(*object)) {
        object = std::move(zone);
        object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
    } else if (std::unique_ptr<COutlines> converted = object->ConvertLegacy(&m_document.GetNewObjectDefaults(), 1)) {
        // Objects of the older kinds enter the design in the form that replaces them.
        object = std::move(converted);
    }
    // In Bezier mode the curve points given become Bezier points with handles.
    if (m_nCreateMode == COru4Doc::kBezierDigitizing)
        object->SetDigitizingMode(kBezierState, 0.0, 0);
    object->GenerateStitches(kGenerateAll);
    AddCreatedObject(std::move(object));
    ShowDigitizePrompt();
    viewport()->update();
}

void COru4View::PlaceCrossStitchCanvas(const CPoint2D& point, std::unique_ptr<COutlines> object)
{
    auto* canvas = dynamic_cast<CCrossStitchWalk*>(object.get());
    if (!canvas)
        return;
    // The grid covers the dragged rectangle; a click gives a square grid about the pressed cell.
    double x = 0;
    double y = 0;
    DeviceFromDesign(point, x, y);
    const QRect band = TrackRubberBand(QPoint(static_cast<int>(x), static_cast<int>(y)));
    CRect2D rect(point.x, point.x, point.y, point.y);
    if (!band.isNull()) {
        const CPoint2D a = DesignFromDevice(band.left(), band.top());
        const CPoint2D b = DesignFromDevice(band.left() + band.width(), band.top() + band.height());
        rect = CRect2D(std::min(a.x, b.x), std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.y, b.y));
    }
    PlayPressSound(true);
    canvas->CreateCanvas(rect);
    AddCreatedObject(std::move(object));
    viewport()->update();
}

void COru4View::PlaceApplicationArea(const CPoint2D& point, std::unique_ptr<COutlines> object)
{
    auto* area = dynamic_cast<CApplicationArea*>(object.get());
    if (!area)
        return;
    double x = 0;
    double y = 0;
    DeviceFromDesign(point, x, y);
    const QRect band = TrackRubberBand(QPoint(static_cast<int>(x), static_cast<int>(y)));
    // An area without width or height marks nothing, and Escape gives the drag up.
    if (band.width() <= 0 || band.height() <= 0) {
        viewport()->update();
        return;
    }
    const CPoint2D a = DesignFromDevice(band.left(), band.top());
    const CPoint2D b = DesignFromDevice(band.left() + band.width(), band.top() + band.height());
    area->Point1 = CPoint2D(RoundToInt(std::min(a.x, b.x)), RoundToInt(std::min(a.y, b.y)));
    area->Point2 = CPoint2D(RoundToInt(std::max(a.x, b.x)), RoundToInt(std::max(a.y, b.y)));
    PlayPressSound(true);
    area->CalcWireframeAt(CPoint2D(), kWireframeFinished);
    AddCreatedObject(std::move(object));
    viewport()->update();
}

std::unique_ptr<COutlines> COru4View::ZoneFromColumn(COutlines& object) const
{
    const auto* column = dynamic_cast<const CColumn1*>(&object);
    if (!column || !m_document.HoldsProductData() || m_document.Pictures().empty())
        return nullptr;
    auto zone = std::make_unique<CApplicationArea3D>(&m_document.GetPrjDefaults());
    zone->LowerRail() = object.Rail1Points().Clone();
    zone->UpperRail() = object.Rail2Points().Clone();
    // The surface is rebuilt in the pixels of the picture the rails were drawn on.
    ComputePictureTransforms(*m_document.Pictures().front(), zone->ToPixels, zone->FromPixels);
    return zone;
}

void COru4View::AddCreatedObject(std::unique_ptr<COutlines> object)
{
    CDesign* design = m_document.GetCurrentDesign();
    if (!design)
        design = m_document.GetDesign(m_document.GetDesignCount() - 1);
    if (!design)
        return;
    RememberCreatedValues(*object, m_document.GetPrjDefaults());
    const bool wasModified = m_document.IsModified();
    m_document.BeginUndoAction(kUndoWholeDesignSet);
    COutlines* added = object.get();
    // New objects go before the current object, at the end without one.
    const int before = m_document.GetCurrentObject() ? design->IndexOfChild(m_document.GetCurrentObject()) : -1;
    if (before >= 0)
        design->InsertChild(before, std::move(object));
    else
        design->AddChild(std::move(object));
    m_document.EndUndoAction(false, kInsertObjectCommand, kHintElementInserted);
    // Observers hear the hint from the undo step; the view draws the new object's place.
    InvalidateObject(added, ObjectChange::Added, true);
    FollowUpCreatedObject(added, wasModified);
}

void COru4View::FollowUpCreatedObject(COutlines* object, bool wasModified)
{
    constexpr int kEditModeEdit = 1;
    constexpr int kEditModeDirection = 7;
    constexpr int kHintLetteringSelected = 45310;
    const int type = object->ObjectType();
    if (type == ObjectTypeCode::kLettering) {
        m_document.Selection().assign(1, object);
        m_document.SetEditMode(kEditModeEdit);
        m_document.UpdateViews(this, kHintLetteringSelected);
        SelectionChanged();
        // The text of a new lettering is given on its page, once the press that placed it is over; a lettering
        // left without letters is taken back with its insertion, which leaves nothing to redo or save.
        QTimer::singleShot(0, this, [this, object, wasModified] {
            const auto isTheLettering = [&] {
                const std::vector<COutlines*>& selection = m_document.Selection();
                return selection.size() == 1 && selection.front() == object;
            };
            if (!isTheLettering())
                return;
            OpenToolPages(static_cast<int>(CommandId::InsertLettering), m_document, window());
            if (isTheLettering() && object->GetLetterCount() == 0) {
                m_document.WithdrawLastStep(wasModified);
                SelectionChanged();
            }
        });
        return;
    }
    // A new cross-stitch grid is selected for painting at once.
    if (type == ObjectTypeCode::kCrossStitchWalk) {
        m_document.Selection().assign(1, object);
        m_document.SetEditMode(kEditModeEdit);
        m_document.UpdateViews(this, kHintSelectionChanged);
        SelectionChanged();
        return;
    }
    // Edit Mode selects the object that input finished last.
    m_document.SetLastCreatedObject(object);
    if (type == ObjectTypeCode::kColumnFree) {
        // A two-rail column leads on into its stitch directions; the middle button or Enter moves on to the next
        // column.
        m_document.Selection().assign(1, object);
        m_document.SetEditMode(kEditModeDirection);
        m_nToolStep = 0;
        m_bGuidedInput = true;
        m_document.UpdateViews(this, kHintSelectionChanged);
        SelectionChanged();
    }
}

void COru4View::DrawDigitizeFeedback(QPainter& painter)
{
    if (!m_pCreate)
        return;
    QtSurface surface;
    surface.Begin(painter, m_picture);
    ApplyDesignTransform(surface);
    surface.SetBrush(Brush{kWhite, BrushStyle::Hollow});
    surface.SetRasterMode(RasterMode::Copy);
    surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
    // The object shows what was given so far; its last point follows the mouse.
    if (m_pCreate->GetEdgeTracer())
        m_pCreate->DrawEdgeTrace(surface, m_mapping.Zoom());
    else
        m_pCreate->DrawRubberBand(surface, m_ptMouse, m_mapping.Zoom());
    surface.End();
}

} // namespace corvantia
