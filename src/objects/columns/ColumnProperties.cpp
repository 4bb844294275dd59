#include "objects/columns/ColumnProperties.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "properties/store/PropManagerBase.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

namespace corvantia {

namespace {

constexpr int kNoRegeneration = 0x20;
constexpr int kDeferRegeneration = 2;
constexpr int kRecalculate = 4;
const char* const kColumnGroup = "Fill";
const char* const kSinglelineGroup = "Singleline";
/// The mitering methods of the corner record ("Miter.Type").
constexpr int kFirstMiterType = 0;
constexpr int kSecondMiterType = 1;

CStyleDefaults* ReferenceOf(CPrjDefaults* defaults)
{
    return defaults ? &defaults->DefaultStyle : nullptr;
}

void ExchangeDefaults(CPropManagerBase& manager, CPrjDefaults* defaults, const char* group)
{
    if (defaults)
        defaults->DefaultStyle.ExchangeProperties(
            manager, CStyleDefaults::kKeepDirection, group, 0, &defaults->DefaultStyle);
}

/// The column's values go into its style record and the group meets the manager. An edit then goes back into
/// the column, which regenerates as the manager asks; showing the values leaves the column as it is, since the
/// way back does not keep every value of the column.
void ExchangeThroughStyle(CPropManagerBase& manager, CColumn& column, CPrjDefaults* defaults, const char* group)
{
    CStyleDefaults& style = column.Style();
    column.GetParamsRecord(style, column.ObjectType(), 1, 0);
    const std::string patternBefore = style.PatternFillName;
    style.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, group, 0, ReferenceOf(defaults));
    if (manager.IsDefining())
        return;
    column.GetParamsRecord(style, column.ObjectType(), 0, 0);
    // Choosing another pattern on the sheet inlays it in place of the one before.
    if (style.PatternFillName != patternBefore)
        column.ApplyPattern(style.PatternFillName);
    if (manager.OptionFlags() & kNoRegeneration)
        return;
    if (manager.OptionFlags() & kDeferRegeneration) {
        column.MarkForRegeneration();
        return;
    }
    column.CalcWireframeAt({}, kRecalculate);
    column.GenerateStitches(1);
}

/// The style's values that a new column takes from the project's column values instead: its stitch kind and
/// pattern record, density, stitch length, shortest stitch, pull compensation, underlays, automatic density, short
/// stitches, partitions, overlap, interior entry and exit, satin value and corner record.
void CopyColumnOwnedValues(CStyleDefaults& from, CStyleDefaults& to)
{
    const CSGFillParams& source = from.Params.MainFill;
    CSGFillParams& fill = to.Params.MainFill;
    fill.StitchType = source.StitchType;
    fill.DecorativeStitchMode = source.DecorativeStitchMode;
    fill.Density = source.Density;
    fill.StLength = source.StLength;
    fill.ShortStitch = source.ShortStitch;
    fill.AutoDensity = source.AutoDensity;
    fill.AutoDensityTable = source.AutoDensityTable;
    fill.NumPartLine = source.NumPartLine;
    fill.PartitionSequence = source.PartitionSequence;
    fill.NumOverlapLines = source.NumOverlapLines;
    fill.AllowInteriorEntryExit = source.AllowInteriorEntryExit;
    fill.SatinValue = source.SatinValue;
    to.Params.StitchFilter.MinStitchLength = from.Params.StitchFilter.MinStitchLength;
    const CSGPullCompParams& pull = from.Params.PullCompensation;
    CSGPullCompParams& ownPull = to.Params.PullCompensation;
    ownPull.XPullComp = pull.XPullComp;
    ownPull.YPullComp = pull.YPullComp;
    ownPull.XPullOffset = pull.XPullOffset;
    ownPull.YPullOffset = pull.YPullOffset;
    to.Params.PrimaryUnderlay = from.Params.PrimaryUnderlay;
    to.Params.SecondaryUnderlay = from.Params.SecondaryUnderlay;
    to.GetCapMiterParams()->CapMiter = from.GetCapMiterParams()->CapMiter;
    if (from.HasFillDecorativeParams())
        to.GetFillDecorativeParams()->CopyFrom(*from.GetFillDecorativeParams());
    if (from.HasFillSequinParams())
        to.GetFillSequinParams()->CopyFrom(*from.GetFillSequinParams());
}

/// A new column of the kind whose defaults are shown.
std::unique_ptr<CColumn> NewColumnOfKind(int kind, const CPrjDefaults& defaults)
{
    if (kind == ObjectTypeCode::kSingleLineColumn)
        return std::make_unique<CSingleline>(0, &defaults);
    if (kind == ObjectTypeCode::kColumnFree)
        return std::make_unique<CColumn2>(&defaults);
    return std::make_unique<CColumn1>(&defaults);
}

constexpr int kSkipColours = 1;

/// A column's defaults are the project's column values, which the classic column page edits too; the stitch
/// records of the defaults' style are the ones new fills take. While a column kind's defaults are shown or edited,
/// the style holds the column values of a new column instead.
std::unique_ptr<CStyleDefaults> LayColumnValues(CPrjDefaults& defaults, int kind)
{
    auto fills = std::make_unique<CStyleDefaults>();
    CopyColumnOwnedValues(defaults.DefaultStyle, *fills);
    CStyleDefaults columns;
    NewColumnOfKind(kind, defaults)->GetParamsRecord(columns, kind, 1, kSkipColours);
    CopyColumnOwnedValues(columns, defaults.DefaultStyle);
    return fills;
}

/// Edited column values go back to the project; the style has the fill values back, with every other edit kept.
void TakeBackColumnValues(CPrjDefaults& defaults, int kind, bool applied, CStyleDefaults& fills)
{
    if (applied) {
        const std::unique_ptr<CColumn> column = NewColumnOfKind(kind, defaults);
        column->GetParamsRecord(defaults.DefaultStyle, kind, 0, kSkipColours);
        column->StoreColumnValues(defaults);
    }
    CopyColumnOwnedValues(fills, defaults.DefaultStyle);
}

void ExchangeColumnDefaults(CPropManagerBase& manager, CPrjDefaults* defaults, int kind, const char* group)
{
    if (!defaults)
        return;
    const std::unique_ptr<CStyleDefaults> fills = LayColumnValues(*defaults, kind);
    ExchangeDefaults(manager, defaults, group);
    TakeBackColumnValues(*defaults, kind, !manager.IsDefining(), *fills);
}

} // namespace

