/*
 * Checks a lasso that selects objects by a polygon drawn with the mouse. A test first fills
 * view.script with moves, button events and keys, then calls Run with the starting corner, and
 * afterwards reads the selection from the document. The document, view and points belong to the
 * fixture and are shared by every lasso made by Lasso, so a selection carries over from one Run to
 * the next unless it is cleared.
 */
#include "document/DocumentFixtures.h"
#include "document/PatternFixtures.h"
#include "objects/ScriptedEditView.h"

#include "document/patterns/CustomSelection.h"
#include "objects/core/design/Design.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/runs/Walk.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// A document with three runs side by side, the lasso's view (device y runs downwards from design 0) and the
/// point selection that view keeps.
class CustomSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        CDesign* design = document.InsertDesign(false);
        // The runs cover x from 0 to 100, 200 to 300 and 400 to 500, and y from 50 to 150 on the
        // device. The gaps leave room for a side of the polygon to pass between them.
        for (double x : {0.0, 200.0, 400.0}) {
            auto run = RunThrough(104, {{x, -50}, {x + 100, -50}, {x + 100, -150}});
            // The bare pointer is taken before the move, after which the design owns the run.
            runs.push_back(run.get());
            design->AddChild(std::move(run));
        }
    }

    // The callback captures the fixture and builds a fresh context for the modifiers it is given,
    // so a lasso must not outlive the fixture.
    CCustomSelection Lasso()
    {
        return CCustomSelection(document, view, [this](unsigned modifiers) {
            EditContext context{view, points};
            context.modifiers = modifiers;
            context.document = &document;
            return context;
        });
    }

    /// Drags a polygon round the device rectangle with the button held, then lets go.
    void DragAround(double left, double top, double right, double bottom)
    {
        // Only three corners are moved to. The fourth, left and top, is the starting point given
        // to Run, so both calls must name the same one.
        for (const CPoint2D& p : {CPoint2D(right, top), CPoint2D(right, bottom), CPoint2D(left, bottom)})
            view.script.Add({InputEventKind::MouseMove, p.x, p.y});
        view.script.Add({InputEventKind::LeftUp, left, bottom});
    }

    void Key(int key, unsigned modifiers = 0)
    {
        InputEvent event{InputEventKind::KeyDown};
        event.key = key;
        event.modifiers = modifiers;
        view.script.Add(event);
    }

    COru4Doc document;
    ScriptedEditView view;
    std::vector<DigitizePoint*> points;
    std::vector<COutlines*> runs;
};

TEST_F(CustomSelection, EnterSelectsTheObjectsWhollyInsideAndCtrlAddsToTheSelection)
{
    // Round the first two runs and half of the third.
    DragAround(-10, 40, 450, 160);
    Key(InputKey::kReturn);
    CCustomSelection lasso = Lasso();
    EXPECT_EQ(lasso.Run(-10, 40), 1);
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{runs[0], runs[1]}));
    EXPECT_TRUE(lasso.Points().empty());

    // With Ctrl held, the third run joins them.
    DragAround(390, 40, 520, 160);
    // Ctrl is carried by the key that ends the drawing; the moves before it have no modifiers.
    Key(InputKey::kReturn, kModifierCtrl);
    EXPECT_EQ(Lasso().Run(390, 40), 1);
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{runs[0], runs[1], runs[2]}));
}

TEST_F(CustomSelection, TheMiddleButtonEndsItAndEscapeOrTooFewPointsSelectNothing)
{
    DragAround(-10, 40, 120, 160);
    view.script.Add({InputEventKind::MiddleDown, 0, 0});
    EXPECT_EQ(Lasso().Run(-10, 40), 1);
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{runs[0]});

    document.ClearSelection();
    DragAround(-10, 40, 120, 160);
    Key(InputKey::kEscape);
    // Run returns 1 even when Escape gives up the selection. The 0 at the end of this test stands
    // for a drawing that could not start.
    EXPECT_EQ(Lasso().Run(-10, 40), 1);
    EXPECT_TRUE(document.Selection().empty());

    // Backspace takes the corners back one by one: what is left bounds nothing.
    DragAround(-10, 40, 120, 160);
    for (int i = 0; i < 3; ++i)
        Key(InputKey::kBackspace);
    Key(InputKey::kReturn);
    EXPECT_EQ(Lasso().Run(-10, 40), 1);
    EXPECT_TRUE(document.Selection().empty());

    view.refuse = true;
    EXPECT_EQ(Lasso().Run(0, 0), 0) << "another window holds the mouse";
}

