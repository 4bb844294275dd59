#include "app/panels/SelectionProperties.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/runs/Manual.h"
#include "objects/runs/RunProperties.h"
#include "objects/runs/Walk.h"
#include "properties/store/PropManagerBase.h"

namespace corvantia {

namespace {

/// Exchanges one object's properties; false for kinds whose properties are not edited here.
bool ExchangeObject(CPropManagerBase& manager, COutlines& object, CPrjDefaults& defaults)
{
    if (auto* walk = dynamic_cast<CWalk*>(&object)) {
        ApplyWalkProperties(manager, walk, &defaults);
        return true;
    }
    if (auto* manual = dynamic_cast<CManual*>(&object)) {
        ApplyManualProperties(manager, manual, &defaults);
        return true;
    }
    return false;
}

} // namespace

bool DefineSelectionProperties(COru4Doc& document, CPropManagerBase& manager)
{
    manager.SetDefining(true);
    manager.BeginObject();
    bool any = false;
    for (COutlines* object : document.Selection()) {
        if (!object)
            continue;
        if (any)
            manager.NextObject();
        if (ExchangeObject(manager, *object, document.GetPrjDefaults()))
            any = true;
    }
    return any;
}

bool ApplySelectionProperties(COru4Doc& document, CPropManagerBase& manager, const std::vector<std::string>& keys)
{
    const std::vector<COutlines*> selection = document.Selection();
    if (selection.empty() || keys.empty())
        return false;
    manager.SetDefining(false);
    document.BeginUndoAction(ActionMode::Objects);
    bool stored = false;
    for (const std::string& key : keys) {
        manager.SetEditedKey(key, manager.CurrentGroupName());
        for (COutlines* object : selection)
            if (object && ExchangeObject(manager, *object, document.GetPrjDefaults()))
                stored = true;
    }
    document.EndUndoAction(!stored, 0, HintObjectsChanged);
    return stored;
}

} // namespace corvantia
