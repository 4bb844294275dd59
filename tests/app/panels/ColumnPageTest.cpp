/*
 * Tests the column property page, its link to the corners page, and the dialog for the automatic
 * density table. The page tests build real columns, select them, open a sheet, act on the widgets
 * as a user would and check the columns or the defaults after ApplyPages. Several also undo the
 * change, to show that it was one step. The dialog tests use no document: they pass a table in,
 * edit or accept it, and read it back.
 */
#include "PageMessages.h"
#include "app/panels/classic/ColumnProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/ColumnDialogs.h"
#include "app/panels/classic/CornersProp.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "support/Environment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// The first rail runs through (0, 0), (300, 150), (300, 300) and (600, 450), with the second rail
// 60 above it, so the column bends at both inner points. The parameters are set before the
// wireframe and the stitches are made from them.
std::unique_ptr<CColumn1> Column(double spacing, int cornerFlags = 0)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    double y = 0;
    for (const double x : {0.0, 300.0, 300.0, 600.0}) {
        column->m_rail1Points.Append(CPoint2D(x, y), 2);
        column->m_rail2Points.Append(CPoint2D(x, y + 60), 2);
        y += 150;
    }
    column->m_stitchParam.m_dDensity = spacing;
    column->m_nCornerFlags = cornerFlags;
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    return column;
}

// Setting the index from code does not emit activated, which Qt sends only for a user's choice, so
// it is emitted by hand. A failed assertion leaves only this helper, and the test goes on.
void Choose(QComboBox& list, const QString& text)
{
    const int index = list.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list.setCurrentIndex(index);
    emit list.activated(index);
}

