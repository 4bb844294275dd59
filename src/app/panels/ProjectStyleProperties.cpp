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
/// The store's group mode of an ordinary exchange.
constexpr int kPlainExchange = 0;
/// The store's key filter that lets the edited key alone through.
constexpr int kEditedKeyOnly = 0;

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

void ApplyWholeStyleGroupKey(
    CStyleDefaults& style, CPropManagerBase& manager, const std::string& group, const std::string& key)
{
    const int options = manager.OptionFlags();
    ApplyStyleGroupKey(style, manager, key, nullptr);
    // The groups take an edited value only where they hold one already, and a style of its own is stored as its
    // groups alone: a value that no group took stays in the group being edited.
    if (!manager.HasKey(key))
        return;
    const auto edited = style.SubStyles.find(group.empty() ? kGeneralStyleGroup : group);
    if (edited == style.SubStyles.end())
        return;
    const int filter = manager.KeyFilterMode();
    // The groups were offered the value with options of their own; the edited group takes it as the store had it.
    manager.SetOptionFlags(options);
    manager.SetGroupMode(kPlainExchange);
    manager.SetDefining(false);
    manager.SetKeyFilterMode(kEditedKeyOnly);
    manager.SetEditedKey(key, manager.CurrentGroupName());
    edited->second->ExchangeProperties(manager, CStyleDefaults::kKeepDirection, edited->first, 0, nullptr);
    manager.SetEditedKey("", "");
    manager.SetKeyFilterMode(filter);
    manager.SetDefining(true);
    manager.SetGroupMode(kWantedGroupMode);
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
