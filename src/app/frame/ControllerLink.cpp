#include "app/frame/ControllerLink.h"

#include "app/frame/ControllerLines.h"
#include "app/frame/PeerSocket.h"

#include "app/shell/ShellTexts.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace corvantia {

namespace {

constexpr char kSocketName[] = "varno-tavoros";
constexpr char kProgramName[] = "Tavor";
constexpr int kConnectWaitMs = 100;
constexpr int kStartWaitMs = 8000;
constexpr int kStartPollMs = 150;
constexpr const char* kCannotStartText = "Tavor OS could not be started from %s";

std::optional<std::string> StartOnItsOwn(const std::filesystem::path& program)
{
    if (program.empty())
        return std::generic_category().message(ENOENT);
    QProcess process;
    process.setProgram(QString::fromStdString(program.string()));
    if (process.startDetached())
        return std::nullopt;
    return process.errorString().toStdString();
}

} // namespace

ControllerPlace ControllerPlace::ForCurrentUser(const std::string& installFolder)
{
    return {RuntimeFolder() / kSocketName, installFolder};
}

std::filesystem::path ControllerPlace::ProgramPath() const
{
    if (!installFolder.empty())
        return installFolder / kProgramName;
    return QStandardPaths::findExecutable(kProgramName).toStdString();
}

CTavorOSLink::CTavorOSLink(ControllerPlace place)
    : startProgram(StartOnItsOwn), awaitStartedController([this] { return PollForStartedController(); }),
      m_place(std::move(place))
{
}

CTavorOSLink::~CTavorOSLink() = default;

bool CTavorOSLink::HasController() const
{
    return m_controller && m_controller->state() == QLocalSocket::ConnectedState;
}

bool CTavorOSLink::Attach()
{
    if (HasController())
        return true;
    std::unique_ptr<QLocalSocket> socket = ConnectToOwnProgram(m_place.socket, kConnectWaitMs);
    if (!socket) {
        m_controller.reset();
        return false;
    }
    QObject::connect(socket.get(), &QLocalSocket::readyRead, socket.get(), [this] { ReadLines(); });
    m_controller = std::move(socket);
    m_incoming.clear();
    return true;
}

void CTavorOSLink::Connect(bool start)
{
    if (Attach()) {
        if (start && armCountdown)
            armCountdown();
        return;
    }
    if (!start)
        return;
    const std::filesystem::path program = m_place.ProgramPath();
    if (const std::optional<std::string> reason = startProgram(program)) {
        // Nothing was started, so nothing can answer: the user hears why at once rather than after the wait.
        const std::string where = program.empty() ? std::string(kProgramName) : program.string();
        CurrentPrompts().Tell(FilledText(kCannotStartText, where) + ": " + *reason + ".", PromptIcon::Error);
        return;
    }
    if (awaitStartedController())
        Post(ControllerMessage::kNoLoad, 0);
    if (armCountdown)
        armCountdown();
}

bool CTavorOSLink::PollForStartedController()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kStartWaitMs) {
        if (Attach())
            return true;
        QThread::msleep(kStartPollMs);
    }
    return false;
}

void CTavorOSLink::Post(const char* name, std::uint32_t lParam)
{
    if (!HasController())
        return;
    const std::string line = std::string(name) + " " + std::to_string(lParam) + "\n";
    m_controller->write(line.data(), static_cast<qint64>(line.size()));
    m_controller->flush();
}

void CTavorOSLink::SendPath(const char* message, const std::string& path)
{
    const std::u16string text = QString::fromStdString(path).toStdU16String();
    for (std::size_t i = 0; i < text.size(); ++i)
        Post(message, (static_cast<std::uint32_t>(i & 0xFFFF) << 16) | text[i]);
    Post(message, static_cast<std::uint32_t>(text.size() & 0xFFFF) << 16);
}

void CTavorOSLink::LoadDesign(const std::string& path)
{
    if (!HasController() || !m_bReady)
        return;
    Post(ControllerMessage::kTemplateMode, static_cast<std::uint32_t>(m_nTemplateMode));
    SendPath(ControllerMessage::kLoad, path);
    m_nTemplateMode = 0;
}

