#pragma once

#include <functional>
#include <memory>
#include <string>

namespace corvantia {

/// One report of the puck: which point function its pressed button has, which keypad key it sent and where it is.
struct TabletData {
    /// No button; the first point function ("Straight"), the second ("Curve"), or Enter.
    static constexpr int kNoButton = 0;
    static constexpr int kFirstPoint = 1;
    static constexpr int kSecondPoint = 2;
    static constexpr int kEnter = 3;

    int buttons = kNoButton;
    /// 0 for a position report, 1 to 25 for the keypad keys.
    int key = 0;
    /// Design units.
    int x = 0;
    int y = 0;
};

/// A serial digitizing tablet as its driver presents it.
class CTablet {
public:
    /// What a query of the port found: nothing, an event of the puck, or a change of the puck's mode.
    static constexpr int kNothing = 0;
    static constexpr int kEvent = 1;
    static constexpr int kPuckMode = 2;
    static constexpr int kMovingToolbar = 3;
    static constexpr int kSettingOrigin = 4;
    static constexpr int kSettingAngle = 5;
    static constexpr int kMovingArtwork = 6;

    virtual ~CTablet() = default;
    /// True when the tablet answers on the serial port of that number.
    virtual bool Connect(int port) = 0;
    /// Reads what the puck reported since the last query; the data is filled only for an event.
    virtual int QueryPort(TabletData& data) = 0;
};

/// Makes the tablet object that the program connects; by default the tablet of a system without a tablet
/// driver, which never connects. Null brings back the default.
using TabletFactory = std::function<std::unique_ptr<CTablet>()>;
void SetTabletFactory(TabletFactory factory);

/// What the puck drives: the active design window, its document and the main window, as the main frame finds
/// them at each poll.
class TabletTarget {
public:
    /// What the design window is doing with pointer input.
    static constexpr int kNormalInput = 0;
    /// A creation that the puck started takes its points as the creation commands below.
    static constexpr int kPuckCreation = 1;
    /// A creation that the mouse started takes no puck points.
    static constexpr int kMouseCreation = 2;

    /// How a design point came into the window's sight.
    enum class Sight { Shown, Scrolled, Outside };
    enum class Sound { Puck, Point, Outside };

    virtual ~TabletTarget() = default;
    virtual bool HasActiveView() const = 0;
    virtual bool ViewHasFocus() const = 0;
    virtual void FocusView() = 0;
    /// The document edits single points or stitches.
    virtual bool InEditMode() const = 0;
    virtual int InputState() const = 0;
    /// Scrolls the view, when needed, so that the design point shows; a view that scrolled draws itself at once.
    virtual Sight BringIntoSight(int x, int y) = 0;
    /// The pointer moves to the design point, and the left button goes down there.
    virtual void MovePointer(int x, int y) = 0;
    virtual void PressPointer(int x, int y) = 0;
    /// A command to the design window or to the main window.
    virtual void ViewCommand(int command) = 0;
    virtual void FrameCommand(int command) = 0;
    /// A key pressed in the design window.
    virtual void ViewKey(int key) = 0;
    /// Text in the prompt pane of the design window's status bar.
    virtual void ShowPrompt(const std::string& text) = 0;
    virtual void Play(Sound sound) = 0;
};

/// The program's connection to its digitizing tablet, made on the port the options store. Polled by the main
/// frame's timer, it turns the puck's reports into pointer input, keys and tool commands of the design window.
class CDigitizingTablet {
public:
    /// The message and its caption when no tablet could be connected.
    static constexpr const char* kFailedText
        = "Initialization failed. The system either failed to establish a connection with the serial port or "
          "there is not enough available memory to create the CDigitizingTablet class.";
    static constexpr const char* kCaption = "Digitizing Tablet";
    static constexpr const char* kOutsideText = "Tablet point is outside the workspace";
    static constexpr int kDefaultPort = 2;

    /// The commands a puck-started creation takes: a point of the first and the second point function, and the
    /// pointer's move.
    static constexpr int kPuckFirstPointCommand = 1445;
    static constexpr int kPuckSecondPointCommand = 1446;
    static constexpr int kPuckMoveCommand = 1447;
    /// The keys a poll presses in the design window.
    enum Key { kEnterKey, kBackKey, kEscapeKey };

    CDigitizingTablet();

    bool IsConnected() const { return m_tablet != nullptr; }
    /// The connected tablet, or null.
    CTablet* Tablet() const { return m_tablet.get(); }

    /// One query of the puck, whose report goes to the target; nothing without a tablet or a design window.
    void Poll(TabletTarget& target);

    /// Set when a press of the first point function went to the design window as a left button press: a creation
    /// then knows that the puck started it.
    int PuckClicked() const { return m_puckClicked; }
    void ClearPuckClicked() { m_puckClicked = 0; }
    /// Where the last position report with a button lay, in design units.
    int LastX() const { return m_lastX; }
    int LastY() const { return m_lastY; }

private:
    void PositionReport(TabletTarget& target, const TabletData& data);
    void KeypadKey(TabletTarget& target, int key);
    /// A command to the design window while no creation runs, with the puck's sound.
    void PostCommand(TabletTarget& target, int command);
    void Play(TabletTarget& target, TabletTarget::Sound sound) const;

    std::unique_ptr<CTablet> m_tablet;
    int m_puckClicked = 0;
    int m_lastX = 0;
    int m_lastY = 0;
};

} // namespace corvantia
