/*
 * Passes a lettering's settings through a property store and back, then brings its stitches up to
 * date. The lettering fills its style record, the store exchanges with that record, and the result
 * returns to the lettering under a layout lock. Without a lettering, the defaults' record is
 * exchanged instead.
 */
#include "lettering/object/LetteringProperties.h"

#include "lettering/object/Lettering.h"
#include "objects/core/ObjectTypes.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <cfloat>

namespace corvantia {

namespace {

constexpr int kNoRegeneration = 0x20;
constexpr int kDeferRegeneration = 2;
constexpr double kPercent = 100.0;
const char* const kLetteringGroup = "Lettering";

void ExchangeDefaults(CPropManagerBase& manager, CPrjDefaults* defaults)
{
    if (defaults)
        defaults->DefaultStyle.ExchangeProperties(
            manager, CStyleDefaults::kKeepDirection, kLetteringGroup, -1, &defaults->DefaultStyle);
}

} // namespace

void ApplyLetteringProperties(CPropManagerBase& manager, CLettering* lettering, CPrjDefaults* defaults)
{
    if (!lettering) {
        ExchangeDefaults(manager, defaults);
        return;
    }
    CStyleDefaults& style = lettering->Style();
    lettering->GetParamsRecord(style, ObjectTypeCode::kLettering, 1, 0);
    // The bar shows the width the letters sew at, with any stretch across that their placement keeps.
    double& width = style.GetLetteringParams()->LetteringParams.WidthPercent;
    // The store sees a fraction: 120 percent goes out as 1.2, and a returned 1.2 is set as 120.
    width = lettering->GetWidthPercent() / kPercent;
    style.ExchangeProperties(
        manager, CStyleDefaults::kKeepDirection, kLetteringGroup, -1, defaults ? &defaults->DefaultStyle : nullptr);
    const double sewnWidth = width;
    // The record gets its own width back before the early return below, so the shown width,
    // stretch included, doesn't stay in it.
    width = lettering->Params().WidthPercent;
    if (manager.IsDefining() || (manager.OptionFlags() & kNoRegeneration))
        return;
    lettering->LockLayout(true);
    lettering->GetParamsRecord(style, ObjectTypeCode::kLettering, 0, 0);
    // DBL_MAX is not taken as a width; the lettering then keeps the one it has.
    if (sewnWidth != DBL_MAX)
        lettering->SetWidthPercent(sewnWidth * kPercent);
    // The lock must end before GenerateStitches, which skips a pending layout while it is held.
    lettering->LockLayout(false);
    if (manager.OptionFlags() & kDeferRegeneration) {
        lettering->MarkForRegeneration();
        return;
    }
    lettering->GenerateStitches(1);
}

void RegisterLetteringPropertyExchange()
{
    RegisterKindDefaultsExchange(
        ObjectTypeCode::kLettering, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ApplyLetteringProperties(manager, nullptr, &defaults);
        });
}

} // namespace corvantia
