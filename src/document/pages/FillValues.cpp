/*
 * Carries fill settings between the defaults record, the selected fills and the page. Loading
 * takes values in internal points; where several fills disagree, a merge leaves a mixed marker
 * that suits the value (0, PageMixed::kDouble, 2, -1 or 255). ToDisplayUnits has to follow the
 * last LoadFromFill, because merging compares points, whereas LoadFromDefaults converts by itself.
 * Both store methods convert display units back to points and skip values that carry their marker.
 * The standard fill table and its scoring stand apart from this and work in points throughout.
 */
#include "document/pages/FillValues.h"

#include "fillengine/params/StitchParams.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr int kSequenceScore = 50;
constexpr int kPartitionScore = 50;
// Reached only when the partition count and the sequence both match: one of them plus density,
// length and angle gives just 53.
constexpr int kChosenScore = 100;
/// Bits of the defaults' fill flags.
constexpr int kTrapuntoBit = 0x08;
constexpr int kTraceBorderBit = 0x20;

// Density is in internal points. The partition count also fixes the sequence, which
// BuiltInStandardFills spells out as ascending digits.
struct BuiltIn {
    int number;
    double density;
    int stitchLength; // 0: the design's longest stitch
    double lineAngle;
    int partitions;
};

// The numbers skip 9 and 10, so a number is not a position: index 8 holds fill 11.
constexpr BuiltIn kBuiltIns[] = {
    {1, 4.0, 0, 90.0, 1},
    {2, 4.0, 38, 30.0, 2},
    {3, 4.0, 38, 30.0, 3},
    {4, 3.0, 60, 90.0, 4},
    {5, 3.0, 60, 90.0, 5},
    {6, 3.0, 60, 90.0, 6},
    {7, 3.0, 60, 90.0, 7},
    {8, 3.0, 60, 90.0, 8},
    {11, 4.0, 0, 90.0, 1},
    {12, 4.0, 60, 30.0, 2},
    {13, 4.0, 60, 30.0, 3},
    {14, 4.0, 60, 90.0, 4},
    {15, 4.0, 60, 90.0, 5},
    {16, 4.0, 60, 90.0, 6},
    {17, 4.0, 60, 90.0, 7},
    {18, 4.0, 60, 90.0, 8},
};

// Zero is passed through unconverted because it marks a mixed or unset value and has to stay
// exactly 0 for the stores to skip it.
double ToDisplay(int kind, double points)
{
    return points == 0.0 ? 0.0 : CurrentHost().Units().FromPoints(kind, points, nullptr, false);
}

double ToPoints(int kind, double shown)
{
    return CurrentHost().Units().ToPoints(kind, shown);
}

// For values where 0 means mixed. The mark lasts: 4.0 merged with 3.0 gives 0, and merging another
// 3.0 still gives 0.
void MergeDouble(double& value, double other)
{
    if (value != other)
        value = 0.0;
}

// For values where 0 is a real setting, so that a separate marker has to show the disagreement.
void MergeMarked(double& value, double other)
{
    if (value != other)
        value = PageMixed::kDouble;
}

// Callers pass 0 or 1, so a state that has become 2 differs from every later value and stays 2.
void MergeCheck(int& state, int value)
{
    if (state != value)
        state = CFillValues::kMixedCheck;
}

// A single fill has one definite angle, hence the edited flag starts as true.
CFillValues::Underlay UnderlayOf(const CSGUnderlayParams& params)
{
    return {CFillValues::UnderlayIndex(params.Type), params.StLength, params.BorderMargin, params.Density, params.Angle,
        true};
}

void MergeUnderlay(CFillValues::Underlay& underlay, const CSGUnderlayParams& params)
{
    // Compares list indices and not codes, so two different underlays that both show as standard
    // do not count as mixed.
    if (underlay.index != CFillValues::UnderlayIndex(params.Type))
        underlay.index = CFillValues::kMixedIndex;
    MergeDouble(underlay.stitchLength, params.StLength);
    MergeDouble(underlay.margin, params.BorderMargin);
    MergeDouble(underlay.density, params.Density);
    // An angle of 0 is valid, so the flag records the disagreement. A later fill whose angle is 0
    // equals the reset value, but the flag stays false and the angle is not stored.
    if (underlay.angle != params.Angle) {
        underlay.angle = 0.0;
        underlay.angleEdited = false;
    }
}

