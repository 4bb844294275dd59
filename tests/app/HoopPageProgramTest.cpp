/*
 * Tests the hoop property page against a real hoop database: choosing machines and hoops, editing,
 * adding, deleting and tracing. The fixture fills the machine, hoop, sew field and link tables,
 * points the document's defaults at one machine and hoop, and Open then shows the project's sheet
 * starting on the hoop page. Checks compare three places that must agree: the page's controls, the
 * database rows and the document's defaults. Refused writes are produced by SQLite triggers that
 * abort one kind of statement on one table, and dropping the trigger lets the same action go
 * through.
 */
#include "DesignProgram.h"

#include "app/panels/classic/HoopProp.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/ToolPages.h"
#include "document/pages/HoopValues.h"
#include "document/pages/PageContext.h"
#include "hoops/HoopDatabase.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlDatabase.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/PrjDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

// Control ids for page.Button, for the buttons that are looked up by number.
constexpr int kDeleteButton = 1396;
constexpr int kTraceButton = 1549;
constexpr int kCustomizeButton = 1398;
constexpr int kAddHoopButton = 2485;
constexpr int kEditShapeButton = 2509;

TEST(HoopPageRules, TheTraceSkipsTheFirstStitchAndNonNeedlePoints)
{
    // A square of 0 to 100 with its edges counted as inside, taking whole coordinates, so rounding
    // happens before the test.
    const auto inside = [](int x, int y) { return x >= 0 && x <= 100 && y >= 0 && y <= 100; };
    // Each point is a function number followed by its position. The first one lies far outside,
    // yet the design still fits.
    const std::vector<CExpandedPoint> firstOutside{{0, {500, 500}}, {0, {10, 10}}, {4, {90, 90}}};
    EXPECT_TRUE(DesignFitsHoop(firstOutside, inside));
    const std::vector<CExpandedPoint> trimOutside{{0, {5, 5}}, {2, {500, 500}}, {0, {90, 90}}};
    EXPECT_TRUE(DesignFitsHoop(trimOutside, inside)) << "only stitches (0) and function 4 are tested";
    // 100.4 rounds to 100 and still lies on the edge, so the last point alone decides the result.
    const std::vector<CExpandedPoint> laterOutside{{0, {5, 5}}, {0, {100.4, 50}}, {0, {100.6, 50}}};
    EXPECT_FALSE(DesignFitsHoop(laterOutside, inside)) << "100.6 rounds to 101";

    EXPECT_EQ(ProjectSizeForHoop(1500.0f, 1000.0f), (std::pair<std::int32_t, std::int32_t>{3002, 2002}));
    EXPECT_EQ(ProjectSizeForHoop(1500.9f, 999.5f), (std::pair<std::int32_t, std::int32_t>{3002, 2000}));

    // A user's hoop is offered neither the fixed types nor "Custom Shape" unless it is one.
    EXPECT_EQ(OfferedHoopTypes(HOOP_TYPE_OVAL, true, true).size(), 6u);
    EXPECT_EQ(OfferedHoopTypes(HOOP_TYPE_CUSTOM_SHAPE, true, true).size(), 7u);
    // The same oval hoop gets eleven types instead of six once the last argument is false.
    EXPECT_EQ(OfferedHoopTypes(HOOP_TYPE_OVAL, true, false).size(), 11u);
    EXPECT_EQ(OfferedHoopTypes(-1, false, false).size(), 11u);
}

