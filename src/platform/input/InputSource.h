#pragma once

#include <deque>

namespace corvantia {

/// What a drag that runs as a loop of its own receives next.
enum class InputEventKind {
    MouseMove,
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    DoubleClick,
    MiddleDown,
    Wheel,
    KeyDown,
    KeyUp,
    CaptureLost
};

/// Modifier keys held during an event, as bits.
enum InputModifier : unsigned {
    kModifierShift = 1,
    kModifierCtrl = 2,
    kModifierAlt = 4,
};

/// Keys that the loops look at, by their virtual-key codes.
namespace InputKey {
inline constexpr int kBackspace = 8;
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
/// The plus and minus keys of the numeric keypad.
inline constexpr int kAdd = 107;
inline constexpr int kSubtract = 109;
inline constexpr int kF5 = 116;
} // namespace InputKey

/// One mouse or key event of a loop: the position in device pixels of the window the loop runs in.
struct InputEvent {
    InputEventKind kind = InputEventKind::CaptureLost;
    double x = 0;
    double y = 0;
    int key = 0;
    unsigned modifiers = 0;
    /// Milliseconds on the source's clock.
    unsigned time = 0;
    /// A wheel turn: negative towards the user, 120 for one notch.
    int wheelDelta = 0;
};

/// The "next mouse or key event" of a loop that follows a drag until the button is released. A loop ends when the
/// source answers that the capture was lost.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Waits for the next event of the window that holds the capture.
    virtual InputEvent NextEvent() = 0;
    /// The modifier keys held now.
    virtual unsigned Modifiers() const = 0;
    /// Milliseconds on the source's clock, the clock of the events' times.
    virtual unsigned TickCount() const = 0;
    /// Where the pointer is now, in the pixels of the window; it may be ahead of the events not yet read. False
    /// when the source cannot tell.
    virtual bool PointerPosition(double& x, double& y) const
    {
        (void)x, (void)y;
        return false;
    }
};

/// A source that plays a list of events and then reports the capture as lost; its clock is the time of the last
/// event handed out.
class ScriptedInputSource : public InputSource {
public:
    void Add(const InputEvent& event) { m_events.push_back(event); }
    /// Sets the clock, for the press that starts a loop.
    void SetTime(unsigned time) { m_time = time; }
    bool Empty() const { return m_events.empty(); }

    InputEvent NextEvent() override;
    unsigned Modifiers() const override { return m_modifiers; }
    unsigned TickCount() const override { return m_time; }
    /// The position of the last mouse event in the script, or of the last one handed out when none is left.
    bool PointerPosition(double& x, double& y) const override;

private:
    std::deque<InputEvent> m_events;
    unsigned m_modifiers = 0;
    unsigned m_time = 0;
    double m_pointerX = 0;
    double m_pointerY = 0;
};

} // namespace corvantia
