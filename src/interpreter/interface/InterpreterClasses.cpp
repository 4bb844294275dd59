#include "interpreter/interface/InterpreterClasses.h"

#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"

namespace corvantia::interpreter {

void RegisterInterpreterClasses()
{
    for (const CRuntimeClass* cls : {&CDPoint::classRecord, &COutlinePoints::classRecord})
        RegisterRuntimeClass(*cls);
}

} // namespace corvantia::interpreter
