/*
 * Manages a dock widget whose pages can be shown or hidden one by one as tabs. Two index spaces
 * run through the code: a page index counts all entries of m_pages, a tab index only the visible
 * ones, and TabIndexOf converts between them. m_pCurrentPage and m_currentTab describe the same
 * page and must change together. Pages that are not current are kept disabled. Changes to the tab
 * widget are made with its signals blocked, so that only a user's tab change arrives at
 * OnTabChanged.
 */
#include "app/bars/SizingTabCtrlBar.h"

#include "platform/settings/SettingsProfile.h"

#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

namespace corvantia {

namespace {

std::string StateSection(const std::string& section, const std::string& name)
{
    return section + "\\" + name;
}

// Page 3 is stored under "View3".
std::string ViewKey(int page)
{
    return std::string("View") + static_cast<char>('0' + page);
}

} // namespace

CSizingTabCtrlBar::CSizingTabCtrlBar(const QString& title, int id, QWidget* parent) : QDockWidget(title, parent)
{
    setObjectName(QString("STC%1").arg(id));
    m_pTabs = new QTabWidget(this);
    m_pTabs->setTabPosition(QTabWidget::South);
    m_pTabs->setDocumentMode(true);
    m_pTabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    setWidget(m_pTabs);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CSizingTabCtrlBar::OnTabChanged);
    connect(m_pTabs->tabBar(), &QWidget::customContextMenuRequested, this, &CSizingTabCtrlBar::ShowPageMenu);
}

CSizingTabCtrlBar::~CSizingTabCtrlBar() = default;

int CSizingTabCtrlBar::TabCount() const
{
    return m_pTabs->count();
}

// Counts the visible pages up to and including this one, minus one. With pages shown, hidden,
// shown, page 2 gives tab 1. The hidden page 1 gives 0, the tab of the nearest visible page before
// it, so a hidden page belongs at the result plus one. The result is -1 when no page up to there
// is visible.
int CSizingTabCtrlBar::TabIndexOf(int page) const
{
    int tab = -1;
    for (int i = 0; i <= page && i < PageCount(); ++i)
        tab += m_pages[i].visible ? 1 : 0;
    return tab;
}

bool CSizingTabCtrlBar::AddPage(const QString& title, int image, QWidget* page, int position)
{
    if (image < 0 || image >= static_cast<int>(m_images.size()) || !page)
        return false;
    int tab = 0;
    const bool inserted = position >= 0 && position < PageCount();
    if (inserted) {
        tab = TabIndexOf(position - 1) + 1;
        m_pages.insert(m_pages.begin() + position, Page{page, title, image, true});
        // A tab inserted at or before the current one moves it one place to the right.
        if (m_currentTab >= tab)
            ++m_currentTab;
    } else {
        tab = TabCount();
        m_pages.push_back(Page{page, title, image, true});
    }
    m_pTabs->blockSignals(true);
    m_pTabs->insertTab(tab, page, m_images[static_cast<std::size_t>(image)], title);
    // The first page added becomes the current one and stays enabled; later ones start disabled
    // until selected.
    if (!m_pCurrentPage) {
        m_pCurrentPage = page;
        m_currentTab = tab;
    } else {
        page->setEnabled(false);
    }
    // Inserting can make Qt switch tabs, so the current page is set again before signals are let
    // through.
    m_pTabs->setCurrentWidget(m_pCurrentPage);
    m_pTabs->blockSignals(false);
    return true;
}

// Serves both user clicks and calls from code. The old page is disabled and the new one enabled
// before setFocus, since a disabled widget does not accept the focus.
void CSizingTabCtrlBar::SelectPage(int tab)
{
    if (tab == m_currentTab || tab < 0 || tab >= TabCount())
        return;
    QWidget* next = m_pTabs->widget(tab);
    if (!next)
        return;
    if (m_pCurrentPage)
        m_pCurrentPage->setEnabled(false);
    next->setEnabled(true);
    m_pCurrentPage = next;
    m_currentTab = tab;
    m_pTabs->blockSignals(true);
    m_pTabs->setCurrentIndex(tab);
    m_pTabs->blockSignals(false);
    next->setFocus();
}

void CSizingTabCtrlBar::OnTabChanged(int tab)
{
    SelectPage(tab);
}

