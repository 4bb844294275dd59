/*
 * Tests the corners property page at three levels: the functions that pack check states into a
 * flag word, the page opened over a selection or the document's defaults, and the tool button that
 * picks between those two. The page tests put objects with known flag words into a design, select
 * them, show the sheet, work its widgets and apply, then compare the stored words. In a word, 0x1
 * is the cap, 0x2 the first miter method, 0x8 the second and 0x4 smooth. The check accessors take
 * true for single lines and false for columns.
 */
#include "app/panels/classic/CornersProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/ToolPages.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/DesignFixtures.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Paired with y steps of 150 these give the path (0,0), (300,150), (300,300), (600,450), which
// changes direction at both inner points, so the objects have real corners.
constexpr double kXs[] = {0, 300, 300, 600};

// Both rails follow the same x values and the second lies 60 further in y. Columns made here
// differ in nothing but their flags, so a test that needs another difference sets it on the
// result.
std::unique_ptr<CColumn1> ColumnWithCorners(int flags)
{
    auto column = std::make_unique<CColumn1>(nullptr);
    double y = 0;
    for (const double x : kXs) {
        column->m_rail1Points.Append(CPoint2D(x, y), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, y + 60), PointKind::Corner);
        y += 150;
    }
    column->m_nCornerFlags = flags;
    column->CalcWireframeAt({}, 4);
    return column;
}

// Runs the same path as one centre line. The width points (0,0) and (0,60) lie 60 apart, matching
// the distance between the rails of the column above.
std::unique_ptr<CSingleline> SinglelineWithCorners(int flags)
{
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
    double y = 0;
    for (const double x : kXs) {
        line->MainPoints().Append(CPoint2D(x, y), PointKind::Corner);
        y += 150;
    }
    const CPoint2D first(0, 0);
    const CPoint2D second(0, 60);
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    line->m_nCornerFlags = flags;
    line->CalcWireframeAt({}, 4);
    return line;
}

// Installs itself as the current prompts while it lives and records the text of each question,
// answering with the default so that no dialog holds up a test. The destructor sets the current
// prompts to null and does not put back an earlier handler, so two of these should not overlap.
class Warnings final : public Prompts {
public:
    Warnings() { SetCurrentPrompts(this); }
    ~Warnings() override { SetCurrentPrompts(nullptr); }
    PromptAnswer Ask(const PromptMessage& message) override
    {
        asked.push_back(message.text);
        return DefaultAnswer(message);
    }
    int Choose(const std::string&, const std::vector<std::string>&, int index) override { return index; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }
    std::vector<std::string> asked;
};

class CornersPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget exists, and the sheets and pages
        // of these tests are widgets.
        TestApplication();
        RegisterDocumentClasses();
        RegisterFixtures();
        RegisterClassicPage(CCornersProp::kPageId, [] { return std::make_unique<CCornersProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    // The page context is shared state outside the fixture, so it is reset here to keep one test's
    // sheet from showing through in the next.
    void TearDown() override { ResetPageContext(); }

    COutlines* Add(std::unique_ptr<COutlines> object)
    {
        // The raw pointer is taken before the move, because the unique pointer is empty
        // afterwards. Tests use it to select the object and read its flags while the design holds
        // it.
        COutlines* added = object.get();
        design->AddChild(std::move(object));
        return added;
    }
    PreparedPageSet Open(int mode)
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = CCornersProp::kPageId;
        set.mode = mode;
        set.document = &document;
        PreparedPageSet prepared = PreparePropertyPages(set);
        // Showing the sheet matters to the visibility checks: a child of a window that was never
        // shown reports itself invisible, so a hidden check box could not be told from a usual
        // one.
        if (!prepared.pages.empty())
            prepared.sheet->show();
        return prepared;
    }
    // The cast is unchecked and front() needs at least one page. Both hold when Open returned a
    // page, as it asks for this page id alone.
    static CCornersProp& Page(const PreparedPageSet& prepared)
    {
        return static_cast<CCornersProp&>(*prepared.pages.front());
    }

    COru4Doc document;
    CDesign* design = nullptr;
};

