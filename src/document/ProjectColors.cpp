#include "document/Oru4Doc.h"

#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "objects/special/CrossStitchWalk.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <stdexcept>

namespace corvantia {
namespace {

/// Status flag of a table entry whose objects are shown.
constexpr std::int32_t kShownFlag = 0x1;
/// Sequence mode that reads the colours without giving them new places.
constexpr int kKeepSequenceIndexes = -1;
/// Sequence mode that gives every colour its place in the sequence.
constexpr int kNumberSequence = 0;

// Names of the colour table's undo steps.
constexpr const char* kSetColorStep = "Thread Color";
constexpr const char* kShowHideStep = "Show or Hide Colors";
constexpr const char* kReplaceStep = "Replace Color";
constexpr const char* kAppendStep = "Append Color";
constexpr const char* kMoveStep = "Move Color";
constexpr const char* kLockStep = "Locked";
constexpr const char* kSequenceStep = "Color Sequence";

/// Table entries and colour steps are matched by thread: colour, number, names and needle pattern.
bool SameThread(const CColorInfo& a, const CColorInfo& b)
{
    return a.IsEqual(b);
}

int FindEntry(const std::vector<CActiveColors>& table, const CColorInfo& colour)
{
    const auto found = std::find_if(
        table.begin(), table.end(), [&](const CActiveColors& entry) { return SameThread(entry, colour); });
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

/// Gives each colour block of the objects, through nested designs, whose place in the colour sequence is a
/// step with a changed thread, that thread. The blocks carry their places once the sequence is numbered; objects
/// that the sequence passes over (vector objects) are left alone. Whether any block changed.
bool RecolorSteps(COutlines& object, const std::vector<CColorInfo>& threads, const std::vector<bool>& changed)
{
    if (auto* design = dynamic_cast<CDesign*>(&object)) {
        bool any = false;
        for (const auto& child : design->Children())
            any = RecolorSteps(*child, threads, changed) || any;
        return any;
    }
    if (object.IsVectorObject())
        return false;
    bool any = false;
    for (int block = 0; block < object.GetColorCount(); ++block) {
        const CColorInfo* current = object.GetColorInfo(block);
        const int step = current ? current->m_nColorIndex : -1;
        if (step < 0 || step >= static_cast<int>(threads.size()) || !changed[static_cast<std::size_t>(step)])
            continue;
        CColorInfo thread = threads[static_cast<std::size_t>(step)];
        thread.m_nColorIndex = step;
        any = object.SetColorInfo(&thread, block) != 0 || any;
    }
    return any;
}

CActiveColors NewEntry(const CColorInfo& colour)
{
    CActiveColors entry;
    entry.CColorInfo::operator=(colour);
    entry.m_nColorIndex = -1;
    entry.StatusFlags = kShownFlag;
    return entry;
}

/// The thread for an object that takes it: a table entry stands for no place in the colour sequence, and an object
/// given that would count as mixed colours, whose thread its settings pages and stored style do not carry. The
/// object keeps its own place instead.
CColorInfo ThreadKeepingStepIndex(const CColorInfo& thread, const COutlines& object)
{
    CColorInfo taken = thread;
    if (taken.m_nColorIndex == CColorInfo::MixedIndex)
        taken.m_nColorIndex = object.GetColorInfoCopy().m_nColorIndex;
    return taken;
}

} // namespace

std::vector<CActiveColors>& COru4Doc::ColorTable()
{
    return m_pDefaults->ActiveColors;
}

int COru4Doc::GetColorTableSize() const
{
    return static_cast<int>(m_pDefaults->ActiveColors.size());
}

void COru4Doc::UpdateColorTable()
{
    ColorSequenceArray sequence;
    for (const auto& design : m_project.designs)
        design->CollectColorSequence(sequence, kKeepSequenceIndexes, 0, 0);

    std::vector<CActiveColors>& table = ColorTable();
    for (const ColorSequence& step : sequence)
        if (step.color.m_nColor >= 0 && FindEntry(table, step.color) < 0)
            table.push_back(NewEntry(step.color));

    for (CActiveColors& entry : table) {
        int uses = 0;
        bool shown = false;
        for (const ColorSequence& step : sequence)
            if (SameThread(entry, step.color)) {
                ++uses;
                shown = shown || step.visible != 0;
            }
        entry.UseCount = uses;
        // A colour that nothing sews has nothing hidden.
        if (shown || uses == 0)
            entry.StatusFlags |= kShownFlag;
        else
            entry.StatusFlags &= ~kShownFlag;
    }
}

void COru4Doc::NumberColorSequence()
{
    ColorSequenceArray sequence;
    for (const auto& design : m_project.designs)
        design->CollectColorSequence(sequence, kNumberSequence, 0, 0);
}

std::vector<CColorInfo> COru4Doc::GetColorSequence()
{
    ColorSequenceArray sequence;
    for (const auto& design : m_project.designs)
        design->CollectColorSequence(sequence, kNumberSequence, 0, 0);
    std::vector<CColorInfo> threads;
    threads.reserve(sequence.size());
    for (const ColorSequence& step : sequence)
        threads.push_back(step.color);
    return threads;
}

bool COru4Doc::SetColorSequence(const std::vector<CColorInfo>& threads)
{
    const std::vector<CColorInfo> current = GetColorSequence();
    std::vector<bool> changed(current.size(), false);
    bool any = false;
    for (std::size_t step = 0; step < current.size() && step < threads.size(); ++step) {
        changed[step] = !current[step].IsEqual(threads[step]);
        any = any || changed[step];
    }
    if (!any)
        return false;
    auto action = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    bool recolored = false;
    for (const auto& design : m_project.designs)
        recolored = RecolorSteps(*design, threads, changed) || recolored;
    if (!recolored)
        return false;
    UpdateColorTable();
    CommitColorStep(std::move(action), HintColorChanged, kSequenceStep);
    return true;
}

bool COru4Doc::SetColorOfSelection(int index, bool fromTable, const CColorInfo* colour)
{
    CColorInfo chosen;
    if (colour) {
        chosen = *colour;
    } else if (index < 0) {
        return false;
    } else if (fromTable) {
        if (index >= GetColorTableSize())
            return false;
        chosen = ColorTable()[static_cast<std::size_t>(index)];
    } else if (!m_project.palette.GetColorInfo(index, chosen)) {
        return false;
    }
    if (m_selection.empty())
        return false;

    auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Objects, nullptr, &m_selection);
    int changed = 0;
    bool held = false;
    for (COutlines* object : m_selection) {
        if (auto* grid = dynamic_cast<CCrossStitchWalk*>(object)) {
            // A grid's threads go by the colour number the cross-stitch tool paints with.
            const bool recoloured = grid->TakeChosenColour(chosen);
            changed |= recoloured ? 1 : 0;
            held = held || !recoloured;
        } else if (object) {
            const CColorInfo thread = ThreadKeepingStepIndex(chosen, *object);
            changed |= object->SetColorInfo(&thread, -1);
        }
    }
    if (!changed) {
        // The tool keeps the thread for a number no grid has yet; the bars show it.
        if (held)
            UpdateViews(nullptr, HintSelectionChanged);
        return false;
    }
    UpdateColorTable();
    CommitColorStep(std::move(step), HintObjectsChanged, kSetColorStep);
    return true;
}

int COru4Doc::SelectByColor(int entry, int action, std::vector<COutlines*>* list, bool record)
{
    if (entry < 0 || entry >= GetColorTableSize())
        return 0;
    const CColorInfo colour = ColorTable()[static_cast<std::size_t>(entry)];
    const bool selecting = action == ColorAction::SelectMatching;
    std::unique_ptr<CActionOutlines> step;
    if (record && !selecting)
        step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);

