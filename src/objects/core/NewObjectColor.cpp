#include "objects/core/NewObjectColor.h"

#include "objects/core/Outlines.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

/// The index of a colour step that has no place in the colour sequence yet.
constexpr int kUnplacedIndex = -2;

} // namespace

void TakeCurrentColor(COutlines& object, const CPrjDefaults& defaults)
{
    CColorInfo colour = defaults.LogicalPalette.GetCurrentColorInfo();
    colour.m_nColorIndex = kUnplacedIndex;
    object.SetColorInfo(&colour, 0);
    object.SetNeedlePattern(colour.GetNeedlePattern(), 0);
}

} // namespace corvantia
