#include "app/view/Oru4View.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/Outlines.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <iterator>

namespace corvantia {

namespace {

constexpr int kEditModeEdit = 1;
constexpr int kEditModeDirections = 7;
constexpr int kEditModeSplices = 12;
constexpr int kEditModeEntryExit = 13;
/// Holes are drawn in an edit mode of their own.
constexpr int kEditModeHoles = 14;
constexpr int kInsertHoleCommand = 32826;
constexpr int kHintObjectsChanged = 45303;
constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;
/// The element takes outlines of every kind, and the object measures it at this zoom.
constexpr int kTakeEveryKind = 1;
constexpr int kElementZoom = 100;

bool IsOneOf(int mode, std::initializer_list<int> modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

/// Objects that take holes, splits and islands drawn into them.
bool TakesOutlines(COutlines& object)
{
    return object.IsColumnOrFill() || object.ObjectType() == ObjectTypeCode::kComplexFill
        || dynamic_cast<CVectorFill*>(&object) != nullptr;
}

} // namespace

bool COru4View::UsesOutlineTool(int toolStep, int outlineType) const
{
    if (m_nInputKind != InputKind::kOutlineTool || m_nToolStep != toolStep)
        return false;
    if (toolStep != OutlineTool::kInsertion)
        return true;
    const CPrjDefaults& defaults = m_document.GetPrjDefaults();
    if (defaults.FillOutlineParams.m_nOutlineType != outlineType)
        return false;
    // Holes are drawn in their own edit mode.
    return outlineType != OutlineType::kHole || m_document.GetEditMode() == kEditModeHoles;
}

bool COru4View::CanUseOutlineTool(int toolStep) const
{
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    if (selection.size() != 1)
        return false;
    const int mode = m_document.GetEditMode();
    if (toolStep == OutlineTool::kInsertion)
        return IsOneOf(mode, {kEditModeEdit, kEditModeDirections, kEditModeSplices, kEditModeEntryExit, kEditModeHoles})
            && TakesOutlines(*selection.front());
    const bool fill = dynamic_cast<COutlineGroup*>(selection.front()) != nullptr;
    if (toolStep == OutlineTool::kModifyEndPoints)
        return fill && mode == kEditModeEdit;
    return fill && IsOneOf(mode, {kEditModeEdit, kEditModeDirections, kEditModeSplices});
}

void COru4View::ToggleOutlineTool(int toolStep, int outlineType)
{
    const bool insertion = toolStep == OutlineTool::kInsertion;
    if (UsesOutlineTool(toolStep, outlineType)) {
        m_nInputKind = InputKind::kNone;
        // The curved direction and the end points forget their step; the others keep it for the next time.
        if (toolStep == OutlineTool::kCurvedDirection || toolStep == OutlineTool::kModifyEndPoints)
            m_nToolStep = 0;
    } else {
        m_pCreate.reset();
        m_nInputKind = InputKind::kOutlineTool;
        m_nToolStep = toolStep;
        if (insertion) {
            // The outline drawn next becomes an outline of this type, split or not.
            CPrjDefaults& defaults = m_document.GetPrjDefaults();
            defaults.FillOutlineParams.m_nOutlineType = outlineType;
            defaults.DefaultStyle.GetStitchLineParams()->OutlineType = outlineType;
        }
    }
    if (insertion && outlineType == OutlineType::kHole)
        m_document.SetEditMode(kEditModeHoles);
    m_bOnScreenRuler = false;
    m_document.UpdateViews(this, HintInputMode);
    ShowSizeStatus(OutlineToolPrompt(), 1);
    InputStateChanged();
    viewport()->update();
}

int COru4View::GetElementKind() const
{
    return m_nInputKind == InputKind::kOutlineTool ? m_nToolStep : 0;
}

std::string COru4View::OutlineToolPrompt() const
{
    if (m_nInputKind != InputKind::kOutlineTool)
        return {};
    switch (m_nToolStep) {
    case 1:
        return "Left click + drag to input direction line (right+drag to define end points)";
    case OutlineTool::kEntry:
        return "Input entry point";
    case OutlineTool::kExit:
        return "Input exit point";
    case OutlineTool::kCurvedDirection:
        return "Input first CF direction point";
    default:
        return {};
    }
}

bool COru4View::BeginOutlineToolAt(const CPoint2D& point)
{
    if (m_nInputKind != InputKind::kOutlineTool
        || !IsOneOf(m_nToolStep,
            {OutlineTool::kInsertion, OutlineTool::kModifyEndPoints, OutlineTool::kCurvedDirection,
                OutlineTool::kCurvedSplice}))
        return false;
    if (m_nToolStep == OutlineTool::kInsertion && PlaceShapeIntoSelectedAt(point))
        return true;
    // Whatever the tool, the user draws a line; the selected object decides what it becomes when it is finished.
    m_pCreate = std::make_unique<CVectorLine>(&m_document.GetPrjDefaults());
    m_ptLastInput = point;
    m_pCreate->DigitizeAddPoint(point, nullptr);
    m_nPendingPress = 1;
    m_pressTimer.start();
    viewport()->update();
    return true;
}

void COru4View::InsertIntoSelected(std::unique_ptr<COutlines> element)
{
    const std::vector<COutlines*> selection = m_document.Selection();
    if (selection.size() != 1)
        return;
    COutlines* target = selection.front();
    element->CalcWireframeAt(CPoint2D(), kWireframeFinished);
    m_document.BeginUndoAction(ActionMode::Objects);
    const int taken
        = target->FindNearestPoint(*element, kTakeEveryKind, &m_document.GetPrjDefaults(), m_nToolStep, kElementZoom);
    element.reset();
    // An object that took nothing (a splice line without an outline at one of its ends) is left as it was.
    if (!taken) {
        m_document.EndUndoAction(true, 0);
        viewport()->update();
        return;
    }
    target->CalcWireframeAt(CPoint2D(), kWireframeFinished);
    target->GenerateStitches(kGenerateAll);
    m_document.EndUndoAction(false, kInsertHoleCommand, kHintObjectsChanged);
    SelectionChanged();
    InvalidateDevice(nullptr);
}

} // namespace corvantia
