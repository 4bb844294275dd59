/*
 * Fills paths with the shapes that generators repeat, taken from the record's pattern outlines or
 * else from the constants below. The two loaders read the same outline list but treat an empty one
 * differently: LoadMotif falls back to its constant, while LoadProfileOutlines does so only when
 * there is no list at all.
 */
#include "generator/core/GeneratorContext.h"

#include "generator/params/StitchParam.h"
#include "generator/path/StitchPath.h"
#include "geometry/points/Point2D.h"
#include "stitches/points/DigitizePoint.h"

#include <array>

namespace corvantia {

namespace {

/// The built-in motif of pattern walks and fills: a stem, a diamond and a stem on, along the x axis.
constexpr std::array<CPoint2D, 9> kBuiltInMotif{
    {{0, 0}, {20, 0}, {15, 10}, {27, 10}, {40, 0}, {27, -10}, {15, -10}, {20, 0}, {50, 0}}};

/// The built-in profile outlines: six strokes in a 16 by 16 tile.
constexpr std::array<std::array<CPoint2D, 2>, 6> kBuiltInProfiles{{
    {{{3, 0}, {16, 13}}},
    {{{0, 3}, {13, 16}}},
    {{{0, 13}, {5, 8}}},
    {{{8, 5}, {13, 0}}},
    {{{3, 16}, {8, 11}}},
    {{{11, 8}, {16, 3}}},
}};

} // namespace

// The answer names the source and does not promise points: if the first outline is null or empty,
// `first` is not built, yet the result is true. The built-in motif leaves `second` untouched.
bool CGeneratorContext::LoadMotif(CStitchPath& first, CStitchPath* second) const
{
    const CPatternOutlineList* outlines = m_record->m_pPatternOutlines;
    if (outlines && !outlines->empty()) {
        first.SetAllPointsAreKeys(true);
        if (const auto* motif = (*outlines)[0]; motif && !motif->empty())
            first.BuildFromDigitizePts(*motif, false);
        if (second && outlines->size() >= 2 && (*outlines)[1])
            second->BuildFromDigitizePts(*(*outlines)[1], false);
        return true;
    }
    first.AssignPointsOnly(kBuiltInMotif);
    return false;
}

bool CGeneratorContext::LoadProfileOutlines(std::vector<CStitchPath>& paths) const
{
    paths.clear();
    if (const CPatternOutlineList* outlines = m_record->m_pPatternOutlines) {
        // Null outlines get a path too, so that path i still belongs to outline i.
        paths.resize(outlines->size());
        for (std::size_t i = 0; i < outlines->size(); ++i)
            if ((*outlines)[i])
                paths[i].BuildFromDigitizePts(*(*outlines)[i], false);
        return true;
    }
    paths.resize(kBuiltInProfiles.size());
    for (std::size_t i = 0; i < kBuiltInProfiles.size(); ++i)
        paths[i].AssignPointsOnly(kBuiltInProfiles[i]);
    return false;
}

} // namespace corvantia
