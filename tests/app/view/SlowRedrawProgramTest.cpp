/*
 * Runs the slow redraw through the whole program: commands and the bar's controls go in, and the
 * stitch position, the slider and the painted picture are read back. Time comes from a manual
 * clock, so playing moves on when a test calls Advance, which then runs the draw steps that have
 * fallen due. The fixture keeps a picture of the complete design as the measure for later ones. A
 * stitch position counts the stitches shown, with -1 for all of them, and the slider shows the
 * same as a percentage.
 */
#include "../DesignProgram.h"

#include "app/bars/SlowDrawDialogBar.h"
#include "document/UpdateHints.h"
#include "platform/time/Clock.h"

#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <cstdlib>

namespace corvantia::testing {
namespace {

// With 600 stitches one percent is 6, so the steps of 5 and 10 % come out whole: 85 % is 510.
constexpr int kStitches = 600;

/// The program with a design of one stitch object, drawn whole, and a clock that moves only when the test says.
class SlowRedrawProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        // A fatal assertion in the base SetUp returns from that function and no further, so its
        // failure has to be asked for here before app and view are used.
        ASSERT_FALSE(HasFailure());
        bar = app.MainFrame()->GetSlowDrawBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->isVisible()) << "the slow-redraw bar shows from the start";
        COru4Doc& document = view->Document();
        if (!document.GetCurrentDesign())
            document.InsertDesign(false);
        // Fifteen rows of 40 stitches, 20 apart, with the odd rows shifted by 10. Stitch 41 is the
        // second of row 1 and lies at x = -400 + 20 + 10 = -370, y = -175.
        auto stitches = std::make_unique<CExpStitch>();
        for (int i = 0; i < kStitches; ++i)
            stitches->m_stitches.emplace_back(ExpandedFunction::Stitch,
                CPoint2D(-400.0 + (i % 40) * 20.0 + (i / 40 % 2) * 10.0, -200.0 + i / 40 * 25.0));
        // The design takes ownership below; the plain pointer is kept for the tests that change or
        // select the object.
        object = stitches.get();
        document.GetCurrentDesign()->AddChild(std::move(stitches));
        SetCurrentClock(&clock);
        view->FitWindow();
        view->DrawAll();
        // Taken after FitWindow, since pictures can be compared pixel by pixel only at the same
        // scale. Later painting does not touch the copy.
        whole = view->RetainedPicture().copy();
    }
    // The clock is a member of the fixture, so the program must let go of it before the fixture is
    // destroyed.
    void TearDown() override { SetCurrentClock(nullptr); }

    /// Draws the steps the idle loop would run now, without letting time pass.
    void DrawDue()
    {
        // The bound ends the loop even if OnDrawStep goes on reporting work while the clock stands
        // still.
        constexpr int kSteps = 50;
        for (int i = 0; i < kSteps && view->OnDrawStep(false); ++i) { }
    }
    void Advance(int milliseconds)
    {
        clock.Advance(std::chrono::milliseconds(milliseconds));
        DrawDue();
    }
    void Screenshot(const char* name)
    {
        if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
            app.MainFrame()->grab().save(QString("%1/%2.png").arg(folder, name));
    }
    QImage Picture() const { return view->RetainedPicture().copy(); }

    ManualClock clock;
    CSlowDrawDialogBar* bar = nullptr;
    CExpStitch* object = nullptr;
    QImage whole;
};

TEST_F(SlowRedrawProgram, PlaysTheStitchesAtTheBarsSpeedAndStopsAtTheEnd)
{
    // Speed 1 sews 800 stitches a minute: 40 stitches in three seconds.
    bar->SpeedSpin()->setValue(1);
    EXPECT_DOUBLE_EQ(bar->GetStitchesPerMinute(), 800.0);
    Command(CommandId::BeginSlowRedraw)->trigger();
    EXPECT_TRUE(view->IsSlowRedrawing());
    EXPECT_TRUE(Command(CommandId::BeginSlowRedraw)->isChecked());
    DrawDue();
    EXPECT_LE(view->PassDrawnStitches(), 2);

    Advance(3000);
    EXPECT_NEAR(view->PassDrawnStitches(), 40, 2);
    const QImage early = Picture();
    Advance(6000);
    EXPECT_NEAR(view->PassDrawnStitches(), 120, 2);
    // Nine seconds at 800 a minute are 120 stitches, which is 20 % of 600.
    EXPECT_NEAR(bar->Slider()->value(), 100 * 120 / kStitches, 1);
    EXPECT_NE(early, Picture());
    EXPECT_NE(whole, Picture());
    Screenshot("slow-redraw-playing");

    // A faster speed (8000 stitches a minute) counts from the moment it is set.
    const long long before = view->PassDrawnStitches();
    bar->SpeedSpin()->setValue(10);
    // A short step lets the view take up the new speed before the measured time: 1.5 s at 8000 a
    // minute are 200 stitches.
    Advance(1);
    Advance(1500);
    EXPECT_NEAR(view->PassDrawnStitches() - before, 200, 3);

    // About 280 stitches are left, far fewer than a minute at this speed would sew, so the redraw
    // runs into its end.
    Advance(60000);
    EXPECT_FALSE(view->IsSlowRedrawing());
    EXPECT_FALSE(view->HasDrawingWork());
    EXPECT_FALSE(Command(CommandId::BeginSlowRedraw)->isChecked());
    EXPECT_EQ(bar->Slider()->value(), 100);
    EXPECT_EQ(whole, Picture());
    Screenshot("slow-redraw-finished");
}

