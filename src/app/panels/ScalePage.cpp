/*
 * Lays out the scale page from a fixed dialog table and ties its controls to property keys by
 * control id. The constructor creates the controls, so they exist by the time BuildControls binds
 * them. The stitch counts have no control, but are held as values of the page. When the whole page
 * is refreshed, RefreshControl reads these counts, has CountSelection fill in a missing breakdown
 * from the document's objects, and greys the scale factors that have no stitches to act on.
 * StitchCounts does the sorting by kind.
 */
#include "app/panels/ScalePage.h"

#include "app/panels/DialogTemplate.h"

#include "document/Oru4Doc.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "platform/units/Measurements.h"

#include <numeric>

namespace corvantia {

/// A number edit of the dialog: its key, label (0 for none), edit and units ids, and range.
struct NumberBinding {
    const char* key;
    int labelId;
    int editId;
    int unitsId;
    // Held by reference, so a range must outlive its binding. The tables below refer to constants
    // of static storage; a temporary range would be left dangling.
    const NumberEditRange& range;
};

namespace {

constexpr double kMaximumPercent = 1000000.0;
constexpr NumberEditRange kPercent{100.0, 1.0, kMaximumPercent, 0, PV_PERCENT, 1.0, 1.0};
constexpr NumberEditRange kSize{100.0, 1.0, kMaximumPercent, 0, PV_DESIGN_SIZE, 100.0, 1.0};
// Offsets may be negative, whereas percentages and sizes start at 1.
constexpr NumberEditRange kWidthChange{45.0, -1000.0, 1000.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};

using K = DialogControlKind;

/// The page's dialog, in dialog units. The units texts "XXXX", "XXX" and "pts" give way to the user's unit.
constexpr DialogControl kScaleDialog[] = {
    {3919, K::GroupBox, " Size ", {6, 2, 254, 81}},
    {1011, K::CheckBoxTextLeft, "Proportional:", {9, 13, 80, 10}},
    {45327, K::Text, "Horizontal:", {13, 31, 63, 8}},
    {1012, K::Edit, "", {80, 27, 31, 14}},
    {45328, K::Text, "%", {114, 30, 12, 8}},
    {1016, K::Edit, "", {131, 27, 31, 14}},
    {1090, K::Text, "XXXX", {164, 30, 29, 8}},
    {45329, K::Text, "Vertical:", {13, 47, 63, 8}},
    {1013, K::Edit, "", {80, 45, 31, 14}},
    {45330, K::Text, "%", {114, 48, 12, 8}},
    {1017, K::Edit, "", {131, 45, 31, 14}},
    {1091, K::Text, "XXXX", {164, 48, 29, 8}},
    {1473, K::CheckBox, "Expanded Stitch Processing:", {46, 66, 113, 10}},
    {3939, K::GroupBox, " Column Width Adjustment / Pull Comp ", {6, 90, 254, 72}},
    {3940, K::TextRight, "X :", {25, 105, 16, 8}},
    {3943, K::EditRight, "", {49, 103, 26, 14}},
    {3946, K::Text, "%", {77, 105, 8, 8}},
    {3949, K::TextRight, "X :", {89, 106, 14, 8}},
    {3951, K::EditRight, "", {109, 103, 28, 14}},
    {3953, K::Text, "XXX", {141, 105, 20, 8}},
    {CStatusTreeProp::kAdvancedButton, K::PushButton, "Advanced...", {171, 103, 60, 14}},
    {3941, K::TextRight, "Y :", {23, 123, 17, 8}},
    {3944, K::EditRight, "", {49, 121, 26, 14}},
    {3947, K::Text, "%", {77, 123, 8, 8}},
    {3950, K::TextRight, "Y :", {89, 124, 13, 8}},
    {3952, K::EditRight, "", {109, 121, 28, 14}},
    {3954, K::Text, "XXX", {141, 123, 20, 8}},
    {3942, K::TextRight, "Min Width:", {13, 144, 54, 8}},
    {3945, K::EditRight, "", {71, 142, 40, 14}},
    {3948, K::Text, "XXX", {115, 144, 20, 8}},
    {3955, K::CheckBox, "Lock", {147, 144, 51, 8}},
    {3956, K::GroupBox, "Complex Fill Pull Compensation", {6, 170, 254, 37}},
    {3957, K::EditRight, "", {80, 182, 31, 14}},
    {3958, K::Text, "%", {114, 185, 8, 8}},
    {3959, K::EditRight, "", {131, 182, 31, 14}},
    {3960, K::Text, "pts", {164, 185, 10, 8}},
    {3920, K::GroupBox, " Scale Factors ", {6, 215, 254, 96}},
    {3921, K::TextRight, "Column Density:", {13, 228, 116, 8}},
    {3927, K::EditRight, "", {131, 227, 31, 12}},
    {3933, K::Text, "%", {164, 228, 12, 8}},
    {3922, K::TextRight, "Column Fill Density:", {12, 241, 117, 8}},
    {3928, K::EditRight, "", {131, 240, 31, 12}},
    {3934, K::Text, "%", {164, 241, 12, 8}},
    {3923, K::TextRight, "Column Fill Stitch Length:", {14, 254, 115, 8}},
    {3929, K::EditRight, "", {131, 253, 31, 12}},
    {3935, K::Text, "%", {164, 254, 12, 8}},
    {3924, K::TextRight, "Walk/Underlay Stitch Length:", {12, 267, 116, 8}},
    {3930, K::EditRight, "", {131, 266, 31, 12}},
    {3936, K::Text, "%", {164, 268, 12, 8}},
    {3925, K::TextRight, "Fill Density:", {14, 280, 114, 8}},
    {3931, K::EditRight, "", {131, 279, 31, 12}},
    {3937, K::Text, "%", {164, 280, 12, 8}},
    {3926, K::TextRight, "Fill Stitch Length:", {13, 293, 115, 8}},
    {3932, K::EditRight, "", {131, 292, 31, 12}},
    {3938, K::Text, "%", {164, 293, 12, 8}},
};

/// The dialog's size in dialog units, grown by 2 at the right and bottom.
constexpr QRect kScaleDialogExtent{0, 0, 268, 321};

// The ids must match those in kScaleDialog. "Horizontal:" and "Vertical:" each stand before both a
// percent and a size edit, so neither edit claims the label and the label id is 0.
constexpr NumberBinding kSizeBindings[] = {
    {"scale.WidthPercent", 0, 1012, 45328, kPercent},
    {"scale.SelectionWidth", 0, 1016, 1090, kSize},
    {"scale.HeightPercent", 0, 1013, 45330, kPercent},
    {"scale.SelectionHeight", 0, 1017, 1091, kSize},
};

constexpr NumberBinding kWidthBindings[] = {
    {"scale.XColWidthPct", 0, 3943, 3946, kPercent},
    {"scale.YColWidthPct", 0, 3944, 3947, kPercent},
    {"scale.XColWidthOff", 0, 3951, 3953, kWidthChange},
    {"scale.YColWidthOff", 0, 3952, 3954, kWidthChange},
    {"scale.MinColWidth", 0, 3945, 3948, kWidthChange},
};

// The six scale factors also name their label: "scale.ColumnDensity" joins label 3921, edit 3927
// and units text 3933.
constexpr NumberBinding kFillAndFactorBindings[] = {
    {"scale.FillWidthPct", 0, 3957, 3958, kPercent},
    {"scale.FillWidthOff", 0, 3959, 3960, kWidthChange},
    {"scale.ColumnDensity", 3921, 3927, 3933, kPercent},
    {"scale.ColumnFillDensity", 3922, 3928, 3934, kPercent},
    {"scale.ColumnFillStitchLength", 3923, 3929, 3935, kPercent},
    {"scale.WalkStitchLength", 3924, 3930, 3936, kPercent},
    {"scale.FillDensity", 3925, 3931, 3937, kPercent},
    {"scale.FillStitchLength", 3926, 3932, 3938, kPercent},
};

} // namespace

// Walks down through designs and appliques and counts only the objects at the bottom. A container
// returns before its own stitch count is read, so its stitches are not added a second time. A
// design must match both by class and by type code; one with another type code is counted as a
// single object. Results accumulate, so one StitchCounts can take a whole selection.
void StitchCounts::Add(const COutlines& object)
{
    if (const auto* design = dynamic_cast<const CDesign*>(&object);
        design && object.ObjectType() == ObjectTypeCode::kDesign) {
        for (const auto& child : design->Children())
            if (child)
                Add(*child);
        return;
    }
    // An applique's stitches lie in its pass parts, each of its own kind.
    if (const auto* applique = dynamic_cast<const CApplique*>(&object)) {
        for (const auto& part : applique->Parts())
            Add(*part);
        return;
    }
    const int stitches = object.GetStitchCount();
    // Whatever matches no test below stays in kOther, so its stitches still enter the total and
    // the breakdown.
    Kind kind = kOther;
    if (const auto* column = dynamic_cast<const CColumn*>(&object))
        kind = column->StitchParam().m_nStitchKind == ColumnKind::kFill ? kColumnFill : kColumn;
    else if (dynamic_cast<const COutlineGroup*>(&object))
        kind = kFill;
    else if (dynamic_cast<const CWalk*>(&object))
        kind = kWalk;
    // Each object is added twice, to the total and to its kind: a walk of 120 stitches after a
    // plain column of 300 gives a total of 420, column 300 and walk 120.
    counts[kTotal] += stitches;
    counts[kind] += stitches;
}

// Sums every kind but the total, which relies on kTotal being first in the enum and kColumn
// second. The sum includes kOther, so 0 means that no kind at all has been supplied.
int StitchCounts::Breakdown() const
{
    return std::accumulate(counts.begin() + kColumn, counts.end(), 0);
}

CStatusTreeProp::CStatusTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
    // Dialog units are converted with the control font; BuildControls uses the same font for the
    // extent, so the page's size agrees with the placed controls.
    CreateDialogControls(*ParentWindow(), kScaleDialog, GetControlFont());
}

