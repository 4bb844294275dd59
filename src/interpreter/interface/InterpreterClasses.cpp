/*
 * Passes the static class records of the outline, processor, column, glyph, font and satin classes
 * to the runtime class registry.
 */
#include "interpreter/interface/InterpreterClasses.h"

#include "interpreter/font/GlyphObject.h"
#include "interpreter/font/Velbrim.h"
#include "interpreter/satin/AutoComplexSatin.h"

#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/processor/ComplexFillInterpreter.h"
#include "interpreter/processor/CriticalPoint.h"
#include "interpreter/processor/OutlineProcessor.h"

namespace corvantia::interpreter {

void RegisterInterpreterClasses()
{
    // A new stored class needs its record in this list. The slot bases ComplexSatinSlot and
    // FontSlot are absent because they have no schema and are not created from an archive.
    for (const CRuntimeClass* cls : {&CDPoint::classRecord, &COutlinePoints::classRecord, &CCriticalPoint::classRecord,
             &CComplexFillInterpreter::classRecord, &CPointList::classRecord, &COutlineProcessor::classRecord,
             &CColumnInterpreter::classRecord, &CGlyphObject::classRecord, &CVelbrim::classRecord,
             &CAutoComplexSatin::classRecord})
        RegisterRuntimeClass(*cls);
}

} // namespace corvantia::interpreter
