#include "app/panels/ProjectStyleProperties.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

/// The store's group mode under which a style record exchanges the one group it wants.
constexpr int kWantedGroupMode = 1;

/// The record wants exactly this group: its values are shown, and edits go into it and its parents.
void WantGroup(CStyleDefaults& style, const std::string& group)
{
    const std::string name = group.empty() ? kGeneralStyleGroup : group;
    style.StyleGroups = {{name, name}};
}

} // namespace

void DefineStyleGroupProperties(CStyleDefaults& style, const std::string& group, CPropManagerBase& manager)
{
    WantGroup(style, group);
    manager.SetGroupMode(kWantedGroupMode);
    style.ExchangeProperties(manager, CStyleDefaults::kDefine, {}, 0, nullptr);
}

void ApplyStyleGroupKey(
    CStyleDefaults& style, CPropManagerBase& manager, const std::string& key, CStyleDefaults* source)
{
    manager.SetGroupMode(kWantedGroupMode);
    style.ApplyEditedKey(manager, key, nullptr, source, false);
}

void StoreProjectStyle(COru4Doc& document, const CStyleDefaults& style)
{
    auto action = std::make_unique<CActionPrjDefaults>(document);
    CPrjDefaults& defaults = document.GetPrjDefaults();
    defaults.SyncStyle(true);
    defaults.DefaultStyle = style;
    // Stores made from the style before now show values it no longer has.
    defaults.DefaultStyle.ReleaseGroupManagers();
    defaults.SyncStyle(false);
    action->Commit(COru4Doc::kChangeDefaultsCommand);
    document.AddUndoAction(std::move(action));
    document.SetModifiedFlag(true);
    document.UpdateViews(nullptr, HintSelectionChanged);
}

} // namespace corvantia
