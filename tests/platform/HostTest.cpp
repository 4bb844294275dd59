#include "platform/host/WindowlessHost.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "platform/units/Measurements.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace corvantia;
using corvantia::testing::TempFolder;

TEST(WindowlessHost, KeepsItsSettingsAndDataInTheGivenFolders)
{
    TempFolder folder;
    {
        WindowlessHost host(folder / "config", folder / "shipped", folder / "user");
        host.Profile().WriteInt("Measurements", "PV_STITCH_LEN", PU_INCHES);
    }
    const TextEntry texts[] = {{IDS_UNITS_INCHES, "inch"}};
    AddTexts(texts);
    struct RestoreText {
        ~RestoreText()
        {
            const TextEntry builtin[] = {{IDS_UNITS_INCHES, "in."}};
            AddTexts(builtin);
        }
    } restore;
    WindowlessHost host(folder / "config", folder / "shipped", folder / "user");
    EXPECT_TRUE(std::filesystem::exists(folder / "config" / "settings.ini"));
    EXPECT_EQ(host.Units().GetUnits(PV_STITCH_LEN), PU_INCHES);
    EXPECT_EQ(host.Units().GetUnitsText(PV_STITCH_LEN), "inch");
    EXPECT_EQ(host.Text(IDS_UNITS_INCHES), "inch");
    EXPECT_EQ(host.Text(1), "");

    EXPECT_EQ(host.ShippedFolder(DataKind::Alphabets), folder / "shipped" / "alphabets");
    const auto styles = host.UserFolder(DataKind::Styles, true);
    EXPECT_EQ(styles, folder / "user" / "styles");
    EXPECT_TRUE(std::filesystem::is_directory(styles));

    SetCurrentHost(&host);
    EXPECT_EQ(&CurrentHost(), &host);
    SetCurrentHost(nullptr);
    EXPECT_NE(&CurrentHost(), &host);
}
