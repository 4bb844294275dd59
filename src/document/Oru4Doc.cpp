/*
 * Runs an open design document: it owns the project and its designs, holds the selection as plain
 * pointers into them, and keeps the undo and redo steps. An edit is bracketed by BeginUndoAction
 * and EndUndoAction, which leads to Commit; Commit files the step, lets UpdateDesign recompute
 * trims, connections, ties and colours, and then tells the observers through UpdateViews. Undo and
 * Redo pass through the same recomputation. Because selections point at objects the designs own,
 * code that replaces or hands over designs clears the selection first.
 */
#include "document/Oru4Doc.h"

#include "products/garment/ColorComboData.h"

#include "artwork/picture/Image.h"
#include "document/ColorChanges.h"
#include "document/DesignUpdate.h"
#include "document/DocumentObserver.h"
#include "document/NativeDesignFile.h"
#include "document/PatternUse.h"
#include "document/SingleVectorTool.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/analysis/ExpandedAnalyzer.h"
#include "document/patterns/CustomFactory.h"
#include "document/wizard/VectorWizard.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditTexts.h"
#include "objects/special/NextOrigin.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "styles/FabricStyle.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace corvantia {
namespace {

constexpr const char* kVectorOptionsSettings = "VectorOptions";

// The user's profile decides these project values of every new document.
constexpr int kDefaultConnectorStitchLength = 45;
constexpr int kDefaultMaxStitchLength = 127;
constexpr int kDefaultReturnToOrigin = 1;

// A key the profile lacks yields the constant given beside it, so these three values are
// overwritten in either case and whatever the defaults held before is lost.
void ApplyProfileOverrides(CPrjDefaults& defaults, const SettingsProfile& profile)
{
    using ProfileSection::kSettings;
    defaults.ConnectorStLength = profile.GetInt(kSettings, "ConnectorStLength", kDefaultConnectorStitchLength);
    defaults.StitchParams.m_nValue7 = profile.GetInt(kSettings, "MaxStLength", kDefaultMaxStitchLength);
    defaults.ReturnToOrigin = profile.GetInt(kSettings, "ReturnToOrigin", kDefaultReturnToOrigin);
}

// Names the hints after which shown properties may be out of date. UpdateViews only raises a flag
// for them; the refresh itself waits for RefreshPendingProperties, so ten edits in a row cost one
// refresh.
bool AsksForPropertyRefresh(int hint)
{
    switch (hint) {
    case HintSelectionChanged:
    case HintColorChanged:
    case HintObjectsChanged:
    case HintObjectEdited:
    case HintStitchesChanged:
        return true;
    default:
        return false;
    }
}

// One refresher serves all documents. As a function-local static it is built on first use, so it
// can be set without regard to the order in which other statics are initialised.
COru4Doc::PropertyRefresher& PropertyRefresherSlot()
{
    static COru4Doc::PropertyRefresher refresher;
    return refresher;
}

} // namespace

COru4Doc::COru4Doc(Prompts* prompts) : m_pDefaults(std::make_unique<CPrjDefaults>()), m_pPrompts(prompts)
{
    ApplyProfileOverrides(*m_pDefaults, CurrentHost().Profile());
    // The vector conversion keeps its options in the user's settings; without the file they stay as built.
    m_pDefaults->LoadVectorOptions(kVectorOptionsSettings, true);
    // The size goes through a local array seeded with the present values, and is copied back only
    // when the grid defaults were loaded; otherwise the project size stays as it was.
    std::int32_t size[2] = {m_pDefaults->ProjectWidth, m_pDefaults->ProjectHeight};
    if (COru4Grid::LoadDefaults(m_pDefaults->Grid, {}, size)) {
        m_pDefaults->ProjectWidth = size[0];
        m_pDefaults->ProjectHeight = size[1];
    }
    // The document joins the open documents last, once its defaults are complete, so code walking
    // that list does not meet it half set up.
    AddOpenDocument(*this);
}

void COru4Doc::GetOriginInfo(double& originX, double& originY, double& stepX, double& stepY, bool& snap) const
{
    originX = m_project.originX;
    originY = m_project.originY;
    const GridSnapSteps steps = m_pDefaults->Grid.SnapSteps();
    stepX = steps.stepX;
    stepY = steps.stepY;
    snap = steps.snap;
}

