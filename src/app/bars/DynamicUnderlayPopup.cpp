/*
 * Lays out two boxes with the same controls, one for the primary and one for the secondary
 * underlay, and marks all of them to fold away when disabled. BuildBox makes one box and puts the
 * box's prefix before each control key, which keeps the two sets apart. The folding loops in
 * BuildControls rebuild the same keys from kBoxKeys, so the two lists must agree.
 */
#include "app/bars/DynamicUnderlayPopup.h"

#include "platform/units/Measurements.h"

namespace corvantia {
namespace {

constexpr int kTypeWidth = 120;
/// The keys of an underlay box after its type, without the box's prefix.
constexpr const char* kBoxKeys[]
    = {"WidthType", "WidthType.0", "WidthType.1", "BorderMargin", "WidthPct", "Density", "Angle", "StLength"};
constexpr int kTypeDropHeight = 160;

// Each number field has one range, shared by both boxes, so a change here affects the primary and
// the secondary underlay alike.
constexpr NumberEditRange kBorderMargin{45.0, 0.0, 1000.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};
constexpr NumberEditRange kWidthPercent{100.0, -100.0, 500.0, 0, PV_PERCENT, 1.0, 1.0};
constexpr NumberEditRange kDensity{4.0, 1.0, 400.0, 1, PV_DENSITY, 0.1, 1.0};
constexpr NumberEditRange kAngle{0.0, -360.0, 360.0, 0, PV_ANGLE, 1.0, 1.0};
constexpr NumberEditRange kStitchLength{45.0, 1.0, 1000.0, 0, PV_STITCH_LEN, 1.0, 1.0};

} // namespace

CDynamicUnderlayPopup::CDynamicUnderlayPopup()
{
    m_groupNames = {kUnderlayGroup};
}

// The row inside the outer group puts the boxes next to each other; the two EndGroup calls close
// first the row, then the group.
void CDynamicUnderlayPopup::BuildControls()
{
    BeginGroup({}, {}, 0);
    BeginRow({}, {}, 0);
    BuildBox("PrimaryUnderlay", "Primary Underlay", "underlay.primary.");
    BuildBox("SecondaryUnderlay", "Secondary Underlay", "underlay.secondary.");
    EndGroup();
    EndGroup();
    // What the selection does not supply folds away, a whole box when it supplies none of its underlay.
    for (const char* box : {"SecondaryUnderlay", "PrimaryUnderlay"})
        SetHideWhenDisabled(box, true);
    // "Type" is not in kBoxKeys, so it gets a loop of its own. The prefixes end in a dot:
    // "underlay.primary." and "Type" give "underlay.primary.Type".
    for (const char* prefix : {"underlay.primary.", "underlay.secondary."})
        SetHideWhenDisabled(prefix + std::string("Type"), true);
    for (const char* prefix : {"underlay.primary.", "underlay.secondary."})
        for (const char* key : kBoxKeys)
            SetHideWhenDisabled(prefix + std::string(key), true);
}

void CDynamicUnderlayPopup::BuildBox(const std::string& key, const std::string& caption, const std::string& prefix)
{
    BeginGroup(key, caption, kHasGroupBox);
    AddComboBox(prefix + "Type", "Type", kTypeWidth, kTypeDropHeight, false, true);
    // The row's key is also the stem of its buttons' keys, which add ".0" and ".1".
    BeginRow(prefix + "WidthType", {}, kRadioGroup);
    AddRadioButton(prefix + "WidthType.0", "Percentage");
    AddRadioButton(prefix + "WidthType.1", "Absolute");
    EndGroup();
    AddNumberEdit(prefix + "BorderMargin", "Border Margin:", "pts.", kBorderMargin);
    AddNumberEdit(prefix + "WidthPct", "Width:", "%", kWidthPercent);
    AddNumberEdit(prefix + "Density", "Density:", "pts.", kDensity);
    AddNumberEdit(prefix + "Angle", "Angle:", "deg.", kAngle);
    AddNumberEdit(prefix + "StLength", "Stitch Length:", "pts.", kStitchLength);
    EndGroup();
}

} // namespace corvantia
