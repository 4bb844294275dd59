/*
 * Digitizes single lines in a design window with real clicks and keys, then checks the finished
 * objects, their undo steps and their saved form. Positions are given in view pixels, while widths
 * are read back in design units, so the tests compare ratios or measure between the stored width
 * points. Lines() walks the open document on each call and is called again after an edit, undo or
 * reopening, because earlier pointers may no longer hold. It and Screenshot() work on the
 * fixture's current design and view, which must be repointed when another document takes over.
 */
#include "DesignProgram.h"

#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "geometry/points/VectorMath.h"
#include "objects/columns/Singleline.h"
#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"

#include <QMdiSubWindow>

#include <cmath>
#include <filesystem>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

/// The program with one new design window, in which single lines are clicked out as a user does.
class SinglelineProgram : public NewDesignProgram {
protected:
    /// The line's points, Enter, then the two width points, which complete the object.
    void DigitizeLine(CommandId method, std::initializer_list<QPoint> line, QPoint width1, QPoint width2)
    {
        // The order is fixed: the command starts a new line, Enter closes its list of points, and
        // only then do clicks count as width points. The second of these completes the object.
        Command(method)->trigger();
        for (const QPoint at : line)
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
        Click(width1);
        Click(width2);
    }
    void Screenshot(const char* name)
    {
        // Draws first, so the grabbed window shows the current state. The picture goes to the
        // temporary folder and replaces one of the same name.
        view->DrawAll();
        QTest::qWait(20);
        app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
    }
    // The pointers are borrowed from the designs that own the lines. They come in the order of
    // creation within a design, which the tests use to tell the lines apart.
    std::vector<CSingleline*> Lines()
    {
        std::vector<CSingleline*> lines;
        for (const auto& each : design->Document().Designs())
            for (const auto& child : each->Children())
                if (auto* line = dynamic_cast<CSingleline*>(child.get()))
                    lines.push_back(line);
        return lines;
    }
};

// Takes two lines of different position through digitizing, saving, closing and reopening, and
// compares the designs before and after.
TEST_F(SinglelineProgram, LinesAreClickedOutSavedAndReopened)
{
    ASSERT_TRUE(Command(CommandId::InsertSinglelineCentre)->isVisible());
    DigitizeLine(CommandId::InsertSinglelineCentre, {{150, 500}, {350, 300}, {550, 500}}, {600, 500}, {600, 440});
    ASSERT_EQ(Lines().size(), 1U);
    DigitizeLine(
        CommandId::InsertSinglelineLeft, {{150, 650}, {400, 600}, {650, 650}, {800, 400}}, {820, 400}, {820, 360});
    ASSERT_EQ(Lines().size(), 2U);
    Screenshot("singleline-1-digitized.png");
    // Selected alone, a line shows its rails and its width points.
    Command(CommandId::EditMode)->trigger();
    // The selection is set directly, so a repaint has to be asked for before the picture is taken.
    design->Document().Selection() = {Lines()[0]};
    view->viewport()->update();
    Screenshot("singleline-1-selected.png");
    design->Document().Selection().clear();

    const std::vector<CSingleline*> lines = Lines();
    EXPECT_EQ(lines[0]->m_nPosition, SinglelinePosition::kCentre);
    EXPECT_EQ(lines[1]->m_nPosition, SinglelinePosition::kLeft);
    for (const CSingleline* line : lines) {
        EXPECT_EQ(line->m_nDigitizeMode, SinglelineStage::kComplete);
        ASSERT_TRUE(line->WidthPoint1() && line->WidthPoint2());
        // The stored width must agree with the distance between the width points; the next check
        // rules out a line with almost no width, which would pass this one too.
        EXPECT_NEAR(
            line->m_fWidth, PointDistance(line->WidthPoint1()->GetPoint(), line->WidthPoint2()->GetPoint()), 1e-9);
        EXPECT_GT(line->m_fWidth, 10.0);
        // Three points were clicked for the first line and four for the second; the width points
        // aren't counted among them.
        EXPECT_EQ(line->m_mainPoints.size(), line == lines[0] ? 3U : 4U);
        EXPECT_GT(line->m_stitches.size(), 50U);
    }

    const fs::path path = home.Path() / "lines.ziv";
    ASSERT_TRUE(design->SaveTo(path));
    // Clones are taken before the window closes, so the comparison doesn't need the closed
    // document.
    std::vector<std::unique_ptr<COutlines>> saved;
    for (const auto& each : design->Document().Designs())
        saved.push_back(each->Clone());
    design->Window()->close();
    Settle();
    auto* reopened = static_cast<CDesignDocument*>(app.OpenDocumentFile(path.string()));
    ASSERT_NE(reopened, nullptr);
    // The counts must match first, because the loop below uses the saved index to fetch each
    // reopened design.
    ASSERT_EQ(reopened->Document().GetDesignCount(), static_cast<int>(saved.size()));
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_TRUE(reopened->Document().GetDesign(static_cast<int>(i))->Equals(*saved[i]));
    // From here on Lines() and Screenshot() must look at the reopened document and not at the
    // closed one.
    design = reopened;
    view = reopened->View();
    ASSERT_EQ(Lines().size(), 2U);
    EXPECT_EQ(Lines()[1]->m_nPosition, SinglelinePosition::kLeft);
    EXPECT_GT(Lines()[1]->m_stitches.size(), 50U);
    Screenshot("singleline-2-reopened.png");
    // Nothing in the whole run, closing and reopening included, may have raised a message.
    EXPECT_TRUE(prompts.messages.empty());
}

