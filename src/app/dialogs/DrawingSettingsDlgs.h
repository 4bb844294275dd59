#pragma once

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;

namespace corvantia {

class CDrawThread3dGL;
class SettingsProfile;

/// What the redraw-speed panel needs of the design view that opened it.
class IRedrawSpeedView {
public:
    virtual ~IRedrawSpeedView() = default;
    /// The view's redraw delay, 0 (fastest) to 99.
    virtual int GetRedrawDelay() const = 0;
    virtual void SetRedrawDelay(int delay) = 0;
    /// Draws the whole view again for the replay, from the background up when `fromBeginning`.
    virtual void ReplayRedraw(bool fromBeginning) = 0;
    /// The panel is going away: the view forgets it.
    virtual void RedrawSpeedClosed() = 0;
};

/// "Redraw Speed": a modeless panel over a design view that replays the stitch-out of the design at the speed of
/// its slider, with stop, play and pause buttons. It deletes itself when closed.
class CRedrawSpeed final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSliderMax = 99;
    static constexpr int kPageStep = 10;

    CRedrawSpeed(std::unique_ptr<IRedrawSpeedView> view, QWidget* parent);
    ~CRedrawSpeed() override;

    /// One replay step, called by the view as it draws: while playing, the view is drawn again, from the
    /// beginning when Stop asked for it. True when it asked the view to draw.
    bool Step();
    /// While the slider is held, the view draws nothing.
    bool Dragging() const;

    void OnSpeedReleased();
    void OnPlay();
    void OnStop();
    void OnPause();

    bool IsPlaying() const { return m_bPlay; }
    bool IsPaused() const { return m_bPause; }
    bool IsStopped() const { return m_bStop; }
    bool RestartPending() const { return m_bRestart; }
    QSlider& SpeedSlider() const { return *m_ctlSpeed; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetState(bool play, bool pause, bool stop);

    std::unique_ptr<IRedrawSpeedView> m_pView;
    bool m_bPlay = false;
    bool m_bPause = false;
    bool m_bStop = false;
    bool m_bRestart = false;
    QSlider* m_ctlSpeed = nullptr;
};

/// The four settings of the slow-redraw bar's step buttons.
struct SlowRedrawSteps {
    /// Small steps: 0 stitches, 1 a share of the design, 2 next outline, 3 next colour.
    int smallStep = 1;
    /// Large steps: 0 next outline, 1 next colour, 2 the beginning or end of the design.
    int largeStep = 2;
    int stitches = 50;
    int percent = 5;
};

/// "Slow Redraw Step Size": how far the step buttons of the slow-redraw bar move.
class CSlowRedrawStepDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinStitches = 1;
    static constexpr int kMaxStitches = 10000;
    static constexpr int kMinPercent = 1;
    static constexpr int kMaxPercent = 100;

    explicit CSlowRedrawStepDlg(const SlowRedrawSteps& steps, QWidget* parent = nullptr);

    /// The values as OK took them.
    const SlowRedrawSteps& Steps() const { return m_steps; }
    /// Keeps the dialog open with a range message when a number lies outside its limits.
    void accept() override;

    QButtonGroup& SmallStepGroup() const { return *m_smallStep; }
    QButtonGroup& LargeStepGroup() const { return *m_largeStep; }
    QLineEdit& StitchesEdit() const { return *m_stitches; }
    QLineEdit& PercentEdit() const { return *m_percent; }

private:
    void UpdateEnabling();

    SlowRedrawSteps m_steps;
    QButtonGroup* m_smallStep = nullptr;
    QButtonGroup* m_largeStep = nullptr;
    QLineEdit* m_stitches = nullptr;
    QLineEdit* m_percent = nullptr;
    QLabel* m_percentSign = nullptr;
};

/// "3D Settings": the options of the 3-D renderer, loaded from one renderer and applied to another.
class C3dSettingsDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr double kMinThreadWidth = 1.0;
    static constexpr double kMaxThreadWidth = 10.0;

    explicit C3dSettingsDlg(QWidget* parent = nullptr);

    /// Takes the renderer's options; a renderer that wants acceleration and draws in software shows the box off
    /// and the warning.
    void LoadFrom(const CDrawThread3dGL& renderer);
    /// Writes the values back (acceleration only when it did not fail) and stores them in the profile.
    void ApplyTo(CDrawThread3dGL& renderer, SettingsProfile& profile) const;
    /// Whether the user clicked the acceleration box: the view's renderer is then made again.
    bool AccelerationChanged() const { return m_bAccelerationChanged; }
    bool HardwareFailed() const { return m_bHardwareFailed; }

    void OnAcceleration();
    void OnReset();
    void accept() override;

    QCheckBox& AccelerationBox() const { return *m_acceleration; }
    QCheckBox& AnimateBox() const { return *m_animate; }
    QCheckBox& TexturesBox() const { return *m_textures; }
    QCheckBox& TwistsBox() const { return *m_twists; }
    QLineEdit& AnimateSpeedEdit() const { return *m_animateSpeed; }
    QLineEdit& HighDetailZoomEdit() const { return *m_highDetailZoom; }
    QLineEdit& ThreadWidthEdit() const { return *m_threadWidth; }
    QLabel& WarningText() const { return *m_warning; }

private:
    /// The controls' values into the fields; false, with a range message, when the thread width is out of range.
    bool TakeControls();
    void ShowValues();

    bool m_bHardwareAcceleration = false;
    bool m_bAnimateOnToggle = false;
    int m_nAnimateSpeed = 50;
    bool m_bEnableTextures = false;
    bool m_bEnableTwists = false;
    int m_nHighDetailZoom = 0;
    double m_dThreadWidth = 0.0;
    bool m_bHardwareFailed = false;
    bool m_bAccelerationChanged = false;

    QCheckBox* m_acceleration = nullptr;
    QCheckBox* m_animate = nullptr;
    QCheckBox* m_textures = nullptr;
    QCheckBox* m_twists = nullptr;
    QLineEdit* m_animateSpeed = nullptr;
    QLineEdit* m_highDetailZoom = nullptr;
    QLineEdit* m_threadWidth = nullptr;
    QLabel* m_warning = nullptr;
};

} // namespace corvantia
