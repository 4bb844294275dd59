/*
 * Tests keyboard shortcuts: their text form, the rules for adding and deleting keys, the XML file
 * and the settings profile that keep the user's keys, and the menu captions that show them. The
 * tests of the manager start from ManagerWithCommands, which gives Open one locked key and Save
 * none, so a key found on Save comes from the test itself. The registry tests write and read the
 * packed values directly through Store and StoredValues. Their layout is a header, then for each
 * command a record head followed by its keys.
 */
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
    // The part after the line break is the name by which the tests below address the command, such
    // as "Open". The texts have to be added before CommandName is asked for it.
    static constexpr std::array texts = {TextEntry{kOpen, "Open a design\nOpen"}, TextEntry{kSave, "Save\nSave"}};
    AddTexts(texts);
    CAcceleratorManager manager;
    const AccelTable builtIn = {{FVIRTKEY | FCONTROL, 'O', kOpen}};
    for (const int id : {kOpen, kSave}) {
        manager.CreateEntry(id);
        // Both commands are given the same table, but its single entry carries the id of Open, so
        // Save ends up without keys.
        manager.AddCommandAccel(id, CAcceleratorManager::CommandName(id), &builtIn, true);
    }
    // This has to follow the loop, as the state kept here is what ResetToDefaults brings back.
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
    // The storage text holds the virtual key code in decimal: VK_F1 is 112, so F5 is 112 + 4 =
    // 116, and 'A' is 65. The display text checked after the loop names the key instead.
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
    // A single character is read as the key itself, without the "#" form, and the object can be
    // parsed into again after an unreadable text.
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

    // Without FVIRTKEY this is a character key, for which case matters. Only 'A' is added, yet the
    // built table must also hold 'a'.
    manager.Command(kSave)->AddAccel(0, 'A', false);
    const AccelTable table = manager.BuildAcceleratorTable();
    EXPECT_NE(std::find(table.begin(), table.end(), AccelEntry{0, 'a', kSave}), table.end());
    EXPECT_NE(std::find(table.begin(), table.end(), AccelEntry{FVIRTKEY | FCONTROL, 'O', kOpen}), table.end());

    // The 'A' key was added after SaveDefaults, so the reset drops it and leaves the built-in
    // Ctrl+O.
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

    // A second manager with the same commands has no user keys yet, so the one found on Save can
    // only come from the file.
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
    // Neither 999 nor 998 is the id of a command here. "Save" is found by its name, so its key 83,
    // which is 'S', lands on kSave. "Nobody" matches by neither id nor name, and no command is
    // created for it.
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
    // Command 1 has two keys and the caption lists them in reverse table order; VK_F1 + 3 is F4.
    // The key of command 2 must not show up, and command 3 has no entry, so its caption comes back
    // unchanged.
    const AccelTable table = {{FVIRTKEY | FCONTROL, 'Q', 1}, {FVIRTKEY | FALT, VK_F1 + 3, 1}, {FVIRTKEY, 'X', 2}};
    EXPECT_EQ(AppendAccelName("E&xit", 1, table), "E&xit\tAlt+F4, Ctrl+Q");
    EXPECT_EQ(AppendAccelName("E&xit\tCtrl+W", 1, table), "E&xit\tAlt+F4, Ctrl+Q") << "replaced, not doubled";
    EXPECT_EQ(AppendAccelName("&Open", 3, table), "&Open");
}

} // namespace
} // namespace corvantia

#include "app/ui/ShortcutValues.h"
#include "platform/settings/SettingsProfile.h"

namespace corvantia {
namespace {

constexpr const char* kSection = "Settings";

/// The array a profile section holds, as the values it packs.
std::vector<std::uint32_t> StoredValues(const SettingsProfile& profile)
{
    const auto bytes = BinaryValueBytes(profile.GetString(kSection, "Accelerators", ""));
    EXPECT_TRUE(bytes);
    const auto size = BinaryValueBytes(profile.GetString(kSection, "Accelerators Size", ""));
    // The size is stored as four bytes, lowest first. Filling only the first one works for arrays
    // below 256 bytes, which those in these tests are.
    EXPECT_EQ(size, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(bytes->size()), 0, 0, 0}));
    // An array that cannot be decoded comes back empty and so fails the caller's comparison.
    return DecodeValueArray(*bytes).value_or(std::vector<std::uint32_t>{});
}

void Store(SettingsProfile& profile, const std::vector<std::uint32_t>& values)
{
    const std::vector<std::uint8_t> bytes = EncodeValueArray(values);
    profile.WriteString(kSection, "Accelerators", BinaryValueText(bytes));
    const std::uint8_t size[] = {static_cast<std::uint8_t>(bytes.size()), 0, 0, 0};
    profile.WriteString(kSection, "Accelerators Size", BinaryValueText(size));
}

