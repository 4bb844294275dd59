/*
 * Turns key presses into changes of the selection, the zoom and the edit state. A held arrow nudge
 * spans several events: HandleArrowKey works out the step, MoveSelectionByKey opens an undo action
 * on the first press and gathers the movement in m_nudge, and the key's release lets CommitNudge
 * apply it and close the action. Without a nudge the arrows walk to another stitch, point or
 * object instead. The remaining methods give up input, advance a guided tool and change the zoom
 * or bore size, and each decides by the document's edit mode.
 */
#include "app/view/CrosshairCursor.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/editing/RectTrackerExt.h"
#include "objects/fills/CmplxFill.h"
#include "objects/runs/CrossStitchCells.h"
#include "platform/host/Prompts.h"
#include "stitches/points/DigitizePointList.h"
#include "styles/PrjDefaults.h"

#include <QCursor>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// One keypad plus or minus grows or shrinks the bore holes being input by this factor.
constexpr double kBoreSizeStep = 1.1;
/// The steps of one arrow press in design units: plain, with Alt, with Ctrl.
constexpr int kPlainStep = 1;
constexpr int kAltStep = 10;
constexpr int kCtrlStep = 100;
constexpr int kHintSelection = 45313;
constexpr int kHintOutlinesChanged = 45303;
constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;
// Edit modes as the document's GetEditMode returns them and SetEditMode takes them.
constexpr int kEditModeInput = 0;
constexpr int kEditModeEdit = 1;
constexpr int kEditModeExpanded = 3;
constexpr int kEditModeLetters = 4;
constexpr int kEditModeDirections = 7;
constexpr int kEditModeSplices = 12;
constexpr int kInputModeSelect = 0x20000001;
constexpr int kInputModeCustomShape = 0x20000040;
/// The stitch-edit state of an object whose stitches were moved one by one.
constexpr int kStitchesEditedByHand = 1;

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

// Returns whether the key was used up. While an object is being created in m_pCreate, arrows are
// declined and left to the caller.
bool COru4View::HandleArrowKey(QKeyEvent* event, bool down)
{
    if (!IsArrow(event->key()) || m_pCreate)
        return false;
    // Auto-repeat can send a release before each repeated press. Swallowing these keeps one nudge,
    // and so one undo step, open until the key is really let go.
    if (!down && event->isAutoRepeat())
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl wins over Alt when both are held. An event that stands for 3 presses with Ctrl ends as
    // a movement of 3 * 100 = 300 units.
    const int step = modifiers & Qt::ControlModifier ? kCtrlStep : modifiers & Qt::AltModifier ? kAltStep : kPlainStep;
    MoveSelectionByKey(event->key(), std::max(1, event->count()), step, down, (modifiers & Qt::ShiftModifier) != 0);
    return true;
}

// Returns the object whose picked point or stitch is to move alone. Null means that the selected
// objects move as a whole. Picked points come before picked stitches.
COutlines* COru4View::NudgedObject() const
{
    auto& document = const_cast<COru4Doc&>(m_document);
    const std::vector<COutlines*>& selection = document.Selection();
    if (selection.size() != 1)
        return nullptr;
    COutlines* object = selection.front();
    if (!m_selectedPoints.empty())
        return object;
    const bool stitches
        = object->ObjectType() == ObjectTypeCode::kExpandedStitches || document.GetEditMode() == kEditModeExpanded;
    return stitches && !document.SelectedStitches().empty() ? object : nullptr;
}

