/*
 * Runs the program with a design window and checks what spoken phrases do to its view, selection
 * and property sheets. Tests hand the program engine factories, then start speech, and the program
 * builds its context and grammar from them. FakeContext queues a phrase and notifies the program
 * from another thread, as a recogniser would; the program fetches the event and acts on it in its
 * event loop. GrammarLog records the rule switches, and the last test puts the real recogniser in
 * place of the fake.
 */
#include "../DesignProgram.h"

#include "app/frame/MainFrame.h"
#include "app/panels/classic/ClassicPage.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/TavorSettingsProp.h"
#include "app/speech/CommandRules.h"
#include "app/speech/SpeechEngine.h"
#include "app/speech/SphinxRecognizer.h"
#include "app/view/InputKinds.h"
#include "document/Oru4Doc.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

class FakeRecognizer final : public ISpeechRecognizer {
public:
    explicit FakeRecognizer(bool shared) : m_shared(shared) { }
    // The answer decides how far start-up goes: a recogniser that is not shared gets no grammar.
    bool IsShared() const override { return m_shared; }

private:
    bool m_shared;
};

/// The rules a grammar was told to switch, in order.
struct GrammarLog {
    // `changes` keeps every switch in order, repeats included, while `active` holds the latest
    // state of a rule.
    std::vector<std::pair<int, bool>> changes;
    std::map<int, bool> active;
    int loads = 0;
};

class FakeGrammar final : public ISpeechGrammar {
public:
    // The log belongs to the fixture, so it can still be read after the program has destroyed the
    // grammar.
    explicit FakeGrammar(GrammarLog& log) : m_log(log) { }
    SpeechStatus LoadCommands(const fs::path& file) override
    {
        ++m_log.loads;
        // The file's presence is tested but its text is not parsed, so the program has to pass the
        // path of a real file.
        return fs::exists(file) ? SpeechStatus::Ok : SpeechStatus::BadGrammar;
    }
    SpeechStatus SetRuleState(int rule, bool active) override
    {
        m_log.changes.emplace_back(rule, active);
        m_log.active[rule] = active;
        return SpeechStatus::Ok;
    }
    SpeechStatus DeactivateAllRules() override
    {
        // Rules without an entry count as inactive, so clearing the map switches them all off.
        // `changes` gets no entry for this.
        m_log.active.clear();
        return SpeechStatus::Ok;
    }
    // The count comes first because at() throws for a rule that was never switched.
    bool IsRuleActive(int rule) const override { return m_log.active.count(rule) && m_log.active.at(rule); }

private:
    GrammarLog& m_log;
};

/// A recognition context whose phrases the test says; they are told from a thread of their own, as a recogniser's.
class FakeContext final : public ISpeechRecoContext {
public:
    FakeContext(bool shared, GrammarLog& log) : m_recognizer(std::make_shared<FakeRecognizer>(shared)), m_log(log) { }
    std::shared_ptr<ISpeechRecognizer> GetRecognizer() override { return m_recognizer; }
    // The lock is needed because the program sets the callback from its own thread while Say reads
    // it from another.
    void SetNotify(std::function<void()> notify) override
    {
        std::lock_guard lock(m_mutex);
        m_notify = std::move(notify);
    }
    std::unique_ptr<ISpeechGrammar> CreateGrammar(std::uint64_t) override
    {
        return std::make_unique<FakeGrammar>(m_log);
    }
    // Hands out the oldest event and does not wait; an empty queue gives no value.
    std::optional<SpeechEvent> GetEvent() override
    {
        std::lock_guard lock(m_mutex);
        if (m_events.empty())
            return std::nullopt;
        SpeechEvent event = m_events.front();
        m_events.pop_front();
        return event;
    }
    void Say(SpokenPhrase phrase)
    {
        // The thread is joined at once, so when Say returns the event has been queued and the
        // callback has run. The callback still runs outside the main thread, so widget work has to
        // be passed on to the event loop.
        std::thread([this, phrase] {
            std::function<void()> notify;
            {
                std::lock_guard lock(m_mutex);
                m_events.push_back(SpeechEvent{SpeechEvent::Kind::Recognition, phrase});
                // The callback is copied under the lock and called after its release. It may call
                // GetEvent, which takes the same mutex, and a std::mutex locked twice by one
                // thread would deadlock.
                notify = m_notify;
            }
            if (notify)
                notify();
        }).join();
    }
    bool Notifies()
    {
        std::lock_guard lock(m_mutex);
        return static_cast<bool>(m_notify);
    }

private:
    std::shared_ptr<ISpeechRecognizer> m_recognizer;
    GrammarLog& m_log;
    std::mutex m_mutex;
    std::function<void()> m_notify;
    std::deque<SpeechEvent> m_events;
};

