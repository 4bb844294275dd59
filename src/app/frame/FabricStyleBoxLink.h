#pragma once

#include "app/shell/ActiveDesignObserver.h"

#include <QObject>
#include <QPointer>

namespace corvantia {

class CMainFrame;

/// Keeps the frame's fabric-style box on the style of the active design: it follows the design that becomes
/// active and shows the style again after every change that may have swapped it, Undo and Redo included. It
/// belongs to the frame.
class CFabricStyleBoxLink final : public QObject, private CActiveDesignObserver {
public:
    CFabricStyleBoxLink(CDesignDocuments& documents, CMainFrame& frame);

    /// The active design may have changed or closed.
    void Refresh();

private:
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;

    QPointer<CMainFrame> m_frame;
};

} // namespace corvantia
