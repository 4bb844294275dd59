/*
 * Connects the special objects to the program's shared registries: texts, runtime classes, project
 * defaults, creation by kind name and the generation of cross-stitch cells. RegisterSpecialClasses
 * does all of it in one call, and from then on requests for cells go through
 * CCrossStitchObjectCells, which acts only on CCrossStitchWalk objects.
 */
#include "objects/special/SpecialClasses.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/KindRegistry.h"
#include "objects/runs/CrossStitchCells.h"
#include "objects/special/BridgeTransform.h"
#include "objects/special/CrossStitchProperties.h"
#include "objects/special/CrossStitchWalk.h"
#include "objects/special/NextOrigin.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

/// The cells of cross-stitch objects, whose stitches follow their cells once asked.
class CCrossStitchObjectCells final : public ICrossStitchCells {
public:
    bool CellsPending(const COutlines& object) const override
    {
        // An object of another class has no cells to wait for and answers false.
        const auto* cross = dynamic_cast<const CCrossStitchWalk*>(&object);
        return cross && !cross->StitchesValid();
    }
    bool GenerateCells(COutlines& object) override
    {
        auto* cross = dynamic_cast<CCrossStitchWalk*>(&object);
        if (!cross)
            return false;
        cross->GenerateCrossStitches();
        // True means that the object was a cross stitch and was asked to generate, not that
        // stitches came out.
        return true;
    }
};

} // namespace

void RegisterSpecialClasses()
{
    static constexpr TextEntry kTexts[] = {
        {46024, "Select Cross Stitch Input Method\nCross Stitch"},
    };
    AddTexts(kTexts);
    // The registry is given this object's address, so it is static and outlives the call.
    static CCrossStitchObjectCells cells;
    SetCrossStitchCells(&cells);
    RegisterRuntimeClass(CCrossStitchParams::classRecord);
    RegisterRuntimeClass(CCrossStitchWalk::classRecord);
    RegisterRuntimeClass(CNextOrigin::classRecord);
    RegisterRuntimeClass(CBridgeTransform::classRecord);
    RegisterKindDefaultsExchange(
        ObjectTypeCode::kCrossStitchWalk, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ApplyCrossStitchProperties(manager, nullptr, &defaults);
        });
    RegisterObjectKind("CrossStitch", [](const CPrjDefaults* defaults) -> std::unique_ptr<COutlines> {
        return std::make_unique<CCrossStitchWalk>(defaults);
    });
}

} // namespace corvantia