// Both coordinates come from the same source. A grid origin of (0, 50) counts as the grid's own
// and gives (0, 50), with no mixing in of the project's x; only (0, 0) falls back to the project
// origin.
void COru4Doc::GetGridOrigin(double& x, double& y) const
{
    const COru4Grid& grid = m_pDefaults->Grid;
    const bool own = grid.m_ptGridOriginX != 0 || grid.m_ptGridOriginY != 0;
    x = own ? grid.m_ptGridOriginX : m_project.originX;
    y = own ? grid.m_ptGridOriginY : m_project.originY;
}

void COru4Doc::ToggleSnapToGrid()
{
    COru4Grid& grid = m_pDefaults->Grid;
    grid.m_bSnapToGrid = grid.m_bSnapToGrid ? 0 : 1;
}

void COru4Doc::SwitchDigitizingMode(int mode)
{
    // Choosing the mode already in force switches back to plain digitizing, so a command works as
    // a toggle. Bezier is the exception: choosing it again keeps it on.
    m_nDigitizingMode = mode == kBezierDigitizing || m_nDigitizingMode != mode ? mode : kPlainDigitizing;
    if (m_pSharedDigitizingMode)
        *m_pSharedDigitizingMode = m_nDigitizingMode;
}

// On joining, the application's mode wins over the document's. Later switches are written through
// this pointer, so the integer must live as long as it is shared; passing null ends the sharing
// and keeps the present mode.
void COru4Doc::ShareDigitizingMode(int* applicationCopy)
{
    m_pSharedDigitizingMode = applicationCopy;
    if (applicationCopy)
        m_nDigitizingMode = *applicationCopy;
}

bool COru4Doc::IsSnapToGrid() const
{
    return m_pDefaults->Grid.m_bSnapToGrid != 0;
}

COru4Doc::~COru4Doc()
{
    // Leaving the list of open documents comes first, so that nobody finds the document there
    // while its steps are being torn down.
    RemoveOpenDocument(*this);
    // Steps read the undo file, so they go before it.
    m_pendingAction.reset();
    m_undo.clear();
    m_redo.clear();
}

// An index out of range, -1 included, answers null. ReplaceProject relies on this when there is no
// design to make current.
CDesign* COru4Doc::GetDesign(int index) const
{
    if (index < 0 || index >= GetDesignCount())
        return nullptr;
    return m_project.designs[static_cast<std::size_t>(index)].get();
}

// Compares addresses only, without looking into the design passed, and answers -1 for one this
// document does not hold.
int COru4Doc::IndexOfDesign(const CDesign* design) const
{
    for (int i = 0; i < GetDesignCount(); ++i)
        if (m_project.designs[static_cast<std::size_t>(i)].get() == design)
            return i;
    return -1;
}

void COru4Doc::SetCurrentDesign(CDesign* design)
{
    // Null and designs of other documents are ignored, so the current design can't be cleared this
    // way; members that need none set the pointer directly.
    if (design && IndexOfDesign(design) >= 0)
        m_pCurrentDesign = design;
}

