/*
 * Tests the exported machine functions, the reading of folder listings and the search for the USB
 * rule. The export tests run against simulated machines that are folders on disk, so states and
 * designs are set up by writing files. Several exports work on the machine last chosen with
 * SetMachine and on a shared design cursor, which makes the order of calls matter. Others take a
 * machine id and hand out memory that the caller gives back through FreeData. The driver tests use
 * a small fake system folder instead.
 */
#include "SimulatedMachineFixture.h"

#include "formats/io/StitchFileIO.h"
#include "sewing/link/KavoUsbA.h"
#include "sewing/link/driver/DriverSearch.h"
#include "sewing/link/exports/ExportSupport.h"

#include <cstring>

namespace corvantia::sewing {
namespace {

namespace fs = std::filesystem;

using LinkExportsTest = SimulatedMachineTest;

// Callers hand over arrays of these structs, so a changed size would shift every entry after the
// first. The build stops if that happens.
static_assert(sizeof(MachineFileEntry) == 280);
static_assert(sizeof(MachineConnectionEntry) == 524);

TEST_F(LinkExportsTest, MachinesFillTheSlotsOfTheirIds)
{
    MachineConnectionEntry machines[2] = {};
    EXPECT_EQ(SearchConnectMachine(machines, 2, nullptr), 0); // no machine: nothing is shown
    EXPECT_TRUE(ui.messages.empty());

    // The array has two slots and an id picks its slot, id 1 being index 0. Id 3 is outside the
    // array and the second id 1 finds its slot taken, so one machine is accepted and the other two
    // are reported together in one message.
    AddMachine("a", 1, "First");
    AddMachine("b", 3, "Third");
    AddMachine("c", 1, "Again");
    EXPECT_EQ(SearchConnectMachine(machines, 2, nullptr), 1);
    EXPECT_EQ(machines[0].id, 1);
    EXPECT_STREQ(machines[0].machineName, "First");
    EXPECT_STREQ(machines[0].linkName, (m_root / "a").c_str());
    // No machine has id 2, so its slot stays empty.
    EXPECT_EQ(machines[1].linkName[0], '\0');
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "ID Error");
    EXPECT_EQ(ui.messages[0].text,
        "ID is not right.\nThis sewing machine cannot communicate.\nID: 003, Third\nID: 001, Again\n");
    EXPECT_EQ(SearchConnectMachine(nullptr, 2, nullptr), 0);
    EXPECT_EQ(IsConnectTQ4(), 1);
}

TEST_F(LinkExportsTest, DesignListKeepsTheFirstHundredDesigns)
{
    const fs::path machine = AddMachine("a", 5);
    const fs::path emb = machine / "memory1" / "EMB";
    // Neither the folder nor the text file below may be counted as a design.
    fs::create_directories(emb / "FOLDER");
    ASSERT_TRUE(WriteFileBytes(emb / "notes.txt", std::vector<std::uint8_t>{1}));
    for (int slot = 1; slot <= 120; ++slot) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d=d%d.jef", slot, slot);
        // Each file is as long as its slot number, so the length returned later shows which design
        // was read.
        ASSERT_TRUE(WriteFileBytes(emb / name, std::vector<std::uint8_t>(static_cast<std::size_t>(slot), 7)));
    }
    EXPECT_EQ(GetDesignList(), -1); // no machine chosen
    ASSERT_TRUE(SetMachine(5));
    EXPECT_FALSE(SetMachine(6));
    // The machine is chosen again so that the calls below do not depend on what the failed choice
    // left behind.
    ASSERT_TRUE(SetMachine(5));
    EXPECT_EQ(GetDesignList(), 100);
    EXPECT_EQ(GetNextDesignIndex(), -1); // the cursor is before the first
    EXPECT_EQ(GetFirstDesignIndex(), 1);
    // A step past either end returns -1 and leaves the cursor where it was: the next call still
    // gives 2.
    EXPECT_EQ(GetPrevDesignIndex(), -1);
    EXPECT_EQ(GetNextDesignIndex(), 2);
    EXPECT_EQ(GetLastDesignIndex(), 100);
    EXPECT_EQ(GetNextDesignIndex(), -1);
    char name[260];
    ASSERT_TRUE(GetDesignName(7, name));
    EXPECT_STREQ(name, "d7.jef");
    EXPECT_FALSE(GetDesignName(101, name));
    // Without a buffer the call returns the size needed. A buffer one byte short gives -1.
    EXPECT_EQ(GetDesignData(7, nullptr, 0), 7);
    std::uint8_t buffer[7] = {};
    EXPECT_EQ(GetDesignData(7, buffer, 6), -1);
    EXPECT_EQ(GetDesignData(7, buffer, 7), 7);
    EXPECT_EQ(buffer[6], 7);
    char machineName[260];
    ASSERT_TRUE(GetMachineName(machineName));
    EXPECT_STREQ(machineName, "Sewing machine");
    uint8_t* block = nullptr;
    // Both a null block and a null address must be accepted.
    FreeData(&block);
    FreeData(nullptr);
}

