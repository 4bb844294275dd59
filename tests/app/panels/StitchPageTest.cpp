/*
 * Runs the stitch property page over walks and project defaults: loading mixed selections,
 * switching stitch type, choosing patterns, refusing bad input, applying and undoing. Tests
 * usually add walks to the fixture's design, select them, open the sheet, act on the widgets and
 * then compare the walks' values and needle points. Where patterns matter, a library is filled
 * before the page is opened. Choose stands in for the user's pick in a combo box, and Needles
 * copies stitch positions so that states before and after can be compared.
 */
#include "PageMessages.h"
#include "app/panels/classic/StitchProp.h"

#include "app/AppTesting.h"
#include "app/dialogs/SelectByImageDlg.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/ToolPages.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "document/patterns/CustomFactory.h"
#include "objects/FakePatternLibrary.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/host/SelectByImage.h"
#include "platform/units/Measurements.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "support/TempFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Pattern kind under which the tests add decorative stitches to the library and look them up
// again.
constexpr int kDecorativeStitch = 2;

// The loop includes the last index, so there is one point more than teeth, and odd points are
// raised. Zigzag(4, 10, 20) gives (0,0), (10,20), (20,0), (30,20), (40,0).
FakePattern::Objects Zigzag(int teeth, double pitch, double height)
{
    FakePattern::Objects objects;
    auto zigzag = std::make_unique<CManual>();
    for (int i = 0; i <= teeth; ++i)
        zigzag->CalcWireframeAt(CPoint2D(pitch * i, (i % 2) * height), 2);
    objects.push_back(std::move(zigzag));
    return objects;
}

// Makes an L-shaped run of 400 and then 300 points. Length and bean passes are set before the
// stitches are generated, so that the sewn points reflect them.
std::unique_ptr<CWalk> Walk(double stitchLength, double beanPasses = 3.0)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(400, 0), CPoint2D(400, 300)})
        walk->m_mainPoints.Append(p, 2);
    walk->SetStitchLength(stitchLength);
    walk->SetBeanPasses(beanPasses);
    walk->GetParamsRecord(walk->Style(), walk->ObjectType(), 1, 0);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

// Returns copies of the positions, so a result stays comparable after the object has been stitched
// again.
std::vector<CPoint2D> Needles(const COutlines& object)
{
    std::vector<CPoint2D> points;
    for (const CExpandedPoint& stitch : object.Stitches())
        points.push_back(stitch.GetPoint2D());
    return points;
}

// Setting the index from code does not emit activated, which Qt keeps for a user's choice, so the
// signal is sent by hand. A missing text gives index -1; the assertion then leaves this helper but
// not the calling test, which goes on with a recorded failure.
void Choose(QComboBox& list, const QString& text)
{
    const int index = list.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list.setCurrentIndex(index);
    emit list.activated(index);
}

// Does nothing unless the environment variable names a folder.
void Screenshot(QWidget& widget, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        widget.grab().save(QString("%1/%2.png").arg(folder, name));
}

class StitchPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterClassicPage(CStitchProp::kPageId, [] { return std::make_unique<CStitchProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    void TearDown() override { ResetPageContext(); }

    // The returned pointer is borrowed; the design owns the run once it has been added.
    CWalk* Add(std::unique_ptr<CWalk> walk)
    {
        CWalk* added = walk.get();
        design->AddChild(std::move(walk));
        return added;
    }
    // When the page has nothing to edit the set comes back empty and no sheet is shown, so callers
    // must look at pages before they use Page.
    PreparedPageSet Open(int mode)
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = CStitchProp::kPageId;
        set.mode = mode;
        set.document = &document;
        PreparedPageSet prepared = PreparePropertyPages(set);
        if (!prepared.pages.empty()) {
            prepared.sheet->show();
            QTest::qWait(10);
        }
        return prepared;
    }
    static CStitchProp& Page(const PreparedPageSet& prepared)
    {
        return static_cast<CStitchProp&>(*prepared.pages.front());
    }
    // Converts points to the unit that the page's edit fields use, so that typed test values do
    // not depend on the unit setting.
    static double Display(int kind, double points)
    {
        return CurrentHost().Units().FromPoints(kind, points, nullptr, false);
    }

    COru4Doc document;
    CDesign* design = nullptr;
};

