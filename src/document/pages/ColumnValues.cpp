/*
 * Carries column settings from parameter records or the defaults to page values and back. The
 * first record loaded sets the values, and each later one turns whatever differs into that field's
 * mixed marker. Merging compares raw points and record codes; only when loading ends are the
 * underlay codes translated and the lengths converted to display units, tracked by m_inPoints.
 * Storing converts back and skips marked fields, so one page can be applied to columns that
 * differ. Load all objects, finish loading, validate, then store.
 */
#include "document/pages/ColumnValues.h"

#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

// The density and length limits apply to display units, since validation looks at the values as
// the page holds them.
constexpr double kLargestDensity = 1000.0;
constexpr double kLargestStitchLength = 1000.0;
constexpr double kLargestUnderlayWidth = 500.0;
constexpr double kSmallestWidthPercent = 10.0;
constexpr double kLargestWidthPercent = 1000.0;
constexpr double kLargestWidthOffset = 500.0;
constexpr int kLargestOverlap = 50;
constexpr int kMostPartitions = 8;
constexpr int kMiterType1 = 0x2;
constexpr int kMiterType2 = 0x8;
// Records already use -1 for no underlay, which is also the page's code for mixed. This separate
// marker keeps the two apart until EndMerging translates them.
constexpr int kMixedUnderlayWhileMerging = -2;

double ToDisplay(int kind, double points)
{
    return CurrentHost().Units().FromPoints(kind, points, nullptr, false);
}

double ToPoints(int kind, double display)
{
    return CurrentHost().Units().ToPoints(kind, display);
}

// Once mixed, a value stays mixed: densities 4 and 5 give 0, and a third record with 5 differs
// from 0 and sets 0 again. A record that really holds the marker value therefore also reads as
// mixed.
template <class T> void MergeValue(T& value, const T& other, const T& mixed)
{
    if (value != other)
        value = mixed;
}

// Works for tri-state checks, where 0 and 1 merge to 2 and 2 is final.
void MergeCheck(int& state, int value)
{
    if (state != CColumnValues::kMixedCheck && state != value)
        state = CColumnValues::kMixedCheck;
}

// Copies the record's own type code, so no underlay is still -1 here and becomes the page's 5 only
// at the end of loading.
void TakeUnderlay(ColumnUnderlayValues& into, int type, const CStitchParam::UnderlayValues& values)
{
    into.type = type;
    into.width = values[CStitchParam::kUnderlayWidthPercent];
    into.density = values[CStitchParam::kUnderlaySpacing];
    into.stitchLength = values[CStitchParam::kUnderlayStitchLength];
}

void MergeUnderlay(ColumnUnderlayValues& into, int type, const CStitchParam::UnderlayValues& values)
{
    MergeValue(into.type, type, kMixedUnderlayWhileMerging);
    MergeValue(into.width, values[CStitchParam::kUnderlayWidthPercent], 0.0);
    MergeValue(into.density, values[CStitchParam::kUnderlaySpacing], 0.0);
    MergeValue(into.stitchLength, values[CStitchParam::kUnderlayStitchLength], 0.0);
}

void StoreUnderlay(const ColumnUnderlayValues& from, int& type, CStitchParam::UnderlayValues& values)
{
    // The page's kNone (5) goes back to the record's own code for none, while a mixed type leaves
    // the record's type alone.
    if (from.type != ColumnUnderlay::kMixed)
        type = from.type == ColumnUnderlay::kNone ? UnderlayType::kNone : from.type;
    // The width is a percentage and is stored without conversion, unlike the two lengths below.
    if (from.width != 0.0)
        values[CStitchParam::kUnderlayWidthPercent] = from.width;
    if (from.stitchLength != 0.0)
        values[CStitchParam::kUnderlayStitchLength] = ToPoints(PV_STITCH_LEN, from.stitchLength);
    if (from.density != 0.0)
        values[CStitchParam::kUnderlaySpacing] = ToPoints(PV_DENSITY, from.density);
}

/// The defaults' density of a stitch type.
double DefaultsDensity(const CPrjDefaults& defaults, int type)
{
    // The custom E stitch shares one stored density with the custom edge fill but shows half of
    // it. A stored 8 is loaded as 4, and StoreToDefaults doubles it back to 8.
    switch (type) {
    case ColumnStitch::kEStitch:
        return defaults.ColumnType2Density;
    case ColumnStitch::kZigzag:
        return defaults.ColumnType3Density;
    case ColumnStitch::kTackle:
        return defaults.ColumnType5Density;
    case ColumnStitch::kCustomEStitch:
        return defaults.DecorativeFillDensity / 2.0;
    case ColumnStitch::kCustomEdgeFill:
        return defaults.DecorativeFillDensity;
    default:
        return defaults.StitchParams.m_dDensity;
    }
}

