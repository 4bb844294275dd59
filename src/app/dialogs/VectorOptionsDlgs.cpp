/*
 * Loads, edits and stores the choices of three dialogs. The options dialog copies settings into
 * its public members, then into its widgets; TakeValues runs the opposite way and accept writes
 * the members to the profile. The overlap dialog converts between stored points and display units
 * at both ends. The paste dialog leaves the profile alone: its caller presets m_choice and reads
 * it back after OK. All three share one button box helper, whose OK signal ends in each class's
 * own accept.
 */
#include "app/dialogs/VectorOptionsDlgs.h"

#include "app/dialogs/AutoSequenceDlg.h"
#include "platform/host/Host.h"
#include "platform/numbers/NumberText.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/startup/FileSettings.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// The measurement kind the subtract overlap is shown in.
constexpr int kOverlapKind = PV_STITCH_LEN;

// Any non-zero setting ticks the box. TakeValues reads the box back as 1 or 0, so a stored 5 would
// be written back as 1.
QCheckBox* Switch(const char* text, int value, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setChecked(value != 0);
    return box;
}

// QDialog::accept is virtual, so connecting to the base method still runs the override of the
// dialog passed in. That is where values are checked and stored before the window closes.
QDialogButtonBox* OkCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

CVectorOptionsDlg::CVectorOptionsDlg(SettingsProfile& profile, QWidget* parent) : QDialog(parent), m_profile(profile)
{
    setWindowTitle("Vector Import/Export Options");
    m_autoSequence = ReadFileSetting(profile, FileSettings::kAutoSequence);
    m_breakVectors = ReadFileSetting(profile, FileSettings::kBreakVectors);
    // The stored mode is the list index less one. A stored 1 becomes 2, Medium, unless 1 is the
    // setting's default, because the default value is always read as Bezier.
    const int curve = ReadFileSetting(profile, FileSettings::kCurveSmooth);
    m_curveImport = curve == FileSettings::kCurveSmooth.defaultValue ? kBezier : curve + 1;
    m_colourSpace = ReadFileSetting(profile, FileSettings::kEpsColorSpace);
    m_addEmbroidery = ReadFileSetting(profile, FileSettings::kEpsAddEmbroidery);
    m_emfClipboard = ReadFileSetting(profile, FileSettings::kEmfClipboard);
    m_aicbClipboard = ReadFileSetting(profile, FileSettings::kAicbClipboard);

    m_autoSequenceBox = Switch("Auto-Sequence", m_autoSequence, this);
    m_sequenceOptions = new QPushButton("Options...", this);
    m_breakVectorsBox = Switch("Convert To Vector Objects", m_breakVectors, this);
    m_curveList = new QComboBox(this);
    m_curveList->addItems({"Bezier", "Oru (Low)", "Oru (Medium)", "Oru (High)"});
    // The clamp keeps the index valid when the profile holds a mode outside the list: a stored 7
    // gives 8 and selects index 3. Only the list is clamped here; the member follows at the next
    // TakeValues.
    m_curveList->setCurrentIndex(std::clamp(m_curveImport, static_cast<int>(kBezier), static_cast<int>(kHigh)));
    m_curveLabel = new QLabel("Curve Import:", this);
    m_colourSpaceList = new QComboBox(this);
    m_colourSpaceList->addItems({"CMYK", "RGB"});
    // The items are added in ColourSpace order, so an index is also the enum value. Any stored
    // number other than kRgb shows as CMYK.
    m_colourSpaceList->setCurrentIndex(m_colourSpace == kRgb ? kRgb : kCmyk);
    m_addEmbroideryBox = Switch("Add Embroidery Data (EPS only)", m_addEmbroidery, this);
    m_emfBox = Switch("Place EMF on clipboard", m_emfClipboard, this);
    m_aicbBox = Switch("Place AICB(eps) on clipboard", m_aicbClipboard, this);

    auto* form = new QFormLayout;
    form->addRow(m_autoSequenceBox, m_sequenceOptions);
    form->addRow(m_breakVectorsBox);
    form->addRow(m_curveLabel, m_curveList);
    form->addRow("Color Space:", m_colourSpaceList);
    form->addRow(m_addEmbroideryBox);
    form->addRow(m_emfBox);
    form->addRow(m_aicbBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(*this));

    // Curves are imported as they are drawn; the mode stays stored but is not offered.
    m_curveList->hide();
    m_curveLabel->hide();
    // The toggled signal is connected below, after the box got its state, so the first state of
    // the button has to be set by hand.
    m_sequenceOptions->setEnabled(m_autoSequence != 0);
    m_sequenceOptions->setVisible(m_autoSequence != 0);
    // A toggle refreshes all the public members, not just this switch, so they match the widgets
    // while the dialog is open. Nothing reaches the profile before accept.
    connect(m_autoSequenceBox, &QCheckBox::toggled, this, [this](bool on) {
        TakeValues();
        m_sequenceOptions->setEnabled(on);
        m_sequenceOptions->setVisible(on);
    });
    connect(m_sequenceOptions, &QPushButton::clicked, this, &CVectorOptionsDlg::ShowSequenceOptions);
}

