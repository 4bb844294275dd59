#include "app/frame/ControllerLink.h"

#include "app/shell/ShellTexts.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QString>

namespace corvantia {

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
        m_pLink->PostDocPoll();
    }
    if (m_nReplyWait < 1)
        m_nReplyWait = 0;
}

void CControllerConversation::PollStep()
{
    if (m_pLink && m_pLink->FindController(false))
        m_pLink->PostAdvancedModeRequest();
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
    m_pLink->m_bAnswered = true;
    if (m_bQueuePending) {
        for (const std::string& path : m_queuedFiles)
            m_pLink->SendQueue(path);
        m_bQueuePending = false;
        m_pLink->PostCompleteQueueing();
        m_queuedFiles.clear();
    } else if (m_bLoadPending) {
        m_pLink->SendLoad(m_strPendingLoad, m_nTemplateMode);
        m_bLoadPending = false;
        m_strPendingLoad.clear();
    }
}

void CControllerConversation::OnDocNack()
{
    if (m_pLink)
        m_pLink->m_bAnswered = false;
}

void CControllerConversation::QueueLoad(const std::string& path, int templateMode)
{
    m_strPendingLoad = path;
    m_nTemplateMode = templateMode;
    m_bLoadPending = true;
}

void CControllerConversation::QueueFiles(const std::vector<std::string>& paths)
{
    m_queuedFiles.insert(m_queuedFiles.end(), paths.begin(), paths.end());
    m_bQueuePending = true;
}

} // namespace corvantia
