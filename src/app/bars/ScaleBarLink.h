#pragma once

#include "app/shell/ActiveDesignObserver.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace corvantia {

class CDynamicScaleBar;
class CPropManager;

/// Keeps the scale bar on the selection of the active design: after the changes of a design it hands the bar a
/// fresh store of the selection's size, once the change is done. It belongs to the bar's window.
class CScaleBarLink final : public QObject, private CActiveDesignObserver {
public:
    CScaleBarLink(CDesignDocuments& documents, CDynamicScaleBar& bar);
    ~CScaleBarLink() override;

    /// The active design may have changed or closed.
    void Refresh();

private:
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;
    void RefreshLater();
    void RefreshNow();

    QPointer<CDynamicScaleBar> m_bar;
    /// The store the bar shows; the one before is kept until then, as an edit may still be using it.
    std::unique_ptr<CPropManager> m_manager;
    std::unique_ptr<CPropManager> m_previous;
    bool m_pending = false;
};

} // namespace corvantia