TEST_F(LinkExportsTest, StateAndSilentOperations)
{
    const fs::path machine = AddMachine("a", 1);
    // The simulation reads its sewing state from this file. The third value is above 65535, so a
    // 16-bit step anywhere on the way would spoil it.
    std::ofstream(machine / "sewing") << "2 9 70000";
    ASSERT_TRUE(WriteFileBytes(machine / "memory1" / "EMB" / "004=rose.jef", std::vector<std::uint8_t>(600, 3)));
    ASSERT_TRUE(SetMachine(1));
    int values[3] = {};
    EXPECT_EQ(GetSewingState(values), 1);
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], 9);
    EXPECT_EQ(values[2], 70000);
    EXPECT_FALSE(CheckReadyToSew());
    EXPECT_FALSE(CheckDataChanged());
    // On disk the design is 004=rose.jef, while the exports put the slot number behind the name,
    // after a colon. Selecting it is what turns CheckReadyToSew true.
    EXPECT_TRUE(SelectMachineFile("\\EMB\\rose.jef:004", 1, nullptr));
    EXPECT_FALSE(SelectMachineFile(nullptr, 1, nullptr));
    EXPECT_TRUE(CheckReadyToSew());
    char ready[260];
    ASSERT_TRUE(GetReadyFileName(ready));
    EXPECT_STREQ(ready, "rose.jef:004");
    std::uint8_t buffer[600];
    EXPECT_EQ(GetReadyFileData(buffer, 599), -1);
    EXPECT_EQ(GetReadyFileData(buffer, 600), 600);

    uint8_t* data = nullptr;
    EXPECT_EQ(GetMachineEmbData(1, "\\EMB\\rose.jef:004", &data, nullptr), 600);
    FreeData(&data);
    // FreeData also clears the caller's pointer, so the variable can be used again below.
    EXPECT_EQ(data, nullptr);
    uint8_t* listing = nullptr;
    // The event is handed to several calls and may be destroyed only after the last of them.
    void* cancel = CreateCancelEvent();
    EXPECT_EQ(GetFolderInfo(1, "\\EMB\\", &listing, nullptr, cancel), 1);
    ASSERT_NE(listing, nullptr);
    std::int32_t number = 0;
    // The block starts directly with a record: its slot number is at byte 4 and its name at byte
    // 8. Copying the number avoids a misaligned read.
    std::memcpy(&number, listing + 4, 4);
    EXPECT_EQ(number, 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(listing + 8), "rose.jef");
    FreeData(&listing);
    int length = 0;
    // Here 0 means success and the length comes back through a parameter, unlike
    // GetMachineEmbData, which returns the length itself.
    EXPECT_EQ(DirectUpload(1, "\\EMB\\rose.jef:004", &length, &data, nullptr, cancel), 0);
    EXPECT_EQ(length, 600);
    FreeData(&data);
    EXPECT_NE(DirectUpload(1, "\\EMB\\gone.jef", &length, &data, nullptr, cancel), 0);
    DestroyCancelEvent(cancel);
}

