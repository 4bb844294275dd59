#include "app/panels/ScalePage.h"

#include "document/Oru4Doc.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "platform/units/Measurements.h"

#include <numeric>

namespace corvantia {

namespace {

constexpr double kMaximumPercent = 1000000.0;
constexpr NumberEditRange kPercent{100.0, 1.0, kMaximumPercent, 0, PV_PERCENT, 1.0, 1.0};
constexpr NumberEditRange kSize{100.0, 1.0, kMaximumPercent, 0, PV_DESIGN_SIZE, 100.0, 1.0};
constexpr NumberEditRange kWidthChange{45.0, -1000.0, 1000.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};

/// Each scale factor and the stitch kinds without which it is greyed.
struct FactorRow {
    const char* key;
    const char* label;
};
constexpr FactorRow kFactors[] = {
    {"scale.ColumnDensity", "Column Density:"},
    {"scale.ColumnFillDensity", "Column Fill Density:"},
    {"scale.ColumnFillStitchLength", "Column Fill Stitch Length:"},
    {"scale.WalkStitchLength", "Walk/Underlay Stitch Length:"},
    {"scale.FillDensity", "Fill Density:"},
    {"scale.FillStitchLength", "Fill Stitch Length:"},
};

} // namespace

void StitchCounts::Add(const COutlines& object)
{
    if (const auto* design = dynamic_cast<const CDesign*>(&object);
        design && object.ObjectType() == ObjectTypeCode::kDesign) {
        for (const auto& child : design->Children())
            if (child)
                Add(*child);
        return;
    }
    const int stitches = static_cast<int>(object.Stitches().size());
    Kind kind = kOther;
    if (const auto* column = dynamic_cast<const CColumn*>(&object))
        kind = column->StitchParam().m_nStitchKind == ColumnKind::kFill ? kColumnFill : kColumn;
    else if (dynamic_cast<const COutlineGroup*>(&object))
        kind = kFill;
    else if (dynamic_cast<const CWalk*>(&object))
        kind = kWalk;
    counts[kTotal] += stitches;
    counts[kind] += stitches;
}

int StitchCounts::Breakdown() const
{
    return std::accumulate(counts.begin() + kColumn, counts.end(), 0);
}

CStatusTreeProp::CStatusTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

void CStatusTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    BeginGroup("ScaleSize", " Size ", kHasGroupBox);
    AddCheckBox("scale.LockXY", "Proportional:");
    BeginRow("ScaleHorizontal", "", 0);
    AddNumberEdit("scale.WidthPercent", "Horizontal:", "%", kPercent);
    AddNumberEdit("scale.SelectionWidth", "", "pts.", kSize);
    EndGroup();
    BeginRow("ScaleVertical", "", 0);
    AddNumberEdit("scale.HeightPercent", "Vertical:", "%", kPercent);
    AddNumberEdit("scale.SelectionHeight", "", "pts.", kSize);
    EndGroup();
    AddCheckBox("scale.ExpandedScale", "Expanded Stitch Processing:");
    EndGroup();

    BeginGroup("ScaleColumnWidth", " Column Width Adjustment / Pull Comp ", kHasGroupBox);
    BeginRow("ScaleColumnX", "", 0);
    AddNumberEdit("scale.XColWidthPct", "X :", "%", kPercent);
    AddNumberEdit("scale.XColWidthOff", "X :", "pts.", kWidthChange);
    EndGroup();
    BeginRow("ScaleColumnY", "", 0);
    AddNumberEdit("scale.YColWidthPct", "Y :", "%", kPercent);
    AddNumberEdit("scale.YColWidthOff", "Y :", "pts.", kWidthChange);
    EndGroup();
    BeginRow("ScaleMinimumWidth", "", 0);
    AddNumberEdit("scale.MinColWidth", "Min Width:", "pts.", kWidthChange);
    AddCheckBox("scale.PullCompLock", "Lock");
    EndGroup();
    EndGroup();

    BeginGroup("ScaleFillWidth", "Complex Fill Pull Compensation", kHasGroupBox);
    BeginRow("ScaleFillRow", "", 0);
    AddNumberEdit("scale.FillWidthPct", "", "%", kPercent);
    AddNumberEdit("scale.FillWidthOff", "", "pts.", kWidthChange);
    EndGroup();
    EndGroup();

    BeginGroup("ScaleFactors", " Scale Factors ", kHasGroupBox);
    for (const FactorRow& factor : kFactors)
        AddNumberEdit(factor.key, factor.label, "%", kPercent);
    EndGroup();
    for (const char* key : kCountKeys)
        AddValueHolder(key);
    EndGroup();
    SetHideWhenDisabled("scale.ExpandedScale", true);
}

StitchCounts CStatusTreeProp::CountSelection(int total) const
{
    StitchCounts counted;
    if (COru4Doc* document = Owner() ? Owner()->PageDocument() : nullptr)
        for (const COutlines* object : document->Selection())
            if (object)
                counted.Add(*object);
    if (counted.Breakdown() == 0)
        counted.counts[StitchCounts::kOther] = total;
    counted.counts[StitchCounts::kTotal] = total;
    return counted;
}

/// A total without a breakdown is broken down from the selected objects; the factors of absent kinds of stitching
/// are greyed.
void CStatusTreeProp::RefreshControl(Record* record)
{
    if (!record) {
        StitchCounts supplied;
        for (int kind = 0; kind < StitchCounts::kKinds; ++kind)
            supplied.counts[kind] = GetIntValue(kCountKeys[kind]);
        const int total = supplied.counts[StitchCounts::kTotal];
        if (total != 0 && supplied.Breakdown() == 0) {
            supplied = CountSelection(total);
            for (int kind = 0; kind < StitchCounts::kKinds; ++kind)
                SetIntValue(kCountKeys[kind], supplied.counts[kind], true, 0);
        }
        const auto& n = supplied.counts;
        if (n[StitchCounts::kColumn] == 0)
            SetControlState("scale.ColumnDensity", 0, false);
        if (n[StitchCounts::kWalk] == 0 && n[StitchCounts::kColumn] == 0 && n[StitchCounts::kColumnFill] == 0
            && n[StitchCounts::kFill] == 0)
            SetControlState("scale.WalkStitchLength", 0, false);
        if (n[StitchCounts::kColumnFill] == 0) {
            SetControlState("scale.ColumnFillDensity", 0, false);
            SetControlState("scale.ColumnFillStitchLength", 0, false);
        }
        if (n[StitchCounts::kFill] == 0) {
            SetControlState("scale.FillDensity", 0, false);
            SetControlState("scale.FillStitchLength", 0, false);
        }
    }
    CDynTreePageBase::RefreshControl(record);
}

} // namespace corvantia
