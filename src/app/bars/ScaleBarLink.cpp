/*
 * Gives the scale bar a new store of the selection's size when the active design changes or
 * reports an update. DefineScaleProperties fills the store; if it answers false, the bar receives
 * the document with a null store.
 */
#include "app/bars/ScaleBarLink.h"

#include "app/bars/DynamicScaleBar.h"
#include "app/panels/SelectionProperties.h"
#include "document/Oru4Doc.h"
#include "properties/store/PropManagerBase.h"

namespace corvantia {

CScaleBarLink::CScaleBarLink(CDesignDocuments& documents, CDynamicScaleBar& bar)
    : QObject(bar.window()), CActiveDesignObserver(documents), m_bar(&bar)
{
    Refresh();
}

CScaleBarLink::~CScaleBarLink()
{
    // The bar must let go of the store before the members holding it are destroyed.
    if (m_bar)
        m_bar->SetPropertyManager(nullptr, nullptr);
}

void CScaleBarLink::Refresh()
{
    const COru4Doc* before = Observed();
    if (FollowActiveDesign() != before || (m_bar && m_bar->Document() != Observed()))
        RefreshNow();
}

void CScaleBarLink::OnUpdate(COru4Doc&, const CDocumentObserver*, int, COutlines*)
{
    RefreshLater();
}

void CScaleBarLink::RefreshLater()
{
    if (m_pending)
        return;
    // Cleared again in RefreshNow, so a burst of updates costs one rebuild.
    m_pending = true;
    QMetaObject::invokeMethod(this, &CScaleBarLink::RefreshNow, Qt::QueuedConnection);
}

void CScaleBarLink::RefreshNow()
{
    m_pending = false;
    if (!m_bar)
        return;
    COru4Doc* document = Observed();
    auto manager = std::make_unique<CPropManager>();
    const bool sized = document && DefineScaleProperties(*document, *manager);
    // The replaced store survives one more rebuild, and the bar is switched over before this
    // function returns.
    m_previous = std::move(m_manager);
    m_manager = sized ? std::move(manager) : nullptr;
    m_bar->SetPropertyManager(m_manager.get(), document);
}

} // namespace corvantia