    std::vector<COutlines*>& target = list ? *list : m_selection;
    std::vector<COutlines*> found;
    int result = 0;
    for (const auto& design : m_project.designs)
        result |= design->SelectByColor(colour, action, selecting ? found : target);

    if (selecting) {
        for (COutlines* object : found)
            if (std::find(target.begin(), target.end(), object) == target.end())
                target.push_back(object);
        UpdateViews(nullptr, HintDesignChanged);
        return result;
    }
    UpdateColorTable();
    if (step && result)
        CommitColorStep(std::move(step), HintReplacedElements, kShowHideStep);
    UpdateViews(nullptr, HintVisibilityChanged);
    return result;
}

void COru4Doc::SetColor(int index, const CColorInfo& colour, int locked, bool undo, bool keepPattern)
{
    if (index < 0 || index >= GetColorTableSize())
        throw std::invalid_argument("colour table index out of range");
    std::unique_ptr<CActionOutlines> step;
    if (undo)
        step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);

    CActiveColors& entry = ColorTable()[static_cast<std::size_t>(index)];
    if (locked != kKeepLocked)
        entry.Locked = locked;
    CColorInfo replacement = colour;
    if (entry.GetNeedlePattern() && (!colour.GetNeedlePattern() || keepPattern))
        replacement.SetNeedlePattern(entry.GetNeedlePattern());
    if (!entry.IsEqual(replacement)) {
        const CColorInfo old = entry;
        entry.CColorInfo::operator=(replacement);
        // Each object keeps its own place in the colour sequence: a step that took the table entry's place would
        // no longer hand its thread on to the settings that pages and stored styles carry.
        constexpr int kKeepStepIndex = 0;
        for (const auto& design : m_project.designs)
            design->ReplaceColor(old, replacement, kKeepStepIndex);
    }
    UpdateColorTable();
    if (step)
        CommitColorStep(std::move(step), HintColorChanged, kReplaceStep);
}

