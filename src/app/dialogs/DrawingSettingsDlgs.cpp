/*
 * Holds three dialogs for how a design is drawn: the speed and playback of redrawing, the step
 * sizes of slow redraw, and the options of the 3D renderer. The speed dialog acts at once through
 * its view interface and deletes itself when closed. The other two edit copies and let OK through
 * only when their number fields pass TakeInt or TakeDouble, which show the message themselves. For
 * the 3D dialog the caller runs LoadFrom to fill it and ApplyTo to put the values into the
 * renderer and the profile.
 */
#include "app/dialogs/DrawingSettingsDlgs.h"

#include "platform/host/Prompts.h"
#include "render/DrawThread3dGL.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>

namespace corvantia {

namespace {

// Shared by both readers below, so a refused field is left focused and selected, ready to be typed
// over.
void ShowRangeMessage(const std::string& text, QLineEdit& edit)
{
    CurrentPrompts().Ask({text, PromptButtons::Ok, PromptIcon::Warning, 0, {}});
    edit.setFocus();
    edit.selectAll();
}

/// Reads a whole number from the field; false, with the range message, when it is none or outside the limits.
bool TakeInt(QLineEdit& edit, int low, int high, int& value)
{
    bool ok = false;
    // Empty text, a decimal such as 2.5 and a number too large for int all clear `ok`, so they get
    // the same message as a value outside the limits.
    const int read = edit.text().trimmed().toInt(&ok);
    if (!ok || read < low || read > high) {
        ShowRangeMessage(
            "Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".", edit);
        return false;
    }
    // Written only on success; after a failure the caller's variable still holds its earlier
    // value.
    value = read;
    return true;
}

// The counterpart of TakeInt for fractions, with the same promise that `value` changes only on
// success.
bool TakeDouble(QLineEdit& edit, double low, double high, double& value)
{
    bool ok = false;
    const double read = edit.text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(read) || read < low || read > high) {
        // QString::number writes a limit of 0.5 as "0.5", where std::to_string would give
        // "0.500000".
        ShowRangeMessage("Please enter a number between " + QString::number(low).toStdString() + " and "
                + QString::number(high).toStdString() + ".",
            edit);
        return false;
    }
    value = read;
    return true;
}

/// Pictures of the player buttons: a square, a triangle and two bars.
enum class PlayerShape { Stop, Play, Pause };

QPixmap PlayerPicture(PlayerShape shape)
{
    QPixmap picture(16, 16);
    // A new pixmap has undefined contents, so it is cleared before painting.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without an outline the shapes cover exactly the given sizes; a pen would widen them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    switch (shape) {
    case PlayerShape::Stop:
        painter.drawRect(3, 3, 10, 10);
        break;
    case PlayerShape::Play:
        // Points right, with its tip at half height: 8 lies midway between 2 and 14.
        painter.drawPolygon(QPolygon({QPoint(4, 2), QPoint(13, 8), QPoint(4, 14)}));
        break;
    case PlayerShape::Pause:
        // Two bars 4 wide with a gap of 2 between them fill 3 to 13, the same extent as the stop
        // square.
        painter.drawRect(3, 3, 4, 10);
        painter.drawRect(9, 3, 4, 10);
        break;
    }
    return picture;
}

QToolButton* PlayerButton(PlayerShape shape, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(PlayerPicture(shape)));
    button->setToolTip(name);
    // The button shows only a picture, so screen readers need the name as well.
    button->setAccessibleName(name);
    button->setIconSize(QSize(16, 16));
    return button;
}

QLineEdit* NumberEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaximumWidth(70);
    return edit;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Redraw speed

