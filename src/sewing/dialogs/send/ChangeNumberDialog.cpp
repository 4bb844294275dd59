/*
 * Asks for one destination number and closes with OK only when that number is acceptable. The edit
 * field is the only store of the entry: Search and accept read it through Number, check the range
 * and write the result back through Show. The table of used numbers is only looked at, never
 * changed, so the caller has to record the choice after the dialog closes.
 */
#include "sewing/dialogs/send/ChangeNumberDialog.h"

#include "sewing/link/ui/MachineUi.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace corvantia::sewing {

namespace {

constexpr char kRangeText[] = "Select a Destination Number between 1 - 100.";

std::string Format(const char* pattern, int number)
{
    // A longer text is cut to 199 characters. The pattern must hold exactly one integer
    // placeholder.
    char text[200];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

} // namespace

// numbers is not owned and must outlive the dialog. It may be null, in which case no number counts
// as used.
CChangeNumDlg::CChangeNumDlg(int number, int mode, const DestinationNumbers* numbers, QWidget* parent)
    : QDialog(parent), m_initial(number), m_mode(mode), m_numbers(numbers)
{
    setObjectName("dialog8031");
    setWindowTitle("Change a Destination Number");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Destination Number:"));
    m_edit = new QLineEdit(QString::fromStdString(Format("%03d", number)));
    m_edit->setObjectName("edit8141");
    m_edit->setMaxLength(3);
    row->addWidget(m_edit);
    auto* search = new QPushButton("Search");
    search->setObjectName("button8143");
    connect(search, &QPushButton::clicked, this, &CChangeNumDlg::Search);
    row->addWidget(search);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChangeNumDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int CChangeNumDlg::Number() const
{
    bool ok = false;
    const int number = m_edit->text().trimmed().toInt(&ok);
    // An empty or non-numeric entry gives 0, which lies outside the range of 1 to 100. " 7 " and
    // "007" both give 7.
    return ok ? number : 0;
}

void CChangeNumDlg::Show(int number)
{
    m_edit->setText(QString::fromStdString(Format("%03d", number)));
}

void CChangeNumDlg::Search()
{
    const int number = Number();
    if (!DestinationNumbers::InRange(number)) {
        CurrentMachineUi().Message(this, {kRangeText, "Error", MachineIcon::Warning});
        return;
    }
    // A result of 0 means that no number is free. A number that is found is only shown, not
    // reserved, and the user must still press OK.
    const int free = m_numbers ? m_numbers->SearchFrom(number) : number;
    if (free == 0) {
        CurrentMachineUi().Message(this, {"No Destination Number is available.", "Error", MachineIcon::Warning});
        return;
    }
    Show(free);
}

void CChangeNumDlg::accept()
{
    const int number = Number();
    if (!DestinationNumbers::InRange(number)) {
        CurrentMachineUi().Message(this, {kRangeText, "Error", MachineIcon::Warning});
        return;
    }
    // Numbers used only on the machine pass without a question here; just those of the send list
    // are checked.
    const bool inSendList = m_numbers
        && (m_numbers->At(number) == DestinationNumbers::kInSendList
            || m_numbers->At(number) == DestinationNumbers::kBoth);
    // The number the dialog was opened with belongs to the design itself and is let through.
    // Opened with 5 while another design holds 8, entering 5 closes the dialog, but 8 is refused
    // in mode 0 and needs a Yes in mode 1.
    if (inSendList && number != m_initial) {
        if (m_mode == 1) {
            if (CurrentMachineUi().Message(this,
                    {Format("Destination Number %03d is already registered in the Send List.\nOverwrite it?", number),
                        "Confirm", MachineIcon::Question, MachineButtons::YesNo})
                != kAnswerYes)
                return;
        } else if (m_mode == 0) {
            CurrentMachineUi().Message(this,
                {Format("Destination Number %03d is already registered in the Send List.\nAny destination number in "
                        "the Send List cannot be selected.",
                     number),
                    "Attention", MachineIcon::Warning});
            return;
        }
    }
    // Brings the field into three-digit form, so "7" reads "007" when the dialog closes.
    Show(number);
    QDialog::accept();
}

} // namespace corvantia::sewing
