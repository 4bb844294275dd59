// The class archive of the bridge envelope.
#include "objects/special/BridgeTransform.h"
#include "platform/serial/Archive.h"

namespace corvantia {

const CRuntimeClass CBridgeTransform::classRecord{"CBridgeTransform",
    VersionableSchema | CBridgeTransform::CurrentSchema, &CreateInstance<CBridgeTransform>, &COutlines::classRecord,
    CBridgeTransform::DownLevelSchemas};

const CRuntimeClass* CBridgeTransform::GetRuntimeClass() const
{
    return &classRecord;
}

void CBridgeTransform::Serialize(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (schema != CurrentSchema)
        throw CArchiveException(ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema,
            "bridge envelope: unknown layout");
    // The outline part goes under the outline's own schema; the vector layer between keeps nothing here.
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) & ~VersionableSchema : 0;
    if (ar.IsStoring())
        ar << baseSchema;
    else
        ar >> baseSchema;
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    if (ar.IsStoring()) {
        ar << m_bFlip << m_source.left << m_source.right << m_source.top << m_source.bottom;
        return;
    }
    ar >> m_bFlip >> m_source.left >> m_source.right >> m_source.top >> m_source.bottom;
    // The distortions are not kept: the next update builds them from the rails.
    CalcWireframeAt({}, 4);
}

} // namespace corvantia