/// The program with a new design window, listening as "Settings"/"Listen" asks.
class VoiceCommandsProgram : public NewDesignProgram {
protected:
    SpeechStatus StartListening(SpeechEngines engines, bool speak = false)
    {
        // Speech is shut down first so that InitSpeech starts afresh, which also lets one test
        // start listening twice. The settings and engines must be in place before InitSpeech,
        // which acts on them.
        app.ShutdownSpeech();
        SettingsProfile& profile = app.AppHost().Profile();
        profile.WriteInt(ProfileSection::kSettings, "Listen", 1);
        profile.WriteInt(ProfileSection::kSettings, "Speak", speak ? 1 : 0);
        app.SetSpeechEngines(std::move(engines));
        return app.InitSpeech();
    }
    /// Listens to the fake context; the fake stays the program's until it shuts speech down.
    FakeContext* ListenToFake(bool shared = true)
    {
        FakeContext* made = nullptr;
        // The first engine would make the voice and is left out; the second makes the recognition
        // context.
        const SpeechStatus status = StartListening(SpeechEngines{nullptr, [&](SpeechStatus& result) {
                                                                     auto context
                                                                         = std::make_unique<FakeContext>(shared, log);
                                                                     // The address is noted before ownership passes to
                                                                     // the program, so tests can go on speaking through
                                                                     // the fake.
                                                                     made = context.get();
                                                                     result = SpeechStatus::Ok;
                                                                     return context;
                                                                 }});
        // A recogniser that is not shared is reported as NotShared, yet its context has been made
        // and the returned pointer is set.
        EXPECT_EQ(status, shared ? SpeechStatus::Ok : SpeechStatus::NotShared);
        return made;
    }
    void Say(FakeContext& context, int rule, int value, std::vector<std::string> words = {})
    {
        context.Say(SpokenPhrase{rule, value, std::move(words)});
        // The callback has run by now, but the program handles the phrase in its event loop. The
        // wait lets that happen before the test looks at the result.
        QTest::qWait(30);
    }

    GrammarLog log;
};

TEST_F(VoiceCommandsProgram, StartUpActivatesTheCommandRulesInOrder)
{
    FakeContext* context = ListenToFake();
    ASSERT_TRUE(context);
    EXPECT_TRUE(context->Notifies());
    EXPECT_EQ(log.loads, 1);
    // The expected list holds the active rules and then the inactive ones, in list order.
    // Comparing it whole also catches a rule switched twice or one switched in addition.
    std::vector<std::pair<int, bool>> expected;
    for (const int rule : kRulesActiveAtStart)
        expected.emplace_back(rule, true);
    for (const int rule : kRulesInactiveAtStart)
        expected.emplace_back(rule, false);
    EXPECT_EQ(log.changes, expected);
    // Shutting down destroys the fake, so `context` must not be used after this line.
    app.ShutdownSpeech();
    EXPECT_EQ(app.RecoContext(), nullptr);
    EXPECT_EQ(app.Grammar(), nullptr);
}

TEST_F(VoiceCommandsProgram, RecognizerThatIsNotSharedGetsNoGrammar)
{
    FakeContext* context = ListenToFake(false);
    ASSERT_TRUE(context);
    EXPECT_EQ(log.loads, 0);
    EXPECT_FALSE(context->Notifies());
    // The program keeps the context even though it loaded no grammar and asked for no
    // notification.
    EXPECT_EQ(app.RecoContext(), context);
    EXPECT_EQ(app.Grammar(), nullptr);
}

