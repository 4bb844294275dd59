/*
 * Exchanges the cross-stitch values with a property manager, then brings the grid into line with
 * the edited one. With an object, its parameters go into its own style, the manager works on that
 * style, and the result is copied back; the default style serves as fallback if there are
 * defaults. Without an object the defaults themselves are exchanged and no stitches are touched.
 */
#include "objects/special/CrossStitchProperties.h"

#include "objects/special/CrossStitchWalk.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

constexpr int kNoRegeneration = 0x20;
constexpr int kDeferRegeneration = 2;
constexpr int kRecalculate = 4;
const char* const kGroup = "CrossStitch";
const char* const kSection = "crossstitch.";
const char* const kShapeKey = "crossstitch.ShapeType";

} // namespace

void ApplyCrossStitchProperties(CPropManagerBase& manager, CCrossStitchWalk* object, CPrjDefaults* defaults)
{
    CStyleDefaults* fallback = defaults ? &defaults->DefaultStyle : nullptr;
    if (!object) {
        if (defaults)
            defaults->DefaultStyle.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, kGroup, -1, fallback);
        return;
    }
    CStyleDefaults& style = object->Style();
    // Kept before the copy back overwrites the parameters, so that a new shape can be told from
    // the old one.
    const int shape = object->Params().ShapeType;
    object->GetParamsRecord(style, object->ObjectType(), 1, 0);
    style.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, kGroup, -1, fallback);
    object->GetParamsRecord(style, object->ObjectType(), 0, 0);
    if (manager.IsDefining() || (manager.OptionFlags() & kNoRegeneration))
        return;
    const std::string& key = manager.EditedKey();
    if (key.rfind(kSection, 0) == 0)
        object->InvalidateStitches();
    if (key == kShapeKey && object->Params().ShapeType != shape)
        object->ApplyShapeToAll(object->Params().ShapeType);
    if (manager.OptionFlags() & kDeferRegeneration) {
        object->MarkForRegeneration();
        return;
    }
    object->CalcWireframeAt({}, kRecalculate);
    object->GenerateStitches(1);
}

} // namespace corvantia
