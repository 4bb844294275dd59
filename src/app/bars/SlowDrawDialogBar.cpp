/*
 * Builds the row of buttons, speed field and slider for the slow redraw and works out where a step
 * lands in the stitch sequence. LayoutControls has to run with create set before the slider and
 * the speed field exist; until then SetSliderPos does nothing and SaveSettings leaves the stored
 * speed alone. What the user does ends up in two flags and the stored position, for the view to
 * pick up. SetSliderPos moves the slider with its signals blocked, so progress of the drawing is
 * not taken for a choice of the user. Step and StepsByColour share the mode and amount fields that
 * LayoutControls loads and SaveSettings writes back.
 */
#include "app/bars/SlowDrawDialogBar.h"

#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr std::string_view kSection = "Settings";
constexpr std::string_view kSpeedKey = "SlowRedrawSpeed";
constexpr std::string_view kSmallModeKey = "SmallIncMode";
constexpr std::string_view kLargeModeKey = "LargeIncMode";
constexpr std::string_view kSmallStitchesKey = "SmallIncNumStitches";
constexpr std::string_view kSmallPercentKey = "SmallIncPercent";
constexpr int kDefaultSpeed = 20;

/// The widths of the speed field and of the slider, in pixels.
constexpr int kSpeedWidth = 25 + 12;
constexpr int kSliderWidth = 90;
constexpr int kSliderRange = 100;

/// The profile keeps the spin's position in its low 16 bits.
constexpr int kLowBits = 0xFFFF;

/// The speed field takes digits only: anything else typed into it is taken out again with a beep.
class SpeedSpinBox final : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

    // Text is cleaned before the base class judges it, so a pasted "1a2" is checked against the
    // range as "12".
    QValidator::State validate(QString& input, int& pos) const override
    {
        QString digits;
        for (const QChar c : input)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits += c;
        if (digits.size() != input.size()) {
            CurrentPrompts().Beep();
            // The cursor goes back by the number of characters taken out, but not below 0: "1a"
            // with the cursor at 2 becomes "1" with the cursor at 1.
            pos = std::max<int>(0, pos - static_cast<int>(input.size() - digits.size()));
            input = digits;
        }
        return QSpinBox::validate(input, pos);
    }
};

} // namespace

CSlowDrawDialogBar::CSlowDrawDialogBar(CommandActions& actions, QWidget* parent) : QWidget(parent), m_actions(actions)
{
}