CRedrawSpeed::CRedrawSpeed(std::unique_ptr<IRedrawSpeedView> view, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_pView(std::move(view))
{
    // Closing the dialog destroys it, so it must be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Redraw Speed"));
    m_ctlSpeed = new QSlider(Qt::Horizontal, this);
    m_ctlSpeed->setRange(0, kSliderMax);
    m_ctlSpeed->setPageStep(kPageStep);
    m_ctlSpeed->setTickPosition(QSlider::TicksBelow);
    m_ctlSpeed->setTickInterval(kPageStep);
    // The slider runs against the delay: a delay of 0 puts it at kSliderMax, the end marked Fast.
    // OnSpeedReleased applies the same subtraction in reverse.
    m_ctlSpeed->setValue(kSliderMax - m_pView->GetRedrawDelay());
    connect(m_ctlSpeed, &QSlider::sliderReleased, this, &CRedrawSpeed::OnSpeedReleased);
    // Keys and page clicks move the slider without a drag; they set the speed as a release does.
    connect(m_ctlSpeed, &QSlider::actionTriggered, this, [this] {
        // The slider emits this signal before its value has changed, so the call is queued and
        // then reads the new value. Movements during a drag are left to sliderReleased, which sets
        // the speed once at the end.
        if (!m_ctlSpeed->isSliderDown())
            QMetaObject::invokeMethod(this, &CRedrawSpeed::OnSpeedReleased, Qt::QueuedConnection);
    });

    auto* scale = new QGridLayout;
    scale->addWidget(new QLabel(tr("Slow"), this), 0, 0, 2, 1);
    scale->addWidget(m_ctlSpeed, 0, 1, 1, 11);
    // The slider spans columns 1 to 11 and each label takes one of them: label 0 shows "0" in
    // column 1, label 10 shows "100" in column 11.
    for (int label = 0; label <= 10; ++label)
        scale->addWidget(new QLabel(QString::number(label * 10), this), 1, 1 + label, Qt::AlignHCenter);
    scale->addWidget(new QLabel(tr("Fast"), this), 0, 12, 2, 1);

    auto* stop = PlayerButton(PlayerShape::Stop, tr("Stop"), this);
    auto* play = PlayerButton(PlayerShape::Play, tr("Play"), this);
    auto* pause = PlayerButton(PlayerShape::Pause, tr("Pause"), this);
    connect(stop, &QToolButton::clicked, this, &CRedrawSpeed::OnStop);
    connect(play, &QToolButton::clicked, this, &CRedrawSpeed::OnPlay);
    connect(pause, &QToolButton::clicked, this, &CRedrawSpeed::OnPause);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(stop);
    buttons->addWidget(play);
    buttons->addWidget(pause);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(scale);
    layout->addLayout(buttons);
}

// Tells the view however the dialog goes away, by closing or with its parent. The view is still
// alive here, because members are destroyed after this body.
CRedrawSpeed::~CRedrawSpeed()
{
    m_pView->RedrawSpeedClosed();
}

// Replays once while Play is on and answers whether it did. The restart request goes out with a
// single replay and is then cleared, so the following steps do not repeat it.
bool CRedrawSpeed::Step()
{
    if (!m_bPlay)
        return false;
    m_pView->ReplayRedraw(m_bRestart);
    m_bRestart = false;
    return true;
}

bool CRedrawSpeed::Dragging() const
{
    return m_ctlSpeed->isSliderDown();
}

void CRedrawSpeed::OnSpeedReleased()
{
    // Mirrors the position back into a delay, so the right end sends 0.
    m_pView->SetRedrawDelay(kSliderMax - m_ctlSpeed->value());
}

// Replays the first time at once, without waiting for a call of Step. After Stop the view is told
// to restart; after Pause the flag stays as it was.
void CRedrawSpeed::OnPlay()
{
    SetState(true, false, false);
    m_pView->ReplayRedraw(m_bRestart);
    m_bRestart = false;
}

void CRedrawSpeed::OnStop()
{
    // Remembered until the next replay, which passes it to the view and clears it.
    m_bRestart = true;
    SetState(false, false, true);
}

void CRedrawSpeed::OnPause()
{
    SetState(false, true, false);
}

// The callers set at most one of the three; all false means that no button is in effect, as after
// the window lost its activation.
void CRedrawSpeed::SetState(bool play, bool pause, bool stop)
{
    m_bPlay = play;
    m_bPause = pause;
    m_bStop = stop;
}

void CRedrawSpeed::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Leaving the window ends playing, so Step answers false until Play is pressed again. The
    // restart flag is untouched, so that Play does not start over unless Stop came before.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        SetState(false, false, false);
}

