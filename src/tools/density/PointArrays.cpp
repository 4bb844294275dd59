/*
 * Gives the four array classes the runtime records through which the class archive finds and
 * creates them by name, and searches a polyline for its first crossing with a line.
 */
#include "tools/density/PointArrays.h"

#include "platform/serial/RuntimeClass.h"

namespace corvantia::tools::density {

const CRuntimeClass CPntArray::classRecord{"CPntArray", 0, &CreateInstance<CPntArray>, &CObject::classRecord, {}};
const CRuntimeClass CBtArray::classRecord{"CBtArray", 0, &CreateInstance<CBtArray>, &CObject::classRecord, {}};
const CRuntimeClass CDblPntArray::classRecord{
    "CDblPntArray", 0, &CreateInstance<CDblPntArray>, &CObject::classRecord, {}};
const CRuntimeClass CCplArray::classRecord{"CCplArray", 0, &CreateInstance<CCplArray>, &CObject::classRecord, {}};

std::int32_t CDblPntArray::FindCrossing(const PlanePoint line[2], PlanePoint& out, std::int32_t start) const
{
    for (std::int32_t i = std::max(start, 0); i < GetCount() - 1; ++i) {
        PlanePoint crossing;
        // LineIntersection treats both lines as endless, so the box test keeps only crossings
        // within the segment itself. The separate variable leaves out untouched until one passes.
        if (LineIntersection(line[0], line[1], (*this)[i], (*this)[i + 1], crossing) == 0
            && PointInBox((*this)[i], crossing, (*this)[i + 1])) {
            out = crossing;
            return i;
        }
    }
    return -1;
}

void RegisterPointArrayClasses()
{
    for (const CRuntimeClass* record :
        {&CPntArray::classRecord, &CBtArray::classRecord, &CDblPntArray::classRecord, &CCplArray::classRecord})
        RegisterRuntimeClass(*record);
}

} // namespace corvantia::tools::density
