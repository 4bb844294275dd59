#include "document/Oru4Doc.h"

#include "artwork/colors/ColorReduction.h"
#include "artwork/colors/InterpreterColourReducer.h"

#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "sequencing/Resequencer.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace corvantia {

namespace {

/// Travel over other objects is laid only where its ends lie this close to the stitches around it.
constexpr double kDocumentTravelLimit = 15.0;
constexpr int kWireframeFinished = 4;

/// What tells whether sequencing changed a design: its objects in order, with their stitches' count and ends.
std::vector<std::tuple<const COutlines*, std::size_t, CPoint2D, CPoint2D>> SequenceSignature(CDesign& design)
{
    std::vector<std::tuple<const COutlines*, std::size_t, CPoint2D, CPoint2D>> signature;
    for (int i = 0; i < design.GetChildCount(); ++i) {
        const COutlines* child = design.GetChild(i);
        const auto& stitches = child->Stitches();
        signature.emplace_back(child, stitches.size(), stitches.empty() ? CPoint2D() : stitches.front().GetPoint2D(),
            stitches.empty() ? CPoint2D() : stitches.back().GetPoint2D());
    }
    return signature;
}

} // namespace

int COru4Doc::DesignColourCount()
{
    CDesign* design = GetCurrentDesign();
    if (!design)
        return 0;
    CColorReduction reduction;
    reduction.CollectDesignColours(*design);
    return reduction.GetColourCount();
}

bool COru4Doc::AutoSequence(int colours, bool minimiseJumps, bool entryExit, bool minimiseColourChanges,
    bool travelWalks, double travelThreshold)
{
    CDesign* design = GetCurrentDesign();
    if (!design)
        return false;
    const auto before = SequenceSignature(*design);
    ClearSelection();
    BeginUndoAction(ActionMode::Project);
    bool reduced = false;
    if (colours > 0) {
        CColorReduction reduction;
        reduction.CollectDesignColours(*design);
        if (colours != reduction.GetColourCount()) {
            reduction.SetTargetCount(colours);
            CInterpreterColourReducer reducer;
            reduced = reduction.ApplyReduction(*design, false, &reducer, &m_project.palette);
        }
    }
    if (design->GetChildCount() >= 2)
        ResequenceDesign(*design, minimiseJumps, entryExit, minimiseColourChanges, travelWalks, travelThreshold);
    // The undo step is kept only when the design changed.
    const bool changed = reduced || SequenceSignature(*design) != before;
    EndUndoAction(!changed, ResequenceCommand, HintReplacedElements);
    return changed;
}

bool COru4Doc::ResequenceObjects(bool minimiseJumps, bool entryExit, bool minimiseColourChanges)
{
    CDesign* design = GetCurrentDesign();
    if (!design || design->GetChildCount() < 2)
        return false;
    ClearSelection();
    BeginUndoAction(ActionMode::Project);
    ResequenceDesign(*design, minimiseJumps, entryExit, minimiseColourChanges, true, kDocumentTravelLimit);
    EndUndoAction(false, ResequenceCommand, HintReplacedElements);
    return true;
}

void COru4Doc::ResequenceDesign(
    CDesign& target, bool minimiseJumps, bool entryExit, bool minimiseColourChanges, bool travel, double travelLimit)
{
    CDesign* design = &target;
    CWFResequencer::ObjectList objects;
    while (design->GetChildCount() > 0)
        objects.push_back(design->TakeChild(design->GetChild(0)));
    ResequenceOptions options;
    options.libraryRules = m_bLibraryResequencing;
    options.travelThroughObjects = travel;
    options.entryExitOnly = entryExit && !minimiseJumps;
    options.mergeColours = minimiseColourChanges;
    options.optimiseOrder = minimiseJumps;
    // Colours come from the project palette, which loses the entries of merged colour blocks.
    m_pDefaults->LogicalPalette = m_project.palette;
    options.palette = &m_project.palette;
    options.travelLimit = travelLimit;
    {
        CWFResequencer resequencer;
        resequencer.Resequence(objects, 0, static_cast<int>(objects.size()) - 1, m_pDefaults.get(), options);
    }
    m_pDefaults->LogicalPalette = m_project.palette;
    for (auto& object : objects) {
        object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
        object->GenerateStitches(1);
        design->AddChild(std::move(object));
    }
}

bool COru4Doc::ComputeClosestEntryExit()
{
    if (m_selection.size() < 2)
        return false;
    CDesign* design = FindContainingDesign(m_selection.front());
    if (!design)
        return false;
    int first = design->GetChildCount();
    int last = -1;
    for (const COutlines* object : m_selection)
        if (const int index = design->IndexOfChild(object); index >= 0) {
            first = std::min(first, index);
            last = std::max(last, index);
        }
    if (last <= first)
        return false;
    BeginUndoAction(ActionMode::Objects);
    CWFResequencer::ObjectList objects;
    for (int index = first; index <= last; ++index)
        objects.push_back(design->TakeChild(design->GetChild(first)));
    ResequenceOptions options;
    options.libraryRules = m_bLibraryResequencing;
    options.travelThroughObjects = false;
    options.entryExitOnly = true;
    {
        CWFResequencer resequencer;
        resequencer.Resequence(objects, 0, static_cast<int>(objects.size()) - 1, m_pDefaults.get(), options);
    }
    int at = first;
    for (auto& object : objects) {
        object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
        object->GenerateStitches(1);
        design->InsertChild(at++, std::move(object));
    }
    EndUndoAction(false, EntryExitCommand, HintObjectsChanged);
    return true;
}

bool COru4Doc::ResequenceSelection(const CPoint2D& start, const CPoint2D& end, bool travel, double travelLimit)
{
    CDesign* design = nullptr;
    for (const COutlines* object : m_selection)
        if ((design = FindContainingDesign(object)) != nullptr)
            break;
    if (!design)
        return false;
    std::vector<COutlines*> chosen;
    for (const auto& child : design->Children())
        if (std::find(m_selection.begin(), m_selection.end(), child.get()) != m_selection.end())
            chosen.push_back(child.get());
    if (chosen.empty())
        return false;
    BeginUndoAction(ActionMode::Project);
    const int at = design->IndexOfChild(chosen.front());
    CWFResequencer::ObjectList objects;
    for (COutlines* object : chosen)
        objects.push_back(design->TakeChild(object));
    ResequenceOptions options;
    options.libraryRules = m_bLibraryResequencing;
    options.startPoint = &start;
    options.endPoint = &end;
    options.travelThroughObjects = travel;
    options.travelLimit = travelLimit;
    {
        CWFResequencer resequencer;
        resequencer.Resequence(objects, 0, static_cast<int>(objects.size()) - 1, m_pDefaults.get(), options);
    }
    m_selection.clear();
    int place = at;
    for (auto& object : objects) {
        object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
        object->GenerateStitches(1);
        m_selection.push_back(object.get());
        design->InsertChild(place++, std::move(object));
    }
    EndUndoAction(false, 0, HintReplacedElements);
    return true;
}

} // namespace corvantia