// A press with Shift starts or continues a nudge, a release commits it, and a press without Shift
// steps the selection. Once a nudge runs, further presses add to it even if Shift was let go
// meanwhile.
void COru4View::MoveSelectionByKey(int key, int repeat, int step, bool down, bool shift)
{
    std::vector<COutlines*>& selection = m_document.Selection();
    if (selection.empty() && !m_document.IsProjectSelected())
        return;
    const double a = static_cast<double>(repeat) * step;
    if (shift || !down || m_nudge.inProgress) {
        if (!down) {
            // The release of a press that merely stepped the selection has no nudge to commit.
            if (m_nudge.inProgress)
                CommitNudge();
            return;
        }
        // The first press opens the undo action before anything moves, so that the state before
        // the whole nudge is the one to return to. CommitNudge closes it.
        if (!m_nudge.inProgress) {
            m_nudge = NudgeState{};
            m_nudge.inProgress = true;
            m_document.BeginUndoAction(m_document.IsProjectSelected() ? ActionMode::Project : ActionMode::Objects);
            m_nudge.object = NudgedObject();
            UpdateTracker();
        }
        CPoint2D offset;
        switch (key) {
        case Qt::Key_Left:
            offset = {-a, 0};
            break;
        case Qt::Key_Right:
            offset = {a, 0};
            break;
        case Qt::Key_Up:
            offset = {0, a};
            break;
        // HandleArrowKey lets no key but the four arrows through, so this case is Down. Design y
        // runs upward, hence the negative sign.
        default:
            offset = {0, -a};
            break;
        }
        if (m_nudge.object && !m_selectedPoints.empty()) {
            // The first selected point moves from where the previous press left it, onto whole units.
            DigitizePoint* point = m_selectedPoints.front();
            // Both axes are rounded, with halves going up. A point at (10.4, 3.6) moved right by 1
            // lands on (11, 4), so the first press can also shift the axis that was not asked for.
            const CPoint2D target(
                std::floor(point->GetPoint().x + offset.x + 0.5), std::floor(point->GetPoint().y + offset.y + 0.5));
            m_nudge.object->OffsetPoint(point, target.x - point->GetPoint().x, target.y - point->GetPoint().y);
            // Just the wireframe follows each press; the stitches wait for CommitNudge.
            m_nudge.object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
        } else if (m_nudge.object) {
            // The current stitch moves on its own; the object keeps it as edited by hand.
            CExpandedPoint* stitch = m_document.SelectedStitches().front();
            const CPoint2D at = stitch->GetPoint2D();
            stitch->SetPoint2D(CPoint2D(std::floor(at.x + offset.x + 0.5), std::floor(at.y + offset.y + 0.5)));
            // A state other than 0 is kept as it is; this mark is set where none was there before.
            if (COutlineEdit::KeepsEditedStitches(m_nudge.object->ObjectType())
                && m_nudge.object->HasArchiveContext() == 0)
                m_nudge.object->SetArchiveContext(kStitchesEditedByHand);
        } else {
            // Whole objects stay where they are until the release and the offsets add up: three
            // presses to the right with Alt make (30, 0).
            m_nudge.offset = m_nudge.offset + offset;
        }
        viewport()->update();
        return;
    }

    // Without Shift the arrows step through the stitches or the points of the object, or to the neighbouring
    // object.
    if (selection.size() != 1)
        return;
    COutlines* object = selection.front();
    // Right and Down go forward, Left and Up go back.
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    const bool stitchEditing
        = object->ObjectType() == ObjectTypeCode::kExpandedStitches || m_document.GetEditMode() == kEditModeExpanded;
    if (stitchEditing && (!m_document.SelectedStitches().empty() || !m_document.CurrentStitches().empty())) {
        if (StepCurrentStitch(*object, static_cast<int>(a), forward)) {
            // Every view, this one too, moves its current-stitch marker and highlight to the new stitch.
            m_document.UpdateViews(nullptr, HintStitchesSelected, object);
            SelectionChanged();
        }
        return;
    }
    if (!m_selectedPoints.empty() && object->PointEditor()) {
        // The step stays within the part that holds the first picked point and does not run on
        // into the next part.
        for (const COutlineEdit::EditablePart& part : object->PointEditor()->EditableParts()) {
            const int index = part.points->IndexOf(m_selectedPoints.front());
            if (index < 0)
                continue;
            const int count = static_cast<int>(part.points->size());
            // The point was found, so the part has at least one point and the clamp range is
            // valid. From index 2 of 5 points, a step of 10 forward stops at index 4.
            const int next = std::clamp(index + (forward ? static_cast<int>(a) : -static_cast<int>(a)), 0, count - 1);
            if (next != index) {
                m_selectedPoints.assign(1, (*part.points)[static_cast<std::size_t>(next)]);
                // Every view, this one too, moves its marks and highlight to the newly picked point.
                m_document.UpdateViews(nullptr, HintStitchesSelected, object);
            }
            return;
        }
        return;
    }
    // Stepping between objects goes one neighbour per press; the repeat count and the step size
    // play no part here.
    CDesign* design = m_document.FindContainingDesign(object);
    if (!design)
        return;
    OutlineList siblings;
    for (const auto& child : design->Children())
        siblings.push_back(child.get());
    if (!COutlines::StepSelection(selection, siblings, forward))
        return;
    // The picked points and stitches belong to the object just left, so they go before the views
    // hear of the new selection.
    m_selectedPoints.clear();
    m_document.SelectedStitches().clear();
    m_document.CurrentStitches().clear();
    m_document.UpdateViews(this, kHintSelection);
    SelectionChanged();
}

