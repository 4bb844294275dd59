#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace corvantia {

/// The narrow pair of arrows beside a number edit. It holds an integer position within a range; a click steps
/// it by the step, with Shift by twice and with Ctrl by five times the step, and reports the new position.
class CSpinArrows : public QWidget {
public:
    static constexpr int kWidth = 11;

    explicit CSpinArrows(QWidget* parent);

    void SetRange(int lower, int upper);
    void SetStep(int step) { m_step = step; }
    /// Sets the position, clamped to the range, and returns what it became.
    int SetPosition(int position);
    int Position() const { return m_position; }
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }

    /// Called with the new position after the user stepped.
    std::function<void(int)> onStepped;

    /// Steps by count steps as a click would.
    void Step(int count);

private:
    QToolButton* m_up;
    QToolButton* m_down;
    int m_position = 0;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 1;
};

} // namespace corvantia
