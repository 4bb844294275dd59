/*
 * Turns the reports of a digitizing puck into pointer moves, keys, commands and sounds for a
 * target. The constructor takes a tablet from the factory and keeps it only if it connects, so a
 * null tablet pointer makes polling do nothing. A poll makes one query and then shows a mode
 * prompt, brings the design window forward, or passes the event on as a position report or a
 * keypad key. The target's input state decides between plain pointer input and the commands of a
 * running creation.
 */
#include "app/shell/DigitizingTablet.h"

#include "app/frame/Commands.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

namespace corvantia {

namespace {

/// The tablet of a system without a tablet driver: nothing answers on any port.
class CNoDriverTablet final : public CTablet {
public:
    // Refusing the port makes the constructor of CDigitizingTablet drop this object, which leaves
    // the program without a tablet.
    bool Connect(int /*port*/) override { return false; }
    int QueryPort(TabletData& /*data*/) override { return kNothing; }
};

/// The prompts of the puck's modes, from the plain mode on.
constexpr const char* kModePrompts[]
    = {"", "Moving Tablet Toolbar", "Setting Artwork Origin", "Setting Artwork Angle", "Moving Artwork"};

/// The keypad keys that choose a tool, a stitch type or a machine function, by the command each sends.
struct KeypadCommand {
    int key;
    int command;
};
constexpr int Id(CommandId id)
{
    return static_cast<int>(id);
}
/// The machine functions of keys 12 to 14: Color Change, Trim and Return to Origin.
constexpr int kColorChangeCommand = 32805;
constexpr int kTrimCommand = 32804;
constexpr int kReturnToOriginCommand = 33067;
// KeypadKey searches this table by number, so gaps are allowed: key 16 is not listed and falls
// through to the special keys tested after the search.
constexpr KeypadCommand kKeypadCommands[] = {
    {1, Id(CommandId::InsertManual)},
    {2, Id(CommandId::InsertWalkJump)},
    {3, Id(CommandId::InsertWalk)},
    {4, Id(CommandId::InsertWalkBean)},
    {5, Id(CommandId::InsertWalkDecorative)},
    {6, Id(CommandId::InsertColumn1)},
    {7, Id(CommandId::InsertColumn2)},
    {8, Id(CommandId::InsertSinglelineCentre)},
    {9, Id(CommandId::InsertSinglelineLeft)},
    {10, Id(CommandId::InsertSinglelineRight)},
    {11, Id(CommandId::InsertComplexFill)},
    {12, kColorChangeCommand},
    {13, kTrimCommand},
    {14, kReturnToOriginCommand},
    {19, Id(CommandId::SatinStitch)},
    {20, Id(CommandId::ZigzagStitch)},
    {21, Id(CommandId::EStitch)},
    {22, Id(CommandId::FillStitch)},
};
constexpr int kBackKeypadKey = 16;
constexpr int kEscapeKeypadKey = 23;
constexpr int kRetraceKeypadKey = 24;
constexpr int kUndoKeypadKey = 25;
/// The main window's retrace switch of the walk being digitized.
constexpr int kToggleRetraceCommand = 33511;
constexpr int kUndoCommand = Id(CommandId::EditUndo);

// A static inside a function is built on first use, so a factory can be set even while other
// static objects are still being initialized.
TabletFactory& Factory()
{
    static TabletFactory factory;
    return factory;
}

std::unique_ptr<CTablet> MakeTablet()
{
    if (Factory())
        return Factory()();
    return std::make_unique<CNoDriverTablet>();
}

} // namespace

void SetTabletFactory(TabletFactory factory)
{
    Factory() = std::move(factory);
}

CDigitizingTablet::CDigitizingTablet()
{
    const int port
        = CurrentHost().Profile().GetInt(ProfileSection::kDigitizingTablet, "Port", CDigitizingTablet::kDefaultPort);
    std::unique_ptr<CTablet> tablet = MakeTablet();
    // The factory may return null, so the pointer is tested before the port is tried.
    if (tablet && tablet->Connect(port))
        m_tablet = std::move(tablet);
}

void CDigitizingTablet::Poll(TabletTarget& target)
{
    if (!m_tablet || !target.HasActiveView())
        return;
    TabletData data;
    const int result = m_tablet->QueryPort(data);
    // The modes run from 2 to 6 and index the prompts from 0: result 4 gives entry 2, "Setting
    // Artwork Origin". Mode 2 shows the empty text in place of an earlier prompt. The constants
    // and the prompt table must keep the same order.
    if (result >= CTablet::kPuckMode && result <= CTablet::kMovingArtwork) {
        Play(target, TabletTarget::Sound::Puck);
        target.ShowPrompt(kModePrompts[result - CTablet::kPuckMode]);
        return;
    }
    if (result != CTablet::kEvent)
        return;
    // A puck report while another window has the focus only brings the design window forward.
    if (!target.ViewHasFocus()) {
        // The event has already been read from the port, so this press or key is dropped, not
        // replayed.
        target.FocusView();
        return;
    }
    if (data.key == 0)
        PositionReport(target, data);
    else
        KeypadKey(target, data.key);
}

void CDigitizingTablet::PositionReport(TabletTarget& target, const TabletData& data)
{
    const int state = target.InputState();
    if (target.InEditMode() || state == TabletTarget::kMouseCreation || data.buttons == TabletData::kNoButton)
        return;
    if (data.buttons == TabletData::kEnter) {
        target.ViewKey(kEnterKey);
        Play(target, TabletTarget::Sound::Point);
        return;
    }
    if (data.buttons != TabletData::kFirstPoint && data.buttons != TabletData::kSecondPoint)
        return;
    // Stored before the sight test, so a point outside the workspace is remembered too. Enter has
    // returned earlier and leaves the last position alone.
    m_lastX = data.x;
    m_lastY = data.y;
    if (target.BringIntoSight(data.x, data.y) == TabletTarget::Sight::Outside) {
        Play(target, TabletTarget::Sound::Outside);
        target.ShowPrompt(kOutsideText);
        return;
    }
    if (state == TabletTarget::kNormalInput)
        target.MovePointer(data.x, data.y);
    else
        target.ViewCommand(kPuckMoveCommand);
    if (data.buttons == TabletData::kFirstPoint) {
        if (state == TabletTarget::kNormalInput) {
            // Set before the press goes out, so that code handling the press can already ask
            // PuckClicked. It stays set until ClearPuckClicked.
            m_puckClicked = 1;
            target.PressPointer(data.x, data.y);
        } else {
            target.ViewCommand(kPuckFirstPointCommand);
        }
    } else if (state == TabletTarget::kPuckCreation) {
        // In normal input the second point function ends with the pointer's move; no press
        // follows.
        target.ViewCommand(kPuckSecondPointCommand);
    }
}

void CDigitizingTablet::KeypadKey(TabletTarget& target, int key)
{
    const int state = target.InputState();
    for (const KeypadCommand& entry : kKeypadCommands)
        if (entry.key == key) {
            PostCommand(target, entry.command);
            return;
        }
    // Back and Escape act only within a creation the puck started, and Undo only in normal input.
    // Retrace is passed on in whatever state the window is.
    if ((key == kBackKeypadKey || key == kEscapeKeypadKey) && state == TabletTarget::kPuckCreation) {
        target.ViewKey(key == kBackKeypadKey ? kBackKey : kEscapeKey);
        Play(target, TabletTarget::Sound::Puck);
    } else if (key == kRetraceKeypadKey) {
        target.FrameCommand(kToggleRetraceCommand);
    } else if (key == kUndoKeypadKey && state == TabletTarget::kNormalInput) {
        target.FrameCommand(kUndoCommand);
    }
}

void CDigitizingTablet::PostCommand(TabletTarget& target, int command)
{
    if (target.InputState() != TabletTarget::kNormalInput)
        return;
    target.ViewCommand(command);
    Play(target, TabletTarget::Sound::Puck);
}

void CDigitizingTablet::Play(TabletTarget& target, TabletTarget::Sound sound) const
{
    // The digitizing sounds are switched in the options while the program runs.
    if (CurrentHost().Profile().GetInt(ProfileSection::kDigitizing, "Sound", 1) != 0)
        target.Play(sound);
}

} // namespace corvantia
