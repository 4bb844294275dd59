/*
 * Builds two pages of stitch settings as tables of rows, one for edge, density and distortion
 * effects and one for the fine fill parameters. The constructors just set the tree path; the
 * controls come when BuildControls runs. It nests groups and rows through paired Begin and End
 * calls, ties each control to a dotted key, and finishes by marking the keys that hide when
 * disabled.
 */
#include "app/panels/EffectsPages.h"

#include "app/panels/CustDensityView.h"
#include "app/panels/PageRanges.h"

namespace corvantia {

namespace {

constexpr NumberEditRange kRandomEdgeWidth{100.0, 0.0, 1000000.0, 0, PV_PERCENT, 1.0, 1.0};
// Shared by several rows of the filter page, so a new bound here reaches all of them.
constexpr NumberEditRange kFillLength{45.0, 0.0, 10000.0, 0, PV_STITCH_LEN, 1.0, 1.0};
constexpr NumberEditRange kOverlapLines{0.0, 0.0, 100.0, 0, kPlainNumber, 1.0, 1.0};
constexpr NumberEditRange kShortStitchPercent{100.0, 0.0, 400.0, 0, PV_PERCENT, 1.0, 1.0};
constexpr int kDensityTypeCombo = 140;
constexpr int kDistortionCombo = 100;

} // namespace

CEffectsTreeProp::CEffectsTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

void CEffectsTreeProp::BuildControls()
{
    // The view is made before the rows because AddCustomWindow below takes its pointer.
    // CurveView() gives null until this has run.
    m_curve = new CCustDensityView(QRect(0, 0, kCurveWidth, kCurveHeight), ParentWindow());
    BeginGroup("", "", 0);
    BeginGroup("", "Random Edge", kHasGroupBox);
    AddCheckBox("effects.RandomEdge", "Enable");
    AddNumberEdit("effects.RandomEdgeWidth", "Width", "%", kRandomEdgeWidth);
    AddComboBox("effects.RandomEdgeType", "Type", kNarrowCombo, kComboListHeight, false, true);
    EndGroup();
    BeginGroup("", "Custom Density", kHasGroupBox);
    // This row puts two unnamed groups side by side, the density settings first and the curve
    // second. EndGroup closes rows as well as groups, so the calls must balance.
    BeginRow("", "", 0);
    BeginGroup("", "", 0);
    AddCheckBox("effects.CustomDensity", "CustomDensity");
    AddComboBox("effects.CustomDensityType", "Type", kDensityTypeCombo, kComboListHeight, false, true);
    AddCheckBox("effects.CustomDensityReverse", "Reverse");
    AddNumberEdit("effects.CustomDensityMin", "Min Density", "pts.", kDensity);
    AddNumberEdit("effects.CustomDensityMax", "Max Density", "pts.", kDensity);
    AddCheckBox("effects.CustomBlend", "Blend");
    EndGroup();
    BeginGroup("", "", 0);
    AddCustomWindow(kCurveKey, m_curve, m_curve);
    EndGroup();
    EndGroup();
    EndGroup();
    // This box has a key, unlike the other groups here, so that the loop below can hide the frame
    // along with its list.
    BeginGroup("DistortionEffectGroup", "Distortion Effect", kHasGroupBox);
    AddComboBox("effects.DistortionEffect", "Type", kDistortionCombo, kComboListHeight, false, true);
    EndGroup();
    EndGroup();
    // Runs after the groups are closed, when each key named here has its control.
    for (const char* key : {kCurveKey, "effects.DistortionEffect", "DistortionEffectGroup"})
        SetHideWhenDisabled(key, true);
}

CFilterTreeProp::CFilterTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

void CFilterTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    BeginGroup("", "Fill Params", kHasGroupBox);
    AddNumberEdit("advanced.MinFillLineLength", "Minimum Stitch Length on stitch line:", "pts.", kFillLength);
    AddNumberEdit("advanced.NumOverlapLines", "Fill Overlap Lines:", "", kOverlapLines);
    AddCheckBox("advanced.AllowInteriorEntryExit", "Allow Interior Entry Exit");
    AddNumberEdit("advanced.TravelLength", "Travel Length:", "%", kFillLength);
    EndGroup();
    BeginGroup("", "Filter Params", kHasGroupBox);
    AddNumberEdit("advanced.filter.MinStitchLength", "Min St Length", "pts.", kFillLength);
    AddNumberEdit("advanced.filter.MaxStitchLength", "Max St Length", "pts.", kFillLength);
    EndGroup();
    BeginGroup("", "Short Stitch Params", kHasGroupBox);
    AddNumberEdit("advanced.ShortStitchScale", "Width", "%", kShortStitchPercent);
    AddNumberEdit("advanced.ShortStitchThreshold", "Threshold", "%", kShortStitchPercent);
    AddNumberEdit("advanced.ShortStitchWidthThreshold", "Disable Short Stitch when stitch line width less than", "pts.",
        kFillLength);
    EndGroup();
    // The key equals the title, but the loop below finds the box by the key. Change the key in
    // both places, or the frame stays when its rows hide.
    BeginGroup("Auto-Processing", "Auto-Processing", kHasGroupBox);
    AddComboBox("advanced.Winding", "Winding:", kWideCombo, kComboListHeight, false, true);
    AddNumberEdit("advanced.SpliceOverlap", "Splice Overlap:", "pts.", kFillLength);
    EndGroup();
    EndGroup();
    // Travel length, the filter lengths and the short stitch rows are left out, so this page does
    // not mark them to hide.
    for (const char* key : {"advanced.AllowInteriorEntryExit", "advanced.NumOverlapLines", "advanced.MinFillLineLength",
             "advanced.Winding", "advanced.SpliceOverlap", "Auto-Processing"})
        SetHideWhenDisabled(key, true);
}

} // namespace corvantia
