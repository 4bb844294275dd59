/*
 * Turns the events Qt pushes into a queue that a drag loop pulls from one at a time. Begin
 * installs an application-wide filter, which translates mouse, wheel and key events and stores
 * them through Push. NextEvent hands them out in order of arrival and, when none is waiting, runs
 * a nested QEventLoop until Push or End quits it. Once End has stopped the tracking and the queue
 * is drained, NextEvent answers CaptureLost, the loop's sign to stop.
 */
#include "app/view/QtInputSource.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace corvantia {

namespace {

/// Win32 virtual-key codes of the keys that the loops look at, from Qt's keys.
int VirtualKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad's plus and minus have virtual keys of their own, and Qt tells them from the main
    // row only by this modifier. A main-row plus falls through to the default.
    if (modifiers & Qt::KeypadModifier) {
        if (key == Qt::Key_Plus)
            return InputKey::kAdd;
        if (key == Qt::Key_Minus)
            return InputKey::kSubtract;
    }
    switch (key) {
    case Qt::Key_Escape:
        return InputKey::kEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return InputKey::kReturn;
    case Qt::Key_Backspace:
        return InputKey::kBackspace;
    case Qt::Key_F5:
        return InputKey::kF5;
    // Letters and digits need no mapping: Qt::Key_A and the virtual key of A are both 0x41. Other
    // keys keep Qt's number.
    default:
        return key;
    }
}

} // namespace

unsigned ModifierBits(Qt::KeyboardModifiers modifiers)
{
    unsigned bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= kModifierShift;
    if (modifiers & Qt::ControlModifier)
        bits |= kModifierCtrl;
    if (modifiers & Qt::AltModifier)
        bits |= kModifierAlt;
    return bits;
}

QtInputSource::QtInputSource(QWidget* window) : m_window(window)
{
    m_clock.start();
}

QtInputSource::~QtInputSource()
{
    End();
}

bool QtInputSource::Begin()
{
    // Refuses before anything is changed, so a failed Begin needs no End. A second Begin during a
    // drag fails here too.
    if (!m_window || m_bTracking || QWidget::mouseGrabber())
        return false;
    // Events left unread by an earlier drag must not open this one.
    m_events.clear();
    m_bTracking = true;
    qApp->installEventFilter(this);
    m_window->grabMouse();
    m_window->grabKeyboard();
    return true;
}

void QtInputSource::End()
{
    if (!m_bTracking)
        return;
    // Cleared first, so a nested or repeated End returns at the check above.
    m_bTracking = false;
    qApp->removeEventFilter(this);
    if (m_window) {
        m_window->releaseMouse();
        m_window->releaseKeyboard();
    }
    if (m_loop)
        m_loop->quit();
}

InputEvent QtInputSource::NextEvent()
{
    if (m_events.empty() && m_bTracking) {
        QEventLoop loop;
        // Push and End reach the local loop through this pointer. It is reset before the loop goes
        // out of scope, or they would call quit on a dead object.
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    // Events queued before End are still delivered first.
    if (m_events.empty())
        return InputEvent{InputEventKind::CaptureLost, 0, 0, 0, Modifiers(), TickCount()};
    const InputEvent event = m_events.front();
    m_events.pop_front();
    return event;
}

unsigned QtInputSource::Modifiers() const
{
    return ModifierBits(QGuiApplication::queryKeyboardModifiers());
}

unsigned QtInputSource::TickCount() const
{
    // Milliseconds since construction, not since Begin. A 32-bit count wraps after about 49.7
    // days, but unsigned differences across the wrap stay right.
    return static_cast<unsigned>(m_clock.elapsed());
}

bool QtInputSource::PointerPosition(double& x, double& y) const
{
    if (!m_window)
        return false;
    const QPoint at = m_window->mapFromGlobal(QCursor::pos());
    x = at.x();
    y = at.y();
    return true;
}

void QtInputSource::Push(const InputEvent& event)
{
    m_events.push_back(event);
    if (m_loop)
        m_loop->quit();
}

bool QtInputSource::eventFilter(QObject*, QEvent* event)
{
    if (!m_bTracking || !m_window)
        return false;
    // The filter sees events bound for any object of the application, so positions go through
    // global coordinates into those of m_window. Returning true keeps the event from its target.
    const auto mouseEvent = [this](QMouseEvent* mouse, InputEventKind kind) {
        const QPointF at = m_window->mapFromGlobal(mouse->globalPosition());
        Push(InputEvent{kind, at.x(), at.y(), 0, ModifierBits(mouse->modifiers()), TickCount()});
        return true;
    };
    switch (event->type()) {
    case QEvent::MouseMove:
        return mouseEvent(static_cast<QMouseEvent*>(event), InputEventKind::MouseMove);
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton)
            return mouseEvent(mouse, InputEventKind::MiddleDown);
        return mouseEvent(
            mouse, mouse->button() == Qt::RightButton ? InputEventKind::RightDown : InputEventKind::LeftDown);
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The loops take the middle button at its press alone.
        if (mouse->button() == Qt::MiddleButton)
            return true;
        return mouseEvent(mouse, mouse->button() == Qt::RightButton ? InputEventKind::RightUp : InputEventKind::LeftUp);
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPointF at = m_window->mapFromGlobal(wheel->globalPosition());
        InputEvent turn{InputEventKind::Wheel, at.x(), at.y(), 0, ModifierBits(wheel->modifiers()), TickCount()};
        // With Alt held a turn may arrive as a sideways one.
        const QPoint angle = wheel->angleDelta();
        // An angle of (0, -120) gives -120, and (120, 0) gives 120.
        turn.wheelDelta = angle.y() != 0 ? angle.y() : angle.x();
        Push(turn);
        return true;
    }
    // Qt sends this in place of the second press, so a left double click reads as LeftDown,
    // LeftUp, DoubleClick, LeftUp.
    case QEvent::MouseButtonDblClick:
        return mouseEvent(static_cast<QMouseEvent*>(event), InputEventKind::DoubleClick);
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        Push(InputEvent{event->type() == QEvent::KeyPress ? InputEventKind::KeyDown : InputEventKind::KeyUp, 0, 0,
            VirtualKeyOf(key->key(), key->modifiers()), ModifierBits(key->modifiers()), TickCount()});
        return true;
    }
    case QEvent::ApplicationDeactivate:
        End();
        return false;
    // Painting, timers and the like go on to their targets, so the window can redraw while
    // NextEvent waits.
    default:
        break;
    }
    return false;
}

} // namespace corvantia