/// The program whose hoop database holds a Tajima machine with a built-in hoop of 150 by 100 mm and a hoop of the
/// user's, and a Barudan machine without hoops.
class HoopPageProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        database = app.GetHoopDatabase();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // pointer without checking it again.
        ASSERT_TRUE(database && database->IsOpen());
        tajima = AddMachine("Tajima TMEF", 1);
        barudan = AddMachine("Barudan BEXT", 2);
        AddHoop(5, "Standard 150x100", false, 1500, 1000, HOOP_TYPE_RECTANGULAR);
        AddHoop(1001, "My Hoop", true, 1200, 1200, HOOP_TYPE_SQUARE);
        // The links need the machine ids that AddMachine read back, so the rows come first.
        Link(tajima, 5);
        Link(tajima, 1001);
        Doc().GetPrjDefaults().MachineID = tajima;
        Doc().GetPrjDefaults().HoopID = 5;
    }
    void TearDown() override
    {
        // Pages are destroyed before the context they were prepared in is reset.
        prepared.reset();
        ResetPageContext();
    }

    SqlDatabase& Sql() { return *database->Database(); }

    // Returns the id the database gave the new row. The checks are EXPECT because ASSERT returns
    // without a value and does not compile in a function that returns one.
    std::int32_t AddMachine(const std::string& name, std::int32_t manufacturer)
    {
        CMachineTable machines(Sql());
        EXPECT_TRUE(machines.Open());
        machines.AddNew();
        machines.m_machineName = name;
        machines.m_manufacturer = manufacturer;
        EXPECT_TRUE(machines.Update());
        // The id is known once the row is stored, so the table moves back to that row before
        // reading it.
        EXPECT_TRUE(machines.MoveToLastModified());
        return machines.m_uniqueId;
    }

    // Stores two rows: the sew field in the ring table first, then the hoop, which refers to the
    // sew field by its id. Sizes are in tenths of a millimetre.
    void AddHoop(std::int32_t hoopId, const std::string& name, bool editable, float width, float height, int type)
    {
        CRingTable ring(Sql());
        ASSERT_TRUE(ring.Open());
        ring.AddNew();
        ring.m_ringType = type;
        // The sew field is 10 mm smaller on each side: a width of 1500 leaves 1300.
        ring.m_xDimension = width - 200;
        ring.m_yDimension = height - 200;
        ASSERT_TRUE(ring.Update());
        ASSERT_TRUE(ring.MoveToLastModified());
        CHoopTable hoops(Sql());
        ASSERT_TRUE(hoops.Open());
        hoops.AddNew();
        hoops.m_hoopId = hoopId;
        hoops.m_hoopName = hoops.m_metricName = name;
        hoops.m_xDimension = width;
        hoops.m_yDimension = height;
        hoops.m_hoopWidth = 50;
        hoops.m_hoopType = type;
        hoops.m_editable = editable;
        hoops.m_noSewField = false;
        hoops.m_sewFieldDef = ring.m_uniqueId;
        ASSERT_TRUE(hoops.Update());
    }

    // Machines and hoops are joined through rows of their own, so one hoop can belong to several
    // machines; the deletion test links hoop 1001 to a second one.
    void Link(std::int32_t machineId, std::int32_t hoopId)
    {
        CMachineToHoopTable links(Sql());
        ASSERT_TRUE(links.Open());
        links.AddNew();
        links.m_machineId = machineId;
        links.m_hoopId = hoopId;
        ASSERT_TRUE(links.Update());
    }

    // Opens the project's whole page set and picks the hoop page out by its type, since its
    // position among the pages is not fixed here. The reference is valid while prepared holds the
    // set.
    CHoopProp& Open()
    {
        RegisterClassicPages();
        ClassicPageSet set = ProjectPageSet(Doc());
        set.defaults = &Doc().GetPrjDefaults();
        set.startPageId = CHoopProp::kPageId;
        prepared = std::make_unique<PreparedPageSet>(PreparePropertyPages(set));
        CHoopProp* page = nullptr;
        for (const auto& each : prepared->pages)
            if (auto* hoopPage = dynamic_cast<CHoopProp*>(each.get()))
                page = hoopPage;
        EXPECT_NE(page, nullptr);
        prepared->sheet->resize(1000, 700);
        prepared->sheet->show();
        QTest::qWait(20);
        return *page;
    }

    // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
    // it is emitted by hand. A missing text gives -1 and fails here, but ASSERT leaves just this
    // helper and the calling test goes on.
    void Choose(QComboBox& list, const QString& text)
    {
        const int at = list.findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        list.setCurrentIndex(at);
        list.activated(at);
    }

    // Clicks the button rather than calling the sheet, so a disabled Apply button would do nothing
    // and show up in the checks that follow.
    void Apply() { QTest::mouseClick(prepared->sheet->ApplyButton(), Qt::LeftButton); }

    // Borrowed from the application; the fixture does not delete it.
    CHoopDatabase* database = nullptr;
    std::int32_t tajima = 0;
    std::int32_t barudan = 0;
    std::unique_ptr<PreparedPageSet> prepared;
};

