/*
 * Implements two small modal dialogs that edit copies of column settings, which the caller fetches
 * after OK. The density table lives in m_values, and its edits only mirror it: typing goes through
 * OnEdited, leaving an edit through OnLeft, the arrows through Step. The short stitch dialog
 * instead reads its single edit when OK is pressed. In both, accept keeps the dialog open while a
 * check fails.
 */
#include "app/panels/classic/ColumnDialogs.h"

#include "app/panels/classic/PageControls.h"
#include "document/pages/PageExchange.h"
#include "platform/numbers/NumberText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cfloat>
#include <string>
#include <string_view>

namespace corvantia {

namespace {

constexpr const char* kRowLabels[] = {"10:", "20:", "30:", "40:", "50:", "60:", "70:", "80:", "90:", "100+:"};
/// Only so many characters of a density edit count.
constexpr int kReadCharacters = 11;
constexpr int kShownDecimals = 1;

/// The number at the start of the text, 0 when it holds none.
double LeadingNumber(const QString& text)
{
    // Takes the longest run of number characters, then shortens it from the end until ParseNumber
    // accepts it. From "3.5 pts" the run stops at the blank and gives 3.5. Callers treat the
    // result 0 as nothing usable typed.
    const std::string start = text.left(kReadCharacters).trimmed().toStdString();
    std::size_t length = 0;
    while (length < start.size() && std::string_view("+-.0123456789").find(start[length]) != std::string_view::npos)
        ++length;
    for (; length > 0; --length)
        if (const auto number = ParseNumber(std::string_view(start).substr(0, length)))
            return *number;
    return 0.0;
}

} // namespace

CAutoDensDialog::CAutoDensDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Auto Density");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Column Width (pts)"), 0, 0);
    grid->addWidget(new QLabel("Density"), 0, 1);
    for (int row = 0; row < kRows; ++row) {
        auto* edit = new QLineEdit(this);
        m_edits[static_cast<std::size_t>(row)] = edit;
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        grid->addWidget(new QLabel(kRowLabels[row]), row + 1, 0);
        grid->addWidget(edit, row + 1, 1);
        grid->addWidget(up, row + 1, 2);
        grid->addWidget(down, row + 1, 3);
        connect(up, &QToolButton::clicked, this, [this, row] { Step(row, true); });
        connect(down, &QToolButton::clicked, this, [this, row] { Step(row, false); });
        // textEdited comes only from the user's typing, not from setText, so Show can rewrite an
        // edit without calling OnEdited.
        connect(edit, &QLineEdit::textEdited, this, [this, row] { OnEdited(row); });
        connect(edit, &QLineEdit::editingFinished, this, [this, row] { OnLeft(row); });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* defaults = buttons->addButton("Defaults", QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, [this] { SetDefaults(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void CAutoDensDialog::Show(int row)
{
    const double value = m_values[static_cast<std::size_t>(row)];
    Edit(row).setText(value == DBL_MAX ? QString() : QString::fromStdString(FormatFixed(value, kShownDecimals)));
}

// The table must hold kRows entries, and so must the one GetTable fills.
void CAutoDensDialog::SetTable(const double* table)
{
    for (int row = 0; row < kRows; ++row) {
        m_values[static_cast<std::size_t>(row)] = table[row];
        Show(row);
    }
}

void CAutoDensDialog::GetTable(double* table) const
{
    std::copy(m_values.begin(), m_values.end(), table);
}

void CAutoDensDialog::Step(int row, bool up)
{
    double& value = m_values[static_cast<std::size_t>(row)];
    value = std::clamp(value + (up ? kStep : -kStep), kLowest, kHighest);
    Show(row);
}

void CAutoDensDialog::SetDefaults()
{
    SetTable(kDefaults.data());
}

// Keeps the value in range while typing but leaves the text alone, so the user can finish the
// number: the "1" of "12" stores 2.0, and the full "12" then stores 12.0. An emptied edit stores
// the mixed value DBL_MAX.
void CAutoDensDialog::OnEdited(int row)
{
    double& value = m_values[static_cast<std::size_t>(row)];
    if (Edit(row).text().isEmpty()) {
        value = DBL_MAX;
        return;
    }
    if (const double typed = LeadingNumber(Edit(row).text()); typed != 0.0)
        value = std::clamp(typed, kLowest, kHighest);
}

void CAutoDensDialog::OnLeft(int row)
{
    double& value = m_values[static_cast<std::size_t>(row)];
    // Text without a usable number leaves the earlier value in place, and Show then puts it back
    // into the edit.
    if (const double typed = LeadingNumber(Edit(row).text()); typed != 0.0)
        value = typed;
    value = std::clamp(value, kLowest, kHighest);
    Show(row);
}

void CAutoDensDialog::accept()
{
    // The edit that still has the focus is finished first, so that the check below sees its final
    // value.
    for (int row = 0; row < kRows; ++row)
        if (Edit(row).hasFocus())
            OnLeft(row);
    if (CheckDensitiesDecrease(m_values.data(), kRows))
        QDialog::accept();
}

CShortStitchDialog::CShortStitchDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Short Stitch Parameters");
    m_edit = new QLineEdit(this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_edit, 1);
    row->addWidget(new QLabel("%"));
    auto* form = new QFormLayout;
    form->addRow("Short Stitch Width:", row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    SetWidthPercent(m_percent);
}

void CShortStitchDialog::SetWidthPercent(int percent)
{
    m_percent = percent;
    m_edit->setText(QString::number(percent));
}

// A blank edit reads as 0, which is accepted without the range check. A value outside 25 to 175
// sends the user back to the edit. The fraction is cut off, so 99.9 becomes 99, and m_percent
// changes only once the checks have passed.
void CShortStitchDialog::accept()
{
    double percent = m_percent;
    if (!ExchangeNumber(*m_edit, true, percent, 0.0))
        return;
    if (percent != 0.0 && !CheckRange(percent, kLowest, kHighest)) {
        PrepareEdit(*m_edit);
        return;
    }
    m_percent = static_cast<int>(percent);
    QDialog::accept();
}

} // namespace corvantia
