#include "app/view/Oru4View.h"

#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "document/patterns/CustomSelection.h"
#include "objects/core/ExpStitch.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/input/InputSource.h"

namespace corvantia {

namespace {

/// Edit modes of the document: objects, their stitches, and the stitch directions.
constexpr int kEditObjects = 1;
constexpr int kEditStitches = 3;
constexpr int kEditDirections = 7;
/// The type bit of design objects that can be picked into.
constexpr int kObjectTypeBit = 0x10000000;

Qt::KeyboardModifiers QtModifiersOf(unsigned bits)
{
    Qt::KeyboardModifiers modifiers;
    if (bits & kModifierCtrl)
        modifiers |= Qt::ControlModifier;
    if (bits & kModifierShift)
        modifiers |= Qt::ShiftModifier;
    if (bits & kModifierAlt)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

} // namespace

bool COru4View::CanCustomSelect() const
{
    if (m_document.GetEditMode() == kEditDirections)
        return false;
    const std::vector<COutlines*>& selection = m_document.GetSelectedObjects();
    if (m_document.GetEditMode() == kEditObjects && !m_selectedPoints.empty())
        return true;
    if (selection.size() == 1)
        return (selection.front()->ObjectType() & kObjectTypeBit) != 0;
    // With nothing selected the polygon picks objects.
    return selection.empty() && m_document.GetDesignCount() > 0;
}

void COru4View::ToggleCustomSelection()
{
    m_bCustomSelection = !m_bCustomSelection;
    const std::vector<COutlines*>& selection = m_document.GetSelectedObjects();
    if (m_bCustomSelection && selection.size() == 1) {
        // A new polygon starts a new pick of the object's stitches or points.
        if (dynamic_cast<CExpStitch*>(selection.front()) || m_document.GetEditMode() == kEditStitches)
            m_document.SelectedStitches().clear();
        else if (m_document.GetEditMode() == kEditObjects)
            m_selectedPoints.clear();
    }
    m_bOnScreenRuler = false;
    m_bGraphicalZoom = false;
    m_document.UpdateViews(this, HintSelectionChanged);
    InputStateChanged();
}

void COru4View::RunCustomSelection(QPointF device)
{
    CCustomSelection lasso(
        m_document, *this, [this](unsigned modifiers) { return MakeEditContext(QtModifiersOf(modifiers)); });
    lasso.Run(device.x(), device.y());
    m_bCustomSelection = false;
    SelectionChanged();
    InvalidateDevice(nullptr);
    InputStateChanged();
}

} // namespace corvantia
