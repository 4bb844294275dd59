// Any bytes as a lettering of a design file: a lettering read through the class archive is laid out and stitched
// again, or the bytes are refused.
#include "lettering/object/Lettering.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectBaseClasses.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const bool registered
        = (RegisterObjectBaseClasses(), RegisterDesignCoreClasses(), RegisterLetteringClasses(), true);
    (void)registered;
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> object;
    try {
        object.reset(ar.ReadOwnedObject(&CLettering::classRecord));
    } catch (const CArchiveException&) {
        return 0;
    }
    if (auto* lettering = dynamic_cast<CLettering*>(object.get())) {
        lettering->KernAndConnectLetters();
        lettering->GenerateStitches(0);
        CRect2D rect;
        lettering->GetBoundingRect(rect, 1);
    }
    return 0;
}