TEST_F(StitchPage, DifferingValuesShowBlankAndOnlyWhatTheUserChangedIsStored)
{
    CWalk* first = Add(Walk(30.0, 5.0));
    CWalk* second = Add(Walk(34.0, 7.0));
    document.Selection() = {first, second};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    ASSERT_EQ(prepared.pages.size(), 1u);
    CStitchProp& page = Page(prepared);
    EXPECT_EQ(page.TypeList().currentText(), "Normal");
    EXPECT_TRUE(page.LengthEdit().text().isEmpty()) << "the lengths differ";
    EXPECT_EQ(page.BeanList().currentIndex(), -1) << "the beans differ";
    Screenshot(*prepared.sheet, "stitch-page-mixed");
    EXPECT_FALSE(page.PatternList().isVisible());
    // Taken before the apply, because the same run is stitched again in place and its old points
    // would be lost.
    const auto before = Needles(*second);

    // Retrace is the only field touched. The blank length and the blank bean list must therefore
    // leave 30 and 34 points, and 5 and 7 passes, as they were.
    page.RetraceCheck().click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(first->GetRetrace(), 1);
    EXPECT_EQ(second->GetRetrace(), 1);
    EXPECT_EQ(first->GetStitchLength(), 30.0);
    EXPECT_EQ(second->GetStitchLength(), 34.0);
    EXPECT_EQ(first->GetBeanPasses(), 5.0);
    EXPECT_EQ(second->GetBeanPasses(), 7.0);
    EXPECT_EQ(second->Style().Params.StitchLine.Retrace, 1) << "the run's style record follows";
    EXPECT_NE(Needles(*second), before) << "the run is stitched again";
    EXPECT_EQ(document.GetUndoCount(), 1);
    document.Undo();
    // The run is fetched from the design again, so the check does not depend on the old pointer
    // still being the object that the design holds after the undo.
    EXPECT_EQ(static_cast<CWalk*>(document.GetDesign(0)->GetChild(1))->GetRetrace(), 0);
}

TEST_F(StitchPage, ChoosingDecorativeSewsTheFirstPatternAndApplyingTurnsTheRunInOneStep)
{
    FakePatternLibrary library;
    // A pattern is added as a function that makes new objects on each call, since the caller
    // receives ownership of them.
    library.Add(kDecorativeStitch, "Bead", [] { return Zigzag(4, 10, 20); });
    library.Add(kDecorativeStitch, "Rope", [] { return Zigzag(6, 12, 34); });
    CWalk* walk = Add(Walk(30.0));
    document.Selection() = {walk};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CStitchProp& page = Page(prepared);
    EXPECT_TRUE(page.PreviewStitches().empty());

    Choose(page.TypeList(), "Decorative");
    EXPECT_TRUE(page.PatternList().isVisible());
    EXPECT_FALSE(page.LengthEdit().isVisible());
    // Switching to decorative picks a pattern by itself: Bead, the first one added.
    EXPECT_EQ(page.PatternList().currentText(), "Bead");
    ASSERT_FALSE(page.PreviewStitches().empty()) << "the sample line is sewn with the pattern";
    Screenshot(*prepared.sheet, "stitch-page-decorative");
    Choose(page.PatternList(), "Rope");
    EXPECT_EQ(page.Values().decorativePattern, "Rope");

    // Needle points of the plain run, kept for two checks: applying must change them and undo must
    // bring exactly these back.
    const auto normal = Needles(*walk);
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    ASSERT_EQ(design->GetChildCount(), 1);
    EXPECT_EQ(walk->GetWalkType(), RunKind::kDecorative);
    EXPECT_EQ(walk->Style().GetWalkDecorativeParams()->m_strDecorativePattern, "Rope");
    EXPECT_NE(Needles(*walk), normal);
    EXPECT_GE(walk->m_decorations.m_copies.size(), 10u);
    // The change of type and the choice of pattern land in one undo step.
    EXPECT_EQ(document.GetUndoCount(), 1);
    document.Undo();
    auto* restored = static_cast<CWalk*>(document.GetDesign(0)->GetChild(0));
    EXPECT_EQ(restored->GetWalkType(), RunKind::kNormal);
    EXPECT_EQ(Needles(*restored), normal);
}

