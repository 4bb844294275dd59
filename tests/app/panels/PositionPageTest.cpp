/*
 * Drives the classic position page through a real property sheet and checks what an apply does to
 * two selected runs. The fixture builds the document, registers the page and selects the runs; a
 * test then opens the sheet, fills in edits or clicks the orientation button, and calls
 * ApplyPages. Results are read back from the runs' main points and from the undo count. The page's
 * edits are found by position: 0 and 1 are the offsets, 2 is the rotation.
 */
#include "app/panels/classic/PositionProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"
#include "stitches/points/DigitizePointList.h"
#include "stitches/points/PointKinds.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Answers questions with Cancel and counts them. The constructor installs the object as the
// current prompts and the destructor sets them to null, so it must live across the ApplyPages call
// under test.
class CancelAll final : public Prompts {
public:
    CancelAll() { SetCurrentPrompts(this); }
    ~CancelAll() override { SetCurrentPrompts(nullptr); }
    PromptAnswer Ask(const PromptMessage&) override
    {
        ++asked;
        return PromptAnswer::Cancel;
    }
    int Choose(const std::string&, const std::vector<std::string>&, int index) override { return index; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }
    int asked = 0;
};

// A horizontal run of 100 points at height y. The wireframe is computed before the stitches are
// generated, and the main points must be in place before both.
std::unique_ptr<CWalk> Walk(double y)
{
    auto walk = std::make_unique<CWalk>();
    walk->MainPoints().Append(CPoint2D(0, y), PointKind::Corner);
    walk->MainPoints().Append(CPoint2D(100, y), PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

class PositionPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterClassicPage(CPositionProp::kPageId, [] { return std::make_unique<CPositionProp>(); });
        auto design = std::make_unique<CDesign>(0);
        design->AddChild(Walk(0));
        design->AddChild(Walk(40));
        // The document takes ownership of the design here; root is a plain pointer to the inserted
        // design, through which the tests reach the runs.
        root = document.InsertDesign(false, std::move(design));
        document.Selection() = {root->GetChild(0), root->GetChild(1)};
    }
    void TearDown() override { ResetPageContext(); }

    // The selection must be set up before this call, because it decides whether the page is
    // offered. The sheet is shown only if a page came back, so the tests that expect no page can
    // use the same helper.
    PreparedPageSet Open(int mode)
    {
        ClassicPageSet set;
        set.pagesLow = static_cast<std::uint32_t>(CPositionProp::kPageId);
        set.mode = mode;
        set.document = &document;
        PreparedPageSet prepared = PreparePropertyPages(set);
        if (!prepared.pages.empty())
            prepared.sheet->show();
        return prepared;
    }
    // Needs a set that holds the position page: EXPECT_EQ records a wrong count but does not stop,
    // and the cast relies on the page class registered in SetUp.
    static CPositionProp& Page(const PreparedPageSet& prepared)
    {
        EXPECT_EQ(prepared.pages.size(), 1u);
        return static_cast<CPositionProp&>(*prepared.pages.front());
    }
    CPoint2D Point(int object, int index) const
    {
        return root->GetChild(object)->MainPoints()[static_cast<std::size_t>(index)]->GetPoint();
    }

    COru4Doc document;
    CDesign* root = nullptr;
};

TEST(Orientations, MirrorAndTurnAsTheTableSays)
{
    constexpr double kQuarter = 1.5707963267948966;
    // Orientations 0 to 3 turn by negative quarters without mirroring; 4 to 7 mirror and turn by
    // positive quarters. Orientation 5, for example, mirrors and turns by +pi/2.
    const double turns[] = {0, -kQuarter, -2 * kQuarter, -3 * kQuarter, 0, kQuarter, 2 * kQuarter, 3 * kQuarter};
    for (int orientation = 0; orientation < kOrientationCount; ++orientation) {
        EXPECT_EQ(OrientationMirrors(orientation), orientation >= 4);
        EXPECT_DOUBLE_EQ(OrientationTurn(orientation), turns[orientation]);
    }
}

