/*
 * Reads arbitrary bytes as a garment's colour combinations in one of three stored forms. The first
 * byte selects the form and is stripped; the rest goes either to the class archive, which creates
 * the object itself, or to one of two keyed archives, which share a reader that fills a garment
 * already constructed.
 */
#include "archive/binary/XBinReadArchive.h"
#include "archive/xml/XmlReadArchive.h"
#include "objects/core/KindRegistry.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "products/garment/ColorComboData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace corvantia;

/// The first byte chooses the form: the class archive, the XML keyed archive or the binary keyed archive.
enum class Form : std::uint8_t { ClassArchive, Xml, Binary, Count };

void ReadClassArchive(const std::uint8_t* data, std::size_t size)
{
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    try {
        std::unique_ptr<CObject> garment(ar.ReadObject(&CGPColorComboData::classRecord));
    } catch (const CArchiveException&) {
    }
}

void ReadKeyed(CXArchive& ar)
{
    CGPColorComboData garment;
    if (ar.ObjectBegin("Object"))
        garment.Serialize(ar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RegisterDesignCoreClasses();
    RegisterProductClasses();
    if (size == 0)
        return 0;
    // Count must stay last, as it is the divisor: with three forms, byte 4 gives 1, which is Xml.
    const auto form = static_cast<Form>(data[0] % static_cast<std::uint8_t>(Form::Count));
    ++data;
    --size;
    if (form == Form::ClassArchive) {
        ReadClassArchive(data, size);
    } else if (form == Form::Xml) {
        CXmlReadArchive ar(data, size);
        ReadKeyed(ar);
    } else {
        CXBinReadArchive ar;
        // The binary archive can refuse the buffer, and then nothing is read.
        if (ar.OpenBuffer(std::vector<std::uint8_t>(data, data + size)))
            ReadKeyed(ar);
    }
    return 0;
}
