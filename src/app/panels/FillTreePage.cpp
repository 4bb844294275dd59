/*
 * Builds the fill page in one of two forms and keeps its lists and buttons in step with the
 * selection. The plain form shows the objects' own fill; the automatic form shows a narrow and a
 * wide block made by the same row builder. Keys are noted while the rows are built and marked to
 * hide in one pass at the end. Changes come in through OnValueChanged, which handles the page's
 * buttons itself and leaves the rest to the base class.
 */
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
constexpr int kEditButtonInset = 8;
/// The widths that bound the narrow and the wide range.
constexpr NumberEditRange kWidthBound{45.0, 0.0, 1000.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};
constexpr const char* kPreviewText = "...";
constexpr const char* kNoPatternText = "*None";
// Zero can stand for no pattern because NumberedItems gives no value below 1.
constexpr int kNoPatternValue = 0;

// compare() stops at the end of a shorter text, so "fil" against "fill." is simply unequal. An
// empty start matches every text.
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

// BuildControls reads both switches, so they must be set before it runs to have an effect.
CFillTreeFabricStyleProp::CFillTreeFabricStyleProp(QWidget* parent) : CFillTreeProp(parent)
{
    SetBuildAutoSection(true);
    SetAutoSectionAsRow(true);
}

void CFillTreeProp::BuildControls()
{
    // Without this, a second build would keep the keys of the first and mark them again, even for
    // rows no longer made.
    m_collapsingKeys.clear();
    BeginGroup("", "", 0);
    if (m_autoSection) {
        // Noted once and used by whichever branch opens the section; the one EndGroup below closes
        // either kind.
        const std::string section = Collapsing("FillAutoSection");
        if (m_autoSectionAsRow)
            BeginRow(section, "", 0);
        else
            BeginGroup(section, "", 0);
        AddAutoBlock(true);
        AddAutoBlock(false);
        EndGroup();
    } else {
        // This key is not passed through Collapsing, so the stitch type row is not marked to hide
        // here, while those of the automatic blocks are.
        AddComboBox("fill.StitchType", "Stitch Type:", kWideCombo, kComboListHeight, false, true);
        BeginRow("", "", 0);
        AddCheckBox(Collapsing(kAutoStitchTypeKey), "Choose Stitch Type by Width");
        AddButton(Collapsing(kAutoStitchTypeEditKey), kPreviewText, kEditButtonInset);
        EndGroup();
        AddFillRows("fill.", "", true);
    }
    EndGroup();
    // Must follow the building of the rows, since the list of keys is complete only now.
    CollapseBuiltRows();
}

// Called inside the arguments of the Add and Begin calls, so the key is noted before its row
// exists. That is why the marking waits for CollapseBuiltRows.
std::string CFillTreeProp::Collapsing(const std::string& key)
{
    m_collapsingKeys.push_back(key);
    return key;
}

void CFillTreeProp::CollapseBuiltRows()
{
    for (const std::string& key : m_collapsingKeys)
        SetHideWhenDisabled(key, true);
}

/// The settings for narrow or wide objects under their width range: the narrow range starts at nothing and ends
/// at the threshold, which the wide range starts from.
void CFillTreeProp::AddAutoBlock(bool narrow)
{
    const std::string section = narrow ? kNarrowSection : kWideSection;
    // The two prefixes keep the blocks apart. For the narrow block the density value is
    // "fill.auto1.Density" and its box "auto1.FillDensity"; for the wide one they are
    // "fill.auto2.Density" and "auto2.FillDensity".
    const std::string level = narrow ? "auto1." : "auto2.";
    BeginGroup(Collapsing(level + "Fill"), "", kHasGroupBox);
    BeginRow(Collapsing(level + "Range"), "", 0);
    if (narrow) {
        AddNumberEdit(Collapsing(kNarrowStartKey), "Range:", "pts.", kWidthBound, true);
        AddNumberEdit(Collapsing(kThresholdKey), "To:", "pts.", kWidthBound);
    } else {
        AddNumberEdit(Collapsing(kWideStartKey), "Greater than:", "pts.", kWidthBound, true);
    }
    EndGroup();
    AddComboBox(Collapsing(section + "StitchType"), "Stitch Type:", kWideCombo, kComboListHeight, false, true);
    // False leaves out the pattern lists, whose keys are fixed and would otherwise be added once
    // for each block.
    AddFillRows(section, level, false);
    EndGroup();
}

