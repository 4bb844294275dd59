#pragma once

#include "platform/input/InputSource.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <deque>

class QEventLoop;
class QWidget;

namespace corvantia {

/// The events of a drag in a window: while tracking, the window holds the mouse and the keyboard, and every mouse
/// and key event it receives is taken from the event queue and handed to the loop that asks for the next one. The
/// capture counts as lost when the window loses the focus or the program the active window.
class QtInputSource final : public QObject, public InputSource {
public:
    explicit QtInputSource(QWidget* window);
    ~QtInputSource() override;

    /// Takes the mouse and the keyboard; false when another window holds the mouse.
    bool Begin();
    void End();
    bool IsTracking() const { return m_bTracking; }

    InputEvent NextEvent() override;
    unsigned Modifiers() const override;
    unsigned TickCount() const override;
    /// The desktop's pointer in the window's pixels.
    bool PointerPosition(double& x, double& y) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Push(const InputEvent& event);

    QPointer<QWidget> m_window;
    QElapsedTimer m_clock;
    std::deque<InputEvent> m_events;
    QEventLoop* m_loop = nullptr;
    bool m_bTracking = false;
};

/// The modifier bits of Qt's keyboard modifiers.
unsigned ModifierBits(Qt::KeyboardModifiers modifiers);

} // namespace corvantia
