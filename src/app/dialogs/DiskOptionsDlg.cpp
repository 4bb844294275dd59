/*
 * Shows the option dialogs for Barudan, Tajima and Solvane disks and hands the edited values back
 * to the disk code. Each dialog works on its own copy, and CWindowDiskOptions builds it on the
 * stack, runs it modally and copies the outcome into the caller's variable. For needles and Tajima
 * options that happens only after OK. Solvane heights are assigned after Cancel too, since
 * defaults loaded meanwhile replace the ones the dialog started with.
 */
#include "app/dialogs/DiskOptionsDlg.h"

#include "platform/host/Host.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kLargestHeight = 99999;

// The box is created without a parent; the layout it is added to gives it one. Hiding Cancel
// removes only the button: Esc still rejects the dialog, so callers have to handle that result
// even then.
QDialogButtonBox* OkCancel(QDialog& dialog, bool hideCancel)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setVisible(!hideCancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

CFDROptions::CFDROptions(bool hideCancel, const std::array<int, 100>& needles, const QString& title, QWidget* parent)
    : QDialog(parent), m_needles(needles)
{
    setWindowTitle(title.isEmpty() ? tr("Barudan Options") : title);
    m_list = new QListWidget;
    // Rows 0 to 98 stand for colours 1 to 99. The last of the 100 table entries has no row and is
    // returned as it came.
    for (int i = 0; i < kColours; ++i)
        m_list->addItem(RowText(i));
    m_colour = new QSpinBox;
    m_colour->setRange(1, kColours);
    // Barudan tables count their needles from 1, ZSK tables from 0: the field takes every needle a table holds.
    m_needle = new QSpinBox;
    m_needle->setRange(0, kNeedles);
    auto* form = new QFormLayout;
    form->addRow(tr("Color:"), m_colour);
    form->addRow(tr("Needle:"), m_needle);
    auto* row = new QHBoxLayout;
    row->addWidget(m_list);
    row->addLayout(form);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(OkCancel(*this, hideCancel));

    // Selects the first colour before the connections exist and after the list has its rows, which
    // setCurrentRow needs.
    SelectColour(0);
    connect(m_colour, &QSpinBox::valueChanged, this, [this](int colour) { SelectColour(colour - 1); });
    connect(m_needle, &QSpinBox::valueChanged, this, [this](int needle) { SetNeedle(needle); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // The list reports row -1 when it has no current row; without this test the clamp in
        // SelectColour would turn that into the first colour.
        if (row >= 0)
            SelectColour(row);
    });
}

// Index 0 with needle 3 gives "1 -- 3". The needle comes from the table, so the table must be
// updated before the row text is made.
QString CFDROptions::RowText(int index) const
{
    return QStringLiteral("%1 -- %2").arg(index + 1).arg(m_needles[static_cast<std::size_t>(index)]);
}

// Both the colour field and the list end up here, which keeps the two and the needle field on the
// same colour.
void CFDROptions::SelectColour(int index)
{
    m_current = std::clamp(index, 0, kColours - 1);
    // The three setters would otherwise emit their change signals and call back into SelectColour
    // and SetNeedle while the controls are only half updated. The blockers last until the method
    // returns.
    const QSignalBlocker colourQuiet(m_colour), needleQuiet(m_needle), listQuiet(m_list);
    m_colour->setValue(m_current + 1);
    m_needle->setValue(m_needles[static_cast<std::size_t>(m_current)]);
    m_list->setCurrentRow(m_current);
}

void CFDROptions::SetNeedle(int needle)
{
    m_needles[static_cast<std::size_t>(m_current)] = std::clamp(needle, 0, kNeedles);
    m_list->item(m_current)->setText(RowText(m_current));
}

CTajOpt::CTajOpt(const TajimaOptions& options, bool writeForm, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Tajima File Options"));
    m_name = new QLineEdit(QString::fromStdString(options.internalName));
    m_jumps = new QLineEdit(QString::number(options.jumpsPerTrim));
    // The field is the validator's parent and deletes it with itself.
    m_jumps->setValidator(new QIntValidator(0, 99, m_jumps));
    m_boot = new QCheckBox(tr("Update boot record"));
    m_boot->setChecked(options.updateBootRecord);
    // Disabled, the box keeps its check mark, so Options returns the flag that was passed in.
    m_boot->setEnabled(!writeForm);
    auto* form = new QFormLayout;
    form->addRow(tr("Tajima Internal Filename:"), m_name);
    form->addRow(tr("Jumps per trim:"), m_jumps);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_boot);
    layout->addWidget(OkCancel(*this, writeForm));
}