// The angle needs no conversion and is left alone.
void UnderlayToDisplay(CFillValues::Underlay& underlay)
{
    underlay.stitchLength = ToDisplay(PV_STITCH_LEN, underlay.stitchLength);
    underlay.margin = ToDisplay(PV_STITCH_LEN, underlay.margin);
    underlay.density = ToDisplay(PV_DENSITY, underlay.density);
}

/// Writes an underlay into a fill's own record. "Standard" stands for every underlay but none and the edge walk: a
/// fill keeps its own such underlay, and one that had none or an edge walk gets the fill underlay.
void StoreUnderlay(const CFillValues::Underlay& underlay, CSGUnderlayParams& params)
{
    // Equal indices leave the type untouched, which is how a fill keeps its particular standard
    // underlay. UnderlayCode cannot serve the standard case, since it would give the zigzag.
    if (underlay.index != CFillValues::kMixedIndex && underlay.index != CFillValues::UnderlayIndex(params.Type))
        params.Type = underlay.index == CFillValues::kStandardUnderlay ? CSGUnderlayParams::kFillUnderlay
                                                                       : CFillValues::UnderlayCode(underlay.index);
    if (underlay.stitchLength != 0.0)
        params.StLength = ToPoints(PV_STITCH_LEN, underlay.stitchLength);
    if (underlay.margin != 0.0)
        params.BorderMargin = ToPoints(PV_STITCH_LEN, underlay.margin);
    if (underlay.density != 0.0)
        params.Density = ToPoints(PV_DENSITY, underlay.density);
    if (underlay.angleEdited)
        params.Angle = underlay.angle;
}

// Other stitch types become kNoType, the same code Merge uses for differing types; StoreToFill
// then leaves the stitch type as it is.
int FillTypeOf(const CSGFillParams& fill)
{
    switch (fill.StitchType) {
    case CSGFillParams::kFill:
        return CFillValues::kStandard;
    case CSGFillParams::kSatin:
        return CFillValues::kSatin;
    case CSGFillParams::kDecorative:
        return CFillValues::kDecorative;
    default:
        return CFillValues::kNoType;
    }
}

} // namespace

// Entry 3 becomes "3) Fill 3" with 3 partitions and the sequence "012". One character per
// partition works because the table stops at 8 partitions.
std::vector<CStandardFill> BuiltInStandardFills(int maxStitchLength)
{
    std::vector<CStandardFill> fills;
    for (const BuiltIn& each : kBuiltIns) {
        CStandardFill fill;
        fill.number = each.number;
        fill.name = std::to_string(each.number) + ") Fill " + std::to_string(each.number);
        fill.density = each.density;
        fill.stitchLength = each.stitchLength == 0 ? maxStitchLength : each.stitchLength;
        fill.lineAngle = each.lineAngle;
        fill.partitions = each.partitions;
        for (int digit = 0; digit < each.partitions; ++digit)
            fill.sequence += static_cast<char>('0' + digit);
        fills.push_back(std::move(fill));
    }
    return fills;
}

// All comparisons are exact, so the arguments must be unrounded internal points; a length that
// went through display units may miss its point.
int StandardFillScore(const CStandardFill& fill, double density, double stitchLength, double lineAngle, int partitions,
    const std::string& sequence)
{
    int score = 0;
    score += fill.density == density ? 1 : 0;
    score += fill.stitchLength == stitchLength ? 1 : 0;
    score += fill.lineAngle == lineAngle ? 1 : 0;
    score += fill.partitions == partitions ? kPartitionScore : 0;
    score += fill.sequence == sequence ? kSequenceScore : 0;
    return score;
}

int BestStandardFill(const std::vector<CStandardFill>& fills, double density, double stitchLength, double lineAngle,
    int partitions, const std::string& sequence)
{
    int best = -1;
    // Starting one below the threshold makes 100 the lowest score that can win; otherwise the
    // result stays -1.
    int bestScore = kChosenScore - 1;
    for (std::size_t index = 0; index < fills.size(); ++index) {
        const int score = StandardFillScore(fills[index], density, stitchLength, lineAngle, partitions, sequence);
        // The strict comparison keeps the earlier entry on a tie. Built-in fills 1 and 11 hold the
        // same values, so 1 is the one found.
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int>(index);
        }
    }
    return best;
}

