/*
 * Replays queued events from front to back and remembers the latest modifiers, time and mouse
 * position.
 */
#include "platform/input/InputSource.h"

namespace corvantia {

namespace {

bool IsMouseEvent(InputEventKind kind)
{
    // Key and capture events must not move the remembered pointer.
    return kind != InputEventKind::KeyDown && kind != InputEventKind::KeyUp && kind != InputEventKind::CaptureLost;
}

} // namespace

InputEvent ScriptedInputSource::NextEvent()
{
    // An exhausted script answers CaptureLost on every further call, which ends the reading loop.
    if (m_events.empty())
        return InputEvent{InputEventKind::CaptureLost, 0, 0, 0, m_modifiers, m_time};
    InputEvent event = m_events.front();
    m_events.pop_front();
    m_modifiers = event.modifiers;
    m_time = event.time;
    if (IsMouseEvent(event.kind)) {
        m_pointerX = event.x;
        m_pointerY = event.y;
    }
    return event;
}

bool ScriptedInputSource::PointerPosition(double& x, double& y) const
{
    x = m_pointerX;
    y = m_pointerY;
    // Later events overwrite earlier ones, so the last queued mouse event wins.
    for (const InputEvent& event : m_events)
        if (IsMouseEvent(event.kind)) {
            x = event.x;
            y = event.y;
        }
    return true;
}

} // namespace corvantia