TEST_F(StitchPage, APatternKindWithoutDecorativeStitchesIsRefused)
{
    Messages messages;
    CWalk* walk = Add(Walk(30.0));
    document.Selection() = {walk};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CStitchProp& page = Page(prepared);
    // This test adds no patterns, so a sequin run would have nothing to sew. The page tells the
    // user once, and both the list and the stored type go back to normal.
    Choose(page.TypeList(), "Sequin");
    ASSERT_EQ(messages.told.size(), 1u);
    EXPECT_EQ(messages.told[0], CStitchProp::kNoDecorativeStitches);
    EXPECT_EQ(page.TypeList().currentText(), "Normal");
    EXPECT_EQ(page.Values().type, RunKind::kNormal);
}

TEST_F(StitchPage, ARetraceOffsetBeyondHalfAStitchAndASpacingAboveTheRangeAreRefused)
{
    FakePatternLibrary library;
    library.Add(kDecorativeStitch, "Bead", [] { return Zigzag(4, 10, 20); });
    Messages messages;
    CWalk* walk = Add(Walk(40.0));
    document.Selection() = {walk};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CStitchProp& page = Page(prepared);
    page.RetraceCheck().click();
    // Half of a 40 point stitch is 20 points, converted to display units. The offset of one and a
    // half times that is refused, and half of it, 10 points, is accepted.
    const double half = Display(PV_STITCH_LEN, 40.0) / 2.0;
    page.OffsetEdit().setText(QString::number(Display(PV_DENSITY, 0.0) + half * 1.5));
    // UpdateData(true) reads the widgets into the page's values and returns false when it refuses
    // one, after telling the user.
    EXPECT_FALSE(page.UpdateData(true));
    EXPECT_EQ(messages.told.size(), 1u);
    page.OffsetEdit().setText(QString::number(half / 2.0));
    EXPECT_TRUE(page.UpdateData(true));

    Choose(page.TypeList(), "Decorative");
    page.SpacingEdit().setText("1001");
    EXPECT_FALSE(page.UpdateData(true));
    // The count goes from one to two, which also shows that the accepted offset raised no message.
    EXPECT_EQ(messages.told.size(), 2u);
}

TEST_F(StitchPage, TheDefaultsTakeTheBeanTypeAndItsThicknessAsOneUndoStep)
{
    CPrjDefaults& defaults = document.GetPrjDefaults();
    // No selection is needed here: in this mode the page edits the document's project defaults.
    PreparedPageSet prepared = Open(PageMode::kDefaults);
    CStitchProp& page = Page(prepared);
    Choose(page.TypeList(), "Bean");
    EXPECT_TRUE(page.BeanList().isVisible());
    Choose(page.BeanList(), "7");
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(defaults.GetWalkType(), RunKind::kBean);
    // The getter and the stored field are both checked, since the type can be read either way.
    EXPECT_EQ(defaults.WalkType, RunKind::kBean);
    EXPECT_EQ(defaults.BeanThickness, 7);
    // Built straight from the defaults, this run shows that the applied values reach new objects:
    // thickness 7 becomes 7.0 bean passes.
    CWalk made(&defaults);
    EXPECT_EQ(made.GetWalkType(), RunKind::kBean) << "a new run takes the defaults";
    EXPECT_EQ(made.GetBeanPasses(), 7.0);
    EXPECT_EQ(document.GetUndoCount(), 1);
    document.Undo();
    EXPECT_EQ(document.GetPrjDefaults().GetWalkType(), RunKind::kNormal);
}