TEST_F(SlowRedrawProgram, BeginSlowRedrawAgainOrGoToEndDrawsTheRestAtOnce)
{
    // The second round starts from the finished picture of the first, which also shows that a
    // stopped redraw can be begun again.
    for (const CommandId stop : {CommandId::BeginSlowRedraw, CommandId::SlowGoToEnd}) {
        Command(CommandId::BeginSlowRedraw)->trigger();
        Advance(2000);
        ASSERT_GT(view->PassDrawnStitches(), 0);
        Command(stop)->trigger();
        EXPECT_FALSE(view->IsSlowRedrawing());
        view->DrawAll();
        EXPECT_EQ(whole, Picture());
        EXPECT_EQ(bar->Slider()->value(), 100);
    }
}

TEST_F(SlowRedrawProgram, TheSliderAndTheStepButtonsSetHowManyStitchesAreShown)
{
    // A click beside the handle moves the slider a page (10 %) back: 90 % of the stitches are shown.
    QSlider* slider = bar->Slider();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(4, slider->height() / 2));
    EXPECT_EQ(view->SlowStitchPosition(), kStitches * 90 / 100);
    view->DrawAll();
    const QImage most = Picture();
    EXPECT_NE(whole, most);
    Screenshot("slow-redraw-position");

    // Step Back moves 5 % of the stitches; Go to beginning shows none, Go to End all again.
    Command(CommandId::SlowStepBack)->trigger();
    EXPECT_EQ(view->SlowStitchPosition(), kStitches * 85 / 100);
    EXPECT_EQ(slider->value(), 85);
    Command(CommandId::SlowGoToBeginning)->trigger();
    EXPECT_EQ(view->SlowStitchPosition(), 0);
    EXPECT_EQ(slider->value(), 0);
    view->DrawAll();
    const QImage none = Picture();
    EXPECT_NE(none, most);
    Command(CommandId::SlowStepForward)->trigger();
    EXPECT_EQ(view->SlowStitchPosition(), kStitches * 5 / 100);
    Command(CommandId::SlowGoToEnd)->trigger();
    EXPECT_EQ(view->SlowStitchPosition(), -1);
    EXPECT_EQ(slider->value(), 100);
    view->DrawAll();
    EXPECT_EQ(whole, Picture());

    // An edit of the design shows every stitch again.
    Command(CommandId::SlowGoToBeginning)->trigger();
    // The position is still 0 here; the hint for changed stitches has to put it back to -1.
    view->Document().UpdateViews(nullptr, HintStitchesChanged, object);
    EXPECT_EQ(view->SlowStitchPosition(), -1);
}

