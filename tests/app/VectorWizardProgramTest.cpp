#include "DesignProgram.h"

#include "app/bars/DynamicMainBar.h"
#include "artwork/picture/Image.h"
#include "document/wizard/VectorWizard.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/graphics/Picture.h"

#include <QAbstractButton>
#include <QMenu>

#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kRed = 0xFFD02020;
constexpr std::uint32_t kBlue = 0xFF2040C0;
constexpr int kSquareLefts[] = {40, 260, 480};
constexpr int kSquareSize = 120;

/// A design window over a white picture, a design unit a pixel, with three red squares in a row and a blue bar
/// under them.
class VectorWizardProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        Picture pixels(640, 360, 0xFFFFFFFF);
        for (int left : kSquareLefts)
            for (int y = 40; y < 40 + kSquareSize; ++y)
                for (int x = left; x < left + kSquareSize; ++x)
                    pixels.SetPixel(x, y, kRed);
        for (int y = 240; y < 300; ++y)
            for (int x = 40; x < 600; ++x)
                pixels.SetPixel(x, y, kBlue);
        auto picture = std::make_unique<CImage>();
        picture->SetBitmap(std::move(pixels));
        picture->Show(true);
        image = Doc().AddPicture(std::move(picture));
        Doc().UpdateViews(nullptr, 0);
        Command(CommandId::ViewFitWindow)->trigger();
        bar = app.MainFrame()->ContextBar();
        QTest::qWait(30);
    }

    CVectorDigitizingWizard* Wizard() { return Doc().GetVectorWizard(); }
    /// The device point over a pixel of the picture.
    QPoint OnPixel(int x, int y) const
    {
        CRect2D rect;
        CAffineTransformation placement;
        image->GetImageRect(rect, placement, false);
        CPoint2D point(rect.left + x + 0.5, rect.top + y + 0.5);
        placement.TransformPoint(point);
        double dx = 0, dy = 0;
        view->DeviceFromDesign(point, dx, dy);
        return {static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))};
    }
    QPoint OnDesign(const CPoint2D& point) const
    {
        double dx = 0, dy = 0;
        view->DeviceFromDesign(point, dx, dy);
        return {static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))};
    }
    /// Presses a button of the context bar's shown page.
    void Press(const char* key)
    {
        const CDynamicControls::Record* record = bar->FindControl(key);
        ASSERT_NE(record, nullptr) << key;
        auto* button
            = qobject_cast<QAbstractButton*>(bar->Window(record->controlId ? record->controlId : record->labelId));
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(button->isVisible()) << key;
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(40);
    }
    void Screenshot(const std::string& name)
    {
        view->DrawAll();
        QTest::qWait(60);
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            app.MainFrame()->grab().save(QString::fromStdString((fs::path(folder) / (name + ".png")).string()));
    }
    std::vector<COutlines*> Run()
    {
        std::vector<COutlines*> run;
        CVectorDigitizingWizard::CollectColorRun(Wizard()->GetStitchDesign(), &run);
        return run;
    }

    void ClickAt(QPoint at)
    {
        Click(at);
        QTest::qWait(40);
    }

    /// The colour picked and committed, its three squares sequenced from left to right: the wizard stands in
    /// the line step with the run in that order.
    std::vector<COutlines*> ReachLineStep()
    {
        Command(CommandId::GraphicToEmbroidery)->trigger();
        QTest::qWait(40);
        Press("1.Next");
        ClickAt(OnPixel(kSquareLefts[0] + 30, 70));
        Press("3.Next");
        std::vector<COutlines*> run = Run();
        std::sort(
            run.begin(), run.end(), [](COutlines* a, COutlines* b) { return a->GetCenter().x < b->GetCenter().x; });
        for (COutlines* object : run)
            ClickAt(OnDesign(object->GetCenter()));
        Press("4.Next");
        std::vector<COutlines*> lineStep = Run();
        std::sort(lineStep.begin(), lineStep.end(),
            [](COutlines* a, COutlines* b) { return a->GetCenter().x < b->GetCenter().x; });
        return lineStep;
    }
    /// A drag with the right button, its moves and release from timers as the window's own events.
    void RightDrag(QPoint from, QPoint to)
    {
        QWidget* target = view->viewport();
        QTimer::singleShot(150, target, [target, from, to] { QTest::mouseMove(target, (from + to) / 2); });
        QTimer::singleShot(300, target, [target, to] { QTest::mouseMove(target, to); });
        QTimer::singleShot(400, target, [target, to] { QTest::mouseRelease(target, Qt::RightButton, {}, to); });
        QTest::mousePress(target, Qt::RightButton, {}, from);
        QTest::qWait(500);
    }
    /// Opens the menu with a right click and picks the entry; false when no menu with that entry opened.
    bool PickFromMenu(QPoint at, const QString& entry)
    {
        bool shown = false;
        QTimer::singleShot(300, [&shown, entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == entry) {
                    shown = true;
                    // Chosen with the keyboard, as exec then answers the entry.
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            menu->close();
        });
        // The release comes from a timer: a right press in direction editing follows the mouse until it.
        QWidget* target = view->viewport();
        QTimer::singleShot(100, target, [target, at] { QTest::mouseRelease(target, Qt::RightButton, {}, at); });
        QTest::mousePress(target, Qt::RightButton, {}, at);
        QTest::qWait(500);
        return shown;
    }

    CImage* image = nullptr;
    CDynamicMainBar* bar = nullptr;
};

