/*
 * Prices a design by its stitch counts, solves percentage factors that bring it to a target count
 * or price, and applies those factors to the objects. CCostEstimate works on numbers alone:
 * GatherStatistics or Reset must fill its counts first, and the other methods then combine them
 * with the public prices and factors. A factor scales a spacing or a length, so a smaller one
 * means more stitches: 80 turns 1000 column stitches into 1250. ApplyCostFactors picks its objects
 * by the same rule as the count, scales each one by its type and generates its stitches again.
 */
#include "document/costs/CostFactors.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "fillengine/params/StitchParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "lettering/object/Lettering.h"
#include "objects/columns/CmplxSatin.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/host/Prompts.h"
#include "styles/StyleDefaults.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia {

namespace {

constexpr double kPercent = 100.0;
constexpr double kPerThousand = 1000.0;
constexpr double kCents = 100.0;
constexpr double kHalf = 0.5;
/// The smallest factor the solver hands out: a factor divides the stitch counts.
constexpr int kSmallestFactor = 1;
constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;
constexpr int kPushIntoLetters = 1;

/// `100 / ratio` rounded half up, or the smallest factor when the ratio gives no usable factor.
int FactorForRatio(double ratio)
{
    // A stitch ratio of 1.25 gives 100 / 1.25 = 80. A ratio of 0 gives infinity, a negative one a
    // negative factor and NaN stays NaN; all of these end at the smallest factor in the test
    // below, as does a ratio of 250, where 0.4 rounds to 0.
    const double factor = std::floor(kPercent / ratio + kHalf);
    if (!std::isfinite(factor) || factor < kSmallestFactor || factor > INT32_MAX)
        return kSmallestFactor;
    return static_cast<int>(factor);
}

// Saturates instead of wrapping, since the 64-bit sums of the estimate can exceed an int when the
// factors are small.
int ClampedCount(std::int64_t count)
{
    return count > INT32_MAX ? INT32_MAX : count < INT32_MIN ? INT32_MIN : static_cast<int>(count);
}

/// A stitch length changed by a factor, rounded to whole units.
double ScaledLength(double length, float factor)
{
    // The product is taken in single precision before the half is added: 25 at a factor of 1.5 is
    // 37.5 and becomes 38.
    return std::floor(static_cast<float>(length) * factor + kHalf);
}

float FactorOf(int percent)
{
    return static_cast<float>(percent / kPercent);
}

bool IsColumnFill(const CStitchParam& param)
{
    return param.m_nStitchKind == ColumnKind::kFill;
}

/// The three density values and stitch lengths of a record: its own and those of its two underlays. The first
/// length changes only when asked, as a satin column's own length is no stitch length.
void ScaleColumnParams(CStitchParam& param, int densityPercent, int lengthPercent, bool firstLength)
{
    // A factor of 100 skips the block. For the lengths below this matters, because scaling by 1.0
    // would still round a fractional length to whole units.
    if (densityPercent != CostFactorPercents::kFull) {
        const float f = FactorOf(densityPercent);
        param.m_dDensity *= f;
        param.m_underlay1[CStitchParam::kUnderlaySpacing] *= f;
        param.m_underlay2[CStitchParam::kUnderlaySpacing] *= f;
    }
    if (lengthPercent != CostFactorPercents::kFull) {
        const float f = FactorOf(lengthPercent);
        if (firstLength)
            param.m_dStitchLength = ScaledLength(param.m_dStitchLength, f);
        double& first = param.m_underlay1[CStitchParam::kUnderlayStitchLength];
        double& second = param.m_underlay2[CStitchParam::kUnderlayStitchLength];
        first = ScaledLength(first, f);
        second = ScaledLength(second, f);
    }
}

/// A column takes the column-fill pair when it is sewn with the fill stitch, else the column density and the
/// walk/underlay length.
void ScaleColumn(CStitchParam& param, bool columnFill, const CostFactorPercents& factors)
{
    // The caller passes the flag instead of having it read from `param`, because a complex fill
    // decides it by a different record than the one that is scaled.
    if (columnFill)
        ScaleColumnParams(param, factors.columnFillDensity, factors.columnFillLength, true);
    else
        ScaleColumnParams(param, factors.columnDensity, factors.walkLength, false);
}

void ScaleFillParams(CStitchParam& param, const CostFactorPercents& factors)
{
    // This call leaves the record's own stitch length alone, so the statement after it scales that
    // length exactly once.
    ScaleColumnParams(param, factors.fillDensity, factors.fillLength, false);
    if (factors.fillLength != CostFactorPercents::kFull)
        param.m_dStitchLength = ScaledLength(param.m_dStitchLength, FactorOf(factors.fillLength));
}

void ScaleLettering(CLettering& lettering, const CostFactorPercents& factors)
{
    // The lettering's own record is scaled before ApplyParamsToLetters, so that call already works
    // with the new values. The complex fills among the collected objects get the fill factors only
    // after it, on top of whatever it has set in them.
    ScaleColumn(lettering.StitchParam(), IsColumnFill(lettering.StitchParam()), factors);
    OutlineList objects;
    lettering.CollectObjects(objects);
    lettering.ApplyParamsToLetters(kPushIntoLetters);
    for (COutlines* object : objects)
        if (object && object->ObjectType() == ObjectTypeCode::kComplexFill)
            ScaleFillParams(object->StitchParam(), factors);
}

void ScaleComplexFill(CCmplxFill& fill, const CostFactorPercents& factors)
{
    // With a companion satin only the companion's record is changed. The fill's own record is then
    // just read, to choose between the column and the column-fill factors.
    if (CCmplxSatin* companion = fill.GetComplexSatin()) {
        ScaleColumn(companion->StitchParam(), IsColumnFill(fill.StitchParam()), factors);
        ScaleColumnParams(companion->StitchParam(), factors.columnDensity, factors.walkLength, false);
        return;
    }
    ScaleFillParams(fill.StitchParam(), factors);
    fill.UpdateOutlineParams();
}

void ScaleExpanded(CExpStitch& stitches, const CostFactorPercents& factors)
{
    constexpr double kSquarePercent = kPercent * kPercent;
    constexpr double kRunsKept = kPercent;
    constexpr double kSameSize = 1.0;
    // Only these three factors reach ProcessStitches, so a change to the walk or column-fill
    // factors alone leaves expanded stitches untouched.
    if (factors.columnDensity == CostFactorPercents::kFull && factors.fillDensity == CostFactorPercents::kFull
        && factors.fillLength == CostFactorPercents::kFull)
        return;
    // The factors go in as reciprocal percentages: a factor of 80 becomes 100 * 100 / 80 = 125.
    stitches.ProcessStitches(kSquarePercent / factors.columnDensity, kSquarePercent / factors.fillDensity, kRunsKept,
        kSquarePercent / factors.fillLength, kSameSize, kSameSize);
}

/// The fill engine's values are divided by single-precision factors; its stitch length follows the fill length
/// factor the same way.
void ScaleFillGroup(CSGStitchParams& params, const CostFactorPercents& factors)
{
    CSGFillParams& fill = params.MainFill;
    if (factors.fillDensity != CostFactorPercents::kFull) {
        // Dividing by 100 / 80 = 1.25 has the effect of multiplying the density by 0.8. With
        // automatic density on, the table entry takes the same divisor so that both keep their
        // proportion.
        const auto divisor = static_cast<float>(kPercent / factors.fillDensity);
        fill.Density /= divisor;
        if (fill.AutoDensity != 0)
            fill.AutoDensityTable[CSGFillParams::kAutoDensityPercentEntry] /= divisor;
    }
    if (factors.fillLength != CostFactorPercents::kFull)
        fill.StLength /= FactorOf(factors.fillLength);
}

// The type code picks the rule and the cast then confirms the class; an object whose class does
// not match its code stays unchanged, as does any type not listed.
void ScaleObject(COutlines& object, const CostFactorPercents& factors)
{
    switch (object.ObjectType()) {
    case ObjectTypeCode::kWalk:
        if (factors.walkLength != CostFactorPercents::kFull) {
            CStitchParam& param = object.StitchParam();
            param.m_dStitchLength = ScaledLength(param.m_dStitchLength, FactorOf(factors.walkLength));
        }
        break;
    case ObjectTypeCode::kColumnMatched:
    case ObjectTypeCode::kColumnFree:
    case ObjectTypeCode::kSingleLineColumn:
        ScaleColumn(object.StitchParam(), IsColumnFill(object.StitchParam()), factors);
        break;
    case ObjectTypeCode::kLettering:
        if (auto* lettering = dynamic_cast<CLettering*>(&object))
            ScaleLettering(*lettering, factors);
        break;
    case ObjectTypeCode::kComplexFill:
        if (auto* fill = dynamic_cast<CCmplxFill*>(&object))
            ScaleComplexFill(*fill, factors);
        break;
    case ObjectTypeCode::kExpandedStitches:
        if (auto* stitches = dynamic_cast<CExpStitch*>(&object))
            ScaleExpanded(*stitches, factors);
        break;
    case ObjectTypeCode::kOutlineGroup:
        if (auto* group = dynamic_cast<COutlineGroup*>(&object))
            ScaleFillGroup(group->Style().Params, factors);
        break;
    default:
        break;
    }
}

// Counting and applying both go through here, so one mode selects objects by one rule: the
// children of all designs in project mode, the selection otherwise. The visitor runs while the
// live lists are being walked, so it must not add or remove entries.
template <typename Visit> void ForPricedObjects(const COru4Doc& document, int designMode, Visit visit)
{
    if (designMode == COru4Doc::DesignModeProject) {
        for (const auto& design : document.Designs())
            for (const auto& child : design->Children())
                visit(*child);
        return;
    }
    for (COutlines* object : const_cast<COru4Doc&>(document).Selection())
        if (object)
            visit(*object);
}

} // namespace

