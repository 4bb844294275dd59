/*
 * Asks for the two inputs of the proximity filter, a maximum offset typed as text and a
 * sensitivity picked from a list. The widgets hold the only copy of the values, so the getters
 * read them on demand, and accept() lets the dialog close with OK only while the offset parses as
 * a number.
 */
#include "app/dialogs/ExpandedAnalyzerDlg.h"

#include "document/analysis/ExpandedAnalyzer.h"
#include "platform/numbers/NumberText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvantia {

CExpandedAnalyzerDlg::CExpandedAnalyzerDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Stitch Proximity Filter");
    m_maxOffset = new QLineEdit(QString::fromStdString(FormatGeneral(CExpandedAnalyzer::kDefaultMaxOffset)), this);
    m_sensitivity = new QComboBox(this);
    m_sensitivity->addItems({"Low", "Medium", "High"});
    // The list index is itself the sensitivity value that GetSensitivity returns, so the item
    // order must match the CExpandedAnalyzer constants.
    m_sensitivity->setCurrentIndex(CExpandedAnalyzer::kLow);
    auto* form = new QFormLayout;
    form->addRow("Max Offset dist:", m_maxOffset);
    form->addRow("Sensitivity:", m_sensitivity);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool CExpandedAnalyzerDlg::GetMaxOffset(double& offset) const
{
    // Blanks around the number are dropped before parsing; on failure the caller's offset stays
    // untouched.
    const std::optional<double> value = ParseNumber(m_maxOffset->text().trimmed().toStdString());
    if (!value)
        return false;
    offset = *value;
    return true;
}

int CExpandedAnalyzerDlg::GetSensitivity() const
{
    return m_sensitivity->currentIndex();
}

void CExpandedAnalyzerDlg::accept()
{
    // A box that holds no number keeps the dialog open, as the data exchange of a number field does.
    double offset = 0.0;
    if (!GetMaxOffset(offset)) {
        m_maxOffset->setFocus();
        m_maxOffset->selectAll();
        return;
    }
    QDialog::accept();
}

} // namespace corvantia
