/*
 * Edits a table of pull compensation by column width, with a percentage and an amount for X and Y
 * in each row. The record holds the values in points, while the fields show lengths in the user's
 * unit; WriteTable and ReadTable convert between them. Choosing a preset loads its table, and
 * leaving a width field reads the whole table, puts the widths in order and writes it back. Two
 * locks keep the Y fields equal to the X fields while typing. Accepting reads the table a last
 * time, records the locks as link flags and stores the chosen preset.
 */
#include "app/panels/classic/AdvColWidthDlg.h"

#include "app/panels/classic/PageControls.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cfloat>

namespace corvantia {

namespace {

constexpr double kDisplayScale = 10.0;

double ToDisplay(double points)
{
    // The factor goes in before the conversion and comes out after it, so it cancels for a
    // proportional conversion and matters only where FromPoints is not proportional, for example
    // if it rounds.
    return CurrentHost().Units().FromPoints(PV_COLUMN_WIDTH, kDisplayScale * points, nullptr, false) / kDisplayScale;
}

double ToPoints(double display)
{
    return CurrentHost().Units().ToPoints(PV_COLUMN_WIDTH, display);
}

/// The value of a row's column in the record.
double& Cell(CAdvColWidthParams::Row& row, int column)
{
    // The reference lets ReadTable write through the same lookup that WriteTable reads with. A
    // column not named here yields the Y amount.
    switch (column) {
    case CAdvColWidthDlg::kWidth:
        return row.width;
    case CAdvColWidthDlg::kPercentX:
        return row.percentX;
    case CAdvColWidthDlg::kPercentY:
        return row.percentY;
    case CAdvColWidthDlg::kAmountX:
        return row.amountX;
    default:
        return row.amountY;
    }
}

// Tells the columns that need unit conversion from the percentages, which are shown as they are.
bool IsLength(int column)
{
    return column == CAdvColWidthDlg::kWidth || column == CAdvColWidthDlg::kAmountX
        || column == CAdvColWidthDlg::kAmountY;
}

} // namespace

CAdvColWidthDlg::CAdvColWidthDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Variable Pull Compensation");
    const QString unit = QString::fromStdString(CurrentHost().Units().GetUnitsText(PV_COLUMN_WIDTH));
    m_presets = new QComboBox(this);
    for (const char* name : kPresetNames)
        m_presets->addItem(name);
    connect(m_presets, &QComboBox::activated, this, [this](int index) { OnPresetChosen(index); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Pull Compensation"), 0, 1, 1, 4, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QString("Column Width(%1)").arg(unit)), 1, 0);
    grid->addWidget(new QLabel("Percent(%)"), 1, 1, 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QString("(%1)").arg(unit)), 1, 3, 1, 2, Qt::AlignHCenter);
    const char* axes[] = {"", "X", "Y", "X", "Y"};
    for (int column = kPercentX; column < kColumns; ++column)
        grid->addWidget(new QLabel(axes[column]), 2, column, Qt::AlignHCenter);
    // The table starts below three heading rows, hence row + 3. Widths are handled when editing
    // ends, because reordering them at each keystroke would disturb typing; the other cells are
    // mirrored as they are typed.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            auto* edit = new QLineEdit(this);
            edit->setMaximumWidth(80);
            m_edits[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = edit;
            grid->addWidget(edit, row + 3, column);
            if (column == kWidth)
                connect(edit, &QLineEdit::editingFinished, this, [this] { OnWidthLeft(); });
            else
                connect(edit, &QLineEdit::textEdited, this,
                    [this, row, column] { OnTwinEdited(row, static_cast<Column>(column)); });
        }
    m_percentLock = new QCheckBox("Lock X/Y", this);
    m_amountLock = new QCheckBox("Lock X/Y", this);
    grid->addWidget(m_percentLock, kRows + 3, 1, 1, 2);
    grid->addWidget(m_amountLock, kRows + 3, 3, 1, 2);
    connect(m_percentLock, &QCheckBox::clicked, this, [this](bool on) { OnLockToggled(true, on); });
    connect(m_amountLock, &QCheckBox::clicked, this, [this](bool on) { OnLockToggled(false, on); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_presets);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Passing the dialog's own record only assigns its fields to themselves; the purpose is to
    // fill the table and turn both locks on.
    SetRecord(m_record, true, true);
}

QLineEdit& CAdvColWidthDlg::Edit(int row, Column column) const
{
    return *m_edits[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void CAdvColWidthDlg::SetRecord(const CAdvColWidthParams& record, bool lockPercents, bool lockAmounts)
{
    // The record must be in place first, as EnableTable reads the preset and WriteTable the table
    // and the locks. The locks come from the caller and are not derived from the link flags.
    m_record.m_nPreset = record.m_nPreset;
    m_record.m_nLinkFlags = record.m_nLinkFlags;
    m_record.m_dAdvValue = record.m_dAdvValue;
    m_record.m_widthTable = record.m_widthTable;
    m_lockPercents = lockPercents;
    m_lockAmounts = lockAmounts;
    // Does not emit activated, so OnPresetChosen does not replace the table just set.
    m_presets->setCurrentIndex(m_record.m_nPreset);
    EnableTable();
    WriteTable();
}

void CAdvColWidthDlg::EnableTable()
{
    // Preset 0 makes the table read-only, though its values stay visible.
    const bool enabled = m_record.m_nPreset != 0;
    for (auto& row : m_edits)
        for (QLineEdit* edit : row)
            edit->setEnabled(enabled);
    m_percentLock->setEnabled(enabled);
    m_amountLock->setEnabled(enabled);
}

void CAdvColWidthDlg::WriteTable()
{
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            double value = Cell(m_record.m_widthTable[static_cast<std::size_t>(row)], column);
            if (IsLength(column))
                value = ToDisplay(value);
            ExchangeNumber(Edit(row, static_cast<Column>(column)), false, value, DBL_MAX);
        }
    // setChecked does not emit clicked, so OnLockToggled does not run and the Y values just
    // written are not overwritten by X.
    m_percentLock->setChecked(m_lockPercents);
    m_amountLock->setChecked(m_lockAmounts);
}

bool CAdvColWidthDlg::ReadTable()
{
    // The rows are collected in a copy, so one unreadable cell leaves the whole record as it was.
    CAdvColWidthParams::Row rows[kRows];
    for (int row = 0; row < kRows; ++row) {
        rows[row] = m_record.m_widthTable[static_cast<std::size_t>(row)];
        for (int column = 0; column < kColumns; ++column) {
            double& cell = Cell(rows[row], column);
            double value = IsLength(column) ? ToDisplay(cell) : cell;
            if (!ExchangeNumber(Edit(row, static_cast<Column>(column)), true, value, DBL_MAX))
                return false;
            // DBL_MAX marks a cell without a value of its own; the record then keeps what it had.
            if (value != DBL_MAX)
                cell = IsLength(column) ? ToPoints(value) : value;
        }
    }
    std::copy(std::begin(rows), std::end(rows), m_record.m_widthTable.begin());
    return true;
}

void CAdvColWidthDlg::OnPresetChosen(int index)
{
    // The signal also comes when the current entry is picked again; returning here keeps the
    // user's edits from being reloaded over.
    if (index == m_record.m_nPreset)
        return;
    m_record.m_nPreset = index;
    EnableTable();
    if (index > 0) {
        m_record.SetPreset(index, true);
        // Set again after SetPreset so that the record names the chosen preset whatever that call
        // leaves there. The locks then follow the loaded table, while index 0 keeps the table and
        // the locks as they are.
        m_record.m_nPreset = index;
        m_lockPercents = m_record.PercentsLinked();
        m_lockAmounts = m_record.AmountsLinked();
    }
    WriteTable();
}

void CAdvColWidthDlg::OnTwinEdited(int row, Column column)
{
    const bool percent = column == kPercentX || column == kPercentY;
    if (!(percent ? m_percentLock : m_amountLock)->isChecked())
        return;
    // The twin is the other axis of the same kind: typing in the X percentage fills the Y
    // percentage of that row, and the reverse. The text is copied, not the number, so half-typed
    // input is mirrored too.
    const Column twin = column == kPercentX ? kPercentY
        : column == kPercentY               ? kPercentX
        : column == kAmountX                ? kAmountY
                                            : kAmountX;
    QLineEdit& other = Edit(row, twin);
    // setText does not emit textEdited, so the two fields cannot call each other in turn.
    if (other.text() != Edit(row, column).text())
        other.setText(Edit(row, column).text());
}

void CAdvColWidthDlg::OnLockToggled(bool percents, bool on)
{
    (percents ? m_lockPercents : m_lockAmounts) = on;
    // Releasing a lock leaves the fields alone; setting it copies X over Y in every row, and the
    // previous Y texts are lost.
    if (!on)
        return;
    const Column x = percents ? kPercentX : kAmountX;
    const Column y = percents ? kPercentY : kAmountY;
    for (int row = 0; row < kRows; ++row)
        Edit(row, y).setText(Edit(row, x).text());
}

void CAdvColWidthDlg::OnWidthLeft()
{
    if (!ReadTable())
        return;
    // The widths never fall from one row to the next.
    for (int row = 1; row < kRows; ++row) {
        const double previous = m_record.m_widthTable[static_cast<std::size_t>(row - 1)].width;
        double& width = m_record.m_widthTable[static_cast<std::size_t>(row)].width;
        // The previous row has already been raised, so the largest width so far carries down: 2,
        // 5, 3, 4 becomes 2, 5, 5, 5.
        width = std::max(width, previous);
    }
    // This also resets the lock boxes from m_lockPercents and m_lockAmounts, which is why
    // OnLockToggled must keep both up to date.
    WriteTable();
}

void CAdvColWidthDlg::accept()
{
    // An unreadable cell keeps the dialog open.
    if (!ReadTable())
        return;
    m_lockPercents = m_percentLock->isChecked();
    m_lockAmounts = m_amountLock->isChecked();
    // A flag means that Y is set apart from X, so two locks give 0 and a lock on the percentages
    // alone leaves only kAmountYApart. The flags must be in the record before StorePreset runs;
    // preset 0 is not stored.
    m_record.m_nLinkFlags = (m_lockPercents ? 0 : CAdvColWidthParams::kPercentYApart)
        | (m_lockAmounts ? 0 : CAdvColWidthParams::kAmountYApart);
    if (m_record.m_nPreset >= 1)
        m_record.StorePreset(m_record.m_nPreset);
    QDialog::accept();
}

} // namespace corvantia
