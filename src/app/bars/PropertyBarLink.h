#pragma once

#include "app/shell/ActiveDesignObserver.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace corvantia {

class CDynamicPropertyBar;
class CPropManager;
class CPropManagerBase;

/// Keeps a run-time built bar on the selection of the active design: after the changes of a design it hands the
/// bar a fresh store of what the bar shows of the selection, once the change is done. It belongs to the bar's
/// window.
class CPropertyBarLink final : public QObject, private CActiveDesignObserver {
public:
    /// Fills a store for the document's selection; false when the selection gives the bar nothing to show.
    using Definer = std::function<bool(COru4Doc&, CPropManagerBase&)>;

    CPropertyBarLink(CDesignDocuments& documents, CDynamicPropertyBar& bar, Definer define);
    ~CPropertyBarLink() override;

    /// The active design may have changed or closed.
    void Refresh();

private:
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;
    void RefreshLater();
    void RefreshNow();

    QPointer<CDynamicPropertyBar> m_bar;
    Definer m_define;
    /// The store the bar shows; the one before is kept until then, as an edit may still be using it.
    std::unique_ptr<CPropManager> m_manager;
    std::unique_ptr<CPropManager> m_previous;
    bool m_pending = false;
};

} // namespace corvantia
