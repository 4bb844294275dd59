/*
 * Asks for a design file name and closes only when the name passes. accept trims the text and
 * checks it step by step; the first failure goes to Refuse, which shows a message and leaves the
 * dialog open. A good name is stored in m_name before the base class closes the dialog.
 */
#include "sewing/dialogs/names/JefNameDialog.h"

#include "sewing/link/files/MachineFileNames.h"
#include "sewing/link/ui/MachineUi.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvantia::sewing {

namespace {

constexpr int kLongestName = 236;

std::string Trimmed(std::string text)
{
    const char* blanks = " \t\r\n\v\f";
    // For text of blanks only, the search returns npos, and adding 1 wraps to 0, so everything is
    // erased.
    text.erase(text.find_last_not_of(blanks) + 1);
    text.erase(0, text.find_first_not_of(blanks));
    return text;
}

} // namespace

CJefNameDlg::CJefNameDlg(const std::string& initialName, QWidget* parent) : QDialog(parent)
{
    setObjectName("dialog8004");
    setWindowTitle("Jef Name");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter the file name to save."));
    m_edit = new QLineEdit(QString::fromLatin1(initialName.c_str()));
    m_edit->setObjectName("edit8111");
    m_edit->setMaxLength(kLongestName);
    m_edit->selectAll();
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CJefNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CJefNameDlg::Refuse(const char* text, const char* caption, bool stop)
{
    CurrentMachineUi().Message(this, {text, caption, stop ? MachineIcon::Stop : MachineIcon::Warning});
    // With the text selected, the next typing replaces the refused name.
    m_edit->setFocus();
    m_edit->selectAll();
}

void CJefNameDlg::accept()
{
    std::string name = Trimmed(m_edit->text().toLatin1().toStdString());
    if (name.empty())
        return Refuse("Enter a file name.", "KavoDlgA", false);
    if (!IsValidFileName(name.c_str()))
        return Refuse(
            "A file name cannot contain any of the following characters:\n \\ / : * ? \" < > |", "Rename", true);
    if (!IsPrintableName(name.c_str()))
        return Refuse("Name the file with alphabets and numerals.", "File Error", true);
    // "ROSE.JEF" stays as typed, while "rose.dst" becomes "rose.dst.jef".
    if (GetExtensionLower(name.c_str()) != "jef")
        name += ".jef";
    m_name = name;
    QDialog::accept();
}

} // namespace corvantia::sewing
