/*
 * Carries out the commands that work on the selected objects: showing and hiding, splitting,
 * stitch types, direction and splice lines, and deleting points. Commands that change objects
 * mostly open an undo action, make the change, close the action with a hint for the views and then
 * report the new selection state. The Can and State methods answer whether a command applies and
 * how it shows, without changing anything. Picked points are pointers into the objects, so
 * commands that rebuild or replace an outline drop them afterwards.
 */
#include "app/view/Oru4View.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/special/NextOrigin.h"

#include "app/view/InputKinds.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace corvantia {

namespace {

constexpr int kHintSelection = 45313;
constexpr int kHintRepaintAll = 45307;
constexpr int kEditModeInput = 0;
constexpr int kEditModeEdit = 1;
// The command numbers are handed to EndUndoAction along with a hint that tells the views what to
// redraw.
constexpr int kToggleStitchesCommand = 33619;
constexpr int kToggleExpandedPointsCommand = 46455;
/// The undo step of deleted points is named as the deletion of objects; its hint redraws the changed outlines.
constexpr int kDeletePointsText = 33016;
constexpr int kHintPointsDeleted = 45303;
constexpr int kSplitElementCommand = 33474;
constexpr int kHintColumnRestitched = 45303;
constexpr int kGenerateAll = 1;
/// The hints of a split: the object was opened in place, or a second object was inserted after it.
constexpr int kHintSplitInPlace = 45303;
constexpr int kHintSplitInserted = 45309;
constexpr int kEditModeExpanded = 3;
constexpr int kEditModeDecorativeHandles = 4;
constexpr int kEditModeDirections = 7;
constexpr int kWizardLineStep = 5;
constexpr int kEditModeSplices = 12;
constexpr int kEditModeEntryExit = 13;
constexpr int kEditModeOutlineInsertion = 14;
constexpr int kHintObjectsChanged = 45303;
/// A point-pair column that loses its direction lines becomes a two-rail column, recorded as a change of type.
constexpr int kHintDesignChanged = 45204;
constexpr int kChangeTypeCommand = 33539;
/// A point-pair column needs this many points to become a two-rail column.
constexpr int kColumnPointsToConvert = 3;
constexpr int kWireframeFinished = 4;
/// The summary of a selection's stitches-shown flags when they differ, and before any was seen.
constexpr int kMixed = 2;
constexpr int kNoneSeen = -1;

/// Calls the visitor for the object and, inside nested designs, for their members.
template <class Visit> void VisitSelected(COutlines* object, Visit& visit)
{
    // The design itself is not visited, just what it holds, so an empty design contributes
    // nothing. The visitor travels by reference and can gather a result over the whole tree.
    if (object->ObjectType() == ObjectTypeCode::kDesign) {
        for (const auto& child : static_cast<CDesign*>(object)->Children())
            VisitSelected(child.get(), visit);
        return;
    }
    visit(object);
}

/// The design whose own children hold the object, looking into nested designs; null when none does.
CDesign* DirectHolder(CDesign& design, const COutlines* object)
{
    // Inserting or replacing needs an index among the direct children, which the outer design
    // cannot give for an object in a nested one.
    if (design.IndexOfChild(object) >= 0)
        return &design;
    for (const auto& child : design.Children())
        if (auto* nested = dynamic_cast<CDesign*>(child.get()))
            if (CDesign* holder = DirectHolder(*nested, object))
                return holder;
    return nullptr;
}

} // namespace

COutlines* COru4View::SelectedColumn() const
{
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    return selection.size() == 1 && selection.front()->IsColumnObject() ? selection.front() : nullptr;
}

// True while column objects are being input; ColumnStitchTypeState then reports the defaults
// instead of the selection.
bool COru4View::InputsColumns() const
{
    const int kind = GetInputKind();
    return m_document.GetEditMode() == kEditModeInput
        && (kind == InputKind::kColumn1 || kind == InputKind::kColumn2 || kind == InputKind::kSinglelineCentre
            || kind == InputKind::kSinglelineLeft || kind == InputKind::kSinglelineRight);
}