// With create false only the four step settings are read again; the speed is read just once, while
// the controls are built. A second call with create set returns before it reads anything.
void CSlowDrawDialogBar::LayoutControls(bool create)
{
    if (m_slider && create)
        return;
    const SettingsProfile& profile = CurrentHost().Profile();
    m_nSmallStepMode = profile.GetInt(kSection, kSmallModeKey, SmallByPercent);
    m_nLargeStepMode = profile.GetInt(kSection, kLargeModeKey, LargeToEnds);
    // The amounts pass their present values as the fallback, unlike the modes above, which fall
    // back to fixed ones.
    m_nSmallStepStitches = profile.GetInt(kSection, kSmallStitchesKey, m_nSmallStepStitches);
    m_nSmallStepPercent = profile.GetInt(kSection, kSmallPercentKey, m_nSmallStepPercent);
    if (!create)
        return;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    const auto addButton = [&](CommandId id, QStyle::StandardPixmap picture) {
        // The icon below is set on the action itself, not on the button, so everything else that
        // shows this action gets it too.
        QAction* action = m_actions.Action(id);
        // Without the desktop's icon theme the player's buttons take the style's own pictures.
        if (action->icon().isNull() && picture != QStyle::SP_CustomBase)
            action->setIcon(style()->standardIcon(picture));
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        layout->addWidget(button);
    };
    addButton(CommandId::BeginSlowRedraw, QStyle::SP_MediaPlay);

    m_spin = new SpeedSpinBox(this);
    m_spin->setObjectName(QStringLiteral("SlowRedrawSpeed"));
    m_spin->setToolTip(tr("Slow Redraw Speed"));
    m_spin->setRange(kMinSpeed, kMaxSpeed);
    m_spin->setMinimumWidth(kSpeedWidth);
    m_spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The mask comes before the clamp: a stored 65556 (0x10014) gives 20 and a stored 0 gives 1.
    // The signal is not connected yet, so SetSpeed has to be called by hand on the next line.
    m_spin->setValue(std::clamp(profile.GetInt(kSection, kSpeedKey, kDefaultSpeed) & kLowBits, kMinSpeed, kMaxSpeed));
    SetSpeed(m_spin->value());
    layout->addWidget(m_spin);
    layout->addSpacing(6);
    connect(m_spin, &QSpinBox::valueChanged, this, &CSlowDrawDialogBar::OnSpeedEdited);

    addButton(CommandId::SlowGoToBeginning, QStyle::SP_MediaSkipBackward);
    addButton(CommandId::SlowStepBack, QStyle::SP_MediaSeekBackward);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("StitchPosition"));
    m_slider->setToolTip(tr("Stitch Position"));
    m_slider->setRange(0, kSliderRange);
    // The slider starts at the end, in line with the initial m_dPosition of 100.
    m_slider->setValue(kSliderRange);
    m_slider->setTickPosition(QSlider::NoTicks);
    m_slider->setFixedWidth(kSliderWidth);
    layout->addWidget(m_slider);
    connect(m_slider, &QSlider::sliderMoved, this, &CSlowDrawDialogBar::OnSliderMoved);
    // A drag arrives here as SliderMove as well; sliderMoved has already reported it, so it is
    // left out to avoid handling it twice.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        // Clicks beside the handle and keys move the slider too; its value follows after the action.
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            OnSliderMoved(m_slider->sliderPosition());
    });
    addButton(CommandId::SlowStepForward, QStyle::SP_MediaSeekForward);
    addButton(CommandId::SlowGoToEnd, QStyle::SP_MediaSkipForward);
    addButton(CommandId::DrawToStitch, QStyle::SP_CustomBase);
    // The bar keeps its controls together at the left of its row.
    layout->addStretch();
}

// Items 0 and 1 of the row must stay the play button and the speed field, as the width is taken
// from them by index. Hints of 24 and 60 with a spacing of 1 give 85. Before the controls are
// built there is no row and the plain hint is returned.
QSize CSlowDrawDialogBar::minimumSizeHint() const
{
    const QSize full = QWidget::minimumSizeHint();
    QLayout* row = layout();
    if (!row || row->count() < 2)
        return full;
    // The play button, then the speed box.
    const int width = row->itemAt(0)->sizeHint().width() + row->spacing() + row->itemAt(1)->sizeHint().width();
    return {std::min(width, full.width()), full.height()};
}

void CSlowDrawDialogBar::SaveSettings(SettingsProfile& profile) const
{
    SettingsProfile::DeferredWrites writes(profile);
    // A bar whose controls were not built has no speed chosen by the user, so the one in the
    // profile stays.
    if (m_spin)
        profile.WriteInt(kSection, kSpeedKey, m_spin->value() & kLowBits);
    profile.WriteInt(kSection, kSmallModeKey, m_nSmallStepMode);
    profile.WriteInt(kSection, kLargeModeKey, m_nLargeStepMode);
    profile.WriteInt(kSection, kSmallStitchesKey, m_nSmallStepStitches);
    profile.WriteInt(kSection, kSmallPercentKey, m_nSmallStepPercent);
}

// Changes only the number behind GetStitchesPerMinute. The speed field and m_bSpeedChanged stay as
// they are, and SaveSettings stores the field's value, not this one.
void CSlowDrawDialogBar::SetSpeed(int speed)
{
    m_nSpeed = speed;
}

// Speed 20 gives 16000 and speed 0 gives 400, so the rate stays above zero and can be divided by.
double CSlowDrawDialogBar::GetStitchesPerMinute() const
{
    return (m_nSpeed < 1 ? 0.5 : m_nSpeed) * kStitchesPerMinutePerSpeed;
}

