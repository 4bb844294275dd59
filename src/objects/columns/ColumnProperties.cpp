#include "objects/columns/ColumnProperties.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

constexpr int kNoRegeneration = 0x20;
constexpr int kDeferRegeneration = 2;
constexpr int kRecalculate = 4;
const char* const kColumnGroup = "Fill";
const char* const kSinglelineGroup = "Singleline";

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

/// The column's values go into its style record, the group meets the manager, and the record goes back into
/// the column, which then regenerates as the manager asks.
void ExchangeThroughStyle(CPropManagerBase& manager, CColumn& column, CPrjDefaults* defaults, const char* group)
{
    CStyleDefaults& style = column.Style();
    column.GetParamsRecord(style, column.ObjectType(), 1, 0);
    style.ExchangeProperties(manager, CStyleDefaults::kKeepDirection, group, 0, ReferenceOf(defaults));
    column.GetParamsRecord(style, column.ObjectType(), 0, 0);
    if (manager.IsDefining() || (manager.OptionFlags() & kNoRegeneration))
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

} // namespace corvantia