// ---------------------------------------------------------------------------------------------------------------
// Slow redraw step size

CSlowRedrawStepDlg::CSlowRedrawStepDlg(const SlowRedrawSteps& steps, QWidget* parent) : QDialog(parent), m_steps(steps)
{
    setWindowTitle(tr("Slow Redraw Step Size"));
    m_smallStep = new QButtonGroup(this);
    m_largeStep = new QButtonGroup(this);
    m_stitches = NumberEdit(this);
    m_stitches->setText(QString::number(steps.stitches));
    m_percent = NumberEdit(this);
    m_percent->setText(QString::number(steps.percent));
    m_percentSign = new QLabel(QStringLiteral("%"), this);

    auto* small = new QGroupBox(tr("Small Step Size"), this);
    auto* smallLayout = new QGridLayout(small);
    const QString smallNames[]
        = {tr("Number Stitches"), tr("Project Percentage"), tr("Next Outline"), tr("Next Color")};
    // The button id is the number kept in smallStep, so the order of the names decides what a
    // stored setting means. UpdateEnabling relies on 0 for stitches and 1 for the percentage.
    for (int kind = 0; kind < 4; ++kind) {
        auto* radio = new QRadioButton(smallNames[kind], small);
        m_smallStep->addButton(radio, kind);
        smallLayout->addWidget(radio, kind, 0);
    }
    smallLayout->addWidget(m_stitches, 0, 1);
    smallLayout->addWidget(m_percent, 1, 1);
    smallLayout->addWidget(m_percentSign, 1, 2);

    auto* large = new QGroupBox(tr("Large Step Size"), this);
    auto* largeLayout = new QVBoxLayout(large);
    const QString largeNames[] = {tr("Next Outline"), tr("Next Color"), tr("Begin/End Design")};
    for (int kind = 0; kind < 3; ++kind) {
        auto* radio = new QRadioButton(largeNames[kind], large);
        m_largeStep->addButton(radio, kind);
        largeLayout->addWidget(radio);
    }
    // A stored kind outside the range falls to the nearest valid one, for example 7 to 3, so one
    // button is checked from the start and checkedId never gives -1.
    if (QAbstractButton* chosen = m_smallStep->button(std::clamp(steps.smallStep, 0, 3)))
        chosen->setChecked(true);
    if (QAbstractButton* chosen = m_largeStep->button(std::clamp(steps.largeStep, 0, 2)))
        chosen->setChecked(true);
    // idClicked comes only from the user's clicks, not from setChecked above, hence the direct
    // call at the end of the constructor.
    connect(m_smallStep, &QButtonGroup::idClicked, this, &CSlowRedrawStepDlg::UpdateEnabling);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(small);
    layout->addWidget(large);
    layout->addWidget(buttons);
    UpdateEnabling();
}

// Leaves open only the number that the chosen small step uses; for the next outline or colour both
// fields are disabled.
void CSlowRedrawStepDlg::UpdateEnabling()
{
    const int kind = m_smallStep->checkedId();
    m_percent->setEnabled(kind == 1);
    m_percentSign->setEnabled(kind == 1);
    m_stitches->setEnabled(kind == 0);
}

