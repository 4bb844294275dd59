/*
 * Covers the editing side of hoops: machine links, selectable ticks, outline checks, and the shape
 * and ring editors. A typical test adds rows, loads a CHoop, applies an edit, then reopens the
 * database and loads again, so that it judges what was stored and not what is in memory. Editors
 * may ask the user or report an error, so prompts are replaced by ones that answer or record.
 * Triggers that refuse a write make a save fail halfway, to show that it leaves no partial rows.
 */
#include "hoops/HoopDatabase.h"
#include "hoops/edit/HoopMachineLinks.h"
#include "hoops/edit/HoopOutlineCheck.h"
#include "hoops/edit/HoopShapeEdit.h"
#include "hoops/edit/MultiRingEdit.h"
#include "hoops/edit/SelectableHoops.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/host/Prompts.h"
#include "platform/host/WindowlessHost.h"
#include "platform/units/Measurements.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace corvantia {
namespace {

// Gives one fixed answer to questions and Ok to messages that have only an Ok button. It is
// current from construction to destruction. The destructor sets the current prompts to null and
// does not bring back earlier ones, so of two nested instances the outer is no longer current once
// the inner ends.
class AnsweringPrompts final : public Prompts {
public:
    explicit AnsweringPrompts(PromptAnswer answer) : m_answer(answer) { SetCurrentPrompts(this); }
    ~AnsweringPrompts() override { SetCurrentPrompts(nullptr); }
    PromptAnswer Ask(const PromptMessage& message) override
    {
        asked.push_back(message.text);
        return message.buttons == PromptButtons::Ok ? PromptAnswer::Ok : m_answer;
    }
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }

    std::vector<std::string> asked;

private:
    PromptAnswer m_answer;
};

class HoopEditTest : public ::testing::Test {
protected:
    HoopEditTest() : m_host(m_folder / "config", CORVANTIA_DATA, m_folder / "data")
    {
        m_units.Load(m_host.Profile(), MeasurementSystem::Metric);
        // With hoops measured in points, the numbers typed into an editor equal the stored ones;
        // with PU_MM, 120 is stored as 1200.
        m_units.m_units[PV_HOOPS] = PU_POINTS;
        Reopen();
    }

    // Closes the database and opens its file again. Hoops loaded before were given a pointer to
    // the old object, so load them again with LoadHoop afterwards.
    void Reopen()
    {
        // Without this reset the new database would be constructed while the old one still had the
        // file open, since the assignment destroys the old one last.
        m_database.reset();
        m_database = std::make_unique<CHoopDatabase>(m_host);
        ASSERT_TRUE(m_database->IsOpen()) << m_database->OpenError();
    }

    SqlDatabase& Sql() { return *m_database->Database(); }

    // The frame width is 50, which the default sew field depends on. With editable false the row
    // counts as a built-in hoop, whose machine links are not changed. The result is the row key,
    // not the hoop number.
    std::int32_t AddHoop(std::int32_t hoopId, float width = 1500, float height = 1500, bool editable = true)
    {
        CHoopTable hoops(Sql());
        EXPECT_TRUE(hoops.Open());
        hoops.AddNew();
        hoops.m_hoopId = hoopId;
        hoops.m_hoopName = hoops.m_metricName = "Hoop " + std::to_string(hoopId);
        hoops.m_xDimension = width;
        hoops.m_yDimension = height;
        hoops.m_hoopType = HOOP_TYPE_RECTANGULAR;
        hoops.m_hoopWidth = 50;
        hoops.m_editable = editable;
        EXPECT_TRUE(hoops.Update()) << hoops.LastError();
        EXPECT_TRUE(hoops.MoveToLastModified());
        return hoops.m_uniqueId;
    }

    CHoop LoadHoop(std::int32_t hoopId)
    {
        auto row = m_database->OpenHoop(hoopId);
        EXPECT_TRUE(row);
        // A missing row gives an empty hoop, so the test fails on its checks and does not crash on
        // a null pointer.
        return row ? CHoop(*row, m_database.get()) : CHoop(m_database.get());
    }

