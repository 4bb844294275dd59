#include "objects/core/KindRegistry.h"
#include "objects/core/Outlines.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Runs, manual stitches and connectors as a design file holds them, read through the class archive and then
// stitched, measured and written as condensed records.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    RegisterDesignCoreClasses();
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    try {
        std::unique_ptr<CObject> object(ar.ReadOwnedObject(&COutlines::classRecord));
        if (auto* outlines = dynamic_cast<COutlines*>(object.get())) {
            outlines->GenerateStitches(1);
            CRect2D rect;
            outlines->GetBoundingRect(rect, 1);
            CondensedList records;
            outlines->EmitCondensedOutput(records);
        }
    } catch (const CArchiveException&) {
    }
    return 0;
}
