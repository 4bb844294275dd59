#include "app/panels/SelectionProperties.h"

#include "app/panels/FunctionProperties.h"
#include "app/panels/PropertyBinding.h"
#include "document/Oru4Doc.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/Outlines.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/ValueDef.h"

#include <algorithm>

namespace corvantia {

namespace {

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
            stitches += static_cast<int>(object->Stitches().size());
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

bool ApplySelectionProperties(COru4Doc& document, CPropManagerBase& manager, const std::vector<std::string>& keys)
{
    const std::vector<COutlines*> selection = document.Selection();
    if (selection.empty() || keys.empty())
        return false;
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
