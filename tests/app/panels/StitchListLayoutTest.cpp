/*
 * Checks that the stitch list's column layout, meaning hidden columns, order and widths, goes
 * through the settings profile and returns in a new list. The constructor flag separates two
 * layouts, so what one kind of list saves leaves the other at its defaults.
 */
#include "app/AppTesting.h"
#include "app/panels/stitches/Oru4Stitches.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"

#include <QHeaderView>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

TEST(StitchListLayout, AHiddenColumnStaysHiddenAndTheOthersKeepTheirOrderAndWidths)
{
    TestHome home;
    TestApplication();
    {
        // This list is destroyed at the end of the block, so the later one can take its layout
        // only from the profile.
        COru4Stitches list(true);
        EXPECT_EQ(list.Model().Kinds(), (std::vector<int>{0, 1, 2, 3, 4}));
        list.ToggleColumnKind(0);
        // The length column goes first and widens.
        list.horizontalHeader()->moveSection(list.horizontalHeader()->visualIndex(2), 0);
        // Widths go by logical column, wherever the column is displayed. With kind 0 hidden the
        // columns are kinds 1, 2, 3, 4, so logical column 2 is kind 3, the length.
        list.setColumnWidth(2, 77);
        list.SaveColumnLayout();
    }
    const SettingsProfile& profile = CurrentHost().Profile();
    EXPECT_EQ(profile.GetInt("Stitches", "TreeShownCount", 0), 4);
    EXPECT_EQ(profile.GetInt("Stitches", "ShownCount", -1), -1); // the docked list keeps its own layout

    COru4Stitches again(true);
    EXPECT_EQ(again.Model().Kinds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(again.horizontalHeader()->logicalIndex(0), 2);
    EXPECT_EQ(again.columnWidth(2), 77);
    EXPECT_EQ(again.Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "L");

    COru4Stitches docked(false);
    EXPECT_EQ(docked.Model().Kinds(), (std::vector<int>{0, 1, 2, 3, 4}));
}

} // namespace
} // namespace corvantia::testing