// Selecting everything first makes the typed text replace the old value. Unlike setText, key
// clicks emit textEdited, as a user's typing does.
void Type(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

// Starts with an empty design and both real pages registered. The context is reset after each test
// because it outlives the sheets.
class ColumnPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterClassicPage(CColumnProp::kPageId, [] { return std::make_unique<CColumnProp>(); });
        RegisterClassicPage(CCornersProp::kPageId, [] { return std::make_unique<CCornersProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    void TearDown() override { ResetPageContext(); }

    // The design takes ownership. The returned pointer is for the selection and for checks while
    // the column stays in the design.
    CColumn1* Add(std::unique_ptr<CColumn1> column)
    {
        CColumn1* added = column.get();
        design->AddChild(std::move(column));
        return added;
    }
    // The page ids are bits that combine into the low half of the set. A set without pages is not
    // shown. The caller must keep the result, since it owns the pages that Page returns.
    PreparedPageSet Open(int mode, bool withCorners = false)
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = static_cast<std::uint32_t>(CColumnProp::kPageId | (withCorners ? CCornersProp::kPageId : 0));
        set.mode = mode;
        set.document = &document;
        PreparedPageSet prepared = PreparePropertyPages(set);
        if (!prepared.pages.empty()) {
            prepared.sheet->show();
            QTest::qWait(10);
        }
        return prepared;
    }
    // Looks the column up again, so that a check after Undo or Redo reads what the document holds
    // then and does not rely on the pointer from Add.
    COutlines& FirstColumn() { return *document.GetDesign(0)->GetChild(0); }
    static CColumnProp& Page(const PreparedPageSet& prepared)
    {
        return static_cast<CColumnProp&>(*prepared.pages.front());
    }
    // Converts points to the units the page shows, so the expected values hold whatever units the
    // host uses.
    static double Display(int kind, double points)
    {
        return CurrentHost().Units().FromPoints(kind, points, nullptr, false);
    }

    COru4Doc document;
    CDesign* design = nullptr;
};

TEST_F(ColumnPage, DifferentDensitiesShowZeroAndEachColumnKeepsItsOwn)
{
    CColumn1* first = Add(Column(4.0));
    CColumn1* second = Add(Column(3.0));
    document.Selection() = {first, second};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    ASSERT_EQ(prepared.pages.size(), 1u);
    CColumnProp& page = Page(prepared);
    EXPECT_EQ(page.DensityEdit().text(), "0");
    EXPECT_EQ(page.TypeList().currentText(), "Satin");
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        prepared.sheet->grab().save(QString("%1/column-page.png").arg(folder));

    // Only the short stitch box is changed. The 0 shown for the mixed density must not be stored,
    // so the columns keep 4.0 and 3.0.
    page.ShortStitchCheck().click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(first->m_stitchParam.m_dDensity, 4.0);
    EXPECT_EQ(second->m_stitchParam.m_dDensity, 3.0);
    EXPECT_EQ(second->m_stitchParam.m_bShortStitch, 1);
    EXPECT_EQ(document.GetUndoCount(), 1);
}

TEST_F(ColumnPage, TackleTurnsTheOpenCornersPageToTheSecondMethodWithBothMiters)
{
    CColumn1* column = Add(Column(4.0));
    document.Selection() = {column};
    PreparedPageSet prepared = Open(PageMode::kSelection, true);
    ASSERT_EQ(prepared.pages.size(), 2u);
    // Opening the corners page loads its values, so the later change of type has to update the
    // page itself. The next test covers the page that was never opened.
    prepared.sheet->SetActivePage(1);
    auto& corners = static_cast<CCornersProp&>(*prepared.pages[1]);
    EXPECT_EQ(corners.MethodList().currentText(), CCornersProp::kMethodType1);
    prepared.sheet->SetActivePage(0);
    // The type is chosen on the first page, yet the method and both miters change on the second.
    // The density also moves to the project's default for this type.
    Choose(Page(prepared).TypeList(), "Tackle");
    EXPECT_EQ(corners.MethodList().currentText(), CCornersProp::kMethodType2);
    EXPECT_EQ(corners.MiterCheck(true).checkState(), Qt::Checked);
    EXPECT_EQ(corners.MiterCheck(false).checkState(), Qt::Checked);
    EXPECT_DOUBLE_EQ(
        Page(prepared).Values().density, Display(PV_DENSITY, document.GetPrjDefaults().ColumnType5Density));
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(column->m_nCornerFlags & 0x8, 0x8);
    EXPECT_EQ(document.GetUndoCount(), 1) << "the column and its corners change in one step";
    document.Undo();
    EXPECT_EQ(
        static_cast<CColumn1*>(document.GetDesign(0)->GetChild(0))->m_stitchParam.m_nStitchKind, ColumnStitch::kSatin);
}

TEST_F(ColumnPage, TackleWithTheCornersPageNeverOpenedTurnsTheMiterBit)
{
    // Starts with bit 0x2 set. The result must be exactly 0x8, so the old bit is cleared as well
    // as the new one set, although the corners page never loaded.
    CColumn1* column = Add(Column(4.0, 0x2));
    document.Selection() = {column};
    PreparedPageSet prepared = Open(PageMode::kSelection, true);
    Choose(Page(prepared).TypeList(), "Tackle");
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(column->m_stitchParam.m_nStitchKind, ColumnStitch::kTackle);
    EXPECT_EQ(column->m_nCornerFlags, 0x8);
}

TEST_F(ColumnPage, EStitchHidesTheUnderlaysAndStoresNone)
{
    CColumn1* column = Add(Column(4.0));
    // Turned on beforehand, so that the 0 checked after the apply shows a real change.
    column->m_stitchParam.m_bAutoDensity = 1;
    document.Selection() = {column};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CColumnProp& page = Page(prepared);
    EXPECT_TRUE(page.UnderlayList(true).isVisible());
    Choose(page.TypeList(), "E Stitch");
    EXPECT_FALSE(page.UnderlayList(true).isVisible());
    EXPECT_FALSE(page.ShortStitchCheck().isVisible());
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    // -1 stands for no underlay. Hiding the lists is not enough: the apply must also clear what
    // the column had.
    EXPECT_EQ(column->m_stitchParam.m_nUnderlay1Type, -1);
    EXPECT_EQ(column->m_stitchParam.m_nUnderlay2Type, -1);
    EXPECT_EQ(column->m_stitchParam.m_bAutoDensity, 0);
}

TEST_F(ColumnPage, CustomEdgeFillLaysAPatternedColumnsPatternAlongItsEdgesAndItsStyleSaysSo)
{
    CColumn1* column = Add(Column(4.0));
    column->m_stitchParam.m_nStitchKind = ColumnStitch::kCustomEStitch;
    column->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
    column->m_pDecorativeParams->m_strDecorativePattern = "Bead";
    // Stitches are made again after the kind and the pattern are set, so the column matches its
    // parameters before the page opens.
    column->GenerateStitches(1);
    document.Selection() = {column};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    EXPECT_EQ(Page(prepared).TypeList().currentText(), "Custom E Stitch");
    Choose(Page(prepared).TypeList(), "Custom Edge Fill");
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    const CDecorativeParams& styled = *column->Style().GetFillDecorativeParams();
    EXPECT_EQ(column->m_stitchParam.m_nStitchKind, ColumnStitch::kCustomEdgeFill);
    EXPECT_EQ(styled.m_nSubType, CDecorativeParams::kEdgeFillSubType) << "the style's \"StitchMode\" is EdgeFill";
    EXPECT_EQ(styled.m_strDecorativePattern, "Bead");

    // Read back from its style, as every later step does, the column stays an edge fill.
    column->GetParamsRecord(column->Style(), column->ObjectType(), 0, 0);
    // The kind was just reloaded from the style. It stays an edge fill only because the apply also
    // stored the matching subtype there.
    EXPECT_EQ(column->m_stitchParam.m_nStitchKind, ColumnStitch::kCustomEdgeFill);
    document.Undo();
    EXPECT_EQ(FirstColumn().m_stitchParam.m_nStitchKind, ColumnStitch::kCustomEStitch);
    EXPECT_EQ(FirstColumn().Style().GetFillDecorativeParams()->m_nSubType, CDecorativeParams::kFillSubType);
    document.Redo();
    EXPECT_EQ(FirstColumn().m_stitchParam.m_nStitchKind, ColumnStitch::kCustomEdgeFill);
}

TEST_F(ColumnPage, PartitionSequencesFollowTheCount)
{
    // Must exist before the page is used, because it counts the beeps and records the questions.
    Messages messages;
    CColumn1* column = Add(Column(4.0));
    column->m_stitchParam.m_nStitchKind = ColumnStitch::kFill;
    column->m_stitchParam.m_nNumPartLines = 0;
    document.Selection() = {column};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CColumnProp& page = Page(prepared);
    page.SequenceEdit().clear();
    Type(page.SequenceEdit(), "1");
    EXPECT_TRUE(page.SequenceEdit().text().isEmpty()) << "no partitions take no sequence";
    EXPECT_EQ(messages.beeps, 1);

    Type(page.PartitionsEdit(), "4");
    page.SequenceEdit().setFocus();
    // Raises the limit so that setText can put in five digits without cutting them. UpdateData
    // then has to find the fifth itself, refuse the value and shorten it to the four partitions.
    page.SequenceEdit().setMaxLength(8);
    page.SequenceEdit().setText("12345");
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(page.SequenceEdit().text(), "1234");
    // The length fits, but digit 5 is above the count of 4. This is only a question, and the
    // recorded answer lets the value pass.
    page.SequenceEdit().setText("15");
    EXPECT_TRUE(page.UpdateData(true)) << "the user goes on when asked";
    EXPECT_EQ(messages.told.size(), 1u) << "asked once about the digit beyond the count";
}

TEST_F(ColumnPage, CustomEStitchShowsHalfTheCustomDensityOfTheDefaults)
{
    CPrjDefaults& defaults = document.GetPrjDefaults();
    defaults.StitchParams.m_nStitchKind = ColumnStitch::kCustomEStitch;
    defaults.DecorativeFillDensity = 8.0;
    PreparedPageSet prepared = Open(PageMode::kDefaults);
    CColumnProp& page = Page(prepared);
    // The page shows half of the stored density: 8.0 becomes 4.0. On the way back it doubles the
    // entry, so 2.5 is stored as 5.0.
    EXPECT_DOUBLE_EQ(page.Values().density, Display(PV_DENSITY, 4.0));
    page.DensityEdit().setText(QString::number(Display(PV_DENSITY, 2.5)));
    // setText is not an edit by the user and does not emit textEdited, so the page is marked as
    // modified by hand.
    page.SetModified();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_DOUBLE_EQ(defaults.DecorativeFillDensity, 5.0);
}

TEST_F(ColumnPage, LockCopiesTheWidthPercentage)
{
    CColumn1* column = Add(Column(4.0));
    document.Selection() = {column};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CColumnProp& page = Page(prepared);
    // Only the X percentage is typed. The Y edit follows it at once, and the apply stores the
    // copied 120 in the column.
    Type(page.WidthXPercentEdit(), "120");
    EXPECT_EQ(page.WidthYPercentEdit().text(), "120");
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(column->m_stitchParam.m_dYPullComp, 120.0);
}

TEST_F(ColumnPage, AGroupOfColumnsInTheSelectionIsEdited)
{
    auto group = std::make_unique<CDesign>(0);
    auto column = Column(4.0);
    CColumn1* member = column.get();
    group->AddChild(std::move(column));
    COutlines* grouped = group.get();
    design->AddChild(std::move(group));
    // Only the group is selected, not the column in it, so the page has to look inside the group
    // to find something to edit.
    document.Selection() = {grouped};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    ASSERT_EQ(prepared.pages.size(), 1u) << "the page edits the columns inside the group";
    Page(prepared).ShortStitchCheck().click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(member->m_stitchParam.m_bShortStitch, 1);
}

TEST(AutoDensityDialog, DensitiesStayInRangeAndMustFallWithTheWidth)
{
    TestApplication();
    RegisterDocumentClasses(); // the texts of its messages
    Messages messages;
    CAutoDensDialog dialog;
    double table[CAutoDensDialog::kRows];
    std::fill(std::begin(table), std::end(table), 30.0);
    // DBL_MAX marks an entry whose value differs between the objects.
    table[1] = DBL_MAX;
    dialog.SetTable(table);
    EXPECT_TRUE(dialog.Edit(1).text().isEmpty()) << "a mixed entry shows blank";
    // 30.0 is the top of the range, so a step up leaves it unchanged.
    dialog.Step(0, true);
    EXPECT_EQ(dialog.Edit(0).text(), "30.0");
    dialog.show();
    dialog.Edit(1).setFocus();
    dialog.Edit(1).selectAll();
    QTest::keyClick(&dialog.Edit(1), Qt::Key_Backspace);
    emit dialog.Edit(1).editingFinished(); // the user leaves the edit
    EXPECT_EQ(dialog.Edit(1).text(), "30.0") << "an emptied edit counts as above the highest";
    // Lowers row 5 to 29.9 while row 6 stays at 30.0. The table now rises with the width, so
    // accept shows the message and does not finish.
    dialog.Step(5, false);
    dialog.accept();
    ASSERT_EQ(messages.told.size(), 1u) << "29.9 followed by 30.0 rises";
    EXPECT_EQ(messages.told[0], "Values must decrease as column width increases, adjust values then exit");
    // The default table falls from 4.7 in row 0 to 2.8 in row 9, so this time accept succeeds.
    dialog.SetDefaults();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.GetTable(table);
    EXPECT_DOUBLE_EQ(table[0], 4.7);
    EXPECT_DOUBLE_EQ(table[9], 2.8);
}

TEST(AutoDensityDialog, ATableShownUnderACommaDecimalLocaleReadsBackTheSame)
{
    TestApplication();
    const testing::ScopedLocale locale(testing::kCommaDecimalLocale);
    if (!locale.Active())
        GTEST_SKIP() << testing::kCommaDecimalLocale << " is not installed";
    CAutoDensDialog dialog;
    double table[CAutoDensDialog::kRows];
    for (int row = 0; row < CAutoDensDialog::kRows; ++row)
        table[row] = 4.5 - 0.1 * row;
    // The texts must keep the decimal point under this locale. A reader that followed the locale
    // would stop at the point and turn "4.5" into 4.
    dialog.SetTable(table);
    EXPECT_EQ(dialog.Edit(0).text(), "4.5");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    double read[CAutoDensDialog::kRows];
    dialog.GetTable(read);
    // The values return from text with one decimal, so they are compared with a small tolerance
    // and not bit by bit.
    for (int row = 0; row < CAutoDensDialog::kRows; ++row)
        EXPECT_NEAR(read[row], table[row], 1e-9) << row;
}

} // namespace
} // namespace corvantia::testing