int COru4Doc::AppendColor(const CColorInfo& colour, bool update)
{
    auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    std::vector<CActiveColors>& table = ColorTable();
    CActiveColors entry = NewEntry(colour);
    // Entries of one thread are told apart by their number.
    const auto last = std::find_if(
        table.rbegin(), table.rend(), [&](const CActiveColors& other) { return SameThread(other, entry); });
    entry.m_nColorRefIdx = last == table.rend() ? 1 : last->m_nColorRefIdx + 1;
    table.push_back(entry);
    UpdateColorTable();
    CommitColorStep(std::move(step), HintColorChanged, kAppendStep, update);
    return 1;
}

void COru4Doc::MoveColor(int from, int to)
{
    const int size = GetColorTableSize();
    if (from < 0 || to < 0 || from >= size || to >= size)
        return;
    if (from != to) {
        auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
        std::vector<CActiveColors>& table = ColorTable();
        const auto first = table.begin();
        if (from > to)
            std::rotate(first + to, first + from, first + from + 1);
        else
            std::rotate(first + from, first + from + 1, first + to + 1);
        CommitColorStep(std::move(step), HintColorChanged, kMoveStep);
        return;
    }
    UpdateViews(nullptr, HintColorChanged);
}

void COru4Doc::ToggleColorLocked(int index)
{
    if (index < 0 || index >= GetColorTableSize())
        return;
    auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    CActiveColors& entry = ColorTable()[static_cast<std::size_t>(index)];
    entry.Locked = entry.Locked ? 0 : 1;
    UpdateColorTable();
    CommitColorStep(std::move(step), HintColorChanged, kLockStep);
}

void COru4Doc::CommitColorStep(std::unique_ptr<CActionOutlines> step, int hint, const char* name, bool broadcast)
{
    static_cast<CAction&>(*step).m_text = name;
    if (broadcast) {
        Commit(std::move(step), hint, 0);
        return;
    }
    step->Commit(hint, 0);
    AddUndoAction(std::move(step));
    SetModifiedFlag(true);
}

} // namespace corvantia