TEST_F(HoopPageProgram, TheProjectsMachineAndHoopAreShownAndApplyGivesTheWorkspaceOfTheHoop)
{
    CHoopProp& page = Open();
    EXPECT_EQ(page.ManufacturerList().currentText(), "Tajima");
    EXPECT_EQ(page.MachineList().currentText(), "Tajima TMEF");
    EXPECT_EQ(page.HoopList().count(), 2);
    EXPECT_EQ(page.HoopList().currentText(), "Standard 150x100");
    // The built-in hoop is linked to the Tajima machine alone.
    EXPECT_EQ(page.AssociatedMachines().count(), 1);
    // A built-in hoop cannot be reshaped here.
    EXPECT_FALSE(page.WidthEdit().isEnabled());
    EXPECT_FALSE(page.Button(kDeleteButton)->isEnabled());
    EXPECT_TRUE(page.Button(kTraceButton)->isEnabled());
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        prepared->sheet->grab().save(QString("%1/hoop-page.png").arg(folder));

    // Going to the user's hoop and back shows that the size edit follows the chosen hoop, and that
    // Apply stores the last choice.
    Choose(page.HoopList(), "My Hoop");
    EXPECT_TRUE(page.WidthEdit().isEnabled());
    Choose(page.HoopList(), "Standard 150x100");
    Apply();
    const CPrjDefaults& defaults = Doc().GetPrjDefaults();
    EXPECT_EQ(defaults.HoopID, 5);
    EXPECT_EQ(defaults.MachineID, tajima);
    // The hoop's 1500 by 1000 becomes 1500 * 2 + 2 = 3002 and 1000 * 2 + 2 = 2002.
    EXPECT_EQ(defaults.ProjectWidth, 3002);
    EXPECT_EQ(defaults.ProjectHeight, 2002);
}

TEST_F(HoopPageProgram, AMachineWithoutHoopsLeavesOnlyTheListsCustomizeAndAddHoopUsable)
{
    CHoopProp& page = Open();
    // Just the manufacturer is chosen; the machine and hoop lists must follow by themselves.
    Choose(page.ManufacturerList(), "Barudan");
    EXPECT_EQ(page.MachineList().currentText(), "Barudan BEXT");
    EXPECT_TRUE(page.IsListEmpty());
    EXPECT_EQ(page.HoopList().count(), 0);
    EXPECT_EQ(page.CurrentHoop(), nullptr);
    // The list type is spelled out because the pointers have different widget classes and no
    // common type would be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{&page.TypeList(), &page.WidthEdit(), &page.MarginEdit(),
             page.Button(kTraceButton), page.Button(kEditShapeButton), page.Button(kDeleteButton)})
        EXPECT_FALSE(control->isEnabled());
    for (QWidget* control : std::initializer_list<QWidget*>{&page.ManufacturerList(), &page.MachineList(),
             &page.HoopList(), page.Button(kCustomizeButton), page.Button(kAddHoopButton)})
        EXPECT_TRUE(control->isEnabled());
}

TEST_F(HoopPageProgram, ACapTypeClearsTheMarginAndTheEditedSizeIsStoredOnApply)
{
    CHoopProp& page = Open();
    Choose(page.HoopList(), "My Hoop");
    ASSERT_TRUE(page.CurrentHoop() && page.CurrentHoop()->m_bEditable);
    Choose(page.TypeList(), "Cap");
    EXPECT_EQ(page.MarginEdit().text().toDouble(), 0.0);

    Choose(page.TypeList(), "Rectangular");
    // Scaling the displayed number keeps the test independent of the display unit: the stored 1200
    // becomes 1800 either way.
    page.WidthEdit().setText(QString::number(page.WidthEdit().text().toDouble() * 1.5));
    // setText does not emit textEdited, so the page would not hear of the edit without this.
    page.WidthEdit().textEdited(page.WidthEdit().text());
    Apply();
    const auto row = database->OpenHoop(1001);
    ASSERT_NE(row, nullptr);
    // The value passes through display text and back, so a difference of up to one tenth of a
    // millimetre is allowed.
    EXPECT_NEAR(row->m_xDimension, 1800, 1);
    EXPECT_EQ(row->m_hoopType, HOOP_TYPE_RECTANGULAR);
    EXPECT_EQ(Doc().GetPrjDefaults().HoopID, 1001);
    // The workspace follows the edited width: 1800 * 2 + 2 = 3602.
    EXPECT_EQ(Doc().GetPrjDefaults().ProjectWidth, 3602);
}

