#include "archive/XArchive.h"
#include "objects/runs/Manual.h"
#include "platform/serial/Archive.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

/// Keyed archive option: the caller computes the outline and the stitches of the objects it loads.
constexpr int kLeaveOutlineToCaller = 0x02;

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
        // This layout carries no stitches: stitches edited by hand cannot come back from it, and keeping the
        // mode would leave the object with none or with stale ones, so it is sewn again from its points.
        if (m_nEditingStitches != 0) {
            m_nEditingStitches = 0;
            GenerateStitches(1);
        }
    }
}

void CManual::GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors)
{
    // Manual stitches keep their values in the style's walk block, the group that their properties show.
    const bool out = toStyle != 0;
    if (!skipColors)
        ExchangeStyleColor(style, objectType, out);
    CSGStitchLineParams& walk = style.Params.StitchLine;
    CStitchParam& p = m_stitchParam;
    if (out) {
        walk.Type = p.m_nStitchKind;
        walk.StLength = p.m_dStitchLength;
        walk.Retrace = p.m_nRetrace;
    } else {
        p.m_nStitchKind = walk.Type;
        p.m_dStitchLength = walk.StLength;
        p.m_nRetrace = walk.Retrace;
    }
    ExchangeTieAndView(style, out);
}

void CManual::ExchangeStyleExtras(CXArchive& ar)
{
    // The values of manual stitches under the keys of the "Manual" group, as files have always held them;
    // loading puts them into the record, from which the object takes them after the element.
    if (ar.IsStoring()) {
        ar.Value("Type", m_stitchParam.m_nStitchKind);
        ar.Value("StLength", m_stitchParam.m_dStitchLength);
        ar.Value("MaxStLength", m_stitchParam.m_nValue7);
        ar.Value("Retrace", m_stitchParam.m_nRetrace);
        return;
    }
    CSGStitchLineParams& walk = Style().Params.StitchLine;
    ar.Value("Type", walk.Type);
    ar.Value("StLength", walk.StLength);
    ar.Value("MaxStLength", m_stitchParam.m_nValue7);
    ar.Value("Retrace", walk.Retrace);
}

bool CManual::Serialize(CXArchive& ar)
{
    COutlines::Serialize(ar);
    if (ar.IsLoading()) {
        m_bBoundsValid = 0;
        if (m_nEditingStitches == 0 && !ar.HasOption(kLeaveOutlineToCaller))
            GenerateStitches(1);
    }
    return true;
}

} // namespace corvantia