// Sets the type for columns still to be made and, if one column is selected, for that one too. The
// default changes even without a selected column, and outside the undo action.
void COru4View::SetColumnStitchType(int type)
{
    m_document.GetPrjDefaults().StitchParams.m_nStitchKind = type;
    COutlines* column = SelectedColumn();
    if (!column)
        return;
    m_document.BeginUndoAction(ActionMode::Objects);
    column->StitchParam().m_nStitchKind = type;
    column->GenerateStitches(kGenerateAll);
    m_document.EndUndoAction(false, 0, kHintColumnRestitched);
    SelectionChanged();
}

// Returns 1 if the type is in use, 0 if another is, and -1 if there is neither column input nor a
// single selected column.
int COru4View::ColumnStitchTypeState(int type) const
{
    if (InputsColumns())
        return const_cast<COru4Doc&>(m_document).GetPrjDefaults().StitchParams.m_nStitchKind == type ? 1 : 0;
    if (const COutlines* column = SelectedColumn())
        return column->StitchParam().m_nStitchKind == type ? 1 : 0;
    return -1;
}

bool COru4View::CanSplitElement() const
{
    return m_document.Selection().size() == 1 && !m_selectedPoints.empty();
}

// Cuts the selected object at the picked points and returns whether it was cut. The object keeps
// its place, and a second part, if one results, is inserted right behind it.
bool COru4View::SplitElement()
{
    const std::vector<COutlines*>& selection = m_document.Selection();
    if (selection.size() != 1)
        return false;
    COutlines* object = selection.front();
    CDesign* top = m_document.FindContainingDesign(object);
    // The second part has to go into the design that directly holds the object, which may lie
    // inside the one found here.
    CDesign* holder = top ? DirectHolder(*top, object) : nullptr;
    if (!holder)
        return false;
    m_document.BeginUndoAction(ActionMode::Objects);
    COutlines::SplitResult result = object->SplitAtSelection(m_selectedPoints);
    // No object in the result means that no cut was possible. The action is closed as unchanged,
    // and the points stay picked.
    if (!result.object) {
        m_document.EndUndoAction(true, kSplitElementCommand);
        viewport()->update();
        return false;
    }
    // The points named the place of the cut; they do not stay selected in either part.
    m_selectedPoints.clear();
    int hint = kHintSplitInPlace;
    if (result.created) {
        // If the object stands at index 3, the new part goes to 4 and whatever followed moves up
        // by one.
        holder->InsertChild(holder->IndexOfChild(object) + 1, std::move(result.created));
        hint = kHintSplitInserted;
    }
    m_document.EndUndoAction(false, kSplitElementCommand, hint);
    SelectionChanged();
    return true;
}

// A negative state asks for a toggle worked out from the selection, while 0 or 1 is written as
// given. With queryOnly nothing is written and the state that would be set is returned. An empty
// selection toggles to 0.
int COru4View::ToggleSelectionVisibility(int state, bool queryOnly)
{
    int summary = kNoneSeen;
    auto read = [&summary](COutlines* object) {
        const int shown = object->m_bShowStitches ? 1 : 0;
        // Flags 1, 1, 0, 1 give 1, 1, 2, 2: once mixed, the summary equals neither flag value
        // again and stays mixed.
        summary = summary == kNoneSeen || summary == shown ? shown : kMixed;
    };
    for (COutlines* object : m_document.Selection())
        VisitSelected(object, read);
    // A mixed or all-shown selection is hidden, an all-hidden one shown.
    if (state < 0)
        state = summary == 0 ? 1 : 0;
    if (queryOnly)
        return state;
    auto write = [state](COutlines* object) { object->m_bShowStitches = state; };
    for (COutlines* object : m_document.Selection())
        VisitSelected(object, write);
    return state;
}

