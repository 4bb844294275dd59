/*
 * Rebuilds the bar's property store when the active design changes or reports an update. Updates
 * are queued and merged, whereas Refresh rebuilds at once, and only if the design or the bar's
 * document differs.
 */
#include "app/bars/PropertyBarLink.h"

#include "app/bars/DynamicPropertyBar.h"
#include "document/Oru4Doc.h"
#include "properties/store/PropManagerBase.h"

namespace corvantia {

CPropertyBarLink::CPropertyBarLink(CDesignDocuments& documents, CDynamicPropertyBar& bar, Definer define)
    : QObject(bar.window()), CActiveDesignObserver(documents), m_bar(&bar), m_define(std::move(define))
{
    Refresh();
}

CPropertyBarLink::~CPropertyBarLink()
{
    // Detaches the bar before the stores it points into are destroyed; m_bar is null if the bar
    // went first.
    if (m_bar)
        m_bar->SetPropertyManager(nullptr, nullptr);
}

void CPropertyBarLink::Refresh()
{
    const COru4Doc* before = Observed();
    if (FollowActiveDesign() != before || (m_bar && m_bar->Document() != Observed()))
        RefreshNow();
}

void CPropertyBarLink::OnUpdate(COru4Doc&, const CDocumentObserver*, int, COutlines*)
{
    RefreshLater();
}

void CPropertyBarLink::RefreshLater()
{
    if (m_pending)
        return;
    // However many updates arrive before the event loop runs, one rebuild is queued.
    m_pending = true;
    QMetaObject::invokeMethod(this, &CPropertyBarLink::RefreshNow, Qt::QueuedConnection);
}

void CPropertyBarLink::RefreshNow()
{
    m_pending = false;
    if (!m_bar)
        return;
    COru4Doc* document = Observed();
    auto manager = std::make_unique<CPropManager>();
    const bool defined = document && m_define(*document, *manager);
    m_previous = std::move(m_manager);
    m_manager = defined ? std::move(manager) : nullptr;
    m_bar->SetPropertyManager(m_manager.get(), document);
}

} // namespace corvantia