// Moves the current stitch and returns whether it changed. If stitches are marked, the walk visits
// those alone, one per call, and count is ignored; otherwise it moves by count along the whole
// array.
bool COru4View::StepCurrentStitch(COutlines& object, int count, bool forward)
{
    std::vector<CExpandedPoint*>& current = m_document.SelectedStitches();
    const std::vector<CExpandedPoint*>& marked = m_document.CurrentStitches();
    StitchArray& stitches = object.Stitches();
    if (stitches.empty())
        return false;
    // Picked stitches are pointers into the object's stitch array, so they are matched by address.
    // A pointer from elsewhere gives -1.
    const auto indexOf = [&stitches](const CExpandedPoint* stitch) {
        for (std::size_t i = 0; i < stitches.size(); ++i)
            if (&stitches[i] == stitch)
                return static_cast<int>(i);
        return -1;
    };
    const int from = current.empty() ? -1 : indexOf(current.front());
    if (!marked.empty()) {
        // The current stitch goes on to the next or previous marked stitch in sewing order.
        std::vector<int> order;
        for (const CExpandedPoint* stitch : marked)
            if (const int i = indexOf(stitch); i >= 0)
                order.push_back(i);
        // The marks may come in any order, and the binary searches below need them ascending.
        std::sort(order.begin(), order.end());
        int target = -1;
        if (forward) {
            // With marks at 2, 5 and 9 and the current stitch at 5, forward gives 9. With no
            // current stitch, from is -1 and the first mark is taken.
            const auto next = std::upper_bound(order.begin(), order.end(), from);
            target = next != order.end() ? *next : -1;
        } else {
            // The same marks give 2 going back from 5. Without a current stitch there is nothing
            // to go back from, and the call returns false.
            const auto next = std::lower_bound(order.begin(), order.end(), from);
            target = next != order.begin() && from >= 0 ? *(next - 1) : -1;
        }
        if (target < 0)
            return false;
        current.assign(1, &stitches[static_cast<std::size_t>(target)]);
        return true;
    }
    const int last = static_cast<int>(stitches.size()) - 1;
    // Without a current stitch the walk starts just outside the array: among 5 stitches, one step
    // forward from -1 reaches 0 and one step back from 5 reaches 4.
    const int start = from < 0 ? (forward ? -1 : last + 1) : from;
    const int target = std::clamp(start + (forward ? count : -count), 0, last);
    if (target == from)
        return false;
    current.assign(1, &stitches[static_cast<std::size_t>(target)]);
    return true;
}

// Takes back each pending state in turn and notes in changed whether the other views and the
// panels have to be told.
void COru4View::CancelInput()
{
    bool changed = false;
    // While the ruler or the graphical zoom is on, the object being created survives: this call
    // ends those, and a further call gives up the object.
    if (m_pCreate && !m_bOnScreenRuler && !m_bGraphicalZoom) {
        m_pCreate.reset();
        changed = true;
    }
    // Point, stitch and direction editing return to editing objects; a lettering shown on its own keeps its
    // letters picked.
    const int mode = m_document.GetEditMode();
    if (mode == kEditModeEdit || mode == kEditModeExpanded || mode == kEditModeDirections) {
        const std::vector<COutlines*>& selection = m_document.Selection();
        const bool lettering = selection.size() == 1 && selection.front()->ObjectType() == ObjectTypeCode::kLettering;
        const int target = lettering ? kEditModeLetters : kEditModeEdit;
        // In plain object editing with no lettering selected, mode and target are equal and
        // nothing is cleared.
        if (mode != target) {
            m_document.SelectedStitches().clear();
            m_document.CurrentStitches().clear();
            m_document.SetEditMode(target);
            changed = true;
        }
    } else if (mode != kEditModeInput) {
        m_document.EnterEditMode();
        changed = true;
    }
    if (m_bOnScreenRuler) {
        m_bOnScreenRuler = false;
        changed = true;
    }
    if (m_bGraphicalZoom) {
        m_bGraphicalZoom = false;
        changed = true;
    }
    if (m_nInputMode == kInputModeCustomShape) {
        m_nInputMode = kInputModeSelect;
        changed = true;
    }
    if (!m_selectedPoints.empty()) {
        m_selectedPoints.clear();
        changed = true;
    }
    viewport()->update();
    if (!changed)
        return;
    m_document.UpdateViews(this, kHintSelection);
    SelectionChanged();
}

