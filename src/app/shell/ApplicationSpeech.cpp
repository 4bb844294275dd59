/*
 * Turns the listen and speak settings into a working voice and a set of spoken commands, and takes
 * both down again. InitSpeech builds the voice first, then the recognition context, its recognizer
 * and the command grammar, using the factories that SetSpeechEngines stored, so those have to be
 * in place before it runs. Speak and SpeakResString depend on the voice it leaves behind and
 * answer false without one.
 */
#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"
#include "app/speech/CommandRules.h"
#include "app/speech/SpeechEngine.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QMetaObject>
#include <QPointer>

namespace corvantia {

namespace {

constexpr std::string_view kListenKey = "Listen";
constexpr std::string_view kSpeakKey = "Speak";
/// The grammar of the spoken commands, in the program's data folder.
constexpr const char* kGrammarFile = "speech/commands.gram";
/// The number of the command grammar within its context.
constexpr std::uint64_t kCommandGrammarId = 1;

} // namespace

void COru4App::SetSpeechEngines(SpeechEngines engines)
{
    *m_speechEngines = std::move(engines);
}

SpeechStatus COru4App::InitSpeech()
{
    SettingsProfile& profile = m_host->Profile();
    m_bListen = profile.GetInt(ProfileSection::kSettings, kListenKey, 0) != 0;
    m_bSpeak = profile.GetInt(ProfileSection::kSettings, kSpeakKey, 0) != 0;
    m_speechProblem.clear();
    SpeechStatus status = SpeechStatus::Ok;
    // Everything is released before the message is written, so a failure in the spoken commands
    // also takes away a voice that was already made. The flags m_bListen and m_bSpeak keep their
    // values, which is why Speak tests the voice pointer as well.
    const auto fail = [this](SpeechStatus failure, const char* what) {
        ShutdownSpeech();
        m_speechProblem = std::string(what) + " not available: " + SpeechStatusText(failure) + ".";
        if (m_mainFrame)
            m_mainFrame->ShowStatusText(m_speechProblem, 0);
        return failure;
    };

    if (m_bSpeak) {
        m_pVoice = m_speechEngines->createVoice ? m_speechEngines->createVoice(status) : nullptr;
        // A missing factory, or one that returns null without setting a failure, leaves the status
        // at Ok; NoEngine replaces it so that the caller is not told that all went well.
        if (!m_pVoice)
            return fail(Succeeded(status) ? SpeechStatus::NoEngine : status, "Speech is");
    }
    if (!m_bListen)
        return status;

    m_pRecoContext = m_speechEngines->createSharedContext ? m_speechEngines->createSharedContext(status) : nullptr;
    if (!m_pRecoContext)
        return fail(Succeeded(status) ? SpeechStatus::NoEngine : status, "Spoken commands are");
    m_pRecognizer = m_pRecoContext->GetRecognizer();
    if (!m_pRecognizer || !m_pRecognizer->IsShared())
        return SpeechStatus::NotShared; // listening only to this program: no grammar, and nothing released

    // The context tells the main window from its own thread; the window takes the events on its own.
    QPointer<CMainFrame> frame = m_mainFrame.get();
    m_pRecoContext->SetNotify([frame] {
        QMetaObject::invokeMethod(
            frame.data(),
            [frame] {
                // The window may be destroyed while the call waits in the queue; the QPointer is
                // null by then and the event is dropped.
                if (frame)
                    frame->OnSpeechEvents();
            },
            Qt::QueuedConnection);
    });

    m_pGrammar = m_pRecoContext->CreateGrammar(kCommandGrammarId);
    if (!m_pGrammar)
        return fail(SpeechStatus::BadGrammar, "Spoken commands are");
    status = m_pGrammar->LoadCommands(m_host->ShippedFolder(DataKind::Program) / kGrammarFile);
    if (Succeeded(status))
        status = m_pGrammar->DeactivateAllRules();
    // Once a step fails, the remaining ones are skipped, so the status that reaches fail is that
    // of the first failure.
    for (const int rule : kRulesActiveAtStart)
        if (Succeeded(status))
            status = m_pGrammar->SetRuleState(rule, true);
    for (const int rule : kRulesInactiveAtStart)
        if (Succeeded(status))
            status = m_pGrammar->SetRuleState(rule, false);
    if (!Succeeded(status))
        return fail(status, "Spoken commands are");
    return status;
}

bool COru4App::Speak(const std::string& text, bool purge)
{
    return m_bSpeak && m_pVoice && m_pVoice->Speak(text, purge);
}

bool COru4App::SpeakResString(int id, bool purge)
{
    const std::string text = m_host ? m_host->Text(id) : std::string();
    if (text.empty())
        return false;
    return Speak(text, purge);
}

void COru4App::ShutdownSpeech()
{
    // Also runs on a half-built set, since InitSpeech calls it from several points. The
    // notification is removed before the context is let go, so the context no longer holds the
    // callback to the main window.
    m_pGrammar.reset();
    if (m_pRecoContext)
        m_pRecoContext->SetNotify(nullptr);
    m_pRecoContext.reset();
    m_pRecognizer.reset();
    m_pVoice.reset();
}

} // namespace corvantia
