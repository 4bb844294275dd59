#include "document/Oru4Doc.h"

#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "lettering/object/Lettering.h"
#include "lettering/object/LetteringProperties.h"
#include "objects/columns/ColumnProperties.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ExpStitchProperties.h"
#include "objects/fills/Applique.h"
#include "objects/fills/FillProperties.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/RunProperties.h"
#include "objects/runs/Walk.h"
#include "objects/special/CrossStitchProperties.h"
#include "objects/special/CrossStitchWalk.h"
#include "objects/vectors/VectorObject.h"
#include "objects/vectors/VectorProperties.h"
#include "products/areas/ApplicationArea.h"
#include "products/areas/ApplicationArea3D.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

/// The editing-stitches mode of an object that keeps the stitches the user moved, inserted or deleted.
constexpr int kStitchesEditedByHand = 1;

/// Exchanges one object's properties; false for kinds whose properties are not edited here. Derived kinds are
/// asked before their bases. The first object of a selection is `first`.
bool ExchangeObject(CPropManagerBase& manager, COutlines& object, CPrjDefaults& defaults, COru4Doc::ObjectExchange own,
    bool first = false)
{
    if (own && own(manager, object))
        return true;
    if (auto* line = dynamic_cast<CSingleline*>(&object)) {
        ApplySinglelineProperties(manager, line, &defaults);
        return true;
    }
    if (auto* column = dynamic_cast<CColumn*>(&object)) {
        ApplyColumnProperties(manager, column, &defaults);
        return true;
    }
    if (auto* group = dynamic_cast<COutlineGroup*>(&object)) {
        ApplySplitProperties(manager, group, &defaults);
        return true;
    }
    if (auto* applique = dynamic_cast<CApplique*>(&object)) {
        ApplyAppliqueProperties(manager, applique, &defaults);
        return true;
    }
    if (auto* cross = dynamic_cast<CCrossStitchWalk*>(&object)) {
        ApplyCrossStitchProperties(manager, cross, &defaults);
        // The colour shown for a grid is the thread of the number the cross-stitch tool paints with.
        if (ICrossStitchTool* tool = CCrossStitchWalk::Tool(); first && tool && manager.IsDefining())
            tool->ExchangeColor(manager, *cross);
        return true;
    }
    if (auto* area = dynamic_cast<CApplicationArea*>(&object)) {
        ExchangeApplicationAreaProperties(manager, area, &defaults, nullptr);
        // The outline and its pen follow the corners and outputs that were stored.
        if (!manager.IsDefining())
            area->CalcWireframeAt({}, 0);
        return true;
    }
    if (auto* zone = dynamic_cast<CApplicationArea3D*>(&object)) {
        ExchangeApplicationArea3DProperties(manager, zone, &defaults, nullptr);
        // The flat rectangle, the window and the surface follow what was stored.
        if (!manager.IsDefining()) {
            zone->FlatArea().CalcWireframeAt({}, 0);
            zone->CalcWireframeAt({}, 4);
        }
        return true;
    }
    if (auto* vector = dynamic_cast<CVectorObject*>(&object)) {
        ExchangeVectorStyleProperties(manager, vector, &defaults);
        ExchangeVectorProperties(manager, vector);
        return true;
    }
    if (auto* walk = dynamic_cast<CWalk*>(&object)) {
        ApplyWalkProperties(manager, walk, &defaults);
        return true;
    }
    if (auto* manual = dynamic_cast<CManual*>(&object)) {
        ApplyManualProperties(manager, manual, &defaults);
        return true;
    }
    if (auto* lettering = dynamic_cast<CLettering*>(&object)) {
        ApplyLetteringProperties(manager, lettering, &defaults);
        return true;
    }
    if (auto* stitches = dynamic_cast<CExpStitch*>(&object)) {
        ApplyExpandedProperties(manager, stitches, &defaults);
        return true;
    }
    return false;
}

} // namespace

bool COru4Doc::DefineProperties(CPropManagerBase& manager, int shownKind, ObjectExchange own)
{
    manager.SetDefining(true);
    manager.BeginObject();
    if (m_selection.empty()) {
        manager.SetObjectTypeCode(shownKind);
        m_pDefaults->ExchangeProperties(manager, false);
        return true;
    }
    bool any = false;
    for (COutlines* object : m_selection) {
        if (!object)
            continue;
        if (any)
            manager.NextObject();
        if (ExchangeObject(manager, *object, *m_pDefaults, own, object == m_selection.front()))
            any = true;
    }
    return any;
}

bool COru4Doc::SetProperty(
    CPropManagerBase& manager, const std::vector<std::string>& keys, int shownKind, ObjectExchange own)
{
    if (keys.empty())
        return false;
    manager.SetDefining(false);
    if (m_selection.empty()) {
        auto action = std::make_unique<CActionPrjDefaults>(*this);
        manager.SetObjectTypeCode(shownKind);
        for (const std::string& key : keys) {
            manager.SetEditedKey(key, manager.CurrentGroupName());
            m_pDefaults->ExchangeProperties(manager, false);
        }
        action->Commit(kChangeDefaultsCommand);
        AddUndoAction(std::move(action));
        SetModifiedFlag(true);
        UpdateViews(nullptr, HintAll);
        return true;
    }
    BeginUndoAction(ActionMode::Objects);
    // An object whose stitches were edited by hand is sewn again by the edit only when the user gives them up.
    std::vector<COutlines*> selection;
    for (COutlines* object : m_selection)
        if (object && (object->GetEditingStitches() != kStitchesEditedByHand || object->HasEditableOutline(false)))
            selection.push_back(object);
    bool stored = false;
    for (const std::string& key : keys) {
        manager.SetEditedKey(key, manager.CurrentGroupName());
        for (COutlines* object : selection)
            if (ExchangeObject(manager, *object, *m_pDefaults, own))
                stored = true;
    }
    // The objects were stitched again: stitches picked from their old stitches no longer exist.
    const bool hadPicks = stored && (!m_selectedStitches.empty() || !m_currentStitches.empty());
    if (hadPicks) {
        m_selectedStitches.clear();
        m_currentStitches.clear();
    }
    EndUndoAction(!stored, 0, HintObjectsChanged);
    if (hadPicks)
        UpdateViews(nullptr, HintPointsDeselected);
    return stored;
}

} // namespace corvantia