// Drags a width point in edit mode and checks that width, width points and stitches change
// together and that one undo restores them.
TEST_F(SinglelineProgram, AWidthPointDraggedWithTheMouseWidensTheLineAsOneUndoStep)
{
    DigitizeLine(CommandId::InsertSinglelineCentre, {{150, 500}, {350, 300}, {550, 500}}, {600, 500}, {600, 440});
    ASSERT_EQ(Lines().size(), 1U);
    CSingleline* line = Lines()[0];
    const double width = line->m_fWidth;
    const std::size_t stitches = line->m_stitches.size();
    Command(CommandId::EditMode)->trigger();
    // The line just digitized is already selected, so its width points can be dragged without a
    // click on it first.
    ASSERT_EQ(design->Document().Selection().size(), 1U);
    Screenshot("singleline-3-selected.png");

    // The second width point, 60 pixels above the first, is dragged 40 pixels further up.
    Drag({600, 440}, {{600, 430}, {600, 415}, {600, 400}});
    line = Lines()[0];
    // The points were 60 pixels apart and are now 100, so the width grows by 100/60, about 1.67
    // times. The 5 % margin allows for positions in whole pixels.
    EXPECT_NEAR(line->m_fWidth, width * 100.0 / 60.0, width * 0.05);
    EXPECT_NEAR(line->m_fWidth, PointDistance(line->WidthPoint1()->GetPoint(), line->WidthPoint2()->GetPoint()), 1e-9);
    EXPECT_NE(line->m_stitches.size(), stitches) << "the wider line is stitched again";
    Screenshot("singleline-4-widened.png");

    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(Lines().size(), 1U);
    EXPECT_NEAR(Lines()[0]->m_fWidth, width, 1e-6);
    EXPECT_EQ(Lines()[0]->m_stitches.size(), stitches);
    Screenshot("singleline-5-undone.png");
}

// Checks that a digitized width becomes the document's default and that the next line can take it
// without width points.
TEST_F(SinglelineProgram, TheNextLineTakesTheWidthOfTheLastOne)
{
    // A reference, so later reads see the changed default, while the factory width below is a copy
    // of the value before any line was made.
    const CPrjDefaults& defaults = design->Document().GetPrjDefaults();
    const std::int32_t factory = defaults.SinglelineWidth;
    DigitizeLine(CommandId::InsertSinglelineCentre, {{150, 500}, {350, 300}, {550, 500}}, {600, 500}, {600, 410});
    ASSERT_EQ(Lines().size(), 1U);
    const double width = Lines()[0]->GetWidth();
    // The new width must differ clearly from the old default, or the checks below would pass even
    // if nothing were remembered.
    ASSERT_GT(width, 2.0 * factory);
    EXPECT_EQ(defaults.SinglelineWidth, std::lround(width));

    // Enter at the width points takes the remembered width.
    Command(CommandId::InsertSinglelineCentre)->trigger();
    for (const QPoint at : {QPoint(150, 200), QPoint(350, 130), QPoint(550, 200)})
        Click(at);
    // The first Enter ends the points; the second stands in for both width clicks.
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(Lines().size(), 2U);
    // The default is a whole number, so up to 0.5 is lost: a width of 33.4 would be kept as 33 and
    // differ by 0.4.
    EXPECT_NEAR(Lines()[1]->GetWidth(), width, 0.5);
    Screenshot("singleline-7-remembered-width.png");
}