TEST_F(SlowRedrawProgram, WithAnObjectSelectedTheSliderAndStepsCountItsStitchesAlone)
{
    // A second object of 200 stitches after the first, selected.
    constexpr int kSecond = 200;
    COru4Doc& document = view->Document();
    auto stitches = std::make_unique<CExpStitch>();
    for (int i = 0; i < kSecond; ++i)
        stitches->m_stitches.emplace_back(
            ExpandedFunction::Stitch, CPoint2D(-400.0 + (i % 40) * 20.0, 200.0 + i / 40 * 25.0 + (i % 2) * 10.0));
    stitches->m_stitches[190].SetFunction(ExpandedFunction::ColorChange);
    CExpStitch* second = stitches.get();
    document.GetCurrentDesign()->AddChild(std::move(stitches));
    document.Selection() = {second};
    view->Redraw();
    view->DrawAll();
    const QImage selectedWhole = Picture();

    QSlider* slider = bar->Slider();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(4, slider->height() / 2));
    EXPECT_EQ(view->SlowStitchPosition(), kSecond * 90 / 100);
    view->DrawAll();
    const QImage most = Picture();
    EXPECT_NE(most, selectedWhole) << "the last tenth of the selected object is not shown";
    Screenshot("slow-redraw-selected-object");
    Command(CommandId::SlowStepBack)->trigger();
    EXPECT_EQ(view->SlowStitchPosition(), kSecond * 85 / 100);
    EXPECT_EQ(slider->value(), 85);

    // The object before the selected one is drawn whole at every position within it.
    bar->m_nSmallStepMode = CSlowDrawDialogBar::SmallByStitches;
    // From 170 a step of 170 stitches lands exactly on 0.
    bar->m_nSmallStepStitches = kSecond * 85 / 100;
    Command(CommandId::SlowStepBack)->trigger();
    ASSERT_EQ(view->SlowStitchPosition(), 0);
    view->DrawAll();
    const QImage firstOnly = Picture();
    document.Selection().clear();
    view->Redraw();
    view->DrawAll();
    const QImage unselectedWhole = Picture();
    Command(CommandId::SlowGoToBeginning)->trigger();
    // With nothing selected the position counts through the design, so 600 stitches are exactly
    // the first object.
    bar->m_nSmallStepStitches = kStitches;
    Command(CommandId::SlowStepForward)->trigger();
    ASSERT_EQ(view->SlowStitchPosition(), kStitches);
    view->DrawAll();
    EXPECT_EQ(firstOnly, Picture()) << "position 0 of the selection shows the first object whole";
    EXPECT_NE(firstOnly, unselectedWhole);

    // A colour step goes over the whole design: the selection is emptied and the step starts from the same stitch.
    document.Selection() = {second};
    view->Redraw();
    Command(CommandId::SlowGoToEnd)->trigger();
    // Back from the end of 200 by 150 gives 50 within the selected object, which is stitch 650 of
    // the design; the next colour change from there is at 600 + 190.
    bar->m_nSmallStepStitches = 150;
    Command(CommandId::SlowStepBack)->trigger();
    ASSERT_EQ(view->SlowStitchPosition(), 50);
    bar->m_nSmallStepMode = CSlowDrawDialogBar::SmallByColor;
    Command(CommandId::SlowStepForward)->trigger();
    EXPECT_TRUE(document.Selection().empty());
    EXPECT_EQ(view->SlowStitchPosition(), kStitches + 190);
}

TEST_F(SlowRedrawProgram, DrawToStitchDrawsTheSelectedElementUpToItsCurrentStitch)
{
    COru4Doc& document = view->Document();
    document.Selection() = {object};
    document.SelectedStitches() = {&object->m_stitches[100]};
    view->Redraw();
    view->DrawAll();
    const QImage selectedWhole = Picture();

    Command(CommandId::DrawToStitch)->trigger();
    EXPECT_TRUE(Command(CommandId::DrawToStitch)->isChecked());
    view->DrawAll();
    const QImage toStitch = Picture();
    EXPECT_NE(selectedWhole, toStitch);
    Screenshot("draw-to-stitch");

    // The same picture as the first 101 stitches shown by the stitch position.
    Command(CommandId::DrawToStitch)->trigger();
    bar->m_nSmallStepMode = CSlowDrawDialogBar::SmallByStitches;
    // Stitch 100 itself is drawn, so indexes 0 to 100 make 101 stitches.
    bar->m_nSmallStepStitches = 101;
    Command(CommandId::SlowGoToBeginning)->trigger();
    Command(CommandId::SlowStepForward)->trigger();
    ASSERT_EQ(view->SlowStitchPosition(), 101);
    view->DrawAll();
    EXPECT_EQ(toStitch, Picture());
}

// One call of Step: the position and the stitch count that go in, and the position and slider
// value that must come out.
struct StepCase {
    int smallMode;
    int kind;
    int from;
    int count;
    int expectedStitch;
    int expectedSlider;
};