// One colour in three areas: picked, committed by Next, sequenced by clicks C, A, B, given a direction line in
// step 5, and the next pass starts at the colour pick without an overlay.
TEST_F(VectorWizardProgram, APictureBecomesFillsColourByColour)
{
    QAction* assistant = Command(CommandId::GraphicToEmbroidery);
    ASSERT_TRUE(assistant->isVisible());
    ASSERT_TRUE(assistant->isEnabled());
    assistant->trigger();
    QTest::qWait(40);
    ASSERT_NE(Wizard(), nullptr);
    Screenshot("wizard-1-reduce");
    Press("1.Next");
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kPickColour);

    ClickAt(OnPixel(kSquareLefts[0] + 30, 70));
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kTweakColour);
    ASSERT_TRUE(Wizard()->HasOverlay());
    Screenshot("wizard-3-picked");
    Press("3.Previous");
    EXPECT_EQ(Wizard()->GetStep(), WizardStep::kPickColour) << "Previous after a pick undoes it";
    EXPECT_FALSE(Wizard()->HasOverlay());
    ClickAt(OnPixel(kSquareLefts[0] + 30, 70));
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kTweakColour);

    Press("3.Next");
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kSequence);
    std::vector<COutlines*> run = Run();
    ASSERT_EQ(run.size(), 3u);
    std::sort(run.begin(), run.end(), [](COutlines* a, COutlines* b) { return a->GetCenter().x < b->GetCenter().x; });
    EXPECT_EQ(Doc().GetWizardTool(), WizardTool::kManualSequence);
    for (int index : {2, 0, 1})
        ClickAt(OnDesign(run[index]->GetCenter()));
    const std::vector<COutlines*> ordered = Run();
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0], run[2]);
    EXPECT_EQ(ordered[1], run[0]);
    EXPECT_EQ(ordered[2], run[1]);
    Screenshot("wizard-4-sequenced");

    Press("4.Next");
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kLines);
    Command(CommandId::NormalDirection)->trigger();
    EXPECT_EQ(Doc().GetEditMode(), 7);
    const CPoint2D from = run[0]->GetCenter();
    const CPoint2D to = run[2]->GetCenter();
    Drag(OnDesign({from.x - 80, from.y - 60}), {OnDesign({to.x + 80, to.y + 60})});
    for (COutlines* object : run)
        EXPECT_GT(object->GetStitchCount(), 0) << "the line gives every fill it crosses its direction";
    Screenshot("wizard-5-direction");

    Press("5.Next");
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kPickColour);
    EXPECT_EQ(Wizard()->GetPass(), 2);
    EXPECT_FALSE(Wizard()->HasOverlay());
    Screenshot("wizard-2-next-pass");
    Press("Exit2");
    EXPECT_EQ(Wizard(), nullptr);
    Screenshot("wizard-done");
}

// A drag line in the sequencing step orders the colour along it.
TEST_F(VectorWizardProgram, ADragLineSequencesTheColourAlongIt)
{
    Command(CommandId::GraphicToEmbroidery)->trigger();
    QTest::qWait(40);
    Press("1.Next");
    ClickAt(OnPixel(kSquareLefts[0] + 30, 70));
    Press("3.Next");
    std::vector<COutlines*> run = Run();
    ASSERT_EQ(run.size(), 3u);
    std::sort(run.begin(), run.end(), [](COutlines* a, COutlines* b) { return a->GetCenter().x < b->GetCenter().x; });
    // From beside the right square to beside the left one, over the white picture between the rows.
    Drag(OnPixel(kSquareLefts[2] + kSquareSize + 20, 200), {OnPixel(300, 205), OnPixel(kSquareLefts[0] - 20, 200)});
    const std::vector<COutlines*> ordered = Run();
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0], run[2]);
    EXPECT_EQ(ordered[1], run[1]);
    EXPECT_EQ(ordered[2], run[0]);
    Screenshot("wizard-4-drag-line");
}

