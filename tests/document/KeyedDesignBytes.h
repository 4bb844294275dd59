#pragma once

#include "archive/binary/XBinStoreArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "objects/core/design/Design.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <cstdint>
#include <vector>

namespace corvantia::testing {

/// The design in the keyed archive's XML form, under the element "Design".
inline std::vector<std::uint8_t> StoreXml(CDesign& design)
{
    CMemFile file;
    CArchive target(&file, CArchive::store);
    CXmlStoreArchive ar(&target, true);
    ar.ObjectBegin("Design");
    design.Serialize(static_cast<CXArchive&>(ar));
    ar.ObjectEnd();
    ar.Finalize();
    target.Flush();
    return file.Detach();
}

/// The design in the keyed archive's binary form.
inline std::vector<std::uint8_t> StoreBin(CDesign& design)
{
    CMemFile file;
    CXBinStoreArchive ar;
    ar.OpenStream(&file);
    ar.WriteHeader();
    ar.ObjectBegin("Design");
    design.Serialize(static_cast<CXArchive&>(ar));
    ar.ObjectEnd();
    ar.Finalize();
    return file.Detach();
}

} // namespace corvantia::testing
