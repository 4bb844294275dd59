#include "styles/PrjDefaults.h"

#include "platform/serial/Archive.h"

namespace corvantia {

void CPrjDefaults::Serialize(CArchive& ar)
{
    throw CArchiveException(CArchiveException::badSchema, "project defaults: the archive form is not available");
}

} // namespace corvantia
