/*
 * Edits one name in a line edit: exec copies m_name into the field, and only accept copies the
 * text back.
 */
#include "app/dialogs/SelectNameDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace corvantia {

CSelectNameDlg::CSelectNameDlg(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this))
{
    setWindowTitle(kCaption);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelectNameDlg::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(kLabel, m_edit);
    layout->addRow(buttons);
}

int CSelectNameDlg::exec()
{
    // Loading on each run lets one dialog object be reused, and Cancel leaves m_name as it was.
    m_edit->setText(QString::fromStdString(m_name));
    m_edit->selectAll();
    return QDialog::exec();
}

void CSelectNameDlg::accept()
{
    m_name = m_edit->text().toStdString();
    QDialog::accept();
}

} // namespace corvantia
