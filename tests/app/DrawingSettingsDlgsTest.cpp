#include "AppTesting.h"

#include "app/dialogs/DrawingSettingsDlgs.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "render/DrawThread3dGL.h"
#include "render/OffscreenContext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

struct FakeView final : IRedrawSpeedView {
    int delay = 0;
    std::vector<bool> redraws;
    bool* closed = nullptr;

    int GetRedrawDelay() const override { return delay; }
    void SetRedrawDelay(int value) override { delay = value; }
    void ReplayRedraw(bool fromBeginning) override { redraws.push_back(fromBeginning); }
    void RedrawSpeedClosed() override
    {
        if (closed)
            *closed = true;
    }
};

TEST(RedrawSpeed, SliderRunsAgainstTheDelayAndStopThenPlayRestarts)
{
    testing::TestApplication();
    bool closed = false;
    auto owned = std::make_unique<FakeView>();
    FakeView& view = *owned;
    view.closed = &closed;
    auto* panel = new CRedrawSpeed(std::move(owned), nullptr);
    EXPECT_EQ(panel->SpeedSlider().value(), 99) << "delay 0 is the fast end";
    panel->SpeedSlider().setValue(0);
    panel->OnSpeedReleased();
    EXPECT_EQ(view.delay, 99);

    EXPECT_FALSE(panel->Step()) << "nothing plays before Play";
    panel->OnStop();
    EXPECT_TRUE(panel->IsStopped());
    panel->OnPlay();
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_FALSE(panel->IsStopped());
    EXPECT_TRUE(panel->Step());
    EXPECT_EQ(view.redraws, (std::vector<bool>{true, false})) << "Stop makes the next redraw start from the beginning";
    panel->OnPause();
    EXPECT_TRUE(panel->IsPaused());
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_FALSE(panel->Step());
    delete panel;
    EXPECT_TRUE(closed) << "the view forgets a panel that is gone";
}

TEST(SlowRedrawStepDlg, EnablesTheNumberOfItsStepKindAndRefusesNumbersOutOfRange)
{
    testing::TestApplication();
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    CSlowRedrawStepDlg dialog(SlowRedrawSteps{});
    EXPECT_TRUE(dialog.PercentEdit().isEnabled());
    EXPECT_FALSE(dialog.StitchesEdit().isEnabled());
    dialog.SmallStepGroup().button(2)->click();
    EXPECT_FALSE(dialog.PercentEdit().isEnabled()) << "Next Outline needs no number";
    EXPECT_FALSE(dialog.StitchesEdit().isEnabled());
    dialog.SmallStepGroup().button(0)->click();
    EXPECT_TRUE(dialog.StitchesEdit().isEnabled());

    dialog.StitchesEdit().setText("0");
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "0 stitches keeps the dialog open";
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Please enter an integer between 1 and 10000.");
    EXPECT_EQ(dialog.Steps().stitches, 50);

    dialog.StitchesEdit().setText("120");
    dialog.LargeStepGroup().button(1)->click();
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Steps().smallStep, 0);
    EXPECT_EQ(dialog.Steps().largeStep, 1);
    EXPECT_EQ(dialog.Steps().stitches, 120);
    SetCurrentPrompts(nullptr);
}

TEST(C3dSettingsDlg, LoadsEditsAndStoresTheRenderersOptions)
{
    testing::TestApplication();
    testing::TestHome home;
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    SettingsProfile& profile = CurrentHost().Profile();
    CDrawThread3dGL renderer;
    renderer.LoadOptions(profile);

    C3dSettingsDlg dialog;
    dialog.LoadFrom(renderer);
    EXPECT_EQ(dialog.ThreadWidthEdit().text(), "3.8");
    EXPECT_TRUE(dialog.TexturesBox().isChecked());
    EXPECT_FALSE(dialog.WarningText().isVisibleTo(&dialog));

    dialog.ThreadWidthEdit().setText("11");
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "a thread width above 10 is refused";
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Please enter a number between 1 and 10.");

    dialog.ThreadWidthEdit().setText("5.5");
    dialog.TwistsBox().setChecked(true);
    dialog.TexturesBox().setChecked(false);
    dialog.AccelerationBox().click();
    EXPECT_EQ(prompts.Messages().back().text, "Settings wont apply until you restart program");
    EXPECT_TRUE(dialog.AccelerationChanged());
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    dialog.ApplyTo(renderer, profile);
    EXPECT_EQ(renderer.Options().m_dThreadWidth, 5.5);
    EXPECT_EQ(renderer.Options().m_bEnableTwists, 1);
    EXPECT_EQ(renderer.Options().m_nHardwareAcceleration, 0);

    // What OK stored is what the next renderer reads; Reset shows the defaults again.
    CDrawThread3dGL next;
    next.LoadOptions(profile);
    EXPECT_EQ(next.Options().m_dThreadWidth, 5.5);
    EXPECT_EQ(next.Options().m_bEnableTextures, 0);
    C3dSettingsDlg again;
    again.LoadFrom(next);
    EXPECT_FALSE(again.AccelerationBox().isChecked());
    again.OnReset();
    EXPECT_EQ(again.ThreadWidthEdit().text(), "3.8");
    EXPECT_TRUE(again.TexturesBox().isChecked());
    SetCurrentPrompts(nullptr);
}

TEST(C3dSettingsDlg, AccelerationThatDrawsInSoftwareShowsOffAndIsKeptOnOk)
{
    testing::TestApplication();
    testing::TestHome home;
    if (!OffscreenContextAvailable())
        GTEST_SKIP() << "no OpenGL context here";
    CDrawThread3dGL renderer;
    renderer.Options().m_nHardwareAcceleration = 1;
    ASSERT_TRUE(renderer.Create(32, 32));
    if (!renderer.AccelerationFailed())
        GTEST_SKIP() << "this context draws in hardware";
    C3dSettingsDlg dialog;
    dialog.LoadFrom(renderer);
    EXPECT_FALSE(dialog.AccelerationBox().isChecked());
    EXPECT_TRUE(dialog.WarningText().isVisibleTo(&dialog));
    dialog.accept();
    dialog.ApplyTo(renderer, CurrentHost().Profile());
    EXPECT_EQ(renderer.Options().m_nHardwareAcceleration, 1);
}

} // namespace
} // namespace corvantia
