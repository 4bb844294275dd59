/*
 * Covers the classic fill page together with the standard fills it offers: choosing an entry by
 * score, packing entries into records and keeping the user's own fills in the settings profile.
 * The page tests open a real sheet on selected fills or on the document's defaults, work the
 * widgets, apply, and read the fills or defaults back. The library tests need no page; they save
 * and reload through a profile to imitate a restart. Built-in fills take indices 0 to 15, so the
 * user's start at 16, and many expected values rest on that.
 */
#include "app/dialogs/SelectByImageDlg.h"
#include "app/panels/classic/FillProp.h"
#include "app/panels/classic/FillSaveDlg.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "fillengine/params/StitchParams.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia::testing {
namespace {

// Makes a 400 by 400 square with the given density and stitches it at once, so that stitch counts
// can be compared before and after a page is applied. A smaller density value means closer rows.
std::unique_ptr<COutlineGroup> Square(double density)
{
    auto fill = std::make_unique<COutlineGroup>(nullptr);
    fill->AddFillOutline({{0, 0}, {400, 0}, {400, 400}, {0, 400}});
    fill->Style().Params.MainFill.Density = density;
    fill->CalcWireframeAt({}, 4);
    fill->GenerateStitches(1);
    return fill;
}

TEST(StandardFills, PartitionsAndSequenceChooseAnEntryButMatchingValuesAloneDoNot)
{
    // The argument becomes the stitch length of the first fill, while others such as fill 4 bring
    // their own. Index and number drift apart: index 7 is fill 8, but index 8 is fill 11.
    const std::vector<CStandardFill> fills = BuiltInStandardFills(127);
    ASSERT_EQ(fills.size(), 16u);
    EXPECT_EQ(fills[8].name, "11) Fill 11");
    EXPECT_EQ(fills[0].stitchLength, 127);
    // Fill 4: density 3, length 60, angle 90, four partitions "0123".
    EXPECT_EQ(StandardFillScore(fills[3], 9.0, 1.0, 1.0, 4, "0123"), 100);
    // Equal values and four partitions with a different sequence reach only 53, whereas the right
    // partitions and sequence reach 100 even with values far off.
    EXPECT_EQ(StandardFillScore(fills[3], 3.0, 60.0, 90.0, 4, "0321"), 53);
    EXPECT_EQ(BestStandardFill(fills, 9.0, 1.0, 1.0, 4, "0123"), 3);
    // Density, length and angle all match fill 4 here, yet three partitions with "021" fit no
    // entry, so the result is -1.
    EXPECT_EQ(BestStandardFill(fills, 3.0, 60.0, 90.0, 3, "021"), -1);
    // Fill 4 and fill 14 share partitions and sequence; the closer values win.
    EXPECT_EQ(BestStandardFill(fills, 4.0, 60.0, 90.0, 4, "0123"), 11);
}

// The mapping is not one to one: code 4 shows at index 1, but index 1 stores as 0. A code without
// a list entry, such as -2, gives -1, which a combo box takes as no selection.
TEST(FillUnderlays, StoredCodesMapToListIndicesAndBack)
{
    EXPECT_EQ(CFillValues::UnderlayIndex(-1), 0);
    EXPECT_EQ(CFillValues::UnderlayIndex(2), 2);
    EXPECT_EQ(CFillValues::UnderlayIndex(4), 1);
    EXPECT_EQ(CFillValues::UnderlayIndex(-2), -1);
    EXPECT_EQ(CFillValues::UnderlayCode(0), -1);
    EXPECT_EQ(CFillValues::UnderlayCode(1), 0);
    EXPECT_EQ(CFillValues::UnderlayCode(2), 2);
}

// Holds a document with one empty design and the registered fill page. Tests add fills, set the
// selection and then call Open.
class FillPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterClassicPage(CFillProp::kPageId, [] { return std::make_unique<CFillProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    void TearDown() override
    {
        ResetPageContext();
        // The user's fills stay in the profile; each test starts without any.
        CurrentHost().Profile().RemoveKey("User Fills", "Count");
    }

    // The design takes ownership; the returned pointer is for looking at the fill afterwards.
    COutlineGroup* Add(std::unique_ptr<COutlineGroup> fill)
    {
        COutlineGroup* added = fill.get();
        design->AddChild(std::move(fill));
        return added;
    }
    // With PageMode::kSelection the page works on the selected fills, so the selection must be set
    // first; with PageMode::kDefaults it edits the document's defaults and needs no selection.
    PreparedPageSet Open(int mode)
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = static_cast<std::uint32_t>(CFillProp::kPageId);
        set.mode = mode;
        set.document = &document;
        PreparedPageSet prepared = PreparePropertyPages(set);
        if (!prepared.pages.empty()) {
            prepared.sheet->show();
            QTest::qWait(10);
        }
        return prepared;
    }
    static CFillProp& Page(const PreparedPageSet& prepared) { return static_cast<CFillProp&>(*prepared.pages.front()); }
    // Selecting all makes the keystrokes replace the old text. Real key events also pass through
    // the edit's validation and its textEdited signal, which setText would not send.
    static void Type(QLineEdit& edit, const QString& text)
    {
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    COru4Doc document;
    CDesign* design = nullptr;
};

TEST_F(FillPage, DifferingDensitiesShowBlankAndAStandardFillChangesTheStitchesInOneStep)
{
    COutlineGroup* first = Add(Square(4.0));
    COutlineGroup* second = Add(Square(3.0));
    const int stitchesBefore = first->GetStitchCount();
    document.Selection() = {first, second};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    ASSERT_EQ(prepared.pages.size(), 1u);
    CFillProp& page = Page(prepared);
    // Densities 4 and 3 have no common value, so the edit stays blank instead of showing one of
    // them.
    EXPECT_TRUE(page.DensityEdit().text().isEmpty());
    EXPECT_EQ(page.StitchTypeList().currentData().toInt(), CFillValues::kStandard);
    ASSERT_EQ(page.FillList().count(), 16);

    // "8) Fill 8": density 3, eight partitions.
    page.FillList().activated(7);
    EXPECT_EQ(page.PartitionsEdit().text(), "8");
    EXPECT_EQ(page.SequenceEdit().text(), "01234567");
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    // Two fills were changed but only one undo entry may appear, so a single undo takes back the
    // whole apply.
    EXPECT_EQ(document.GetUndoCount(), 1);
    for (COutlineGroup* fill : {first, second}) {
        const CSGFillParams& params = fill->Style().Params.MainFill;
        EXPECT_EQ(params.NumPartLine, 8);
        EXPECT_DOUBLE_EQ(params.Density, 3.0);
        EXPECT_DOUBLE_EQ(params.StLength, 60.0);
    }
    // Only the first fill can show this: its density went from 4 to 3, while the second was at 3
    // already.
    EXPECT_GT(first->GetStitchCount(), stitchesBefore) << "denser rows sew more stitches";
}

TEST_F(FillPage, CancelLeavesTheFillAsItWas)
{
    COutlineGroup* fill = Add(Square(4.0));
    document.Selection() = {fill};
    {
        // The block destroys the sheet before the checks, so anything done while it closes is
        // covered as well.
        PreparedPageSet prepared = Open(PageMode::kSelection);
        CFillProp& page = Page(prepared);
        Type(page.DensityEdit(), "9");
        prepared.sheet->reject();
    }
    EXPECT_DOUBLE_EQ(fill->Style().Params.MainFill.Density, 4.0);
    EXPECT_EQ(document.GetUndoCount(), 0);
}

TEST_F(FillPage, SatinAndAnUnderlayStoreIntoTheDefaults)
{
    CPrjDefaults& defaults = document.GetPrjDefaults();
    // Starts without an underlay, so the 2 expected at the end can only have come from the page.
    defaults.Underlay1Type = -1;
    PreparedPageSet prepared = Open(PageMode::kDefaults);
    ASSERT_EQ(prepared.pages.size(), 1u);
    CFillProp& page = Page(prepared);
    // isVisible is true only for a widget whose window is shown, so this check relies on Open
    // having shown the sheet.
    EXPECT_TRUE(page.SequenceEdit().isVisible());
    page.StitchTypeList().setCurrentIndex(1);
    page.StitchTypeList().activated(1);
    EXPECT_FALSE(page.SequenceEdit().isVisible()) << "satin has no partitions";
    // List index 2 is stored as code 2, unlike index 1, which is stored as 0.
    page.UnderlayList(true).setCurrentIndex(2);
    page.UnderlayList(true).activated(2);
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(defaults.Underlay1Type, 2);
}

// New fills are made from the current style, which the bars edit: the defaults page shows its values and gives
// them back, so that the page, the bars and the next fill agree.
TEST_F(FillPage, TheDefaultsPageShowsAndSetsTheDensityThatNewFillsTake)
{
    CPrjDefaults& defaults = document.GetPrjDefaults();
    defaults.DefaultStyle.Params.MainFill.Density = 6.0;
    PreparedPageSet prepared = Open(PageMode::kDefaults);
    ASSERT_EQ(prepared.pages.size(), 1u);
    CFillProp& page = Page(prepared);
    // The text is a number followed by its unit, so only the part before the space is parsed. The
    // page shows a tenth of the stored value: 6.0 appears as 0.6.
    EXPECT_DOUBLE_EQ(page.DensityEdit().text().split(' ').front().toDouble(), 0.6) << "the style's density shows";

    Type(page.DensityEdit(), "0.5");
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    // The typed 0.5 is stored as 5.0, and it has to reach both this field and the default style
    // that new fills copy from.
    EXPECT_DOUBLE_EQ(defaults.FillDensity, 5.0);
    EXPECT_DOUBLE_EQ(COutlineGroup(&defaults).Style().Params.MainFill.Density, 5.0) << "a new fill takes it";
}

// A fill's "Standard" underlay is its fill underlay: it stays one when another value is applied, and choosing
// "Standard" over "(No Underlay)" gives one.
TEST_F(FillPage, TheStandardUnderlayOfAFillIsItsFillUnderlay)
{
    COutlineGroup* underlaid = Add(Square(4.0));
    underlaid->Style().Params.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
    COutlineGroup* plain = Add(Square(4.0));
    plain->Style().Params.PrimaryUnderlay.Type = CSGUnderlayParams::kNone;
    for (COutlineGroup* fill : {underlaid, plain}) {
        document.Selection() = {fill};
        PreparedPageSet prepared = Open(PageMode::kSelection);
        CFillProp& page = Page(prepared);
        // The fill that already has the underlay gets an unrelated density change, to show that
        // applying leaves the underlay alone; the plain one gets the underlay by choosing it. Both
        // must end with the same type.
        if (fill == underlaid) {
            EXPECT_EQ(page.UnderlayList(true).currentIndex(), 1);
            Type(page.DensityEdit(), "0.5");
        } else {
            page.UnderlayList(true).setCurrentIndex(1);
            page.UnderlayList(true).activated(1);
        }
        ASSERT_TRUE(prepared.sheet->ApplyPages());
        EXPECT_EQ(fill->Style().Params.PrimaryUnderlay.Type, CSGUnderlayParams::kFillUnderlay);
    }
}

TEST_F(FillPage, ASequenceWithoutPartitionsIsRefused)
{
    COutlineGroup* fill = Add(Square(4.0));
    document.Selection() = {fill};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CFillProp& page = Page(prepared);
    // The partitions are typed first because the sequence is checked against them. Sequence digits
    // count from 0, so four partitions allow 0 to 3 and none allows no digit at all.
    Type(page.PartitionsEdit(), "0");
    Type(page.SequenceEdit(), "1");
    EXPECT_TRUE(page.SequenceEdit().text().isEmpty());
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Fills in only the sewing values. The number and name are left to the caller, since SaveFill
// takes them as separate arguments.
CStandardFill Values(int partitions, const std::string& sequence)
{
    CStandardFill values;
    values.density = 3.5;
    values.stitchLength = 45;
    values.lineAngle = 60.0;
    values.partitions = partitions;
    values.sequence = sequence;
    return values;
}

// Saved profiles depend on these byte offsets, so moving a field would make existing records
// unreadable.
TEST(StandardFillLibrary, RecordsKeepTheirFieldsAtTheirPlaces)
{
    CStandardFill fill = Values(3, "021");
    fill.number = 25;
    fill.name = "25) Wave";
    const CStandardFillLibrary::Record record = CStandardFillLibrary::Encode(fill);
    EXPECT_EQ(record[0], 25);
    // The name starts at byte 4 with the low byte first, so the '2' of "25) Wave" is followed by a
    // zero byte.
    EXPECT_EQ(record[4], '2');
    EXPECT_EQ(record[5], 0) << "names are UTF-16";
    EXPECT_EQ(record[72], 3);
    EXPECT_EQ(record[76], '0');
    const CStandardFill back = CStandardFillLibrary::Decode(record);
    EXPECT_EQ(back.name, "25) Wave");
    EXPECT_EQ(back.sequence, "021");
    EXPECT_DOUBLE_EQ(back.density, 3.5);
    EXPECT_EQ(back.stitchLength, 45);
}

// User fills are sorted by number behind the 16 built-in ones. Fill 30 is first placed at 16,
// saving 20 pushes it to 17, and saving 30 again replaces it there, leaving 18 entries.
TEST(StandardFillLibrary, UserFillsAreOrderedReplacedByNumberAndSurviveARestart)
{
    SettingsProfile profile;
    CStandardFillLibrary library;
    library.Load(profile, 127);
    EXPECT_EQ(library.ProposedNumber(), 19);
    EXPECT_EQ(library.SaveFill(30, "Thirty", Values(2, "01")), 16);
    EXPECT_EQ(library.SaveFill(20, "A name much longer than the room", Values(3, "012")), 16);
    EXPECT_EQ(library.SaveFill(30, "Again", Values(4, "0123")), 17);
    ASSERT_EQ(library.Entries().size(), 18u);
    // The room of 20 characters includes the number prefix: "20) " takes four and leaves 16 for
    // the name itself.
    EXPECT_EQ(library.Entries()[16].name, "20) A name much long");
    EXPECT_EQ(library.Entries()[16].name.size(), CStandardFillLibrary::kNameRoom);
    EXPECT_EQ(library.Entries()[17].name, "30) Again");
    // The proposal is one above the highest number in use, here 30, not the first gap.
    EXPECT_EQ(library.ProposedNumber(), 31);
    EXPECT_FALSE(library.Remove(3)) << "a built-in fill stays";
    ASSERT_TRUE(library.Save(profile));

    // A fresh library sees only what was written to the profile, so this stands in for a restart.
    CStandardFillLibrary restarted;
    restarted.Load(profile, 127);
    ASSERT_EQ(restarted.Entries().size(), 18u);
    EXPECT_EQ(restarted.Entries()[17].sequence, "0123");
    // Index 16 holds fill 20; once it is gone, fill 30 moves down from 17 to 16.
    ASSERT_TRUE(restarted.Remove(16));
    restarted.Save(profile);
    CStandardFillLibrary again;
    again.Load(profile, 127);
    ASSERT_EQ(again.Entries().size(), 17u);
    EXPECT_EQ(again.Entries()[16].number, 30);

    // Records are keyed by the entry's index, not its number, so key "16" is the record of fill
    // 30.
    profile.WriteString("User Fills", "16", "broken");
    again.Load(profile, 127);
    EXPECT_EQ(again.Entries().size(), 16u) << "an unreadable record drops itself and what follows";
}

TEST_F(FillPage, SaveFillRefusesNumbersBelowNineteenAndShowsTheSavedFill)
{
    COutlineGroup* fill = Add(Square(4.0));
    document.Selection() = {fill};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CFillProp& page = Page(prepared);
    bool refused = false;
    // OnSaveFill blocks in a modal dialog, so the timer set up beforehand does the typing from
    // within the dialog's event loop.
    QTimer::singleShot(20, [&] {
        auto* dialog = dynamic_cast<CFillSave*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->NumberEdit().text(), "19");
        EXPECT_EQ(dialog->NameEdit().text(), "New Fill");
        dialog->NumberEdit().setText("18");
        dialog->accept();
        // Number 18 is below the first one open to users, so accept must leave the dialog up. This
        // is recorded now because the next accept closes it.
        refused = dialog->isVisible();
        dialog->NumberEdit().setText("40");
        dialog->NameEdit().setText("Mine");
        dialog->accept();
    });
    page.OnSaveFill();
    EXPECT_TRUE(refused);
    EXPECT_EQ(page.FillList().count(), 17);
    EXPECT_EQ(page.FillList().currentText(), "40) Mine");
    // The new fill is in the page's library, but the library still counts as having unsaved
    // changes.
    EXPECT_TRUE(page.Library().IsModified());
}

TEST_F(FillPage, ViewSelectChoosesAFillByPictureAndDeletesOnlyTheUsersOwn)
{
    {
        // The two fills must be in the profile before the page opens, because the page's library
        // is loaded from there. They land at indices 16 and 17.
        CStandardFillLibrary library;
        library.Load(CurrentHost().Profile(), 127);
        library.SaveFill(40, "Mine", library.Entries()[2]);
        library.SaveFill(41, "Kept", library.Entries()[5]);
        ASSERT_TRUE(library.Save(CurrentHost().Profile()));
    }
    // Choosing by picture goes through an installed dialog, so this has to come before
    // OnViewSelectFills.
    InstallSelectByImageDialog();
    COutlineGroup* fill = Add(Square(4.0));
    document.Selection() = {fill};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CFillProp& page = Page(prepared);
    RecordingPrompts prompts;
    // Routes this thread's prompts to the recorder until the test ends, so the refusal to delete
    // can be read as text afterwards.
    const ThreadPromptsScope scope(prompts);
    int pictures = 0;
    bool drawn = false;
    QTimer::singleShot(20, [&] {
        auto* dialog = dynamic_cast<CSelectByImageDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->TitleText(), "Select Standard Fill");
        pictures = static_cast<int>(dialog->Request().pictures.size());
        const Picture& sample = dialog->Request().pictures.front();
        // One pixel that differs from the first is enough to show that the sample was drawn and is
        // not a blank sheet.
        drawn = std::any_of(sample.Pixels().begin(), sample.Pixels().end(),
            [&](std::uint32_t pixel) { return pixel != sample.Pixels().front(); });
        // Row 0 is built in and must be refused with a message; row 16 is the user's "Mine" and is
        // deleted without one.
        for (int row : {0, 16}) {
            dialog->Select(row);
            dialog->OnDelete();
        }
        // Rows keep their numbers while the dialog is open: "Kept" is still row 17 after row 16
        // was deleted.
        dialog->Select(17);
        dialog->accept();
    });
    page.OnViewSelectFills();
    EXPECT_EQ(pictures, 18);
    EXPECT_TRUE(drawn);
    const std::vector<PromptMessage> messages = prompts.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "1) Fill 1 \ncan NOT be deleted.\nIt is a standard default.");
    // The 18 pictures were counted before the deletion; one fill less leaves 17 in the page's
    // list.
    EXPECT_EQ(page.FillList().count(), 17);
    EXPECT_EQ(page.FillList().currentText(), "41) Kept");
    EXPECT_TRUE(page.Library().IsModified());
}

} // namespace
} // namespace corvantia::testing