TEST_F(HoopPageProgram, ARefusedHoopWriteIsToldKeepsThePageOpenAndChangesNothing)
{
    CHoopProp& page = Open();
    Choose(page.HoopList(), "My Hoop");
    // The sew field and workspace sizes are noted before the attempt, to be compared after the
    // refusal.
    const std::int32_t ringId = page.CurrentHoop()->m_nSewFieldDef;
    const float ringWidth = database->OpenRing(ringId)->m_xDimension;
    const std::int32_t projectWidth = Doc().GetPrjDefaults().ProjectWidth;
    // Aborts updates of hoop rows but leaves the ring table writable. A sew field already written
    // in the same save must then be rolled back for the check on its width to hold.
    ASSERT_TRUE(Sql().Execute("CREATE TRIGGER [no hoop edits] BEFORE UPDATE ON [Hoop] BEGIN SELECT RAISE(ABORT, "
                              "'read-only'); END"));
    const QString typed = QString::number(page.WidthEdit().text().toDouble() * 1.5);
    page.WidthEdit().setText(typed);
    page.WidthEdit().textEdited(typed);
    prompts.messages.clear();
    // Accepting would normally close the sheet, so this also tests that a refusal stops the
    // closing.
    prepared->sheet->accept();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages.back().find("could not be saved"), std::string::npos) << prompts.messages.back();
    EXPECT_TRUE(prepared->sheet->isVisible()) << "the sheet stays open";
    prepared->sheet->grab().save(QString::fromStdString((fs::temp_directory_path() / "hoop-refused.png").string()));
    EXPECT_EQ(page.WidthEdit().text(), typed) << "what the user typed stays";
    EXPECT_NEAR(page.CurrentHoop()->m_fXDimension, 1200, 1) << "the hoop in memory is as it was";
    EXPECT_NEAR(database->OpenHoop(1001)->m_xDimension, 1200, 1);
    EXPECT_FLOAT_EQ(database->OpenRing(ringId)->m_xDimension, ringWidth) << "the sew field is rolled back";
    EXPECT_EQ(Doc().GetPrjDefaults().HoopID, 5);
    EXPECT_EQ(Doc().GetPrjDefaults().ProjectWidth, projectWidth);

    ASSERT_TRUE(Sql().Execute("DROP TRIGGER [no hoop edits]"));
    // Nothing is typed again: the values left in the controls by the refused attempt must be
    // enough.
    Apply();
    EXPECT_NEAR(database->OpenHoop(1001)->m_xDimension, 1800, 1) << "the kept values go in once the write is taken";
    EXPECT_EQ(Doc().GetPrjDefaults().HoopID, 1001);
}

TEST_F(HoopPageProgram, TheTraceTellsWhetherTheDesignFitsTheSewField)
{
    CHoopProp& page = Open();
    // An empty design traces nothing.
    page.OnTrace();
    EXPECT_TRUE(prompts.messages.empty());

    DigitizeFill();
    // Gives the sew field a square size directly in the database, without telling the page, then
    // traces. Returns the message if exactly one was shown and an empty text otherwise, so a
    // missing or doubled message fails the comparison.
    const auto traceWithSewField = [&](float side) {
        CRingTable ring(Sql());
        EXPECT_TRUE(ring.Open("[Unique ID] = ?", {std::int64_t{page.CurrentHoop()->m_nSewFieldDef}}));
        EXPECT_TRUE(ring.Edit());
        ring.m_xDimension = ring.m_yDimension = side;
        EXPECT_TRUE(ring.Update());
        prompts.messages.clear();
        page.OnTrace();
        return prompts.messages.size() == 1 ? prompts.messages.front() : std::string();
    };
    // A side of 20000 is two metres, far more than the digitized fill needs; the 2 in the next
    // line is a fifth of a millimetre.
    EXPECT_EQ(traceWithSewField(20000), "Trace Complete.\nThe design fits in the hoop.");
    EXPECT_EQ(traceWithSewField(2), "The design does not fit in the hoop.");
}

