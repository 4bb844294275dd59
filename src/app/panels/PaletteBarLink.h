#pragma once

#include "app/panels/PaletteDialogBar.h"
#include "document/DocumentObserver.h"

#include <QObject>
#include <QPointer>

namespace corvantia {

class CDesignDocuments;
class CommandActions;

/// Keeps the palette bar on the active design: the bar is refreshed when another design becomes active, after
/// the hints that change colours, and with the selection's colour after every other change. It also opens the
/// colour pages that the bar asks for, as far as this program has them.
class CPaletteBarLink final : public QObject, public CColorPagesHost, private CDocumentObserver {
public:
    CPaletteBarLink(CDesignDocuments& documents, CPaletteDialogBar& bar, CommandActions& actions);
    ~CPaletteBarLink() override;

    /// The active design may have changed or closed.
    void Refresh();

    // CColorPagesHost
    bool ShowColorProperties(COru4Doc& document, int mode) override;
    bool CanShowColorProperties(int mode) const override;

private:
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;
    void Observe(COru4Doc* document);
    bool IsOpen(const COru4Doc* document) const;
    void RefreshSelection(COru4Doc& document);

    CDesignDocuments& m_documents;
    QPointer<CPaletteDialogBar> m_bar;
    CommandActions& m_actions;
    COru4Doc* m_observed = nullptr;
};

/// Fills a property store with the colour of the selected objects under "color.RGB", merged over the selection;
/// false when no selected object has a colour.
bool DefineSelectionColor(COru4Doc& document, CPropManagerBase& manager);

} // namespace corvantia
