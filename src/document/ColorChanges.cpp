/*
 * Totals the colour changes of a design list by handing one colour record to each stitch design in
 * turn, passing over other designs.
 */
#include "document/ColorChanges.h"

#include "objects/core/design/Design.h"

namespace corvantia {

int CountSewnColorChanges(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    CColorInfo running;
    running.m_nColor = CColorInfo::NoColor;
    int changes = 0;
    for (const auto& design : designs)
        if (design->IsStitchDesign())
            changes += design->CountColorChanges(running);
    return changes;
}

} // namespace corvantia