// The moved designs keep their order in the document, not the order of the argument. With A, B, C,
// D and a request to move D and B before A, the kept list is A, C and the result B, D, A, C.
// Design addresses don't change, so the current design stays valid.
void COru4Doc::MoveDesigns(const std::vector<CDesign*>& designs, const CDesign* before)
{
    auto& list = m_project.designs;
    const auto moving = [&](const std::unique_ptr<CDesign>& design) {
        return std::find(designs.begin(), designs.end(), design.get()) != designs.end();
    };
    std::vector<std::unique_ptr<CDesign>> moved;
    std::vector<std::unique_ptr<CDesign>> kept;
    for (auto& design : list)
        (moving(design) ? moved : kept).push_back(std::move(design));
    // When `before` is null or is itself among the moved designs, it is not found in the kept
    // list, and the moved ones go to the end.
    auto at = std::find_if(kept.begin(), kept.end(), [&](const auto& design) { return design.get() == before; });
    kept.insert(at, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    list = std::move(kept);
}

// The object may be the design itself, something it owns, or something within a nested design; the
// first design to match any of the three tests is answered.
CDesign* COru4Doc::FindContainingDesign(const COutlines* object) const
{
    if (!object)
        return nullptr;
    for (const auto& design : m_project.designs)
        if (design.get() == object || design->IsSameOrOwner(object) || design->ContainsDesign(object))
            return design.get();
    return nullptr;
}

COutlines* COru4Doc::TakeLastCreatedObject()
{
    // The pointer is forgotten on the first call, whatever the outcome. It is handed out only if
    // some design still has it as a direct child, since the object may have been deleted or moved
    // into a group since it was made.
    COutlines* object = std::exchange(m_pLastCreated, nullptr);
    if (!object)
        return nullptr;
    for (const auto& design : m_project.designs)
        if (design->IndexOfChild(object) >= 0)
            return object;
    return nullptr;
}

CDesign* COru4Doc::InsertDesign(bool record, std::unique_ptr<CDesign> design)
{
    std::unique_ptr<CActionOutlines> action;
    // The step is made before the list changes and committed after the insertion, so it brackets
    // the edit. Without a step only the modified flag is set: neither UpdateDesign nor UpdateViews
    // runs, and the caller has to see to both.
    if (record && m_bKeepsUndo)
        action = std::make_unique<CActionOutlines>(*this, ActionMode::DesignSet);
    if (!design)
        design = std::make_unique<CDesign>(0);
    const int current = IndexOfDesign(m_pCurrentDesign);
    // The new design goes right after the current one, or to the end when none is current: with
    // the design at index 1 current, it lands at index 2 and becomes current itself.
    const auto where = current >= 0 ? m_project.designs.begin() + current + 1 : m_project.designs.end();
    CDesign* inserted = m_project.designs.insert(where, std::move(design))->get();
    m_pCurrentDesign = inserted;
    if (action)
        Commit(std::move(action), HintNewDesign, 0, HintNewDesign);
    else
        SetModifiedFlag(true);
    return inserted;
}

void COru4Doc::ReplaceDesign(int index, std::unique_ptr<CDesign> design)
{
    if (index < 0 || index >= GetDesignCount() || !design)
        return;
    ClearSelection();
    // Must be asked before the assignment below destroys the old design, after which the current
    // pointer would refer to a deleted object.
    const bool wasCurrent = m_project.designs[static_cast<std::size_t>(index)].get() == m_pCurrentDesign;
    m_pCurrentObject = nullptr;
    m_project.designs[static_cast<std::size_t>(index)] = std::move(design);
    if (wasCurrent)
        m_pCurrentDesign = m_project.designs[static_cast<std::size_t>(index)].get();
}

void COru4Doc::ReplaceProject(NativeProject project)
{
    ClearSelection();
    const int current = IndexOfDesign(m_pCurrentDesign);
    m_pCurrentObject = nullptr;
    m_project = std::move(project);
    // The position is kept where possible. Index 2 with only two designs in the new project
    // becomes 1; an empty project gives min(2, -1) = -1 and so no current design, as does having
    // had none before.
    m_pCurrentDesign = GetDesign(std::min(current, GetDesignCount() - 1));
}

// ReplaceProject overwrites the whole project, so the groups, machine settings, carried patterns
// and fabric style are first moved from the present project into the restored one; undoing a step
// thus leaves these four alone.
void COru4Doc::RestoreRecordedProject(NativeProject project)
{
    project.selGroups = std::move(m_project.selGroups);
    project.machine = std::move(m_project.machine);
    project.carriedPatterns = std::move(m_project.carriedPatterns);
    project.fabricStyle = std::move(m_project.fabricStyle);
    ReplaceProject(std::move(project));
}

NativeProject COru4Doc::TakeProject()
{
    ClearSelection();
    m_pCurrentObject = nullptr;
    m_pCurrentDesign = nullptr;
    NativeProject taken = std::move(m_project);
    // Assigning a new project gives the document defined defaults again, such as the size of 12700
    // by 12700, instead of whatever the move left behind.
    m_project = NativeProject();
    return taken;
}

CImage* COru4Doc::AddPicture(std::unique_ptr<CImage> picture)
{
    if (!picture)
        return nullptr;
    m_project.pictures.push_back(std::move(picture));
    SetModifiedFlag(true);
    return m_project.pictures.back().get();
}

bool COru4Doc::KeepsPicturesInFile() const
{
    // The emptiness test is needed because all_of is true for an empty list, and a document
    // without pictures should answer false.
    return !m_project.pictures.empty()
        && std::all_of(m_project.pictures.begin(), m_project.pictures.end(),
            [](const std::unique_ptr<CImage>& picture) { return picture->IsStoredInternally(); });
}

void COru4Doc::KeepPicturesInFile(bool keep)
{
    for (const auto& picture : m_project.pictures) {
        std::error_code error;
        const std::string& own = picture->GetPathName();
        const bool ownFileThere = !own.empty() && std::filesystem::is_regular_file(own, error);
        // With `keep` false, a picture already stored in the document stays there unless its own
        // file exists on disk, as the document may hold the sole copy. A failed file lookup counts
        // as no file, because the error-code form doesn't throw.
        picture->SetStoredInternally(keep || (picture->IsStoredInternally() && !ownFileThere));
    }
}

void COru4Doc::RegenerateAllStitches()
{
    for (const auto& design : m_project.designs)
        design->GenerateStitches(1);
}

// The order matters. Trims are rebuilt first, as they change which objects there are; connections
// are linked next, because the ties are decided from them. The answer tells whether positions in
// the object lists moved, which Commit uses to choose its hint.
bool COru4Doc::UpdateDesign()
{
    const TrimRebuild trims = RebuildAutomaticTrims(m_project.designs);
    // Removed trims may still be selected or current, so those pointers are dropped before any
    // later step or view can use them.
    if (!trims.removed.IsEmpty())
        ForgetRemovedTrims(trims.removed);
    LinkConnections(m_project.designs, m_pDefaults->ConnectorStLength);
    TieInSewingOrder(m_project.designs);
    TestSequinOverlaps(m_project.designs, [] {
        auto* library = dynamic_cast<CCustomFactory*>(GetPatternLibrary());
        return library ? library->GetDefaultSequinObject(CurrentHost().Profile()) : nullptr;
    });
    UpdateColorTable();
    const std::optional<IntPoint> start = FirstSewnPoint(m_project.designs);
    // The start point is optional, so gaining or losing the first stitch counts as a change too;
    // views are told only when it differs.
    if (start != m_startPoint) {
        m_startPoint = start;
        UpdateViews(nullptr, HintStartPoint);
    }
    // The layers drawn on a garment view are its colour masks: the view is recoloured through their new outlines.
    if (m_pGarment)
        RefreshGarmentView();
    return trims.indicesMoved;
}

// Filters the lists in place and keeps the order of what remains. No hint is sent from here;
// callers update the views once the whole recomputation is done.
void COru4Doc::ForgetRemovedTrims(const RemovedTrims& removed)
{
    const auto gone = [&](const COutlines* object) { return removed.HoldsObject(object); };
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(), gone), m_selection.end());
    if (gone(m_pCurrentObject))
        m_pCurrentObject = nullptr;
    const auto stitchGone = [&](const CExpandedPoint* stitch) { return removed.HoldsStitch(stitch); };
    for (auto* stitches : {&m_currentStitches, &m_selectedStitches})
        stitches->erase(std::remove_if(stitches->begin(), stitches->end(), stitchGone), stitches->end());
}