TEST_F(SlowRedrawProgram, BarStepsMoveTheStitchIndexByItsSettings)
{
    using Bar = CSlowDrawDialogBar;
    // Positions stop at 0 going back, and going past the count gives -1. Five percent of 50 is
    // 2.5: from 10 that leads to 7.5 and 12.5, cut to 7 and 12. The result is cut and not the
    // step, which would give 8 going back.
    const StepCase cases[] = {
        {Bar::SmallByStitches, Bar::StepBack, 30, 1000, 0, 0},
        {Bar::SmallByStitches, Bar::StepForward, 980, 1000, -1, 100},
        {Bar::SmallByStitches, Bar::StepForward, 100, 1000, 150, 15},
        {Bar::SmallByPercent, Bar::StepBack, 10, 50, 7, 14},
        {Bar::SmallByPercent, Bar::StepForward, 10, 50, 12, 24},
        {Bar::SmallByPercent, Bar::GoToBeginning, 10, 50, 0, 0},
        {Bar::SmallByPercent, Bar::GoToEnd, 10, 50, -1, 100},
    };
    bar->m_nSmallStepStitches = 50;
    bar->m_nSmallStepPercent = 5;
    for (const StepCase& each : cases) {
        bar->m_nSmallStepMode = each.smallMode;
        int stepOut = 0;
        int stitch = each.from;
        bar->Step(each.kind, stepOut, stitch, each.count);
        EXPECT_EQ(stitch, each.expectedStitch) << each.kind << " from " << each.from;
        EXPECT_EQ(bar->Slider()->value(), each.expectedSlider) << each.kind << " from " << each.from;
        EXPECT_EQ(stepOut, 0);
    }
    int stepOut = 0;
    int stitch = 10;
    bar->m_nSmallStepMode = Bar::SmallByObject;
    // An index and a count do not tell where an object ends, so Step hands the search to its
    // caller through stepOut and moves the index on by one.
    bar->Step(Bar::StepForward, stepOut, stitch, 50);
    EXPECT_EQ(stepOut, Bar::kStepObject);
    EXPECT_EQ(stitch, 11);

    bar->SetSliderPos(0.256);
    // The position keeps its fraction while the slider rounds to whole percent.
    EXPECT_DOUBLE_EQ(bar->Position(), 25.6);
    EXPECT_EQ(bar->Slider()->value(), 26);
    // Speed 0 still sews, at half the rate of speed 1.
    bar->SetSpeed(0);
    EXPECT_DOUBLE_EQ(bar->GetStitchesPerMinute(), 400.0);
    bar->SetSpeed(50);
    EXPECT_DOUBLE_EQ(bar->GetStitchesPerMinute(), 40000.0);
}

TEST_F(SlowRedrawProgram, ColourStepsStopAtTheColourChangesInsideStitchesReadFromAMachineFile)
{
    // The design read from a machine file is one object of three colours.
    object->m_stitches[200].SetFunction(ExpandedFunction::ColorChange);
    object->m_stitches[400].SetFunction(ExpandedFunction::ColorChange);
    bar->m_nSmallStepMode = CSlowDrawDialogBar::SmallByColor;
    Command(CommandId::SlowGoToBeginning)->trigger();
    ASSERT_EQ(view->SlowStitchPosition(), 0);
    std::vector<int> positions;
    // Forward the stops are 200, 400 and, with no change left, the end; back they are the same
    // changes and then the start.
    for (int step = 0; step < 3; ++step) {
        Command(CommandId::SlowStepForward)->trigger();
        positions.push_back(view->SlowStitchPosition());
        if (step == 0) {
            view->DrawAll();
            Screenshot("slow-redraw-first-colour");
        }
    }
    for (int step = 0; step < 3; ++step) {
        Command(CommandId::SlowStepBack)->trigger();
        positions.push_back(view->SlowStitchPosition());
    }
    EXPECT_EQ(positions, (std::vector<int>{200, 400, -1, 400, 200, 0}));
    EXPECT_EQ(bar->Slider()->value(), 0);
}

TEST_F(SlowRedrawProgram, TheSpeedFieldTakesDigitsOnlyAndBeepsAtAnythingElse)
{
    QSpinBox* spin = bar->SpeedSpin();
    ASSERT_NE(spin, nullptr);
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    edit->del();
    // Compared as a difference, so beeps from starting the program do not count.
    const int beeps = prompts.beeps;
    // The letter is refused with one beep and the digits around it join to 15; the speed follows
    // without Enter.
    QTest::keyClicks(edit, "1a5");
    EXPECT_EQ(edit->text(), "15");
    EXPECT_EQ(prompts.beeps, beeps + 1);
    EXPECT_EQ(spin->value(), 15);
    EXPECT_DOUBLE_EQ(bar->GetStitchesPerMinute(), 15 * 800.0);
}

} // namespace
} // namespace corvantia::testing