bool CheckWidth(double value, double low, double high)
{
    // The marker is DBL_MAX, far outside the limits, so it has to be let through before the range
    // check.
    return value == CColumnValues::kMixedWidth || CheckRange(value, low, high);
}

} // namespace

bool CColumnValues::IsEditedColumn(const COutlines& object)
{
    // The dynamic_cast is what entitles LoadFromObject and StoreToObject to use static_cast
    // afterwards.
    return object.IsColumnObject() && dynamic_cast<const CColumn*>(&object) != nullptr;
}

// Call this after the record has been taken or merged, since it reads the merged autoDensity.
// Effect and custom density bits pile up over all records, but the automatic bit is set only while
// autoDensity is exactly 1, so a mixed state (2) clears it.
void CColumnValues::TakeEffectsBits(const CStitchParam& record)
{
    effectsWord |= record.m_nFlags & (kEffectsBits | kCustomDensityBit);
    if (autoDensity == 1)
        effectsWord |= kAutoDensityBit;
    else
        effectsWord &= ~kAutoDensityBit;
}

// Overwrites the values with one record's, still in points and record codes. The caller has to set
// m_inPoints, or the lengths are never converted.
void CColumnValues::TakeRecord(const CStitchParam& p)
{
    type = p.m_nStitchKind;
    density = p.m_dDensity;
    autoDensity = p.m_bAutoDensity ? 1 : 0;
    std::copy_n(p.m_autoDensityTable.begin(), kAutoDensityEntries, autoDensityTable.begin());
    shortStitches = p.m_bShortStitch ? 1 : 0;
    shortStitchWidth = p.m_shortStitch.m_nShortStitchScale;
    stitchLength = p.m_dStitchLength;
    partitions = p.m_nNumPartLines;
    sequence = p.m_partitionSequence;
    overlap = p.m_nNumOverlapLines;
    interiorEntryExit = p.m_bAllowInteriorEntryExit ? 1 : 0;
    TakeUnderlay(underlay1, p.m_nUnderlay1Type, p.m_underlay1);
    TakeUnderlay(underlay2, p.m_nUnderlay2Type, p.m_underlay2);
    widthXPercent = p.m_dXPullComp;
    widthYPercent = p.m_dYPullComp;
    widthX = p.m_dXPullOffset;
    widthY = p.m_dYPullOffset;
    minimumWidth = p.m_dMinColWidth;
    maximumWidth = p.m_dMaxColWidth;
    autoSplit = p.m_bUseSatinValue2 ? 1 : 0;
    maximumLength = p.m_dSatinValue2;
    minimumStitchLength = p.m_filter.m_dMinStitchLength;
}

void CColumnValues::MergeRecord(const CStitchParam& p)
{
    // Taking the record into a temporary gives both sides the same normalised form, such as flags
    // reduced to 0 or 1, before they are compared.
    CColumnValues other;
    other.TakeRecord(p);
    MergeValue(type, other.type, ColumnStitch::kMixed);
    MergeValue(density, other.density, 0.0);
    MergeCheck(autoDensity, other.autoDensity);
    MergeCheck(shortStitches, other.shortStitches);
    MergeValue(shortStitchWidth, other.shortStitchWidth, 0);
    MergeValue(stitchLength, other.stitchLength, 0.0);
    MergeValue(partitions, other.partitions, 0);
    // Only the first element is overwritten. That 255 marks the whole sequence as mixed, and
    // StoreToRecord tests just that element.
    if (sequence != other.sequence)
        sequence[0] = kMixedSequence;
    MergeValue(overlap, other.overlap, kMixedOverlap);
    MergeCheck(interiorEntryExit, other.interiorEntryExit);
    MergeUnderlay(underlay1, p.m_nUnderlay1Type, p.m_underlay1);
    MergeUnderlay(underlay2, p.m_nUnderlay2Type, p.m_underlay2);
    MergeValue(widthXPercent, other.widthXPercent, kMixedWidth);
    MergeValue(widthYPercent, other.widthYPercent, kMixedWidth);
    MergeValue(widthX, other.widthX, kMixedWidth);
    MergeValue(widthY, other.widthY, kMixedWidth);
    MergeValue(minimumWidth, other.minimumWidth, kMixedWidth);
    MergeValue(maximumWidth, other.maximumWidth, kMixedWidth);
    MergeCheck(autoSplit, other.autoSplit);
    MergeValue(maximumLength, other.maximumLength, 0.0);
    MergeValue(minimumStitchLength, other.minimumStitchLength, 0.0);
}

