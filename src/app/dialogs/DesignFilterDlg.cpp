/*
 * Lets the user edit the stitch filter's settings, working on copies held in the dialog's members.
 * The constructor reads the profile, turns the lengths and their limits from design units into the
 * user's unit, and then builds the controls from the results. OK and "Filter And Adjust Now" take
 * the same way out: ReadBack checks the fields and fills the members, then Store converts the
 * lengths back, writes the profile and closes with the matching result. Cancel goes straight to
 * reject, so nothing is written.
 */
#include "app/dialogs/DesignFilterDlg.h"

#include "platform/host/Prompts.h"
#include "platform/numbers/NumberText.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <string>

namespace corvantia {

namespace {

// Ties a profile key to the value used when the profile has no entry, so that Read and Write
// cannot disagree about the key.
struct FilterSetting {
    std::string_view key;
    int defaultValue;
};

constexpr FilterSetting kAccumulateJumps{"DF_AccumulateJumpStitches", 0};
constexpr FilterSetting kAccumulateShort{"DF_AccumulateShortStitches", 1};
constexpr FilterSetting kDeleteSingleShort{"DF_DeleteSingleShortStitches", 1};
constexpr FilterSetting kShortCount{"DF_ShortStitchCount", 1};
constexpr FilterSetting kShortLength{"DF_ShortStitchLength", 4};
constexpr FilterSetting kMaxLength{"DF_MaxStitchLength", 127};
constexpr FilterSetting kOptimizeLocks{"DF_OptimizeLocks", 0};

// Inclusive upper limit of the count; ReadBack sets the lower one at 0.
constexpr int kMaxShortCount = 20;
/// Limits of the lengths in design units (0.1 mm).
constexpr int kLongestShortStitch = 10;
// Equal to kLongestShortStitch, so the two ranges meet only at 10 units (1 mm). A short length
// that passes its check therefore cannot exceed an accepted maximum length, and ReadBack needs no
// comparison between the two fields.
constexpr int kShortestMaxStitch = 10;
constexpr int kLongestMaxStitch = 127;

int Read(const SettingsProfile& profile, const FilterSetting& setting)
{
    return profile.GetInt(ProfileSection::kOptions, setting.key, setting.defaultValue);
}

void Write(SettingsProfile& profile, const FilterSetting& setting, int value)
{
    profile.WriteInt(ProfileSection::kOptions, setting.key, value);
}

QString LengthText(double value)
{
    return QString::fromStdString(FormatGeneral(value));
}

/// The number in the field when it lies between the limits; otherwise the range is told, the field is focused
/// and nothing is answered.
std::optional<double> CheckedNumber(QLineEdit& field, double lowest, double highest, bool whole = false)
{
    // Text that is not a number gives an empty optional and ends in the same message as a number
    // out of range.
    const std::optional<double> value = ParseNumber(field.text().trimmed().toStdString());
    // Both limits are inclusive. With `whole` set, 3 passes because it equals its floor, while 3.5
    // is compared with 3 and refused.
    if (value && *value >= lowest && *value <= highest && (!whole || *value == std::floor(*value)))
        return value;
    CurrentPrompts().Tell(
        "Please enter a number between " + FormatGeneral(lowest) + " and " + FormatGeneral(highest) + ".",
        PromptIcon::Warning);
    // Focus and selection put the user back at the refused text, where the next key replaces it.
    field.setFocus();
    field.selectAll();
    return std::nullopt;
}

} // namespace

// Both references are kept for Store and for the unit text, so the profile and the units must
// outlive the dialog.
CDesignFilterDlg::CDesignFilterDlg(SettingsProfile& profile, const CMeasurements& units, QWidget* parent)
    : QDialog(parent), m_profile(profile), m_units(units)
{
    m_bAccumulateJumpStitches = Read(profile, kAccumulateJumps);
    m_bAccumulateShortStitches = Read(profile, kAccumulateShort);
    m_bDeleteSingleShortStitches = Read(profile, kDeleteSingleShort);
    m_nShortStitchCount = Read(profile, kShortCount);
    m_bOptimizeLocks = Read(profile, kOptimizeLocks);
    // The values and their limits go through the same conversion, so ReadBack can compare what was
    // typed with the limits directly in the user's unit.
    const auto toUnit = [&units](int points) { return units.FromPoints(PV_STITCH_LEN, points, nullptr, false); };
    m_dShortStitchLength = toUnit(Read(profile, kShortLength));
    m_dMaxStitchLength = toUnit(Read(profile, kMaxLength));
    m_shortLengthLimit = toUnit(kLongestShortStitch);
    m_maxLengthLowest = toUnit(kShortestMaxStitch);
    m_maxLengthHighest = toUnit(kLongestMaxStitch);
    // Has to come last, because the controls take their first contents from the members set above.
    BuildControls();
}

void CDesignFilterDlg::BuildControls()
{
    setWindowTitle("Design Filter");
    auto* group = new QGroupBox(" Stitch Filter", this);
    m_accumulateJump = new QCheckBox("Accumulate Jump Stitches", group);
    m_accumulateShort = new QCheckBox("Accumulate Short Stitches", group);
    m_deleteSingle = new QCheckBox("Delete Single Short Stitches", group);
    m_optimizeLocks = new QCheckBox("Optimize Locks", group);
    m_count = new QLineEdit(QString::number(m_nShortStitchCount), group);
    m_shortLength = new QLineEdit(LengthText(m_dShortStitchLength), group);
    m_maxLength = new QLineEdit(LengthText(m_dMaxStitchLength), group);
    const QString unit = QString::fromStdString(m_units.GetUnitsText(m_units.GetUnits(PV_STITCH_LEN)));
    m_shortUnit = new QLabel(unit, group);
    m_maxUnit = new QLabel(unit, group);
    // The flags are whole numbers in the profile; whatever is not 0 counts as checked, and
    // ReadBack turns it into exactly 1.
    m_accumulateJump->setChecked(m_bAccumulateJumpStitches != 0);
    m_accumulateShort->setChecked(m_bAccumulateShortStitches != 0);
    m_deleteSingle->setChecked(m_bDeleteSingleShortStitches != 0);
    m_optimizeLocks->setChecked(m_bOptimizeLocks != 0);

    auto* grid = new QGridLayout(group);
    grid->addWidget(m_accumulateJump, 0, 0, 1, 4);
    grid->addWidget(m_accumulateShort, 1, 0, 1, 4);
    grid->addWidget(new QLabel("After", group), 2, 0);
    grid->addWidget(m_count, 2, 1);
    grid->addWidget(new QLabel("Short Stitches", group), 2, 2, 1, 2);
    grid->addWidget(m_deleteSingle, 3, 0, 1, 4);
    grid->addWidget(new QLabel("Short Stitch Length", group), 4, 0, 1, 2);
    grid->addWidget(m_shortLength, 4, 2);
    grid->addWidget(m_shortUnit, 4, 3);
    grid->addWidget(new QLabel("Max. Stitch Length", group), 5, 0, 1, 2);
    grid->addWidget(m_maxLength, 5, 2);
    grid->addWidget(m_maxUnit, 5, 3);
    grid->addWidget(m_optimizeLocks, 6, 0, 1, 4);

    m_filterNow = new QPushButton("Filter And Adjust Now", this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // A button with the action role does not make the box emit accepted or rejected, so it needs
    // the connection of its own below.
    buttons->addButton(m_filterNow, QDialogButtonBox::ActionRole);
    // accept is virtual, so OK runs this class's override with its checks and not the plain
    // QDialog version.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_filterNow, &QPushButton::clicked, this, [this] {
        if (ReadBack())
            Store(kFilterAndAdjustNow);
    });
    // Connected after the boxes got their first state; the call at the end of this method sets the
    // matching enabling once.
    connect(m_accumulateShort, &QCheckBox::toggled, this, &CDesignFilterDlg::ApplyEnabling);
    connect(m_deleteSingle, &QCheckBox::toggled, this, &CDesignFilterDlg::ApplyEnabling);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    ApplyEnabling();
}

