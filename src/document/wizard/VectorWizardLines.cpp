/*
 * Handles the drawing, editing and deleting of direction and splice lines on the stitch objects of
 * the last colour run. Direction lines for the fills live in m_pTempGroup, and RefreshTempLines
 * hands them to the run's fills after a change; splice lines and the direction lines of columns go
 * into the objects themselves. The methods collect the run anew from the stitch design when they
 * need it. An edit that is to be undone makes its action before the change, and an action that is
 * not committed leaves no step. EditTrack asks the temp group, then the run, then tries a
 * right-drag direction, and at last shows the menu.
 */
#include "document/wizard/VectorWizard.h"
#include "document/wizard/VectorWizardParts.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/wizard/VectorWizardAction.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"

#include <algorithm>
#include <cfloat>

namespace corvantia {
namespace {

/// Edit modes of the document in which drawn lines are direction lines or splice lines.
constexpr int kDirectionMode = 7;
constexpr int kSpliceMode = 12;
constexpr int kSelectMode = 1;
constexpr int kLeftButton = 2;
constexpr int kRightButton = 3;
/// `EditEndAt` only tells what lies under the press.
constexpr int kClassify = 0;
/// A right drag must be longer than this (at zoom 100) to lay a direction, and its ends nearer to a fill than
/// this in sum.
constexpr double kShortRightDragAtFullZoom = 800.0;
constexpr double kFarFromFillAtFullZoom = 50000.0;
/// `DirectionPointsFromLine`: one direction along the outline nearest the drag.
constexpr int kDirectionAlongOutline = 22;
/// A splice piece is searched along the drawn line in steps of this length, and its ends found to this.
constexpr double kSpliceSearchStep = 1.0;
constexpr double kSpliceEndTolerance = 0.01;

std::vector<COutlineGroup*> RunGroups(const std::vector<COutlines*>& run)
{
    std::vector<COutlineGroup*> groups;
    for (COutlines* object : run)
        if (auto* group = dynamic_cast<COutlineGroup*>(object))
            groups.push_back(group);
    return groups;
}

// CollectColorRun also rewrites the wizard numbers and label places in the design, so this is more
// than a query. A null design gives an empty run.
std::vector<COutlines*> ColourRun(CDesign* design)
{
    std::vector<COutlines*> run;
    CVectorDigitizingWizard::CollectColorRun(design, &run);
    return run;
}

bool IsEdit(int result)
{
    return result == EditResult::kWireframeChange;
}

/// An answer after which the next part is asked too.
bool AsksOn(int result)
{
    return result == EditResult::kNothing || result == EditResult::kSubSelectionChanged
        || result == EditResult::kDeselected;
}

/// Whether the press lies on something the object edits itself: a line, a record, a point of it.
bool PressTakes(COutlines& object, EditContext& context, const CPoint2D& point)
{
    // What counts as a line or point depends on the context's edit mode, so the caller must set
    // the mode before it asks.
    return object.EditEndAt(context, point, kClassify, 0) != EditResult::kNothing
        || object.EditBeginAt(point, context) != EditResult::kNothing;
}

/// The distance from a point to the nearest place on the fill's outlines; the largest double without any.
double DistanceToOutlines(const COutlineGroup& group, const CPoint2D& point)
{
    COutlineGroup::OutlinePosition found;
    // The largest double makes such a fill lose every comparison: a sum with it is never less than
    // the starting best of DBL_MAX.
    if (!group.FindNearestOutlinePosition(point, found, false))
        return DBL_MAX;
    return found.shown.Distance(point);
}

/// Sets the edit mode of the context for as long as it lives.
class EditModeFor {
public:
    EditModeFor(EditContext& context, int mode) : m_context(context), m_saved(context.editMode)
    {
        m_context.editMode = mode;
    }
    // The old mode comes back on every way out of the scope, early returns included.
    ~EditModeFor() { m_context.editMode = m_saved; }
    // A copy would put the mode back a second time, at the end of its own life.
    EditModeFor(const EditModeFor&) = delete;
    EditModeFor& operator=(const EditModeFor&) = delete;

private:
    EditContext& m_context;
    int m_saved;
};

/// The pieces of the segment that lie inside the fill, each end where the segment meets an outline.
std::vector<std::pair<CPoint2D, CPoint2D>> PiecesInside(COutlineGroup& group, const CPoint2D& from, const CPoint2D& to)
{
    std::vector<std::pair<CPoint2D, CPoint2D>> pieces;
    const double length = from.Distance(to);
    if (length <= 0.0)
        return pieces;
    // Places are given as lengths from the start of the segment. The division is why a segment
    // without length is turned away above.
    const auto at = [&](double s) { return from + (to - from) * (s / length); };
    const auto inside = [&](double s) { return group.IsInsideFill(at(s), -1, nullptr) != 0; };
    // The place between an inside and an outside point of the segment, found by halving.
    const auto edge = [&](double in, double out) {
        // The inside place may lie before or after the outside one, hence the absolute value. From
        // one search step of 1.0, seven halvings narrow the gap to about 0.008, below the
        // tolerance of 0.01.
        while (std::abs(out - in) > kSpliceEndTolerance) {
            const double middle = (in + out) / 2.0;
            (inside(middle) ? in : out) = middle;
        }
        return (in + out) / 2.0;
    };
    // Rounded up so that no step is longer than the search step: a line of 3.4 is walked in 4
    // steps of 0.85.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kSpliceSearchStep)));
    bool was = inside(0.0);
    double start = 0.0;
    for (int k = 1; k <= steps; ++k) {
        const double s = length * k / steps;
        const bool is = inside(s);
        // On a line of length 10 inside the fill from 3.5 to 6.2, the sample at 4 is the first
        // inside, so the start is narrowed between 3 and 4; the sample at 7 is outside again, so
        // the end is narrowed between 6 and 7. A piece still open at the last sample is not added.
        if (is && !was)
            start = edge(s, length * (k - 1) / steps);
        else if (!is && was && k > 1)
            pieces.emplace_back(at(start), at(edge(length * (k - 1) / steps, s)));
        was = is;
    }
    // A piece must begin and end on the fill's outline: one that reaches an end of the drawn line is left out.
    if (!pieces.empty() && inside(0.0))
        pieces.erase(pieces.begin());
    return pieces;
}

bool HoldsSelected(const COutlines& line, const std::vector<DigitizePoint*>& selection)
{
    // Points are compared by address, so the selection has to hold the line's own points and not
    // equal ones.
    return std::any_of(line.MainPoints().begin(), line.MainPoints().end(), [&](const DigitizePoint* point) {
        return std::find(selection.begin(), selection.end(), point) != selection.end();
    });
}

/// Whether a point of one of the temp group's lines is selected.
bool TempLinesSelected(COutlineGroup& group, const std::vector<DigitizePoint*>& selection)
{
    return std::any_of(group.DirectionList().begin(), group.DirectionList().end(), [&](const auto& entry) {
        const auto* line = dynamic_cast<const COutlines*>(entry.get());
        return line && HoldsSelected(*line, selection);
    });
}

/// The temp group's lines with a selected point go whole, and their points leave the selection.
void RemoveSelectedLines(COutlineGroup& group, std::vector<DigitizePoint*>& selection)
{
    std::erase_if(group.DirectionList(), [&](const auto& entry) {
        const auto* line = dynamic_cast<const COutlines*>(entry.get());
        // An entry that is not a COutlines object, or has no selected point, stays in the list.
        if (!line || !HoldsSelected(*line, selection))
            return false;
        // The points leave the selection before the entry is erased, while the line can still be
        // asked for them; otherwise the selection would be left with pointers to points of a
        // removed line.
        std::erase_if(selection, [line](const DigitizePoint* point) { return line->MainPoints().Contains(point); });
        return true;
    });
}

} // namespace

void CVectorDigitizingWizard::ApplyTempLines(CDesign* design, bool final)
{
    if (!m_pTempGroup || !design)
        return;
    // The full list is handed over each time, not just the line that changed, so that a line
    // removed from the temp group is gone from the fills' list too.
    std::vector<COutlines*> lines;
    for (const auto& entry : m_pTempGroup->DirectionList())
        if (auto* line = dynamic_cast<CVectorLine*>(entry.get()))
            lines.push_back(line);
    // The fills follow the temp group's lines while the step lasts and take copies of them at its end; a fill
    // is sewn again only when the lines it follows changed.
    for (COutlineGroup* group : RunGroups(ColourRun(design)))
        group->AssignDirectionLines(lines, final);
}

void CVectorDigitizingWizard::RefreshTempLines()
{
    ApplyTempLines(GetStitchDesign(), false);
}

bool CVectorDigitizingWizard::AddTempLine(const CPoint2D& from, const CPoint2D& to)
{
    CDesign* design = GetStitchDesign();
    // A press without a drag gives two equal points and makes no line; leaving here also avoids an
    // undo step.
    if (!m_pTempGroup || !design || from == to)
        return false;
    // The design is recorded as well, because the line changes the fills and perhaps columns along
    // with the temp group.
    CActionVectorWizard step(m_doc, *this, design);
    m_pTempGroup->AddDirectionLine(from, to);
    RefreshTempLines();
    // Columns lay their direction lines across their own rails.
    for (COutlines* object : ColourRun(design))
        if (auto* column = dynamic_cast<CColumn*>(object); column && column->InsertDirectionLineAt(from, to)) {
            // Only a column that accepted the line is built and sewn again.
            wizard::EndOutline(*column);
            column->GenerateStitches(1);
        }
    step.Commit(HintObjectsChanged);
    return true;
}

bool CVectorDigitizingWizard::AddSpliceToRun(const CPoint2D& from, const CPoint2D& to, int zoom)
{
    CDesign* design = GetStitchDesign();
    if (!design)
        return false;
    // The whole design is recorded, since one drawn line may cross several fills. If none takes a
    // splice, the action goes out of scope uncommitted.
    auto step = std::make_unique<CActionDesign>(m_doc, design);
    bool taken = false;
    for (COutlineGroup* group : RunGroups(ColourRun(design))) {
        bool added = false;
        // The call stands before `|| added` so that it is made for every piece; the other way
        // round, the first success would skip the rest.
        for (const auto& [a, b] : PiecesInside(*group, from, to))
            added = group->AddSpliceBetween(zoom, a, b) || added;
        if (!added)
            continue;
        wizard::EndOutline(*group);
        group->GenerateStitches(1);
        taken = true;
    }
    if (taken)
        m_doc.Commit(std::move(step), HintWireframesReplaced, 0);
    return taken;
}

bool CVectorDigitizingWizard::ClickLines(const CPoint2D& point, int tool, int zoom, CEditView* view)
{
    const CPoint2D at = wizard::Rounded(point);
    if (tool == WizardTool::kAutoSplices || tool == WizardTool::kAutoDirections) {
        for (COutlineGroup* group : RunGroups(ColourRun(GetStitchDesign()))) {
            // The first fill of the run under the click takes it, and the loop ends there, even if
            // another fill lies under the same point.
            if (!group->HitTestPoint(at))
                continue;
            std::vector<COutlines*> objects{group};
            auto step = std::make_unique<CActionOutlines>(m_doc, ActionMode::Objects, nullptr, &objects);
            if (tool == WizardTool::kAutoSplices) {
                group->GenerateAutoSplits(nullptr);
            } else {
                group->EvaluateRegions(1);
                wizard::EndOutline(*group);
                group->GenerateStitches(1);
            }
            m_doc.Commit(std::move(step), HintObjectsChanged, 0);
            return true;
        }
        // The automatic tools use up the click even when it hits no fill, so it is never taken as
        // the start of a drawn line.
        return true;
    }
    if (!m_pTempGroup || !view)
        return false;
    const int mode = m_doc.GetEditMode();
    if (mode != kDirectionMode && mode != kSpliceMode)
        return false;
    CPoint2D from = point;
    CPoint2D to;
    // When no line comes of the drag, the click still counts as handled.
    if (!TrackLine(*view, from, kLeftButton, to, true))
        return true;
    // The direction tool wins over the edit mode: it adds a direction line in splice mode too.
    // With other tools the mode decides.
    if (tool == WizardTool::kDirectionLine || mode == kDirectionMode)
        AddTempLine(from, to);
    else
        AddSpliceToRun(from, to, zoom);
    return true;
}

// Editing the lines already drawn

int CVectorDigitizingWizard::EditTrackTempGroup(EditContext& context, const CPoint2D& point, int button, bool& changed)
{
    // The temp group holds direction lines alone: it is always edited as in direction editing.
    const EditModeFor mode(context, kDirectionMode);
    // Asked before the action is made, so that a press beside the lines does not write the
    // wizard's state to the undo file.
    if (!PressTakes(*m_pTempGroup, context, point))
        return EditResult::kNothing;
    // No design is recorded here: on undo the restored temp lines are handed to the fills again.
    CActionVectorWizard step(m_doc, *this);
    const int result = m_pTempGroup->HitTestHandles(context, point, button, 0, 0);
    if (!IsEdit(result)) {
        step.Discard();
        return result;
    }
    RefreshTempLines();
    changed = true;
    step.Commit(HintObjectsChanged);
    return result;
}

int CVectorDigitizingWizard::EditTrackRun(EditContext& context, const CPoint2D& point, int button, bool& changed)
{
    const std::vector<COutlines*> run = ColourRun(GetStitchDesign());
    int result = EditResult::kNothing;
    // All objects are asked for direction lines before any is asked for splice lines, so a
    // direction line anywhere in the run wins over a splice line under the same press.
    for (const int sweep : {kDirectionMode, kSpliceMode}) {
        const EditModeFor mode(context, sweep);
        for (COutlines* object : run) {
            if (!AsksOn(result))
                return result;
            if (!PressTakes(*object, context, point))
                continue;
            std::vector<COutlines*> objects{object};
            // Each object asked gets its own action, made before HitTestHandles can change it; it
            // is dropped unless the answer is an edit.
            auto step = std::make_unique<CActionOutlines>(m_doc, ActionMode::Objects, nullptr, &objects);
            const int answer = object->HitTestHandles(context, point, button, 0, 0);
            if (IsEdit(answer)) {
                changed = true;
                m_doc.Commit(std::move(step), HintObjectsChanged, 0);
                return answer;
            }
            if (!AsksOn(answer))
                return answer;
            // A weaker answer, such as a changed sub-selection, is remembered while the search
            // goes on, and a later one replaces it. kNothing does not wipe out what an earlier
            // object answered.
            if (answer != EditResult::kNothing)
                result = answer;
        }
    }
    return result;
}

int CVectorDigitizingWizard::AddRightDragDirection(EditContext& context, const CPoint2D& point, bool& changed)
{
    CPoint2D from = point;
    CPoint2D to;
    if (!TrackPressLine(context, from, kRightButton, to))
        return EditResult::kNothing;
    // At least 1, because the limits below are divided by it.
    const double zoom = std::max(1, context.zoom);
    // The limits shrink as the view is enlarged, so they stay alike on the screen. At zoom 100 the
    // drag must be longer than 8 and the sum of distances below 500; at zoom 200 it is 4 and 250.
    if (from.Distance(to) <= kShortRightDragAtFullZoom / zoom)
        return EditResult::kNothing;
    COutlineGroup* nearest = nullptr;
    double best = DBL_MAX;
    for (COutlineGroup* group : RunGroups(ColourRun(GetStitchDesign()))) {
        // Both ends count, so the fill that lies along the whole drag wins. With distances 2 and
        // 90 for one fill and 30 and 30 for another, the sums are 92 and 60 and the second is
        // taken. Of equal sums the first stays.
        const double sum = DistanceToOutlines(*group, from) + DistanceToOutlines(*group, to);
        if (sum < best) {
            best = sum;
            nearest = group;
        }
    }
    if (!nearest || best >= kFarFromFillAtFullZoom / zoom)
        return EditResult::kNothing;
    std::vector<COutlines*> objects{nearest};
    auto step = std::make_unique<CActionOutlines>(m_doc, ActionMode::Objects, nullptr, &objects);
    // If the fill lays no direction from the drag, the action is dropped and nothing is sewn
    // again.
    if (!nearest->DirectionPointsFromLine(from, to, kDirectionAlongOutline))
        return EditResult::kNothing;
    wizard::EndOutline(*nearest);
    nearest->GenerateStitches(1);
    changed = true;
    m_doc.Commit(std::move(step), HintObjectsChanged, 0);
    return EditResult::kWireframeChange;
}

int CVectorDigitizingWizard::EditTrack(
    EditContext& context, const CPoint2D& point, int button, bool& changed, IWizardMenuHost* menu)
{
    // The steps below use m_pTempGroup without a null test and rely on this check.
    if (IsNotEditingLines())
        return EditResult::kNothing;
    int result = EditTrackTempGroup(context, point, button, changed);
    // The run is asked only when the temp group's answer leaves room for more, and its kNothing
    // does not replace that answer.
    if (AsksOn(result))
        if (const int run = EditTrackRun(context, point, button, changed); run != EditResult::kNothing)
            result = run;
    if (button != kRightButton)
        return result;
    // Looks at the document's own mode; the modes set for the temp group and the run were put back
    // when those calls returned.
    if (m_doc.GetEditMode() == kDirectionMode && AsksOn(result))
        if (const int added = AddRightDragDirection(context, point, changed); added != EditResult::kNothing)
            result = added;
    // kDeselected lets the earlier parts go on but opens no menu, so a right press that only
    // cleared a selection ends there.
    if ((result == EditResult::kNothing || result == EditResult::kSubSelectionChanged) && menu)
        result = ShowGroupMenu(wizard::Rounded(point), context.zoom, *menu);
    return result;
}

int CVectorDigitizingWizard::EditBeginAt(const CPoint2D& point, EditContext& context)
{
    if (IsNotEditingLines())
        return EditResult::kNothing;
    const EditModeFor mode(context, kDirectionMode);
    int result = m_pTempGroup->EditBeginAt(point, context);
    // Every object is asked, and the answers are joined bit by bit into one result.
    for (COutlines* object : ColourRun(GetStitchDesign()))
        result |= object->EditBeginAt(point, context);
    return result;
}

int CVectorDigitizingWizard::EditQueryAt(EditContext& context, const CPoint2D& point)
{
    if (IsNotEditingLines())
        return EditResult::kNothing;
    const EditModeFor mode(context, kDirectionMode);
    int result = m_pTempGroup->EditQueryAt(context, point);
    // An answer from the temp group ends the query. Its lines may have changed, so the fills are
    // given them again; otherwise the first object of the run that answers decides.
    if (result != EditResult::kNothing) {
        RefreshTempLines();
        return result;
    }
    for (COutlines* object : ColourRun(GetStitchDesign()))
        if ((result = object->EditQueryAt(context, point)) != EditResult::kNothing)
            break;
    return result;
}

int CVectorDigitizingWizard::EditEndAt(EditContext& context, const CPoint2D& point, int mode, int a)
{
    if (IsNotEditingLines())
        return EditResult::kNothing;
    int result = EditResult::kNothing;
    {
        // The inner block puts the mode back before the sweeps below set their own.
        const EditModeFor direction(context, kDirectionMode);
        if (m_pTempGroup->EditEndAt(context, point, mode, a) == EditResult::kWireframeChange)
            RefreshTempLines();
    }
    const std::vector<COutlines*> run = ColourRun(GetStitchDesign());
    for (const int sweep : {kDirectionMode, kSpliceMode}) {
        const EditModeFor scope(context, sweep);
        for (COutlines* object : run) {
            // Once an object answers kDeselected, no further one is asked. Other answers let the
            // sweeps go on: a later one replaces an earlier one, and kNothing leaves it standing.
            if (result == EditResult::kDeselected)
                return result;
            const int answer = object->EditEndAt(context, point, mode, a);
            if (answer != EditResult::kNothing && answer != EditResult::kDeselected)
                result = answer;
            else if (answer == EditResult::kDeselected)
                result = answer;
        }
    }
    return result;
}

bool CVectorDigitizingWizard::ApplyEdit(std::vector<DigitizePoint*>& selection)
{
    if (IsNotEditingLines() || selection.empty())
        return false;
    // Temp lines go first. If a selected point lies on one, this call removes whole lines from the
    // temp group and leaves the run's own points for another call.
    if (TempLinesSelected(*m_pTempGroup, selection)) {
        CActionVectorWizard step(m_doc, *this);
        RemoveSelectedLines(*m_pTempGroup, selection);
        // Hands the shortened list to the fills before Commit, so that the views are updated with
        // the lines already gone.
        RefreshTempLines();
        step.Commit(HintObjectsChanged);
        return true;
    }
    for (COutlines* object : ColourRun(GetStitchDesign())) {
        std::vector<COutlines*> objects{object};
        auto step = std::make_unique<CActionOutlines>(m_doc, ActionMode::Objects, nullptr, &objects);
        // The first object that deletes points ends the loop, so one call changes one object and
        // adds one undo step. The actions made for the objects before it are dropped.
        if (object->DeleteSelectedPoints(&m_doc, selection)) {
            m_doc.Commit(std::move(step), HintObjectsChanged, 0);
            return true;
        }
    }
    return false;
}

int CVectorDigitizingWizard::ShowGroupMenu(const CPoint2D& point, int zoom, IWizardMenuHost& menu)
{
    (void)zoom;
    COutlineGroup* nearest = nullptr;
    double best = DBL_MAX;
    for (COutlineGroup* group : RunGroups(ColourRun(GetStitchDesign()))) {
        if (!group->HitTestPoint(point))
            continue;
        const double distance = DistanceToOutlines(*group, point);
        // Among overlapping fills under the press, the one whose outline is nearest is taken. The
        // test for null lets the first hit count even when its distance is the largest double.
        if (!nearest || distance < best) {
            best = distance;
            nearest = group;
        }
    }
    if (!nearest)
        return EditResult::kNothing;
    // A command number of 0 is also the answer for no choice, so an entry that is to run something
    // needs another number.
    static const std::vector<WizardMenuEntry> kEntries{{46432, "Break Splices"}, {0, {}},
        {46067, "Clear Direction Lines"}, {46472, "Clear Splice Lines"}, {0, {}},
        {46370, "Auto Compute Direction Lines"}, {46371, "Auto Compute Splice Lines"}, {0, {}}, {33016, "Delete"}};
    const int command = menu.ChooseFromMenu(kEntries, point);
    if (command == 0)
        return EditResult::kSubSelectionChanged;
    // The command works on the fill as the program's own command would on a selected fill.
    m_doc.Selection().assign(1, nearest);
    // Selection, mode and views are all set before the command runs, because it finds its fill
    // through the document and is given no object.
    m_doc.SetEditMode(kSelectMode);
    m_doc.UpdateViews(nullptr, HintSelectionChanged);
    menu.RunCommand(command);
    // The command may have deleted the fill, so the selection is emptied and nearest is not used
    // from here on.
    m_doc.ClearSelection();
    m_doc.UpdateViews(nullptr, HintDesignChanged);
    // Reported as a change whatever the command did, since RunCommand's outcome is not looked at
    // here.
    return EditResult::kWireframeChange;
}

} // namespace corvantia
