#include "app/ui/Accelerators.h"
#include "app/frame/Commands.h"
#include "app/ui/VirtualKeys.h"
#include "platform/text/StringTable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace corvantia {
namespace {

constexpr int kOpen = 57601;
constexpr int kSave = 57603;

/// A manager with two commands: Open with a built-in Ctrl+O, and Save without keys.
CAcceleratorManager ManagerWithCommands()
{
    static constexpr std::array texts = {TextEntry{kOpen, "Open a design\nOpen"}, TextEntry{kSave, "Save\nSave"}};
    AddTexts(texts);
    CAcceleratorManager manager;
    const AccelTable builtIn = {{FVIRTKEY | FCONTROL, 'O', kOpen}};
    for (const int id : {kOpen, kSave}) {
        manager.CreateEntry(id);
        manager.AddCommandAccel(id, CAcceleratorManager::CommandName(id), &builtIn, true);
    }
    manager.SaveDefaults();
    return manager;
}

TEST(Accelerators, StorageTextsReadBackAsTheySay)
{
    struct Case {
        unsigned char flags;
        unsigned short key;
        const char* storage;
    };
    for (const Case& c : {Case{FVIRTKEY | FCONTROL | FSHIFT, VK_F1 + 4, "Ctrl+Shift+#116"},
             Case{FVIRTKEY | FALT | FSHIFT, VK_F1 + 1, "Alt+Shift+#113"}, Case{FVIRTKEY, 'A', "#65"}}) {
        SCOPED_TRACE(c.storage);
        const CAccelsOb accel(c.flags, c.key, false);
        EXPECT_EQ(accel.GetStorageText(), c.storage);
        CAccelsOb parsed;
        EXPECT_TRUE(parsed.ParseStorageText(c.storage));
        EXPECT_EQ(parsed.m_cVirt, c.flags);
        EXPECT_EQ(parsed.m_wKey, c.key);
    }
    EXPECT_EQ(CAccelsOb(FVIRTKEY | FCONTROL | FSHIFT, VK_F1 + 4, false).GetDisplayText(), "Ctrl+Shift+F5");
    CAccelsOb odd;
    odd.ParseStorageText("Ctrl+Banana");
    EXPECT_EQ(odd.m_wKey, 0) << "an unreadable key gives key 0";
    odd.ParseStorageText("Ctrl+Q");
    EXPECT_EQ(odd.m_wKey, 'Q');
}

TEST(Accelerators, LockedKeysStayAndPlainCharactersFireInBothCases)
{
    CAcceleratorManager manager = ManagerWithCommands();
    EXPECT_FALSE(manager.DeleteEntry(kOpen)) << "Open has a locked key";
    EXPECT_TRUE(manager.DeleteEntry(4711)) << "unknown commands count as deleted";
    EXPECT_FALSE(manager.SetAccel(FVIRTKEY | FCONTROL, kOpen, 'O', "Open", false)) << "the same key twice";
    EXPECT_FALSE(manager.SetAccel(FVIRTKEY, kSave, 'S', "Open", false)) << "a name of another command";

    manager.Command(kSave)->AddAccel(0, 'A', false);
    const AccelTable table = manager.BuildAcceleratorTable();
    EXPECT_NE(std::find(table.begin(), table.end(), AccelEntry{0, 'a', kSave}), table.end());
    EXPECT_NE(std::find(table.begin(), table.end(), AccelEntry{FVIRTKEY | FCONTROL, 'O', kOpen}), table.end());

    manager.ResetToDefaults();
    EXPECT_EQ(manager.Command(kSave)->m_Accels.size(), 0u);
    EXPECT_EQ(manager.Command(kOpen)->m_Accels.size(), 1u);
}

TEST(Accelerators, TheFileKeepsOnlyTheUsersKeys)
{
    testing::TempFolder folder;
    const std::filesystem::path file = folder / "Accelerators.xml";
    CAcceleratorManager manager = ManagerWithCommands();
    manager.Command(kSave)->AddAccel(FVIRTKEY | FCONTROL | FSHIFT, VK_F1 + 4, false);
    ASSERT_TRUE(manager.SaveCustomAccelerators(file));

    std::ifstream stream(file);
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("CustomAccelerators"), std::string::npos);
    EXPECT_NE(text.find("Ctrl+Shift+#116"), std::string::npos);
    EXPECT_EQ(text.find("\"Open\""), std::string::npos) << "a command with only locked keys is not written";

    CAcceleratorManager fresh = ManagerWithCommands();
    ASSERT_TRUE(fresh.LoadCustomAccelerators(file));
    ASSERT_EQ(fresh.Command(kSave)->m_Accels.size(), 1u);
    EXPECT_EQ(fresh.Command(kSave)->m_Accels[0]->GetStorageText(), "Ctrl+Shift+#116");
    EXPECT_FALSE(fresh.Command(kSave)->m_Accels[0]->m_bLocked);
    fresh.LoadCustomAccelerators(file);
    EXPECT_EQ(fresh.Command(kSave)->m_Accels.size(), 2u) << "loading twice appends twice";
    EXPECT_FALSE(fresh.LoadCustomAccelerators(folder / "missing.xml"));
}

TEST(Accelerators, AStaleIdGoesToTheCommandOfTheName)
{
    testing::TempFolder folder;
    const std::filesystem::path file = folder / "Accelerators.xml";
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<CustomAccelerators>\n"
                           "<Accelerator Command=\"Save\" ID=\"999\"><AccelList><accel>Alt+#83</accel></AccelList>"
                           "</Accelerator>\n<Accelerator Command=\"Nobody\" ID=\"998\"><AccelList><accel>#66</accel>"
                           "</AccelList></Accelerator>\n</CustomAccelerators>\n";
    CAcceleratorManager manager = ManagerWithCommands();
    ASSERT_TRUE(manager.LoadCustomAccelerators(file));
    ASSERT_EQ(manager.Command(kSave)->m_Accels.size(), 1u);
    EXPECT_EQ(manager.Command(kSave)->m_Accels[0]->m_cVirt, FVIRTKEY | FALT);
    EXPECT_EQ(manager.Command(998), nullptr);
}

} // namespace
} // namespace corvantia

#include "app/ui/MenuDecoration.h"

namespace corvantia {
namespace {

TEST(MenuDecoration, MenusShowEveryKeyTheLaterFirst)
{
    const AccelTable table = {{FVIRTKEY | FCONTROL, 'Q', 1}, {FVIRTKEY | FALT, VK_F1 + 3, 1}, {FVIRTKEY, 'X', 2}};
    EXPECT_EQ(AppendAccelName("E&xit", 1, table), "E&xit\tAlt+F4, Ctrl+Q");
    EXPECT_EQ(AppendAccelName("E&xit\tCtrl+W", 1, table), "E&xit\tAlt+F4, Ctrl+Q") << "replaced, not doubled";
    EXPECT_EQ(AppendAccelName("&Open", 3, table), "&Open");
}

} // namespace
} // namespace corvantia