void ApplyColumnProperties(CPropManagerBase& manager, CColumn* column, CPrjDefaults* defaults)
{
    if (!column) {
        const int kind = manager.ObjectTypeCode() == ObjectTypeCode::kColumnFree ? ObjectTypeCode::kColumnFree
                                                                                 : ObjectTypeCode::kColumnMatched;
        ExchangeColumnDefaults(manager, defaults, kind, kColumnGroup);
        return;
    }
    ExchangeThroughStyle(manager, *column, defaults, kColumnGroup);
}

void ApplySinglelineProperties(CPropManagerBase& manager, CSingleline* line, CPrjDefaults* defaults)
{
    if (!line) {
        ExchangeColumnDefaults(manager, defaults, ObjectTypeCode::kSingleLineColumn, kSinglelineGroup);
        return;
    }
    // The width shown is the one the width points give.
    if (manager.IsDefining() && line->m_pWidthPoint1 && line->m_pWidthPoint2)
        line->m_fWidth = line->m_pWidthPoint1->GetPoint().Distance(line->m_pWidthPoint2->GetPoint());
    ExchangeThroughStyle(manager, *line, defaults, kSinglelineGroup);
    if (!manager.IsDefining())
        line->UpdateName();
}

void RegisterColumnPropertyExchanges()
{
    // The defaults' exchange holds the column values in the style around these exchanges.
    for (int kind : {ObjectTypeCode::kColumnMatched, ObjectTypeCode::kColumnFree})
        RegisterKindDefaultsExchange(kind, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ExchangeDefaults(manager, &defaults, kColumnGroup);
        });
    RegisterKindDefaultsExchange(
        ObjectTypeCode::kSingleLineColumn, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ExchangeDefaults(manager, &defaults, kSinglelineGroup);
        });
    for (int kind : {ObjectTypeCode::kColumnMatched, ObjectTypeCode::kColumnFree, ObjectTypeCode::kSingleLineColumn})
        RegisterKindStyleView(kind, {&LayColumnValues, &TakeBackColumnValues});
}

void CColumn::GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors)
{
    COutlines::GetParamsRecord(style, objectType, toStyle, skipColors);
    CCapMiterParams& corners = style.GetCapMiterParams()->CapMiter;
    if (toStyle) {
        corners.Cap = (m_nCornerFlags & CornerFlag::kCap) ? 1 : 0;
        corners.Miter = (m_nCornerFlags & (CornerFlag::kMiterType1 | CornerFlag::kMiterType2)) ? 1 : 0;
        corners.MiterType = (m_nCornerFlags & CornerFlag::kMiterType2) ? kSecondMiterType : kFirstMiterType;
        corners.Smooth = (m_nCornerFlags & CornerFlag::kSmooth) ? 1 : 0;
        corners.MiterAngle = m_fCornerAngleA;
        corners.MiterOverlap = m_nCornerCutLength;
        corners.CapAngle = m_fCornerAngleB;
        corners.CapOverlap = m_nCornerOffset;
        corners.CapMaxStLen = m_nCornerMaxSpan;
        return;
    }
    int flags = m_nCornerFlags & ~CornerFlag::kAnyTreatment;
    if (corners.Cap)
        flags |= CornerFlag::kCap;
    if (corners.Miter)
        flags |= corners.MiterType == kSecondMiterType ? CornerFlag::kMiterType2 : CornerFlag::kMiterType1;
    if (corners.Smooth)
        flags |= CornerFlag::kSmooth;
    m_nCornerFlags = flags;
    // A damaged record leaves the column its values.
    const auto take = [](double value, auto& member) {
        if (std::isfinite(value))
            member = static_cast<std::remove_reference_t<decltype(member)>>(value);
    };
    take(corners.MiterAngle, m_fCornerAngleA);
    take(corners.MiterOverlap, m_nCornerCutLength);
    take(corners.CapAngle, m_fCornerAngleB);
    take(corners.CapOverlap, m_nCornerOffset);
    take(corners.CapMaxStLen, m_nCornerMaxSpan);
}

} // namespace corvantia
