/*
 * Feeds CDigitizingTablet scripted device reports and compares what it does to the design window,
 * line by line and in order. A fixture helper queues one report, clears the log and polls; the
 * tablet reads the report through ScriptedTablet and acts on RecordingTarget, whose log is the
 * result. Queue and target belong to the fixture, so a test can change the window's state between
 * two polls of the same tablet.
 */
#include "app/shell/DigitizingTablet.h"

#include "app/AppTesting.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// A tablet that answers on any port and reports what the test queued, one report a query.
class ScriptedTablet final : public CTablet {
public:
    // The queue is held by reference, so reports added after the tablet is made still reach it.
    // The queue has to outlive this object.
    explicit ScriptedTablet(std::deque<std::pair<int, TabletData>>& reports) : m_reports(reports) { }
    bool Connect(int) override { return true; }
    int QueryPort(TabletData& data) override
    {
        if (m_reports.empty())
            return kNothing;
        // This copies the front entry, so it stays valid after pop_front.
        const auto [result, report] = m_reports.front();
        m_reports.pop_front();
        // The caller's data is filled in for an event alone; a mode result such as kSettingOrigin
        // leaves it untouched.
        if (result == kEvent)
            data = report;
        return result;
    }

private:
    std::deque<std::pair<int, TabletData>>& m_reports;
};

/// Writes down what the puck did to the design window, as one line each.
class RecordingTarget final : public TabletTarget {
public:
    bool HasActiveView() const override { return hasView; }
    bool ViewHasFocus() const override { return focused; }
    void FocusView() override { log.push_back("focus"); }
    bool InEditMode() const override { return editMode; }
    int InputState() const override { return state; }
    // Answers from the `sight` field and logs nothing, so scrolling does not appear in the
    // expected lines.
    Sight BringIntoSight(int, int) override { return sight; }
    void MovePointer(int x, int y) override { log.push_back("move " + Point(x, y)); }
    void PressPointer(int x, int y) override { log.push_back("press " + Point(x, y)); }
    void ViewCommand(int command) override { log.push_back("view " + std::to_string(command)); }
    void FrameCommand(int command) override { log.push_back("frame " + std::to_string(command)); }
    void ViewKey(int key) override { log.push_back("key " + std::to_string(key)); }
    void ShowPrompt(const std::string& text) override { log.push_back("prompt " + text); }
    void Play(Sound sound) override { log.push_back("sound " + std::to_string(static_cast<int>(sound))); }

    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    // The starting values describe a window that takes a puck point directly: present, focused,
    // not in edit mode, in normal input and with the place shown. Tests change these fields to
    // block or divert the point.
    bool hasView = true;
    bool focused = true;
    bool editMode = false;
    int state = kNormalInput;
    Sight sight = Sight::Shown;
    std::vector<std::string> log;
};

class DigitizingTabletPoll : public ::testing::Test {
protected:
    DigitizingTabletPoll()
    {
        // Set before the tablet is constructed, so that the tablet gets the scripted device when
        // it asks for one.
        SetTabletFactory([this] { return std::make_unique<ScriptedTablet>(reports); });
        tablet = std::make_unique<CDigitizingTablet>();
    }
    // The factory captures this fixture, so it is withdrawn before the fixture's members are
    // destroyed.
    ~DigitizingTabletPoll() override { SetTabletFactory(nullptr); }

    /// The lines that one poll of the report writes.
    std::vector<std::string> Poll(int result, TabletData data = {})
    {
        // The queue is not cleared here, unlike the log. A report that the tablet leaves unread
        // would stay ahead of the next one.
        reports.emplace_back(result, data);
        target.log.clear();
        tablet->Poll(target);
        return target.log;
    }
    std::vector<std::string> Report(int buttons, int x = 100, int y = 40)
    {
        return Poll(CTablet::kEvent, TabletData{buttons, 0, x, y});
    }
    std::vector<std::string> Key(int key) { return Poll(CTablet::kEvent, TabletData{0, key, 0, 0}); }

    TestHome home;
    // Declared before the tablet and therefore destroyed after it, since the scripted device
    // refers to this queue.
    std::deque<std::pair<int, TabletData>> reports;
    std::unique_ptr<CDigitizingTablet> tablet;
    RecordingTarget target;
};

using Lines = std::vector<std::string>;
// These are the numeric values of the Sound enumerators as Play logs them, so reordering the
// enumeration changes the expected lines.
const std::string kPuckSound = "sound 0";
const std::string kPointSound = "sound 1";
const std::string kOutsideSound = "sound 2";

