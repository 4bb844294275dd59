// Any bytes as a stored letter of an alphabet: a payload of compressed keyed text, or the class archive form of
// older alphabets; either reads into a letter whose objects can be measured, or is refused.
#include "geometry/points/Rect2D.h"
#include "lettering/letters/LetterPayload.h"
#include "lettering/letters/LetterSave.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectBaseClasses.h"
#include "objects/core/Outlines.h"
#include "objects/runs/RunClasses.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const bool registered = (RegisterObjectBaseClasses(), RegisterDesignCoreClasses(), RegisterRunClasses(),
        RegisterLetterClasses(), true);
    (void)registered;
    static const CPrjDefaults defaults;
    CLetterSave letter;
    const std::span<const std::uint8_t> bytes(data, size);
    if (IsLetterPayload(bytes)) {
        ReadLetterPayload(bytes, letter, &defaults);
    } else {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        try {
            letter.Serialize(ar);
        } catch (const CArchiveException&) {
            return 0;
        }
    }
    for (const auto& object : letter.GetObjects()) {
        CRect2D rect;
        object->GetBoundingRect(rect, 1);
    }
    return 0;
}
