/*
 * Moves the "Walk" property group between a property manager and a run, a manual stitch object or
 * the project defaults. An object's values pass through its own style record and back, and then
 * the object is regenerated now or marked for later. The registered defaults exchanges use the
 * same entry points with a null object.
 */
#include "objects/runs/RunProperties.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "properties/store/PropManagerBase.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

constexpr int kNoRegeneration = 0x20;
constexpr int kDeferRegeneration = 2;
constexpr int kRecalculate = 4;
const char* const kWalkGroup = "Walk";

/// Exchanges the object's values through its own style record: the object's parameters go into the
/// record, the "Walk" group of the record meets the manager, and the record goes back into the object.
/// False when the manager only collected values or wants no regeneration.
bool ExchangeThroughStyle(CPropManagerBase& manager, COutlines& object, CPrjDefaults* defaults)
{
    CStyleDefaults& style = object.Style();
    object.GetParamsRecord(style, object.ObjectType(), 1, 0);
    style.ExchangeProperties(
        manager, CStyleDefaults::kKeepDirection, kWalkGroup, -1, defaults ? &defaults->DefaultStyle : nullptr);
    // The values return to the object even when the answer is false; the answer only decides
    // whether regeneration follows.
    object.GetParamsRecord(style, object.ObjectType(), 0, 0);
    return !manager.IsDefining() && !(manager.OptionFlags() & kNoRegeneration);
}

template <class Object> void Regenerate(CPropManagerBase& manager, Object& object)
{
    if (manager.OptionFlags() & kDeferRegeneration) {
        object.MarkForRegeneration();
        return;
    }
    // The path comes first, because the stitches are generated after it from the updated object.
    object.CalcWireframeAt({}, kRecalculate);
    object.GenerateStitches(1);
}

void ExchangeDefaults(CPropManagerBase& manager, CPrjDefaults* defaults)
{
    // Without defaults there is nothing to exchange, and the call does nothing.
    if (defaults)
        defaults->DefaultStyle.ExchangeProperties(
            manager, CStyleDefaults::kKeepDirection, kWalkGroup, -1, &defaults->DefaultStyle);
}

} // namespace

void ApplyWalkProperties(CPropManagerBase& manager, CWalk* walk, CPrjDefaults* defaults)
{
    if (!walk) {
        ExchangeDefaults(manager, defaults);
        return;
    }
    // Read before the exchange, which can overwrite it. The bounds are refreshed when retrace goes
    // from on to off, even if no regeneration follows.
    const int hadRetrace = walk->GetRetrace();
    const bool stored = ExchangeThroughStyle(manager, *walk, defaults);
    if (hadRetrace && !walk->GetRetrace())
        walk->UpdateVectorBounds(false);
    if (!stored)
        return;
    // The stitch type is validated on the new values, before the path and stitches are built from
    // them.
    walk->ValidateStitchType();
    Regenerate(manager, *walk);
}

void ApplyManualProperties(CPropManagerBase& manager, CManual* manual, CPrjDefaults* defaults)
{
    if (!manual) {
        ExchangeDefaults(manager, defaults);
        return;
    }
    if (ExchangeThroughStyle(manager, *manual, defaults))
        Regenerate(manager, *manual);
}

void RegisterRunPropertyExchanges()
{
    RegisterKindDefaultsExchange(
        ObjectTypeCode::kWalk, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            // The null walk sends the call to ExchangeDefaults; the third argument is not used.
            ApplyWalkProperties(manager, nullptr, &defaults);
        });
    RegisterKindDefaultsExchange(
        ObjectTypeCode::kManual, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ApplyManualProperties(manager, nullptr, &defaults);
        });
}

} // namespace corvantia
