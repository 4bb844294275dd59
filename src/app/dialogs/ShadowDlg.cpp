/*
 * Edits a private copy of ShadowChoices that the caller reads back through Choices. The
 * constructor builds the widgets, ShowStartState sets which of them are checked, enabled and
 * visible, and only then are the handlers connected. The handlers keep the dependent boxes in step
 * and clear editingExisting as soon as the stitch type, angle or offset is changed. On accept the
 * widget states are copied into the choices.
 */
#include "app/dialogs/ShadowDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr double kMostAngle = 360.0;
/// Offsets and overlaps in design units.
constexpr double kMostDistance = 10000.0;
constexpr int kDecimals = 2;

// The order matters: setValue clamps and rounds to the limits in force. With the spin box defaults
// of 0 to 99.99, an offset of 250 set before setRange would end up as 99.99.
QDoubleSpinBox* NumberEdit(double value, double low, double high, const char* suffix, QWidget* parent)
{
    auto* edit = new QDoubleSpinBox(parent);
    edit->setRange(low, high);
    edit->setDecimals(kDecimals);
    edit->setValue(value);
    edit->setSuffix(suffix);
    return edit;
}

} // namespace

CShadowDlg::CShadowDlg(const ShadowChoices& choices, QWidget* parent) : QDialog(parent), m_choices(choices)
{
    setWindowTitle(tr("Create Shadow"));
    m_addColorChange = new QCheckBox(tr("Add Color Change"), this);
    m_alternate = new QCheckBox(tr("Alternate Stitching"), this);
    m_angle = NumberEdit(choices.angle, -kMostAngle, kMostAngle, " deg.", this);
    m_offset = NumberEdit(choices.offset, 0.0, kMostDistance, " pts.", this);
    m_overlap = NumberEdit(choices.overlap, 0.0, kMostDistance, " pts.", this);
    m_stitchType = new QComboBox(this);
    // The row number is used directly as stitchType, so the order of these items must match
    // ShadowChoices::kSatin and kFill.
    m_stitchType->addItems({tr("Satin"), tr("Fill")});
    m_stitchTop = new QCheckBox(tr("Stitch Top"), this);

    auto* form = new QFormLayout;
    form->addRow(m_addColorChange);
    form->addRow(m_alternate);
    form->addRow(tr("Angle:"), m_angle);
    form->addRow(tr("Offset:"), m_offset);
    form->addRow(tr("Overlap:"), m_overlap);
    form->addRow(tr("Stitch Type:"), m_stitchType);
    form->addRow(m_stitchTop);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The state is shown before the signals are connected; otherwise setChecked would run the
    // toggle handlers and change enabled states halfway through the setup.
    ShowStartState();
    connect(m_alternate, &QCheckBox::toggled, this, &CShadowDlg::OnAlternateToggled);
    connect(m_stitchTop, &QCheckBox::toggled, this, &CShadowDlg::OnStitchTopToggled);
    // activated comes only from a choice by the user, not from setCurrentIndex.
    connect(m_stitchType, &QComboBox::activated, this, &CShadowDlg::OnStitchTypeChosen);
    connect(m_angle, &QDoubleSpinBox::valueChanged, this, &CShadowDlg::OnPlacementEdited);
    connect(m_offset, &QDoubleSpinBox::valueChanged, this, &CShadowDlg::OnPlacementEdited);
}

void CShadowDlg::ShowStartState()
{
    ShadowChoices& c = m_choices;
    // The choices are corrected before any widget reads them: alternate stitching exists only for
    // lettering, and a type that cannot be chosen is always fill.
    if (!c.letteringMode)
        c.alternate = 0;
    if (!c.stitchTypeChoosable)
        c.stitchType = ShadowChoices::kFill;
    m_addColorChange->setChecked(c.addColorChange != 0);
    m_alternate->setChecked(c.alternate != 0);
    m_stitchTop->setChecked(c.stitchTop != 0);
    m_stitchType->setCurrentIndex(c.stitchType);
    m_stitchType->setEnabled(c.stitchTypeChoosable != 0);
    m_addColorChange->setEnabled(c.stitchTop != 0);
    // For an existing shadow the top setting is fixed, and in lettering mode a colour change also
    // needs alternate stitching. These lines override the general rule set just above, so they
    // must come after it.
    if (c.editingExisting) {
        if (c.letteringMode)
            m_addColorChange->setEnabled(c.alternate && c.stitchTop);
        m_stitchTop->setEnabled(false);
    }
    if (c.letteringMode) {
        m_alternate->setEnabled(c.stitchTop != 0);
    } else {
        m_alternate->setEnabled(false);
        m_stitchTop->setEnabled(false);
    }
    m_alternate->setVisible(c.letteringMode && c.stitchType == ShadowChoices::kSatin);
}

void CShadowDlg::OnAlternateToggled(bool on)
{
    m_choices.alternate = on ? 1 : 0;
    // While alternate stitching is on, the top cannot be switched off; for an existing shadow it
    // stays locked either way.
    m_stitchTop->setEnabled(!m_choices.editingExisting && !on);
    if (m_choices.editingExisting && m_choices.letteringMode)
        m_addColorChange->setEnabled(on);
}

void CShadowDlg::OnStitchTopToggled(bool on)
{
    m_choices.stitchTop = on ? 1 : 0;
    // Alternate stitching depends on a stitched top. For an existing shadow the colour change
    // needs both: with alternate at 0 it stays disabled even when the top is switched on.
    m_alternate->setEnabled(on);
    if (m_choices.editingExisting)
        m_addColorChange->setEnabled(m_choices.alternate && on);
    else
        m_addColorChange->setEnabled(on);
}

void CShadowDlg::OnStitchTypeChosen(int row)
{
    m_choices.stitchType = row;
    // Choosing from the list counts as a change even if the same row is picked again.
    m_choices.editingExisting = 0;
    m_alternate->setVisible(row == ShadowChoices::kSatin && m_choices.letteringMode);
}

void CShadowDlg::OnPlacementEdited()
{
    m_choices.editingExisting = 0;
}

void CShadowDlg::accept()
{
    // Angle, offset and overlap reach the choices only here; after Cancel, Choices still holds the
    // starting numbers for them, though the handlers may already have changed other members.
    m_choices.addColorChange = m_addColorChange->isChecked() ? 1 : 0;
    m_choices.alternate = m_alternate->isChecked() ? 1 : 0;
    m_choices.stitchTop = m_stitchTop->isChecked() ? 1 : 0;
    m_choices.stitchType = m_stitchType->currentIndex();
    m_choices.angle = m_angle->value();
    m_choices.offset = m_offset->value();
    m_choices.overlap = m_overlap->value();
    QDialog::accept();
}

} // namespace corvantia