TEST_F(CustomSelection, ClicksAddCornersOnlyOverTheOneSelectedObjectWhoseStitchesItPicks)
{
    auto expanded = std::make_unique<CExpStitch>();
    // On the device the first three stitches are at (10, 60), (50, 100) and (90, 140), within or
    // on the polygon clicked below, which spans x 10 to 120 and y 60 to 140. The fourth, at x =
    // 300, is outside, which gives the count of 3 at the end.
    for (const CPoint2D& p : {CPoint2D(10, -60), CPoint2D(50, -100), CPoint2D(90, -140), CPoint2D(300, -100)})
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    COutlines* stitches = expanded.get();
    document.GetCurrentDesign()->AddChild(std::move(expanded));
    const auto clickRound = [this](std::initializer_list<CPoint2D> corners) {
        // This release at the starting point ends the drag, so the corners that follow can only
        // come from clicks.
        view.script.Add({InputEventKind::LeftUp, 10, 60});
        for (const CPoint2D& p : corners) {
            view.script.Add({InputEventKind::MouseMove, p.x, p.y});
            view.script.Add({InputEventKind::LeftDown, p.x, p.y});
            view.script.Add({InputEventKind::LeftUp, p.x, p.y});
        }
        Key(InputKey::kReturn);
    };
    // Nothing selected: clicks give no corners, so nothing is selected.
    clickRound({CPoint2D(120, 60), CPoint2D(120, 140), CPoint2D(10, 140)});
    EXPECT_EQ(Lasso().Run(10, 60), 1);
    EXPECT_TRUE(document.Selection().empty());

    // The stitches selected: clicks on their rectangle are corners round the first three; one outside the window
    // sounds a warning and adds none.
    document.Selection().push_back(stitches);
    view.clipToClient = true;
    clickRound({CPoint2D(120, 60), CPoint2D(900, 140), CPoint2D(120, 140), CPoint2D(10, 140)});
    // The prompts are current for this one Run only, so the single beep belongs to the click at x
    // = 900. They are a local, and the pointer is cleared before they go.
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    EXPECT_EQ(Lasso().Run(10, 60), 1);
    SetCurrentPrompts(nullptr);
    EXPECT_EQ(prompts.BeepCount(), 1);
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{stitches});
    EXPECT_EQ(document.SelectedStitches().size(), 3u);
}

TEST_F(CustomSelection, AnObjectIsInsideOnlyWithEveryOutlinePoint)
{
    CCustomSelection lasso = Lasso();
    // The lower side is at 120 on the device, while the first run goes down to 150. Two of its
    // three points are inside, which is not enough.
    for (const CPoint2D& p : {CPoint2D(-10, 40), CPoint2D(150, 40), CPoint2D(150, 120), CPoint2D(-10, 120)})
        lasso.AddPoint(p);
    ASSERT_TRUE(lasso.MakeRegion());
    EXPECT_FALSE(lasso.IsInside(*runs[0])) << "its last point lies below the polygon";
    EXPECT_FALSE(lasso.IsInside(*runs[1]));
    // The two lower corners are replaced by ones at 160. MakeRegion is called again so that
    // IsInside judges by the new polygon.
    lasso.RemoveLastPoint();
    lasso.RemoveLastPoint();
    lasso.AddPoint(CPoint2D(150, 160));
    lasso.AddPoint(CPoint2D(-10, 160));
    ASSERT_TRUE(lasso.MakeRegion());
    EXPECT_TRUE(lasso.IsInside(*runs[0]));
    for (const int kind : {2, 3, 30, 48, 52, 53})
        EXPECT_TRUE(CCustomSelection::IsOutlinePointKind(kind)) << kind;
    for (const int kind : {31, 32, 33, 34})
        EXPECT_FALSE(CCustomSelection::IsOutlinePointKind(kind)) << kind;
}

} // namespace
} // namespace corvantia::testing