// What is toggled depends on the design mode, and the whole runs in one undo step for the project.
void COru4View::ToggleStitches()
{
    m_document.BeginUndoAction(ActionMode::Project);
    switch (m_document.GetDesignMode()) {
    case COru4Doc::DesignModeProject:
        // With nothing selected nothing is toggled: new objects show their stitches as the last object of the
        // last design does.
        for (const auto& design : m_document.Designs())
            if (const COutlines* last = design->GetLastChild())
                m_document.SetStitchesShownDefault(last->m_bShowStitches != 0);
        break;
    case COru4Doc::DesignModeGroup:
        ToggleSelectionVisibility(-1, false);
        // Read after the toggle, so that if the last object was among those toggled, new objects
        // take over its new flag.
        if (const CDesign* design = m_document.GetCurrentDesign())
            if (const COutlines* last = design->GetLastChild())
                m_document.SetStitchesShownDefault(last->m_bShowStitches != 0);
        break;
    case COru4Doc::DesignModeSelection:
        ToggleSelectionVisibility(-1, false);
        break;
    default:
        // Selected pictures have no stitches to show or hide.
        break;
    }
    m_document.EndUndoAction(false, kToggleStitchesCommand, kHintRepaintAll);
    InvalidateDevice(nullptr);
}

// Returns -1 if there is no object to ask, 0 if at least one hides its points and 1 if all show
// them. Objects in nested designs count one by one.
int COru4View::SelectionExpandedPointsState() const
{
    bool anyHidden = false;
    bool any = false;
    auto read = [&](COutlines* object) {
        any = true;
        anyHidden = anyHidden || object->m_bShowExpandedPoints == 0;
    };
    for (COutlines* object : m_document.Selection())
        VisitSelected(object, read);
    return !any ? -1 : anyHidden ? 0 : 1;
}

void COru4View::ToggleExpandedPoints()
{
    const int state = SelectionExpandedPointsState();
    // With nothing to toggle it returns before an undo action is opened.
    if (state < 0)
        return;
    // Any object without its points shown makes all show them; otherwise all hide them.
    const int shown = state == 0 ? 1 : 0;
    m_document.BeginUndoAction(ActionMode::Objects);
    auto write = [shown](COutlines* object) { object->m_bShowExpandedPoints = shown; };
    for (COutlines* object : m_document.Selection())
        VisitSelected(object, write);
    m_document.EndUndoAction(false, kToggleExpandedPointsCommand, kHintRepaintAll);
    InvalidateDevice(nullptr);
}

// Looks for the next or previous object under the last cursor position and selects it instead of
// the present one. The walk goes from the selected object to the end of its design and on through
// the following designs, and does not wrap round.
bool COru4View::SelectNextUnderCursor(bool forward)
{
    std::vector<COutlines*>& selection = m_document.Selection();
    // The search starts from one selected object and needs a cursor position that has been
    // recorded.
    if (selection.size() != 1 || !m_bHasLastCursor)
        return false;
    COutlines* selected = selection.front();
    const auto& designs = m_document.Designs();
    const int count = static_cast<int>(designs.size());
    CDesign* holder = m_document.FindContainingDesign(selected);
    // If no design holds the object, the walk starts at the first design going forward or the last
    // going back.
    const int start = holder ? m_document.IndexOfDesign(holder) : (forward ? 0 : count - 1);
    COutlines* found = nullptr;
    bool walked = false;
    for (int d = start; d >= 0 && d < count && !found; d += forward ? 1 : -1) {
        CDesign* design = designs[static_cast<std::size_t>(d)].get();
        const int children = design->GetChildCount();
        const int at = design->IndexOfChild(selected);
        // In the selected object's design the walk starts beside it: from index 3 it goes to 4 or
        // 2. A design without the object as a direct child is entered at its near end, so one with
        // 6 children starts at 0 or 5.
        int i = at >= 0 ? at + (forward ? 1 : -1) : (forward ? 0 : children - 1);
        for (; i >= 0 && i < children; i += forward ? 1 : -1) {
            if (!walked) {
                // The point and stitch selections go as soon as the walk reaches an object.
                m_selectedPoints.clear();
                m_document.SelectedStitches().clear();
                walked = true;
            }
            COutlines* object = design->GetChild(i);
            if (!object->m_bHidden && object->HitTestPoint(m_ptLastCursor)) {
                found = object;
                break;
            }
        }
    }
    // Input mode is left even if no object was found.
    if (m_document.GetEditMode() == kEditModeInput)
        m_document.SetEditMode(kEditModeEdit);
    if (!found)
        return false;
    // The selection is changed in place through the document's own list, before the views are
    // told.
    selection.assign(1, found);
    m_document.UpdateViews(this, kHintSelection);
    SelectionChanged();
    return true;
}