TEST_F(DigitizingTabletPoll, PuckButtonsBecomePointerInputAtThePucksPlace)
{
    ASSERT_TRUE(tablet->IsConnected());
    EXPECT_EQ(Report(TabletData::kFirstPoint), (Lines{"move 100,40", "press 100,40"}));
    EXPECT_EQ(tablet->PuckClicked(), 1);
    EXPECT_EQ(tablet->LastX(), 100);
    EXPECT_EQ(Report(TabletData::kSecondPoint), (Lines{"move 100,40"}));
    EXPECT_EQ(Report(TabletData::kEnter), (Lines{"key " + std::to_string(CDigitizingTablet::kEnterKey), kPointSound}));
    EXPECT_TRUE(Report(TabletData::kNoButton).empty()) << "a report without a button does nothing";

    // A point outside sight moves and presses nothing; the sound comes first and the prompt
    // second.
    target.sight = TabletTarget::Sight::Outside;
    EXPECT_EQ(Report(TabletData::kFirstPoint),
        (Lines{kOutsideSound, std::string("prompt ") + CDigitizingTablet::kOutsideText}));

    target.sight = TabletTarget::Sight::Shown;
    target.editMode = true;
    EXPECT_TRUE(Report(TabletData::kFirstPoint).empty()) << "point editing takes no puck points";
    target.editMode = false;
    // Without focus the report is used up by bringing the window forward. The log holds no move or
    // press, so that click places no point.
    target.focused = false;
    EXPECT_EQ(Report(TabletData::kFirstPoint), (Lines{"focus"})) << "the puck first brings the design window forward";
}

TEST_F(DigitizingTabletPoll, APuckStartedCreationTakesItsPointsAsCommandsAndAMouseStartedOneNone)
{
    target.state = TabletTarget::kPuckCreation;
    // Both buttons send 1447 first; the second command, 1445 or 1446, tells them apart. No pointer
    // move or press is logged in this state.
    EXPECT_EQ(Report(TabletData::kFirstPoint), (Lines{"view 1447", "view 1445"}));
    EXPECT_EQ(Report(TabletData::kSecondPoint), (Lines{"view 1447", "view 1446"}));
    // Keys 16 and 23 act while a creation runs, whereas the table in the next test expects nothing
    // from them in normal input.
    EXPECT_EQ(Key(16), (Lines{"key " + std::to_string(CDigitizingTablet::kBackKey), kPuckSound}));
    EXPECT_EQ(Key(23), (Lines{"key " + std::to_string(CDigitizingTablet::kEscapeKey), kPuckSound}));
    EXPECT_TRUE(Key(6).empty()) << "no tool starts while a creation runs";
    EXPECT_TRUE(Key(25).empty());

    target.state = TabletTarget::kMouseCreation;
    EXPECT_TRUE(Report(TabletData::kFirstPoint).empty());
    EXPECT_TRUE(Report(TabletData::kEnter).empty());
}

TEST_F(DigitizingTabletPoll, KeypadKeysChooseToolsAndStitchTypesAndModesArePrompted)
{
    // The view commands in this table come with the puck sound and the two frame commands without
    // it. An empty list means that the key is ignored in normal input.
    const struct {
        int key;
        Lines lines;
    } cases[] = {
        {1, {"view 32875", kPuckSound}},
        {6, {"view 32800", kPuckSound}},
        {11, {"view 32803", kPuckSound}},
        {14, {"view 33067", kPuckSound}},
        {22, {"view 32882", kPuckSound}},
        {15, {}},
        {16, {}},
        {23, {}},
        {24, {"frame 33511"}},
        {25, {"frame 57643"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Key(c.key), c.lines) << "key " << c.key;

    EXPECT_EQ(Poll(CTablet::kSettingOrigin), (Lines{kPuckSound, "prompt Setting Artwork Origin"}));
    EXPECT_EQ(Poll(CTablet::kPuckMode), (Lines{kPuckSound, "prompt "}));

    // The tablet already exists and has been polled, so this also shows that the setting is read
    // anew and not kept from construction.
    CurrentHost().Profile().WriteInt(ProfileSection::kDigitizing, "Sound", 0);
    EXPECT_EQ(Key(1), (Lines{"view 32875"})) << "the sounds follow the options";
    target.hasView = false;
    EXPECT_TRUE(Key(1).empty());
    // One entry left means that Poll did not take the last key from the device, and that the
    // earlier reports were all used up.
    EXPECT_EQ(reports.size(), 1u) << "the puck's report waits until a design window shows";
}

} // namespace
} // namespace corvantia::testing
