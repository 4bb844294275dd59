/*
 * Runs CHoopDatabase against real files in a temporary folder that belongs to one test. Helpers
 * write rows through the table classes (AddNew, set the fields, Update), and the tests read them
 * back through the database's Open methods, which give null when nothing matches. A database is
 * closed by destroying its object, so opening a second one with the same host shows what reached
 * the disk. The later tests go on to copying hoops between two databases and to merging files
 * dropped into a folder.
 */
#include "hoops/HoopDatabase.h"
#include "hoops/tables/HoopTables.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/host/Prompts.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

class HoopDatabaseTest : public ::testing::Test {
protected:
    HoopDatabaseTest() : m_host(m_folder / "config", CORVANTIA_DATA, m_folder / "data") { }

    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value;
    // a database that failed to open is therefore still returned, with the failure recorded. Calls
    // within one test open the same file, as they share m_host.
    std::unique_ptr<CHoopDatabase> OpenDatabase()
    {
        auto database = std::make_unique<CHoopDatabase>(m_host);
        EXPECT_TRUE(database->IsOpen()) << database->OpenError();
        return database;
    }

    // Returns the row's unique ID, which is not the hoop number passed in; OpenHoop and the
    // machine links go by the number. The two names differ so that a test can tell which one was
    // shown.
    static std::int32_t AddHoop(CHoopDatabase& database, std::int32_t hoopId, const std::string& name)
    {
        CHoopTable hoops(*database.Database());
        EXPECT_TRUE(hoops.Open());
        hoops.AddNew();
        hoops.m_hoopId = hoopId;
        hoops.m_hoopName = name;
        hoops.m_metricName = name + " (metric)";
        hoops.m_xDimension = 1300.0f;
        hoops.m_yDimension = 1800.0f;
        EXPECT_TRUE(hoops.Update()) << hoops.LastError();
        // The unique ID is read only after moving to the row just written, since it is the
        // database that assigns it.
        EXPECT_TRUE(hoops.MoveToLastModified());
        return hoops.m_uniqueId;
    }

    // Joins a machine's row ID to a hoop's number. Nothing here checks that either exists, which
    // one test uses to make a link to a missing hoop. A failed ASSERT leaves only this helper; the
    // calling test carries on.
    static void Link(CHoopDatabase& database, std::int32_t machineId, std::int32_t hoopId)
    {
        CMachineToHoopTable links(*database.Database());
        ASSERT_TRUE(links.Open());
        links.AddNew();
        links.m_machineId = machineId;
        links.m_hoopId = hoopId;
        ASSERT_TRUE(links.Update());
    }

    static std::int32_t AddMachine(CHoopDatabase& database, const std::string& name)
    {
        CMachineTable machines(*database.Database());
        EXPECT_TRUE(machines.Open());
        machines.AddNew();
        machines.m_machineName = name;
        EXPECT_TRUE(machines.Update());
        EXPECT_TRUE(machines.MoveToLastModified());
        return machines.m_uniqueId;
    }

    // Declared before m_host because members are built in this order and the host's paths come
    // from the folder; in reverse, the host is gone before the folder is.
    testing::TempFolder m_folder;
    WindowlessHost m_host;
};

TEST_F(HoopDatabaseTest, FirstUseCreatesTheDatabaseInTheUserFolderAndKeepsWhatIsWritten)
{
    fs::path path;
    {
        // The inner block closes the database, so the checks after it see the file as a later
        // start would find it.
        auto database = OpenDatabase();
        path = database->Path();
        EXPECT_EQ(path.parent_path().parent_path(), m_folder / "data");
        // A table without rows gives null, not an empty record set, so callers test the pointer
        // before reading.
        EXPECT_EQ(database->OpenAllHoops(), nullptr);
        AddHoop(*database, 1001, "5x7");
    }
    EXPECT_TRUE(fs::exists(path));
    auto reopened = OpenDatabase();
    auto hoop = reopened->OpenHoop(1001);
    ASSERT_NE(hoop, nullptr);
    EXPECT_EQ(hoop->m_hoopName, "5x7");
    EXPECT_FLOAT_EQ(hoop->m_yDimension, 1800.0f);
}