TEST(AcceleratorRegistry, KeepsTheUsersKeysAsPackedValues)
{
    SettingsProfile profile;
    CAcceleratorManager manager = ManagerWithCommands();
    // The call is needed although it finds nothing: SaveToRegistry takes no arguments and writes
    // to the profile and section given here.
    EXPECT_FALSE(manager.LoadFromRegistry(&profile, kSection)) << "nothing stored yet";
    ASSERT_TRUE(manager.SaveToRegistry());
    // The header has 0xFFFF in its low word and the number of records in its high word, so this
    // value means no records.
    EXPECT_EQ(StoredValues(profile), std::vector<std::uint32_t>{0x0000FFFF}) << "built-in keys are not stored";

    manager.SetAccel(FVIRTKEY | FCONTROL, kSave, 'S', "Save", false);
    manager.SetAccel(FVIRTKEY | FSHIFT, kSave, VK_F1 + 1, "Save", false);
    ASSERT_TRUE(manager.SaveToRegistry());
    // A key packs its flags above the low word and its key code into it. FVIRTKEY is 1 and
    // FCONTROL is 8, so Ctrl+S comes to 0x02090053.
    const std::uint32_t ctrlS = 0x02000000u | (FVIRTKEY | FCONTROL) << 16 | 'S';
    const std::uint32_t shiftF2 = 0x02000000u | (FVIRTKEY | FSHIFT) << 16 | (VK_F1 + 1);
    // One record follows the header. Its head has the key count 2 in the high word and the command
    // id in the low word, and the keys come in the order they were set.
    EXPECT_EQ(StoredValues(profile), (std::vector<std::uint32_t>{0x0001FFFF, 2u << 16 | kSave, ctrlS, shiftF2}));

    // A record replaces the user's keys of its command and keeps the built-in ones; unknown commands are skipped.
    CAcceleratorManager other = ManagerWithCommands();
    other.SetAccel(FVIRTKEY | FALT, kOpen, 'P', "Open", false);
    other.SetAccel(FVIRTKEY, kSave, VK_F1, "Save", false);
    const std::uint32_t altQ = 0x02000000u | (FVIRTKEY | FALT) << 16 | 'Q';
    // The first of the two records names the unknown id 999. Its key has to be passed over
    // together with its head, or the head for Open would be read from the wrong place.
    Store(profile, {0x0002FFFF, 1u << 16 | 999, altQ, 1u << 16 | kOpen, altQ});
    ASSERT_TRUE(other.LoadFromRegistry(&profile, kSection));
    const CCmdAccelOb& open = *other.Command(kOpen);
    // The locked Ctrl+O stays in front, the Alt+P set above is gone, and Alt+Q from the record
    // stands in its place.
    ASSERT_EQ(open.m_Accels.size(), 2u);
    EXPECT_TRUE(open.m_Accels[0]->m_bLocked);
    EXPECT_EQ(open.m_Accels[0]->m_wKey, 'O');
    EXPECT_EQ(open.m_Accels[1]->m_wKey, 'Q');
    EXPECT_FALSE(open.m_Accels[1]->m_bLocked);
    EXPECT_EQ(other.Command(kSave)->m_Accels.size(), 1u) << "a command no record names keeps its keys";
}

TEST(AcceleratorRegistry, ValuesThatCannotBeReadLeaveTheMapAsItWas)
{
    // One record with a single key for Save, the Ctrl+S value from the test above.
    const std::vector<std::uint8_t> one = EncodeValueArray({0x0001FFFF, 1u << 16 | kSave, 0x02090053});
    // The saveKeys field counts the keys on Save after a load that succeeds. A header without its
    // mark still loads but changes nothing, so both keys stay. In the last case the header claims
    // 5 records and the head 9 keys, but only one key follows, and that one is taken.
    const struct {
        const char* name;
        std::string values;
        std::string size;
        bool loads;
        std::size_t saveKeys;
    } cases[] = {
        {"a size of 0", BinaryValueText(one), "00000000", false, 1},
        {"values longer than their size", BinaryValueText(one), "04000000", false, 1},
        {"a cut-off array", BinaryValueText(std::span(one).first(9)), "", false, 1},
        {"no hexadecimal text", "zz", "", false, 1},
        {"no size: read up to 4096 bytes", BinaryValueText(one), "", true, 1},
        {"a header without its mark", BinaryValueText(EncodeValueArray({0x00010000, 1u << 16 | kSave, 0})), "", true,
            2},
        {"counts past the end", BinaryValueText(EncodeValueArray({0x0005FFFF, 9u << 16 | kSave, 0x02090053})), "", true,
            1},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        SettingsProfile profile;
        profile.WriteString(kSection, "Accelerators", example.values);
        // An empty size means that the entry is not written at all.
        if (!example.size.empty())
            profile.WriteString(kSection, "Accelerators Size", example.size);
        CAcceleratorManager manager = ManagerWithCommands();
        // Save starts with two keys so that a replaced set, which has one, can be told from an
        // untouched one.
        manager.SetAccel(FVIRTKEY, kSave, VK_F1, "Save", false);
        manager.SetAccel(FVIRTKEY, kSave, VK_F1 + 2, "Save", false);
        EXPECT_EQ(manager.LoadFromRegistry(&profile, kSection), example.loads);
        // A failed load must leave both keys in place, whatever the case lists.
        const std::size_t expected = example.loads ? example.saveKeys : 2;
        EXPECT_EQ(manager.Command(kSave)->m_Accels.size(), expected);
    }
}

} // namespace
} // namespace corvantia