// Draws the same arch twice, first with plain Enter and then with Ctrl, and compares where the
// exit point lies.
TEST_F(SinglelineProgram, CtrlEnterEndsTheLineOnTheSideItStartedOn)
{
    // Enter at the width points takes the default width; with Ctrl the exit goes to the end of the entry's rail.
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        Command(CommandId::InsertSinglelineCentre)->trigger();
        // The heights keep the arches apart: the first spans 180 to 300, the second 480 to 600.
        const int y = ctrl ? 600 : 300;
        for (const QPoint at : {QPoint(150, y), QPoint(350, y - 120), QPoint(550, y)})
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Return, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    ASSERT_EQ(Lines().size(), 2U);
    for (const CSingleline* line : Lines()) {
        const bool ctrl = line == Lines()[1];
        SCOPED_TRACE(ctrl);
        ASSERT_EQ(line->m_nDigitizeMode, SinglelineStage::kComplete);
        ASSERT_FALSE(line->m_outlinePts1.empty());
        ASSERT_FALSE(line->m_outlinePts2.empty());
        const CPoint2D first = line->m_outlinePts1.back().GetPoint();
        const CPoint2D second = line->m_outlinePts2.back().GetPoint();
        // The rails must end well apart, or the exit point would match both and the check couldn't
        // tell them from each other.
        ASSERT_GT(PointDistance(first, second), 10.0);
        EXPECT_EQ(line->m_EntryPoint.GetPoint(), line->m_outlinePts1.front().GetPoint());
        // The entry is the start of the first rail in both cases. With Ctrl the exit is the end of
        // that same rail, without it the end of the second.
        EXPECT_EQ(line->m_ExitPoint.GetPoint(), ctrl ? first : second);
    }
    Command(CommandId::EditMode)->trigger();
    design->Document().Selection() = {Lines()[1]};
    view->viewport()->update();
    Screenshot("singleline-8-ctrl-enter.png");
}

// Removes one point of a line with four and checks that the line is kept, restitched and restored
// by one undo.
TEST_F(SinglelineProgram, DeleteTakesTheSelectedPointOutOfTheLineAsOneUndoStep)
{
    DigitizeLine(
        CommandId::InsertSinglelineCentre, {{150, 500}, {350, 300}, {550, 500}, {750, 300}}, {800, 300}, {800, 240});
    ASSERT_EQ(Lines().size(), 1U);
    Command(CommandId::EditMode)->trigger();
    ASSERT_EQ(design->Document().Selection().size(), 1U);
    // Taken before the edit for comparison; the drag below has no further positions, which makes
    // it a plain click.
    const std::size_t stitches = Lines()[0]->m_stitches.size();
    // A click on the line's second point selects it; Delete takes that point out, not the line.
    Drag({350, 300}, {});
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(Lines().size(), 1U) << "the line stays";
    EXPECT_EQ(Lines()[0]->m_mainPoints.size(), 3U);
    // Measured straight from point to point, the path drops from about 849 to 683 pixels, so fewer
    // stitches are expected.
    EXPECT_LT(Lines()[0]->m_stitches.size(), stitches) << "the shorter line is stitched again";
    Screenshot("singleline-6-point-deleted.png");

    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(Lines().size(), 1U);
    EXPECT_EQ(Lines()[0]->m_mainPoints.size(), 4U);
}

} // namespace
} // namespace corvantia