bool CostFactorPercents::AllFull() const
{
    return columnDensity == kFull && walkLength == kFull && fillDensity == kFull && fillLength == kFull
        && columnFillDensity == kFull && columnFillLength == kFull;
}

// Works in cents: 12346 stitches at 1.00 per 1000 plus a charge of 0.50 are 1234.6 + 50 + 0.5, cut
// to 1285 cents, which is 12.85.
double CCostEstimate::RoundedCost(int stitches, double costPer1000, double additionalCharge)
{
    return std::floor(stitches * costPer1000 / kPerThousand * kCents + additionalCharge * kCents + kHalf) / kCents;
}

double CCostEstimate::CostOf(int stitches) const
{
    return stitches * costPer1000 / kPerThousand + additionalCharge;
}

void CCostEstimate::GatherStatistics(const COru4Doc& document)
{
    m_mode = document.GetDesignMode();
    StitchCategories counts;
    // The counters point into the local `counts`, in the order total, column, column fill, fill,
    // walk, other. Every object adds to the same six numbers, which must start at zero.
    const StitchCounters counters{
        &counts.total, &counts.column, &counts.columnFill, &counts.fill, &counts.walk, &counts.other};
    ForPricedObjects(document, m_mode, [&counters](COutlines& object) { object.AddStitchCounts(counters); });
    Reset(counts);
}