    std::int32_t AddMachine(const std::string& name, std::int32_t manufacturer = 0)
    {
        CMachineTable machines(Sql());
        EXPECT_TRUE(machines.Open());
        machines.AddNew();
        machines.m_machineName = name;
        machines.m_manufacturer = manufacturer;
        EXPECT_TRUE(machines.Update());
        EXPECT_TRUE(machines.MoveToLastModified());
        return machines.m_uniqueId;
    }

    void Link(std::int32_t machineId, std::int32_t hoopId)
    {
        CMachineToHoopTable links(Sql());
        ASSERT_TRUE(links.Open());
        links.AddNew();
        links.m_machineId = machineId;
        links.m_hoopId = hoopId;
        ASSERT_TRUE(links.Update());
    }

    /// The machines linked to a hoop, with the row keys of their links.
    std::set<std::pair<std::int64_t, std::int64_t>> Links(std::int32_t hoopId)
    {
        std::vector<SqlRow> rows;
        // Query puts the first selected column into rowId and the rest into values, so the machine
        // ID is values.front().
        EXPECT_TRUE(Sql().Query(
            "SELECT rowid, [Machine ID] FROM [MachineToHoop] WHERE [Hoop ID] = ?", {std::int64_t{hoopId}}, rows));
        std::set<std::pair<std::int64_t, std::int64_t>> links;
        for (const SqlRow& row : rows)
            links.emplace(row.rowId, std::get<std::int64_t>(row.values.front()));
        return links;
    }

    std::int64_t Count(const std::string& table)
    {
        std::vector<SqlRow> rows;
        // The constant 0 fills the place of the row key, leaving the count as the first value. The
        // table name is pasted into the statement, so callers pass it in brackets.
        EXPECT_TRUE(Sql().Query("SELECT 0, COUNT(*) FROM " + table, {}, rows));
        return std::get<std::int64_t>(rows.front().values.front());
    }

    testing::TempFolder m_folder;
    WindowlessHost m_host;
    CMeasurements m_units;
    std::unique_ptr<CHoopDatabase> m_database;
};

std::vector<std::string> Names(const std::vector<MachineChoice>& machines)
{
    std::vector<std::string> names;
    for (const MachineChoice& machine : machines)
        names.push_back(machine.name);
    return names;
}

TEST_F(HoopEditTest, MachineLinksKeepWhatStaysDropWhatGoesAndAppendWhatComes)
{
    const std::int32_t a = AddMachine("A");
    const std::int32_t b = AddMachine("B");
    const std::int32_t c = AddMachine("C");
    const std::int32_t d = AddMachine("D");
    AddHoop(1001);
    Link(b, 1001);
    Link(d, 1001);
    // The two lists split the machines: those linked to the hoop are selected, the rest are
    // available.
    const HoopMachineLists lists = LoadHoopMachines(*m_database, 1001);
    EXPECT_EQ(Names(lists.selected), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(Names(lists.available), (std::vector<std::string>{"A", "C"}));

    const auto before = Links(1001);
    // Finds the row key of D's link. The result is dereferenced unchecked, which relies on D
    // having been linked above.
    const std::int64_t linkOfD
        = std::find_if(before.begin(), before.end(), [d](const auto& link) { return link.second == d; })->first;
    // Going from B and D to D and C, B's link is dropped, D's is kept and C's is added.
    ASSERT_TRUE(SaveHoopMachines(*m_database, LoadHoop(1001), {d, c}));
    Reopen();
    const auto after = Links(1001);
    ASSERT_EQ(after.size(), 2u);
    // The same row key as before shows that the link was left in place, not deleted and inserted
    // anew.
    EXPECT_TRUE(after.count({linkOfD, d})) << "the link of D stays as it was";
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [c](const auto& link) { return link.second == c; }), 1);
    EXPECT_EQ(Names(LoadHoopMachines(*m_database, 1001).available), (std::vector<std::string>{"A", "B"}));
    (void)a;
}

