#pragma once

#include <QWidget>

class QSlider;
class QSpinBox;

namespace corvantia {

class CommandActions;
class SettingsProfile;

/// The slow-redraw bar: the player's buttons, the redraw speed and a slider that shows and sets the position in
/// the stitch sequence. The design view runs the redraw: it reads the speed and the position from the bar, clears
/// the bar's flags when it has taken them and moves the slider as the drawing advances.
class CSlowDrawDialogBar final : public QWidget {
    Q_OBJECT
public:
    /// What `Step` does: the small steps back and forward, and the large steps to the beginning and the end.
    enum StepKind { StepBack = 0, StepForward = 1, GoToBeginning = 2, GoToEnd = 3 };
    /// How the small steps move: by stitches, by a share of the stitches, by one object or by one colour.
    enum SmallStepMode { SmallByStitches = 0, SmallByPercent = 1, SmallByObject = 2, SmallByColor = 3 };
    /// How the large steps move: by one object, by one colour, or to the start or the end.
    enum LargeStepMode { LargeByObject = 0, LargeByColor = 1, LargeToEnds = 2 };
    /// What `Step` asks of the view beside a new stitch index: move by objects (1) or colours (2), or back.
    static constexpr int kStepObject = 1;
    static constexpr int kStepColor = 2;
    static constexpr int kMinSpeed = 1;
    static constexpr int kMaxSpeed = 1000;
    /// Stitches a minute at speed 1.
    static constexpr double kStitchesPerMinutePerSpeed = 800.0;

    CSlowDrawDialogBar(CommandActions& actions, QWidget* parent = nullptr);

    /// Builds the embedded controls once (`create`) and reads the speed and the step settings from the profile.
    void LayoutControls(bool create);
    /// The bar may shrink to its play button and speed box, so that it shares the bottom row with the zoom and
    /// scale bars on a narrow screen; what does not fit is cut off at the right.
    QSize minimumSizeHint() const override;
    /// Writes the speed and the four step settings to the profile.
    void SaveSettings(SettingsProfile& profile) const;

    void SetSpeed(int speed);
    int Speed() const { return m_nSpeed; }
    /// The stitches drawn a minute: the speed times 800, a speed below 1 counting as a half.
    double GetStitchesPerMinute() const;
    /// Puts the slider at a fraction of the stitches (0 to 1).
    void SetSliderPos(double fraction);
    /// The slider's position in per cent of the stitches.
    double Position() const { return m_dPosition; }
    /// Moves a stitch index (-1: the end of the stitches) by one step of the kind over `count` stitches; `stepOut`
    /// becomes ±1 or ±2 when the view is to move by objects or colours instead.
    void Step(int kind, int& stepOut, int& stitch, int count);
    /// Whether a step of the kind goes by colours by the bar's settings.
    bool StepsByColour(int kind) const;

    /// Set whenever the speed changes through the bar; the view rebases its timing and clears it.
    bool m_bSpeedChanged = true;
    /// Set when the user moves the slider; the view goes to the position and clears it.
    bool m_bSliderMoved = false;
    int m_nSmallStepMode = SmallByPercent;
    int m_nLargeStepMode = LargeToEnds;
    int m_nSmallStepStitches = 50;
    int m_nSmallStepPercent = 5;

    QSlider* Slider() const { return m_slider; }
    QSpinBox* SpeedSpin() const { return m_spin; }

signals:
    /// The user moved the slider to a new position.
    void PositionChosen();

private:
    void OnSpeedEdited(int value);
    void OnSliderMoved(int value);

    CommandActions& m_actions;
    QSlider* m_slider = nullptr;
    QSpinBox* m_spin = nullptr;
    double m_dPosition = 100.0;
    int m_nSpeed = 50;
};

} // namespace corvantia