TEST_F(HoopPageProgram, ATraceAfterTheSewFieldOutlineChangedTestsTheNewOutline)
{
    CHoopProp& page = Open();
    DigitizeFill();
    CPointTable points(Sql());
    ASSERT_TRUE(points.Open());
    // An empty point row is stored first because the ring needs its id; the lambda below fills in
    // the corners before each trace.
    points.AddNew();
    ASSERT_TRUE(points.Update());
    ASSERT_TRUE(points.MoveToLastModified());
    const std::int32_t pointId = points.m_uniqueId;
    CRingTable ring(Sql());
    ASSERT_TRUE(ring.Open("[Unique ID] = ?", {std::int64_t{page.CurrentHoop()->m_nSewFieldDef}}));
    ASSERT_TRUE(ring.Edit());
    // As a custom shape the sew field takes its outline from the point row that the ring names,
    // not from its two dimensions.
    ring.m_ringType = HOOP_TYPE_CUSTOM_SHAPE;
    ring.m_ringShape = pointId;
    ASSERT_TRUE(ring.Update());

    // The sew field's outline is a square of the half side, as the sew field dialog stores it.
    const auto traceWithOutline = [&](int half) {
        CPointTable outline(Sql());
        EXPECT_TRUE(outline.Open("[Unique ID] = ?", {std::int64_t{pointId}}));
        EXPECT_TRUE(outline.Edit());
        outline.m_numberOfPoints = 4;
        // The two lists pair up by index and go round the square: (-half, -half), (half, -half),
        // (half, half), (-half, half).
        outline.m_x = {-half, half, half, -half};
        outline.m_y = {-half, -half, half, half};
        EXPECT_TRUE(outline.Update());
        prompts.messages.clear();
        page.OnTrace();
        return prompts.messages.size() == 1 ? prompts.messages.front() : std::string();
    };
    EXPECT_EQ(traceWithOutline(20000), "Trace Complete.\nThe design fits in the hoop.");
    EXPECT_EQ(traceWithOutline(2), "The design does not fit in the hoop.");
    // Large, small, then large again: an outline remembered from an earlier trace would give the
    // wrong answer in one of the last two.
    EXPECT_EQ(traceWithOutline(20000), "Trace Complete.\nThe design fits in the hoop.");
}

TEST_F(HoopPageProgram, DeletingTheOnlyHoopOfAMachineEmptiesTheList)
{
    Doc().GetPrjDefaults().HoopID = 1001;
    CHoopProp& page = Open();
    Choose(page.ManufacturerList(), "Barudan");
    // The link is added while the page already shows this machine without hoops, so the machine is
    // chosen again below to reload the list.
    Link(barudan, 1001);
    Choose(page.MachineList(), "Barudan BEXT");
    ASSERT_EQ(page.HoopList().count(), 1);
    // The prompt is recorded and answered without a window; the checks below rely on the deletion
    // having been confirmed.
    page.OnDeleteHoop();
    EXPECT_EQ(prompts.messages.back(), "Are you sure you want to delete hoop \"My Hoop\"?");
    EXPECT_EQ(page.HoopList().count(), 0);
    EXPECT_TRUE(page.IsListEmpty());
    EXPECT_EQ(page.CurrentHoop(), nullptr);
    // The hoop row itself is gone, although the Tajima machine was linked to it as well.
    EXPECT_EQ(database->OpenHoop(1001), nullptr);
}

/// Adds a hoop on the page under the name, answering the name dialog as the user does.
void AddHoopNamed(CHoopProp& page, const QString& name)
{
    // OnAddHoop waits in the name dialog, so the answer is queued before the call and runs inside
    // the dialog's loop. The name is captured by value, so the callback does not depend on the
    // caller's string.
    QTimer::singleShot(0, [name] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CNewHoop*>(window)) {
                dialog->NameEdit().setText(name);
                dialog->accept();
            }
    });
    page.OnAddHoop();
}