TEST_F(HoopDatabaseTest, HoopPathSettingNamesTheFolder)
{
    // Written before the database is opened, since the path is settled while opening. The test
    // does not create the folder, so opening has to.
    m_host.Profile().WriteString(
        ProfileSection::kSettings, CHoopDatabase::kHoopPathKey, (m_folder / "shared").string());
    auto database = OpenDatabase();
    EXPECT_EQ(database->Path(), m_folder / "shared" / CHoopDatabase::kFileName);
}

TEST_F(HoopDatabaseTest, ReadOnlyDatabaseIsMadeWritable)
{
    fs::path path;
    {
        // The temporary database is destroyed at the end of this statement, so the file is closed
        // before its permissions change.
        path = OpenDatabase()->Path();
    }
    // Takes away just the write bits and leaves the read bits alone. The AddHoop below, whose
    // Update must succeed, shows that opening gave write access back.
    fs::permissions(
        path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    auto database = OpenDatabase();
    AddHoop(*database, 7, "after");
    EXPECT_NE(database->OpenHoop(7), nullptr);
}

TEST_F(HoopDatabaseTest, ForeignFileIsReportedAndLeavesNoConnection)
{
    // DatabaseFolder answers without a database object, so the foreign file can be put in place
    // before the first open.
    const fs::path path = CHoopDatabase::DatabaseFolder(m_host) / CHoopDatabase::kFileName;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "not a database at all, just some text that fills the header of the file";
    RecordingPrompts prompts;
    // Installed around the constructor alone, and cleared before the recorder goes out of scope so
    // that no dangling pointer stays current.
    SetCurrentPrompts(&prompts);
    CHoopDatabase database(m_host);
    SetCurrentPrompts(nullptr);
    EXPECT_FALSE(database.IsOpen());
    EXPECT_FALSE(database.OpenError().empty());
    // A file that exists but cannot be read as a database is CannotOpen and shows one message;
    // failing to create a new one is CannotMake and shows none.
    EXPECT_EQ(database.Failure(), HoopDatabaseFailure::CannotOpen);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(database.OpenAllHoops(), nullptr);
}

// A database that cannot be made for want of room shows nothing of its own, since the program says what that means
// in its own words, and leaves no half-made file that a later start would take for the database. Once there is
// room it is made whole.
TEST_F(HoopDatabaseTest, ADatabaseThatCannotBeMadeLeavesNothingBehindAndIsMadeWholeLater)
{
    const fs::path path = CHoopDatabase::DatabaseFolder(m_host) / CHoopDatabase::kFileName;
    // Both limits, 20480 and 40960 bytes, have to be too small for a new database. The second pass
    // also relies on the first having left the folder empty.
    for (const rlim_t room : {rlim_t{20 * 1024}, rlim_t{40 * 1024}}) {
        SCOPED_TRACE(room);
        RecordingPrompts prompts;
        SetCurrentPrompts(&prompts);
        // An optional lets the database be constructed under the limit and yet outlive it, so the
        // checks below run with normal room.
        std::optional<CHoopDatabase> database;
        {
            testing::FullDiskScope full(room);
            database.emplace(m_host);
        }
        SetCurrentPrompts(nullptr);
        EXPECT_FALSE(database->IsOpen());
        EXPECT_EQ(database->Failure(), HoopDatabaseFailure::CannotMake);
        EXPECT_TRUE(prompts.Messages().empty());
        // Checked while the failed object is still alive, so the cleanup cannot be left to its
        // destructor. The folder itself has to remain, as is_empty throws for a path that does not
        // exist.
        EXPECT_TRUE(fs::is_empty(path.parent_path())) << "no database, whole or half-made, and no leftovers";
    }
    auto database = OpenDatabase();
    EXPECT_EQ(database->Failure(), HoopDatabaseFailure::None);
    // Writing and finding a machine, a hoop and a link shows that these tables exist, which a
    // merely openable file would not prove.
    const std::int32_t machine = AddMachine(*database, "Eight heads");
    AddHoop(*database, 1001, "5x7");
    Link(*database, machine, 1001);
    EXPECT_NE(database->OpenHoop(1001), nullptr);
    EXPECT_NE(database->OpenMachineHoopLinks(1001), nullptr);
}

TEST_F(HoopDatabaseTest, NamesWithQuotesAndSqlAreStoredAsText)
{
    auto database = OpenDatabase();
    const std::string names[] = {"O'Brien's \"big\" hoop", "x'); DROP TABLE [Hoop]; --", "[Hoop ID] = 1 OR 1=1"};
    std::int32_t id = 2000;
    for (const std::string& name : names)
        AddHoop(*database, id++, name);
    auto hoops = database->OpenAllHoops();
    ASSERT_NE(hoops, nullptr);
    // Three rows show that the DROP TABLE text was stored and not run. The names were added with
    // rising numbers 2000 to 2002, so they come back in the order of the array.
    ASSERT_EQ(hoops->GetRecordCount(), 3u);
    for (const std::string& name : names) {
        EXPECT_EQ(hoops->m_hoopName, name);
        hoops->MoveNext();
    }
}

TEST_F(HoopDatabaseTest, HoopsAreListedEditedAndDeleted)
{
    auto database = OpenDatabase();
    for (std::int32_t id : {40, 5, 12})
        AddHoop(*database, id, "hoop " + std::to_string(id));
    {
        // The sign of the number is ignored in the lookup: -12 finds hoop 12.
        auto hoop = database->OpenHoop(-12);
        ASSERT_NE(hoop, nullptr);
        EXPECT_EQ(hoop->m_hoopId, 12);
        // AddHoop sets neither the selectable flag nor the margin, so both values are defaults of
        // the stored row.
        EXPECT_TRUE(hoop->m_selectable);
        EXPECT_EQ(hoop->m_defaultMargin, CHoopTable::kDefaultMargin);
        ASSERT_TRUE(hoop->Edit());
        hoop->m_metricName = "renamed";
        ASSERT_TRUE(hoop->Update());
    }
    EXPECT_EQ(database->OpenHoop(12)->m_metricName, "renamed");
    {
        auto hoop = database->OpenHoop(5);
        ASSERT_TRUE(hoop->Delete());
    }
    // Hoops 40 and 12 are left. 12 comes first although 40 was added earlier, so the list is
    // ordered by number.
    auto all = database->OpenAllHoops();
    ASSERT_EQ(all->GetRecordCount(), 2u);
    EXPECT_EQ(all->m_hoopId, 12);
    EXPECT_EQ(database->OpenHoop(5), nullptr);
}

TEST_F(HoopDatabaseTest, MachineHoopsComeInNumberOrder)
{
    auto database = OpenDatabase();
    const std::int32_t machine = AddMachine(*database, "Twelve needles");
    const std::int32_t lonely = AddMachine(*database, "No hoops");
    const std::int32_t dangling = AddMachine(*database, "Missing hoops");
    for (std::int32_t id : {12, 5, 40}) {
        AddHoop(*database, id, "hoop");
        Link(*database, machine, id);
    }
    // No hoop has number 999. A machine whose links all lead nowhere has to give null below, just
    // like one without links.
    Link(*database, dangling, 999);

    auto hoops = database->OpenMachine(machine)->OpenHoops();
    ASSERT_NE(hoops, nullptr);
    std::vector<std::int32_t> order;
    for (; !hoops->IsEOF(); hoops->MoveNext())
        order.push_back(hoops->m_hoopId);
    EXPECT_EQ(order, (std::vector<std::int32_t>{5, 12, 40}));
    EXPECT_EQ(database->OpenMachine(lonely)->OpenHoops(), nullptr);
    EXPECT_EQ(database->OpenMachine(dangling)->OpenHoops(), nullptr);
    EXPECT_EQ(database->OpenMachine(12345), nullptr);
    EXPECT_EQ(database->OpenMachines()->GetRecordCount(), 3u);
}

TEST_F(HoopDatabaseTest, StitchMetricsOfOneTypeComeSlowestFirst)
{
    auto database = OpenDatabase();
    const std::int32_t machine = AddMachine(*database, "Fast");
    CStitchMetricsTable rows(*database->Database());
    ASSERT_TRUE(rows.Open());
    // Type 1 is asked for as Flats: its rows 900 and 600 come back with 600 first, and the 750 of
    // type 0 is left out.
    for (auto [type, spm] : {std::pair{1, 900}, {1, 600}, {0, 750}}) {
        rows.AddNew();
        rows.m_machineId = machine;
        rows.m_speedTableType = type;
        rows.m_spm = spm;
        ASSERT_TRUE(rows.Update());
    }
    auto flats = database->OpenMachine(machine)->OpenStitchMetrics(SpeedTableType::Flats);
    ASSERT_NE(flats, nullptr);
    EXPECT_EQ(flats->GetRecordCount(), 2u);
    EXPECT_EQ(flats->m_spm, 600);
    EXPECT_EQ(database->OpenMachine(AddMachine(*database, "Slow"))->OpenStitchMetrics(SpeedTableType::Caps), nullptr);
}

TEST_F(HoopDatabaseTest, MultiRingOpensAtMostTenRings)
{
    auto database = OpenDatabase();
    CRingTable rings(*database->Database());
    ASSERT_TRUE(rings.Open());
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 12; ++i) {
        rings.AddNew();
        rings.m_xDimension = static_cast<float>(100 + i);
        ASSERT_TRUE(rings.Update());
        ASSERT_TRUE(rings.MoveToLastModified());
        ids.push_back(rings.m_uniqueId);
    }
    CMultiRingTable multi(*database->Database());
    ASSERT_TRUE(multi.Open());
    multi.AddNew();
    // The stored count of 12 exceeds the kMaxRings index slots filled below. OpenRings has to stop
    // at the slots and find 10 rings, not read past them.
    multi.m_numberOfRings = 12;
    for (int i = 0; i < CMultiRingTable::kMaxRings; ++i)
        multi.m_ringIndex[i] = ids[i];
    ASSERT_TRUE(multi.Update());
    ASSERT_TRUE(multi.MoveToLastModified());

    auto opened = database->OpenMultiRing(multi.m_uniqueId);
    ASSERT_NE(opened, nullptr);
    auto found = opened->OpenRings();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetRecordCount(), 10u);
    opened->Clear();
    EXPECT_EQ(opened->OpenRings(), nullptr);
    EXPECT_EQ(database->OpenRing(99999), nullptr);
}

