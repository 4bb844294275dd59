/*
 * Drops the point pairs of a group whose points are no longer on its outlines. The pairs lie in a
 * flat list where entries 0 and 1, 2 and 3 and so on belong together, and a pair stays only if
 * both points are found in the children or in outlines nested under them.
 */
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"

#include <algorithm>
#include <functional>

namespace corvantia {

bool COutlineGroup::HoldsOutlinePoint(const DigitizePoint* point) const
{
    const std::function<bool(const COutlines&)> holds = [&](const COutlines& outline) {
        if (outline.MainPoints().Contains(point))
            return true;
        if (const auto* fillOutline = dynamic_cast<const CCmplxFillOutline*>(&outline))
            return std::any_of(fillOutline->ChildOutlines().begin(), fillOutline->ChildOutlines().end(),
                [&](const auto& nested) { return holds(*nested); });
        return false;
    };
    return std::any_of(m_children.begin(), m_children.end(), [&](const auto& child) { return holds(*child); });
}

void COutlineGroup::PrunePointPairs()
{
    std::vector<DigitizePoint*> kept;
    // An odd entry at the end has no partner and is dropped: five entries give two pairs at most.
    for (std::size_t i = 0; i + 1 < m_PointPairs.size(); i += 2)
        if (HoldsOutlinePoint(m_PointPairs[i]) && HoldsOutlinePoint(m_PointPairs[i + 1])) {
            kept.push_back(m_PointPairs[i]);
            kept.push_back(m_PointPairs[i + 1]);
        }
    m_PointPairs = std::move(kept);
}

} // namespace corvantia
