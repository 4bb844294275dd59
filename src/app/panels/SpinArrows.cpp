/*
 * Two auto-repeating arrow buttons move an integer position within a range. Clicks go through
 * Step, which alone calls onStepped; SetRange and SetPosition change the position silently, so an
 * owner can set it without being called back.
 */
#include "app/panels/SpinArrows.h"

#include <QApplication>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {

namespace {

/// Multipliers of the step while Shift or Ctrl is held.
constexpr int kShiftSteps = 2;
constexpr int kCtrlSteps = 5;

// Read at each click, so a key pressed during auto-repeat takes effect at once; Ctrl wins when
// both are held.
int HeldSteps()
{
    const Qt::KeyboardModifiers held = QApplication::keyboardModifiers();
    if (held & Qt::ControlModifier)
        return kCtrlSteps;
    if (held & Qt::ShiftModifier)
        return kShiftSteps;
    return 1;
}

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Clicking an arrow leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return button;
}

} // namespace

CSpinArrows::CSpinArrows(QWidget* parent)
    : QWidget(parent), m_up(MakeArrow(this, Qt::UpArrow)), m_down(MakeArrow(this, Qt::DownArrow))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(HeldSteps()); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-HeldSteps()); });
}

void CSpinArrows::SetRange(int lower, int upper)
{
    // std::clamp needs lower <= upper, so swapped bounds are ordered first: SetRange(10, 0) gives
    // 0 to 10, and a position of 15 becomes 10.
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
    SetPosition(m_position);
}

int CSpinArrows::SetPosition(int position)
{
    m_position = std::clamp(position, m_lower, m_upper);
    return m_position;
}

void CSpinArrows::Step(int count)
{
    // Computed in 64 bits and clamped before narrowing: 2000000000 + 5 * 100000000 would overflow
    // an int.
    const long long wanted = static_cast<long long>(m_position) + static_cast<long long>(count) * m_step;
    const int before = m_position;
    SetPosition(static_cast<int>(std::clamp<long long>(wanted, m_lower, m_upper)));
    // At the end of the range a further click changes nothing and is not reported.
    if (m_position != before && onStepped)
        onStepped(m_position);
}

} // namespace corvantia
