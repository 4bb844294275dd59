#pragma once

#include "app/panels/PaletteDialogBar.h"
#include "app/shell/ActiveDesignObserver.h"

#include <QObject>
#include <QPointer>

namespace corvantia {

class CDesignDocuments;
class CommandActions;

/// Keeps the palette bar on the active design: the bar is refreshed when another design becomes active, after
/// the hints that change colours, and with the selection's colour after every other change. It also opens the
/// colour pages that the bar asks for, as far as this program has them. It belongs to the bar's window.
class CPaletteBarLink final : public QObject, public CColorPagesHost, private CActiveDesignObserver {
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
    void RefreshSelection(COru4Doc& document);

    QPointer<CPaletteDialogBar> m_bar;
    CommandActions& m_actions;
};

/// Fills a property store with the colour of the selected objects under "color.RGB", merged over the selection;
/// false when no selected object has a colour.
bool DefineSelectionColor(COru4Doc& document, CPropManagerBase& manager);

} // namespace corvantia
