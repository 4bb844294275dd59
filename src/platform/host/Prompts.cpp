/*
 * Decides which prompts answer the engine, and implements the ones that work without a user.
 * CurrentPrompts looks first at the calling thread's own pointer, then at the one installed for
 * the whole program, and falls back to a shared RecordingPrompts. That class answers at once from
 * the defaults in the request and stores what it was asked. One mutex guards all its state, since
 * several threads may reach the same object.
 */
#include "platform/host/Prompts.h"

#include <atomic>

namespace corvantia {

namespace {

std::atomic<Prompts*> g_prompts{nullptr};
// Each thread has its own copy, null at first, so an override on a worker does not affect other
// threads.
thread_local Prompts* t_threadPrompts = nullptr;

Prompts& DefaultPrompts()
{
    // Built on first use, which the language makes safe between threads, and then shared by all
    // callers.
    static RecordingPrompts prompts;
    return prompts;
}

// The order within each array gives defaultButton its meaning: index 1 of kYesNoCancel is No.
constexpr PromptAnswer kOk[] = {PromptAnswer::Ok};
constexpr PromptAnswer kOkCancel[] = {PromptAnswer::Ok, PromptAnswer::Cancel};
constexpr PromptAnswer kYesNo[] = {PromptAnswer::Yes, PromptAnswer::No};
constexpr PromptAnswer kYesNoCancel[] = {PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel};
constexpr PromptAnswer kRetryCancel[] = {PromptAnswer::Retry, PromptAnswer::Cancel};
constexpr PromptAnswer kAbortRetryIgnore[] = {PromptAnswer::Abort, PromptAnswer::Retry, PromptAnswer::Ignore};

template <std::size_t N> PromptAnswer Pick(const PromptAnswer (&answers)[N], int index)
{
    // An index outside the set falls back to the first button: 2 gives Cancel for YesNoCancel but
    // Ok for OkCancel.
    return answers[index >= 0 && static_cast<std::size_t>(index) < N ? index : 0];
}

} // namespace

PromptAnswer DefaultAnswer(const PromptMessage& message)
{
    switch (message.buttons) {
    case PromptButtons::Ok:
        return Pick(kOk, message.defaultButton);
    case PromptButtons::OkCancel:
        return Pick(kOkCancel, message.defaultButton);
    case PromptButtons::YesNo:
        return Pick(kYesNo, message.defaultButton);
    case PromptButtons::YesNoCancel:
        return Pick(kYesNoCancel, message.defaultButton);
    case PromptButtons::RetryCancel:
        return Pick(kRetryCancel, message.defaultButton);
    case PromptButtons::AbortRetryIgnore:
        return Pick(kAbortRetryIgnore, message.defaultButton);
    }
    return PromptAnswer::Ok;
}

PromptAnswer RecordingPrompts::Ask(const PromptMessage& message)
{
    std::lock_guard lock(m_mutex);
    m_messages.push_back(message);
    return DefaultAnswer(message);
}

int RecordingPrompts::Choose(const std::string& question, const std::vector<std::string>& options, int defaultIndex)
{
    std::lock_guard lock(m_mutex);
    // Stored before the options are checked, so a choice with no options is recorded too. The
    // options themselves are not kept.
    m_messages.push_back(PromptMessage{question, PromptButtons::OkCancel, PromptIcon::Question, 0, {}});
    if (options.empty())
        return -1;
    return defaultIndex >= 0 && static_cast<std::size_t>(defaultIndex) < options.size() ? defaultIndex : 0;
}

void RecordingPrompts::BeginProgress(const std::string& title)
{
    std::lock_guard lock(m_mutex);
    m_inProgress = true;
}

bool RecordingPrompts::Progress(long long done, long long total)
{
    // Never asks to cancel; it touches no members and so needs no lock.
    return true;
}

void RecordingPrompts::EndProgress()
{
    std::lock_guard lock(m_mutex);
    m_inProgress = false;
}

void RecordingPrompts::BeginWait()
{
    std::lock_guard lock(m_mutex);
    // A count rather than a flag, so that waits can nest; each BeginWait needs its EndWait.
    ++m_waits;
}

void RecordingPrompts::EndWait()
{
    std::lock_guard lock(m_mutex);
    --m_waits;
}

void RecordingPrompts::Beep()
{
    std::lock_guard lock(m_mutex);
    ++m_beeps;
}

bool RecordingPrompts::PlaySound(PromptSound sound)
{
    std::lock_guard lock(m_mutex);
    // Recorded whether or not it plays; when the result is false, PlaySoundOrTone goes on to
    // record a tone as well.
    m_sounds.push_back(sound);
    return m_bSoundsPlay;
}

void RecordingPrompts::Tone(int hertz, int)
{
    std::lock_guard lock(m_mutex);
    m_tones.push_back(hertz);
}

std::vector<PromptSound> RecordingPrompts::Sounds() const
{
    std::lock_guard lock(m_mutex);
    // The copy is made while the lock is held, so the caller can read it as other threads add
    // more.
    return m_sounds;
}

std::vector<int> RecordingPrompts::Tones() const
{
    std::lock_guard lock(m_mutex);
    return m_tones;
}

void RecordingPrompts::SetSoundsPlay(bool play)
{
    std::lock_guard lock(m_mutex);
    m_bSoundsPlay = play;
}

std::vector<PromptMessage> RecordingPrompts::Messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

int RecordingPrompts::BeepCount() const
{
    std::lock_guard lock(m_mutex);
    return m_beeps;
}

int RecordingPrompts::WaitDepth() const
{
    std::lock_guard lock(m_mutex);
    return m_waits;
}

bool RecordingPrompts::InProgress() const
{
    std::lock_guard lock(m_mutex);
    return m_inProgress;
}

void RecordingPrompts::Clear()
{
    std::lock_guard lock(m_mutex);
    // Empties the records only. The wait count and progress flag belong to work that may still be
    // running, and the sound setting also stays.
    m_messages.clear();
    m_beeps = 0;
    m_sounds.clear();
    m_tones.clear();
}

Prompts& CurrentPrompts()
{
    if (t_threadPrompts)
        return *t_threadPrompts;
    // Acquire pairs with the release in SetCurrentPrompts, so a thread that sees the pointer also
    // sees the object set up before it was installed.
    Prompts* prompts = g_prompts.load(std::memory_order_acquire);
    return prompts ? *prompts : DefaultPrompts();
}

void SetCurrentPrompts(Prompts* prompts)
{
    g_prompts.store(prompts, std::memory_order_release);
}

// Remembers the earlier override so that scopes can nest. They must end in reverse order, on the
// thread that made them, because the destructor writes that thread's pointer.
ThreadPromptsScope::ThreadPromptsScope(Prompts& prompts) : m_previous(t_threadPrompts)
{
    t_threadPrompts = &prompts;
}

ThreadPromptsScope::~ThreadPromptsScope()
{
    t_threadPrompts = m_previous;
}

} // namespace corvantia