// The lines of the line step are one line that every fill follows: dragged and deleted on their own; a fill's
// right-click menu works on that fill, and a right drag gives one fill a direction of its own.
TEST_F(VectorWizardProgram, TheLineStepEditsItsLinesOnTheirOwn)
{
    const std::vector<COutlines*> run = ReachLineStep();
    ASSERT_EQ(run.size(), 3u);
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kLines);
    Command(CommandId::NormalDirection)->trigger();
    ASSERT_EQ(Doc().GetEditMode(), 7);
    const CPoint2D left = run.front()->GetCenter();
    const CPoint2D right = run.back()->GetCenter();
    const CPoint2D start(left.x - 90, left.y - 40);
    const CPoint2D end(right.x + 90, right.y + 40);
    Drag(OnDesign(start), {OnDesign((start + end) * 0.5), OnDesign(end)});
    COutlineGroup* temp = Wizard()->TempGroup();
    ASSERT_EQ(temp->DirectionList().size(), 1u) << "the line is drawn once, for every fill";
    for (COutlines* object : run) {
        EXPECT_FALSE(dynamic_cast<COutlineGroup*>(object)->HasDirectionLines());
        EXPECT_GT(object->GetStitchCount(), 0);
    }
    Screenshot("wizard-5-shared-line");

    // Its end is dragged on its own.
    auto* line = dynamic_cast<COutlines*>(temp->DirectionList().front().get());
    ASSERT_NE(line, nullptr);
    const CPoint2D lineEnd = line->MainPoints().back()->GetPoint();
    const CPoint2D moved(lineEnd.x, lineEnd.y - 80);
    Drag(OnDesign(lineEnd), {OnDesign({lineEnd.x, lineEnd.y - 40}), OnDesign(moved)});
    ASSERT_EQ(temp->DirectionList().size(), 1u);
    line = dynamic_cast<COutlines*>(temp->DirectionList().front().get());
    EXPECT_LT(line->MainPoints().back()->GetPoint().Distance(moved), 3.0);
    Screenshot("wizard-5-line-dragged");

    // With its end selected, Delete takes the line away; undo brings it back.
    QTest::keyClick(view->viewport(), Qt::Key_Delete);
    QTest::qWait(40);
    EXPECT_TRUE(temp->DirectionList().empty());
    Command(CommandId::EditUndo)->trigger();
    QTest::qWait(40);
    EXPECT_EQ(Wizard()->TempGroup()->DirectionList().size(), 1u);

    // A right drag along the middle fill gives it a direction of its own.
    CRect2D middle;
    ASSERT_TRUE(run[1]->GetBoundingRect(middle, 0));
    const double top = std::max(middle.top, middle.bottom);
    const auto records = [this] {
        std::vector<COutlines*> now = Run();
        std::sort(
            now.begin(), now.end(), [](COutlines* a, COutlines* b) { return a->GetCenter().x < b->GetCenter().x; });
        std::vector<std::size_t> counts;
        for (COutlines* object : now)
            counts.push_back(dynamic_cast<COutlineGroup*>(object)->DirectionEndPositions().size());
        return counts;
    };
    const std::vector<std::size_t> before = records();
    RightDrag(OnDesign({middle.left + 10, top - 10}), OnDesign({middle.right - 10, top - 30}));
    std::vector<std::size_t> afterDrag = records();
    ASSERT_EQ(afterDrag.size(), 3u);
    EXPECT_GT(afterDrag[1], before[1]);
    EXPECT_EQ(afterDrag[0], before[0]);
    EXPECT_EQ(afterDrag[2], before[2]);

    // A right click on empty picture opens no fill menu; on a fill it does, and its entry works on that fill.
    EXPECT_FALSE(PickFromMenu(OnPixel(320, 210), "Auto Compute Splice Lines"));
    Command(CommandId::NormalDirection)->trigger();
    ASSERT_TRUE(PickFromMenu(OnDesign(run[2]->GetCenter()), "Clear Splice Lines"));
    ASSERT_TRUE(PickFromMenu(OnDesign(records().size() == 3 ? Run()[0]->GetCenter() : CPoint2D()), "Delete"));
    EXPECT_EQ(Run().size(), 2u) << "Delete in a fill's menu deletes that fill";
    Screenshot("wizard-5-menu");

    Press("5.Next");
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kPickColour);
    for (COutlines* object : Run())
        if (auto* group = dynamic_cast<COutlineGroup*>(object))
            EXPECT_TRUE(group->HasDirectionLines() || !group->DirectionEndPositions().empty());
}

} // namespace
} // namespace corvantia::testing
