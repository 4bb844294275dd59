/*
 * Decides whether two outline objects hold the same content, by value and not by address. Equals
 * runs a chain of checks and returns false at the first difference: class and object type, point
 * lists with their handles, settings, colours, ties, effects and shadow, and last the stitches.
 * The helpers above it each compare one kind of part and settle what a missing part means.
 */
#include "objects/core/Outlines.h"

#include "generator/params/LetterParams.h"
#include "styles/SpecialEffects.h"

#include <algorithm>
#include <tuple>

namespace corvantia {

namespace {

/// Identifiers only key the handles, so points are the same without regard to them.
bool SamePoint(const DigitizePoint& a, const DigitizePoint& b)
{
    return a.GetType() == b.GetType() && a.GetData() == b.GetData() && a.GetPoint() == b.GetPoint();
}

bool SameOptionalPoint(const DigitizePoint* a, const DigitizePoint* b)
{
    // With a pointer missing, the address comparison is true only if both are null, so a handle on
    // one side alone makes a difference.
    return a && b ? SamePoint(*a, *b) : a == b;
}

bool SameHandles(const BezierStruct* a, const BezierStruct* b)
{
    // No record and a record with two null handles count as different, since only one of the
    // pointers is null.
    if (!a || !b)
        return a == b;
    return SameOptionalPoint(a->m_pIn.get(), b->m_pIn.get()) && SameOptionalPoint(a->m_pOut.get(), b->m_pOut.get())
        && a->m_nValue == b->m_nValue;
}

// Order matters: point i is compared with point i only. Each point's handles are looked up through
// the object that owns it, which is why both objects are passed along with their lists.
bool SameList(const COutlines& x, const DigitizePointList& a, const COutlines& y, const DigitizePointList& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SamePoint(*a[i], *b[i]) || !SameHandles(x.FindHandles(a[i]), y.FindHandles(b[i])))
            return false;
    return true;
}

bool SameStitches(const StitchArray& a, const StitchArray& b)
{
    // The form of std::equal that takes both end iterators returns false for unequal lengths, so
    // no size check is needed first.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CExpandedPoint& p, const CExpandedPoint& q) {
        return p.GetPoint2D() == q.GetPoint2D() && p.GetFunctionCode() == q.GetFunctionCode()
            && p.GetAttribute() == q.GetAttribute();
    });
}

bool SameColors(const std::vector<CColorInfo>& a, const std::vector<CColorInfo>& b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const CColorInfo& x, const CColorInfo& y) { return x.IsEqual(y); });
}

/// Effects that are switched off count as none.
bool SameEffects(const CSpecialEffects* a, const CSpecialEffects* b)
{
    const bool aOn = a && a->m_nFlags != 0;
    const bool bOn = b && b->m_nFlags != 0;
    // Reached with at least one side off, so they match only if both are. A null pointer against
    // flags of 0 gives true; null against flags of 3 gives false.
    if (!aOn || !bOn)
        return aOn == bOn;
    return a->m_nFlags == b->m_nFlags && a->GetCustomDensityType() == b->GetCustomDensityType()
        && a->GetMinDensity() == b->GetMinDensity() && a->GetMaxDensity() == b->GetMaxDensity()
        && a->GetEdgeWidth() == b->GetEdgeWidth();
}

/// Shadow settings compare by what is stored of them; what the owner built from them is not.
bool SameShadow(const CShadowParams* a, const CShadowParams* b)
{
    if (!a || !b)
        return a == b;
    const auto stored = [](const CShadowParams& p) {
        return std::tuple(p.m_dShadowOverlap, p.m_dShadowOffset, p.m_dShadowAngle, p.m_nAlternate, p.m_nUniqueId,
            p.m_nColorChange, p.m_nStitchType, p.m_nStitchTop);
    };
    return stored(*a) == stored(*b);
}

} // namespace

bool COutlines::Equals(const CXObject& other) const
{
    const auto* o = dynamic_cast<const COutlines*>(&other);
    // The cast also accepts classes derived from COutlines, so the exact runtime class and the
    // object type must match too.
    if (!o || o->GetRuntimeClass() != GetRuntimeClass() || o->ObjectType() != ObjectType())
        return false;
    if (!SameList(*this, m_mainPoints, *o, o->m_mainPoints) || !SameList(*this, m_rail1Points, *o, o->m_rail1Points)
        || !SameList(*this, m_rail2Points, *o, o->m_rail2Points))
        return false;
    // The counts must agree before the loop, which indexes both vectors by the size of this one.
    if (m_curveLists.size() != o->m_curveLists.size())
        return false;
    for (std::size_t i = 0; i < m_curveLists.size(); ++i)
        if (!SameList(*this, m_curveLists[i], *o, o->m_curveLists[i]))
            return false;
    const auto settings = [](const COutlines& x) {
        return std::tuple(x.m_bHidden, x.m_bShowWireframeLines, x.m_bShowWireframePoints, x.m_bShowExpandedPoints,
            x.m_bShowStitches, x.m_bShowConnectors, x.m_bShowExitPoints, x.m_nLockFlags, x.m_nLockLength,
            x.m_nTrimLength, x.m_nGroupNumber, x.m_bLocked, x.m_nWhenToTie, x.m_nEditingStitches, x.m_bClosed,
            x.m_nDigitizingState, x.m_nTreeFlag, x.m_bIsShadow, x.m_nStoredIndex, x.m_nStoredValue, x.m_nStoredValue2,
            x.m_nStoredValue3, x.m_nStoredValue4);
    };
    if (settings(*this) != settings(*o))
        return false;
    if (!m_colorInfo.IsEqual(o->m_colorInfo) || !SameColors(m_extraColors, o->m_extraColors))
        return false;
    if (!(m_tieIn == o->m_tieIn) || !(m_tieOff == o->m_tieOff))
        return false;
    if (!SameEffects(m_pEffects.get(), o->m_pEffects.get()) || !SameShadow(GetShadowParams(), o->GetShadowParams()))
        return false;
    // The settings compared above include m_nEditingStitches, so both objects have the same value
    // here and testing one is enough. At 0, differing stitches do not make the objects unequal.
    return m_nEditingStitches == 0 || SameStitches(m_stitches, o->m_stitches);
}

} // namespace corvantia
