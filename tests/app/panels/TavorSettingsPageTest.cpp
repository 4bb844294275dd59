/*
 * Opens the machine settings page on a document holding one red and one blue object, works its
 * widgets as a user would, and compares the page with what the document stores. A fixture builds
 * the document and puts the page into a sheet. The tests type or click there, then press Apply or
 * reject the sheet, and read back machine settings, object colours and undo. Values stay on the
 * page until Apply, while the colour sequence sheet changes the objects as soon as it is accepted.
 * One test needs no document: it renders the feed drawing and samples its pixels.
 */
#include "app/panels/classic/TavorSettingsProp.h"

#include "app/panels/classic/ColorSeqProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/DesignFixtures.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Serves both as the row in the thread type list and as the type number given to ThreadSettings
// and EditThreadType, so the list has to show the types in their numeric order.
constexpr int kRayon = 0;
// A type number too; its page opens without the "EditThreadSettings" switch, unlike that of
// kRayon.
constexpr int kUserDefined1 = 4;

class TavorSettingsPage : public ::testing::Test {
protected:
    // The page factory has to be registered before Open asks for the page by its id. The two
    // objects differ in colour so that the document has one colour change, which makes two colour
    // steps.
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterFixtures();
        RegisterClassicPage(CTavorSettingsProp::kPageId, [] { return std::make_unique<CTavorSettingsProp>(); });
        CDesign* design = document.InsertDesign(false, std::make_unique<CDesign>(0));
        design->AddChild(Stitched(kRed, {{0, 0}, {50, 50}}));
        design->AddChild(Stitched(kBlue, {{60, 0}, {90, 50}}));
        CMachineSettings settings;
        // A speed inside the box's range that the tests recognise later: finding 900 again means
        // that a value still comes from the document and was not replaced.
        settings.values.speed = 900;
        document.SetMachineSettings(settings);
    }
    void TearDown() override
    {
        // The sheet and its pages go first, while the page context and the document they were
        // prepared with still exist.
        prepared.reset();
        ResetPageContext();
        // One test writes this switch into the host's profile, which outlives the fixture. Left
        // there, it would open the built-in thread types to editing in the tests that follow.
        CurrentHost().Profile().RemoveKey(ProfileSection::kSettings, "EditThreadSettings");
    }

    // Returns a page that the prepared set owns, so the reference holds until TearDown or a second
    // Open replaces the set.
    CTavorSettingsProp& Open()
    {
        ClassicPageSet set;
        set.caption = "Project";
        set.pagesLow = static_cast<std::uint32_t>(CTavorSettingsProp::kPageId);
        set.mode = PageMode::kAllDesigns;
        set.document = &document;
        prepared = std::make_unique<PreparedPageSet>(PreparePropertyPages(set));
        // A function that returns a value cannot use ASSERT, so this only records a failure. The
        // cast below relies on the set holding exactly the one page asked for.
        EXPECT_EQ(prepared->pages.size(), 1u);
        prepared->sheet->resize(1100, 640);
        prepared->sheet->show();
        // Lets the events of showing the sheet run, so that visibility checks and clicks meet a
        // laid out page.
        QTest::qWait(10);
        return static_cast<CTavorSettingsProp&>(*prepared->pages.front());
    }
    void Apply() { QTest::mouseClick(prepared->sheet->ApplyButton(), Qt::LeftButton); }
    // Types through the box's inner line edit instead of calling setValue, so that the page sees
    // what a user's keys produce. Selecting all first makes the text replace the old value, and
    // Return ends the entry.
    static void Type(QSpinBox& spin, const char* text)
    {
        auto* edit = spin.findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Colours are counted by the changes between them: red to blue is one change, hence two steps.
    std::size_t Steps() const { return static_cast<std::size_t>(document.CountColorChanges() + 1); }
    // Writes a picture only when the environment variable names a folder; an ordinary run leaves
    // no files.
    void Shot(const char* name) const
    {
        if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
            prepared->sheet->grab().save(QString("%1/%2").arg(folder, name));
    }

    // Declared before the prepared set because members are destroyed in reverse order: the set
    // keeps a pointer to this document and must go first.
    COru4Doc document;
    std::unique_ptr<PreparedPageSet> prepared;
};

