#include "interpreter/interface/InterpreterSlots.h"

#include "interpreter/font/Velbrim.h"
#include "interpreter/satin/AutoComplexSatin.h"

namespace corvantia::interpreter {

// Bases only: no archive creates them, and a stored interpreter names its own class.
const CRuntimeClass ComplexSatinSlot::classRecord{"ComplexSatinSlot", NoSchema, nullptr, &CObject::classRecord};
const CRuntimeClass FontSlot::classRecord{"FontSlot", NoSchema, nullptr, &CObject::classRecord};

std::unique_ptr<ComplexSatinSlot> MakeComplexSatinInterpreter()
{
    return std::make_unique<CAutoComplexSatin>();
}

std::unique_ptr<FontSlot> MakeFontInterpreter()
{
    return std::make_unique<CVelbrim>();
}

} // namespace corvantia::interpreter
