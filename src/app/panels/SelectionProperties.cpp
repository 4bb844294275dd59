#include "app/panels/SelectionProperties.h"

#include "app/panels/FunctionProperties.h"
#include "app/panels/PropertyBinding.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "geometry/points/Rect2D.h"
#include "objects/columns/ColumnProperties.h"
#include "objects/columns/Singleline.h"
#include "objects/core/Outlines.h"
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
#include "properties/store/PropManagerBase.h"
#include "properties/values/ValueDef.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <set>

namespace corvantia {

namespace {

/// Exchanges the project defaults of the object's kind; false for kinds whose defaults are not edited here.
bool ExchangeKindDefaults(CPropManagerBase& manager, COutlines& object, CPrjDefaults& defaults)
{
    if (dynamic_cast<CSingleline*>(&object))
        ApplySinglelineProperties(manager, nullptr, &defaults);
    else if (dynamic_cast<CColumn*>(&object))
        ApplyColumnProperties(manager, nullptr, &defaults);
    else if (dynamic_cast<COutlineGroup*>(&object))
        ApplySplitProperties(manager, nullptr, &defaults);
    else if (dynamic_cast<CApplique*>(&object))
        ApplyAppliqueProperties(manager, nullptr, &defaults);
    else if (dynamic_cast<CCrossStitchWalk*>(&object))
        ApplyCrossStitchProperties(manager, nullptr, &defaults);
    else if (dynamic_cast<CVectorObject*>(&object))
        ExchangeVectorStyleProperties(manager, nullptr, &defaults);
    else if (dynamic_cast<CWalk*>(&object))
        ApplyWalkProperties(manager, nullptr, &defaults);
    else if (dynamic_cast<CManual*>(&object))
        ApplyManualProperties(manager, nullptr, &defaults);
    else
        return false;
    return true;
}

/// The edit mode in which a new object is being digitized, and the view's tool state of its outline tools: above
/// it, tool states are the type codes of the objects being digitized.
constexpr int kInputMode = 0;
constexpr int kOutlineToolState = 1;

/// The paste mode of a store: every key it defines is stored.
constexpr int kKeyFilterDefined = 2;

constexpr const char* kScaleSection = "scale.";

/// Design rectangles have their top above their bottom.
double HeightOf(const CRect2D& rect)
{
    return rect.top - rect.bottom;
}

/// A new width or height of the selection: it is scaled about its centre in that direction.
bool ApplyScaleKey(COru4Doc& document, CPropManagerBase& manager, const std::string& key)
{
    const CValueDef* definition = FindDefinition(manager, {kScaleGroup}, key);
    CRect2D rect;
    if (!definition || definition->kind != kDoubleValue || !document.GetSelectionRect(rect))
        return false;
    const double wanted = static_cast<const CDoubleValueDef*>(definition)->value;
    const bool width = key == kSelectionWidthKey;
    const double current = width ? rect.Width() : HeightOf(rect);
    if (wanted <= 0.0 || current <= 0.0)
        return false;
    const double factor = wanted / current;
    return document.TransformSelection(0, 0.0, width ? factor : 1.0, width ? 1.0 : factor, true);
}

bool IsScaleKey(const std::string& key)
{
    return key == kSelectionWidthKey || key == kSelectionHeightKey;
}

} // namespace

bool DefineScaleProperties(COru4Doc& document, CPropManagerBase& manager)
{
    CRect2D rect;
    if (!document.GetSelectionRect(rect))
        return false;
    double width = rect.Width();
    double height = HeightOf(rect);
    int stitches = 0;
    for (const COutlines* object : document.Selection())
        if (object)
            stitches += object->GetStitchCount();
    manager.SetDefining(true);
    manager.BeginObject();
    manager.BeginGroup(kScaleGroup, false);
    manager.SetSection(kScaleSection);
    manager.ExchangeDouble("SelectionWidth", &width);
    manager.ExchangeDouble("SelectionHeight", &height);
    manager.ExchangeInt("StitchCount", &stitches);
    manager.SetSection("");
    return true;
}

bool DefineSelectionProperties(COru4Doc& document, CPropManagerBase& manager)
{
    // The bars show the selection alone; the project defaults have pages of their own.
    return !document.Selection().empty()
        && document.DefineProperties(manager, COru4Doc::kProjectPage, ExchangeFunctionProperties);
}

bool DefineInputProperties(COru4Doc& document, CPropManagerBase& manager, int inputType)
{
    if (!document.Selection().empty() || document.GetEditMode() != kInputMode || inputType <= kOutlineToolState)
        return DefineSelectionProperties(document, manager);
    return document.DefineProperties(manager, inputType, ExchangeFunctionProperties);
}

bool DefineSelectionDefaults(COru4Doc& document, CPropManagerBase& manager)
{
    manager.SetDefining(true);
    manager.BeginObject();
    bool any = false;
    for (COutlines* object : document.Selection()) {
        if (!object)
            continue;
        if (any)
            manager.NextObject();
        if (ExchangeKindDefaults(manager, *object, document.GetPrjDefaults()))
            any = true;
    }
    return any;
}

bool SaveSelectionToDefaults(COru4Doc& document, CPropManagerBase& manager)
{
    if (document.Selection().empty())
        return false;
    const bool wasDefining = manager.IsDefining();
    const int filter = manager.KeyFilterMode();
    manager.SetDefining(false);
    manager.SetKeyFilterMode(kKeyFilterDefined);
    auto action = std::make_unique<CActionPrjDefaults>(document);
    CPrjDefaults& defaults = document.GetPrjDefaults();
    // The saved ties, lock, view switches and effects become the project's, which new objects take; the palette
    // keeps its current colour, since the colour a new object gets is the one chosen there.
    defaults.SyncNewObjectSettings(true);
    std::set<int> kinds;
    bool stored = false;
    for (COutlines* object : document.Selection())
        if (object && kinds.insert(object->ObjectType()).second && ExchangeKindDefaults(manager, *object, defaults))
            stored = true;
    defaults.SyncNewObjectSettings(false);
    manager.SetKeyFilterMode(filter);
    manager.SetDefining(wasDefining);
    if (!stored)
        return false;
    action->Commit(COru4Doc::kChangeDefaultsCommand);
    document.AddUndoAction(std::move(action));
    document.SetModifiedFlag(true);
    document.UpdateViews(nullptr, HintSelectionChanged);
    return true;
}

bool PasteSelectionProperties(COru4Doc& document, CPropManagerBase& copied)
{
    if (document.Selection().empty())
        return false;
    const bool wasDefining = copied.IsDefining();
    const int filter = copied.KeyFilterMode();
    // Every key the copy defines is stored, so the edit names no key of its own.
    copied.SetKeyFilterMode(kKeyFilterDefined);
    const bool stored
        = document.SetProperty(copied, {std::string()}, COru4Doc::kProjectPage, ExchangeFunctionProperties);
    copied.SetKeyFilterMode(filter);
    copied.SetDefining(wasDefining);
    return stored;
}

bool ApplySelectionProperties(COru4Doc& document, CPropManagerBase& manager, const std::vector<std::string>& keys)
{
    const std::vector<COutlines*> selection = document.Selection();
    if (keys.empty())
        return false;
    // A store of the defaults for the kind being digitized stores into those defaults.
    if (selection.empty()) {
        const int inputType = manager.ObjectTypeCode();
        return document.GetEditMode() == kInputMode && inputType > kOutlineToolState
            && document.SetProperty(manager, keys, inputType, ExchangeFunctionProperties);
    }
    if (std::any_of(keys.begin(), keys.end(), IsScaleKey)) {
        bool scaled = false;
        for (const std::string& key : keys)
            if (IsScaleKey(key))
                scaled = ApplyScaleKey(document, manager, key) || scaled;
        return scaled;
    }
    return document.SetProperty(manager, keys, COru4Doc::kProjectPage, ExchangeFunctionProperties);
}

} // namespace corvantia