// Sets the stitches-shown flag on the direct children of each vector design; other designs are
// left alone.
void COru4View::SetVectorsShown(bool shown)
{
    m_document.BeginUndoAction(ActionMode::Project);
    for (const auto& design : m_document.Designs())
        if (design->GetDesignType() == DesignType::Vector)
            for (const auto& child : design->Children())
                child->m_bShowStitches = shown ? 1 : 0;
    m_document.EndUndoAction(false, 0, kHintRepaintAll);
    InvalidateDevice(nullptr);
    InputStateChanged();
}

// Asks whether at least one vector object has the given state. With mixed objects both true and
// false are answered with true, and without vector objects neither is.
bool COru4View::HasVectorObjectsShown(bool shown) const
{
    for (const auto& design : m_document.Designs())
        if (design->GetDesignType() == DesignType::Vector)
            for (const auto& child : design->Children())
                if ((child->m_bShowStitches != 0) == shown)
                    return true;
    return false;
}

namespace {

/// The one selected object while the document edits objects, their directions or their splices; null otherwise.
COutlines* SingleEditedObject(const COru4Doc& document)
{
    const int mode = document.GetEditMode();
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(document).Selection();
    // Both conditions have to hold: one selected object, and one of the three modes in which its
    // lines can be worked on.
    if (selection.size() != 1 || !(mode == kEditModeEdit || mode == kEditModeDirections || mode == kEditModeSplices))
        return nullptr;
    return selection.front();
}

} // namespace

// Choosing the mode that is already active goes back to object editing, so the same command
// switches it on and off.
void COru4View::ToggleLineEditing(int editMode)
{
    // An outline tool left half done is ended first, with its step count back at 0.
    if (m_nInputKind == InputKind::kOutlineTool) {
        m_nInputKind = InputKind::kNone;
        m_nToolStep = 0;
    }
    if (m_document.GetEditMode() == editMode) {
        m_document.SetEditMode(kEditModeEdit);
    } else {
        // An object being digitized is given up: presses now edit the lines of the selection. Leaving input, the
        // views redraw the start marker's place once more.
        m_pCreate.reset();
        // The hint goes out before the mode changes, because OnStartPointMoved does nothing once
        // the document has left input mode.
        if (m_document.GetEditMode() == kEditModeInput)
            m_document.UpdateViews(nullptr, HintStartPointMoved);
        m_document.SetEditMode(editMode);
    }
    m_bOnScreenRuler = false;
    m_document.UpdateViews(this, kHintSelection);
    SelectionChanged();
}

// Switches stitch editing on or off. Leaving is possible at any time; entering needs one selected
// object with stitches.
void COru4View::ToggleExpandedEditing()
{
    const bool leaving = m_document.GetEditMode() == kEditModeExpanded;
    if (!leaving && !CanEditStitches())
        return;
    if (m_nInputKind == InputKind::kOutlineTool) {
        m_nInputKind = InputKind::kNone;
        m_nToolStep = 0;
    }
    m_pCreate.reset();
    // Points and stitches are marked apart: what one mode marked means nothing in the other.
    m_selectedPoints.clear();
    m_document.SelectedStitches().clear();
    m_document.CurrentStitches().clear();
    m_document.SetEditMode(leaving ? kEditModeEdit : kEditModeExpanded);
    m_bOnScreenRuler = false;
    m_document.UpdateViews(this, kHintSelection);
    SelectionChanged();
}

// Leaving stitch editing goes through the toggle, so that the marked stitches are dropped on the
// way.
void COru4View::StartWireframeEditing()
{
    if (m_document.GetEditMode() == kEditModeExpanded)
        ToggleExpandedEditing();
    else
        StartEditMode();
}

bool COru4View::CanEditStitches() const
{
    const int mode = m_document.GetEditMode();
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    return mode != kEditModeInput && selection.size() == 1 && !selection.front()->Stitches().empty();
}