void CStatusTreeProp::BindNumbers(std::span<const NumberBinding> bindings)
{
    for (const NumberBinding& binding : bindings)
        BindNumberEdit(binding.key, binding.labelId, binding.editId, binding.unitsId, binding.range);
}

/// The page binds the controls of its dialog to their keys; the dialog, not the arrangement, places them.
void CStatusTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    BindNumbers(kSizeBindings);
    BindCheckBox("scale.LockXY", 1011);
    BindCheckBox("scale.ExpandedScale", 1473);
    BindNumbers(kWidthBindings);
    BindCheckBox("scale.PullCompLock", 3955);
    BindNumbers(kFillAndFactorBindings);
    // RefreshControl reads and writes the counts through these holders, since no control shows
    // them.
    for (const char* key : kCountKeys)
        AddValueHolder(key);
    EndGroup();
    SetHideWhenDisabled("scale.ExpandedScale", true);
    SetContentExtent(DialogUnitsToPixels(kScaleDialogExtent, GetControlFont()));
    m_fixedExtent = true;
    // The table creates the button along with the other controls, so it has to be hidden here.
    if (QWidget* advanced = FindChildWindow(kAdvancedButton))
        advanced->hide();
    OnContentSize(ParentWindow()->width(), ParentWindow()->height());
}