// The curve index comes from the hidden list, which still holds the mode loaded by the
// constructor. Removing that list would lose the stored mode at the next OK.
void CVectorOptionsDlg::TakeValues()
{
    m_autoSequence = m_autoSequenceBox->isChecked() ? 1 : 0;
    m_breakVectors = m_breakVectorsBox->isChecked() ? 1 : 0;
    m_curveImport = m_curveList->currentIndex();
    m_colourSpace = m_colourSpaceList->currentIndex();
    m_addEmbroidery = m_addEmbroideryBox->isChecked() ? 1 : 0;
    m_emfClipboard = m_emfBox->isChecked() ? 1 : 0;
    m_aicbClipboard = m_aicbBox->isChecked() ? 1 : 0;
}

// The nested dialog works on the same profile and blocks until it is closed. Its result is not
// looked at, so the members here stay as they are either way.
void CVectorOptionsDlg::ShowSequenceOptions()
{
    CAutoSequenceDlg dialog(m_profile, 0, this);
    dialog.exec();
}

// TakeValues must come first, since boxes other than Auto-Sequence do not update their members
// when clicked.
void CVectorOptionsDlg::accept()
{
    TakeValues();
    WriteFileSetting(m_profile, FileSettings::kAutoSequence, m_autoSequence);
    WriteFileSetting(m_profile, FileSettings::kBreakVectors, m_breakVectors);
    // Reverses the shift made on loading: Bezier, index 0, is stored as -1 and High, index 3, as
    // 2.
    WriteFileSetting(m_profile, FileSettings::kCurveSmooth, m_curveImport - 1);
    WriteFileSetting(m_profile, FileSettings::kAicbClipboard, m_aicbClipboard);
    WriteFileSetting(m_profile, FileSettings::kEmfClipboard, m_emfClipboard);
    WriteFileSetting(m_profile, FileSettings::kEpsColorSpace, m_colourSpace);
    WriteFileSetting(m_profile, FileSettings::kEpsAddEmbroidery, m_addEmbroidery);
    QDialog::accept();
}

// The profile keeps points whatever unit is displayed. Stored text that does not parse counts as 0
// points, so the edit still opens with a number.
CVectorSubDlg::CVectorSubDlg(SettingsProfile& profile, QWidget* parent) : QDialog(parent), m_profile(profile)
{
    setWindowTitle("Subtract Properties");
    const std::string stored = profile.GetString(ProfileSection::kSettings, kOverlapKey, "0");
    const double points = ParseNumber(stored).value_or(0.0);
    const CMeasurements& units = CurrentHost().Units();
    const double shown = units.FromPoints(kOverlapKind, points, nullptr, false);
    m_overlap = new QLineEdit(QString::fromStdString(FormatGeneral(shown)), this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Overlap:", this));
    row->addWidget(m_overlap);
    row->addWidget(new QLabel(QString::fromStdString(units.GetUnitsText(kOverlapKind)), this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(OkCancel(*this));
}

QString CVectorSubDlg::OverlapText() const
{
    return m_overlap->text();
}

void CVectorSubDlg::accept()
{
    const std::optional<double> shown = ParseNumber(m_overlap->text().trimmed().toStdString());
    // An infinite or NaN value is refused like missing text. The return skips QDialog::accept, and
    // the selected text lets the user type straight over it.
    if (!shown || !std::isfinite(*shown)) {
        m_overlap->setFocus();
        m_overlap->selectAll();
        return;
    }
    // The edit is read in display units, so it has to be converted before writing; the constructor
    // expects points under this key.
    const double points = CurrentHost().Units().ToPoints(kOverlapKind, *shown);
    m_profile.WriteString(ProfileSection::kSettings, kOverlapKey, FormatGeneral(points));
    QDialog::accept();
}

// Neither radio button is checked here, because the caller may still change m_choice before the
// dialog is shown.
CVectorWarnDlg::CVectorWarnDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Pasting Vector");
    auto* text = new QLabel("It has been detected that you have modified outlines on the clipboard from a vector "
                            "program.  What would you like to do?",
        this);
    text->setWordWrap(true);
    m_add = new QRadioButton("Add To New Design", this);
    m_merge = new QRadioButton("Merge Modified Outlines", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_add);
    layout->addWidget(m_merge);
    layout->addWidget(OkCancel(*this));
}

// Applies m_choice at each show. Both buttons have the same parent, so Qt makes them exclusive and
// checking one clears the other.
void CVectorWarnDlg::showEvent(QShowEvent* event)
{
    (m_choice == kMergeModifiedOutlines ? m_merge : m_add)->setChecked(true);
    QDialog::showEvent(event);
}

// Only OK updates m_choice. After Cancel it still holds the preset value, so the caller has to
// look at the dialog result as well.
void CVectorWarnDlg::accept()
{
    m_choice = m_merge->isChecked() ? kMergeModifiedOutlines : kAddToNewDesign;
    QDialog::accept();
}

} // namespace corvantia
