#include "archive/XArchive.h"
#include "objects/runs/Manual.h"
#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

} // namespace

void CManual::Serialize(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(CManual::classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (schema != static_cast<std::uint32_t>(CurrentSchema)) {
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::badIndex, "manual stitches: layout cannot be written");
        throw CArchiveException(CArchiveException::badSchema, "manual stitches: unknown layout");
    }
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    Exchange(ar, m_stitchParam.m_nValue7);
    Exchange(ar, m_stitchParam.m_dStitchLength);
    Exchange(ar, m_stitchParam.m_nRetrace);
    if (ar.IsLoading()) {
        CalcWireframeAt({}, 4);
        InitColorCount();
    }
}

bool CManual::Serialize(CXArchive& ar)
{
    // The object's parameters, under the keys of the "Manual" property group.
    if (ar.ObjectBegin("Style")) {
        ar.Value("Type", m_stitchParam.m_nStitchKind);
        ar.Value("StLength", m_stitchParam.m_dStitchLength);
        ar.Value("MaxStLength", m_stitchParam.m_nValue7);
        ar.Value("Retrace", m_stitchParam.m_nRetrace);
        ar.ObjectEnd();
    }
    COutlines::Serialize(ar);
    if (ar.IsLoading()) {
        m_boundsValid = 0;
        if (m_nEditingStitches == 0)
            GenerateStitches(1);
    }
    return true;
}

} // namespace corvantia
