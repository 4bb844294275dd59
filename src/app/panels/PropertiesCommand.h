#pragma once

#include "document/DocumentObserver.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace corvantia {

class CDesignDocuments;
class CObjectPropertiesDlg;
class CommandActions;

/// The Properties command: opens the object properties sheet on the active design's selection. While the sheet is
/// shown it follows the selection and the edits of that design.
class CPropertiesCommand final : public QObject, private CDocumentObserver {
public:
    CPropertiesCommand(CDesignDocuments& documents, CommandActions& actions, QWidget* mainWindow);
    ~CPropertiesCommand() override;

    /// The active design changed: the command is enabled by it and a shown sheet moves to it.
    void Refresh();
    void ShowSheet();
    CObjectPropertiesDlg* Sheet() const;
    /// Called once when the sheet is made, before it is first shown.
    void SetSheetPreparer(std::function<void(CObjectPropertiesDlg&)> prepare) { m_prepare = std::move(prepare); }

private:
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;
    void Observe(COru4Doc* document);
    bool IsOpen(const COru4Doc* document) const;

    CDesignDocuments& m_documents;
    CommandActions& m_actions;
    QWidget* m_mainWindow;
    /// Made on first use as a window of the main window, which deletes it.
    QPointer<CObjectPropertiesDlg> m_sheet;
    COru4Doc* m_observed = nullptr;
    std::function<void(CObjectPropertiesDlg&)> m_prepare;
};

} // namespace corvantia
