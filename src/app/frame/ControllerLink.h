#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLocalSocket;

namespace corvantia {

class Prompts;

/// The messages between the program and the multi-head machine controller. Each travels as one line
/// "name lParam" over the controller's socket.
namespace ControllerMessage {
inline constexpr char kTemplateMode[] = "UWM_QEL_REMOTE_TEMPLATEMODE";
inline constexpr char kLoad[] = "UWM_QEL_REMOTE_LOAD";
inline constexpr char kQueue[] = "UWM_QEL_REMOTE_QUEUE";
inline constexpr char kCompleteQueuing[] = "UWM_QEL_REMOTE_COMPLETE_QUEING";
inline constexpr char kDocPoll[] = "UWM_QEL_REMOTE_DOC_POLL";
inline constexpr char kAdvancedModeRequest[] = "UWM_QEL_REMOTE_ADVMODE_REQ";
inline constexpr char kNoLoad[] = "UWM_QEL_REMOTE_NOLOAD";
inline constexpr char kFlushName[] = "UWM_KV_FLUSH_NAME";
inline constexpr char kRemoteOpen[] = "UWM_KV_REMOTE_OPEN";
inline constexpr char kDocAck[] = "UWM_KV_REMOTE_DOC_ACK";
inline constexpr char kDocNack[] = "UWM_KV_REMOTE_DOC_NACK";
inline constexpr char kAdvancedModeAck[] = "UWM_KV_REMOTE_ADVMODE_ACK";
inline constexpr char kAdvancedModeNack[] = "UWM_KV_REMOTE_ADVMODE_NACK";
} // namespace ControllerMessage

/// Where the controller listens and how it is started.
struct ControllerPlace {
    /// The controller's socket; a controller that listens there is the running one.
    std::filesystem::path socket;
    /// The folder the controller was installed in (the setting "Path"), or empty to look the program up on PATH.
    std::filesystem::path installFolder;

    /// The socket in the user's runtime folder and the folder of the settings.
    static ControllerPlace ForCurrentUser(const std::string& installFolder);
    std::filesystem::path ProgramPath() const;
};

/// The link to the multi-head machine controller program, which loads and queues designs on the machines. It
/// finds the running controller by its socket, starts the program when asked, and hands it design paths one
/// character per message. A controller run by another user is not talked to.
class CTavorOSLink {
public:
    using MessageHandler = std::function<void(const std::string& name, std::uint32_t lParam)>;
    /// Starts the controller program and lets it run on its own; answers the system's reason when it could not
    /// be started.
    using ProgramStarter = std::function<std::optional<std::string>(const std::filesystem::path& program)>;

    explicit CTavorOSLink(ControllerPlace place);
    ~CTavorOSLink();
    CTavorOSLink(const CTavorOSLink&) = delete;
    CTavorOSLink& operator=(const CTavorOSLink&) = delete;

    /// Finds the controller and, with start, starts it when it is not running and raises it; a start waits up to
    /// 8 seconds for it to listen. Both arm the reply wait when starting is asked. A program that could not be
    /// started at all is told at once, with the system's reason, and neither waited for nor its answer awaited.
    void Connect(bool start);
    /// Sends the path for loading after the template mode, only while the controller has answered.
    void LoadDesign(const std::string& path);
    /// Sends the path for queuing, only while the controller has answered.
    void QueueDesign(const std::string& path);
    void CompleteQueuing();
    void PollDocument();
    void RequestAdvancedMode();
    bool HasController() const;
    void SetInstallFolder(std::filesystem::path folder) { m_place.installFolder = std::move(folder); }

    /// 0 for "Load Design", 1 for "Load Design Template"; back to 0 after every load or queue that sends.
    int m_nTemplateMode = 0;
    /// The controller has answered the poll.
    bool m_bReady = false;

    /// Told of every message the controller sends.
    MessageHandler onMessage;
    /// Arms the frame's wait for the controller's answer.
    std::function<void()> armCountdown;
    /// How the program is started; by default as a process of its own.
    ProgramStarter startProgram;
    /// Waits for a controller just started to listen, and answers whether it does; by default it looks for it
    /// every 150 ms for up to 8 seconds.
    std::function<bool()> awaitStartedController;

private:
    bool Attach();
    bool PollForStartedController();
    void Post(const char* name, std::uint32_t lParam);
    void SendPath(const char* message, const std::string& path);
    void ReadLines();

    ControllerPlace m_place;
    std::unique_ptr<QLocalSocket> m_controller;
    std::string m_incoming;
};

/// The main window's side of the conversation with the controller: the requests waiting for its answer, the
/// seconds left to wait, the file name it spells out one character at a time, and the advanced mode it allows.
class CControllerConversation {
public:
    /// Seconds to wait for the controller's answer before asking the user.
    static constexpr int kReplyWaitSeconds = 15;

    explicit CControllerConversation(CTavorOSLink* link);

    CTavorOSLink* Link() const { return m_pLink; }

    /// The link found or started the controller for a request: the answer is awaited.
    void ArmReplyWait() { m_nReplyWait = kReplyWaitSeconds; }
    int ReplyWait() const { return m_nReplyWait; }

    /// The timer's second step: counts the wait down, asks whether to go on waiting when it runs out, and polls.
    void SecondStep(Prompts& prompts);

    /// The timer's five-second step: asks a present controller for advanced mode; without one it is allowed.
    void PollStep();
    bool AdvancedMode() const { return m_bAdvancedMode; }

    /// A message of the controller.
    void OnMessage(const std::string& name, std::uint32_t lParam);
    /// One character of a file name from the controller; 0 ends the name, which is then to be opened.
    std::optional<std::string> OnRemoteOpen(char16_t character);
    void OnFlushName() { m_strRemoteName.clear(); }

    /// The controller is ready: the queued designs go first; a waiting load only when nothing was queued.
    void OnDocAck();
    void OnDocNack();

    /// Requests that the machine commands leave for the controller's answer; a new load replaces a waiting one.
    void QueueLoad(const std::string& path);
    void QueueFiles(const std::vector<std::string>& paths);

    bool LoadPending() const { return m_bLoadPending; }
    bool QueuePending() const { return m_bQueuePending; }

    /// Opens a design the controller named.
    std::function<void(const std::string& path)> openDocument;

private:
    CTavorOSLink* m_pLink;
    int m_nReplyWait = 0;
    std::u16string m_strRemoteName;
    std::string m_strPendingLoad;
    bool m_bLoadPending = false;
    bool m_bQueuePending = false;
    bool m_bAdvancedMode = false;
    std::vector<std::string> m_queuedFiles;
};

} // namespace corvantia
