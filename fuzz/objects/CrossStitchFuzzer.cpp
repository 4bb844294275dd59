#include "objects/core/KindRegistry.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Cross stitches as files hold them: the first byte chooses between a stored object of the class archive and the
// text of a grid's cells, which is read into a grid of 7 by 5 cells. Either is then written as text again and sewn.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    if (size == 0)
        return 0;
    RegisterDesignCoreClasses();
    std::unique_ptr<CCrossStitchWalk> cross;
    if (data[0] & 1) {
        cross = std::make_unique<CCrossStitchWalk>();
        cross->SetRange({0, 0, 6, 4});
        cross->ReadCellText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        CMemFile file(data + 1, size - 1);
        CArchive ar(&file, CArchive::load);
        try {
            std::unique_ptr<CObject> object(ar.ReadOwnedObject(&CCrossStitchWalk::classRecord));
            cross.reset(dynamic_cast<CCrossStitchWalk*>(object.get()));
            if (cross)
                object.release();
        } catch (const CArchiveException&) {
            return 0;
        }
    }
    if (!cross)
        return 0;
    const std::string text = cross->CellText();
    cross->GenerateCrossStitches();
    std::vector<std::unique_ptr<COutlines>> pieces;
    cross->SplitIntoStitchObjects(pieces);
    (void)text;
    return 0;
}
