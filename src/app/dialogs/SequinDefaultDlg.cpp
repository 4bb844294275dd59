/*
 * Offers the library's sequin shapes in a combo box and, on OK, makes the chosen one the library
 * default. The constructor fills the list once, and each row carries the raw pattern pointer that
 * accept reads back, so the patterns must outlive the dialog.
 */
#include "app/dialogs/SequinDefaultDlg.h"

#include "document/patterns/CustomFactory.h"
#include "objects/core/PatternLibrary.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace corvantia {

namespace {

/// Every sequin shape of the library, whatever its category.
PatternFillFilter SequinShapes()
{
    PatternFillFilter filter;
    filter.type = PatternKind::kSequinShape;
    return filter;
}

} // namespace

CSequinDefaultDlg::CSequinDefaultDlg(CCustomFactory& library, SettingsProfile& settings, QWidget* parent)
    : QDialog(parent), m_library(library), m_settings(settings)
{
    setWindowTitle(tr("Sequin"));
    m_list = new QComboBox(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    FillList();
}

void CSequinDefaultDlg::FillList()
{
    const PatternFillFilter filter = SequinShapes();
    const int count = m_library.CountPatternFills(filter);
    int chosen = -1;
    // Library positions are counted from 1, combo rows from 0.
    for (int i = 1; i <= count; ++i) {
        CPatternFill* sequin = m_library.GetPatternFillAt(i, filter);
        if (!sequin)
            continue;
        // The count before adding is the row this sequin will get; i - 1 would be off after a
        // skipped null entry.
        if (sequin == m_library.m_pDefaultSequinShape)
            chosen = m_list->count();
        m_list->addItem(QString::fromStdString(sequin->m_strName), QVariant::fromValue(static_cast<void*>(sequin)));
    }
    // Without the default among them the last is offered, when there is a choice at all.
    if (chosen < 0 && m_list->count() >= 2)
        chosen = m_list->count() - 1;
    // Qt selects row 0 when the first item is added; with a single sequin that is not the default,
    // -1 undoes this, and accept then changes nothing.
    m_list->setCurrentIndex(chosen);
}

void CSequinDefaultDlg::accept()
{
    if (m_list->currentIndex() >= 0) {
        m_library.m_pDefaultSequinShape = static_cast<CPatternFill*>(m_list->currentData().value<void*>());
        m_library.ExchangeSequinDefaults(m_settings, true);
    }
    QDialog::accept();
}

} // namespace corvantia
