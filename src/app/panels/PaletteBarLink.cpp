/*
 * Connects the palette bar with the active design and answers its requests for colour pages.
 * Refresh follows a change of the active design and OnUpdate the hints of the observed document;
 * both lead to RefreshSelection, which gathers the selected colours with DefineSelectionColor and
 * hands them to the bar. The bar is held by a QPointer and tested before use, because it can be
 * destroyed before this object.
 */
#include "app/panels/PaletteBarLink.h"
#include "app/panels/classic/ToolPages.h"

#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "colors/ColorInfo.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/Outlines.h"
#include "objects/special/CrossStitchWalk.h"
#include "properties/store/PropManagerBase.h"
#include "styles/StyleDefaults.h"

#include <QAction>

namespace corvantia {
namespace {

constexpr const char* kColorGroup = "Color";
constexpr const char* kColorSection = "color.";

/// Hints after which the bar shows the document afresh, palette and background included.
bool RefreshesEverything(int hint)
{
    return hint == HintAll || hint == HintColorChanged || hint == HintDocumentOpened || hint == HintPaletteProperties;
}

} // namespace

bool DefineSelectionColor(COru4Doc& document, CPropManagerBase& manager)
{
    // Only objects with a colour count, and NextObject precedes each of them except the first. For
    // coloured, uncoloured, coloured the store sees BeginObject, the group, NextObject and the
    // group again.
    manager.SetDefining(true);
    manager.BeginObject();
    bool any = false;
    for (COutlines* object : document.Selection()) {
        const CColorInfo* colour = object ? object->GetColorInfo(0) : nullptr;
        if (!colour)
            continue;
        if (any)
            manager.NextObject();
        manager.BeginGroup(kColorGroup, true);
        CColorInfo copy = *colour;
        ExchangeColorInfo(manager, copy, kColorSection);
        // A first selected grid shows the thread of the colour number the cross-stitch tool paints with.
        ICrossStitchTool* tool = CCrossStitchWalk::Tool();
        // The flag is set at the end of each pass, so this holds for the first coloured object
        // only.
        if (!any && tool && dynamic_cast<CCrossStitchWalk*>(object)) {
            tool->ExchangeColor(manager, *object);
            manager.SetSection("");
        }
        any = true;
    }
    return any;
}

CPaletteBarLink::CPaletteBarLink(CDesignDocuments& documents, CPaletteDialogBar& bar, CommandActions& actions)
    : QObject(bar.window()), CActiveDesignObserver(documents), m_bar(&bar), m_actions(actions)
{
    bar.SetColorPagesHost(this);
    // Change Color edits the current colour as a click on the bar's current colour does.
    actions.OnTriggered(CommandId::ChangeColor, [this] {
        // EditCurrentColor uses the document without a test, so bar and document are checked here.
        if (m_bar && m_bar->Document())
            m_bar->EditCurrentColor();
    });
    if (QAction* changeColor = actions.Action(CommandId::ChangeColor))
        changeColor->setVisible(true);
    Refresh();
}

CPaletteBarLink::~CPaletteBarLink()
{
    // Withdrawn so that a bar that lives on does not call a destroyed host.
    if (m_bar)
        m_bar->SetColorPagesHost(nullptr);
}

void CPaletteBarLink::Refresh()
{
    // Must be read before FollowActiveDesign, which can change what is observed. A null document
    // is still passed to the bar, but has no selection to refresh.
    const COru4Doc* before = Observed();
    COru4Doc* document = FollowActiveDesign();
    if (!m_bar || (document == before && document == m_bar->Document()))
        return;
    m_bar->UpdateFromDocument(nullptr, document, true);
    if (document)
        RefreshSelection(*document);
}

void CPaletteBarLink::RefreshSelection(COru4Doc& document)
{
    CPropManager manager;
    m_bar->UpdateFromDocument(DefineSelectionColor(document, manager) ? &manager : nullptr, &document, false);
}

void CPaletteBarLink::OnUpdate(COru4Doc& document, const CDocumentObserver*, int hint, COutlines*)
{
    if (!m_bar)
        return;
    // The settings are read first, so that the updates below come after them.
    if (hint == HintColorSettingsChanged)
        m_bar->ReadColorSettings();
    if (RefreshesEverything(hint))
        m_bar->UpdateFromDocument(nullptr, &document, true);
    RefreshSelection(document);
}

bool CPaletteBarLink::CanShowColorProperties(int mode) const
{
    // Of the colour pages the program has the colour sheet's options: the other modes show the properties of a
    // selection.
    return mode == CPaletteDialogBar::kProperties || mode == CPaletteDialogBar::kSelectionColors
        || mode == CPaletteDialogBar::kColorSheet;
}

bool CPaletteBarLink::ShowColorProperties(COru4Doc& document, int mode)
{
    if (!CanShowColorProperties(mode) || (mode == CPaletteDialogBar::kSelectionColors && document.Selection().empty()))
        return false;
    if (mode == CPaletteDialogBar::kColorSheet) {
        OpenPageSet(kColorPropertiesCommand, ColorPageSet(document), m_bar ? m_bar->window() : nullptr);
        return true;
    }
    // The remaining modes run the program's own properties command, and only while it is enabled;
    // false tells the caller that nothing was opened.
    QAction* properties = m_actions.Action(CommandId::EditProperties);
    if (!properties || !properties->isEnabled())
        return false;
    properties->trigger();
    return true;
}

} // namespace corvantia
