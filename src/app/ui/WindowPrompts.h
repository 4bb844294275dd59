#pragma once

#include "platform/host/Prompts.h"

#include <memory>

class QWidget;

namespace corvantia {

class CLongProcessDlg;

/// The prompts of the program window: message boxes, a choice list, the progress window, the wait cursor and
/// the beep, all owned by a parent window (or none before the main window exists).
class WindowPrompts final : public Prompts {
public:
    explicit WindowPrompts(QWidget* parent = nullptr);
    ~WindowPrompts() override;

    void SetParent(QWidget* parent) { m_parent = parent; }

    PromptAnswer Ask(const PromptMessage& message) override;
    /// The message box with the check box under its text.
    PromptAnswer AskWithOption(const PromptMessage& message, const std::string& option, bool& checked) override;
    int Choose(const std::string& question, const std::vector<std::string>& options, int defaultIndex) override;
    void BeginProgress(const std::string& title) override;
    bool Progress(long long done, long long total) override;
    void EndProgress() override;
    void SetProgressStatus(const std::string& text) override;
    void BeginWait() override;
    void EndWait() override;
    /// The program has no sound player of its own: its sounds and tones come out as the desktop's beep.
    void Beep() override;

private:
    /// The check box that the message being asked shows.
    struct Option {
        const std::string& text;
        bool* checked;
    };

    QWidget* m_parent;
    const Option* m_option = nullptr;
    std::unique_ptr<CLongProcessDlg> m_progress;
    int m_waits = 0;
};

} // namespace corvantia
