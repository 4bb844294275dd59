/*
 * Shows the sequencing switches of a profile and writes them back when the dialog is accepted. The
 * constructor fills the controls from the stored settings, the getters read the controls rather
 * than the profile, and done() stores what the getters report. The profile is held by reference,
 * so it must outlive the dialog. The colour count is not stored; the caller asks for it through
 * NumberOfColors.
 */
#include "app/dialogs/AutoSequenceDlg.h"

#include "platform/numbers/NumberText.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/startup/FileSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace corvantia {

namespace {

/// The most thread colours a design can be reduced to.
constexpr int kMostColours = 255;

// Any stored value other than 0 counts as on. The box belongs to the parent, which deletes it.
QCheckBox* Switch(const char* text, const SettingsProfile& profile, const FileSetting& setting, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setChecked(ReadFileSetting(profile, setting) != 0);
    return box;
}

} // namespace

CAutoSequenceDlg::CAutoSequenceDlg(SettingsProfile& profile, int colours, QWidget* parent)
    : QDialog(parent), m_profile(profile)
{
    setWindowTitle("Auto-Sequence");
    m_entryExit = Switch("Auto-Entry Exit", profile, FileSettings::kAutoEntryExit, this);
    m_minimizeJumps = Switch("Minimize Jumps", profile, FileSettings::kMinimizeJumps, this);
    m_minimizeColours = Switch("Minimize Color Changes", profile, FileSettings::kMinimizeColorChanges, this);
    m_travelWalks = Switch("Generate Travel Walks", profile, FileSettings::kGenerateWalks, this);
    m_colours = new QSpinBox(this);
    m_colours->setRange(1, kMostColours);
    // The range must be set first, because a new spin box stops at 99 and would cut a count of
    // 120. With the range in place 300 becomes 255, and a count of 0 or less becomes 1, a valid
    // value for the hidden box.
    m_colours->setValue(std::max(colours, 1));
    m_coloursLabel = new QLabel("Number of Colors:", this);
    const double threshold = ReadFileSetting(profile, FileSettings::kGenWalkThreshold);
    m_threshold = new QLineEdit(QString::fromStdString(FormatGeneral(threshold)), this);

    auto* form = new QFormLayout;
    form->addRow(m_entryExit);
    form->addRow(m_minimizeJumps);
    form->addRow(m_minimizeColours);
    form->addRow(m_travelWalks);
    form->addRow("Travel Threshold:", m_threshold);
    form->addRow(m_coloursLabel, m_colours);
    // Disabling matters as much as hiding: NumberOfColors tests the enabled state and returns 0
    // for "no count asked for".
    if (colours <= 0) {
        m_colours->setEnabled(false);
        m_colours->hide();
        m_coloursLabel->hide();
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool CAutoSequenceDlg::AutoEntryExit() const
{
    return m_entryExit->isChecked();
}

bool CAutoSequenceDlg::MinimizeJumps() const
{
    return m_minimizeJumps->isChecked();
}

bool CAutoSequenceDlg::MinimizeColorChanges() const
{
    return m_minimizeColours->isChecked();
}

bool CAutoSequenceDlg::GenerateTravelWalks() const
{
    return m_travelWalks->isChecked();
}

int CAutoSequenceDlg::NumberOfColors() const
{
    return m_colours->isEnabled() ? m_colours->value() : 0;
}

// Leaves the caller's variable untouched when it returns false. Blanks around the number are
// allowed; an infinity or a NaN is refused like text.
bool CAutoSequenceDlg::TravelThreshold(double& threshold) const
{
    const std::optional<double> value = ParseNumber(m_threshold->text().trimmed().toStdString());
    if (!value || !std::isfinite(*value))
        return false;
    threshold = *value;
    return true;
}

// Both accept() and reject() of QDialog end here, so one override covers OK, Cancel and Escape.
void CAutoSequenceDlg::done(int result)
{
    // Cancel leaves the stored switches as they were.
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    // A threshold that is no number keeps the dialog open, as the data exchange of a number field does.
    double threshold = 0.0;
    // Checked before the first write, so a refused threshold leaves none of the switches stored.
    if (!TravelThreshold(threshold)) {
        m_threshold->setFocus();
        m_threshold->selectAll();
        return;
    }
    WriteFileSetting(m_profile, FileSettings::kAutoEntryExit, AutoEntryExit() ? 1 : 0);
    WriteFileSetting(m_profile, FileSettings::kMinimizeJumps, MinimizeJumps() ? 1 : 0);
    WriteFileSetting(m_profile, FileSettings::kMinimizeColorChanges, MinimizeColorChanges() ? 1 : 0);
    WriteFileSetting(m_profile, FileSettings::kGenerateWalks, GenerateTravelWalks() ? 1 : 0);
    // The profile keeps whole points, cut towards zero: 2.9 is stored as 2. TravelThreshold still
    // gives the caller 2.9 from the box.
    WriteFileSetting(m_profile, FileSettings::kGenWalkThreshold, static_cast<int>(std::trunc(threshold)));
    QDialog::done(result);
}

} // namespace corvantia