// Gives every count in one result, with the caller's total kept as it is. Without an owner or a
// document nothing is counted, and the fallback below applies.
StitchCounts CStatusTreeProp::CountSelection(int total) const
{
    StitchCounts counted;
    if (COru4Doc* document = Owner() ? Owner()->PageDocument() : nullptr)
        for (const COutlines* object : document->Selection())
            if (object)
                counted.Add(*object);
    // Putting the whole total under kOther makes the breakdown nonzero, so once it is stored the
    // next refresh does not count again. A total of 500 with nothing counted becomes total 500 and
    // other 500.
    if (counted.Breakdown() == 0)
        counted.counts[StitchCounts::kOther] = total;
    // The supplied total replaces the counted one, so the kinds need not add up to it.
    counted.counts[StitchCounts::kTotal] = total;
    return counted;
}

/// A total without a breakdown is broken down from the selected objects; the factors of absent kinds of stitching
/// are greyed.
void CStatusTreeProp::RefreshControl(Record* record)
{
    // Only a refresh of the whole page, with no record, looks at the counts; a single record goes
    // straight to the base class.
    if (!record) {
        StitchCounts supplied;
        for (int kind = 0; kind < StitchCounts::kKinds; ++kind)
            supplied.counts[kind] = GetIntValue(kCountKeys[kind]);
        const int total = supplied.counts[StitchCounts::kTotal];
        // A breakdown that came with the selection is used as it is, and a total of 0 needs none.
        // In that last case all six factors below are greyed.
        if (total != 0 && supplied.Breakdown() == 0) {
            supplied = CountSelection(total);
            // Stored in the holders, so later refreshes find the breakdown and skip the walk
            // through the selection.
            for (int kind = 0; kind < StitchCounts::kKinds; ++kind)
                SetIntValue(kCountKeys[kind], supplied.counts[kind], true, 0);
        }
        const auto& n = supplied.counts;
        if (n[StitchCounts::kColumn] == 0)
            SetControlState("scale.ColumnDensity", 0, false);
        // This factor also covers underlay, as its label says, so columns, column fills and fills
        // keep it available even without a walk. With 300 column stitches and nothing else, it and
        // the column density are left alone and the other four are greyed. With only kOther
        // stitches, all six are greyed.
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
