/*
 * Asks for the number and name under which a fill is kept, and lists the user's existing fills to
 * save over. Picking a line fills both edits, while finishing a number edit selects the line that
 * has this number. The library holds its built-in fills first, so a list row and a library index
 * differ by kBuiltInCount. Number and name are taken over only once accept finds the number in
 * range.
 */
#include "app/panels/classic/FillSaveDlg.h"

#include "app/panels/classic/PageControls.h"
#include "document/pages/PageExchange.h"
#include "document/pages/StandardFillLibrary.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr const char* kNewFillName = "New Fill";

/// The text of a name after its number, ")" and the blanks that follow.
QString TextOfName(const std::string& name)
{
    // "12) Wave" gives "Wave", and "12)" gives an empty text because nothing follows the bracket.
    // A name without ")" is used whole.
    const std::size_t close = name.find(')');
    const std::size_t text = close == std::string::npos ? 0 : name.find_first_not_of(' ', close + 1);
    return QString::fromStdString(text == std::string::npos ? std::string() : name.substr(text));
}

} // namespace

CFillSave::CFillSave(const CStandardFillLibrary& library, int chosen, QWidget* parent)
    : QDialog(parent), m_library(library)
{
    setWindowTitle("Save Fill");
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    const auto& entries = library.Entries();
    for (std::size_t index = CStandardFillLibrary::kBuiltInCount; index < entries.size(); ++index)
        m_list->addItem(QString::fromStdString(entries[index].name));
    layout->addWidget(m_list);
    auto* form = new QFormLayout;
    m_numberEdit = new QLineEdit(this);
    m_nameEdit = new QLineEdit(this);
    form->addRow("Number:", m_numberEdit);
    form->addRow("Name:", m_nameEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFillSave::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before the first row is set below, so that selecting the chosen fill also fills
    // both edits through ShowLine.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int line) { ShowLine(line); });
    connect(m_numberEdit, &QLineEdit::editingFinished, this, [this] { SelectLineOfNumber(); });

    if (chosen >= CStandardFillLibrary::kBuiltInCount && chosen < static_cast<int>(entries.size())) {
        m_list->setCurrentRow(chosen - CStandardFillLibrary::kBuiltInCount);
    } else {
        m_numberEdit->setText(QString::number(library.ProposedNumber()));
        m_nameEdit->setText(kNewFillName);
    }
}

void CFillSave::ShowLine(int line)
{
    const int index = line + CStandardFillLibrary::kBuiltInCount;
    // Row -1 is reported when the list no longer has a current line; the edits then keep what they
    // hold.
    if (line < 0 || index >= static_cast<int>(m_library.Entries().size()))
        return;
    const CStandardFill& entry = m_library.Entries()[static_cast<std::size_t>(index)];
    m_numberEdit->setText(QString::number(entry.number));
    m_nameEdit->setText(TextOfName(entry.name));
}

void CFillSave::SelectLineOfNumber()
{
    bool ok = false;
    const int number = m_numberEdit->text().trimmed().toInt(&ok);
    const int index = ok ? m_library.FindUserEntry(number) : -1;
    // Without the blocker the row change would run ShowLine and replace a name already typed with
    // the stored one.
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentRow(index < 0 ? -1 : index - CStandardFillLibrary::kBuiltInCount);
}

void CFillSave::accept()
{
    bool ok = false;
    int number = m_numberEdit->text().trimmed().toInt(&ok);
    if (!ok)
        number = 0;
    // Text that is not a number is checked as 0. A refusal returns before QDialog::accept, so the
    // dialog stays open and m_number and m_name keep their values.
    if (!CheckRange(number, CStandardFillLibrary::kLeastUserNumber, CStandardFillLibrary::kMostUserNumber)) {
        PrepareEdit(*m_numberEdit);
        return;
    }
    m_number = number;
    m_name = m_nameEdit->text().toStdString();
    QDialog::accept();
}

} // namespace corvantia
