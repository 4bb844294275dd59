#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace corvantia {

/// The buttons that a message offers.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

/// How a message presents itself.
enum class PromptIcon { None, Information, Warning, Error, Question };

/// The short sounds of digitizing: a press of the left button (also the start of an input), of the right button,
/// a point given in an object's own input loop, and a point of another kind put into an outline.
enum class PromptSound { LeftPress = 313, RightPress = 314, Point = 315, OtherPoint = 317 };

/// The user's answer to a message.
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

/// One message or question for the user.
struct PromptMessage {
    std::string text;
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::None;
    /// Which button is the default, counted from the first button of the set (0, 1 or 2).
    int defaultButton = 0;
    std::string title;
};

/// The answer that a message gives when the user takes its default button.
PromptAnswer DefaultAnswer(const PromptMessage& message);

/// Everything the engine asks of the user while it works: messages and questions, a choice among options in the
/// middle of a task, progress with a cancel button, the wait cursor and the warning beep. The program window
/// implements it with dialogs; RecordingPrompts is the default without a window.
class Prompts {
public:
    virtual ~Prompts() = default;

    /// Shows a message and returns the user's answer.
    virtual PromptAnswer Ask(const PromptMessage& message) = 0;

    /// Shows a message with a check box of the given text, such as "Don't show me this message again", which
    /// starts as `checked` and leaves its state there. Without a window the message is asked as Ask asks it and
    /// `checked` stays as it was.
    virtual PromptAnswer AskWithOption(const PromptMessage& message, const std::string& option, bool& checked)
    {
        (void)option, (void)checked;
        return Ask(message);
    }

    /// Lets the user pick one of options; returns its index, or -1 when the user cancelled.
    virtual int Choose(const std::string& question, const std::vector<std::string>& options, int defaultIndex) = 0;

    /// A long task starts; it reports its steps until EndProgress.
    virtual void BeginProgress(const std::string& title) = 0;

    /// Reports done of total steps; false when the user asked to cancel.
    virtual bool Progress(long long done, long long total) = 0;

    virtual void EndProgress() = 0;

    /// The line under the progress window's title that says which stage the task is in.
    virtual void SetProgressStatus(const std::string& text) { (void)text; }

    /// The wait cursor, shown while the count of begun waits is positive.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;

    /// The short warning sound for a refused input.
    virtual void Beep() = 0;

    /// Starts one of the program's sounds and returns at once; false when it cannot be played.
    virtual bool PlaySound(PromptSound sound)
    {
        (void)sound;
        return false;
    }

    /// A tone of a pitch and length, for a sound that cannot be played; where tones of a pitch cannot be made,
    /// the warning beep.
    virtual void Tone(int hertz, int milliseconds)
    {
        (void)hertz, (void)milliseconds;
        Beep();
    }

    /// Plays the sound, or the tone in its place when it cannot be played.
    void PlaySoundOrTone(PromptSound sound, int hertz, int milliseconds)
    {
        if (!PlaySound(sound))
            Tone(hertz, milliseconds);
    }

    /// A plain message with an OK button.
    void Tell(const std::string& text, PromptIcon icon = PromptIcon::Information)
    {
        Ask(PromptMessage{text, PromptButtons::Ok, icon, 0, {}});
    }
};

/// Answers every message with its default button and every choice with its default option, never cancels, and
/// keeps what it was asked so that the caller (a tool, a test) can read it afterwards. Any thread may ask.
class RecordingPrompts final : public Prompts {
public:
    PromptAnswer Ask(const PromptMessage& message) override;
    int Choose(const std::string& question, const std::vector<std::string>& options, int defaultIndex) override;
    void BeginProgress(const std::string& title) override;
    bool Progress(long long done, long long total) override;
    void EndProgress() override;
    void BeginWait() override;
    void EndWait() override;
    void Beep() override;
    bool PlaySound(PromptSound sound) override;
    void Tone(int hertz, int milliseconds) override;

    /// Every message and question asked, in order (a choice is kept as a question message).
    std::vector<PromptMessage> Messages() const;
    int BeepCount() const;
    /// The sounds asked for, played or not, and the pitches of the tones made, in order.
    std::vector<PromptSound> Sounds() const;
    std::vector<int> Tones() const;
    /// Whether the sounds asked for can be played (not at first).
    void SetSoundsPlay(bool play);
    int WaitDepth() const;
    bool InProgress() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<PromptMessage> m_messages;
    int m_beeps = 0;
    std::vector<PromptSound> m_sounds;
    std::vector<int> m_tones;
    bool m_bSoundsPlay = false;
    int m_waits = 0;
    bool m_inProgress = false;
};

/// The prompts in force: a RecordingPrompts until a program installs its own.
Prompts& CurrentPrompts();

/// Installs prompts that the caller keeps alive; null brings back the recording default.
void SetCurrentPrompts(Prompts* prompts);

/// While it lives, CurrentPrompts() on the thread that made it answers the given prompts, which the caller keeps
/// alive: work run on a worker thread keeps its messages for the thread that asked for the work.
class ThreadPromptsScope {
public:
    explicit ThreadPromptsScope(Prompts& prompts);
    ~ThreadPromptsScope();
    ThreadPromptsScope(const ThreadPromptsScope&) = delete;
    ThreadPromptsScope& operator=(const ThreadPromptsScope&) = delete;

private:
    Prompts* m_previous;
};

/// Shows the wait cursor for the life of the object.
class WaitCursor {
public:
    WaitCursor() : m_prompts(CurrentPrompts()) { m_prompts.BeginWait(); }
    ~WaitCursor() { m_prompts.EndWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Prompts& m_prompts;
};

} // namespace corvantia
