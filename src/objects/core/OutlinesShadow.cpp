/*
 * Stores, loads and copies an object's shadow settings and keeps the shadow ending of its name in
 * step with m_bIsShadow. Loading and TakeShadowOf both hand their settings to MatchLetterParams,
 * which replaces the old ones and compares the old link with the new to decide whether the name
 * changes.
 */
#include "archive/XArchive.h"
#include "generator/params/LetterParams.h"
#include "objects/core/ObjectTexts.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "platform/text/StringTable.h"

#include <cstdint>

namespace corvantia {

namespace {

/// Put between an object's name and the word that marks it as a shadow.
constexpr const char* kNameSeparator = " - ";

void ExchangeShadowParams(CXArchive& ar, CShadowParams& params)
{
    // The archive takes the unsigned id as a signed number: 4294967295 is stored as -1 and
    // converts back unchanged.
    auto uniqueId = static_cast<std::int32_t>(params.m_nUniqueId);
    ar.Value("ShadowOverlap", params.m_dShadowOverlap);
    ar.Value("Alternate", params.m_nAlternate);
    if (ar.Value("UniqueId", uniqueId))
        params.m_nUniqueId = static_cast<std::uint32_t>(uniqueId);
    ar.Value("ColorChange", params.m_nColorChange);
    ar.Value("StitchType", params.m_nStitchType);
    ar.Value("ShadowOffset", params.m_dShadowOffset);
    ar.Value("ShadowAngle", params.m_dShadowAngle);
    ar.Value("StitchTop", params.m_nStitchTop);
    if (ar.IsLoading()) {
        // What the shadow's owner worked out from these settings is built again.
        params.m_bPending = 1;
        params.m_pShadowObject.reset();
        params.m_nShadowWork1 = 0;
        params.m_nShadowWork2 = 0;
    }
}

} // namespace

bool COutlines::SerializeShadow(CXArchive& ar)
{
    if (ar.IsLoading() || m_bIsShadow)
        ar.Value("IsShadow", m_bIsShadow);
    if (ar.IsStoring()) {
        if (m_pShadowParams && ar.ObjectBegin("ShadowParams")) {
            ExchangeShadowParams(ar, *m_pShadowParams);
            ar.ObjectEnd();
        }
        return m_pShadowParams || m_bIsShadow;
    }
    std::unique_ptr<CShadowParams> read;
    if (ar.ObjectBegin("ShadowParams")) {
        read = std::make_unique<CShadowParams>();
        ExchangeShadowParams(ar, *read);
        ar.ObjectEnd();
    }
    const bool hasShadow = read || m_bIsShadow;
    if (hasShadow) {
        // The link is set to 0 first so that MatchLetterParams sees a change from 0 to 1 and adds
        // the ending to the name. With the loaded value left in place it would see no change.
        const int link = m_bIsShadow;
        m_bIsShadow = 0;
        MatchLetterParams(std::move(read), link);
    }
    return hasShadow;
}

void COutlines::MarkNameAsShadow()
{
    if (m_bIsShadow && (ObjectType() == ObjectTypeCode::kLettering || IsColumnOrFill()))
        m_strName += kNameSeparator + LookupText(TextId::Shadow);
}

void COutlines::TakeShadowOf(const COutlines& source)
{
    if (source.m_pShadowParams || source.m_bIsShadow)
        MatchLetterParams(
            source.m_pShadowParams ? source.m_pShadowParams->CopySettings() : nullptr, source.m_bIsShadow);
}

void COutlines::MatchLetterParams(std::unique_ptr<CShadowParams> params, int shadowLink)
{
    // Settings with the same id keep the work value already held. This must happen before the move
    // below destroys the old settings.
    if (params && m_pShadowParams && m_pShadowParams->m_nUniqueId == params->m_nUniqueId
        && m_pShadowParams->m_nShadowWork1 != 0)
        params->m_nShadowWork1 = m_pShadowParams->m_nShadowWork1;
    m_pShadowParams = std::move(params);
    if (ObjectType() != ObjectTypeCode::kLettering && !IsColumnOrFill()) {
        m_bIsShadow = shadowLink;
        return;
    }
    if (!m_bIsShadow && shadowLink) {
        m_strName += kNameSeparator + LookupText(TextId::Shadow);
    } else if (m_bIsShadow && !shadowLink) {
        // The search is for the separator, not the word after it, so the cut does not depend on
        // the text that LookupText returns.
        const std::size_t cut = m_strName.find(kNameSeparator);
        if (cut != std::string::npos)
            m_strName.erase(cut);
    }
    m_bIsShadow = shadowLink;
}

} // namespace corvantia