// In the wizard's line step neither the selection nor the edit mode matters. Otherwise it takes
// one column or fill and one of the listed modes, which leave out input and stitch editing.
bool COru4View::CanEditDirections() const
{
    // The wizard's line step draws its lines over every fill of the colour.
    if (m_document.GetVectorWizardState() == kWizardLineStep)
        return true;
    constexpr int kModes[] = {kEditModeEdit, kEditModeDecorativeHandles, kEditModeDirections, kEditModeSplices,
        kEditModeEntryExit, kEditModeOutlineInsertion};
    const int mode = m_document.GetEditMode();
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    return selection.size() == 1 && selection.front()->IsColumnOrFill()
        && std::find(std::begin(kModes), std::end(kModes), mode) != std::end(kModes);
}

// Stricter than CanEditDirections: splices belong to outline groups, so columns do not qualify,
// and mode 4 is not accepted.
bool COru4View::CanEditSplices() const
{
    // The wizard's line step draws its lines over every fill of the colour.
    if (m_document.GetVectorWizardState() == kWizardLineStep)
        return true;
    constexpr int kModes[]
        = {kEditModeEdit, kEditModeDirections, kEditModeSplices, kEditModeEntryExit, kEditModeOutlineInsertion};
    const int mode = m_document.GetEditMode();
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    return selection.size() == 1 && dynamic_cast<COutlineGroup*>(selection.front()) != nullptr
        && std::find(std::begin(kModes), std::end(kModes), mode) != std::end(kModes);
}

bool COru4View::CanClearDirectionLines() const
{
    const COutlines* object = SingleEditedObject(m_document);
    return object && object->IsColumnOrFill();
}

bool COru4View::CanClearSpliceLines() const
{
    // A dynamic_cast of null gives null, so having no single edited object needs no test of its
    // own.
    return dynamic_cast<COutlineGroup*>(SingleEditedObject(m_document)) != nullptr;
}

// What clearing means depends on the object: an outline group drops its lines, a point-pair column
// is replaced by a two-rail one, and other columns have their stitches made anew. Any other object
// is left untouched, picked points included.
void COru4View::ClearDirectionLines()
{
    const std::vector<COutlines*>& selection = m_document.Selection();
    if (selection.size() != 1)
        return;
    COutlines* object = selection.front();
    if (auto* group = dynamic_cast<COutlineGroup*>(object)) {
        m_document.BeginUndoAction(ActionMode::Objects);
        group->ClearDirectionLines();
        m_document.EndUndoAction(false, 0, kHintObjectsChanged);
    } else if (object->ObjectType() == InputKind::kColumn1) {
        // The pairs of a point-pair column are its directions: without them it is a two-rail column.
        CDesign* top = m_document.FindContainingDesign(object);
        CDesign* holder = top ? DirectHolder(*top, object) : nullptr;
        auto* column = dynamic_cast<CColumn*>(object);
        std::vector<DigitizePoint*> points;
        object->GetAllPointLists(points);
        // Checked before the undo action begins, so that returning here leaves no action open. Two
        // points are too few; three are enough.
        if (!holder || !column || points.size() < kColumnPointsToConvert)
            return;
        m_document.BeginUndoAction(ActionMode::Objects);
        std::unique_ptr<CColumn2> rails = column->ConvertToColumn2(&m_document.GetPrjDefaults());
        rails->GenerateStitches(kGenerateAll);
        // Kept for the new selection, because rails gives up its pointer when the column is
        // inserted.
        COutlines* made = rails.get();
        // The index has to be read while the old column is still in the design; the new one then
        // takes the same place among the children.
        const int index = holder->IndexOfChild(object);
        // Holding the old column here keeps it alive until this branch ends, since the selection
        // still points to it until it is reassigned below.
        const std::unique_ptr<COutlines> replaced = holder->TakeChild(object);
        holder->InsertChild(index, std::move(rails));
        m_document.Selection().assign(1, made);
        m_document.EndUndoAction(false, kChangeTypeCommand, kHintDesignChanged);
    } else if (object->IsColumnObject()) {
        m_document.BeginUndoAction(ActionMode::Objects);
        // The old stitches go first, then the wireframe is worked out, and the new stitches are
        // generated last.
        object->m_stitches.clear();
        object->CalcWireframeAt({}, kWireframeFinished);
        object->GenerateStitches(kGenerateAll);
        m_document.EndUndoAction(false, 0, kHintObjectsChanged);
    } else {
        return;
    }
    m_selectedPoints.clear();
    SelectionChanged();
    InvalidateDevice(nullptr);
}