TEST(MachineListing, WalkStopsAtTheFirstDamagedRecord)
{
    // Appends one record whose stated length and real size are given separately, so they can
    // disagree. The name is cut to the room left, and it has no closing zero when it fills that
    // room.
    auto record = [](std::vector<std::uint8_t>& out, std::uint32_t length, std::int32_t number, const char* name,
                      std::size_t bytes) {
        const std::size_t at = out.size();
        out.resize(at + bytes, 0);
        std::memcpy(out.data() + at, &length, 4);
        if (bytes >= 8)
            std::memcpy(out.data() + at + 4, &number, 4);
        if (bytes > 8)
            std::memcpy(out.data() + at + 8, name, std::min(std::strlen(name), bytes - 8));
    };
    struct Case {
        const char* name;
        std::uint32_t secondLength;
        std::size_t secondBytes;
        std::size_t read;
    };
    // A whole record is 4 bytes of length, 4 of number and the name with its zero, so "xyz" needs
    // 12. A length of 8 leaves no room for a name, 40 reaches beyond the data, and "wxyz" uses the
    // byte meant for the zero. Each damaged case still yields the intact first record.
    const Case cases[] = {{"whole", 12, 12, 2}, {"under nine bytes", 8, 8, 1}, {"past the block", 40, 12, 1},
        {"name without its end", 12, 12, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> listing(4, 0);
        listing[0] = 5; // more records announced than there are bytes for
        record(listing, 12, 1, "abc", 12);
        record(
            listing, c.secondLength, 2, std::string(c.name) == "name without its end" ? "wxyz" : "xyz", c.secondBytes);
        std::uint32_t announced = 0;
        const std::vector<ListingRecord> records = ReadListingRecords(listing, &announced);
        // The announced count is passed on as it stands, while the records returned, and the count
        // from HandOutListing, cover just those that could be read.
        EXPECT_EQ(announced, 5u);
        EXPECT_EQ(records.size(), c.read);
        EXPECT_EQ(records[0].name, "abc");
        std::uint8_t* out = nullptr;
        EXPECT_EQ(HandOutListing(listing, &out), static_cast<int>(c.read));
        FreeData(&out);
    }
}

/// A fake system: rule folders, device entries and nodes under one temporary folder.
class DriverSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder.
        // The removal below clears what an earlier run with the same id may have left.
        m_root = fs::temp_directory_path() / ("corvantia-driver-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "rules");
        fs::create_directories(m_root / "sys");
        fs::create_directories(m_root / "dev" / "001");
        m_locations = {{m_root / "rules" / "70-corvantia-sewing-machine.rules"}, m_root / "sys", m_root / "dev"};
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Opening the stream empties the file, so each call replaces the rule before it.
    void Rule(const std::string& text) { std::ofstream(m_locations.ruleFiles[0]) << text; }
    // Writes one device entry with its ids and its place on bus 1. The matching node, such as
    // dev/001/006 for number 6, is made only when nodeOpens is set; without it the entry counts as
    // stale.
    void Device(const std::string& name, int number, bool nodeOpens, const char* vendor = "0a77")
    {
        const fs::path device = m_root / "sys" / name;
        fs::create_directories(device);
        std::ofstream(device / "idVendor") << vendor << "\n";
        std::ofstream(device / "idProduct") << "0003\n";
        std::ofstream(device / "busnum") << "1\n";
        std::ofstream(device / "devnum") << number << "\n";
        char node[16];
        std::snprintf(node, sizeof node, "%03d", number);
        if (nodeOpens)
            std::ofstream(m_root / "dev" / "001" / node).flush();
    }

    // Root of the fake system, deleted with everything in it after each test.
    fs::path m_root;
    // The paths given to DriverSearch in place of those of the real system.
    DriverLocations m_locations;
};

TEST_F(DriverSearchTest, ResultsFollowTheRuleAndTheMachinesEntries)
{
    DriverSearch search(m_locations);
    EXPECT_EQ(search.Run(), kDriverMissing);
    EXPECT_EQ(DriverSearch::ResultText(kDriverMissing), "The USB driver was not found. Install the USB driver.");
    Device("1-2", 5, true, "1234"); // another vendor's device is not looked at
    EXPECT_EQ(search.Run(), kDriverMissing);
    Device("1-3", 6, true);
    EXPECT_EQ(search.Run(), kDriverImproper); // a machine without the rule
    Rule("SUBSYSTEM==\"usb\", ATTR{idVendor}==\"0a77\", ATTR{idProduct}==\"0003\", TAG+=\"uaccess\"\n");
    EXPECT_EQ(search.Run(), kDriverInstalled);
    ASSERT_EQ(search.Files().size(), 1u);
    // One entry without a node is enough for the stale result, though 1-3 still has its node.
    Device("1-4", 7, false);
    EXPECT_EQ(search.Run(), kDriverStaleDevice);
    ASSERT_EQ(search.StaleDevices().size(), 1u);
    EXPECT_EQ(search.StaleDevices()[0].filename(), "1-4");
    // The second argument of ResultText reports whether this result calls for removing a device
    // entry.
    bool removal = false;
    DriverSearch::ResultText(kDriverStaleDevice, &removal);
    EXPECT_TRUE(removal);
    // The rule file exists but names neither id. This result comes before the stale one, as entry
    // 1-4 is still there.
    Rule("SUBSYSTEM==\"usb\"\n");
    EXPECT_EQ(search.Run(), kDriverDamaged);
    Rule("ATTR{idVendor}==\"0a77\", ATTR{idProduct}==\"0003\"\n");
    // The search runs again on the new rule before the removal, which must delete the rule file.
    search.Run();
    EXPECT_TRUE(search.RemoveDriver());
    EXPECT_FALSE(fs::exists(m_locations.ruleFiles[0]));
}

} // namespace
} // namespace corvantia::sewing