void CCostEstimate::Reset(const StitchCategories& counts)
{
    // The prices are not reset here, so a rate or charge already entered carries over to the new
    // counts.
    m_counts = counts;
    newStitches = counts.total;
    factors = {};
    currentCost = newCost = RoundedCost(counts.total, costPer1000, additionalCharge);
}

void CCostEstimate::UpdateCosts()
{
    // The current cost follows the counted stitches and the new cost follows `newStitches`. A
    // price change alters neither count, so the factors need no new solution.
    currentCost = CostOf(m_counts.total);
    newCost = additionalCharge + costPer1000 * newStitches / kPerThousand;
}

void CCostEstimate::TargetCost(double cost)
{
    // The cost is kept as entered and not recomputed from the truncated count. A cost of 10 with a
    // charge of 2 and a rate of 1 buys 8000 stitches. Without a positive rate the previous
    // `newStitches` stays and is solved for again.
    newCost = cost;
    if (costPer1000 > 0.0)
        newStitches = ClampedCount(static_cast<std::int64_t>((cost - additionalCharge) * kPerThousand / costPer1000));
    SolveFactors();
}

void CCostEstimate::TargetStitches(int stitches)
{
    newStitches = stitches;
    newCost = CostOf(stitches);
    SolveFactors();
}

void CCostEstimate::EstimateStitches()
{
    // Each division truncates before the next step: 1000 fill stitches at density 80 and length 90
    // give 1250, then 1388. The factors used as divisors must not be 0; the solver keeps its own
    // at 1 or more. `columnFillLength` does not enter the estimate.
    const std::int64_t fill = std::int64_t{m_counts.fill} * 100 / factors.fillDensity * 100 / factors.fillLength;
    const std::int64_t columnFill = std::int64_t{m_counts.columnFill} * 100 / factors.columnFillDensity;
    const std::int64_t walk = std::int64_t{m_counts.walk} * 100 / factors.walkLength;
    const std::int64_t column = std::int64_t{m_counts.column} * 100 / factors.columnDensity;
    newStitches = ClampedCount(fill + columnFill + walk + column + m_counts.other);
    newCost = CostOf(newStitches);
}

