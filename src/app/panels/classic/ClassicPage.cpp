/*
 * Runs the life of a classic parameter page inside its sheet: activation writes the page id into
 * the shared page context, edits set the modified state and make the sheet refresh its Apply
 * button, and applying clears that state. Pages that edit objects or defaults also load their
 * values on activation unless already loaded, and store them on Apply. A page finds its sheet by
 * walking up its parent widgets and reaches sibling pages through it. The application's defaults
 * record is a process-wide pointer kept here without ownership.
 */
#include "app/panels/classic/ClassicPage.h"

#include "app/panels/classic/PropertySheet.h"
#include "document/pages/PageContext.h"
#include "platform/host/Prompts.h"

#include <QLineEdit>

namespace corvantia {

namespace {

CPrjDefaults*& ApplicationDefaultsRecord()
{
    static CPrjDefaults* defaults = nullptr;
    return defaults;
}

} // namespace

void SetApplicationPageDefaults(CPrjDefaults* defaults)
{
    ApplicationDefaultsRecord() = defaults;
}

CPrjDefaults* ApplicationPageDefaults()
{
    return ApplicationDefaultsRecord();
}

COru4PropertyPage::COru4PropertyPage(std::uint64_t pageId, const std::string& caption) : m_caption(caption)
{
    // The id lives in a base class, so it is assigned here and cannot stand in the initialiser
    // list.
    m_nPageId = pageId;
}

COru4PropertyPage::~COru4PropertyPage()
{
    // The first page of the set that loaded ends the context with it.
    if (PageContext().active && m_bActivated)
        ResetPageContext();
}

void COru4PropertyPage::SetModified(int state)
{
    m_nModified = state;
    NotifySheet();
}

void COru4PropertyPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_wasShown = true;
}

void COru4PropertyPage::NotifySheet()
{
    if (COru4PropertySheet* sheet = Sheet())
        sheet->UpdateApplyButton();
}

bool COru4PropertyPage::OnSetActive()
{
    PageContext().activePageId = m_nPageId;
    return true;
}

bool COru4PropertyPage::OnApply()
{
    m_nModified = kUnmodified;
    NotifySheet();
    return true;
}

bool COru4PropertyPage::UpdateData(bool /*save*/)
{
    return true;
}

bool COru4PropertyPage::GetContextRect(CRect2D& rect) const
{
    return GetPageContextRect(rect);
}

COru4PropertySheet* COru4PropertyPage::Sheet() const
{
    // Every ancestor is tried, so the page may sit several widgets deep; outside a sheet the
    // answer is null, and NotifySheet then does nothing.
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
        if (auto* sheet = dynamic_cast<COru4PropertySheet*>(widget))
            return sheet;
    return nullptr;
}

COru4PropertyPage* COru4PropertyPage::FindSiblingPage(std::uint32_t idLow, std::uint32_t idHigh, bool load)
{
    COru4PropertySheet* sheet = Sheet();
    if (!sheet)
        return nullptr;
    const std::uint64_t id = MakePageId(idLow, idHigh);
    for (int index = 0; index < sheet->PageCount(); ++index) {
        COru4PropertyPage* page = sheet->Page(index);
        if (page == this || page->m_nPageId != id)
            continue;
        if (load && !page->m_bActivated)
            page->OnSetActive();
        // Activating the sibling notes its id as the active page, so this page's own id is put
        // back.
        PageContext().activePageId = m_nPageId;
        return page;
    }
    return nullptr;
}

int COru4PropertyPage::OnCheckBoxClicked(QCheckBox& box)
{
    if (box.checkState() == Qt::PartiallyChecked)
        box.setCheckState(Qt::Unchecked);
    SetModified(kModified);
    return box.checkState() == Qt::Checked ? 1 : 0;
}

void COru4PropertyPage::SetCheckState(QCheckBox& box, int state)
{
    box.setTristate(true);
    box.setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
}

int COru4PropertyPage::CheckState(const QCheckBox& box)
{
    switch (box.checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void COru4PropertyPage::RejectEditInput(QLineEdit& edit, bool allowed)
{
    // Clearing makes the edit emit textChanged; the empty-text test stops a handler that calls
    // back here from beeping again.
    if (allowed || edit.text().isEmpty())
        return;
    edit.clear();
    CurrentPrompts().Beep();
}

void CClassicCheckBox::nextCheckState()
{
    // Replaces Qt's cycle for three-state boxes, in which unchecked is followed by partially
    // checked.
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}

COru4VisualObjPropPage::COru4VisualObjPropPage(std::uint64_t pageId, const std::string& caption)
    : COru4PropertyPage(pageId, caption)
{
}

bool COru4VisualObjPropPage::OnSetActive()
{
    if (!COru4PropertyPage::OnSetActive())
        return false;
    // A read-only page disables itself: its controls keep their own enabling for when it is editable again.
    setEnabled(m_editable);
    // A loaded page stops here, so returning to its tab keeps unapplied edits; the enabling above
    // is still refreshed each time.
    if (m_bActivated)
        return true;
    LoadValues();
    UpdateData(false);
    NotifySheet();
    return true;
}

bool COru4VisualObjPropPage::OnApply()
{
    // In the fabric styles' set the values belong to the style, which that page saves and hands to the
    // document; the page keeps its modified state for it to see.
    if (PageContext().fabricStyles)
        return true;
    if (!ApplyValues())
        return false;
    return COru4PropertyPage::OnApply();
}

void COru4VisualObjPropPage::LoadFromStyle(CPrjDefaults& defaults)
{
    CPageContext& context = PageContext();
    CPrjDefaults* const contextDefaults = context.defaults;
    // The style's record stands in for the context's during the load; the old pointer must go back
    // before other pages use the context.
    context.defaults = &defaults;
    LoadFromDefaults();
    context.defaults = contextDefaults;
    // Counting as loaded keeps a later activation from loading over the style's values.
    m_bActivated = true;
    UpdateData(false);
    m_nModified = kUnmodified;
    NotifySheet();
}

void COru4VisualObjPropPage::OnSaveAsDefault()
{
    if (!UpdateData(true))
        return;
    StoreAsDefaults(ApplicationPageDefaults());
}

} // namespace corvantia
