/*
 * Reads any bytes as a class archive: a string, a counted list of objects, then one point in
 * place. An archive exception ends the reading quietly.
 */
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/Object.h"
#include "stitches/StitchRecordClasses.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    RegisterStitchRecordClasses();
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    // Declared outside the try block, so that objects read before an exception are still freed;
    // being a set, it frees a repeated object once.
    std::set<CObject*> objects;
    try {
        std::string text;
        ar >> text;
        const std::size_t count = ar.ReadCount(2);
        for (std::size_t i = 0; i < count; ++i)
            objects.insert(ar.ReadObject(&CExpandedPoint::classRecord));
        CExpandedPoint point;
        CExpandedPoint::SerializeSchema(0, ar);
        point.Serialize(ar);
    } catch (const CArchiveException&) {
    }
    for (CObject* object : objects)
        delete object;
    return 0;
}
