#include "objects/core/KindRegistry.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/ShadowFill.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Shadow fills as design files hold them: a stored object of the class archive, which is then made again as its
// settings ask and sewn.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const bool registered = (RegisterDesignCoreClasses(), RegisterFillClasses(), true);
    (void)registered;
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CShadowFill2> shadow;
    try {
        std::unique_ptr<CObject> object(ar.ReadOwnedObject(&CShadowFill2::classRecord));
        shadow.reset(dynamic_cast<CShadowFill2*>(object.get()));
        if (shadow)
            object.release();
    } catch (const CArchiveException&) {
        return 0;
    }
    if (!shadow)
        return 0;
    shadow->GenerateStitches(1);
    shadow->RebuildShadow();
    shadow->GetStitchCount();
    return 0;
}
