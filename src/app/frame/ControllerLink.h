#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class Prompts;

/// The link to the multi-head machine controller program, which loads and queues designs on the machines.
class CTavorOSLink {
public:
    virtual ~CTavorOSLink() = default;

    /// Looks for the controller's window, starting the program first when asked; true when it is there.
    virtual bool FindController(bool start) = 0;
    virtual void PostDocPoll() = 0;
    virtual void PostAdvancedModeRequest() = 0;
    /// Sends a design for loading, after the template mode; only while the controller has answered.
    virtual void SendLoad(const std::string& path, int templateMode) = 0;
    /// Sends a design for queuing; only while the controller has answered.
    virtual void SendQueue(const std::string& path) = 0;
    virtual void PostCompleteQueueing() = 0;

    /// Set by the controller's acknowledgement, cleared by its refusal.
    bool m_bAnswered = false;
};

/// The link on a system where the controller program is not installed: it never finds the program, so nothing
/// is ever posted or sent.
class AbsentControllerLink final : public CTavorOSLink {
public:
    bool FindController(bool) override { return false; }
    void PostDocPoll() override { }
    void PostAdvancedModeRequest() override { }
    void SendLoad(const std::string&, int) override { }
    void SendQueue(const std::string&) override { }
    void PostCompleteQueueing() override { }
};

/// The main window's side of the conversation with the controller: the requests waiting for its answer, the
/// seconds left to wait, and the file name it spells out one character at a time.
class CControllerConversation {
public:
    /// Seconds to wait for the controller's answer before asking the user.
    static constexpr int kReplyWaitSeconds = 15;

    explicit CControllerConversation(CTavorOSLink* link) : m_pLink(link) { }

    /// The link found or started the controller for a request: the answer is awaited.
    void ArmReplyWait() { m_nReplyWait = kReplyWaitSeconds; }
    int ReplyWait() const { return m_nReplyWait; }

    /// The timer's second step: counts the wait down, asks whether to go on waiting when it runs out, and polls.
    void SecondStep(Prompts& prompts);

    /// The timer's five-second step: asks a present controller for advanced mode.
    void PollStep();

    /// One character of a file name from the controller; 0 ends the name, which is then to be opened.
    std::optional<std::string> OnRemoteOpen(char16_t character);
    void OnFlushName() { m_strRemoteName.clear(); }

    /// The controller is ready: the queued designs go first; a waiting load only when nothing was queued.
    void OnDocAck();
    void OnDocNack();

    /// Requests that the machine commands leave for the controller's answer.
    void QueueLoad(const std::string& path, int templateMode);
    void QueueFiles(const std::vector<std::string>& paths);

    bool LoadPending() const { return m_bLoadPending; }
    bool QueuePending() const { return m_bQueuePending; }

private:
    CTavorOSLink* m_pLink;
    int m_nReplyWait = 0;
    std::u16string m_strRemoteName;
    std::string m_strPendingLoad;
    int m_nTemplateMode = 0;
    bool m_bLoadPending = false;
    bool m_bQueuePending = false;
    std::vector<std::string> m_queuedFiles;
};

} // namespace corvantia