TEST_F(HoopDatabaseTest, DisplayNameFollowsTheHoopUnit)
{
    auto database = OpenDatabase();
    AddHoop(*database, 3, "4x4");
    auto hoop = database->OpenHoop(3);
    CMeasurements units;
    // The metric units pick m_metricName; the US ones, where hoops are in inches, pick m_hoopName.
    units.Load(m_host.Profile(), MeasurementSystem::Metric);
    EXPECT_EQ(hoop->GetDisplayName(units), "4x4 (metric)");
    units.Load(m_host.Profile(), MeasurementSystem::US);
    ASSERT_EQ(units.GetUnits(PV_HOOPS), PU_INCHES);
    EXPECT_EQ(hoop->GetDisplayName(units), "4x4");
}

TEST_F(HoopDatabaseTest, HoopCopiesBringTheirRingsAndOutlinesFromAnotherDatabase)
{
    auto target = OpenDatabase();
    testing::TempFolder otherFolder;
    WindowlessHost otherHost(otherFolder / "config", CORVANTIA_DATA, otherFolder / "data");
    CHoopDatabase source(otherHost);
    ASSERT_TRUE(source.IsOpen());
    SqlDatabase& from = *source.Database();

    // An unrelated ring and outline in the target first, so the copies get new row numbers.
    CRingTable padding(*target->Database());
    ASSERT_TRUE(padding.Open());
    padding.AddNew();
    padding.m_xDimension = 1;
    ASSERT_TRUE(padding.Update());

    CPointTable outline(from);
    ASSERT_TRUE(outline.Open());
    outline.AddNew();
    outline.m_numberOfPoints = 3;
    outline.m_x = {{-50, 50, 0}};
    outline.m_y = {{-40, -40, 60}};
    ASSERT_TRUE(outline.Update());
    ASSERT_TRUE(outline.MoveToLastModified());
    CRingTable ring(from);
    ASSERT_TRUE(ring.Open());
    ring.AddNew();
    ring.m_xDimension = 1200;
    ring.m_ringType = HOOP_TYPE_CUSTOM_SHAPE;
    ring.m_ringShape = outline.m_uniqueId;
    ASSERT_TRUE(ring.Update());
    ASSERT_TRUE(ring.MoveToLastModified());
    {
        CHoopTable hoop(from);
        ASSERT_TRUE(hoop.Open());
        hoop.AddNew();
        hoop.m_hoopId = 1500;
        hoop.m_selectable = false;
        hoop.m_sewFieldDef = ring.m_uniqueId;
        hoop.m_outerHoopDef = 777; // no such ring in the source
        hoop.m_hoopShape = outline.m_uniqueId;
        ASSERT_TRUE(hoop.Update());
    }

    // The original is not selectable. The first pass makes hoop 1501 without copying that flag,
    // the second makes 1502 with it, so only 1502 ends up not selectable.
    for (bool copySelectable : {false, true}) {
        auto original = source.OpenHoop(1500);
        ASSERT_NE(original, nullptr);
        CHoopTable copy(*target->Database());
        ASSERT_TRUE(copy.Open());
        copy.CopyFrom(*original, copySelectable);
        // Set after CopyFrom, so that nothing copied from the original can replace the new number.
        copy.m_hoopId = copySelectable ? 1502 : 1501;
        copy.CopyShapePointsFrom(original->m_hoopShape, from);
        copy.CopyRingFrom(HoopRingRole::SewField, original->m_sewFieldDef, from);
        copy.CopyRingFrom(HoopRingRole::OuterHoop, original->m_outerHoopDef, from);
        ASSERT_TRUE(copy.Update()) << copy.LastError();
    }

    auto unselectable = target->OpenHoop(1502);
    EXPECT_FALSE(unselectable->m_selectable);
    auto copied = target->OpenHoop(1501);
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->m_selectable) << "left unwritten, the column keeps its default";
    // Ring 777 is missing in the source, so there is nothing to copy: the reference stays as it
    // was and the hoop is still saved.
    EXPECT_EQ(copied->m_outerHoopDef, 777);
    auto sewField = target->OpenRing(copied->m_sewFieldDef);
    ASSERT_NE(sewField, nullptr);
    EXPECT_FLOAT_EQ(sewField->m_xDimension, 1200.0f);
    // The hoop's own outline is copied before the ring's, so the ring's outline is not the first
    // point row of the target, as it was in the source.
    EXPECT_NE(sewField->m_ringShape, outline.m_uniqueId);
    CPointTable points(*target->Database());
    ASSERT_TRUE(points.Open("[Unique ID] = ?", {std::int64_t{sewField->m_ringShape}}));
    ASSERT_FALSE(points.IsEOF());
    EXPECT_EQ(points.m_numberOfPoints, 3);
    EXPECT_EQ(points.m_y[2], 60);
    EXPECT_NE(copied->m_hoopShape, 0);
}