TEST(CornerFlags, ChecksComposeTheWordByMethodAndKeepMixedBits)
{
    // In the checks 0 is unchecked, 1 checked and 2 mixed, in the order cap, miter, smooth. These
    // are not Qt's numbers, where 1 is partially checked and 2 is checked.
    struct Case {
        int word;
        CornerChecks checks;
        bool type2;
        int expected;
    };
    const Case cases[] = {
        {0, {1, 1, 0}, false, 0x3}, {0, {0, 1, 0}, true, 0x8},
        {0x2 | 0x4, {2, 2, 2}, true, 0x6}, // mixed checks keep the word's bits
        {0x8, {2, 2, 2}, false, 0x8}, {0x2, {2, 2, 2}, true, 0x2}, // a mixed miter keeps the word's method
        {0xF0 | 0x1, {0, 0, 1}, false, 0x4}, // other bits are dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeCornerFlags(c.word, c.checks, c.type2), c.expected) << "word " << c.word;
    // The way back loses the method: 0x8 reads as a checked miter just as 0x2 would, which is why
    // the method travels beside the checks as a value of its own.
    EXPECT_EQ(CornerChecksOf(0x8 | 0x1), (CornerChecks{1, 1, 0}));
}

// The words 0x1 and 0x2 disagree on both cap and miter, so those single line checks start mixed.
// No column is selected, so the column checks have no value to show and are disabled.
TEST_F(CornersPage, OnlySinglelinesLeaveColumnChecksMixedDisabledAndTheirBitsKept)
{
    COutlines* first = Add(SinglelineWithCorners(0x1));
    COutlines* second = Add(SinglelineWithCorners(0x2));
    document.Selection() = {first, second};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    ASSERT_EQ(prepared.pages.size(), 1u);
    CCornersProp& page = Page(prepared);
    EXPECT_EQ(page.CapCheck(true).checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(page.CapCheck(false).checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(page.CapCheck(false).isEnabled());
    EXPECT_TRUE(page.CapCheck(true).isEnabled());
    EXPECT_FALSE(page.SmoothCheck(true).isVisible());

    page.MethodList().setCurrentIndex(CCornersValues::kMethodType2);
    // The first click takes a mixed check to unchecked and the second to checked, so two clicks
    // are needed to ask for a miter on both lines.
    page.MiterCheck(true).click();
    EXPECT_EQ(page.MiterCheck(true).checkState(), Qt::Unchecked);
    page.MiterCheck(true).click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    const auto* one = static_cast<CColumn*>(first);
    const auto* two = static_cast<CColumn*>(second);
    // The untouched mixed cap keeps 0x1 from the old word, the miter becomes 0x8 by the chosen
    // method, and smooth adds 0x4: 0xD in all. The second line had no cap and loses its 0x2,
    // ending at 0xC.
    EXPECT_EQ(one->m_nCornerFlags, 0x1 | 0x8 | 0x4) << "cap kept, miter Type 2, smooth as the hidden check says";
    EXPECT_EQ(two->m_nCornerFlags, 0x8 | 0x4);
    EXPECT_EQ(document.GetUndoCount(), 1);
}

// Flags agree while one angle and one offset differ. The page stands in 0 for a mixed angle and
// kMixedOverlap for a mixed overlap, and neither marker may reach the columns on applying.
TEST_F(CornersPage, DifferentValuesShowMixedAndStayUntouched)
{
    auto a = ColumnWithCorners(0x2);
    auto b = ColumnWithCorners(0x2);
    b->m_fCornerAngleB = 60.0f;
    b->m_nCornerOffset = 9;
    COutlines* first = Add(std::move(a));
    COutlines* second = Add(std::move(b));
    document.Selection() = {first, second};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CCornersProp& page = Page(prepared);
    EXPECT_EQ(page.MiterCheck(false).checkState(), Qt::Checked);
    EXPECT_FLOAT_EQ(page.Values().capAngle, 0.0f);
    EXPECT_EQ(page.Values().capOverlap, CCornersValues::kMixedOverlap);
    // Marks the page as changed without editing a field, so that applying has something to do and
    // the mixed fields are put to the test.
    page.SetModified();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_FLOAT_EQ(static_cast<CColumn*>(first)->m_fCornerAngleB, 45.0f);
    EXPECT_FLOAT_EQ(static_cast<CColumn*>(second)->m_fCornerAngleB, 60.0f);
    EXPECT_EQ(static_cast<CColumn*>(first)->m_nCornerOffset, 3);
    EXPECT_EQ(static_cast<CColumn*>(second)->m_nCornerOffset, 9);
}

// A column mitred by the second method beside one without mitres shows the miter mixed; a change of another value
// leaves each column's mitre as it was.
TEST_F(CornersPage, AMixedMiterKeepsEachColumnsOwnMethod)
{
    COutlines* type2 = Add(ColumnWithCorners(0x8));
    COutlines* plain = Add(ColumnWithCorners(0x0));
    document.Selection() = {type2, plain};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CCornersProp& page = Page(prepared);
    EXPECT_EQ(page.MiterCheck(false).checkState(), Qt::PartiallyChecked);
    // Neither column has a cap, so this check starts unchecked and one click sets 0x1 on both. The
    // mixed miter then leaves 0x8 in one word and nothing in the other.
    page.CapCheck(false).click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(static_cast<CColumn*>(type2)->m_nCornerFlags, 0x8 | 0x1);
    EXPECT_EQ(static_cast<CColumn*>(plain)->m_nCornerFlags, 0x1);
}

TEST_F(CornersPage, EqualCapAndMiterAnglesAreRefused)
{
    COutlines* column = Add(ColumnWithCorners(0x1 | 0x2));
    document.Selection() = {column};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CCornersProp& page = Page(prepared);
    // Relies on the miter angle being the first line edit found below the page; a field placed
    // before it would shift this index.
    auto* miterAngle = page.findChildren<QLineEdit*>().at(0);
    miterAngle->setText(QString::number(page.Values().capAngle));
    Warnings warnings;
    EXPECT_FALSE(page.UpdateData(true));
    ASSERT_EQ(warnings.asked.size(), 1u);
    EXPECT_EQ(warnings.asked[0], "Cap and Miter Angles cannot be same value.");
    // An angle of 181 is refused as well, with a second prompt, so the count goes from one to two.
    miterAngle->setText("181");
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(warnings.asked.size(), 2u);
}

// A plain run of stitches has no corners to edit, so selection mode yields no page. Defaults mode
// does not depend on the selection and still yields one.
TEST_F(CornersPage, ASelectionWithoutColumnsLeavesThePageOut)
{
    document.Selection() = {Add(Stitched(kRed, {{0, 0}, {10, 5}}))};
    EXPECT_TRUE(Open(PageMode::kSelection).pages.empty());
    EXPECT_EQ(Open(PageMode::kDefaults).pages.size(), 1u);
}

TEST_F(CornersPage, TheDefaultsLoadAndStoreBothWords)
{
    CPrjDefaults& defaults = document.GetPrjDefaults();
    // The names do not tell which word is which: CapFlags serves the single lines and MiterFlags
    // the columns. So 0x8 shows as a single line miter by the second method and 0x1 as a column
    // cap.
    defaults.CapFlags = 0x8;
    defaults.MiterFlags = 0x1;
    PreparedPageSet prepared = Open(PageMode::kDefaults);
    CCornersProp& page = Page(prepared);
    EXPECT_EQ(page.MethodList().currentIndex(), CCornersValues::kMethodType2);
    EXPECT_EQ(page.MiterCheck(true).checkState(), Qt::Checked);
    EXPECT_EQ(page.CapCheck(false).checkState(), Qt::Checked);
    page.CapCheck(false).click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(defaults.MiterFlags, 0);
    EXPECT_EQ(defaults.CapFlags, 0x8 | 0x4) << "single lines turn their other corners smoothly";
    EXPECT_EQ(document.GetUndoCount(), 1);
    document.Undo();
    // The defaults are fetched again after the undo and not read through the earlier reference.
    EXPECT_EQ(document.GetPrjDefaults().MiterFlags, 0x1);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

constexpr int kColumn1Button = 32800;
constexpr int kWalkButton = 32799;

// Checks the choice of mode first, without a window: one column anywhere in the selection is
// enough for selection mode, while a walk alone falls back to the defaults.
TEST_F(CornersPage, AColumnToolOpensTheCornersOfTheSelectedColumnsElseOfTheDefaults)
{
    COutlines* column = Add(ColumnWithCorners(0x2));
    COutlines* walk = Add(Stitched(kRed, {{0, 0}, {10, 5}}));
    EXPECT_TRUE(ToolPageSet(kWalkButton, document)) << "the stitch page of walks";
    document.Selection() = {walk};
    ASSERT_TRUE(ToolPageSet(kColumn1Button, document));
    EXPECT_EQ(ToolPageSet(kColumn1Button, document)->mode, PageMode::kDefaults);
    document.Selection() = {walk, column};
    EXPECT_EQ(ToolPageSet(kColumn1Button, document)->mode, PageMode::kSelection);

    // The sheet runs modally: it is read and closed from the event loop.
    std::string caption;
    bool mitred = false;
    // The timer is set before the sheet opens, because OpenToolPages returns only after the sheet
    // closes. A zero delay fires once the sheet's own event loop runs.
    QTimer::singleShot(0, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->PageCount(), 8) << "the column, corners, lock stitches, view, position, scale, status "
                                            "and align pages of the selection";
        sheet->SetActivePage(1);
        auto& page = static_cast<CCornersProp&>(*sheet->ActivePage());
        caption = page.Caption();
        mitred = page.MiterCheck(false).checkState() == Qt::Checked;
        // The column starts at 0x2, so this click clears its one flag and the word should be 0
        // after accept().
        page.MiterCheck(false).click();
        sheet->accept();
    });
    ASSERT_TRUE(OpenToolPages(kColumn1Button, document, nullptr));
    EXPECT_EQ(caption, CCornersProp::kCaption);
    EXPECT_TRUE(mitred);
    EXPECT_EQ(static_cast<CColumn*>(column)->m_nCornerFlags, 0) << "the sheet's OK applied the page";
    EXPECT_FALSE(PageContext().active);
}

} // namespace
} // namespace corvantia::testing
