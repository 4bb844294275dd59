/*
 * Carries expanded-stitch properties between a property manager and either one object or the
 * project defaults, with a style record as the go-between.
 */
#include "objects/core/ExpStitchProperties.h"

#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/SewingSequence.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

const char* const kExpandedGroup = "ExpandedObj";

void ExchangeDefaults(CPropManagerBase& manager, CPrjDefaults* defaults)
{
    // The defaults' style serves both as the record exchanged and as its own reference.
    if (defaults)
        defaults->DefaultStyle.ExchangeProperties(
            manager, CStyleDefaults::kKeepDirection, kExpandedGroup, -1, &defaults->DefaultStyle);
}

} // namespace

void ApplyExpandedProperties(CPropManagerBase& manager, CExpStitch* object, CPrjDefaults* defaults)
{
    if (!object) {
        ExchangeDefaults(manager, defaults);
        return;
    }
    CStyleDefaults& style = object->Style();
    const int type = object->ObjectType();
    // The third argument is 1 before the exchange and 0 after it, so these two calls must stay on
    // either side of it.
    object->GetParamsRecord(style, type, 1, 0);
    style.ExchangeProperties(
        manager, CStyleDefaults::kKeepDirection, kExpandedGroup, -1, defaults ? &defaults->DefaultStyle : nullptr);
    object->GetParamsRecord(style, type, 0, 0);
    // While the manager is defining, the object is not laid out or stitched again.
    if (manager.IsDefining())
        return;
    object->CalcWireframeAt({}, WireframeMode::Recalculate);
    object->GenerateStitches(1);
}

void RegisterExpandedPropertyExchange()
{
    // The null object selects the defaults branch.
    RegisterKindDefaultsExchange(
        ObjectTypeCode::kExpandedStitches, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ApplyExpandedProperties(manager, nullptr, &defaults);
        });
}

} // namespace corvantia
