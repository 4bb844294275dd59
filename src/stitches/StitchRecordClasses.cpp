/*
 * Walks a fixed list of expanded stitch classes and registers each class record; a new kind has to
 * join this list.
 */
#include "stitches/StitchRecordClasses.h"

#include "stitches/expanded/ExpandedPoint.h"

namespace corvantia {

void RegisterStitchRecordClasses()
{
    for (const CRuntimeClass* cls : {&CExpandedPoint::classRecord, &CExpandedCC::classRecord,
             &CExpandedSequin::classRecord, &CExpandedTrim::classRecord, &CExpandedMarker::classRecord})
        RegisterRuntimeClass(*cls);
}

} // namespace corvantia