// Covers both ends of the ranges. 95 comes down to 90 and 150 to 130, 250 goes up to 300, and 12
// is inside its range and stays.
TEST_F(TavorSettingsPage, ATypedValueBeyondItsRangeShowsTheNearestAllowed)
{
    CTavorSettingsProp& page = Open();
    const struct {
        QSpinBox& spin;
        const char* typed;
        int shown;
    } cases[] = {{page.ColumnFeedBox(), "95", 90}, {page.SpeedBox(), "250", 300}, {page.RunFillFeedBox(), "150", 130},
        {page.MaterialFeedBox(), "12", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The box is corrected on Return, before Apply, so the user sees the value that will be
        // stored.
        Type(c.spin, c.typed);
        EXPECT_EQ(c.spin.value(), c.shown);
    }
    EXPECT_TRUE(page.IsModified());
    Apply();
    EXPECT_EQ(document.GetMachineSettings().values.columnFeed, 90);
    EXPECT_EQ(document.GetMachineSettings().values.speed, 300);
    EXPECT_EQ(document.GetMachineSettings().values.materialFeed, 12);
    // One Undo has to bring back the 900 from SetUp, which shows that Apply went through the undo
    // history.
    document.Undo();
    EXPECT_EQ(document.GetMachineSettings().values.speed, 900);
}

// The page holds an entry for each colour step even while the box is off, filled from the design's
// values. The document gets such entries only through Apply, so rejecting the sheet must leave its
// list empty.
TEST_F(TavorSettingsPage, SettingsByColorStartFromTheDesignsValuesAndCancelLeavesNone)
{
    CTavorSettingsProp& page = Open();
    EXPECT_FALSE(page.ByColorBox().isChecked());
    ASSERT_EQ(page.ColorSettings().size(), Steps());
    EXPECT_EQ(page.ColorSettings().front().speed, 900);
    EXPECT_FALSE(page.Checker().isVisible());

    page.ByColorBox().click();
    EXPECT_TRUE(page.Checker().isVisible());
    EXPECT_EQ(page.Checker().CellCount(), static_cast<int>(Steps()));
    EXPECT_EQ(page.ThreadTypeList().topLevelItemCount(), ThreadSettings::kTypeCount);
    Shot("tavor-page-by-color.png");
    prepared->sheet->reject();
    EXPECT_FALSE(document.GetMachineSettings().settingsByColor);
    EXPECT_TRUE(document.GetMachineSettings().colorSettings.empty());
}

TEST_F(TavorSettingsPage, TheColorCellsShowTheThreadEachStepSews)
{
    CTavorSettingsProp& page = Open();
    page.ByColorBox().click();
    EXPECT_EQ(page.Checker().Colors(), (std::vector<std::int32_t>{kRed, kBlue}));
    // Drawn as the threads are: the first cell red, the second blue.
    const QImage cells = page.Checker().widget()->grab().toImage();
    // Half a cell from the edge is the middle of the first cell, and one more cell width leads to
    // the middle of the second. Sampling there keeps clear of the borders.
    const int middle = CVrAdvCheckerCtrl::kCellSize / 2;
    EXPECT_EQ(cells.pixelColor(middle, middle), QColor(Qt::red));
    EXPECT_EQ(cells.pixelColor(CVrAdvCheckerCtrl::kCellSize + middle, middle), QColor(Qt::blue));
}

TEST_F(TavorSettingsPage, ColorSequenceGivesAStepAnotherColorAsOneUndoStep)
{
    CTavorSettingsProp& page = Open();
    page.ByColorBox().click();
    ASSERT_TRUE(page.ColorSequenceButton().isVisible());
    CColorInfo chosen;
    // Palette indices start at zero, so 3 is the fourth colour, the one clicked three cell widths
    // from the left below.
    ASSERT_TRUE(document.GetProjectPalette()->GetColorInfo(3, chosen));
    QString title;
    int pages = 0;
    // The runner is handed the sheet that the button opens, so the test can click in it and close
    // it. It runs within the button's click: title and pages are read right after that call.
    page.SetColorSequenceSheetRunner([&](COru4PropertySheet& sheet) {
        title = sheet.windowTitle();
        pages = sheet.PageCount();
        sheet.show();
        QTest::qWait(10);
        auto* sequence = dynamic_cast<CColorSeqProp*>(sheet.Page(0));
        // A failing ASSERT in here leaves only the lambda; the test body goes on after the click.
        ASSERT_NE(sequence, nullptr);
        ASSERT_EQ(sequence->Steps().size(), 2u);
        EXPECT_EQ(sequence->StepNumber(), 1);
        // Step 2, then the palette's fourth colour, as the user clicks them.
        const int middle = CVrAdvCheckerCtrl::kCellSize / 2;
        QTest::mouseClick(
            sequence->StepCells().widget(), Qt::LeftButton, {}, QPoint(CVrAdvCheckerCtrl::kCellSize + middle, middle));
        EXPECT_EQ(sequence->StepNumber(), 2);
        const int columns = sequence->PaletteCells().widget()->width() / CVrAdvCheckerCtrl::kCellSize;
        // The click below moves only sideways, so the fourth colour has to lie in the palette's
        // first row, which needs at least four columns.
        ASSERT_GT(columns, 3);
        QTest::mouseClick(sequence->PaletteCells().widget(), Qt::LeftButton, {},
            QPoint(3 * CVrAdvCheckerCtrl::kCellSize + middle, middle));
        EXPECT_TRUE(sequence->Steps()[1].IsEqual(chosen));
        EXPECT_EQ(sequence->StepThread().text().toStdString(), chosen.FormatText());
        if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
            sheet.grab().save(QString("%1/color-sequence-sheet.png").arg(folder));
        // Accepting hands the new colour to the document without Apply on the settings page; the
        // objects are checked straight after the click.
        sheet.accept();
    });
    page.ColorSequenceButton().click();
    EXPECT_EQ(title, "Settings");
    EXPECT_EQ(pages, 1);
    const auto& objects = document.GetDesign(0)->Children();
    EXPECT_EQ(objects[0]->GetColorInfoCopy().m_nColor, kRed);
    EXPECT_TRUE(objects[1]->GetColorInfoCopy().IsEqual(chosen));
    // The settings page redraws its own cells from the recoloured objects, although it stayed open
    // behind the sequence's sheet.
    EXPECT_EQ(page.Checker().Colors(), (std::vector<std::int32_t>{kRed, chosen.m_nColor}));
    Shot("tavor-page-after-sequence.png");
    EXPECT_TRUE(document.IsModified());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path saved = std::filesystem::path(folder.path().toStdString()) / "sequence.ziv";
    ASSERT_TRUE(document.SaveToPath(saved, true));
    {
        // Reads the file into a second document, so the colours compared come from the file and
        // not from memory. The block closes that document before the original is undone.
        COru4Doc reopened;
        ASSERT_EQ(reopened.OnOpenDocument(saved), OpenResult::Opened);
        ASSERT_EQ(reopened.GetDesign(0)->Children().size(), 2u);
        EXPECT_EQ(reopened.GetDesign(0)->Children()[0]->GetColorInfoCopy().m_nColor, kRed);
        EXPECT_TRUE(reopened.GetDesign(0)->Children()[1]->GetColorInfoCopy().IsEqual(chosen));
        EXPECT_EQ(reopened.GetColorSequence().size(), 2u);
    }
    // A single Undo takes back the recolouring of the second object; saving in between has not
    // used up the step.
    document.Undo();
    EXPECT_EQ(document.GetDesign(0)->Children()[1]->GetColorInfoCopy().m_nColor, kBlue);
}

TEST_F(TavorSettingsPage, AColorKeepsItsOwnValuesAndSewingAsAWholeDropsThem)
{
    CTavorSettingsProp& page = Open();
    page.ByColorBox().click();
    // Colour numbers start at one here while the stored list starts at zero: number 2 is entry 1,
    // which is where the 70 is looked up after Apply.
    page.SetColorNumber(2);
    page.ShowColorSettings();
    Type(page.ColumnFeedBox(), "70");
    page.SetColorNumber(1);
    page.ShowColorSettings();
    EXPECT_EQ(page.ColumnFeedBox().value(), 40) << "the first colour kept its own";
    Apply();
    const CMachineSettings& stored = document.GetMachineSettings();
    ASSERT_TRUE(stored.settingsByColor);
    ASSERT_EQ(stored.colorSettings.size(), Steps());
    EXPECT_EQ(stored.colorSettings[1].columnFeed, 70);
    EXPECT_EQ(stored.colorSettings[0].columnFeed, 40);

    // The box was ticked above, so this click clears it, and the next Apply has to empty the
    // stored list as well as the flag.
    page.ByColorBox().click();
    Apply();
    EXPECT_FALSE(document.GetMachineSettings().settingsByColor);
    EXPECT_TRUE(document.GetMachineSettings().colorSettings.empty());
}

TEST_F(TavorSettingsPage, AThreadTypeAppliesToTheCurrentColorOnly)
{
    CTavorSettingsProp& page = Open();
    page.ByColorBox().click();
    const int rayonSpeed = ThreadSettings::Defaults(kRayon).speed;
    // Number 0 means no single colour. It comes first, so its pass shows that taking the type
    // changes the boxes but no entry; the pass with number 1 then writes entry 0 and leaves entry
    // 1 at 900.
    for (const int colour : {0, 1}) {
        SCOPED_TRACE(colour);
        page.SetColorNumber(colour);
        page.ThreadTypeList().setCurrentItem(page.ThreadTypeList().topLevelItem(kRayon));
        // Making the item current and picking the type are separate steps here; the button is
        // expected to be enabled after both.
        page.PickThreadType(kRayon);
        EXPECT_TRUE(page.ApplyThreadButton().isEnabled());
        page.ApplyThreadButton().click();
        // The button goes grey once the type is taken and needs a new pick, which the second pass
        // of the loop makes.
        EXPECT_FALSE(page.ApplyThreadButton().isEnabled());
        EXPECT_EQ(page.SpeedBox().value(), rayonSpeed);
    }
    EXPECT_EQ(page.ColorSettings()[0].speed, rayonSpeed) << "colour 1 took the type";
    EXPECT_EQ(page.ColorSettings()[1].speed, 900) << "with colour 0 only the page changed";
}

TEST_F(TavorSettingsPage, OnlyUserTypesOpenTheirPageUnlessEditingIsAllowed)
{
    CTavorSettingsProp& page = Open();
    page.ByColorBox().click();
    std::string title;
    // Records the title of each sheet that is opened, so a title that stays empty proves that no
    // sheet came up.
    page.SetThreadSheetRunner([&](CThreadPropertiesSheet& sheet) { title = sheet.windowTitle().toStdString(); });
    EXPECT_FALSE(page.EditThreadType(kRayon));
    EXPECT_TRUE(title.empty());
    EXPECT_TRUE(page.EditThreadType(kUserDefined1));
    EXPECT_EQ(title, "User Defined Thread Properties");
    // With this switch at 1 a built-in type opens as well; the same call with kRayon was refused a
    // moment ago.
    CurrentHost().Profile().WriteInt(ProfileSection::kSettings, "EditThreadSettings", 1);
    EXPECT_TRUE(page.EditThreadType(kRayon));
    EXPECT_EQ(title, "Rayon Thread Properties");
}

TEST(TavorFeedDrawing, TheThreadBowsOnlyFromAFeedOf102)
{
    TestApplication();
    // One feed from each side of the limit: 101 is drawn straight and 130 bowed.
    for (const auto& [feed, bowed] : {std::pair{101, false}, std::pair{130, true}}) {
        SCOPED_TRACE(feed);
        CTavorFeedDrawing drawing(nullptr);
        drawing.resize(160, CTavorFeedDrawing::kHeight);
        drawing.SetFeeds(0, 40, feed);
        const QImage picture = drawing.grab().toImage();
        if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
            picture.save(QString("%1/tavor-feed-%2.png").arg(folder).arg(feed));
        // The top of the bow lies 30 pixels above the straight thread, under the upper layer's thread.
        const QColor top = picture.pixelColor(80, 48 - 30);
        EXPECT_EQ(top == QColor(Qt::red), bowed);
        // The two samples exclude each other: at the middle of the 160 pixel wide drawing, the
        // thread passes through either the bow's top or the straight line, not both.
        EXPECT_EQ(picture.pixelColor(80, 48) == QColor(Qt::red), !bowed);
    }
}

// The sequence's sheet is a page set of its own; closing it leaves the settings page tied to its design, so the
// button works again.
TEST_F(TavorSettingsPage, ColorSequenceWorksAgainAfterItsSheetClosed)
{
    CTavorSettingsProp& page = Open();
    page.ByColorBox().click();
    const int middle = CVrAdvCheckerCtrl::kCellSize / 2;
    int opened = 0;
    // Installs a fresh runner for each round and then clicks the button. The step and cell count
    // from zero, and the cell has to lie in the palette's first row because only x is moved.
    auto recolour = [&](int step, int cell) {
        // Step, cell and middle are copied because the page keeps the runner after this call has
        // returned; the counter is shared by reference to add up both rounds.
        page.SetColorSequenceSheetRunner([&opened, step, cell, middle](COru4PropertySheet& sheet) {
            ++opened;
            sheet.show();
            QTest::qWait(10);
            auto* sequence = dynamic_cast<CColorSeqProp*>(sheet.Page(0));
            ASSERT_NE(sequence, nullptr);
            QTest::mouseClick(sequence->StepCells().widget(), Qt::LeftButton, {},
                QPoint(step * CVrAdvCheckerCtrl::kCellSize + middle, middle));
            QTest::mouseClick(sequence->PaletteCells().widget(), Qt::LeftButton, {},
                QPoint(cell * CVrAdvCheckerCtrl::kCellSize + middle, middle));
            sheet.accept();
        });
        page.ColorSequenceButton().click();
    };
    CColorInfo third, fifth;
    ASSERT_TRUE(document.GetProjectPalette()->GetColorInfo(3, third));
    ASSERT_TRUE(document.GetProjectPalette()->GetColorInfo(5, fifth));
    // Recolours the second object first and the first one second, so the Undo below must give back
    // red and leave entry 3 on the second object.
    recolour(1, 3);
    recolour(0, 5);
    EXPECT_EQ(opened, 2);
    const auto& objects = document.GetDesign(0)->Children();
    EXPECT_TRUE(objects[0]->GetColorInfoCopy().IsEqual(fifth));
    EXPECT_TRUE(objects[1]->GetColorInfoCopy().IsEqual(third));
    EXPECT_EQ(page.Checker().Colors(), (std::vector<std::int32_t>{fifth.m_nColor, third.m_nColor}));

    // Each accepted sheet is an undo step of its own, so one Undo reaches only the later round.
    document.Undo();
    const auto& undone = document.GetDesign(0)->Children();
    EXPECT_EQ(undone[0]->GetColorInfoCopy().m_nColor, kRed);
    EXPECT_TRUE(undone[1]->GetColorInfoCopy().IsEqual(third));
}

} // namespace
} // namespace corvantia::testing
