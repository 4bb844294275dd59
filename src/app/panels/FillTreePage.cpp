#include "app/panels/FillTreePage.h"

#include "app/dialogs/FillTypePreviewDlg.h"
#include "app/panels/PageRanges.h"

#include <QLineEdit>

namespace corvantia {

namespace {

constexpr NumberEditRange kAutoDensityPercent{100.0, 1.0, 1000.0, 0, PV_PERCENT, 1.0, 1.0};
constexpr NumberEditRange kRandomFactor{100.0, 0.0, 500.0, 0, PV_PERCENT, 1.0, 1.0};
constexpr NumberEditRange kPartitionCount{4.0, 1.0, 8.0, 0, kPlainNumber, 1.0, 1.0};
constexpr NumberEditRange kSatinLength{45.0, 0.0, 1000.0, 0, PV_STITCH_LEN, 1.0, 1.0};
constexpr int kRandomTypeCombo = 100;
constexpr int kPatternCombo = 160;
constexpr int kSequenceWidth = 65;
constexpr int kTextHeight = 24;
constexpr int kPreviewButtonInset = 20;
constexpr const char* kPreviewText = "...";
constexpr const char* kNoPatternText = "*None";
constexpr int kNoPatternValue = 0;

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

/// Names become the items of a list whose values number them from 1.
void NumberedItems(const std::vector<std::string>& from, std::vector<std::string>& names, std::vector<int>& values)
{
    for (const std::string& name : from) {
        names.push_back(name);
        values.push_back(static_cast<int>(names.size()));
    }
}

} // namespace

CFillTreeProp::CFillTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

void CFillTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    AddComboBox("fill.StitchType", "Stitch Type:", kWideCombo, kComboListHeight, false, true);
    AddCheckBox("fill.AutoStitchType", "Choose Stitch Type by Width");

    BeginGroup("FillDensity", "Density", kHasGroupBox);
    AddCheckBox("fill.AutoDensity", "Auto Density");
    AddNumberEdit("fill.Density", "Density:", "pts.", kDensity);
    AddNumberEdit("fill.AutoDensityPercent", "Auto Density:", "%", kAutoDensityPercent);
    EndGroup();

    BeginGroup("FillStitchLine", "Stitch Line", kHasGroupBox);
    BeginRow("fill.StitchLine.RandomFill", "", kRadioGroup);
    AddRadioButton("fill.StitchLine.RandomFill.0", "Standard");
    AddRadioButton("fill.StitchLine.RandomFill.1", "Random");
    EndGroup();
    AddNumberEdit("fill.StitchLine.StLength", "Stitch Length:", "pts.", kStitchLength);
    AddComboBox("fill.StitchLine.RandomFillType", "Random Type:", kRandomTypeCombo, kComboListHeight, false, true);
    AddNumberEdit("fill.StitchLine.RandomFillFactor", "Random Factor:", "%", kRandomFactor);
    AddNumberEdit("fill.StitchLine.MinLineStitchLength", "Min Stitch Length:", "pts.", kStitchLengthFromZero);
    EndGroup();

    BeginGroup("FillPartitions", "Partitions", kHasGroupBox);
    BeginRow("FillPartitionPattern", "", 0);
    AddComboBox(kPartitionPatternKey, "Pattern:", kPatternCombo, kComboListHeight, false, true);
    AddButton(kPartitionPreviewKey, kPreviewText, kPreviewButtonInset);
    EndGroup();
    AddNumberEdit("fill.StitchLine.NumPartLine", "# Partitions", "", kPartitionCount);
    Record* sequence = AddTextEdit("fill.StitchLine.PartitionSequence", "Part Seq", kSequenceWidth, kTextHeight);
    if (auto* edit = qobject_cast<QLineEdit*>(Window(sequence->controlId)))
        edit->setAlignment(Qt::AlignRight);
    AddNumberEdit("fill.StitchLine.PartLineAngle", "Angle", "deg.", kAngle);
    EndGroup();