int CFillValues::UnderlayIndex(int code)
{
    if (code == CSGUnderlayParams::kNone)
        return kNoUnderlay;
    if (code == CSGUnderlayParams::kEdgeWalk)
        return kEdgeWalk;
    if (code == -2)
        return kMixedIndex;
    // Several codes share this index, so the exact underlay cannot be recovered from the index
    // alone.
    return kStandardUnderlay;
}

// Not a full inverse of UnderlayIndex: the standard index gives the zigzag, and so would
// kMixedIndex, which callers must therefore rule out first.
int CFillValues::UnderlayCode(int index)
{
    if (index == kNoUnderlay)
        return CSGUnderlayParams::kNone;
    return index == kEdgeWalk ? CSGUnderlayParams::kEdgeWalk : CSGUnderlayParams::kZigZag;
}

// Overwrites whatever was loaded before. Minimum stitch length, stitch angle, pull compensation
// and interior entry are not read from the defaults; they get their mixed markers, so StoreToFill
// leaves a fill's own.
void CFillValues::LoadFromDefaults(const CPrjDefaults& d)
{
    fillType = d.GetFillPatternType();
    density = d.FillDensity;
    stitchLength = d.FillStitchLength;
    if (fillType == kPattern)
        density = d.CustomPatternDensity;
    // These types keep both density and length in fields of their own, while a pattern replaces
    // only the density.
    if (fillType == kDecorative || fillType == FillPatternCode::kSequin) {
        density = d.DecorativeFillDensity;
        stitchLength = d.DecorativeFillStitchLength;
    }
    lineAngle = d.FillAngle;
    partitions = d.FillNumPartitions;
    // StoreToDefaults copies the whole array back the same way, so both arrays must have the same
    // length.
    std::copy(d.FillPartitionSequence.begin(), d.FillPartitionSequence.end(), sequence.begin());
    overlap = static_cast<int>(d.FillOffset);
    compensationPercent = d.FillStitchLengthPercent;
    pullCompensation = PageMixed::kDouble;
    minStitchLength = 0.0;
    stitchAngle = PageMixed::kDouble;
    trapunto = (d.FillFlag1 & kTrapuntoBit) ? 1 : 0;
    // The border bit counts only together with trapunto: flags 0x28 give 1 and 1, but 0x20 alone
    // gives 0 and 0.
    traceBorder = trapunto && (d.FillFlag1 & kTraceBorderBit) ? 1 : 0;
    interiorEntryExit = CFillValues::kMixedCheck;
    primary = {UnderlayIndex(d.Underlay1Type), d.Underlay1StitchLength, d.Underlay1BorderMargin, d.Underlay1Density,
        d.Underlay1Angle, true};
    secondary = {UnderlayIndex(d.Underlay2Type), d.Underlay2StitchLength, d.Underlay2BorderMargin, d.Underlay2Density,
        d.Underlay2Angle, true};
    chosenEntry = d.FillSelection;
    loaded = true;
    // Cleared first, or an object converted earlier would make ToDisplayUnits return at once and
    // leave these values in points.
    m_inDisplayUnits = false;
    ToDisplayUnits();
}

// Leaves the values in internal points so that further fills can be merged; the caller converts
// after the last one.
void CFillValues::LoadFromFill(const COutlineGroup& group)
{
    if (loaded) {
        Merge(group);
        return;
    }
    const CSGStitchParams& params = group.Style().Params;
    const CSGFillParams& fill = params.MainFill;
    fillType = FillTypeOf(fill);
    density = fill.Density;
    stitchLength = fill.StLength;
    lineAngle = fill.PartLineAngle;
    partitions = fill.NumPartLine;
    sequence = fill.PartitionSequence;
    overlap = fill.NumOverlapLines;
    minStitchLength = fill.MinLineStitchLength;
    // Rounds to whole degrees, 44.5 to 45. Merge rounds alike, so fills at 44.6 and 45.2 agree on
    // 45.
    stitchAngle = std::floor(group.GetStitchAngle() + 0.5);
    compensationPercent = params.PullCompensation.XPullComp;
    pullCompensation = params.PullCompensation.XPullOffset;
    trapunto = fill.Trapunto ? 1 : 0;
    traceBorder = fill.TraceTrapuntoBorder ? 1 : 0;
    interiorEntryExit = fill.AllowInteriorEntryExit ? 1 : 0;
    primary = UnderlayOf(params.PrimaryUnderlay);
    secondary = UnderlayOf(params.SecondaryUnderlay);
    chosenEntry = -1;
    loaded = true;
    m_inDisplayUnits = false;
}