void CColumnValues::ToDisplayUnits()
{
    // The flag makes a second call harmless; without it the lengths would be converted twice.
    if (!m_inPoints)
        return;
    // Markers must survive unconverted, because the store methods recognise mixed fields by
    // comparing with them exactly.
    const auto convert = [](double& value, int kind, double mixed) {
        if (value != mixed)
            value = ToDisplay(kind, value);
    };
    convert(density, PV_DENSITY, 0.0);
    convert(stitchLength, PV_STITCH_LEN, 0.0);
    convert(maximumLength, PV_STITCH_LEN, 0.0);
    convert(minimumStitchLength, PV_STITCH_LEN, 0.0);
    for (ColumnUnderlayValues* underlay : {&underlay1, &underlay2}) {
        convert(underlay->density, PV_DENSITY, 0.0);
        convert(underlay->stitchLength, PV_STITCH_LEN, 0.0);
    }
    for (double* width : {&widthX, &widthY, &minimumWidth, &maximumWidth})
        convert(*width, PV_COLUMN_WIDTH, kMixedWidth);
    m_inPoints = false;
}

void CColumnValues::LoadFromDefaults(const CPrjDefaults& defaults)
{
    const CStitchParam& record = defaults.StitchParams;
    TakeRecord(record);
    decorativePresent = defaults.DecorativeParams != nullptr;
    // The defaults keep densities per stitch type, and the stitch lengths, outside the shared
    // record, so these lines replace what TakeRecord read. The type must already be set for the
    // right density to be picked.
    density = DefaultsDensity(defaults, type);
    stitchLength = defaults.ColumnStitchLength;
    minimumStitchLength = defaults.ColumnMinStitchLength;
    lockXY = widthXPercent == widthYPercent && widthX == widthY;
    effects = defaults.CapFlags != 0 || defaults.MiterFlags != 0;
    // Nothing was merged here, so only the code for none needs translating and the merging marker
    // cannot occur.
    for (ColumnUnderlayValues* underlay : {&underlay1, &underlay2})
        if (underlay->type == UnderlayType::kNone)
            underlay->type = ColumnUnderlay::kNone;
    TakeEffectsBits(record);
    m_inPoints = true;
    ToDisplayUnits();
}

bool CColumnValues::LoadFromObject(const COutlines& object)
{
    if (!IsEditedColumn(object))
        return false;
    const CStitchParam& record = object.m_stitchParam;
    const auto* column = static_cast<const CColumn*>(&object);
    // Relies on a fresh object for the first column: loaded decides between taking and merging,
    // and LoadFromDefaults does not set it.
    if (!loaded)
        TakeRecord(record);
    else
        MergeRecord(record);
    effects = effects || column->m_nCornerFlags != 0;
    decorativePresent = decorativePresent || object.GetDecorativeParams() != nullptr;
    loadedTypes |= object.ObjectType();
    TakeEffectsBits(record);
    loaded = true;
    m_inPoints = true;
    return true;
}

void CColumnValues::FinishLoading(const CPrjDefaults& defaults, bool allDesigns)
{
    // With no column loaded the page shows the defaults, and that path does its own translation
    // and conversion.
    if (!loaded) {
        LoadFromDefaults(defaults);
        return;
    }
    EndMerging();
    if (allDesigns && !effects) {
        // The family bits are masked out so that a bit shared by several kinds does not count as
        // having loaded this kind. If only matched columns were loaded, the defaults' CapFlags can
        // still raise effects, but their MiterFlags cannot.
        const bool singlelines
            = (loadedTypes & ObjectTypeCode::kSingleLineColumn & ~ObjectTypeCode::kStitchFamily) != 0;
        const bool columns = (loadedTypes & ObjectTypeCode::kColumnMatched & ~ObjectTypeCode::kStitchFamily) != 0;
        effects = (defaults.CapFlags != 0 && !singlelines) || (defaults.MiterFlags != 0 && !columns);
    }
    ToDisplayUnits();
}