TEST_F(StitchPage, DeleteInTheOpenPatternListTakesThePatternOutOfTheLibrary)
{
    FakePatternLibrary library;
    library.Add(kDecorativeStitch, "Bead", [] { return Zigzag(4, 10, 20); });
    library.Add(kDecorativeStitch, "Rope", [] { return Zigzag(6, 12, 34); });
    CWalk* walk = Add(Walk(30.0));
    document.Selection() = {walk};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CStitchProp& page = Page(prepared);
    Choose(page.TypeList(), "Decorative");
    QComboBox& list = page.PatternList();
    // The key is handled in the open list, so the popup has to be shown and given time to appear
    // first.
    list.showPopup();
    QTest::qWait(20);
    // Row 1 is Rope, the second pattern added. This moves the highlight in the view and leaves the
    // combo box's own choice alone; the key then goes to the view, not to the box.
    list.view()->setCurrentIndex(list.model()->index(1, 0));
    QTest::keyClick(list.view(), Qt::Key_Delete);
    EXPECT_EQ(library.FindPattern("Rope", kDecorativeStitch), nullptr);
    ASSERT_NE(library.FindPattern("Bead", kDecorativeStitch), nullptr);
    EXPECT_EQ(list.count(), 1) << "the list is filled again from the library";
}