void CFillTreeProp::AddFillRows(const std::string& section, const std::string& groupPrefix, bool styleLists)
{
    // Both helpers note the key as well as composing it, so call them once for each row.
    const auto key = [this, &section](const char* name) { return Collapsing(section + name); };
    const auto group = [this, &groupPrefix](const char* name) { return Collapsing(groupPrefix + name); };

    BeginGroup(group("FillDensity"), "Density", kHasGroupBox);
    AddCheckBox(key("AutoDensity"), "Auto Density");
    AddNumberEdit(key("Density"), "Density:", "pts.", kDensity);
    AddNumberEdit(key("AutoDensityPercent"), "Auto Density:", "%", kAutoDensityPercent);
    EndGroup();

    BeginGroup(group("FillStitchLine"), "Stitch Line", kHasGroupBox);
    // Kept in a variable because the radio buttons extend it: the section "fill." gives
    // "fill.StitchLine.RandomFill.0" and "fill.StitchLine.RandomFill.1". The row itself carries
    // the key without a number.
    const std::string randomFill = key("StitchLine.RandomFill");
    BeginRow(randomFill, "", kRadioGroup);
    AddRadioButton(Collapsing(randomFill + ".0"), "Standard");
    AddRadioButton(Collapsing(randomFill + ".1"), "Random");
    EndGroup();
    AddNumberEdit(key("StitchLine.StLength"), "Stitch Length:", "pts.", kStitchLength);
    AddComboBox(key("StitchLine.RandomFillType"), "Random Type:", kRandomTypeCombo, kComboListHeight, false, true);
    AddNumberEdit(key("StitchLine.RandomFillFactor"), "Random Factor:", "%", kRandomFactor);
    AddNumberEdit(key("StitchLine.MinLineStitchLength"), "Min Stitch Length:", "pts.", kStitchLengthFromZero);
    EndGroup();

    BeginGroup(group("FillPartitions"), "Partitions", kHasGroupBox);
    if (styleLists) {
        BeginRow(Collapsing("FillPartitionPattern"), "", 0);
        AddComboBox(Collapsing(kPartitionPatternKey), "Pattern:", kPatternCombo, kComboListHeight, false, true);
        AddButton(Collapsing(kPartitionPreviewKey), kPreviewText, kPreviewButtonInset);
        EndGroup();
    }
    AddNumberEdit(key("StitchLine.NumPartLine"), "# Partitions", "", kPartitionCount);
    Record* sequence = AddTextEdit(key("StitchLine.PartitionSequence"), "Part Seq", kSequenceWidth, kTextHeight);
    // The cast gives null when the window is not a QLineEdit, and the alignment is then left
    // alone.
    if (auto* edit = qobject_cast<QLineEdit*>(Window(sequence->controlId)))
        edit->setAlignment(Qt::AlignRight);
    AddNumberEdit(key("StitchLine.PartLineAngle"), "Angle", "deg.", kAngle);
    EndGroup();

    if (styleLists) {
        BeginRow(Collapsing("FillPattern"), "", 0);
        AddComboBox(Collapsing(kPatternFillKey), "Pattern Fill:", kPatternCombo, kComboListHeight, false, true);
        AddButton(Collapsing(kPatternPreviewKey), kPreviewText, kPreviewButtonInset);
        EndGroup();
    }

    BeginGroup(group("FillTrapunto"), "", 0);
    AddCheckBox(key("Trapunto"), "Trapunto");
    AddCheckBox(key("TraceTrapuntoBorder"), "Trace Trapunto Border");
    EndGroup();
    AddCheckBox(key("ShortStitch"), "Short Stitches");
    AddNumberEdit(key("SatinValue"), "Use Satin for stitch lines less than:", "pts.", kSatinLength);
    AddNumberEdit(key("StitchAngle"), "Stitch Angle:", "deg.", kAngle);
}