void COru4View::ClearSpliceLines()
{
    const std::vector<COutlines*>& selection = m_document.Selection();
    auto* group = selection.size() == 1 ? dynamic_cast<COutlineGroup*>(selection.front()) : nullptr;
    if (!group)
        return;
    m_document.BeginUndoAction(ActionMode::Objects);
    group->SpliceLines().clear();
    // The direction lines go together with the splices, so this command clears more than
    // ClearDirectionLines does.
    group->ClearDirectionLines();
    m_document.EndUndoAction(false, 0, kHintObjectsChanged);
    m_selectedPoints.clear();
    SelectionChanged();
    InvalidateDevice(nullptr);
}

namespace {

/// The selected fills that the automatic computations work on.
std::vector<COutlineGroup*> SelectedFills(const std::vector<COutlines*>& selection)
{
    // Keeps the order of the selection. Fills inside a selected design are not looked for.
    std::vector<COutlineGroup*> fills;
    for (COutlines* object : selection)
        if (auto* group = dynamic_cast<COutlineGroup*>(object))
            fills.push_back(group);
    return fills;
}

} // namespace

void COru4View::PlaceOriginAtLastRightClick()
{
    const CPoint2D at = DesignFromDevice(m_ptLastRightClick.x(), m_ptLastRightClick.y());
    COru4Grid& grid = m_document.GetPrjDefaults().Grid;
    // Rounds to whole units with halves going up, also below zero: 12.5 becomes 13 and -3.4
    // becomes -3.
    grid.m_ptGridOriginX = static_cast<std::int32_t>(std::floor(at.x + 0.5));
    grid.m_ptGridOriginY = static_cast<std::int32_t>(std::floor(at.y + 0.5));
    InvalidateDevice(nullptr);
    InputStateChanged();
}

void COru4View::StartNewDesign()
{
    m_document.InsertDesign(true);
    m_document.SetCurrentObject(nullptr);
    InputStateChanged();
}

// Looks at the first selected object alone, which has to be an outline group. Several selected
// objects pass in any mode; a single one needs object, direction or splice editing.
bool COru4View::CanAutoCompute() const
{
    const int mode = m_document.GetEditMode();
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    if (selection.empty() || !dynamic_cast<COutlineGroup*>(selection.front()))
        return false;
    return selection.size() > 1 || mode == kEditModeEdit || mode == kEditModeDirections || mode == kEditModeSplices;
}

