/*
 * Builds the underlay page in one of two forms, chosen by the constructor: the plain form, or one
 * that adds four width bands with a pair of underlays each. BuildControls makes the manual and the
 * band underlays with the same AddUnderlayBlock and gathers in m_collapsingKeys the keys to hide
 * when disabled. RefreshControl then sets the states that depend on the automatic underlay switch,
 * and OnValueChanged runs it again when that switch changes.
 */
#include "app/panels/PageRanges.h"
#include "app/panels/TopStitchingPages.h"

#include <array>

namespace corvantia {

namespace {

constexpr int kButtonInset = 8;
constexpr int kBandCount = 4;
constexpr int kLastBand = kBandCount - 1;
constexpr NumberEditRange kBorderMargin{45.0, 0.0, 1000.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};
// Band limits are entered with the same range and unit as the border margin.
constexpr NumberEditRange kBandBound = kBorderMargin;

} // namespace

CUnderlayTreeProp::CUnderlayTreeProp(QWidget* parent, bool autoUnderlayBands)
    : CDynTreePageBase(parent), m_autoUnderlayBands(autoUnderlayBands)
{
    SetTreePath(kTreePath);
}

// Adds one underlay's box with its type, width, margin, density, angle and stitch length. `group`
// names the box, while `prefix` starts the value keys: "underlay.primary" gives
// "underlay.primary.Type" and "underlay.primary.WidthType.0".
void CUnderlayTreeProp::AddUnderlayBlock(
    const std::string& group, const std::string& caption, const std::string& prefix)
{
    // Records the key and returns it, so a control can be added and registered in one expression.
    const auto collapsing = [this](const std::string& key) {
        m_collapsingKeys.push_back(key);
        return key;
    };
    BeginGroup(collapsing(group), caption, kHasGroupBox);
    AddComboBox(collapsing(prefix + ".Type"), "Type", kWideCombo, kComboListHeight, false, true);
    // Two radio rows with equal captions but separate keys. The loop variable is a std::string so
    // that it can be joined to the prefix and the button suffix.
    for (const std::string row : {".WidthType", ".WidthTypeEdgeWalk"}) {
        BeginRow(collapsing(prefix + row), "", kRadioGroup);
        AddRadioButton(collapsing(prefix + row + ".0"), "Percentage");
        AddRadioButton(collapsing(prefix + row + ".1"), "Absolute");
        EndGroup();
    }
    AddNumberEdit(collapsing(prefix + ".BorderMargin"), "Border Margin:", "pts.", kBorderMargin);
    AddNumberEdit(collapsing(prefix + ".WidthPct"), "Width:", "%", kScalePercent);
    AddNumberEdit(collapsing(prefix + ".Density"), "Density:", "pts.", kUnderlayDensity);
    AddNumberEdit(collapsing(prefix + ".Angle"), "Angle:", "deg.", kAngle);
    AddNumberEdit(collapsing(prefix + ".StLength"), "Stitch Length:", "pts.", kStitchLength);
    EndGroup();
}

/// One width band of the automatic underlay presets: its width range, then its two underlays.
void CUnderlayTreeProp::AddWidthBand(int band)
{
    const std::string number = std::to_string(band);
    // For band 1 the range keys are "underlay.auto.Range1a" and "underlay.auto.Range1b", the boxes
    // start with "auto1." and the first underlay's values with "underlay.auto1.primary".
    const std::string level = "auto" + number;
    const auto collapsing = [this](const std::string& key) {
        m_collapsingKeys.push_back(key);
        return key;
    };
    BeginGroup(collapsing(level + ".Underlay"), "", kHasGroupBox);
    BeginRow(collapsing(level + ".Range"), "", 0);
    // The last band is open at the top, so it gets a lower limit and no "b" key.
    const bool lastBand = band == kLastBand;
    AddNumberEdit(collapsing("underlay.auto.Range" + number + "a"), lastBand ? "Greather than:" : "Range:", "pts.",
        kBandBound, band != 0);
    if (!lastBand)
        AddNumberEdit(collapsing("underlay.auto.Range" + number + "b"), "To:", "pts.", kBandBound);
    EndGroup();
    AddUnderlayBlock(level + ".PrimaryUnderlay", "Primary Underlay", "underlay." + level + ".primary");
    AddUnderlayBlock(level + ".SecondaryUnderlay", "Secondary Underlay", "underlay." + level + ".secondary");
    EndGroup();
}

void CUnderlayTreeProp::BuildControls()
{
    // A rebuild registers its keys afresh; without this they would pile up as duplicates.
    m_collapsingKeys.clear();
    BeginGroup("", "", 0);
    BeginGroup("LetteringUnderlay", "Lettering", kHasGroupBox);
    m_collapsingKeys.push_back("LetteringUnderlay");
    AddCheckBox("lettering.underlay.Continuous", "Use Continuous Underlay");
    m_collapsingKeys.push_back("lettering.underlay.Continuous");
    EndGroup();
    BeginRow("", "", 0);
    AddCheckBox(kAutoUnderlayKey, "Enable Auto-Underlay");
    AddButton(kAutoUnderlayEditKey, "...", kButtonInset);
    m_collapsingKeys.push_back(kAutoUnderlayEditKey);
    EndGroup();
    AddUnderlayBlock("PrimaryUnderlay", "Primary Underlay", "underlay.primary");
    AddUnderlayBlock("SecondaryUnderlay", "Secondary Underlay", "underlay.secondary");
    if (m_autoUnderlayBands) {
        BeginGroup("AutoUnderlayGroup", "", 0);
        m_collapsingKeys.push_back("AutoUnderlayGroup");
        for (const char* row : {"auto.UnderlayA", "auto.UnderlayB"}) {
            BeginRow(row, "", 0);
            m_collapsingKeys.push_back(row);
            // The last letter of the row key picks its bands: 'A' gives 0 and 1, 'B' gives 2 and
            // 3.
            const int first = row[std::char_traits<char>::length(row) - 1] == 'A' ? 0 : 2;
            AddWidthBand(first);
            AddWidthBand(first + 1);
            EndGroup();
        }
        EndGroup();
    }
    AddValueHolder("fill.MedianWidth");
    EndGroup();
    // Runs last, once the helpers have gathered their keys.
    for (const std::string& key : m_collapsingKeys)
        SetHideWhenDisabled(key, true);
}

/// In the band form the automatic underlay switch and its editor have no place; in the plain form the manual
/// rows are greyed while automatic underlay is on, and the "..." button then opens the sheet's editor of the
/// width bands.
void CUnderlayTreeProp::RefreshControl(Record* record)
{
    // A call for a single record skips this and goes straight to the base.
    if (!record) {
        if (m_autoUnderlayBands) {
            SetControlState(KeyPrefix() + kAutoUnderlayEditKey, 0, false);
            SetControlState(KeyPrefix() + kAutoUnderlayKey, 0, false);
        } else {
            const int automatic = GetIntValue(KeyPrefix() + kAutoUnderlayKey);
            // A mixed value counts as off: with one object on and one off, the manual rows stay
            // available and the "..." button is disabled.
            const bool on = automatic != 0 && automatic != kMixedInt;
            // Without an owner, or with one that has no underlay editor, the button stays disabled
            // even while the switch is on.
            const bool editable = on && Owner() && Owner()->HasStyleEditor(StyleEditorKind::Underlay);
            SetControlState(KeyPrefix() + kAutoUnderlayEditKey, editable ? 1 : 0, false);
            // Set before the base refresh below, so that the refresh works with the current
            // filter; an empty filter lifts the restriction.
            m_enableFilter = on ? kAutoUnderlayKey : "";
        }
    }
    CDynTreePageBase::RefreshControl(record);
}

void CUnderlayTreeProp::OnValueChanged(const std::string& key)
{
    // The button holds no value, so its press is handled here and not passed to the base. The page
    // counts as modified only if the editor reports true.
    if (key == KeyPrefix() + kAutoUnderlayEditKey) {
        if (Owner() && Owner()->RunStyleEditor(*this, StyleEditorKind::Underlay))
            SetModified(true);
        return;
    }
    // The base handles the new value first, so the refresh below reads the switch as it now
    // stands.
    CDynTreePageBase::OnValueChanged(key);
    // The switch decides whether the manual rows or the band editor are offered.
    if (key == KeyPrefix() + kAutoUnderlayKey)
        RefreshControl();
}

} // namespace corvantia
