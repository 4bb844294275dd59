#include "objects/fills/FillOutline.h"

namespace corvantia {

// A point's handles are kept by the outline of the tree whose list holds the point; a point with an identifier
// that this outline does not know belongs further down.

bool CCmplxFillOutline::HoldsPointId(const DigitizePoint* point) const
{
    const auto id = static_cast<std::uint16_t>(point->GetId());
    return m_pointObjects.contains(id) || m_pointOwners.contains(id);
}

CObject* CCmplxFillOutline::FindObjectForPoint(const DigitizePoint* point) const
{
    if (!point || point->GetId() == 0)
        return nullptr;
    if (HoldsPointId(point))
        return COutlines::FindObjectForPoint(point);
    for (const auto& child : m_ChildOutlines)
        if (CObject* found = child->FindObjectForPoint(point))
            return found;
    return nullptr;
}

int CCmplxFillOutline::FindAttachedAtPoint(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out)
{
    if (in)
        *in = nullptr;
    if (out)
        *out = nullptr;
    if (!point || point->GetId() == 0)
        return 0;
    if (HoldsPointId(point))
        return COutlines::FindAttachedAtPoint(point, in, out);
    for (const auto& child : m_ChildOutlines)
        if (child->FindAttachedAtPoint(point, in, out))
            return 1;
    return 0;
}

int CCmplxFillOutline::AttachAtPoint(DigitizePoint* node, const DigitizePoint* in, const DigitizePoint* out)
{
    if (!node)
        return 0;
    const bool own = MainPoints().Contains(node);
    if (node->GetId() != 0 && HoldsPointId(node))
        return COutlines::AttachAtPoint(node, in, out);
    if (own) {
        // An identifier that this outline does not know is stale: the point gets a new one here.
        node->SetId(0);
        return COutlines::AttachAtPoint(node, in, out);
    }
    for (const auto& child : m_ChildOutlines)
        if (child->AttachAtPoint(node, in, out))
            return 1;
    return 0;
}

} // namespace corvantia
