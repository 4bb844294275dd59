#include "objects/core/ExpStitch.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/Outlines.h"
#include "objects/functions/MarkerFunctions.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Design objects as a design file holds them: any object kind, group, machine function, marker or the expanded
// stitches, read through the class archive.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const bool registered
        = (RegisterDesignCoreClasses(), RegisterMarkerFunctionClasses(), RegisterExpandedStitchClasses(), true);
    (void)registered;
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    try {
        std::unique_ptr<CObject> object(ar.ReadOwnedObject(&COutlines::classRecord));
        if (auto* outlines = dynamic_cast<COutlines*>(object.get())) {
            outlines->GetStitchCount();
            outlines->DistanceToPoint({0, 0});
            // Objects of older kinds are turned into their current form as a design file is opened.
            if (std::unique_ptr<COutlines> converted = outlines->ConvertLegacy(nullptr, 1))
                converted->GetStitchCount();
        }
    } catch (const CArchiveException&) {
    }
    return 0;
}