void CSlowRedrawStepDlg::accept()
{
    // Filled as a copy, so a refused number leaves m_steps whole.
    SlowRedrawSteps taken = m_steps;
    taken.smallStep = m_smallStep->checkedId();
    taken.largeStep = m_largeStep->checkedId();
    // Both numbers must be valid whichever step is chosen, because both are kept. The second is
    // not looked at while the first is refused, so one message appears at a time.
    if (!TakeInt(*m_stitches, kMinStitches, kMaxStitches, taken.stitches)
        || !TakeInt(*m_percent, kMinPercent, kMaxPercent, taken.percent))
        return;
    m_steps = taken;
    QDialog::accept();
}

// ---------------------------------------------------------------------------------------------------------------
// 3D settings

C3dSettingsDlg::C3dSettingsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("3D Settings"));
    m_acceleration = new QCheckBox(tr("Enable Hardware Acceleration"), this);
    m_animate = new QCheckBox(tr("Slow Draw On Toggle"), this);
    m_animateSpeed = NumberEdit(this);
    m_textures = new QCheckBox(tr("Enable Textures"), this);
    m_twists = new QCheckBox(tr("Enable Twists"), this);
    m_highDetailZoom = NumberEdit(this);
    m_threadWidth = NumberEdit(this);
    m_warning = new QLabel(
        tr("OpenGL Hardware Acceleration doesn't seem to be working try upgrading your video drivers."), this);
    m_warning->setWordWrap(true);
    m_warning->hide();
    // Uses clicked and not toggled, so that ShowValues can set the box without bringing up the
    // restart message.
    connect(m_acceleration, &QCheckBox::clicked, this, &C3dSettingsDlg::OnAcceleration);

    auto* grid = new QGridLayout;
    grid->addWidget(m_acceleration, 0, 0, 1, 3);
    grid->addWidget(m_animate, 1, 0);
    grid->addWidget(m_animateSpeed, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("X"), this), 1, 2);
    grid->addWidget(m_textures, 2, 0, 1, 3);
    grid->addWidget(m_twists, 3, 0, 1, 3);
    grid->addWidget(new QLabel(tr("High Quality Zoom Level:"), this), 4, 0);
    grid->addWidget(m_highDetailZoom, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 4, 2);
    grid->addWidget(new QLabel(tr("Thread Width:"), this), 5, 0);
    grid->addWidget(m_threadWidth, 5, 1);
    grid->addWidget(new QLabel(tr("pts."), this), 5, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* reset = buttons->addButton(tr("Reset"), QDialogButtonBox::ResetRole);
    connect(reset, &QPushButton::clicked, this, &C3dSettingsDlg::OnReset);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_warning);
    layout->addWidget(buttons);
    ShowValues();
}

void C3dSettingsDlg::LoadFrom(const CDrawThread3dGL& renderer)
{
    const CDrawThread3dGL::DrawOptions3d& options = renderer.Options();
    m_bHardwareAcceleration = options.m_nHardwareAcceleration != 0;
    m_bEnableTwists = options.m_bEnableTwists != 0;
    m_bAnimateOnToggle = options.m_bAnimateOnToggle != 0;
    m_bEnableTextures = options.m_bEnableTextures != 0;
    m_nHighDetailZoom = options.m_nHighDetailZoom;
    m_dThreadWidth = options.m_dThreadWidth;
    m_nAnimateSpeed = options.m_nAnimateSpeed;
    m_bHardwareFailed = renderer.AccelerationFailed();
    // Shows the box off when acceleration failed, without touching the renderer's own option,
    // which ApplyTo then leaves alone.
    if (m_bHardwareFailed)
        m_bHardwareAcceleration = false;
    ShowValues();
}

