/*
 * Exchanges the keys of automatic borders and group names with a property manager, on one page
 * each. The manager's mode decides how the name lists are sized and whether a disabled border
 * stops early. Each enabling switch is exchanged before the others, because later steps depend on
 * its value.
 */
#include "styles/LetteringKeys.h"

#include "properties/store/PropManagerBase.h"
#include "styles/LetteringParams.h"
#include "styles/ListRegistry.h"

#include <algorithm>
#include <vector>

namespace corvantia {
namespace {

CListDef* BorderStitchTypeList()
{
    // Registered on the first call; later calls return the same pointer.
    static CListDef* list
        = RegisterListDef("Satin,268435458,WalkNormal,104,WalkBean,105,Applique,268443648,Tackle,5", 0);
    return list;
}

CListDef* GroupNamesOutputList()
{
    static CListDef* list
        = RegisterListDef("DesignNameRepeat,0,DesignOnce,1,NamesOnly,2,DesignOnly,3,SeparateFiles,4", 0);
    return list;
}

/// One collection of names, one "Name" per item; an absent collection leaves the names alone.
void ExchangeNames(CPropManagerBase& manager, const std::string& collection, std::vector<std::string>& names)
{
    int count = static_cast<int>(names.size());
    if (!manager.OpenCollection(collection, &count))
        return;
    // When defining, the list itself sets the count. Otherwise the opened collection does: a count
    // of 3 cuts five names to three, and a negative count empties the list.
    if (manager.IsDefining())
        count = static_cast<int>(names.size());
    else
        names.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        manager.ExchangeString("Name", &names[static_cast<std::size_t>(i)]);
    manager.CloseCollection();
}

} // namespace

void ExchangeAutoBorderParams(
    CAutoBorderParams& params, CPropManagerBase& manager, const std::string& section, const std::string&, bool all)
{
    if (!section.empty())
        manager.SetSection(section);
    manager.BeginGroup("Letters::Auto Borders", true);
    manager.ExchangeInt("borders.Enabled", &params.Enabled);
    // Only defining stops early; in the other mode the remaining keys are exchanged even for a
    // disabled border.
    if (manager.IsDefining() && !all && params.Enabled == 0)
        return;
    manager.ExchangeInt("borders.StitchBordersLast", &params.StitchBordersLast);
    manager.ExchangeEnum("borders.StitchType", &params.StitchType, BorderStitchTypeList());
    manager.ExchangeInt("borders.AddColorChange", &params.AddColorChange);
    manager.ExchangeDouble("borders.Width", &params.Width);
    manager.ExchangeInt("borders.Type", &params.Type);
    manager.ExchangeInt("borders.StitchLetters", &params.StitchLetters);
}

void ExchangeGroupNamesParams(CGroupNamesParams& params, CPropManagerBase& manager)
{
    manager.BeginGroup("Letters::Group Names", true);
    manager.ExchangeInt("groupnames.Enable", &params.Enable);
    manager.ExchangeInt("groupnames.NameOutputMode", &params.NameOutputMode);
    manager.ExchangeEnum("groupnames.OutputType", &params.OutputType, GroupNamesOutputList());
    ExchangeNames(manager, "groupnames.AvailableNames", params.AvailableNames);
    ExchangeNames(manager, "groupnames.SelectedNames", params.SelectedNames);
    // Both keys were exchanged above in either case and are released only afterwards; the two name
    // lists are not released.
    if (params.Enable == 0) {
        manager.ReleaseKey("groupnames.NameOutputMode", true);
        manager.ReleaseKey("groupnames.OutputType", true);
    }
}

} // namespace corvantia