void CDesignFilterDlg::showEvent(QShowEvent* event)
{
    // The caller may allow "Filter And Adjust Now" after building the dialog.
    ApplyEnabling();
    m_bInitialized = true;
    QDialog::showEvent(event);
}

// The short length matters to both accumulating and deleting short stitches, so either box enables
// it, while the count belongs to accumulating alone. A disabled field keeps its text, and ReadBack
// still reads it.
void CDesignFilterDlg::ApplyEnabling()
{
    const bool accumulate = m_accumulateShort->isChecked();
    m_shortLength->setEnabled(accumulate || m_deleteSingle->isChecked());
    m_count->setEnabled(accumulate);
    m_filterNow->setEnabled(m_bAllowFilterNow);
}

// Checks all three numbers before touching a member, so a refused value leaves the members as they
// were. The checks stop at the first failure, which gives one message at a time.
bool CDesignFilterDlg::ReadBack()
{
    const std::optional<double> count = CheckedNumber(*m_count, 0, kMaxShortCount, true);
    if (!count)
        return false;
    const std::optional<double> shortLength = CheckedNumber(*m_shortLength, 0.0, m_shortLengthLimit);
    if (!shortLength)
        return false;
    const std::optional<double> maxLength = CheckedNumber(*m_maxLength, m_maxLengthLowest, m_maxLengthHighest);
    if (!maxLength)
        return false;
    m_bAccumulateJumpStitches = m_accumulateJump->isChecked() ? 1 : 0;
    m_bAccumulateShortStitches = m_accumulateShort->isChecked() ? 1 : 0;
    m_bDeleteSingleShortStitches = m_deleteSingle->isChecked() ? 1 : 0;
    m_bOptimizeLocks = m_optimizeLocks->isChecked() ? 1 : 0;
    // The cast loses nothing: the check above let through only whole numbers from 0 to 20.
    m_nShortStitchCount = static_cast<int>(*count);
    m_dShortStitchLength = *shortLength;
    m_dMaxStitchLength = *maxLength;
    return true;
}

// Expects members just filled by ReadBack. The lengths are converted in place, so a second call
// without a new ReadBack would convert them twice. Afterwards the caller finds them in design
// units.
void CDesignFilterDlg::Store(int result)
{
    m_dShortStitchLength = m_units.ToPoints(PV_STITCH_LEN, m_dShortStitchLength);
    m_dMaxStitchLength = m_units.ToPoints(PV_STITCH_LEN, m_dMaxStitchLength);
    Write(m_profile, kAccumulateJumps, m_bAccumulateJumpStitches);
    Write(m_profile, kAccumulateShort, m_bAccumulateShortStitches);
    Write(m_profile, kDeleteSingleShort, m_bDeleteSingleShortStitches);
    Write(m_profile, kShortCount, m_nShortStitchCount);
    Write(m_profile, kShortLength, static_cast<int>(m_dShortStitchLength));
    Write(m_profile, kMaxLength, static_cast<int>(m_dMaxStitchLength));
    Write(m_profile, kOptimizeLocks, m_bOptimizeLocks);
    // Closes through done, because accept would enter the override again and read the fields a
    // second time. The result tells the caller of exec which button ended the dialog.
    done(result);
}

// When a field is refused the dialog stays open, since nothing here calls done.
void CDesignFilterDlg::accept()
{
    if (ReadBack())
        Store(QDialog::Accepted);
}

} // namespace corvantia
