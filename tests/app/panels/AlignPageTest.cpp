/*
 * Checks that the classic alignment page moves and spaces selected objects as promised, by opening
 * it on a real document, pressing its buttons and applying the sheet. A test adds runs at known
 * positions, selects some, opens the page, and compares bounding boxes after ApplyPages. Opening
 * the page twice in one test needs the first page set to be gone and ResetPageContext to be called
 * in between, because the context outlives the sheet.
 */
#include "SelectionPages.h"
#include "app/panels/classic/AlignProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/Alignment.h"
#include "document/pages/PageContext.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"
#include "objects/runs/Walk.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Serves both as the button's index and as the value the arrange settings report for that choice.
constexpr int kLeftEdge = 2;

CRect2D Bounds(COutlines& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 0);
    return rect;
}

// The document owns the design and the design owns the runs, so the raw pointers kept here and in
// the tests stay valid only as long as the document holds those objects.
class AlignPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        // ShowSelectionPages is given only an id, so the factory for that id has to be registered
        // before Open is used.
        RegisterClassicPage(CAlignProp::kPageId, [] { return std::make_unique<CAlignProp>(); });
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    // Clears the context shared by the pages, so the next test does not start with this one's
    // document or settings.
    void TearDown() override { ResetPageContext(); }

    /// A run from x to x + width at height y.
    COutlines* Add(double x, double width, double y = 0)
    {
        auto walk = std::make_unique<CWalk>();
        for (const CPoint2D& p : {CPoint2D(x, y), CPoint2D(x + width / 2, y + 10), CPoint2D(x + width, y)})
            walk->m_mainPoints.Append(p, 2);
        // The stitches are generated from the wireframe, so this call has to come first.
        walk->CalcWireframeAt({}, 4);
        walk->GenerateStitches(1);
        // The pointer is taken before the move, after which the unique_ptr is empty.
        COutlines* added = walk.get();
        design->AddChild(std::move(walk));
        return added;
    }
    PreparedPageSet Open() { return ShowSelectionPages(document, CAlignProp::kPageId); }
    // The unchecked cast relies on the set holding at least one page and on the first being the
    // alignment page that Open asked for.
    static CAlignProp& Page(const PreparedPageSet& prepared)
    {
        return static_cast<CAlignProp&>(*prepared.pages.front());
    }

    COru4Doc document;
    CDesign* design = nullptr;
};

TEST_F(AlignPage, TwoObjectsAlignAndThreeAlsoSpace)
{
    COutlines* a = Add(0, 10);
    COutlines* b = Add(50, 10);
    document.Selection() = {a, b};
    {
        // Two objects leave one gap and so nothing to even out, which is why spacing is offered
        // from three on. The inner scope destroys this page set before the context is reset.
        PreparedPageSet prepared = Open();
        EXPECT_TRUE(Page(prepared).AlignmentButton(kLeftEdge).isEnabled());
        EXPECT_FALSE(Page(prepared).SpaceHorizontally().isEnabled());
    }
    ResetPageContext();
    document.Selection() = {a, b, Add(90, 10)};
    PreparedPageSet prepared = Open();
    EXPECT_TRUE(Page(prepared).SpaceHorizontally().isEnabled());
}

TEST_F(AlignPage, AligningLeftMovesAGroupByItsOwnOffset)
{
    COutlines* leftmost = Add(20, 10, 0);
    COutlines* loose = Add(70, 10, 50);
    COutlines* grouped = Add(100, 10, 100);
    COutlines* partner = Add(130, 10, 150);
    // The group spans 100 to 140. Aligning its left edge to 20 shifts it by -80, which takes its
    // members from 100 and 130 to 20 and 50.
    document.SelGroups().GroupObjects({grouped, partner});
    // The partner is left out of the selection on purpose: it must move because of its group
    // alone.
    document.Selection() = {leftmost, loose, grouped};
    PreparedPageSet prepared = Open();
    Page(prepared).AlignmentButton(kLeftEdge).click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_DOUBLE_EQ(Bounds(*leftmost).left, 20.0);
    EXPECT_DOUBLE_EQ(Bounds(*loose).left, 20.0);
    EXPECT_DOUBLE_EQ(Bounds(*grouped).left, 20.0) << "the group's left edge goes to the leftmost";
    EXPECT_DOUBLE_EQ(Bounds(*partner).left, 50.0) << "its partner keeps its place in the group";
    // Three moves, one of them a group's, must still be undone in a single step.
    EXPECT_EQ(document.GetUndoCount(), 1);
}

TEST_F(AlignPage, SpacingThreeObjectsLeavesEqualGaps)
{
    COutlines* first = Add(0, 10);
    COutlines* second = Add(15, 20);
    COutlines* third = Add(70, 30);
    // The order is deliberately mixed. Spacing goes by position, so the outer two stay put and
    // only the middle one moves, from 15 to 30.
    document.Selection() = {third, first, second};
    PreparedPageSet prepared = Open();
    Page(prepared).SpaceHorizontally().click();
    ASSERT_TRUE(prepared.sheet->ApplyPages());
    EXPECT_DOUBLE_EQ(Bounds(*first).left, 0.0);
    EXPECT_DOUBLE_EQ(Bounds(*second).left, 30.0) << "widths 10, 20, 30 over 100 points leave gaps of 20";
    EXPECT_DOUBLE_EQ(Bounds(*third).left, 70.0);
    EXPECT_TRUE(CurrentArrangeSettings().spaceHorizontally);
}

TEST_F(AlignPage, ASecondOpeningShowsNothingChosen)
{
    COutlines* a = Add(0, 10);
    COutlines* b = Add(50, 10);
    document.Selection() = {a, b};
    {
        PreparedPageSet prepared = Open();
        Page(prepared).AlignmentButton(kLeftEdge).click();
        ASSERT_TRUE(prepared.sheet->ApplyPages());
    }
    // The second opening must start from a new context, while the arrange settings survive the
    // reset.
    ResetPageContext();
    PreparedPageSet prepared = Open();
    EXPECT_FALSE(Page(prepared).AlignmentButton(kLeftEdge).isChecked());
    EXPECT_EQ(CurrentArrangeSettings().alignment, kLeftEdge) << "the settings keep the last choice";
}

} // namespace
} // namespace corvantia::testing
