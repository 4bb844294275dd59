#include "document/DocumentClasses.h"
#include "document/NativeDesignFile.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Opens any bytes as a document does: reads the native design file, turns older objects into their current
/// kinds and generates the stitches of every design.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const bool registered = (RegisterDocumentClasses(), true);
    (void)registered;
    NativeProject project;
    CPrjDefaults defaults;
    if (!ReadNativeDesignFile(std::vector<std::uint8_t>(data, data + size), project, nullptr, &defaults))
        return 0;
    for (const auto& design : project.designs) {
        for (int i = 0; i < design->GetChildCount(); ++i) {
            COutlines* child = design->GetChild(i);
            if (child->ObjectType() != ObjectTypeCode::kComplexFill)
                continue;
            if (std::unique_ptr<COutlines> converted = child->ConvertLegacy(&defaults, 1)) {
                design->TakeChild(child);
                design->InsertChild(i, std::move(converted));
            }
        }
        design->GenerateStitches(1);
    }
    return 0;
}
