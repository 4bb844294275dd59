/*
 * Supplies the controls, value exchange and help texts for two dialogs built on CDynModalDlg: one
 * for the vector conversion options and one for a single offset. Controls are addressed by string
 * keys, so BuildControls and ExchangeValues must use the same key for a value to reach its
 * control. LoadValues copies the held values into the controls, while accept and OnSaveAsDefaults
 * copy them back. In the options dialog, a change of the travel walk check box does both, to
 * update which controls are enabled.
 */
#include "app/dialogs/VectorConversionDlgs.h"

#include "platform/units/Measurements.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <utility>

namespace corvantia {

namespace {

namespace Keys = VectorConversionKeys;

constexpr const char* kPointsText = "pts.";
// The upper bound shared by all three ranges below; the offset range also uses its negative as the
// lower bound.
constexpr double kLargestValue = 1000000.0;
/// The record every length edit of the options takes.
constexpr NumberEditRange kLengthRange{45.0, 0.0, kLargestValue, 0, PV_STITCH_LEN, 1.0, 1.0};
/// The areas are shown in square points as they are kept: in the user's units, rounded to the unit's decimals,
/// the smallest areas would change by merely opening the dialog and pressing OK.
constexpr NumberEditRange kAreaRange{45.0, 0.0, kLargestValue, 1, kPlainNumber, 1.0, 1.0};
// Unlike lengths and areas, an offset may be negative, which shrinks the outlines.
constexpr NumberEditRange kOffsetRange{45.0, -kLargestValue, kLargestValue, 0, PV_STITCH_LEN, 1.0, 1.0};

// Help texts by control key. The two area edits have no entry, so HelpText passes their keys on to
// the base class. The array size is written out and has to grow with a new entry.
constexpr std::array<std::pair<const char*, const char*>, 5> kHelpTexts{{
    {Keys::kStitchSatin,
        "Objects with width below this threshold value will have stitch type automatically set to satin. Stitch "
        "type will be set to fill for objects above threshold value."},
    {Keys::kGenerateWalks,
        "If this is checked sequencer will generate walks between objects in order to minimize jump length. The "
        "generated walks will be below elements that are stitched later."},
    {Keys::kGenerateWalksWidth,
        "Walks will not be generated if it will result in visible travel above specified length. In these cases "
        "where trim is preferred the travel walk wastes stitches."},
    {Keys::kStitchSingleline, "This value determines whether or not vector lines are converted to singleline or walk."},
    {Keys::kMinSinglelineWidth,
        "If vector line converted to singleline below this width then width will be increased to this value."},
}};

/// Takes a number edit's value unless it shows none.
void TakeDouble(const CDynamicControls& controls, const char* key, double& value)
{
    if (const double shown = controls.GetDoubleValue(key); shown != kMixedDouble)
        value = shown;
}

} // namespace

CVectorConversionOptionsDlg::CVectorConversionOptionsDlg(QWidget* parent) : CDynModalDlg(parent)
{
    setWindowTitle("Vector Options");
}

void CVectorConversionOptionsDlg::BuildControls()
{
    // An outer group without a caption holds the four boxed ones. Each BeginGroup needs its
    // EndGroup, so the two calls at the end close "Outlines" and then the outer group.
    BeginGroup({}, {}, 0);
    BeginGroup({}, "Stitching", kHasGroupBox);
    AddNumberEdit(Keys::kStitchSatin, "Use Satin Stitch Type For Width less than:", kPointsText, kLengthRange);
    EndGroup();
    BeginGroup({}, "Sequencing", kHasGroupBox);
    AddCheckBox(Keys::kGenerateWalks, "Generate travel walks to minimize trims");
    AddNumberEdit(
        Keys::kGenerateWalksWidth, "Generate walk if visible connections less than:", kPointsText, kLengthRange);
    EndGroup();
    BeginGroup({}, "Singleline", kHasGroupBox);
    AddNumberEdit(
        Keys::kStitchSingleline, "Use Singleline for lines with width greater than:", kPointsText, kLengthRange);
    AddNumberEdit(Keys::kMinSinglelineWidth, "Min Singleline width:", kPointsText, kLengthRange);
    EndGroup();
    BeginGroup({}, "Outlines", kHasGroupBox);
    AddNumberEdit(Keys::kMinObjectArea, "Delete Objects less than:", kPointsText, kAreaRange);
    AddNumberEdit(Keys::kMinHoleArea, "Delete Holes less than:", kPointsText, kAreaRange);
    EndGroup();
    EndGroup();
}

void CVectorConversionOptionsDlg::ExchangeValues(bool toControls)
{
    CVectorOptions& o = m_options;
    if (!toControls) {
        TakeDouble(*this, Keys::kMinHoleArea, o.MinHoleArea);
        TakeDouble(*this, Keys::kMinObjectArea, o.MinObjectArea);
        TakeDouble(*this, Keys::kStitchSatin, o.SatinStitchTypeWidth);
        TakeDouble(*this, Keys::kStitchSingleline, o.SingleLineWidth);
        TakeDouble(*this, Keys::kGenerateWalksWidth, o.TravelWalkThreshold);
        // The check box has an integer marker of its own for showing no value, and in that case
        // the held setting stays as it is.
        if (const int walks = GetIntValue(Keys::kGenerateWalks); walks != kMixedInt)
            o.GenerateTravelWalks = walks;
        TakeDouble(*this, Keys::kMinSinglelineWidth, o.MinSingleLineWidth);
        return;
    }
    SetDoubleValue(Keys::kMinHoleArea, o.MinHoleArea, true, 0);
    SetDoubleValue(Keys::kMinObjectArea, o.MinObjectArea, true, 0);
    SetDoubleValue(Keys::kStitchSatin, o.SatinStitchTypeWidth, true, 0);
    SetDoubleValue(Keys::kStitchSingleline, o.SingleLineWidth, true, 0);
    SetDoubleValue(Keys::kGenerateWalksWidth, o.TravelWalkThreshold, true, 0);
    SetIntValue(Keys::kGenerateWalks, o.GenerateTravelWalks, true, 0);
    SetDoubleValue(Keys::kMinSinglelineWidth, o.MinSingleLineWidth, true, 0);
    // Without travel walks their threshold means nothing.
    if (o.GenerateTravelWalks == 0)
        SetControlState(Keys::kGenerateWalksWidth, 0, false);
}

void CVectorConversionOptionsDlg::LoadValues()
{
    ExchangeValues(true);
}

void CVectorConversionOptionsDlg::OnValueChanged(const std::string& key)
{
    // No other option changes which controls are enabled, so other keys need no refresh.
    if (key != Keys::kGenerateWalks)
        return;
    // The order matters. Reading the controls first keeps edits typed so far, which the later fill
    // would otherwise overwrite with the held values. The reset comes before that fill because the
    // fill disables the threshold when walks are off. Unticking the box stores 0 and disables the
    // threshold; ticking it again stores a nonzero value, so after the reset nothing disables it.
    ExchangeValues(false);
    ResetControlState();
    ExchangeValues(true);
    RefreshControl();
}

void CVectorConversionOptionsDlg::OnSaveAsDefaults()
{
    // This updates m_options even if the dialog is cancelled afterwards, so the caller should take
    // the options only after OK. A failed save shows a warning and leaves both the dialog and the
    // values as they are.
    ExchangeValues(false);
    if (!SaveVectorOptions(m_options, kSettingsFile, true))
        QMessageBox::warning(this, windowTitle(), "The vector options could not be saved as defaults.");
}

void CVectorConversionOptionsDlg::accept()
{
    // The values are read before the base class closes the dialog, so m_options is up to date when
    // the caller sees the result.
    ExchangeValues(false);
    CDynModalDlg::accept();
}

std::string CVectorConversionOptionsDlg::HelpText(const std::string& key) const
{
    // The comparison is by content, since key is a std::string, and the first matching entry wins.
    for (const auto& [helpKey, text] : kHelpTexts)
        if (key == helpKey)
            return text;
    return CDynModalDlg::HelpText(key);
}

CVectorOffsetDlg::CVectorOffsetDlg(QWidget* parent) : CDynModalDlg(parent)
{
    setWindowTitle("Offset");
}

void CVectorOffsetDlg::BuildControls()
{
    BeginGroup({}, {}, 0);
    AddNumberEdit(Keys::kOffset, "Offset:", kPointsText, kOffsetRange);
    EndGroup();
}

void CVectorOffsetDlg::ExchangeValues(bool toControls)
{
    // An empty box leaves m_offset unchanged when reading back, so after opening with 10 and
    // clearing the box, OK still yields 10.
    if (toControls)
        SetDoubleValue(Keys::kOffset, m_offset, true, 0);
    else
        TakeDouble(*this, Keys::kOffset, m_offset);
}

void CVectorOffsetDlg::LoadValues()
{
    ExchangeValues(true);
}

void CVectorOffsetDlg::OnSaveAsDefaults()
{
    // This takes the shown offset into m_offset and writes no settings file.
    ExchangeValues(false);
}

void CVectorOffsetDlg::accept()
{
    // As in the options dialog, the value must be taken before the base class finishes the dialog.
    ExchangeValues(false);
    CDynModalDlg::accept();
}

} // namespace corvantia