/// A picture button is offered while the selection supplies its list's key, and the editor of the narrow and
/// wide settings while every selected object chooses its stitch type by width.
void CFillTreeProp::RefreshControl(Record* record)
{
    // Only a refresh of the whole page sets these buttons, and the automatic form has none of
    // them.
    if (!record && !m_autoSection) {
        for (auto [list, button] :
            {std::pair{kPartitionPatternKey, kPartitionPreviewKey}, std::pair{kPatternFillKey, kPatternPreviewKey}}) {
            const Record* listed = FindControl(KeyPrefix() + list);
            // The button takes over the value count of its list, or 0 when the list has no record.
            SetControlState(KeyPrefix() + button, listed ? listed->valueCount : 0, false);
        }
        const int automatic = GetIntValue(KeyPrefix() + kAutoStitchTypeKey);
        // A mixed value means that the objects disagree, which counts as off.
        const bool on = automatic != 0 && automatic != kMixedInt;
        // A page with a key prefix does not offer the editor. Owner() is tested before it is used,
        // so a page without an owner gets 0.
        const bool editable = on && KeyPrefix().empty() && Owner() && Owner()->HasStyleEditor(StyleEditorKind::Fill);
        SetControlState(KeyPrefix() + kAutoStitchTypeEditKey, editable ? 1 : 0, false);
    }
    CDynTreePageBase::RefreshControl(record);
}

// With an empty prefix the key comes back whole, and so does a key that lacks the prefix. With the
// prefix "x.", "x.fill.Density" becomes "fill.Density".
std::string CFillTreeProp::PlainKey(const std::string& key) const
{
    return StartsWith(key, KeyPrefix()) ? key.substr(KeyPrefix().size()) : key;
}

int CFillTreeProp::GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values)
{
    const std::string plain = PlainKey(key);
    // Matches by the start of the key, with or without "fill.", so longer keys that begin this way
    // get the style names too.
    if (StartsWith(plain, "PartitionPattern") || StartsWith(plain, kPartitionPatternKey)) {
        NumberedItems(TopStitchingStyleNames(), names, values);
        return 1;
    }
    if (StartsWith(plain, kPatternFillKey)) {
        // Added before the patterns so that it heads the list.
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
        // The comparison used the plain key, but the value is stored under the full one, so the
        // prefix is put back.
        ChooseByPicture(KeyPrefix() + kPartitionPatternKey, false);
        return;
    }
    if (plain == kPatternPreviewKey) {
        ChooseByPicture(KeyPrefix() + kPatternFillKey, true);
        return;
    }
    if (plain == kAutoStitchTypeEditKey) {
        // The page counts as modified only if the editor reports true; a false result leaves it as
        // it was.
        if (Owner() && Owner()->RunStyleEditor(*this, StyleEditorKind::Fill))
            SetModified(true);
        return;
    }
    // The base class handles the change first, and the refresh below then reads the switch again.
    CDynTreePageBase::OnValueChanged(key);
    // The switch decides whether the editor of the narrow and wide settings is offered.
    if (plain == kAutoStitchTypeKey)
        RefreshControl();
}

void CFillTreeProp::ChooseByPicture(const std::string& key, bool patterns)
{
    CFillTypePreviewDlg dialog(this, patterns);
    // Cancelling, or accepting with nothing selected, leaves the value untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.Selected().empty())
        return;
    SetStringValue(key, dialog.Selected(), 0, true, kOverridesDefault);
    RefreshControl(FindControl(key));
    // This passes the key of the list, not of the button, so it goes on to the base class and does
    // not open the dialog again.
    OnValueChanged(key);
}

} // namespace corvantia
