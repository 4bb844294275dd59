#include "platform/input/InputSource.h"

namespace corvantia {

InputEvent ScriptedInputSource::NextEvent()
{
    if (m_events.empty())
        return InputEvent{InputEventKind::CaptureLost, 0, 0, 0, m_modifiers, m_time};
    InputEvent event = m_events.front();
    m_events.pop_front();
    m_modifiers = event.modifiers;
    m_time = event.time;
    return event;
}

} // namespace corvantia