// Needs the values still in internal points, since they are compared directly with the fill's
// parameters.
void CFillValues::Merge(const COutlineGroup& group)
{
    const CSGStitchParams& params = group.Style().Params;
    const CSGFillParams& fill = params.MainFill;
    if (fillType != FillTypeOf(fill))
        fillType = kNoType;
    MergeDouble(density, fill.Density);
    MergeDouble(stitchLength, fill.StLength);
    MergeDouble(lineAngle, fill.PartLineAngle);
    if (partitions != fill.NumPartLine)
        partitions = 0;
    // Only the first element is overwritten; SequenceMixed looks at nothing else.
    if (sequence != fill.PartitionSequence)
        sequence[0] = kMixedSequence;
    // No overlap rows is a valid setting, so -1 marks the mixed state here.
    if (overlap != fill.NumOverlapLines)
        overlap = -1;
    MergeDouble(minStitchLength, fill.MinLineStitchLength);
    MergeMarked(stitchAngle, std::floor(group.GetStitchAngle() + 0.5));
    MergeMarked(compensationPercent, params.PullCompensation.XPullComp);
    MergeMarked(pullCompensation, params.PullCompensation.XPullOffset);
    MergeCheck(trapunto, fill.Trapunto ? 1 : 0);
    MergeCheck(traceBorder, fill.TraceTrapuntoBorder ? 1 : 0);
    MergeCheck(interiorEntryExit, fill.AllowInteriorEntryExit ? 1 : 0);
    MergeUnderlay(primary, params.PrimaryUnderlay);
    MergeUnderlay(secondary, params.SecondaryUnderlay);
}

// The flag makes a second call do nothing; converting twice would scale the values again.
void CFillValues::ToDisplayUnits()
{
    if (m_inDisplayUnits)
        return;
    density = ToDisplay(PV_DENSITY, density);
    stitchLength = ToDisplay(PV_STITCH_LEN, stitchLength);
    minStitchLength = ToDisplay(PV_STITCH_LEN, minStitchLength);
    // The marker must not be converted, or it would no longer compare equal and StoreToFill would
    // write it as an offset.
    if (pullCompensation != PageMixed::kDouble && pullCompensation != 0.0)
        pullCompensation = ToDisplay(PV_COLUMN_WIDTH, pullCompensation);
    UnderlayToDisplay(primary);
    UnderlayToDisplay(secondary);
    m_inDisplayUnits = true;
}

// Expects display units. Fills without an editable outline are left entirely alone, and the others
// get new stitches even if no value changed.
void CFillValues::StoreToFill(COutlineGroup& group) const
{
    if (!group.HasEditableOutline(false))
        return;
    CSGStitchParams& params = group.Style().Params;
    CSGFillParams& fill = params.MainFill;
    if (density != 0.0)
        fill.Density = ToPoints(PV_DENSITY, density);
    if (fillType == kStandard)
        fill.StitchType = CSGFillParams::kFill;
    else if (fillType == kSatin)
        fill.StitchType = CSGFillParams::kSatin;
    if (stitchLength != 0.0) {
        fill.StLength = ToPoints(PV_STITCH_LEN, stitchLength);
        // The stitch line's length is kept equal to the fill's.
        params.StitchLine.StLength = fill.StLength;
    }
    if (lineAngle != 0.0)
        fill.PartLineAngle = lineAngle;
    if (partitions != 0)
        fill.NumPartLine = partitions;
    // A sequence whose first place is unused is empty and is skipped like a mixed one.
    if (!SequenceMixed() && sequence[0] != CPrjDefaults::kUnusedPartition)
        fill.PartitionSequence = sequence;
    if (minStitchLength != 0.0)
        fill.MinLineStitchLength = ToPoints(PV_STITCH_LEN, minStitchLength);
    if (interiorEntryExit != kMixedCheck)
        fill.AllowInteriorEntryExit = interiorEntryExit;
    if (trapunto != kMixedCheck)
        fill.Trapunto = trapunto;
    if (trapunto == 1 && traceBorder != kMixedCheck)
        fill.TraceTrapuntoBorder = traceBorder;
    // Underlays are written when trapunto is off or mixed, not when it is on.
    if (trapunto != 1) {
        StoreUnderlay(primary, params.PrimaryUnderlay);
        StoreUnderlay(secondary, params.SecondaryUnderlay);
    }
    // One page value sets both axes, though loading reads only X.
    if (compensationPercent != PageMixed::kDouble) {
        params.PullCompensation.XPullComp = compensationPercent;
        params.PullCompensation.YPullComp = compensationPercent;
    }
    if (pullCompensation != PageMixed::kDouble) {
        const double offset = ToPoints(PV_COLUMN_WIDTH, pullCompensation);
        params.PullCompensation.XPullOffset = offset;
        params.PullCompensation.YPullOffset = offset;
    }
    if (overlap >= 0)
        fill.NumOverlapLines = overlap;
    // The angle is held in the fill parameters and by the group, so both are set together.
    if (stitchAngle != PageMixed::kDouble) {
        fill.StitchAngle = stitchAngle;
        group.SetStitchAngleValue(stitchAngle);
    }
    // These steps come last because they must see the type, parameters and angle just stored.
    group.ValidateStitchType();
    group.CalcWireframeAt(CPoint2D(0, 0), 4);
    group.GenerateStitches(1);
}