// Returns true just for an advanced guided input. Resetting directions or generating cells still
// returns false, so the caller must not read false as nothing done.
bool COru4View::EnterWithoutInput(Qt::KeyboardModifiers modifiers)
{
    const int mode = m_document.GetEditMode();
    if (m_nInputKind == InputKind::kOutlineTool
        || (m_bGuidedInput && (mode == kEditModeDirections || mode == kEditModeSplices))) {
        AdvanceGuidedInput();
        return true;
    }
    const std::vector<COutlines*>& selection = m_document.Selection();
    if (selection.empty())
        return false;
    // Ctrl with a directed fill goes first; the pending cells are looked at when that case does
    // not hold, and then for the first selected object alone.
    if (COutlines* fill = m_document.SelectedDirectedFill(); fill && (modifiers & Qt::ControlModifier)) {
        if (m_document.ResetFillDirections(*fill))
            SelectionChanged();
    } else if (COutlines* first = selection.front(); CrossStitchCells().CellsPending(*first)) {
        if (CrossStitchCells().GenerateCells(*first))
            m_document.UpdateViews(nullptr, kHintOutlinesChanged);
    }
    return false;
}

void COru4View::ZoomByKeypad(bool in)
{
    if (m_document.GetEditMode() != kEditModeInput)
        return;
    if (m_nInputKind == InputKind::kBore) {
        // The crosshair shows the new size where it stands.
        if (m_pCrosshair)
            m_pCrosshair->Erase();
        // This is a reference into the project defaults, so the new size is stored there at once.
        // A width of 10 grows to 11 and shrinks back to 10.
        double& width = m_document.GetPrjDefaults().FunctionWidth;
        width = in ? width * kBoreSizeStep : width / kBoreSizeStep;
        if (m_pCrosshair)
            m_pCrosshair->DrawAt(m_pCrosshair->GetPosition());
        m_document.UpdateViews(nullptr, HintSelectionChanged);
        return;
    }
    // The zoom centres on the mouse, or on the middle of the view when the mouse is outside it.
    QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(at))
        at = viewport()->rect().center();
    ZoomAbout(at, in ? 1 : -1);
}

// Applies a finished nudge and closes the undo action that MoveSelectionByKey opened. It expects
// m_nudge to be in progress.
void COru4View::CommitNudge()
{
    {
        WaitCursor wait;
        if (!m_nudge.object) {
            for (COutlines* object : m_document.Selection()) {
                object->Move(m_nudge.offset.x, m_nudge.offset.y);
                object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
                // Objects with a stitch-editing state keep their stitches as they are instead of
                // having them generated anew.
                if (object->GetEditingStitches() == 0)
                    object->GenerateStitches(kGenerateAll);
            }
        } else if (m_document.GetEditMode() != kEditModeExpanded && m_nudge.object->HasEditableOutline(false)) {
            // A nudged point of stitches edited by hand lays them out again only once the user let the edits go.
            m_nudge.object->GenerateStitches(kGenerateAll);
        }
    }
    // Read before m_nudge is reset. A whole selection moved 10 right and 10 left again has a zero
    // offset, so its action closes as unchanged; a nudged point or stitch counts as moved.
    const bool moved = m_nudge.object || m_nudge.offset.x != 0 || m_nudge.offset.y != 0;
    m_nudge = NudgeState{};
    m_document.EndUndoAction(!moved, CRectTrackerExt::kTextMove, kHintOutlinesChanged);
    SelectionChanged();
}

} // namespace corvantia
