/*
 * Shows a grid placement dialog around a CStepAndRepeat held by value: that object carries the
 * numbers, and the widgets edit them. UpdateData moves values between the two in either direction.
 * The constructor fills the widgets once Prepare has run, while Preview and OK read them back and
 * then build a fresh layout. Preview passes its layout to the view; OK passes its own to Apply.
 */
#include "app/dialogs/StepAndRepeatDlg.h"

#include "app/panels/classic/PageControls.h"
#include "app/view/Oru4View.h"
#include "document/pages/PageExchange.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvantia {

CStepAndRepeatDlg::CStepAndRepeatDlg(
    COru4Doc& document, COru4View* view, const std::optional<StepRepeatField>& field, QWidget* parent)
    : QDialog(parent), m_repeat(document), m_view(view)
{
    setWindowTitle(kCaption);
    const QString unit = QString::fromStdString(CurrentHost().Units().GetUnitsText(PV_DESIGN_SIZE));
    auto* layout = new QVBoxLayout(this);
    auto* modes = new QHBoxLayout;
    m_spacing = new QRadioButton("Spacing", this);
    m_centre = new QRadioButton("Center", this);
    modes->addWidget(m_spacing);
    modes->addWidget(m_centre);
    modes->addStretch();
    layout->addLayout(modes);

    auto* grid = new QGridLayout;
    // The edit pointer is taken by reference, so each call sets the member itself. All five rows
    // must be added before UpdateData, which dereferences those members.
    const auto addRow = [&](int row, const char* label, QLineEdit*& edit, bool withUnit) {
        edit = new QLineEdit(this);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(edit, row, 1);
        if (withUnit)
            grid->addWidget(new QLabel(unit, this), row, 2);
    };
    addRow(0, "Number of Columns:", m_columns, false);
    addRow(1, "Space Between Columns:", m_columnSpace, true);
    addRow(2, "Number of Rows:", m_rows, false);
    addRow(3, "Space Between Rows:", m_rowSpace, true);
    addRow(4, "Total designs on last row:", m_lastRow, false);
    layout->addLayout(grid);
    m_disableColorWrap = new QCheckBox("Disable Color Wrap", this);
    layout->addWidget(m_disableColorWrap);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_preview = buttons->addButton("Preview", QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    // QDialog::accept and reject are virtual, so these connections reach the overrides below.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_preview, &QPushButton::clicked, this, [this] { OnPreview(); });

    // Prepare comes before UpdateData so that the boxes open with the values it worked out for
    // this field.
    m_repeat.Prepare(field);
    UpdateData(false);
    m_columns->setFocus();
}

CStepAndRepeatDlg::~CStepAndRepeatDlg()
{
    // Covers a dialog destroyed without passing through accept or reject. The view is held by
    // plain pointer, so a non-null one must outlive the dialog.
    RemovePreview();
}

bool CStepAndRepeatDlg::UpdateData(bool save)
{
    if (!save) {
        ExchangeWholeNumber(*m_columns, false, m_repeat.columns);
        ExchangeWholeNumber(*m_rows, false, m_repeat.rows);
        ExchangeWholeNumber(*m_lastRow, false, m_repeat.lastRowCount);
        ExchangeNumber(*m_columnSpace, false, m_repeat.columnSpace, PageMixed::kDouble);
        ExchangeNumber(*m_rowSpace, false, m_repeat.rowSpace, PageMixed::kDouble);
        m_disableColorWrap->setChecked(m_repeat.disableColorWrap);
        (m_repeat.spacingMode == CStepAndRepeat::kCentreSpacing ? m_centre : m_spacing)->setChecked(true);
        return true;
    }
    // Blank boxes count as 0.
    const auto whole = [](QLineEdit& edit, int& value) {
        // Reading into a copy leaves the member unchanged when the text is no number.
        int typed = value;
        if (!ExchangeWholeNumber(edit, true, typed))
            return false;
        value = typed == PageMixed::kInt ? 0 : typed;
        return true;
    };
    const auto number = [](QLineEdit& edit, double& value) {
        double typed = value;
        if (!ExchangeNumber(edit, true, typed, PageMixed::kDouble))
            return false;
        value = typed == PageMixed::kDouble ? 0.0 : typed;
        return true;
    };
    CStepAndRepeat& r = m_repeat;
    // Reading stops at the first bad box, and the values before it are already stored. With a bad
    // row count, the columns and their spacing are new, while the row spacing, last row, check box
    // and mode keep their old values.
    if (!whole(*m_columns, r.columns) || !number(*m_columnSpace, r.columnSpace) || !whole(*m_rows, r.rows)
        || !number(*m_rowSpace, r.rowSpace) || !whole(*m_lastRow, r.lastRowCount))
        return false;
    r.disableColorWrap = m_disableColorWrap->isChecked();
    r.spacingMode = m_centre->isChecked() ? CStepAndRepeat::kCentreSpacing : CStepAndRepeat::kGapSpacing;
    return true;
}

void CStepAndRepeatDlg::OnPreview()
{
    // The boxes are read first, so m_repeat is updated even when there is no view.
    if (!UpdateData(true) || !m_view)
        return;
    StepRepeatLayout layout = m_repeat.BuildLayout();
    layout.preview = true;
    m_view->SetStepRepeatPreview(layout);
}

void CStepAndRepeatDlg::RemovePreview()
{
    if (m_view)
        m_view->SetStepRepeatPreview(std::nullopt);
}

void CStepAndRepeatDlg::accept()
{
    // The preview goes before the boxes are checked, so after a bad number the dialog stays open
    // without it.
    RemovePreview();
    if (!UpdateData(true))
        return;
    // The layout is rebuilt from the boxes, so OK does not depend on an earlier Preview.
    m_repeat.Apply(m_repeat.BuildLayout());
    QDialog::accept();
}

void CStepAndRepeatDlg::reject()
{
    RemovePreview();
    QDialog::reject();
}

} // namespace corvantia