void CFillValues::StoreToDefaults(CPrjDefaults& d) const
{
    // Pattern and decorative fills load density or length from other fields of the defaults;
    // storing them here would overwrite the plain fill's values.
    if (fillType == kStandard || fillType == kSatin) {
        if (fillType == kStandard) {
            FillPatternRequest request;
            request.type = FillPatternCode::kStandard;
            d.SetFillPatternType(request);
        }
        if (stitchLength != 0.0)
            d.FillStitchLength = ToPoints(PV_STITCH_LEN, stitchLength);
        if (density != 0.0)
            d.FillDensity = ToPoints(PV_DENSITY, density);
    }
    if (fillType == kStandard) {
        if (lineAngle != 0.0)
            d.FillAngle = lineAngle;
        if (partitions != 0)
            d.FillNumPartitions = partitions;
        if (!SequenceMixed() && sequence[0] != CPrjDefaults::kUnusedPartition)
            std::copy(sequence.begin(), sequence.end(), d.FillPartitionSequence.begin());
    }
    if (compensationPercent != PageMixed::kDouble)
        d.FillStitchLengthPercent = compensationPercent;
    // Unlike StoreUnderlay, this does not look at the type already held: the standard index is
    // always stored as the zigzag.
    const auto store = [](const Underlay& underlay, std::int32_t& type, double& length, double& margin, double& spacing,
                           double& angle) {
        if (underlay.index != kMixedIndex)
            type = UnderlayCode(underlay.index);
        if (underlay.stitchLength != 0.0)
            length = ToPoints(PV_STITCH_LEN, underlay.stitchLength);
        if (underlay.margin != 0.0)
            margin = ToPoints(PV_STITCH_LEN, underlay.margin);
        if (underlay.density != 0.0)
            spacing = ToPoints(PV_DENSITY, underlay.density);
        if (underlay.angleEdited)
            angle = underlay.angle;
    };
    store(primary, d.Underlay1Type, d.Underlay1StitchLength, d.Underlay1BorderMargin, d.Underlay1Density,
        d.Underlay1Angle);
    store(secondary, d.Underlay2Type, d.Underlay2StitchLength, d.Underlay2BorderMargin, d.Underlay2Density,
        d.Underlay2Angle);
    if (overlap >= 0)
        d.FillOffset = overlap;
    // Changes its own bit only: 0x20 becomes 0x28 when switched on, and 0x28 goes back to 0x20
    // when switched off.
    if (trapunto != kMixedCheck)
        d.FillFlag1 = trapunto ? d.FillFlag1 | kTrapuntoBit : d.FillFlag1 & ~kTrapuntoBit;
    // With trapunto off the border bit keeps its old state, which LoadFromDefaults then ignores.
    if (trapunto == 1 && traceBorder != kMixedCheck)
        d.FillFlag1 = traceBorder ? d.FillFlag1 | kTraceBorderBit : d.FillFlag1 & ~kTraceBorderBit;
    // Only an entry with tiled pieces of its own is remembered; the standard entries are their values.
    d.FillSelection = -1;
    // New fills are made from the style's fill blocks.
    d.SyncStandardFill(true);
}

} // namespace corvantia
