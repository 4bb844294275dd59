#include "app/panels/options/OptionSheet.h"

#include "app/panels/options/AutoSaveProp.h"
#include "app/panels/options/BarcodeReaderProp.h"
#include "app/panels/options/EditProp.h"
#include "app/panels/options/FileAssocDlg.h"
#include "app/panels/options/MeasurementProp.h"
#include "app/panels/options/TabletDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvantia {

COptionSheet::COptionSheet(const std::string& caption, QWidget* parent, int selectedPage, OptionEffects effects)
    : QDialog(parent), m_effects(std::move(effects)), m_selectedPage(selectedPage)
{
    setWindowTitle(QString::fromStdString(caption));
    m_tabs = new QTabWidget(this);
    // Every page's tab stays in sight: the sheet grows to hold them.
    m_tabs->setUsesScrollButtons(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_apply = buttons->addButton(kApplyText, QDialogButtonBox::ApplyRole);
    m_apply->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, [this] { ApplyPages(); });

    AddPage(std::make_unique<CAutoSaveProp>(m_effects));
    AddPage(std::make_unique<CMeasurementProp>(m_effects));
    AddPage(std::make_unique<CTabletDialog>(m_effects));
    AddPage(std::make_unique<CEditProp>(m_effects));
    AddPage(std::make_unique<CFileAssocDlg>());
    AddPage(std::make_unique<CVrBarcodeReaderProp>());
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanging(index); });
}

COptionSheet::~COptionSheet()
{
    // The pages go before the tabs that show them, without showing one another on the way.
    m_tabs->blockSignals(true);
}

void COptionSheet::AddPage(std::unique_ptr<COptionPage> page)
{
    page->SetModifiedListener([this] { UpdateApplyButton(); });
    m_tabs->addTab(page.get(), QString::fromStdString(page->Caption()));
    m_pages.push_back(std::move(page));
}

COptionPage* COptionSheet::Page(int index) const
{
    return index >= 0 && index < PageCount() ? m_pages[static_cast<std::size_t>(index)].get() : nullptr;
}

void COptionSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownTab >= 0)
        return;
    const int first = Page(m_selectedPage) ? m_selectedPage : 0;
    if (m_tabs->currentIndex() == first)
        OnTabChanging(first);
    else
        m_tabs->setCurrentIndex(first);
}

void COptionSheet::OnTabChanging(int index)
{
    if (index == m_shownTab)
        return;
    // The page left behind must hold valid values before another is shown.
    if (COptionPage* leaving = ActivePage(); leaving && !leaving->UpdateData(true)) {
        m_tabs->blockSignals(true);
        m_tabs->setCurrentIndex(m_shownTab);
        m_tabs->blockSignals(false);
        return;
    }
    m_shownTab = index;
    if (COptionPage* page = Page(index))
        page->Initialize();
}

bool COptionSheet::ApplyPages()
{
    if (COptionPage* shown = ActivePage(); shown && !shown->UpdateData(true))
        return false;
    for (const auto& page : m_pages)
        if (page->IsInitialized())
            page->OnApply();
    UpdateApplyButton();
    return true;
}

void COptionSheet::accept()
{
    if (ApplyPages())
        QDialog::accept();
}

void COptionSheet::UpdateApplyButton()
{
    bool modified = false;
    for (const auto& page : m_pages)
        modified = modified || page->IsModified();
    m_apply->setEnabled(modified);
}

} // namespace corvantia