TEST_F(StitchPage, StitchViewSelectTakesTheDecorativeStitchChosenByItsPicture)
{
    // Declared before the library that works in this folder, so it is destroyed after it.
    const TempFolder folder;
    CCustomFactory library(folder.Path());
    for (const auto& [name, teeth] : {std::pair{"Bead", 4}, {"Rope", 6}}) {
        FakePattern::Objects objects = Zigzag(teeth, 12, 30);
        auto stitch = std::make_unique<CSpecialStitch>();
        // The outline is passed as a raw pointer while objects keeps ownership until the end of
        // this round, after the stitch has been handed to the library.
        stitch->SetOutlines({objects.front().get()});
        stitch->SetName(name);
        library.AddSpecialStitch(std::move(stitch), nullptr);
    }
    // The page finds patterns through this program-wide pointer, so it must be set before the page
    // is opened.
    SetPatternLibrary(&library);
    InstallSelectByImageDialog();
    CWalk* walk = Add(Walk(30.0));
    document.Selection() = {walk};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CStitchProp& page = Page(prepared);
    QPushButton& viewSelect = page.ViewSelectButton();
    EXPECT_FALSE(viewSelect.isEnabled()) << "offered for decorative stitches only";
    Choose(page.TypeList(), "Decorative");
    ASSERT_TRUE(viewSelect.isEnabled());

    bool shown = false;
    // The click below does not return while the modal picker is open. The timer is therefore
    // started first and fires inside the picker's own event loop. If no picker is active, the
    // callback returns and shown stays false.
    QTimer::singleShot(200, [&] {
        auto* picker = dynamic_cast<CSelectByImageDlg*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        shown = picker->Request().title == "Select Decorative Stitch";
        // Index 1 is the second picture, Rope, which differs from the page's current pattern and
        // so proves that the choice was carried over.
        picker->Select(1);
        Screenshot(*picker, "stitch-view-select");
        // Accepting ends the modal loop and lets the click return.
        picker->accept();
    });
    viewSelect.click();
    SetSelectByImageCreator({});
    // The library is a local object, so the program-wide pointer is cleared while it still exists.
    SetPatternLibrary(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(page.PatternList().currentText(), "Rope");
    Screenshot(*prepared.sheet, "stitch-page-after-picker");
}

TEST_F(StitchPage, ASequinRunShowsItsShapeAndFeedAndKeepsWhatWasNotChanged)
{
    FakePatternLibrary library;
    library.Add(kDecorativeStitch, "Bead", [] { return Zigzag(4, 10, 20); });
    library.Add(PatternKind::kSequinShape, "Round", [] { return Zigzag(2, 10, 10); });
    library.Add(PatternKind::kSequinShape, "Star", [] { return Zigzag(3, 10, 10); });
    library.Add(PatternKind::kSequinPattern, "Drop", [] { return Zigzag(2, 20, 5); });
    CWalk* walk = Add(Walk(30.0));
    walk->SetWalkType(RunKind::kSequin);
    // A reference into the run's own style record, so the checks after the apply read what the
    // page stored there.
    CDecorativeParams& record = *walk->Style().GetWalkSequinParams();
    record.MarkSequin();
    record.m_strSequinShape = "Star";
    record.m_strSequinPattern = "Drop";
    record.m_nFeedDirection = 1;
    record.m_nSequinColor = 0x0000FF;
    document.Selection() = {walk};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CStitchProp& page = Page(prepared);
    EXPECT_EQ(page.TypeList().currentText(), "Sequin");
    EXPECT_EQ(page.SequinList().currentText(), "Star");
    EXPECT_EQ(page.PatternList().currentText(), "Drop");
    EXPECT_TRUE(page.SequinList().isVisible());
    Screenshot(*prepared.sheet, "stitch-page-sequin");

    // Only the shape is chosen anew. Pattern, feed direction and colour must come through the
    // apply unchanged, although they belong to the same record.
    Choose(page.SequinList(), "Round");
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(record.m_strSequinShape, "Round");
    EXPECT_EQ(record.m_strSequinPattern, "Drop");
    EXPECT_EQ(record.m_nFeedDirection, 1);
    EXPECT_EQ(record.m_nSequinColor, 0x0000FF);
    EXPECT_EQ(walk->GetWalkType(), RunKind::kSequin);
}

// Sequin runs fed North and South show no feed direction; a new colour leaves each run's feed as it was.
TEST_F(StitchPage, SequinRunsOfDifferingFeedKeepTheirOwn)
{
    FakePatternLibrary library;
    library.Add(PatternKind::kSequinShape, "Round", [] { return Zigzag(2, 10, 10); });
    library.Add(PatternKind::kSequinPattern, "Drop", [] { return Zigzag(2, 20, 5); });
    std::vector<CDecorativeParams*> records;
    for (const int feed : {1, 2}) {
        CWalk* walk = Add(Walk(30.0));
        walk->SetWalkType(RunKind::kSequin);
        CDecorativeParams& record = *walk->Style().GetWalkSequinParams();
        record.MarkSequin();
        record.m_strSequinShape = "Round";
        record.m_strSequinPattern = "Drop";
        record.m_nFeedDirection = feed;
        // These pointers lead into the styles of runs that the design owns, so they are valid as
        // long as those runs are.
        records.push_back(&record);
    }
    document.Selection() = {design->GetChild(0), design->GetChild(1)};
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CStitchProp& page = Page(prepared);
    ASSERT_EQ(page.TypeList().currentText(), "Sequin");
    EXPECT_EQ(page.FeedList().currentIndex(), -1) << "the feeds differ";
    Screenshot(*prepared.sheet, "stitch-page-mixed-feed");
    // The retrace is the one change made here. An index of -1 in the feed list means no common
    // value, and applying must not write it to either run.
    page.RetraceCheck().click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(records[0]->m_nFeedDirection, 1);
    EXPECT_EQ(records[1]->m_nFeedDirection, 2);
}

TEST_F(StitchPage, ASelectionWithoutRunsLeavesThePageOut)
{
    document.Selection() = {};
    // With nothing selected there is no run to load, so the page stays out of the set. The
    // defaults do not depend on a selection and still give one page.
    EXPECT_TRUE(Open(PageMode::kSelection).pages.empty());
    EXPECT_EQ(Open(PageMode::kDefaults).pages.size(), 1u);
}

} // namespace
} // namespace corvantia::testing
