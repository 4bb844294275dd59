/*
 * Turns the stitch record of a generator context into the settings that columns are sewn with:
 * widths, spacing, underlay, entry and exit points, and optional helpers. The constructor fills
 * the settings, and a helper that is not wanted or fails to load stays null. Where the context
 * supplies an override area, the edge switch and the split length come from that area instead of
 * the record. The small methods below then apply or update these settings while rungs are laid.
 */
#include "generator/columns/ColumnGenerator.h"

#include "generator/cmplxfill/AreaTree.h"
#include "generator/columns/DensityProfile.h"
#include "generator/columns/RandomStitchOffset.h"
#include "generator/columns/RungList.h"
#include "generator/columns/ShortStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/params/ColumnClip.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"

#include <cmath>

namespace corvantia {

namespace {

/// Stitch subtype of satin areas and of columns whose edge switch splits long stitches.
constexpr int kSatinAreaKind = 210;
/// Stitch subtype of areas whose stitches are cut into fill stitches.
constexpr int kFillAreaKind = 207;
/// Stitch subtype of grid rows with edges; such columns sew every rung there and back.
constexpr int kEdgedGridKind = 213;

int UnderlayKindOf(int underlayType)
{
    switch (underlayType) {
    case UnderlayType::kZigzag:
        return ColumnUnderlay::kZigzag;
    case UnderlayType::kCentreWalk:
        return ColumnUnderlay::kCentreWalk;
    case UnderlayType::kEdgeWalk:
        return ColumnUnderlay::kEdgeWalk;
    case UnderlayType::kDoubleZigzag:
        return ColumnUnderlay::kDoubleZigzag;
    default:
        return ColumnUnderlay::kNone;
    }
}

int RandomOffsetKind(int flags)
{
    const bool sideA = flags & StitchFlag::kRandomOffsetSideA;
    const bool sideB = flags & StitchFlag::kRandomOffsetSideB;
    if (sideA && sideB)
        return CRandomStitchOffset::kBothPoints;
    // With neither flag set this would still answer the second point, so the caller must test that
    // at least one side is flagged.
    return sideA ? CRandomStitchOffset::kFirstPoint : CRandomStitchOffset::kSecondPoint;
}

double TruncatedWidth(double width)
{
    // Drops the fraction towards zero, so 7.9 becomes 7; an infinite or NaN width becomes 0.
    return std::isfinite(width) ? std::trunc(width) : 0.0;
}

} // namespace

CColumnGenerator::CColumnGenerator(CGeneratorContext& context) : CObjectGenerator(context)
{
    const CStitchParam& r = context.Record();
    const CFillOutlineParams* area = context.Override();
    const int kind = r.m_nStitchKind;

    // Pull compensation is stored in percent, so 110 becomes a scale of 1.1, while the offsets
    // below are taken as they are.
    m_widthScaleX = r.m_dXPullComp * 0.01;
    m_widthScaleY = r.m_dYPullComp * 0.01;
    m_widthExtendX = r.m_dXPullOffset;
    m_widthExtendY = r.m_dYPullOffset;
    m_minimumWidth = r.m_dMinColWidth;
    m_maximumWidth = TruncatedWidth(r.m_dMaxColWidth);

    if (area)
        m_edgeFlag = area->m_bUseSatinValue != 0 && area->m_nFillKind == kSatinAreaKind;
    else
        m_edgeFlag = (kind == ColumnKind::kSatin || kind == ColumnKind::kZigzag || kind == kSatinAreaKind)
            && r.m_bUseSatinValue2 != 0;
    m_splitThreshold = area ? area->m_dSatinValue : r.m_dSatinValue2;

    m_spacingFactor = 1.0;
    SetSpacing(r.m_dDensity);

    m_doubledRungs = kind == ColumnKind::kEStitch || kind == kEdgedGridKind;
    // Columns that sew each rung there and back get no short stitches, whatever the record asks
    // for.
    m_shortStitchesOn = r.m_bShortStitch != 0 && !m_doubledRungs;
    if (m_shortStitchesOn)
        m_shortStitcher = std::make_unique<CShortStitcher>(
            kind == ColumnKind::kFill, r.m_shortStitch.m_nShortStitchScale * 0.01, r.m_dMinColWidth);

    if ((r.m_nFlags & StitchFlag::kSpacingProfile) && r.m_pEffectCurve) {
        m_spacingProfile = std::make_unique<CDensityProfile>();
        // A profile that fails to load is dropped, so a non-null pointer also means usable data.
        if (!m_spacingProfile->LoadFromPoints(*r.m_pEffectCurve))
            m_spacingProfile.reset();
    }
    if (r.m_nFlags & (StitchFlag::kRandomOffsetSideA | StitchFlag::kRandomOffsetSideB)) {
        m_randomOffset = std::make_unique<CRandomStitchOffset>();
        if (!m_randomOffset->Init(RandomOffsetKind(r.m_nFlags), r.m_dEdgeWidth * 0.01))
            m_randomOffset.reset();
    }

    m_primaryUnderlay = UnderlayKindOf(r.m_nUnderlay1Type);
    m_secondaryUnderlay = UnderlayKindOf(r.m_nUnderlay2Type);
    // Only the first underlay's values are loaded here; the second underlay has just its kind set
    // so far.
    LoadPrimaryUnderlayValues();

    m_entryPoint = context.GetEntryPoint();
    m_exitPoint = context.GetExitPoint();

    if (r.m_pColumnClip && r.m_pColumnClip->m_pRegion)
        m_rungList = std::make_unique<CRungList>(r.m_pColumnClip->m_dMargin, *r.m_pColumnClip->m_pRegion, r.m_dDensity);

    if (r.m_pAreaParams) {
        m_areaTree = CAreaNode::Build(context, *r.m_pAreaParams, true);
        m_areaTree->RotateTree(0.0);
        m_rootAreaKind = kind == ColumnKind::kFill ? kFillAreaKind : kSatinAreaKind;
    }

    // The split length is copied from the threshold, so this must come after the threshold has
    // been chosen.
    m_split = SplitState{};
    m_split.splitLength = m_splitThreshold;
    // Comes last because the override area above may have switched the edge flag on.
    if (kind == kEdgedGridKind)
        m_edgeFlag = false;
}

// Defined here because the header only forward-declares the helper classes, and the unique_ptr
// members need the complete types to delete them.
CColumnGenerator::~CColumnGenerator() = default;

void CColumnGenerator::SetSpacing(double value)
{
    // NaN is tested separately because std::max would return a NaN first argument unchanged. The
    // second floor below is needed as well, since a factor under 1 can pull a valid base spacing
    // beneath the minimum.
    m_baseSpacing = std::isnan(value) ? MinimumFactor() : std::max(value, MinimumFactor());
    m_stitchSpacing = std::max(m_baseSpacing * m_spacingFactor, MinimumFactor());
}

void CColumnGenerator::LoadUnderlayValues(const std::array<double, 5>& values)
{
    m_underlaySpacing = values[CStitchParam::kUnderlaySpacing];
    m_underlayStitchLength = values[CStitchParam::kUnderlayStitchLength];
    m_underlayWidth = values[CStitchParam::kUnderlayWidthPercent] * 0.01;
}

void CColumnGenerator::LoadPrimaryUnderlayValues()
{
    LoadUnderlayValues(Record().m_underlay1);
}

void CColumnGenerator::AdjustRung(CPoint2D& a, CPoint2D& b) const
{
    AdjustStitchEnds(
        a, b, m_widthScaleX, m_widthScaleY, m_widthExtendX, m_widthExtendY, m_minimumWidth, m_maximumWidth);
}

void CColumnGenerator::StartRungRun(const CPoint2D& a)
{
    // Before the first stitch there is no current point to measure from, so Started() must be
    // tested first.
    if (Started() && CurrentPoint().Distance(a) > Record().m_nValue7)
        AppendRun(a, StitchCode::kPlainEnd);
    else
        StartRun(a);
}

void CColumnGenerator::AdvanceSplitState()
{
    // With six rows in the cycle the counter runs 0 to 5 and returns to 0, while the alternate
    // flag flips between 0 and 1 on every call.
    ++m_split.rowCounter;
    if (m_split.rowCounter >= m_split.rowsInCycle)
        m_split.rowCounter = 0;
    m_split.alternate = !m_split.alternate;
}

} // namespace corvantia