// Takes the dialog's members, not the controls, so it belongs after an accepted dialog, when
// TakeControls has filled them. Options are changed in the renderer itself and then saved.
void C3dSettingsDlg::ApplyTo(CDrawThread3dGL& renderer, SettingsProfile& profile) const
{
    CDrawThread3dGL::DrawOptions3d& options = renderer.Options();
    // After a failure the box was turned off by LoadFrom, not by the user, so it must not
    // overwrite the stored choice.
    if (!m_bHardwareFailed) {
        // An automatic choice stays automatic while the box stays on.
        const bool wasOn = options.m_nHardwareAcceleration != 0;
        // The option is compared as on or off: a stored 2 stays 2 while the box stays checked, and
        // becomes 0 once it is cleared.
        if (m_bHardwareAcceleration != wasOn)
            options.m_nHardwareAcceleration = m_bHardwareAcceleration ? 1 : 0;
    }
    options.m_bEnableTwists = m_bEnableTwists ? 1 : 0;
    options.m_bAnimateOnToggle = m_bAnimateOnToggle ? 1 : 0;
    options.m_bEnableTextures = m_bEnableTextures ? 1 : 0;
    options.m_nHighDetailZoom = m_nHighDetailZoom;
    options.m_dThreadWidth = m_dThreadWidth;
    options.m_nAnimateSpeed = m_nAnimateSpeed;
    renderer.SaveOptions(profile);
}

void C3dSettingsDlg::OnAcceleration()
{
    CurrentPrompts().Ask(
        {"Settings wont apply until you restart program", PromptButtons::Ok, PromptIcon::Information, 0, {}});
    m_bAccelerationChanged = true;
    // A click is a new decision by the user, so ApplyTo may write the option again.
    m_bHardwareFailed = false;
    // The controls are read first, because ShowValues would otherwise replace numbers typed but
    // not yet taken. It then hides the warning to match the cleared flag.
    if (TakeControls())
        ShowValues();
}

// Takes the defaults from a freshly built renderer, so they are not repeated here. Only the dialog
// changes; the real renderer follows when ApplyTo is called.
void C3dSettingsDlg::OnReset()
{
    const CDrawThread3dGL defaults;
    const bool failed = m_bHardwareFailed;
    LoadFrom(defaults);
    // A renderer that never drew cannot tell whether acceleration works; what the real one said still holds.
    m_bHardwareFailed = failed;
    // LoadFrom already showed the values, but with the flag of the temporary renderer; this second
    // call brings the warning into line with the restored one.
    ShowValues();
}

void C3dSettingsDlg::accept()
{
    if (TakeControls())
        QDialog::accept();
}

// Reads the numbers into locals and copies them, together with the boxes, only when all three are
// valid, so a failure leaves every member unchanged.
bool C3dSettingsDlg::TakeControls()
{
    int animateSpeed = m_nAnimateSpeed;
    int highDetailZoom = m_nHighDetailZoom;
    double threadWidth = m_dThreadWidth;
    if (!TakeInt(*m_animateSpeed, 0, 1000000, animateSpeed) || !TakeInt(*m_highDetailZoom, 0, 1000000, highDetailZoom)
        || !TakeDouble(*m_threadWidth, kMinThreadWidth, kMaxThreadWidth, threadWidth))
        return false;
    m_bHardwareAcceleration = m_acceleration->isChecked();
    m_bAnimateOnToggle = m_animate->isChecked();
    m_bEnableTextures = m_textures->isChecked();
    m_bEnableTwists = m_twists->isChecked();
    m_nAnimateSpeed = animateSpeed;
    m_nHighDetailZoom = highDetailZoom;
    m_dThreadWidth = threadWidth;
    return true;
}

void C3dSettingsDlg::ShowValues()
{
    m_acceleration->setChecked(m_bHardwareAcceleration);
    m_animate->setChecked(m_bAnimateOnToggle);
    m_textures->setChecked(m_bEnableTextures);
    m_twists->setChecked(m_bEnableTwists);
    m_animateSpeed->setText(QString::number(m_nAnimateSpeed));
    m_highDetailZoom->setText(QString::number(m_nHighDetailZoom));
    m_threadWidth->setText(QString::number(m_dThreadWidth));
    m_warning->setVisible(m_bHardwareFailed);
}

} // namespace corvantia