void CColumnValues::EndMerging()
{
    // Two mixed widths are both DBL_MAX and so compare equal, which leaves the lock on.
    lockXY = widthXPercent == widthYPercent && widthX == widthY;
    for (ColumnUnderlayValues* underlay : {&underlay1, &underlay2}) {
        // Run this once per load. It turns -1 into 5 and -2 into -1, so a second pass would read a
        // mixed underlay as none.
        if (underlay->type == UnderlayType::kNone)
            underlay->type = ColumnUnderlay::kNone;
        else if (underlay->type == kMixedUnderlayWhileMerging)
            underlay->type = ColumnUnderlay::kMixed;
    }
}

// An empty list leaves a fresh object as it was, because its lengths still hold the mixed markers
// that conversion skips.
void CColumnValues::LoadFromRecords(const std::vector<const CStitchParam*>& records)
{
    for (const CStitchParam* record : records) {
        if (!loaded)
            TakeRecord(*record);
        else
            MergeRecord(*record);
        TakeEffectsBits(*record);
        loaded = true;
    }
    m_inPoints = true;
    EndMerging();
    ToDisplayUnits();
}

bool CColumnValues::Validate() const
{
    // The chain stops at the first failure, so at most one range is reported. Density and stitch
    // length pass at 0, their mixed marker.
    const bool ranges = (density == 0.0 || CheckRange(density, 0.0, kLargestDensity))
        && (stitchLength == 0.0 || CheckRange(stitchLength, 0.0, kLargestStitchLength))
        && CheckRange(partitions, 0, kMostPartitions)
        && (overlap == kMixedOverlap || CheckRange(overlap, -1, kLargestOverlap))
        && CheckRange(underlay1.width, 0.0, kLargestUnderlayWidth)
        && CheckRange(underlay2.width, 0.0, kLargestUnderlayWidth)
        && CheckWidth(widthXPercent, kSmallestWidthPercent, kLargestWidthPercent)
        && CheckWidth(widthYPercent, kSmallestWidthPercent, kLargestWidthPercent)
        && CheckWidth(widthX, -kLargestWidthOffset, kLargestWidthOffset)
        && CheckWidth(widthY, -kLargestWidthOffset, kLargestWidthOffset);
    return ranges;
}

// Leaves out density, stitch length and minimum stitch length, because columns and defaults keep
// them in different places; the two callers add them.
void CColumnValues::StoreToRecord(CStitchParam& p) const
{
    if (type != ColumnStitch::kMixed)
        p.m_nStitchKind = type;
    // A negative kind means the value is a percentage and is stored as it is.
    const auto storeWidth = [](double& into, double value, int kind) {
        if (value != kMixedWidth)
            into = kind < 0 ? value : ToPoints(kind, value);
    };
    storeWidth(p.m_dXPullComp, widthXPercent, -1);
    storeWidth(p.m_dYPullComp, widthYPercent, -1);
    storeWidth(p.m_dXPullOffset, widthX, PV_COLUMN_WIDTH);
    storeWidth(p.m_dYPullOffset, widthY, PV_COLUMN_WIDTH);
    storeWidth(p.m_dMinColWidth, minimumWidth, PV_COLUMN_WIDTH);
    storeWidth(p.m_dMaxColWidth, maximumWidth, PV_COLUMN_WIDTH);
    if (autoSplit != kMixedCheck)
        p.m_bUseSatinValue2 = autoSplit;
    if (maximumLength != 0.0)
        p.m_dSatinValue2 = ToPoints(PV_STITCH_LEN, maximumLength);
    if (autoDensity != kMixedCheck) {
        p.m_bAutoDensity = autoDensity;
        p.m_dMarker = 1.0;
        std::copy_n(autoDensityTable.begin(), kAutoDensityEntries, p.m_autoDensityTable.begin());
    }
    if (shortStitches != kMixedCheck)
        p.m_bShortStitch = shortStitches;
    // Read after the type was stored, so with a mixed page type each record's own type decides: a
    // fill column takes the partitions while a satin one in the same selection keeps its own.
    const int storedType = p.m_nStitchKind;
    if (storedType == ColumnStitch::kFill || storedType == ColumnStitch::kEdgeFill) {
        if (partitions != 0)
            p.m_nNumPartLines = partitions;
        // A sequence that formats to empty text is not stored, and the record keeps the one it
        // has.
        if (sequence[0] != kMixedSequence && !FormatPartitionSequence(sequence).empty())
            p.m_partitionSequence = sequence;
    }
    StoreUnderlay(underlay1, p.m_nUnderlay1Type, p.m_underlay1);
    StoreUnderlay(underlay2, p.m_nUnderlay2Type, p.m_underlay2);
    // The test also excludes the mixed marker, -1.
    if (overlap >= 0)
        p.m_nNumOverlapLines = overlap;
    if (interiorEntryExit != kMixedCheck)
        p.m_bAllowInteriorEntryExit = interiorEntryExit;
    if (shortStitchWidth != 0)
        p.m_shortStitch.m_nShortStitchScale = shortStitchWidth;
    // Has to come after the underlays and automatic density are stored, since it overrides them:
    // an E stitch record ends with neither, whatever the page held.
    if (p.m_nStitchKind == ColumnStitch::kEStitch) {
        p.m_nUnderlay1Type = p.m_nUnderlay2Type = UnderlayType::kNone;
        p.m_bAutoDensity = 0;
    }
}