void CTavorOSLink::QueueDesign(const std::string& path)
{
    if (!HasController() || !m_bReady)
        return;
    SendPath(ControllerMessage::kQueue, path);
    m_nTemplateMode = 0;
}

void CTavorOSLink::CompleteQueuing()
{
    Post(ControllerMessage::kCompleteQueuing, 0);
}

void CTavorOSLink::PollDocument()
{
    Post(ControllerMessage::kDocPoll, 0);
}

void CTavorOSLink::RequestAdvancedMode()
{
    Post(ControllerMessage::kAdvancedModeRequest, 0);
}

void CTavorOSLink::ReadLines()
{
    if (!m_controller)
        return;
    m_incoming += m_controller->readAll().toStdString();
    for (const ControllerLine& line : TakeControllerLines(m_incoming)) {
        if (onMessage)
            onMessage(line.name, line.lParam);
        if (!m_controller)
            return;
    }
}

CControllerConversation::CControllerConversation(CTavorOSLink* link) : m_pLink(link)
{
    if (!m_pLink)
        return;
    m_pLink->armCountdown = [this] { ArmReplyWait(); };
    m_pLink->onMessage = [this](const std::string& name, std::uint32_t lParam) { OnMessage(name, lParam); };
}

void CControllerConversation::SecondStep(Prompts& prompts)
{
    if (m_pLink && m_nReplyWait >= 1) {
        const bool lastSecond = m_nReplyWait == 1;
        --m_nReplyWait;
        if (lastSecond) {
            const PromptMessage question{
                LookupText(IDS_CONTROLLER_NOT_RESPONDING), PromptButtons::YesNo, PromptIcon::Question, 0, {}};
            if (prompts.Ask(question) == PromptAnswer::Yes)
                m_nReplyWait = kReplyWaitSeconds;
        }
        m_pLink->PollDocument();
    }
    if (m_nReplyWait < 1)
        m_nReplyWait = 0;
}

void CControllerConversation::PollStep()
{
    if (!m_pLink)
        return;
    m_pLink->Connect(false);
    if (m_pLink->HasController())
        m_pLink->RequestAdvancedMode();
    else
        m_bAdvancedMode = true;
}

void CControllerConversation::OnMessage(const std::string& name, std::uint32_t lParam)
{
    using namespace ControllerMessage;
    if (name == kFlushName) {
        OnFlushName();
    } else if (name == kRemoteOpen) {
        if (const std::optional<std::string> path = OnRemoteOpen(static_cast<char16_t>(lParam & 0xFFFF));
            path && openDocument)
            openDocument(*path);
    } else if (name == kDocAck) {
        OnDocAck();
    } else if (name == kDocNack) {
        OnDocNack();
    } else if (name == kAdvancedModeAck) {
        m_bAdvancedMode = true;
    } else if (name == kAdvancedModeNack) {
        m_bAdvancedMode = false;
    }
}

std::optional<std::string> CControllerConversation::OnRemoteOpen(char16_t character)
{
    if (character != 0) {
        m_strRemoteName.push_back(character);
        return std::nullopt;
    }
    // The name stays: the next one must be preceded by a flush.
    return QString::fromStdU16String(m_strRemoteName).toStdString();
}

void CControllerConversation::OnDocAck()
{
    m_nReplyWait = 0;
    if (!m_pLink)
        return;
    m_pLink->m_bReady = true;
    if (m_bQueuePending) {
        for (const std::string& path : m_queuedFiles)
            m_pLink->QueueDesign(path);
        m_bQueuePending = false;
        m_pLink->CompleteQueuing();
        m_queuedFiles.clear();
    } else if (m_bLoadPending) {
        m_pLink->LoadDesign(m_strPendingLoad);
        m_bLoadPending = false;
        m_strPendingLoad.clear();
    }
}

void CControllerConversation::OnDocNack()
{
    if (m_pLink)
        m_pLink->m_bReady = false;
}

void CControllerConversation::QueueLoad(const std::string& path)
{
    m_strPendingLoad = path;
    m_bLoadPending = true;
}

void CControllerConversation::QueueFiles(const std::vector<std::string>& paths)
{
    m_queuedFiles.insert(m_queuedFiles.end(), paths.begin(), paths.end());
    m_bQueuePending = true;
}

} // namespace corvantia
