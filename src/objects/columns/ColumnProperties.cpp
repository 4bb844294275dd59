#include "objects/columns/ColumnProperties.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <cmath>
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

} // namespace

void ApplyColumnProperties(CPropManagerBase& manager, CColumn* column, CPrjDefaults* defaults)
{
    if (!column) {
        ExchangeDefaults(manager, defaults, kColumnGroup);
        return;
    }
    ExchangeThroughStyle(manager, *column, defaults, kColumnGroup);
}

void ApplySinglelineProperties(CPropManagerBase& manager, CSingleline* line, CPrjDefaults* defaults)
{
    if (!line) {
        ExchangeDefaults(manager, defaults, kSinglelineGroup);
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
    for (int kind : {ObjectTypeCode::kColumnMatched, ObjectTypeCode::kColumnFree})
        RegisterKindDefaultsExchange(kind, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ApplyColumnProperties(manager, nullptr, &defaults);
        });
    RegisterKindDefaultsExchange(
        ObjectTypeCode::kSingleLineColumn, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            ApplySinglelineProperties(manager, nullptr, &defaults);
        });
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