TajimaOptions CTajOpt::Options() const
{
    // An empty jumps field gives 0, which is what toInt returns for text it cannot read.
    return {m_name->text().toStdString(), m_jumps->text().toInt(), m_boot->isChecked()};
}

CSolvaneOptions::CSolvaneOptions(const SolvaneHeights& heights, QWidget* parent) : QDialog(parent), m_kept(heights)
{
    setWindowTitle(tr("Solvane Sizes"));
    // Runs from smallest to largest, the same order in which Show and Shown index m_fields.
    const QString names[] = {tr("&Smallest"), tr("S&maller"), tr("La&rger"), tr("&Largest")};
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Design Height:")), 0, 0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        auto* field = new QSpinBox;
        // Must precede the first setValue, because a new spin box stops at 99 and would cut larger
        // heights down.
        field->setRange(0, kLargestHeight);
        auto* label = new QLabel(names[i]);
        // The ampersand in a label's text works as a shortcut only when the label has a buddy to
        // focus.
        label->setBuddy(field);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(field, i + 1, 1);
        m_fields[static_cast<std::size_t>(i)] = field;
    }
    auto* group = new QGroupBox(tr("Height"));
    group->setLayout(grid);
    auto* buttons = OkCancel(*this, false);
    m_default = buttons->addButton(tr("&Default"), QDialogButtonBox::ResetRole);
    m_saveDefault = buttons->addButton(tr("S&ave as Default"), QDialogButtonBox::ActionRole);
    connect(m_default, &QPushButton::clicked, this, [this] {
        // The loaded heights also become the ones kept for Cancel, so Cancel no longer brings back
        // those from the start.
        m_kept = SolvaneHeights::Load(CurrentHost().Profile());
        Show(m_kept);
    });
    // Writes the profile at once, whichever button closes the dialog later.
    connect(m_saveDefault, &QPushButton::clicked, this, [this] { Shown().Save(CurrentHost().Profile()); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    Show(heights);
}

void CSolvaneOptions::Show(const SolvaneHeights& heights)
{
    m_fields[0]->setValue(heights.smallest);
    m_fields[1]->setValue(heights.smaller);
    m_fields[2]->setValue(heights.larger);
    m_fields[3]->setValue(heights.largest);
}

SolvaneHeights CSolvaneOptions::Shown() const
{
    return {m_fields[0]->value(), m_fields[1]->value(), m_fields[2]->value(), m_fields[3]->value()};
}

// Until the dialog has ended with OK the result is not Accepted, so the kept heights are returned.
SolvaneHeights CSolvaneOptions::Heights() const
{
    return result() == QDialog::Accepted ? Shown() : m_kept;
}

bool CWindowDiskOptions::ShowFdrOptions(std::array<int, 100>& needles, bool hideCancel, const std::string& title)
{
    CFDROptions dialog(hideCancel, needles, QString::fromStdString(title), m_owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    needles = dialog.Needles();
    return true;
}

bool CWindowDiskOptions::ShowTajimaOptions(TajimaOptions& options, bool writeForm)
{
    CTajOpt dialog(options, writeForm, m_owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options = dialog.Options();
    return true;
}

bool CWindowDiskOptions::ShowSolvaneOptions(SolvaneHeights& heights)
{
    CSolvaneOptions dialog(heights, m_owner);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Assigned whatever the result; Heights itself chooses between the shown and the kept values.
    heights = dialog.Heights();
    return accepted;
}

} // namespace corvantia