TEST_F(HoopPageProgram, ANewHoopTheDatabaseRefusesIsToldAndNotListed)
{
    CHoopProp& page = Open();
    const int listed = page.HoopList().count();
    // Counts a table's rows; the count arrives in the rowId of the single result row. An empty
    // result gives -1, which no real count can be.
    const auto rows = [&](const char* table) {
        std::vector<SqlRow> result;
        EXPECT_TRUE(Sql().Query(std::string("SELECT COUNT(*) FROM [") + table + "]", {}, result));
        return result.empty() ? std::int64_t{-1} : result[0].rowId;
    };
    const std::int64_t rings = rows("Ring");
    // Blocks new hoop rows but not new sew fields, so the ring count below reveals a sew field
    // left behind by the failed addition.
    ASSERT_TRUE(Sql().Execute(
        "CREATE TRIGGER [no new hoops] BEFORE INSERT ON [Hoop] BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
    prompts.messages.clear();
    AddHoopNamed(page, "Refused");

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages.back().find("could not be saved"), std::string::npos) << prompts.messages.back();
    EXPECT_EQ(page.HoopList().count(), listed);
    EXPECT_EQ(page.HoopList().findText("Refused"), -1);
    EXPECT_EQ(page.HoopList().currentText(), "Standard 150x100") << "the hoop shown before stays chosen";
    EXPECT_EQ(rows("Ring"), rings) << "no sew field is left without its hoop";
    // The two links made by SetUp, and none for the refused hoop.
    EXPECT_EQ(rows("MachineToHoop"), 2);

    ASSERT_TRUE(Sql().Execute("DROP TRIGGER [no new hoops]"));
    AddHoopNamed(page, "Taken");
    EXPECT_EQ(page.HoopList().currentText(), "Taken");
    ASSERT_NE(page.CurrentHoop(), nullptr);
    EXPECT_NE(database->OpenHoop(page.CurrentHoop()->m_nHoopId), nullptr);
}

TEST_F(HoopPageProgram, DeletingOneOfTwoHoopsOfTheSameNameKeepsTheOtherListed)
{
    CHoopProp& page = Open();
    AddHoopNamed(page, "Twin");
    const std::int32_t first = page.CurrentHoop()->m_nHoopId;
    AddHoopNamed(page, "Twin");
    const std::int32_t second = page.CurrentHoop()->m_nHoopId;
    ASSERT_NE(first, second);
    // The two hoops from SetUp plus the two twins; equal names must not be merged into one entry.
    ASSERT_EQ(page.HoopList().count(), 4);

    // Adding a hoop also selects it, so the second twin is the one deleted.
    page.OnDeleteHoop();
    EXPECT_EQ(database->OpenHoop(second), nullptr);
    ASSERT_NE(database->OpenHoop(first), nullptr);
    ASSERT_EQ(page.HoopList().count(), 3);
    const int left = page.HoopList().findText("Twin");
    ASSERT_GE(left, 0);
    page.HoopList().setCurrentIndex(left);
    page.HoopList().activated(left);
    // Looking the entry up by name alone could remove the wrong twin from the list. The entry left
    // would then stand for the deleted hoop, which this check and the id below would show.
    ASSERT_NE(page.CurrentHoop(), nullptr) << "the hoop still listed is the one kept";
    EXPECT_EQ(page.CurrentHoop()->m_nHoopId, first);
}

TEST_F(HoopPageProgram, AHoopTheDatabaseWillNotDeleteIsToldAndStaysListed)
{
    Doc().GetPrjDefaults().HoopID = 1001;
    CHoopProp& page = Open();
    ASSERT_EQ(page.HoopList().currentText(), "My Hoop");
    // Refuses to delete links while hoop rows can still be deleted, so a deletion not done as one
    // unit would leave links without their hoop.
    ASSERT_TRUE(Sql().Execute("CREATE TRIGGER [keep machine links] BEFORE DELETE ON [MachineToHoop] BEGIN SELECT "
                              "RAISE(ABORT, 'read-only'); END"));
    prompts.messages.clear();
    page.OnDeleteHoop();

    ASSERT_EQ(prompts.messages.size(), 2u) << "the question, then the refusal";
    EXPECT_NE(prompts.messages.back().find("could not be deleted"), std::string::npos) << prompts.messages.back();
    EXPECT_NE(database->OpenHoop(1001), nullptr) << "the hoop and its links go together or not at all";
    // The link must survive together with the hoop row, or the machine would no longer offer the
    // hoop.
    EXPECT_NE(database->OpenMachineHoopLinks(1001), nullptr);
    EXPECT_EQ(page.HoopList().count(), 2);
    EXPECT_EQ(page.HoopList().currentText(), "My Hoop");
    ASSERT_NE(page.CurrentHoop(), nullptr);
    EXPECT_EQ(page.CurrentHoop()->m_nHoopId, 1001);

    ASSERT_TRUE(Sql().Execute("DROP TRIGGER [keep machine links]"));
    // With the trigger gone the same call succeeds on the hoop that stayed selected, and the list
    // goes from two entries to one.
    page.OnDeleteHoop();
    EXPECT_EQ(database->OpenHoop(1001), nullptr);
    EXPECT_EQ(page.HoopList().count(), 1);
}

} // namespace
} // namespace corvantia