void COru4Doc::GetProjectSize(int& width, int& height) const
{
    width = m_project.width;
    height = m_project.height;
}

void COru4Doc::SetStitchesShownDefault(bool shown)
{
    m_pDefaults->ShowStitches = shown ? 1 : 0;
}

void COru4Doc::SetProjectSize(int width, int height)
{
    m_project.width = width;
    m_project.height = height;
}

int COru4Doc::CountColorChanges() const
{
    return CountSewnColorChanges(m_project.designs);
}

void COru4Doc::SetPropertyRefresher(PropertyRefresher refresher)
{
    PropertyRefresherSlot() = std::move(refresher);
}

void COru4Doc::RefreshPendingProperties()
{
    if (!m_bPropertiesPending)
        return;
    // Cleared before the call, so a change made by the refresher itself raises the flag again
    // instead of being lost.
    m_bPropertiesPending = false;
    if (const PropertyRefresher& refresh = PropertyRefresherSlot())
        refresh(*this);
}

// Null and repeated observers are ignored, so each is told once per update and one removal is
// enough. The list doesn't own them: an observer must be removed before it is destroyed.
void COru4Doc::AddObserver(CDocumentObserver* observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void COru4Doc::RemoveObserver(CDocumentObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void COru4Doc::UpdateViews(const CDocumentObserver* sender, int hint, COutlines* object)
{
    if (AsksForPropertyRefresh(hint))
        m_bPropertiesPending = true;
    // The proximity plot follows every change of the stitches while it is shown.
    constexpr int kStitchesMovedHint = 45318;
    // The plot is recomputed before the observers are told, so they find it matching the new
    // stitches.
    if (m_pAnalyzer
        && (hint == HintObjectsChanged || hint == HintObjectEdited || hint == HintStitchesChanged
            || hint == kStitchesMovedHint))
        AnalyzeProximity();
    // An observer may leave the list while it is told; a copy keeps the walk valid.
    const auto observers = m_observers;
    // Membership in the live list is checked again, because an observer told earlier may have
    // removed a later one, even destroyed it. Observers added during the walk are in the live list
    // but not in the copy, so they miss this update.
    for (CDocumentObserver* observer : observers)
        if (observer != sender && std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->OnUpdate(*this, sender, hint, object);
}

void COru4Doc::UpdateViewsForColor(int paletteIndex)
{
    // The colour index is valid only while the views are told, and the previous one is put back
    // afterwards, so nested calls work. Negative indices all become -1.
    const int previous = std::exchange(m_nChangedColor, std::max(-1, paletteIndex));
    UpdateViews(nullptr, HintColorChanged);
    m_nChangedColor = previous;
}

bool COru4Doc::ClearSelectionLists(bool sendHints)
{
    const bool hadPictures = !m_selectedPictures.empty();
    // Worked out before the lists are emptied, since both the hints and the answer depend on it.
    // The project selection is cleared too but doesn't count.
    const bool had = hadPictures || !m_selection.empty() || !m_selectedStitches.empty() || !m_currentStitches.empty();
    m_projectSelection.clear();
    m_selection.clear();
    m_selectedPictures.clear();
    m_selectedStitches.clear();
    m_currentStitches.clear();
    if (had && sendHints) {
        UpdateViews(nullptr, HintSelectionChanged);
        if (hadPictures)
            UpdateViews(nullptr, HintPicturesDeselected);
    }
    return had;
}

// Answers whether the caller may go on editing. Nothing is asked when no selected object is
// locked; otherwise a single question covers the whole selection, and any answer but OK leaves
// every lock in place.
bool COru4Doc::UnlockSelectionWithConsent()
{
    const auto locked = [](const COutlines* object) { return object && object->m_bLocked; };
    if (std::none_of(m_selection.begin(), m_selection.end(), locked))
        return true;
    PromptMessage question;
    question.text = LookupText(EditText::kLockedQuestion);
    question.buttons = PromptButtons::OkCancel;
    question.icon = PromptIcon::Warning;
    if (CurrentPrompts().Ask(question) != PromptAnswer::Ok)
        return false;
    for (COutlines* object : m_selection)
        if (object)
            object->m_bLocked = 0;
    return true;
}

// Drops the current object as well as the lists; ClearSelectionLists alone leaves it, which
// EnterInputMode makes use of.
bool COru4Doc::ClearSelection(bool sendHints)
{
    m_pCurrentObject = nullptr;
    return ClearSelectionLists(sendHints);
}

void COru4Doc::SelectPicture(CImage* picture, const CDocumentObserver* sender)
{
    if (!picture) {
        if (!m_selectedPictures.empty()) {
            m_selectedPictures.clear();
            UpdateViews(sender, HintPicturesDeselected);
        }
        return;
    }
    const auto held = std::find_if(m_project.pictures.begin(), m_project.pictures.end(),
        [picture](const std::unique_ptr<CImage>& own) { return own.get() == picture; });
    if (held == m_project.pictures.end())
        return;
    // Objects and pictures are not selected together: picking a picture drops objects and stitches
    // first, with a hint of their own.
    if (!m_selection.empty() || !m_selectedStitches.empty() || !m_currentStitches.empty()) {
        m_projectSelection.clear();
        m_selection.clear();
        m_selectedStitches.clear();
        m_currentStitches.clear();
        UpdateViews(sender, HintObjectSelected);
    }
    const bool wasSelected
        = std::find(m_selectedPictures.begin(), m_selectedPictures.end(), picture) != m_selectedPictures.end();
    // With A and B selected, picking A gives 2 > 1, so only the replaced hint is sent. With B
    // alone, picking A gives 1 > 0 and sends both hints. Picking A when it alone is selected sends
    // none.
    const bool othersGo = m_selectedPictures.size() > (wasSelected ? 1u : 0u);
    m_selectedPictures.assign(1, picture);
    if (othersGo)
        UpdateViews(sender, HintPictureSelectionReplaced);
    if (!wasSelected)
        UpdateViews(sender, HintPictureSelected);
}

int COru4Doc::GetDesignMode() const
{
    // Objects take precedence over pictures. Selected stitches alone don't count and leave the
    // project mode.
    if (!m_selection.empty())
        return DesignModeSelection;
    if (!m_selectedPictures.empty())
        return DesignModePictures;
    // Mode 3 belongs to a vector design held as the document and to a group entered for editing on its own:
    // this program holds no vector design as the document and has no command that enters a group, so no
    // state leads to it yet.
    return DesignModeProject;
}

void COru4Doc::EnterEditMode()
{
    constexpr int EditMode = 1;
    if (m_nEditMode != EditMode) {
        m_nEditMode = EditMode;
        UpdateViews(nullptr, HintInputMode);
    }
}

void COru4Doc::EnterInputMode()
{
    constexpr int InputMode = 0;
    const bool changed = m_nEditMode != InputMode;
    m_nEditMode = InputMode;
    // The lists are cleared silently so that the views get one input-mode hint for both changes,
    // and none when nothing changed.
    const bool deselected = ClearSelectionLists(false);
    if (changed || deselected)
        UpdateViews(nullptr, HintInputMode);
}

COru4Undo& COru4Doc::UndoFile()
{
    if (!m_undoFile)
        m_undoFile = std::make_unique<COru4Undo>();
    return *m_undoFile;
}

void COru4Doc::BeginUndoAction(int kind)
{
    if (!m_bKeepsUndo)
        return;
    // The step is made before the edit, with the selection as it stands. A design-set step is
    // widened to the whole project. Calling this again before EndUndoAction replaces the pending
    // step.
    m_pendingAction = std::make_unique<CActionOutlines>(
        *this, kind == ActionMode::DesignSet ? ActionMode::Project : kind, nullptr, &m_selection);
}

void COru4Doc::EndUndoAction(bool discard, int commandId, int hint)
{
    // The pending step is taken out first, so it is gone even when discarded. Discarding drops
    // only the record: edits already made to the project stay.
    auto action = std::move(m_pendingAction);
    if (!action)
        return;
    if (discard)
        return;
    Commit(std::move(action), hint, commandId);
}

void COru4Doc::Commit(std::unique_ptr<CActionOutlines> action, int hint, int commandId, int textId)
{
    if (!action)
        return;
    action->Commit(hint, commandId, textId);
    AddUndoAction(std::move(action));
    SetModifiedFlag(true);
    // A trim put in or taken out moves the objects after it in their lists: the lists are shown anew.
    const bool indicesMoved = UpdateDesign();
    // When positions moved, a narrower hint would leave stale lists, so the replaced-elements hint
    // is sent in its place. HintAll is kept as it is.
    UpdateViews(nullptr, indicesMoved && hint != HintAll ? HintReplacedElements : hint);
}

void COru4Doc::AddUndoAction(std::unique_ptr<CAction> action)
{
    if (!m_bKeepsUndo || !action)
        return;
    m_undo.push_back(std::move(action));
    // A new step ends the line of undone ones, which were recorded against a different state of
    // the project.
    m_redo.clear();
}

// Turns the steps added since the undo list had `count` entries into one. With count 3 and six
// steps, the last three become one and four remain. Fewer than two new steps are left alone.
void COru4Doc::JoinUndoStepsSince(int count)
{
    if (count < 0 || GetUndoCount() - count < 2)
        return;
    const auto first = m_undo.begin() + count;
    // The joined step takes its command and text from the first one, so these must be read before
    // the loop moves that step away.
    auto joined = std::make_unique<CActionSteps>((*first)->GetCommandId(), (*first)->GetTextId(), (*first)->GetText());
    for (auto step = first; step != m_undo.end(); ++step)
        joined->Add(std::move(*step));
    m_undo.erase(first, m_undo.end());
    m_undo.push_back(std::move(joined));
}

void COru4Doc::Undo()
{
    if (m_undo.empty())
        return;
    auto action = std::move(m_undo.back());
    m_undo.pop_back();
    // The flag stays up while the step runs and the design is recomputed, and is lowered before
    // the views are told.
    m_bRestoringUndo = true;
    action->Undo(*this);
    if (m_pVectorWizard)
        m_pVectorWizard->FollowRestoredProject();
    AttachRestoredToGroups();
    m_redo.push_back(std::move(action));
    SetModifiedFlag(true);
    UpdateDesign();
    m_bRestoringUndo = false;
    UpdateViews(nullptr, HintAll);
}

void COru4Doc::WithdrawLastStep(bool modified)
{
    if (m_undo.empty())
        return;
    Undo();
    // Undo has just put the step on the redo list; taking it off again means the withdrawn step
    // can't be redone.
    m_redo.pop_back();
    SetModifiedFlag(modified);
}

void COru4Doc::Redo()
{
    if (m_redo.empty())
        return;
    auto action = std::move(m_redo.back());
    m_redo.pop_back();
    m_bRestoringUndo = true;
    action->Redo(*this);
    if (m_pVectorWizard)
        m_pVectorWizard->FollowRestoredProject();
    AttachRestoredToGroups();
    // Pushed directly, because AddUndoAction would clear the redo steps still waiting.
    m_undo.push_back(std::move(action));
    SetModifiedFlag(true);
    UpdateDesign();
    m_bRestoringUndo = false;
    UpdateViews(nullptr, HintAll);
}

void COru4Doc::SetModifiedFlag(bool modified)
{
    m_bModified = modified;
    // Clearing the modified flag, as after a save, leaves the autosave mark standing; the two are
    // tracked apart.
    if (modified)
        m_bChangedSinceAutosave = true;
}

void COru4Doc::DeleteContents()
{
    // Selection, tools and undo steps go while the project still exists, since they refer to its
    // objects.
    ClearSelection();
    m_pSingleVectorTool.reset();
    m_pVectorWizard.reset();
    m_nWizardTool = 0;
    m_pendingAction.reset();
    m_undo.clear();
    m_redo.clear();
    m_undoFile.reset();
    m_project = NativeProject();
    m_needleSequence.clear();
    ColorTable().clear();
    m_pCurrentDesign = nullptr;
    m_pCurrentObject = nullptr;
    m_pGarment.reset();
    m_nGarmentView = -1;
    if (!m_autosavePath.empty()) {
        std::error_code ignored;
        // The error-code form keeps a missing or locked autosave file from throwing; the path is
        // forgotten either way.
        std::filesystem::remove(m_autosavePath, ignored);
        m_autosavePath.clear();
    }
}

CZIVDesignDocument::CZIVDesignDocument()
{
    // Without undo, BeginUndoAction makes no step, AddUndoAction drops what it is given and
    // InsertDesign records nothing.
    m_bKeepsUndo = false;
}

// Hands over just the designs; unlike TakeProject, the size, notes, palette and pictures stay with
// the document.
std::vector<std::unique_ptr<CDesign>> COru4Doc::ReleaseDesigns()
{
    ClearSelection();
    m_pCurrentDesign = nullptr;
    m_pCurrentObject = nullptr;
    m_pLastCreated = nullptr;
    return std::exchange(m_project.designs, {});
}

bool CZIVDesignDocument::GetDesignExtent(int& left, int& top, int& right, int& bottom) const
{
    bool found = false;
    CRect2D extent;
    for (const auto& design : Designs()) {
        CRect2D rect;
        if (!design->GetBoundingRect(rect, 0))
            continue;
        // The first rectangle is taken as it is, so the initial values of an empty extent can't
        // pull the result toward them. Designs without a rectangle are skipped.
        if (!found) {
            extent = rect;
            found = true;
            continue;
        }
        extent.left = std::min(extent.left, rect.left);
        extent.right = std::max(extent.right, rect.right);
        // The y axis points up, so top is the larger value and grows by max, while bottom shrinks
        // by min.
        extent.top = std::max(extent.top, rect.top);
        extent.bottom = std::min(extent.bottom, rect.bottom);
    }
    if (!found)
        return false;
    // Each side is rounded outward so the whole design stays inside: left -10.2 becomes -11, right
    // 10.2 becomes 11, top 5.5 becomes 6 and bottom -5.5 becomes -6. Without any extent the four
    // outputs are left untouched.
    left = static_cast<int>(std::floor(extent.left));
    right = static_cast<int>(std::ceil(extent.right));
    top = static_cast<int>(std::ceil(extent.top));
    bottom = static_cast<int>(std::floor(extent.bottom));
    return true;
}

} // namespace corvantia
