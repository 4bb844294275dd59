#include "objects/editing/ScaleCompensation.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/ExpStitch.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "styles/ScaleParams.h"
#include "styles/StyleDefaults.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr double kFull = 100.0;
constexpr int kGenerateAll = 1;
constexpr int kWireframeFinished = 4;
/// Expanded stitches are stitched again in place: the run stitch length and the coordinates stay.
constexpr double kRunStitchesKept = 100.0;
constexpr double kSameSize = 1.0;

/// A factor given as a whole percentage, truncated toward zero: 100 leaves a value as it is.
double Whole(double percent)
{
    return std::trunc(percent);
}

bool Changes(double wholePercent)
{
    return wholePercent != kFull && wholePercent > 0.0;
}

bool WidthsNeutral(const CStyleScaleParams& scale)
{
    return scale.XColWidthPct == kFull && scale.YColWidthPct == kFull && !(scale.XColWidthOff > 0.0)
        && !(scale.YColWidthOff > 0.0) && scale.MinColWidth == 0.0 && scale.FillWidthPct == kFull
        && scale.FillWidthOff == 0.0;
}

void CompensateExpanded(CExpStitch& stitches, const CStyleScaleParams& scale)
{
    if (!WidthsNeutral(scale))
        stitches.ChangeColumnWidth(scale.XColWidthPct, scale.YColWidthPct, scale.XColWidthOff, scale.YColWidthOff,
            scale.MinColWidth, nullptr, scale.FillWidthPct, scale.FillWidthOff);
    const double column = Whole(scale.ColumnDensity);
    const double fill = Whole(scale.FillDensity);
    const double length = Whole(scale.FillStitchLength);
    if (column != kFull || fill != kFull || length != kFull)
        stitches.ProcessStitches(column, fill, kRunStitchesKept, length, kSameSize, kSameSize);
}

/// A column sewn as fill takes longer stitches; a satin column a wider spacing for a lower density.
void CompensateColumn(CStitchParam& param, const CStyleScaleParams& scale)
{
    const bool fill = param.m_nStitchKind == ColumnKind::kFill;
    const double percent = Whole(fill ? scale.ColumnFillStitchLength : scale.ColumnDensity);
    if (!Changes(percent))
        return;
    const double factor = fill ? percent / kFull : kFull / percent;
    if (fill)
        param.m_dStitchLength *= factor;
    else
        param.m_dDensity *= factor;
    if (param.m_bAutoDensity != 0)
        for (double& spacing : param.m_autoDensityTable)
            spacing *= factor;
}

void CompensateComplexFill(CCmplxFill& fill, const CStyleScaleParams& scale)
{
    fill.ApplyOutlineParams();
    CStitchParam& param = fill.StitchParam();
    if (const double density = Whole(scale.FillDensity); Changes(density))
        param.m_dDensity *= kFull / density;
    if (const double length = Whole(scale.FillStitchLength); Changes(length))
        param.m_dStitchLength *= length / kFull;
    if (scale.FillWidthPct != 0.0)
        param.m_dLegacyPullComp *= scale.FillWidthPct / kFull;
    if (scale.FillWidthOff != 0.0) {
        param.m_dXPullOffset += scale.FillWidthOff;
        param.m_dYPullOffset += scale.FillWidthOff;
    }
    fill.UpdateOutlineParams();
}

/// The fill engine's parameters take single-precision factors.
void CompensateOutlineGroup(CSGStitchParams& params, const CStyleScaleParams& scale)
{
    CSGFillParams& fill = params.MainFill;
    if (const double length = Whole(scale.FillStitchLength); Changes(length))
        fill.StLength *= static_cast<float>(length / kFull);
    if (const double density = Whole(scale.FillDensity); Changes(density)) {
        const auto factor = static_cast<float>(kFull / density);
        fill.Density *= factor;
        if (fill.AutoDensity != 0)
            fill.AutoDensityTable[CSGFillParams::kAutoDensityPercentEntry] *= factor;
    }
    if (scale.FillWidthPct != 0.0) {
        params.PullCompensation.XPullComp *= scale.FillWidthPct / kFull;
        params.PullCompensation.YPullComp *= scale.FillWidthPct / kFull;
    }
    if (scale.FillWidthOff != 0.0) {
        params.PullCompensation.XPullOffset += scale.FillWidthOff;
        params.PullCompensation.YPullOffset += scale.FillWidthOff;
    }
}

void CompensateWalk(CWalk& walk, const CStyleScaleParams& scale)
{
    if (const double length = Whole(scale.WalkStitchLength); Changes(length))
        walk.SetStitchLength(walk.GetStitchLength() * length / kFull);
}

void Regenerate(COutlines& object)
{
    object.CalcWireframeAt({}, kWireframeFinished);
    object.GenerateStitches(kGenerateAll);
}

} // namespace

void ApplyScaleCompensation(const CStyleScaleParams& scale, COutlines& object)
{
    if (!object.HasEditableOutline(false))
        return;
    scale.ApplyToStitchParam(object.StitchParam());
    if (auto* stitches = dynamic_cast<CExpStitch*>(&object)) {
        // Expanded stitches are their own content: they are changed after the object is placed again.
        Regenerate(object);
        CompensateExpanded(*stitches, scale);
        return;
    }
    // An outline group sews through the fill engine's parameters of its style, not its own stitch record.
    if (auto* group = dynamic_cast<COutlineGroup*>(&object))
        CompensateOutlineGroup(group->Style().Params, scale);
    else if (object.IsColumnOrFill())
        CompensateColumn(object.StitchParam(), scale);
    else if (auto* fill = dynamic_cast<CCmplxFill*>(&object))
        CompensateComplexFill(*fill, scale);
    else if (auto* walk = dynamic_cast<CWalk*>(&object))
        CompensateWalk(*walk, scale);
    // The stitches show the values they were given.
    Regenerate(object);
}

} // namespace corvantia
