/*
 * Supplies what the run-time built bars share: building once, loading the selection's properties
 * into controls and writing edits back. SetPropertyManager starts each round by clearing the list
 * of shown groups, ShowGroup adds to it and fills controls, and OnValueChanged finds a definition
 * through that same list. A property is thus editable through this class only after its group was
 * shown for the current manager.
 */
#include "app/bars/DynamicPropertyBar.h"

#include "app/bars/DynToolbar.h"
#include "app/panels/PropertyBinding.h"
#include "app/panels/SelectionProperties.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/ListDef.h"
#include "properties/values/ValueDef.h"

namespace corvantia {

CDynamicPropertyBar::CDynamicPropertyBar(QWidget* parent) : QWidget(parent)
{
    m_normalFont.setFamily(kNormalFontFace);
    m_normalFont.setPixelSize(kNormalFontPixels);
    m_normalFont.setWeight(QFont::Normal);
    m_normalFont.setStyleHint(QFont::SansSerif);
    SetParentWindow(this);
}

CDynamicPropertyBar::~CDynamicPropertyBar() = default;

// Kept apart from the constructor because BuildControls and PlaceControls are virtual: called
// during construction of this base, they would not reach the derived bar's versions.
void CDynamicPropertyBar::Create()
{
    if (IsBuilt())
        return;
    setFont(m_normalFont);
    BuildControls();
    SetBuilt(true);
    AfterBuild();
    ArrangeControls();
    PlaceControls();
}

void CDynamicPropertyBar::SetPropertyManager(CPropManagerBase* manager, COru4Doc* document)
{
    m_manager = manager;
    m_document = document;
    // Group names belong to the previous manager's display, so key lookups find nothing until
    // ShowGroup runs again.
    m_shownGroups.clear();
}

void CDynamicPropertyBar::ResetControlState(Record* record)
{
    CDynamicControls::ResetControlState(record);
    if (!record)
        for (const auto& [name, strip] : m_strips)
            strip->ClearButtonMarks();
}

void CDynamicPropertyBar::ShowGroup(const std::string& group)
{
    if (!m_manager)
        return;
    // The name is recorded even if the manager has no such group; in that case no control is
    // loaded.
    m_shownGroups.push_back(group);
    if (const PropertyGroup* found = m_manager->FindGroup(group))
        for (const CValueDef* definition : found->definitions)
            if (definition)
                LoadDefinition(*this, *definition, m_manager->GetObjectCount());
}

CValueDef* CDynamicPropertyBar::FindStoreDefinition(const std::string& key) const
{
    return m_manager ? FindDefinition(*m_manager, m_shownGroups, key) : nullptr;
}

// Names and values are appended in step, so equal positions belong together. For an unknown key, a
// property of another kind or a missing list both vectors stay as they were, and the result is 1
// all the same.
int CDynamicPropertyBar::GetComboItems(
    const std::string& key, std::vector<std::string>& names, std::vector<int>& values)
{
    const CValueDef* definition = FindStoreDefinition(key);
    if (!definition || definition->kind != kEnumValue)
        return 1;
    CListDef* list = static_cast<const CEnumValueDef*>(definition)->list;
    if (!list)
        return 1;
    // The list must be filled before its names are read.
    list->EnsureFilled();
    for (const std::string& name : list->ItemNames()) {
        names.push_back(name);
        values.push_back(list->GetItemValue(name));
    }
    return 1;
}

void CDynamicPropertyBar::OnValueChanged(const std::string& key)
{
    CValueDef* definition = FindStoreDefinition(key);
    // ReadControl puts the control's value into the definition first; only if that succeeds is the
    // key applied to the selection.
    if (!definition || !m_document || !ReadControl(*this, key, *definition))
        return;
    ApplySelectionProperties(*m_document, *m_manager, {key});
}

void CDynamicPropertyBar::PlaceControls()
{
    // A bar keeps the size of its full build across the way its groups run, as a dialog bar keeps its template's:
    // groups that fold away shorten a bar along its row (or column), so that the windows beside it stay put.
    QSize size = ContentExtent().size();
    // For a row with a full extent of 600 by 40 and a current arrangement of 350 by 24, the bar
    // becomes 600 by 24. Without an active root the full extent is kept.
    const Record* root = GetActiveRoot();
    const QSize arranged = ArrangedSize();
    if (root && root->kind == kRow)
        size.setHeight(arranged.height());
    else if (root)
        size.setWidth(arranged.width());
    setFixedSize(size);
}

} // namespace corvantia