void CSlowDrawDialogBar::SetSliderPos(double fraction)
{
    if (!m_slider)
        return;
    m_dPosition = fraction * 100.0;
    // QSlider emits sliderMoved from setValue while the user holds the handle down; unblocked,
    // that would reach OnSliderMoved. The slider shows whole per cents only, while m_dPosition
    // keeps the fraction: 0.256 is stored as 25.6 and shown as 26.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(static_cast<int>(std::lround(m_dPosition)));
}

void CSlowDrawDialogBar::OnSpeedEdited(int value)
{
    SetSpeed(value);
    m_bSpeedChanged = true;
}

// The flag and the position are set before the signal goes out, so a directly connected slot
// already sees both.
void CSlowDrawDialogBar::OnSliderMoved(int value)
{
    m_bSliderMoved = true;
    m_dPosition = value;
    emit PositionChosen();
}

bool CSlowDrawDialogBar::StepsByColour(int kind) const
{
    if (kind == StepBack || kind == StepForward)
        return m_nSmallStepMode == SmallByColor;
    return (kind == GoToBeginning || kind == GoToEnd) && m_nLargeStepMode == LargeByColor;
}

// There are two kinds of result. By stitches, by per cent and to the ends, the new index is put in
// stitch and stepOut stays as the caller passed it; by object or colour, stepOut carries the
// request and the view finds the place.
void CSlowDrawDialogBar::Step(int kind, int& stepOut, int& stitch, int count)
{
    bool sliderSet = false;
    const auto toStart = [&] {
        stitch = 0;
        SetSliderPos(0);
        sliderSet = true;
    };
    const auto toEnd = [&] {
        stitch = -1;
        SetSliderPos(1);
        sliderSet = true;
    };
    // Kept as a fraction until the index is truncated: 5 per cent of 90 is 4.5, so from stitch 10
    // a step forward gives 14 and a step back gives 5.
    const double share = m_nSmallStepPercent / 100.0 * count;
    switch (kind) {
    case StepBack:
        if (m_nSmallStepMode == SmallByStitches || m_nSmallStepMode == SmallByPercent) {
            stitch = m_nSmallStepMode == SmallByStitches ? stitch - m_nSmallStepStitches
                                                         : static_cast<int>(std::trunc(stitch - share));
            // With steps of 50, stitch 30 would become -20. It must not stay negative, because -1
            // means the end of the stitches.
            if (stitch < 0)
                toStart();
        } else {
            stepOut = m_nSmallStepMode == SmallByObject ? -kStepObject : -kStepColor;
        }
        break;
    case StepForward:
        if (m_nSmallStepMode == SmallByStitches || m_nSmallStepMode == SmallByPercent) {
            stitch = m_nSmallStepMode == SmallByStitches ? stitch + m_nSmallStepStitches
                                                         : static_cast<int>(std::trunc(share + stitch));
            // The last index is count - 1, so reaching count already means the end: 960 plus 50 of
            // 1000 stitches becomes -1.
            if (stitch >= count)
                toEnd();
        } else {
            // The index goes up by one together with the request, while a step back leaves it
            // alone: from stitch 10 by object, forward gives 11 with stepOut 1, back gives 10 with
            // stepOut -1.
            ++stitch;
            stepOut = m_nSmallStepMode == SmallByObject ? kStepObject : kStepColor;
        }
        break;
    case GoToBeginning:
        if (m_nLargeStepMode == LargeToEnds)
            toStart();
        else
            stepOut = m_nLargeStepMode == LargeByObject ? -kStepObject : -kStepColor;
        break;
    case GoToEnd:
        if (m_nLargeStepMode == LargeToEnds) {
            toEnd();
        } else {
            ++stitch;
            stepOut = m_nLargeStepMode == LargeByObject ? kStepObject : kStepColor;
        }
        break;
    // An unknown kind returns here, before the slider is touched.
    default:
        return;
    }
    // Testing count first keeps the division from a zero count. Stitch 250 of 1000 puts the slider
    // at 25 per cent.
    if (!sliderSet)
        SetSliderPos(stitch == -1 || count <= 0 ? 1.0 : static_cast<double>(stitch) / count);
}

} // namespace corvantia
