#include "app/view/Oru4View.h"

#include "app/frame/MainFrameInterface.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"

namespace corvantia {

namespace {

/// The steps of the entry and exit tool: the entry is awaited, then the exit.
constexpr int kToolEntry = 5;
constexpr int kToolExit = 6;
constexpr int kEditModeEdit = 1;
constexpr int kEditModeDirections = 7;
constexpr int kEditModeSplices = 12;
constexpr int kEditModeEntryExit = 13;
constexpr int kHintObjectsChanged = 45303;
constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;
constexpr const char* kEntryPrompt = "Input entry point";
constexpr const char* kExitPrompt = "Input exit point";
/// Travel over other objects reaches this far when there are no settings to say otherwise.
constexpr double kDefaultTravelLimit = 20.0;

} // namespace

bool COru4View::InputsEntryExit() const
{
    return m_nInputKind == InputKind::kOutlineTool && (m_nToolStep == kToolEntry || m_nToolStep == kToolExit);
}

bool COru4View::CanInputEntryExit() const
{
    const int mode = m_document.GetEditMode();
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    const bool editing = mode == kEditModeEdit || mode == kEditModeDirections || mode == kEditModeSplices
        || mode == kEditModeEntryExit;
    // One column or fill takes its own entry and exit; several objects are sequenced between the two points.
    return editing && ((selection.size() == 1 && selection.front()->IsColumnOrFill()) || selection.size() > 1);
}

void COru4View::ToggleEntryExitInput()
{
    if (m_nInputKind == InputKind::kOutlineTool && m_nToolStep == kToolEntry) {
        m_nInputKind = InputKind::kNone;
        m_nToolStep = 0;
        m_document.SetEditMode(kEditModeEdit);
        ShowSizeStatus({}, 1);
    } else {
        m_pCreate.reset();
        m_nInputKind = InputKind::kOutlineTool;
        m_nToolStep = kToolEntry;
        m_document.SetEditMode(kEditModeEntryExit);
        ShowSizeStatus(kEntryPrompt, 1);
    }
    m_bOnScreenRuler = false;
    m_document.UpdateViews(this, HintInputMode);
    InputStateChanged();
}

bool COru4View::PlaceEntryExitAt(const CPoint2D& point)
{
    if (!InputsEntryExit())
        return false;
    const std::vector<COutlines*>& selection = m_document.Selection();
    if (selection.size() > 1)
        return SequenceSelectionAt(point);
    if (selection.size() != 1)
        return true;
    COutlines* object = selection.front();
    m_document.BeginUndoAction(ActionMode::Objects);
    if (m_nToolStep == kToolEntry) {
        if (DigitizePoint* entry = object->GetEntryPointPtr())
            entry->SetPoint(point);
        m_nToolStep = kToolExit;
        ShowSizeStatus(kExitPrompt, 1);
    } else {
        if (DigitizePoint* exit = object->GetExitPointPtr())
            exit->SetPoint(point);
        // A fill goes on to its stitch directions; any other object back to editing.
        m_document.SetEditMode(dynamic_cast<COutlineGroup*>(object) ? kEditModeDirections : kEditModeEdit);
        m_nToolStep = 0;
        m_nInputKind = InputKind::kNone;
        ShowSizeStatus({}, 1);
    }
    // Entries and exits decide the ties and travel between neighbours, so every object is laid out afresh; one
    // whose stitches were edited by hand keeps them.
    for (const auto& design : m_document.Designs())
        for (const auto& child : design->Children()) {
            child->CalcWireframeAt(CPoint2D(), kWireframeFinished);
            if (child->GetEditingStitches() == 0)
                child->GenerateStitches(kGenerateAll);
        }
    m_document.EndUndoAction(false, 0, kHintObjectsChanged);
    SelectionChanged();
    InvalidateDevice(nullptr);
    return true;
}

bool COru4View::SequenceSelectionAt(const CPoint2D& point)
{
    if (m_nToolStep == kToolEntry) {
        m_ptSequenceStart = point;
        m_nToolStep = kToolExit;
        ShowSizeStatus(kExitPrompt, 1);
        return true;
    }
    CMainFrameInterface* frame = GetMainFrameInterface();
    const bool travel = !frame || frame->GetGenerateWalks();
    const double limit = frame ? frame->GetGenWalkThreshold() : kDefaultTravelLimit;
    m_document.ResequenceSelection(m_ptSequenceStart, point, travel, limit);
    m_document.SetEditMode(kEditModeEdit);
    m_nToolStep = 0;
    m_nInputKind = InputKind::kNone;
    ShowSizeStatus({}, 1);
    SelectionChanged();
    InvalidateDevice(nullptr);
    return true;
}

} // namespace corvantia
