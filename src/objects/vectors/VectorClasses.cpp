/*
 * Registers the vector texts, the fill class with its factory, the conversions and the property
 * exchanges in a single call.
 */
#include "objects/vectors/VectorClasses.h"

#include "objects/core/KindRegistry.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "objects/vectors/VectorProperties.h"
#include "objects/vectors/VectorTexts.h"
#include "platform/serial/RuntimeClass.h"

namespace corvantia {

void RegisterVectorClasses()
{
    RegisterVectorTexts();
    RegisterRuntimeClass(CVectorFill::classRecord);
    RegisterObjectKind("VectorFill", [](const CPrjDefaults* defaults) -> std::unique_ptr<COutlines> {
        // The defaults may be null; the fill is then built without arguments.
        return defaults ? std::make_unique<CVectorFill>(defaults) : std::make_unique<CVectorFill>();
    });
    RegisterVectorConversions();
    RegisterVectorPropertyExchanges();
}

} // namespace corvantia