TEST_F(HoopDatabaseTest, NewDatabasesAreMergedInNameOrderAndDeleted)
{
    auto database = OpenDatabase();
    const fs::path folder = database->Path().parent_path() / CHoopDatabase::kNewHoopsFolder;
    fs::create_directories(folder);
    // Created in reverse, so that the order a.db, b.db expected below has to come from sorting the
    // names.
    for (const char* name : {"b.db", "a.db"})
        std::ofstream(folder / name) << "x";
    std::ofstream(folder / "notes.txt") << "x";

    // An empty function means there is nobody to do the merging, and the files must not be
    // deleted.
    database->MergeNewHoopDatabases({});
    EXPECT_TRUE(fs::exists(folder / "a.db")) << "without a merge the files wait";

    std::vector<std::string> merged;
    // The returned bool decides the file's fate: true deletes it, false keeps it. The refusal of
    // a.db must not stop b.db from being merged, and notes.txt is not offered at all.
    database->MergeNewHoopDatabases([&](SqlDatabase&, const fs::path& file) {
        merged.push_back(file.filename().string());
        return file.filename() != "a.db";
    });
    EXPECT_EQ(merged, (std::vector<std::string>{"a.db", "b.db"}));
    EXPECT_TRUE(fs::exists(folder / "a.db")) << "a file that failed to merge waits for the next start";
    EXPECT_FALSE(fs::exists(folder / "b.db"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

} // namespace
} // namespace corvantia