TEST_F(VoiceCommandsProgram, MissingEnginesLeaveSpeechOffAndSaySo)
{
    // Speaking is switched on and the voice factory fails, so its NoEngine becomes the result of
    // InitSpeech.
    const SpeechStatus status = StartListening(SpeechEngines{[](SpeechStatus& result) {
                                                                 result = SpeechStatus::NoEngine;
                                                                 return std::unique_ptr<ISpeechVoice>();
                                                             },
                                                   nullptr},
        true);
    EXPECT_EQ(status, SpeechStatus::NoEngine);
    EXPECT_EQ(app.RecoContext(), nullptr);
    EXPECT_FALSE(app.Speak("Column one", false));
    EXPECT_NE(app.SpeechProblem().find("Speech is not available"), std::string::npos);

    const SpeechStatus listening = StartListening(SpeechEngines{nullptr, [](SpeechStatus& result) {
                                                                    result = SpeechStatus::NoModel;
                                                                    return std::unique_ptr<ISpeechRecoContext>();
                                                                }});
    EXPECT_EQ(listening, SpeechStatus::NoModel);
    EXPECT_EQ(app.RecoContext(), nullptr);
    // The user sees the problem in the first pane of the status bar, with the same text that
    // SpeechProblem returns.
    EXPECT_EQ(app.MainFrame()->StatusPaneText(0).toStdString(), app.SpeechProblem());
    EXPECT_NE(app.SpeechProblem().find("English model"), std::string::npos);
}

TEST_F(VoiceCommandsProgram, SpokenPhrasesRunInputAndViewCommands)
{
    FakeContext* context = ListenToFake();
    ASSERT_TRUE(context);
    Say(*context, CommandRule::kInput, 1001);
    EXPECT_EQ(view->GetInputKind(), InputKind::kColumn1);
    Say(*context, CommandRule::kInput, 1003);
    EXPECT_EQ(view->GetInputKind(), InputKind::kComplexFill);
    EXPECT_FALSE(view->IsAltFillInput());
    // 1003 and 1011 lead to the same input kind and differ in the alternate fill flag, so both are
    // checked after each phrase.
    Say(*context, CommandRule::kInput, 1011);
    EXPECT_EQ(view->GetInputKind(), InputKind::kComplexFill);
    EXPECT_TRUE(view->IsAltFillInput());

    // Zoom values are compared with one another and not with fixed numbers, so the size of a zoom
    // step is left open.
    const int zoom = view->GetZoomPercent();
    Say(*context, CommandRule::kDisplay, 1403);
    const int zoomedIn = view->GetZoomPercent();
    EXPECT_GT(zoomedIn, zoom);
    Say(*context, CommandRule::kDisplay, 1404);
    EXPECT_LT(view->GetZoomPercent(), zoomedIn);

    // A phrase whose command the program lacks says so.
    Say(*context, CommandRule::kInput, 1014, {"retrace"});
    // The message quotes the spoken words, which is why this phrase passes them while the calls
    // above leave them out.
    EXPECT_EQ(app.MainFrame()->StatusPaneText(0), "\"retrace\" is not available here.");
}

TEST_F(VoiceCommandsProgram, AsleepOnlyTheWakeUpPhraseActs)
{
    FakeContext* context = ListenToFake();
    ASSERT_TRUE(context);
    Say(*context, CommandRule::kSleep, 3);
    EXPECT_TRUE(app.MainFrame()->IsVoiceAsleep());
    // The fake delivers a phrase whatever rules are active, so it is the frame's sleep state that
    // must hold this command back.
    Say(*context, CommandRule::kInput, 1001);
    EXPECT_NE(view->GetInputKind(), InputKind::kColumn1);
    Say(*context, CommandRule::kSleep, 2);
    EXPECT_FALSE(app.MainFrame()->IsVoiceAsleep());
    Say(*context, CommandRule::kInput, 1001);
    EXPECT_EQ(view->GetInputKind(), InputKind::kColumn1);
}

TEST_F(VoiceCommandsProgram, SpokenNumbersSelectObjects)
{
    testing::AddStitches(Doc());
    testing::AddStitches(Doc());
    FakeContext* context = ListenToFake();
    ASSERT_TRUE(context);
    // Spoken numbers count from one and the design's children from zero, so "two" selects
    // Children()[1].
    Say(*context, CommandRule::kSelectObject, 0, {"select", "object", "two"});
    ASSERT_EQ(Doc().Selection().size(), 1u);
    EXPECT_EQ(Doc().Selection().front(), Doc().GetDesign(0)->Children()[1].get());
    // Beyond the last object nothing is selected; the same object is not selected twice.
    Say(*context, CommandRule::kSelectObject, 0, {"select", "object", "nine"});
    // The count of one checked after this covers both phrases: "nine" must not add an object, and
    // a second "two" must not add the same one again.
    Say(*context, CommandRule::kSelectObject, 0, {"select", "object", "two"});
    EXPECT_EQ(Doc().Selection().size(), 1u);
    Say(*context, CommandRule::kSelecting, 1905);
    EXPECT_TRUE(Doc().Selection().empty());
}