// With fewer than two pages nothing is toggled and the owner is told instead. Otherwise a hidden
// page gets its tab back at its place in page order, and a visible one loses its tab unless it is
// the first tab, so at least one tab remains.
void CSizingTabCtrlBar::TogglePage(int page)
{
    if (PageCount() < 2) {
        if (onLastPageToggled)
            onLastPageToggled();
        return;
    }
    if (page < 0 || page >= PageCount())
        return;
    const int tab = TabIndexOf(page);
    Page& record = m_pages[page];
    m_pTabs->blockSignals(true);
    if (!record.visible) {
        m_pTabs->insertTab(tab + 1, record.window, m_images[static_cast<std::size_t>(record.image)], record.title);
        record.visible = true;
        // The new tab may stand before the current one, so the index is looked up again. If C is
        // current at tab 1 and B returns before it, C is now at tab 2.
        m_currentTab = m_pTabs->indexOf(m_pCurrentPage);
    } else if (tab > 0 && tab < TabCount()) {
        const bool wasCurrent = tab == m_currentTab;
        // removeTab does not delete the page widget; the record keeps it for showing again.
        m_pTabs->removeTab(tab);
        record.visible = false;
        record.window->hide();
        if (wasCurrent) {
            record.window->setEnabled(false);
            m_pCurrentPage = nullptr;
            // With the index at -1, SelectPage cannot take the neighbour for the tab already
            // selected and return early. The neighbour is the tab that moved into the gap, or the
            // last one if the gap was at the end.
            m_currentTab = -1;
            m_pTabs->blockSignals(false);
            SelectPage(std::min(tab, TabCount() - 1));
            return;
        }
        m_currentTab = m_pTabs->indexOf(m_pCurrentPage);
    }
    m_pTabs->setCurrentWidget(m_pCurrentPage);
    m_pTabs->blockSignals(false);
}

QIcon CSizingTabCtrlBar::PageImage(int page) const
{
    return page >= 0 && page < PageCount() ? m_images[static_cast<std::size_t>(m_pages[page].image)] : QIcon();
}

QWidget* CSizingTabCtrlBar::GetPage(int page) const
{
    return page >= 0 && page < PageCount() ? m_pages[page].window : nullptr;
}

QWidget* CSizingTabCtrlBar::GetActivePage() const
{
    return m_pCurrentPage;
}

bool CSizingTabCtrlBar::IsPageVisible(int page) const
{
    return page >= 0 && page < PageCount() && m_pages[page].visible;
}

// Pages that are not a CDockedView are skipped; the answer is 0 when there are none.
int CSizingTabCtrlBar::BroadcastMessage(bool detach, COru4DocInterface* document)
{
    int answer = 0;
    for (const Page& page : m_pages)
        if (auto* view = dynamic_cast<CDockedView*>(page.window))
            answer = view->AttachDocument(detach, document);
    return answer;
}

void CSizingTabCtrlBar::SaveState(SettingsProfile& profile, const std::string& section, const std::string& name) const
{
    const std::string key = StateSection(section, name);
    SettingsProfile::DeferredWrites writes(profile);
    profile.WriteInt(key, "Count", PageCount());
    // This is a tab index, so it has meaning only together with the page visibilities saved below.
    profile.WriteInt(key, "Active", m_currentTab);
    for (int page = 0; page < PageCount(); ++page)
        profile.WriteInt(key, ViewKey(page), m_pages[page].visible ? 1 : 0);
}

void CSizingTabCtrlBar::LoadState(const SettingsProfile& profile, const std::string& section, const std::string& name)
{
    const std::string key = StateSection(section, name);
    if (m_pages.empty() || profile.GetInt(key, "Count", 0) != PageCount())
        return;
    // Visibility is restored before the active tab, because the saved index counts only the tabs
    // shown at that time. Pages with no saved entry count as visible.
    for (int page = 0; page < PageCount(); ++page)
        if ((profile.GetInt(key, ViewKey(page), 1) != 0) != m_pages[page].visible)
            TogglePage(page);
    const int active = profile.GetInt(key, "Active", m_currentTab);
    if (active != m_currentTab)
        SelectPage(active);
}

// Opens only over a tab, not over the empty part of the strip. It lists hidden pages too,
// unchecked, since they have no tab from which to bring them back.
void CSizingTabCtrlBar::ShowPageMenu(const QPoint& at)
{
    if (m_pTabs->tabBar()->tabAt(at) < 0)
        return;
    QMenu menu(this);
    for (int page = 0; page < std::min(PageCount(), kMenuPages); ++page) {
        QAction* item = menu.addAction(m_pages[page].title);
        item->setCheckable(true);
        item->setChecked(m_pages[page].visible);
        item->setData(kFirstPageCommand + page);
        connect(item, &QAction::triggered, this, [this, page] { TogglePage(page); });
    }
    menu.exec(m_pTabs->tabBar()->mapToGlobal(at));
}

void CSizingTabCtrlBar::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    if (m_pCurrentPage)
        m_pCurrentPage->setEnabled(true);
}

// The current page is disabled while the bar is hidden, and showEvent enables it again; the other
// pages are disabled already.
void CSizingTabCtrlBar::hideEvent(QHideEvent* event)
{
    QDockWidget::hideEvent(event);
    if (m_pCurrentPage)
        m_pCurrentPage->setEnabled(false);
}

} // namespace corvantia
