/*
 * Checks how lettering border and group name settings pass through a property store. The same
 * exchange functions serve both ways: with the store defining they put a record's values in, and
 * after the switch to applying they write them into another record. A second test checks which
 * keys a record offers while its feature is turned off.
 */
#include "styles/LetteringKeys.h"
#include "properties/store/PropManagerBase.h"
#include "styles/LetteringParams.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// A key can be known to the store and still stand for no object, so its presence alone does not
// mean it is offered.
bool Offered(CPropManagerBase& store, const std::string& key)
{
    return store.HasKey(key) && store.GetKeyObjectCount(key) > 0;
}

// Turns a filled store around, so that the next exchange writes into the record. It has to run
// after all values were defined.
void Apply(CPropManagerBase& store)
{
    store.SetDefining(false);
    store.SetKeyFilterMode(1);
}

TEST(LetteringKeys, BordersAndGroupNamesTravelThroughTheStore)
{
    CAutoBorderParams borders;
    borders.Enabled = 1;
    borders.StitchBordersLast = 1;
    borders.StitchType = 0x10002000;
    borders.AddColorChange = 0;
    borders.Width = 12.5;
    borders.Type = 2;
    borders.StitchLetters = 0;
    CGroupNamesParams names;
    names.Enable = 1;
    names.OutputType = CGroupNamesParams::kSeparateFiles;
    names.NameOutputMode = 1;
    names.SelectedNames = {"Ann", "Bo", "Cy"};

    CPropManager store;
    store.BeginObject();
    ExchangeAutoBorderParams(borders, store, "lettering.", "", false);
    ExchangeGroupNamesParams(names, store);
    // The number 0x10002000 set above has to appear as a readable name.
    EXPECT_EQ(store.GetEnumText("borders.StitchType"), "Applique");

    Apply(store);
    CAutoBorderParams appliedBorders;
    CGroupNamesParams appliedNames;
    appliedNames.AvailableNames = {"kept"};
    ExchangeAutoBorderParams(appliedBorders, store, "lettering.", "", false);
    ExchangeGroupNamesParams(appliedNames, store);
    EXPECT_EQ(appliedBorders.Enabled, 1);
    EXPECT_EQ(appliedBorders.StitchBordersLast, 1);
    EXPECT_EQ(appliedBorders.StitchType, 0x10002000);
    EXPECT_EQ(appliedBorders.AddColorChange, 0);
    EXPECT_EQ(appliedBorders.Width, 12.5);
    EXPECT_EQ(appliedBorders.Type, 2);
    EXPECT_EQ(appliedBorders.StitchLetters, 0);
    EXPECT_EQ(appliedNames.Enable, 1);
    EXPECT_EQ(appliedNames.OutputType, CGroupNamesParams::kSeparateFiles);
    EXPECT_EQ(appliedNames.NameOutputMode, 1);
    // The selected names keep their order as well as their content.
    EXPECT_EQ(appliedNames.SelectedNames, (std::vector<std::string>{"Ann", "Bo", "Cy"}));
}

TEST(LetteringKeys, DisabledRecordsOfferOnlyTheirSwitches)
{
    // Both records are left as constructed, with their features off, so only the two switches may
    // be offered.
    CAutoBorderParams borders;
    CGroupNamesParams names;
    names.AvailableNames = {"Ann"};
    CPropManager store;
    store.BeginObject();
    ExchangeAutoBorderParams(borders, store, "lettering.", "", false);
    ExchangeGroupNamesParams(names, store);
    EXPECT_TRUE(Offered(store, "lettering.borders.Enabled"));
    EXPECT_FALSE(Offered(store, "lettering.borders.Width"));
    EXPECT_FALSE(Offered(store, "lettering.groupnames.OutputType"));
    EXPECT_FALSE(Offered(store, "lettering.groupnames.NameOutputMode"));
    EXPECT_TRUE(Offered(store, "lettering.groupnames.Enable"));

    CPropManager all;
    all.BeginObject();
    // With true as the last argument the disabled border record offers all its keys; the same
    // record with false above offered no width.
    ExchangeAutoBorderParams(borders, all, "lettering.", "", true);
    for (const char* key :
        {"Enabled", "StitchBordersLast", "StitchType", "AddColorChange", "Width", "Type", "StitchLetters"})
        EXPECT_TRUE(Offered(all, std::string("lettering.borders.") + key)) << key;
}

} // namespace
} // namespace corvantia