TEST_F(VoiceCommandsProgram, PropertySheetsListenForTheirButtonsAndPages)
{
    FakeContext* context = ListenToFake();
    ASSERT_TRUE(context);
    EXPECT_FALSE(log.active[CommandRule::kSheet]);
    // The starting values differ from what is expected below, so the checks fail if the timer's
    // steps do not run.
    bool listenedInSheet = false;
    int pageAfterNext = -1;
    std::uint64_t machinePage = 0;
    bool closed = false;
    int spokenFeed = -1;
    // The trigger below does not return until the modal sheet is closed. The steps are therefore
    // scheduled beforehand and run 300 ms later in the sheet's event loop, while the captured
    // locals are still alive.
    QTimer::singleShot(300, [&] {
        auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* pages = dynamic_cast<COru4PropertySheet*>(sheet);
        if (!pages)
            return;
        listenedInSheet = log.active[CommandRule::kSheet] && log.active[CommandRule::kTypeNumber];
        // The page is compared with the one shown at first, so the test does not depend on which
        // page the sheet opens with.
        const int first = pages->Tabs().currentIndex();
        Say(*context, CommandRule::kSheet, 1706);
        pageAfterNext = pages->Tabs().currentIndex() - first;
        Say(*context, CommandRule::kSheet, 1761);
        // Without an active page the id stays 0 and the check after the sheet fails, instead of a
        // null pointer being followed.
        machinePage = pages->ActivePage() ? pages->ActivePage()->m_nPageId : 0;
        // A number said into the focused field is typed there, and the field keeps to its range.
        if (auto* tavor = dynamic_cast<CTavorSettingsProp*>(pages->ActivePage())) {
            // The spoken number goes to the focused field, so the focus has to settle before the
            // phrase is said.
            tavor->ColumnFeedBox().setFocus();
            QTest::qWait(30);
            Say(*context, CommandRule::kTypeNumber, 0, {"ninety", "five"});
            spokenFeed = tavor->ColumnFeedBox().value();
        }
        Say(*context, CommandRule::kSheet, 1702);
        closed = !sheet->isVisible();
        // If the phrase did not close the sheet, it is rejected here; otherwise the trigger would
        // not return and the test would hang instead of failing.
        if (!closed)
            sheet->reject();
    });
    Command(CommandId::ProjectProperties)->trigger();
    EXPECT_TRUE(listenedInSheet);
    EXPECT_EQ(pageAfterNext, 1);
    EXPECT_EQ(machinePage, CTavorSettingsProp::kPageId);
    EXPECT_EQ(spokenFeed, CTavorSettingsProp::kColumnFeed.most);
    EXPECT_TRUE(closed);
    // The sheet's rules are checked after another turn of the event loop, which lets the switching
    // off that follows the closing take place.
    QTest::qWait(30);
    EXPECT_FALSE(log.active[CommandRule::kSheet]);
    // Without a sheet the sheet's phrases do nothing.
    Say(*context, CommandRule::kSheet, 1702);
}

TEST_F(VoiceCommandsProgram, RecordedCommandReachesTheViewThroughTheRecognizer)
{
    if (!SpeechRecognizerInstalled())
        GTEST_SKIP() << "the speech recognizer or its English model is not installed";
    const fs::path recording = fs::path(CORVANTIA_TEST_DATA) / "speech" / "column-one.wav";
    // Both functions capture the path by value, so the engines that the program keeps do not
    // depend on this test's locals.
    const SpeechStatus status = StartListening(SpeechEngines{
        nullptr, [recording](SpeechStatus& result) {
            return CreateSphinxContext(
                [recording](SpeechStatus& opened) { return OpenWaveFile(recording, true, opened); }, true, result);
        }});
    ASSERT_EQ(status, SpeechStatus::Ok) << app.SpeechProblem();
    // Recognition takes time and its phrase arrives through the event loop, so events are
    // processed until the view changes or 15 seconds have passed.
    EXPECT_TRUE(QTest::qWaitFor([this] { return view->GetInputKind() == InputKind::kColumn1; }, 15000));
    // The picture is saved for a person to look at; its result is not checked.
    app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / "voice-column.png").string()));
}

} // namespace
} // namespace corvantia
