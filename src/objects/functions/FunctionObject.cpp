/*
 * Gives machine functions their shared archive steps, value access and equality. SerializeBase
 * wraps the COutlines part of the class archive and hands the schema back to the derived
 * Serialize, which decides what follows. Keyed archives and Equals instead call the virtual hooks
 * ExchangeKeyedValues and SameValues.
 */
#include "objects/functions/FunctionObject.h"

#include "platform/serial/Archive.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

void ThrowSchemaFault(const CArchive& ar)
{
    if (ar.IsStoring())
        throw CArchiveException(CArchiveException::badIndex, "the object cannot be stored in this file version");
    throw CArchiveException(CArchiveException::badSchema, "the file holds an object version that cannot be read");
}

std::uint32_t CMachineFunctionObject::SerializeBase(CArchive& ar, const CRuntimeClass& cls)
{
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(cls) : ar.GetObjectSchema();
    if (schema == UnsavableSchema)
        return schema;
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(*&COutlines::classRecord) : 0;
    if (ar.IsStoring())
        ar << baseSchema;
    else
        ar >> baseSchema;
    // COutlines::Serialize has to see its own schema, not that of the derived class, so the
    // archive's schema is swapped here and put back afterwards for the caller.
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    return schema;
}

bool CMachineFunctionObject::Serialize(CXArchive& ar)
{
    COutlines::Serialize(ar);
    ExchangeKeyedValues(ar);
    return true;
}

CStyleTextValueParams& CMachineFunctionObject::TextValues() const
{
    // The style record is the object's own storage, made on first use even for a const object.
    return *const_cast<CStyleDefaults&>(Style()).GetTextValueParams();
}

bool CMachineFunctionObject::Equals(const CXObject& other) const
{
    const auto* function = dynamic_cast<const CMachineFunctionObject*>(&other);
    return function && COutlines::Equals(other) && SameValues(*function);
}

} // namespace corvantia
