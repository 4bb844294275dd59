/*
 * Copies a style's settings into a design object and exchanges an object's general properties with
 * a property manager. Both paths work on the object's own style record: GetParamsRecord with 1
 * refreshes it from the object, the record is changed, and a second call with 0 hands the values
 * back. Only then are the wireframe and stitches renewed, since they depend on the values handed
 * back.
 */
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

const char* const kGeneralGroup = "General";
const char* const kFillGroup = "Fill";
constexpr int kSatinFill = 0;
constexpr int kPlainFill = 1;
/// A property store with this option only hands values over; the objects are not regenerated.
constexpr int kNoRegeneration = 0x20;

} // namespace

void COutlines::ApplyAdvancedParams(const CStyleDefaults& source)
{
    CStyleDefaults& own = Style();
    const int type = ObjectType();
    own.Params.ApplyAdvancedParams(nullptr);
    GetParamsRecord(own, type, 1, 0);
    const std::int32_t autoStitchType = own.Params.AutoStitchType;
    own.ApplyGroup(source, kGeneralGroup, true, true);
    if (type == ObjectTypeCode::kOutlineGroup || IsColumnOrFill()) {
        // The fill follows the style when it is a satin or a plain fill, or when the object chooses between them
        // by its width; the stitch type itself stays.
        const int stitchType = own.Params.MainFill.StitchType;
        // With stitch type 1, for example, the group copy brings in the source's fills, AutoFill2
        // then replaces MainFill, and StitchType is set to 1 again because the assignment
        // overwrote it.
        if (stitchType == kSatinFill || stitchType == kPlainFill || autoStitchType != 0) {
            own.ApplyGroup(source, kFillGroup, true, false);
            own.Params.ApplyAdvancedParams(nullptr);
            if (stitchType == kSatinFill)
                own.Params.MainFill = own.Params.AutoFill1;
            else if (stitchType == kPlainFill)
                own.Params.MainFill = own.Params.AutoFill2;
            own.Params.MainFill.StitchType = stitchType;
        }
        m_bParamsChanged = 1;
    }
    // The group copies above may have changed this choice, so the value saved at the start goes
    // back before the object takes over the record.
    own.Params.AutoStitchType = autoStitchType;
    GetParamsRecord(own, type, 0, 0);
    own.FabricStyleName = source.FabricStyleName;
    CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
    // Hand-edited stitches stay as they are; only an object without them is marked.
    if (GetEditingStitches() == 0)
        MarkForRegeneration();
}

void ExchangeGeneralProperties(CPropManagerBase& manager, COutlines* object, CPrjDefaults* defaults)
{
    if (!object) {
        if (defaults)
            defaults->DefaultStyle.ExchangeProperties(
                manager, CStyleDefaults::kKeepDirection, kGeneralGroup, 0, &defaults->DefaultStyle);
        return;
    }
    CStyleDefaults& style = object->Style();
    const int type = object->ObjectType();
    object->GetParamsRecord(style, type, 1, 0);
    style.ExchangeProperties(
        manager, CStyleDefaults::kKeepDirection, kGeneralGroup, 0, defaults ? &defaults->DefaultStyle : nullptr);
    object->GetParamsRecord(style, type, 0, 0);
    // The new values have already reached the object here, so an early return leaves the old
    // stitches beside the new settings.
    if (manager.IsDefining() || (manager.OptionFlags() & kNoRegeneration))
        return;
    object->ValidateStitchType();
    object->CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
    object->GenerateStitches(1);
}

} // namespace corvantia