TEST_F(PositionPage, ShownOnlyWithObjectsInObjectModes)
{
    EXPECT_EQ(Open(PageMode::kSelection).pages.size(), 1u);
    EXPECT_TRUE(Open(PageMode::kDefaults).pages.empty());
    // Cleared last, since both checks above need a selection: the defaults mode must refuse the
    // page even though objects are selected.
    document.Selection().clear();
    EXPECT_TRUE(Open(PageMode::kSelection).pages.empty());
}

TEST_F(PositionPage, RotationNinetyWithOrientationOneTurnsHalfwayRoundTheCentre)
{
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CPositionProp& page = Page(prepared);
    auto edits = page.findChildren<QLineEdit*>();
    edits.at(2)->setText("90");
    // One click moves the orientation from 0 to 1, a quarter turn that adds to the typed 90
    // degrees instead of cancelling it. The click also marks the page as modified.
    page.OrientationButton().click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    // The centre of both runs is (50, 20): half a turn takes (0, 0) to (100, 40).
    EXPECT_NEAR(Point(0, 0).x, 100.0, 1e-6);
    EXPECT_NEAR(Point(0, 0).y, 40.0, 1e-6);
    EXPECT_NEAR(Point(1, 1).x, 0.0, 1e-6);
    EXPECT_NEAR(Point(1, 1).y, 0.0, 1e-6);
    EXPECT_EQ(document.GetUndoCount(), 1);
    EXPECT_EQ(edits.at(2)->text(), "0") << "the page goes back to zero after an apply";
    EXPECT_EQ(page.Change().orientation, 0);
}

TEST_F(PositionPage, EightClicksComeBackAndStillRecordAStep)
{
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CPositionProp& page = Page(prepared);
    // The orientation wraps to 0 after kOrientationCount clicks. The modified flag is not derived
    // from the final value, so the apply still runs and records a step with the points where they
    // were.
    for (int click = 0; click < kOrientationCount; ++click)
        page.OrientationButton().click();
    EXPECT_EQ(page.Change().orientation, 0);
    EXPECT_TRUE(page.IsModified());
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(document.GetUndoCount(), 1);
    EXPECT_EQ(Point(0, 1), CPoint2D(100, 0));
}

TEST_F(PositionPage, OffsetsTruncateToWholePoints)
{
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CPositionProp& page = Page(prepared);
    auto edits = page.findChildren<QLineEdit*>();
    // Offsets are typed in the user's unit, so the wanted point values are divided by the points
    // in one unit. Twelve digits are written because a coarser text could read back below 20
    // points and lose a whole point when truncated.
    const double pointsPerUnit = CurrentHost().Units().ToPoints(PV_DESIGN_SIZE, 1.0);
    edits.at(0)->setText(QString::number(0.4 / pointsPerUnit, 'g', 12));
    edits.at(1)->setText(QString::number(20.0 / pointsPerUnit, 'g', 12));
    page.SetModified();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_EQ(Point(0, 0), CPoint2D(0, 20)) << "0.4 points move nothing";
}

TEST_F(PositionPage, CancellingTheUnlockMovesNothing)
{
    // Locking one of the two runs is enough to raise the question. Cancel must stop the whole
    // apply: the unlocked run at (0, 0) stays put as well, and no undo step is left behind.
    root->GetChild(1)->m_bLocked = 1;
    PreparedPageSet prepared = Open(PageMode::kSelection);
    CPositionProp& page = Page(prepared);
    page.findChildren<QLineEdit*>().at(0)->setText("5");
    page.SetModified();
    CancelAll cancel;
    EXPECT_FALSE(prepared.sheet->ApplyPages());
    EXPECT_EQ(cancel.asked, 1);
    EXPECT_EQ(Point(0, 0), CPoint2D(0, 0));
    EXPECT_EQ(document.GetUndoCount(), 0);
    EXPECT_EQ(prepared.sheet->result(), QDialog::Rejected);
}

} // namespace
} // namespace corvantia::testing