    BeginRow("FillPattern", "", 0);
    AddComboBox(kPatternFillKey, "Pattern Fill:", kPatternCombo, kComboListHeight, false, true);
    AddButton(kPatternPreviewKey, kPreviewText, kPreviewButtonInset);
    EndGroup();

    BeginGroup("FillTrapunto", "", 0);
    AddCheckBox("fill.Trapunto", "Trapunto");
    AddCheckBox("fill.TraceTrapuntoBorder", "Trace Trapunto Border");
    EndGroup();
    AddCheckBox("fill.ShortStitch", "Short Stitches");
    AddNumberEdit("fill.SatinValue", "Use Satin for stitch lines less than:", "pts.", kSatinLength);
    AddNumberEdit("fill.StitchAngle", "Stitch Angle:", "deg.", kAngle);
    EndGroup();

    for (const char* key : {"fill.AutoStitchType", "fill.AutoDensity", "fill.Density", "fill.AutoDensityPercent",
             "FillDensity", "fill.StitchLine.RandomFill", "fill.StitchLine.StLength", "fill.StitchLine.RandomFillType",
             "fill.StitchLine.RandomFillFactor", "fill.StitchLine.MinLineStitchLength", "FillStitchLine",
             "FillPartitionPattern", kPartitionPatternKey, kPartitionPreviewKey, "fill.StitchLine.NumPartLine",
             "fill.StitchLine.PartitionSequence", "fill.StitchLine.PartLineAngle", "FillPartitions", "FillPattern",
             kPatternFillKey, kPatternPreviewKey, "fill.Trapunto", "fill.TraceTrapuntoBorder", "FillTrapunto",
             "fill.ShortStitch", "fill.SatinValue", "fill.StitchAngle"})
        SetHideWhenDisabled(key, true);
}

/// A picture button is offered while the selection supplies its list's key.
void CFillTreeProp::RefreshControl(Record* record)
{
    if (!record)
        for (auto [list, button] :
            {std::pair{kPartitionPatternKey, kPartitionPreviewKey}, std::pair{kPatternFillKey, kPatternPreviewKey}}) {
            const Record* listed = FindControl(KeyPrefix() + list);
            SetControlState(KeyPrefix() + button, listed ? listed->valueCount : 0, false);
        }
    CDynTreePageBase::RefreshControl(record);
}

std::string CFillTreeProp::PlainKey(const std::string& key) const
{
    return StartsWith(key, KeyPrefix()) ? key.substr(KeyPrefix().size()) : key;
}

int CFillTreeProp::GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values)
{
    const std::string plain = PlainKey(key);
    if (StartsWith(plain, "PartitionPattern") || StartsWith(plain, kPartitionPatternKey)) {
        NumberedItems(TopStitchingStyleNames(), names, values);
        return 1;
    }
    if (StartsWith(plain, kPatternFillKey)) {
        names.push_back(kNoPatternText);
        values.push_back(kNoPatternValue);
        NumberedItems(PatternFillNames(), names, values);
        return 1;
    }
    return CDynTreePageBase::GetComboItems(key, names, values);
}

void CFillTreeProp::OnValueChanged(const std::string& key)
{
    const std::string plain = PlainKey(key);
    if (plain == kPartitionPreviewKey) {
        ChooseByPicture(KeyPrefix() + kPartitionPatternKey, false);
        return;
    }
    if (plain == kPatternPreviewKey) {
        ChooseByPicture(KeyPrefix() + kPatternFillKey, true);
        return;
    }
    CDynTreePageBase::OnValueChanged(key);
}

void CFillTreeProp::ChooseByPicture(const std::string& key, bool patterns)
{
    CFillTypePreviewDlg dialog(this, patterns);
    if (dialog.exec() != QDialog::Accepted || dialog.Selected().empty())
        return;
    SetStringValue(key, dialog.Selected(), 0, true, kOverridesDefault);
    RefreshControl(FindControl(key));
    OnValueChanged(key);
}

} // namespace corvantia