TEST_F(HoopEditTest, MachineLinksOfABuiltInHoopStayAndAHoopWithoutLinksOffersEveryMachine)
{
    const std::int32_t a = AddMachine("A");
    AddMachine("B");
    AddHoop(12, 1500, 1500, false);
    Link(a, 12);
    // An empty selection would remove the link of an editable hoop; here the call succeeds and the
    // link stays.
    ASSERT_TRUE(SaveHoopMachines(*m_database, LoadHoop(12), {}));
    EXPECT_EQ(Links(12).size(), 1u);

    AddHoop(1002);
    const HoopMachineLists lists = LoadHoopMachines(*m_database, 1002);
    EXPECT_TRUE(lists.selected.empty());
    EXPECT_EQ(Names(lists.available), (std::vector<std::string>{"A", "B"}));
    ASSERT_TRUE(SaveHoopMachines(*m_database, LoadHoop(1002), {a}));
    EXPECT_EQ(Links(1002).size(), 1u);
}

TEST_F(HoopEditTest, SelectableHoopsListTheMachinesHoopsAndWriteOnlyChangedTicks)
{
    const std::int32_t machine = AddMachine("M");
    for (const std::int32_t hoopId : {57, 44, 12, 30})
        AddHoop(hoopId);
    for (const std::int32_t hoopId : {57, 44, 12})
        Link(machine, hoopId);

    // Of the linked hoops 57, 44 and 12 only 12 and 57 are listed, by number. 44 is left out
    // although linked, and 30 because it is not linked to this machine.
    auto hoops = LoadSelectableHoops(*m_database, machine, SelectableHoopsMode::All, m_units);
    ASSERT_EQ(hoops.size(), 2u);
    EXPECT_EQ(hoops[0].hoopId, 12);
    EXPECT_EQ(hoops[1].hoopId, 57);
    EXPECT_EQ(hoops[0].name, "Hoop 12");

    // The ticks match the hoops by position: 12 stays ticked and 57 loses its tick. The query
    // below finds 57 alone, so the hoops that were not listed keep their setting.
    ASSERT_TRUE(SaveSelectableHoops(*m_database, hoops, {true, false}));
    Reopen();
    std::vector<SqlRow> rows;
    ASSERT_TRUE(Sql().Query("SELECT 0, [Hoop ID] FROM [Hoop] WHERE [Selectable] = 0", {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(rows[0].values[0]), 57);

    // A machine without links is offered all the hoops, still with 44 left out.
    std::vector<std::int32_t> everyHoop;
    for (const SelectableHoop& hoop :
        LoadSelectableHoops(*m_database, AddMachine("unlinked"), SelectableHoopsMode::All, m_units))
        everyHoop.push_back(hoop.hoopId);
    EXPECT_EQ(everyHoop, (std::vector<std::int32_t>{12, 30, 57}));
}

TEST_F(HoopEditTest, TheLargeFieldModeGreysHoopsBeyondIt)
{
    AddHoop(1001, 3630, 1000);
    AddHoop(110, 1000, 1000);
    AddHoop(1002, 3624.6f, 3020.4f);
    AddHoop(1003, 3000, 3021);
    // Machine 0 has no links, so the four hoops are listed. 3624.6 by 3020.4 still fits, while a
    // width of 3630 or a height of 3021 does not. Hoop 110 is greyed at only 1000 by 1000, so size
    // is not the only ground.
    const auto hoops = LoadSelectableHoops(*m_database, 0, SelectableHoopsMode::WithinLargeField, m_units);
    std::vector<std::pair<std::int32_t, bool>> enabled;
    for (const SelectableHoop& hoop : hoops)
        enabled.emplace_back(hoop.hoopId, hoop.enabled);
    EXPECT_EQ(enabled,
        (std::vector<std::pair<std::int32_t, bool>>{{110, false}, {1001, false}, {1002, true}, {1003, false}}));
}

TEST(HoopOutlineCheckTest, OutlinesAreOrderedFromTheirFirstLowestPointByAngle)
{
    struct Case {
        const char* name;
        std::vector<IntPoint> entered;
        std::vector<IntPoint> ordered;
    };
    // In the crossed square (0,0) and (100,0) are equally low and the one entered first leads; the
    // others follow at 0, 45 and 90 degrees. Three points cannot cross, so they keep their order
    // even when it runs clockwise.
    const Case cases[] = {
        {"crossed square", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
        {"lowest entered later", {{100, 100}, {0, 100}, {50, -20}, {100, 0}},
            {{50, -20}, {100, 0}, {100, 100}, {0, 100}}},
        {"two lowest: the first entered", {{0, -10}, {-10, -10}, {-10, 10}, {10, 10}},
            {{0, -10}, {10, 10}, {-10, 10}, {-10, -10}}},
        {"three points stay", {{0, 0}, {0, 100}, {100, 0}}, {{0, 0}, {0, 100}, {100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrderedHoopOutline(c.entered), c.ordered);
    }
    EXPECT_FLOAT_EQ(PseudoAngle({0, 0}, {10, 0}), 0.0f);
    EXPECT_FLOAT_EQ(PseudoAngle({0, 0}, {10, 10}), 45.0f);
    EXPECT_FLOAT_EQ(PseudoAngle({0, 0}, {-10, 0}), 180.0f);
    // The values run counterclockwise from 0 and stay positive, so this is 315 and not -45. A
    // point measured from itself has no direction and gives 0.
    EXPECT_FLOAT_EQ(PseudoAngle({0, 0}, {10, -10}), 315.0f);
    EXPECT_FLOAT_EQ(PseudoAngle({5, 5}, {5, 5}), 0.0f);
}

TEST(HoopOutlineCheckTest, OnlyOutlinesTurningOneWayAreConvex)
{
    EXPECT_TRUE(IsConvexOutline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    // A point in the middle of a straight edge is accepted, as it adds no turn the other way.
    EXPECT_TRUE(IsConvexOutline({{0, 0}, {50, 0}, {100, 0}, {50, 80}}));
    // The outline turns left at (100,0), with a cross product of 2000, and right at (20,20), with
    // -6000.
    EXPECT_FALSE(IsConvexOutline({{0, 0}, {100, 0}, {20, 20}, {0, 100}}));
    // Points all in one line turn nowhere and enclose nothing, so they are not convex; nor are two
    // points.
    EXPECT_FALSE(IsConvexOutline({{0, 0}, {50, 50}, {100, 100}}));
    EXPECT_FALSE(IsConvexOutline({{0, 0}, {100, 0}}));
}

TEST_F(HoopEditTest, ACustomHoopOutlineIsReorderedWhenTheUserAgreesAndSizesTheHoop)
{
    AddHoop(1001);
    CHoop hoop = LoadHoop(1001);
    {
        AnsweringPrompts no(PromptAnswer::No);
        CHoopShapeEdit edit(hoop, HoopShapeMode::Hoop, m_units);
        edit.values.type = HOOP_TYPE_CUSTOM_SHAPE;
        // Refused before any question is asked, as the count of one prompt further down confirms.
        EXPECT_EQ(edit.Apply(), HoopShapeApply::NoPoints);
        edit.values.pointCount = 4;
        const int xs[] = {0, 1000, 1000, 0};
        const int ys[] = {0, 1000, 0, 1000};
        // Enters the corners (-500,-500), (500,500), (500,-500), (-500,500), whose sides cross.
        // Putting them in order needs the user's consent.
        for (int i = 0; i < 4; ++i)
            edit.values.x[i] = xs[i] - 500, edit.values.y[i] = ys[i] - 500;
        EXPECT_EQ(edit.Apply(), HoopShapeApply::PointsRefused);
        EXPECT_EQ(no.asked.size(), 1u);
        EXPECT_EQ(Count("[Point]"), 0);

        // Takes over as the current prompts while the refusing one still exists. The same editor
        // is applied again with its values unchanged.
        AnsweringPrompts yes(PromptAnswer::Yes);
        EXPECT_EQ(edit.Apply(), HoopShapeApply::Applied);
        // The editor's own values are reordered too: the second corner is now (500, -500).
        EXPECT_EQ(edit.values.x[1], 500);
        EXPECT_EQ(edit.values.y[1], -500);
    }
    Reopen();
    const CHoop saved = LoadHoop(1001);
    EXPECT_EQ(saved.m_nHoopType, HOOP_TYPE_CUSTOM_SHAPE);
    // The size comes from the extent of the outline, 500 - (-500) = 1000, and replaces the 1500
    // that AddHoop wrote.
    EXPECT_EQ(saved.m_fXDimension, 1000.0f);
    const auto outline = saved.ReadPoints(saved.m_nHoopShape);
    ASSERT_TRUE(outline);
    EXPECT_EQ(*outline, (std::vector<IntPoint>{{-500, -500}, {500, -500}, {500, 500}, {-500, 500}}));

    // Reopened, the editor shows the stored outline; three points on a line are refused.
    CHoop again = LoadHoop(1001);
    CHoopShapeEdit edit(again, HoopShapeMode::Hoop, m_units);
    EXPECT_EQ(edit.values.pointCount, 4);
    EXPECT_EQ(edit.values.x[2], 500);
    // The first two corners stay at y -500 and the third moves to (1500, -500), which puts the
    // three in line.
    edit.values.pointCount = 3;
    edit.values.x[2] = 1500;
    edit.values.y[2] = -500;
    EXPECT_EQ(edit.Apply(), HoopShapeApply::PointsRefused);
}

TEST_F(HoopEditTest, ASewFieldGetsARingOfItsOwnAndAFailedSaveChangesNothing)
{
    AddHoop(1001, 2000, 2000);
    CHoop hoop = LoadHoop(1001);
    hoop.m_bNoSewField = false;
    m_units.m_units[PV_HOOPS] = PU_MM;
    CHoopShapeEdit edit(hoop, HoopShapeMode::SewField, m_units);
    edit.values.type = HOOP_TYPE_RECTANGULAR;
    edit.values.xDimension = 120;
    edit.values.yDimension = 100;
    edit.values.xOffset = 5;
    ASSERT_EQ(edit.Apply(), HoopShapeApply::Applied);
    ASSERT_NE(hoop.m_nSewFieldDef, 0);
    Reopen();
    const CHoop saved = LoadHoop(1001);
    const auto ring = m_database->OpenRing(saved.m_nSewFieldDef);
    ASSERT_TRUE(ring);
    // 120 mm entered are stored as 1200, and the offset of 5 mm as 50.
    EXPECT_EQ(ring->m_xDimension, 1200.0f);
    EXPECT_EQ(ring->m_xOffset, 50.0f);
    EXPECT_EQ(ring->m_ringType, HOOP_TYPE_RECTANGULAR);

    // A database that refuses the outline keeps the ring and the hoop as they were.
    m_units.m_units[PV_HOOPS] = PU_POINTS;
    // Makes any insert into the point table fail with this text, which has to turn up in the
    // message shown to the user.
    ASSERT_TRUE(Sql().Execute("CREATE TRIGGER [no points] BEFORE INSERT ON [Point] BEGIN SELECT RAISE(ABORT, "
                              "'read-only'); END"));
    CHoop outer = LoadHoop(1001);
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    CHoopShapeEdit outerEdit(outer, HoopShapeMode::OuterHoop, m_units);
    outerEdit.values.type = HOOP_TYPE_CUSTOM_SHAPE;
    outerEdit.values.pointCount = 3;
    outerEdit.values.x = {0, 100, 0};
    outerEdit.values.y = {0, 0, 100};
    EXPECT_EQ(outerEdit.Apply(), HoopShapeApply::Failed);
    SetCurrentPrompts(nullptr);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].text.find("read-only"), std::string::npos);
    EXPECT_EQ(outer.m_nOuterHoopDef, 0);
    // The one ring is the sew field saved earlier. The outer hoop's ring must not remain when its
    // outline is refused, and neither the hoop in memory nor its row may refer to it.
    EXPECT_EQ(Count("[Ring]"), 1);
    EXPECT_EQ(LoadHoop(1001).m_nOuterHoopDef, 0);
}

TEST_F(HoopEditTest, AHoopRowThatRefusesTheNewShapeIsReportedAndKeptAsItWas)
{
    AddHoop(1001, 2000, 2000);
    // Blocks updates of hoop rows but not inserts into other tables, so a ring can be written
    // before the hoop that should refer to it is refused.
    ASSERT_TRUE(Sql().Execute("CREATE TRIGGER [no hoop edits] BEFORE UPDATE ON [Hoop] BEGIN SELECT RAISE(ABORT, "
                              "'read-only'); END"));
    CHoop hoop = LoadHoop(1001);
    m_units.m_units[PV_HOOPS] = PU_POINTS;
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    CHoopShapeEdit edit(hoop, HoopShapeMode::Hoop, m_units);
    edit.values.type = HOOP_TYPE_RECTANGULAR;
    edit.values.xDimension = 1200;
    edit.values.yDimension = 1000;
    const HoopShapeApply applied = edit.Apply();
    SetCurrentPrompts(nullptr);
    EXPECT_EQ(applied, HoopShapeApply::Failed);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].text.find("read-only"), std::string::npos);
    // The hoop in memory has to fall back to 2000 as well, or it would no longer agree with its
    // row.
    EXPECT_EQ(hoop.m_fXDimension, 2000.0f);
    EXPECT_EQ(LoadHoop(1001).m_fXDimension, 2000.0f);

    // A new outer hoop or multi-ring whose link the hoop row refuses leaves no ring behind.
    const int rings = Count("[Ring]");
    // The same recorder is used again, so the one message from the first failure and the one from
    // this failure make two.
    SetCurrentPrompts(&prompts);
    CMultiRingEdit rings3(hoop, m_units);
    rings3.values.outerType = HOOP_TYPE_OVAL;
    rings3.values.outerXSize = 3000;
    rings3.values.outerYSize = 2000;
    rings3.values.ringCount = 3;
    const bool ringsApplied = rings3.Apply();
    SetCurrentPrompts(nullptr);
    EXPECT_FALSE(ringsApplied);
    EXPECT_EQ(prompts.Messages().size(), 2u);
    EXPECT_EQ(hoop.m_nOuterHoopDef, 0);
    EXPECT_EQ(Count("[Ring]"), rings);
    EXPECT_EQ(Count("[MultiRing]"), 0);
}

TEST_F(HoopEditTest, ResettingTheSewFieldGivesTheDefaultInsideTheFrame)
{
    AddHoop(1001, 2000, 1600);
    CHoop hoop = LoadHoop(1001);
    hoop.m_bNoSewField = false;
    CHoopShapeEdit edit(hoop, HoopShapeMode::SewField, m_units);
    edit.values.type = HOOP_TYPE_RECTANGULAR;
    edit.values.xDimension = 500;
    edit.values.yDimension = 400;
    ASSERT_EQ(edit.Apply(), HoopShapeApply::Applied);
    // Follows an applied field of 500 by 400, so the default really has to replace something. It
    // comes to 1608 by 1208.
    edit.ResetToDefaultSewField();
    // The frame is 50 wide and the margin 146 on every side.
    EXPECT_EQ(edit.values.xDimension, 2000 - 2 * 50 - 2 * 146);
    EXPECT_EQ(edit.values.yDimension, 1600 - 2 * 50 - 2 * 146);
    Reopen();
    // Apply is not called after the reset, so the reset itself has to store the new size.
    EXPECT_EQ(m_database->OpenRing(LoadHoop(1001).m_nSewFieldDef)->m_xDimension, 2000 - 2 * 50 - 2 * 146);
}

TEST_F(HoopEditTest, MultiRingApplyWritesRingsOnlyForMoreThanOne)
{
    AddHoop(1001);
    CHoop hoop = LoadHoop(1001);
    CMultiRingEdit edit(hoop, m_units);
    edit.values.outerType = HOOP_TYPE_OVAL;
    edit.values.outerXSize = 3000;
    edit.values.outerYSize = 2000;
    // A single ring is described by the outer hoop alone, so one ring row is written and no
    // multi-ring row.
    edit.values.ringCount = 1;
    ASSERT_TRUE(edit.Apply());
    EXPECT_EQ(Count("[MultiRing]"), 0);
    EXPECT_NE(hoop.m_nOuterHoopDef, 0);

    edit.values.ringCount = 3;
    // The rings get the offsets (100, -10), (200, -20) and (300, -30); the first pair is read back
    // below.
    for (int i = 0; i < 3; ++i)
        edit.values.xOffset[i] = 100.0f * (i + 1), edit.values.yOffset[i] = -10.0f * (i + 1);
    ASSERT_TRUE(edit.Apply());
    Reopen();
    const CHoop saved = LoadHoop(1001);
    auto multiRing = m_database->OpenMultiRing(saved.m_nMultiRingIndex);
    ASSERT_TRUE(multiRing);
    EXPECT_EQ(multiRing->m_numberOfRings, 3);
    auto rings = multiRing->OpenRings();
    ASSERT_TRUE(rings);
    ASSERT_EQ(rings->GetRecordCount(), 3u);
    EXPECT_EQ(rings->m_xOffset, 100.0f);
    EXPECT_EQ(rings->m_yOffset, -10.0f);
    // Three rings plus the outer hoop. A fifth row would mean that the second Apply had added a
    // new outer ring and not kept the one from the first.
    EXPECT_EQ(Count("[Ring]"), 4);
    const auto outer = m_database->OpenRing(saved.m_nOuterHoopDef);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->m_ringType, HOOP_TYPE_OVAL);
    EXPECT_EQ(outer->m_xDimension, 3000.0f);
}

TEST_F(HoopEditTest, AMultiRingShortOfRingsStoresTheRingsItHasAndShowsItsCount)
{
    AddHoop(1001);
    CHoop hoop = LoadHoop(1001);
    {
        CMultiRingEdit edit(hoop, m_units);
        edit.values.ringCount = 3;
        ASSERT_TRUE(edit.Apply());
    }
    // Claims a fourth ring whose key belongs to no row. There is only one multi-ring row, so no
    // WHERE is needed.
    ASSERT_TRUE(Sql().Execute("UPDATE [MultiRing] SET [Number of rings] = 4, [Ring 4 index] = 999"));
    CMultiRingEdit reopened(hoop, m_units);
    EXPECT_EQ(reopened.values.ringCount, 4);
    // The editor shows the claimed 4, yet the row holds 3 again although Apply was not called: the
    // count was brought in line with the rings found.
    EXPECT_EQ(m_database->OpenMultiRing(hoop.m_nMultiRingIndex)->m_numberOfRings, 3);
}

TEST_F(HoopEditTest, ACustomOuterHoopKeepsItsOutlineOverTwoApplies)
{
    AddHoop(1001);
    CHoop hoop = LoadHoop(1001);
    {
        CHoopShapeEdit shape(hoop, HoopShapeMode::OuterHoop, m_units);
        shape.values.type = HOOP_TYPE_CUSTOM_SHAPE;
        shape.values.pointCount = 3;
        shape.values.x = {-100, 100, 0};
        shape.values.y = {-50, -50, 80};
        ASSERT_EQ(shape.Apply(), HoopShapeApply::Applied);
    }
    CMultiRingEdit edit(hoop, m_units);
    EXPECT_EQ(edit.values.outerType, HOOP_TYPE_CUSTOM_SHAPE);
    ASSERT_TRUE(edit.Apply());
    // The second Apply starts from what the first one stored, so an outline lost or detached by
    // the first would show here.
    ASSERT_TRUE(edit.Apply());
    const auto outer = m_database->OpenRing(hoop.m_nOuterHoopDef);
    ASSERT_TRUE(outer);
    // The extent of the triangle: x from -100 to 100 gives 200, y from -50 to 80 gives 130.
    EXPECT_EQ(outer->m_xDimension, 200.0f);
    EXPECT_EQ(outer->m_yDimension, 130.0f);
    EXPECT_EQ(hoop.ReadPoints(outer->m_ringShape)->size(), 3u);
}

} // namespace
} // namespace corvantia
