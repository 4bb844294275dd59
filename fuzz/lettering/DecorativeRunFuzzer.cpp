// Any bytes as the decorative run of an older design: the run read through the class archive becomes a run of
// today, which lays out and stitches again, or the bytes are refused.
#include "lettering/decorative/DecorativeWalk.h"
#include "lettering/object/Lettering.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectBaseClasses.h"
#include "objects/runs/RunClasses.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const bool registered = (RegisterObjectBaseClasses(), RegisterDesignCoreClasses(), RegisterRunClasses(),
        RegisterLetteringClasses(), true);
    (void)registered;
    // A fill that cannot be sewn says so; the message is kept for this input alone.
    RecordingPrompts prompts;
    const ThreadPromptsScope scope(prompts);
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> object;
    try {
        object.reset(ar.ReadOwnedObject(&CDecorativeWalk::classRecord));
    } catch (const CArchiveException&) {
        return 0;
    }
    auto* older = dynamic_cast<CDecorativeWalk*>(object.get());
    if (!older)
        return 0;
    older->LayoutMotifs();
    CRect2D rect;
    older->GetFullBoundingRect(rect);
    if (std::unique_ptr<COutlines> run = older->ConvertLegacy(nullptr, 1)) {
        run->GenerateStitches(1);
        run->GetBoundingRect(rect, 1);
    }
    return 0;
}