void CCostEstimate::SolveFactors()
{
    const double target = newStitches;
    const double walk = m_counts.walk;
    const double column = m_counts.column;
    const double columnFill = m_counts.columnFill;
    const double fill = m_counts.fill;
    if (m_counts.column == 0 && m_counts.columnFill == 0 && m_counts.fill == 0) {
        // The walk factor is solved from the walks' own count, whatever it was before: a target typed digit by
        // digit ends where the whole number would.
        if (m_counts.walk == 0)
            return;
        // With 1000 walk stitches in a total of 1200, a target of 1450 gives 250 / 1000 + 1 = 1.25
        // and a factor of 80. The other stitches cancel out in the difference.
        const double difference = target - m_counts.total;
        factors.walkLength = FactorForRatio(difference / walk + 1.0);
        return;
    }
    // The walks keep their factor and the stitch count it gives.
    const double walkNow = static_cast<double>(std::int64_t{m_counts.walk} * 100 / factors.walkLength);
    // Columns change their count by the ratio r, fills by r(r + 1)/2, as their density and length both follow.
    const double rest = target - m_counts.other - walkNow;
    const double columns = column + columnFill;
    // When there are only fills, `columns` is 0 and this quotient is unusable, but the fill branch
    // below then replaces it.
    double ratio = rest / columns;
    if (m_counts.fill != 0) {
        // Positive root of columns * r + fill * r(r + 1) / 2 = rest. For 1000 fill stitches, no
        // columns and a rest of 3000, b is 500 and the root is (2500 - 500) / 1000 = 2. A target
        // far too low makes the square root NaN, which ends in the smallest factor.
        const double b = columns + fill / 2.0;
        ratio = (std::sqrt(b * b + 2.0 * fill * rest) - b) / fill;
    }
    // Only kinds that have stitches receive the factor; the others keep what they had.
    const int factor = FactorForRatio(ratio);
    if (m_counts.column != 0)
        factors.columnDensity = factor;
    if (m_counts.columnFill != 0)
        factors.columnFillDensity = factor;
    if (m_counts.fill != 0) {
        factors.fillDensity = factor;
        // The length takes half the change of the density. For a ratio of 2 the density factor is
        // 50 and the length factor 100 / 1.5, rounded to 67; estimating 1000 stitches with them
        // gives 2985, close to the 3000 aimed at.
        factors.fillLength = std::isfinite(ratio) ? FactorForRatio((ratio - 1.0) * kHalf + 1.0) : kSmallestFactor;
    }
}

EnabledFactors CCostEstimate::Enabled() const
{
    EnabledFactors enabled;
    // The walk factor opens for any of the four kinds, not just for walks, as it also scales the
    // underlay lengths of columns. Stitches counted as other open nothing.
    enabled.walkLength = m_counts.walk != 0 || m_counts.column != 0 || m_counts.columnFill != 0 || m_counts.fill != 0;
    enabled.columnDensity = m_counts.column != 0;
    enabled.columnFill = m_counts.columnFill != 0;
    enabled.fill = m_counts.fill != 0;
    return enabled;
}

void ApplyCostFactors(const CostFactorPercents& factors, COutlines& object)
{
    // The values must change before the wireframe is calculated, and the stitches are generated
    // last. Scaling starts from the values the object holds now, so repeated calls compound: a
    // column density at 80 applied twice ends at 64 percent.
    if (!object.HasEditableOutline(false))
        return;
    ScaleObject(object, factors);
    object.CalcWireframeAt({}, kWireframeFinished);
    object.GenerateStitches(kGenerateAll);
}

bool ApplyCostFactors(COru4Doc& document, int designMode, const CostFactorPercents& factors)
{
    if (factors.AllFull())
        return false;
    // The step is created before the first object changes and committed after the last, so the
    // whole run undoes at once. Outside project mode it is given the selection, which is also what
    // the loop below visits.
    std::unique_ptr<CActionOutlines> step;
    if (designMode == COru4Doc::DesignModeProject)
        step = std::make_unique<CActionOutlines>(document, ActionMode::Project);
    else
        step = std::make_unique<CActionOutlines>(document, ActionMode::Objects, nullptr, &document.Selection());
    {
        // The inner block ends the wait cursor before the step is committed and the views are
        // updated.
        WaitCursor wait;
        ForPricedObjects(document, designMode, [&factors](COutlines& object) { ApplyCostFactors(factors, object); });
    }
    document.Commit(std::move(step), HintObjectsChanged, 0);
    document.UpdateViews(nullptr, HintStitchesChanged);
    return true;
}

} // namespace corvantia