// Computes direction lines for the selected fills, in place or on a copy, and switches to
// direction editing. Copies are gathered first and put into a design after the loop, where they
// become the selection.
void COru4View::AutoComputeDirectionLines()
{
    const std::vector<COutlineGroup*> fills = SelectedFills(m_document.Selection());
    if (fills.empty())
        return;
    // A fill made from vector art keeps its own directions: the computed ones go to a copy beside it.
    const bool copies
        = std::any_of(fills.begin(), fills.end(), [](const COutlineGroup* fill) { return fill->m_bVectorOrigin != 0; });
    // Adding copies changes the designs and not just the selected objects, so the action then
    // covers the project.
    m_document.BeginUndoAction(copies ? ActionMode::Project : ActionMode::Objects);
    std::vector<std::unique_ptr<COutlines>> made;
    for (COutlineGroup* fill : fills) {
        if (!fill->m_bVectorOrigin) {
            fill->EvaluateRegions(1);
            fill->CalcWireframeAt({}, kWireframeFinished);
            fill->GenerateStitches(kGenerateAll);
            continue;
        }
        // The source fill loses its splice lines and is stitched again before it is cloned, so the
        // copy starts without splices too.
        fill->SpliceLines().clear();
        fill->CalcWireframeAt({}, kWireframeFinished);
        fill->GenerateStitches(kGenerateAll);
        std::unique_ptr<COutlines> copy = fill->Clone();
        auto* group = dynamic_cast<COutlineGroup*>(copy.get());
        if (!group)
            continue;
        group->EvaluateRegions(1);
        // The copy no longer counts as made from vector art, so a later run computes it in place
        // instead of copying it again.
        group->m_bVectorOrigin = 0;
        group->CalcWireframeAt({}, kWireframeFinished);
        group->GenerateStitches(kGenerateAll);
        made.push_back(std::move(copy));
    }
    m_document.SetEditMode(kEditModeDirections);
    if (!made.empty()) {
        // The copies go into the current design when it holds vector art, else into a design of their own.
        CDesign* design = m_document.GetCurrentDesign();
        if (!design || design->GetDesignType() != DesignType::Vector)
            design = m_document.InsertDesign(false);
        std::vector<COutlines*>& selection = m_document.Selection();
        // The copies replace the whole selection, so fills computed in place in the same run do
        // not stay selected once there is a copy.
        selection.clear();
        for (std::unique_ptr<COutlines>& copy : made) {
            // The pointer is taken before the move, after which copy is empty and the design owns
            // the object.
            selection.push_back(copy.get());
            design->AddChild(std::move(copy));
        }
    }
    m_document.EndUndoAction(false, 0, kHintObjectsChanged);
    m_selectedPoints.clear();
    m_document.UpdateViews(this, kHintSelection);
    SelectionChanged();
    InvalidateDevice(nullptr);
}

// Computes splice lines for each selected fill and switches to splice editing, even if no line
// came out of it.
void COru4View::AutoComputeSpliceLines()
{
    const std::vector<COutlineGroup*> fills = SelectedFills(m_document.Selection());
    if (fills.empty())
        return;
    m_document.BeginUndoAction(ActionMode::Objects);
    bool changed = false;
    for (COutlineGroup* fill : fills) {
        const std::size_t before = fill->SpliceLines().size();
        fill->GenerateAutoSplits(nullptr);
        // The number of lines alone does not show a replacement: 2 before and 2 after may be
        // different lines and count as changed. A fill goes as unchanged if it had none and got
        // none.
        changed = changed || fill->SpliceLines().size() != before || before != 0;
    }
    m_document.SetEditMode(kEditModeSplices);
    m_document.EndUndoAction(!changed, 0, kHintObjectsChanged);
    m_selectedPoints.clear();
    m_document.UpdateViews(this, kHintSelection);
    SelectionChanged();
    InvalidateDevice(nullptr);
}

// Returns whether the command found something to work on. For a selected object this is true even
// if none of its points could be deleted.
bool COru4View::DeleteSelectedPoints()
{
    const std::vector<COutlines*>& selection = m_document.Selection();
    // With nothing selected the letter frame deletes the points picked on its interpreted outline, as its own
    // undo step.
    if (CNextOrigin* frame = m_document.GetNextOriginFrame(); frame && selection.empty()) {
        // The frame gets the document as well and records its own undo step, so no action is
        // opened here.
        if (frame->DeleteSelectedPoints(&m_document, m_selectedPoints) == EditResult::kNothing)
            return false;
        viewport()->update();
        return true;
    }
    // Outline groups and the column kinds delete their selected points themselves.
    COutlines* object = selection.size() == 1 ? selection.front() : nullptr;
    // Returns before an undo action is opened if there is no single object, if it is neither an
    // outline group nor a column, or if no point is picked.
    if (!object || (!dynamic_cast<COutlineGroup*>(object) && !object->IsColumnObject()) || m_selectedPoints.empty())
        return false;
    m_document.BeginUndoAction(ActionMode::Objects);
    const int deleted = object->DeleteSelectedPoints(&m_document, m_selectedPoints);
    // If no point was deleted, the action is closed as unchanged.
    m_document.EndUndoAction(deleted == 0, kDeletePointsText, kHintPointsDeleted);
    InvalidateObject(object, ObjectChange::Changed, true);
    viewport()->update();
    return true;
}

} // namespace corvantia
