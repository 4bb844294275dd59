#include "document/NativeDesignFile.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

void ConvertOlderObjects(const std::vector<std::unique_ptr<CDesign>>& designs, const CPrjDefaults& defaults)
{
    constexpr int kCountColors = 1;
    for (const auto& design : designs)
        for (int i = 0; i < design->GetChildCount(); ++i) {
            COutlines* child = design->GetChild(i);
            if (child->ObjectType() != ObjectTypeCode::kComplexFill)
                continue;
            std::unique_ptr<COutlines> converted = child->ConvertLegacy(&defaults, kCountColors);
            if (!converted)
                continue;
            design->TakeChild(child);
            design->InsertChild(i, std::move(converted));
        }
}

} // namespace corvantia
