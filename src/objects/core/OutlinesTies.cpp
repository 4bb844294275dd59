#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"

#include <climits>
#include <stdexcept>

namespace corvantia {

namespace {

/// Custom ties are placed by the pattern library; no built-in style above this one exists.
bool IsCustomStyle(int style)
{
    return style > kLastBuiltInTieStyle;
}

TieSettings SettingsOf(const CTieParams& params)
{
    return {params.Style, params.Width, params.NumStitches};
}

IntPoint WholePoint(const CExpandedPoint& stitch)
{
    return stitch.GetPoint();
}

} // namespace

bool COutlines::CalcCurveSegment(bool /*atStart*/, TieEndGeometry& /*geometry*/)
{
    return false;
}

void COutlines::GenerateTie(int atStart)
{
    StitchArray& target = atStart ? m_tieInStitches : m_tieOffStitches;
    const CTieParams& params = atStart ? m_tieIn : m_tieOff;
    target.clear();
    if (m_stitches.size() < 2 || !IsEditable())
        return;

    TieEndGeometry geometry;
    const bool automatic = CalcCurveSegment(atStart != 0, geometry);
    TieSettings settings = SettingsOf(params);
    if (params.m_customStitches.empty() && (settings.style < 0 || settings.style > kLastTieStyle))
        settings.style = 0;
    if (IsCustomStyle(settings.style)) {
        // Custom ties come from the pattern library, which places its stitches itself; without one no
        // tie is built.
        return;
    }
    if (atStart)
        BuildBuiltInTieIn(m_stitches, settings, automatic ? &geometry : nullptr, target);
    else
        BuildBuiltInTieOff(m_stitches, settings, automatic ? &geometry : nullptr, TieSequinForm::None, target);
}

IntPoint COutlines::GetFirstStitchPoint() const
{
    return m_stitches.empty() ? IntPoint{} : WholePoint(m_stitches.front());
}

IntPoint COutlines::GetLastStitchPoint() const
{
    return m_stitches.empty() ? IntPoint{} : WholePoint(m_stitches.back());
}

IntPoint COutlines::GetFirstOutputPoint() const
{
    if (!m_tieInStitches.empty())
        return WholePoint(m_tieInStitches.front());
    if (m_stitches.empty())
        throw std::invalid_argument("an object without stitches has no first output point");
    return WholePoint(m_stitches.front());
}

IntPoint COutlines::GetLastOutputPoint() const
{
    if (!m_tieOffStitches.empty())
        return WholePoint(m_tieOffStitches.back());
    if (m_stitches.empty())
        return {INT_MAX, INT_MAX};
    return WholePoint(m_stitches.back());
}

CExpandedPoint* COutlines::GetStitchAndPart(int index, int* part)
{
    if (index < 0)
        return nullptr;
    std::size_t i = static_cast<std::size_t>(index);
    const auto pick = [part](StitchArray& array, int which) {
        if (part)
            *part = which;
        return &array;
    };
    if (!m_bShowTieInOff)
        return i < m_stitches.size() ? &(*pick(m_stitches, StitchPart::Stitches))[i] : nullptr;
    for (auto [array, which] : {std::pair{&m_tieInStitches, StitchPart::TieIn},
             std::pair{&m_stitches, StitchPart::Stitches}, std::pair{&m_tieOffStitches, StitchPart::TieOff}}) {
        if (i < array->size())
            return &(*pick(*array, which))[i];
        i -= array->size();
    }
    return nullptr;
}

int COutlines::IndexOfStitch(const CExpandedPoint* stitch, const StitchArray& array) const
{
    if (array.empty())
        return -1;
    if (stitch >= array.data() && stitch < array.data() + array.size())
        return static_cast<int>(stitch - array.data());
    return static_cast<int>(array.size());
}

void COutlines::WriteExpanded(CExpandedSave& saver, int withTies)
{
    if (IsVectorObject())
        return;
    CColorInfo colour = GetColorInfoCopy();
    if (ObjectType() == ObjectTypeCode::kBorerObject)
        colour.m_nColorIndex = -3;
    saver.AddColor(colour, 0);
    if (m_pConnector)
        saver.AddStitches(m_pConnector->m_stitches);
    if (withTies)
        saver.AddStitches(m_tieInStitches);
    // A sequin drop falls where the stitch after it lands.
    for (std::size_t i = 0; i + 1 < m_stitches.size(); ++i)
        if (m_stitches[i].GetFunctionCode() == ExpandedFunction::Sequin)
            m_stitches[i].SetPoint2D(m_stitches[i + 1].GetPoint2D());
    saver.AddStitches(m_stitches);
    if (withTies)
        saver.AddStitches(m_tieOffStitches);
}

} // namespace corvantia