void CColumnValues::StoreToColumnRecord(CStitchParam& p) const
{
    StoreToRecord(p);
    if (minimumStitchLength != 0.0)
        p.m_filter.m_dMinStitchLength = ToPoints(PV_STITCH_LEN, minimumStitchLength);
    if (density != 0.0)
        p.m_dDensity = ToPoints(PV_DENSITY, density);
    if (stitchLength != 0.0)
        p.m_dStitchLength = ToPoints(PV_STITCH_LEN, stitchLength);
}

bool CColumnValues::StoreToObject(COutlines& object, bool cornersPageOpen) const
{
    if (!IsEditedColumn(object) || !object.HasEditableOutline(false))
        return false;
    auto& column = static_cast<CColumn&>(object);
    CStitchParam& p = object.m_stitchParam;
    // Must be read before StoreToColumnRecord overwrites the stitch kind, or a switch to or from
    // Tackle would go unnoticed.
    const bool wasTackle = p.m_nStitchKind == ColumnStitch::kTackle;
    const bool toTackle = type == ColumnStitch::kTackle;
    if (type != ColumnStitch::kMixed && wasTackle != toTackle && !cornersPageOpen) {
        int& corners = column.m_nCornerFlags;
        // Only a corner carrying the old method's bit is changed, and other bits are kept.
        // Switching to Tackle turns 0x3 into 0x9: 0x2 is cleared and 0x8 set.
        const int from = toTackle ? kMiterType1 : kMiterType2;
        const int to = toTackle ? kMiterType2 : kMiterType1;
        if (corners & from)
            corners = (corners & ~from) | to;
    }
    // The record is written before the wireframe and stitches are rebuilt, so both come from the
    // new values.
    StoreToColumnRecord(p);
    object.GetParamsRecord(object.Style(), object.ObjectType(), 1, 0);
    object.CalcWireframeAt(CPoint2D(0, 0), 4);
    object.GenerateStitches(1);
    return true;
}

void CColumnValues::StoreToDefaults(CPrjDefaults& defaults) const
{
    // Goes first because the switch below reads the stitch kind it stores. With a mixed page type,
    // the density goes to the type the defaults already had.
    StoreToRecord(defaults.StitchParams);
    if (density != 0.0) {
        const double points = ToPoints(PV_DENSITY, density);
        switch (defaults.StitchParams.m_nStitchKind) {
        case ColumnStitch::kEStitch:
            defaults.ColumnType2Density = points;
            break;
        case ColumnStitch::kZigzag:
            defaults.ColumnType3Density = points;
            break;
        case ColumnStitch::kTackle:
            defaults.ColumnType5Density = points;
            break;
        case ColumnStitch::kCustomEStitch:
            // Undoes the halving in DefaultsDensity, so loading and storing an unchanged page
            // keeps the same density.
            defaults.DecorativeFillDensity = 2.0 * points;
            break;
        case ColumnStitch::kCustomEdgeFill:
            defaults.DecorativeFillDensity = points;
            break;
        default:
            defaults.StitchParams.m_dDensity = points;
            break;
        }
    }
    if (stitchLength != 0.0)
        defaults.ColumnStitchLength = ToPoints(PV_STITCH_LEN, stitchLength);
    if (minimumStitchLength != 0.0)
        defaults.ColumnMinStitchLength = ToPoints(PV_STITCH_LEN, minimumStitchLength);
}

} // namespace corvantia
