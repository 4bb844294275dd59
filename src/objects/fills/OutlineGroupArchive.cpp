#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "platform/serial/Archive.h"

namespace corvantia {

void COutlineGroup::Serialize(CArchive& ar)
{
    throw CArchiveException(CArchiveException::badSchema, "outline group: class archive not available");
}

} // namespace corvantia
