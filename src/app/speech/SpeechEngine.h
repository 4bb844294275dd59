#pragma once

#include "app/speech/CommandGrammar.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace corvantia {

/// What a speech object answers: 0 for success, a positive value for a success with a reservation, a negative
/// value for a failure.
enum class SpeechStatus : int {
    Ok = 0,
    /// The recognizer works, but only for this program: not the one the desktop shares.
    NotShared = 1,
    /// No speech engine is installed, or it has no voice.
    NoEngine = -1,
    /// The recogniser's acoustic model or dictionary cannot be read.
    NoModel = -2,
    /// No sound comes in: there is no microphone, or the sound server does not answer.
    NoAudio = -3,
    /// The command grammar is missing or not well formed.
    BadGrammar = -4,
};

constexpr bool Succeeded(SpeechStatus status)
{
    return static_cast<int>(status) >= 0;
}

/// The words of the status for the user.
std::string SpeechStatusText(SpeechStatus status);

/// A text-to-speech voice.
class ISpeechVoice {
public:
    virtual ~ISpeechVoice() = default;
    /// Speaks the text without waiting for it; with `purge`, what is still queued or being spoken is dropped first.
    /// False when the voice did not take the text.
    virtual bool Speak(const std::string& text, bool purge) = 0;
};

/// The recogniser behind a recognition context.
class ISpeechRecognizer {
public:
    virtual ~ISpeechRecognizer() = default;
    /// Whether it is the desktop's shared recogniser, which listens to the user's microphone.
    virtual bool IsShared() const = 0;
};

/// A command grammar loaded into a recognition context, whose top-level rules are switched on and off by number.
class ISpeechGrammar {
public:
    virtual ~ISpeechGrammar() = default;
    /// Reads the grammar from a file, to be recognised while its rules are active.
    virtual SpeechStatus LoadCommands(const std::filesystem::path& file) = 0;
    virtual SpeechStatus SetRuleState(int rule, bool active) = 0;
    virtual SpeechStatus DeactivateAllRules() = 0;
    virtual bool IsRuleActive(int rule) const = 0;
};

/// One event of a recognition context.
struct SpeechEvent {
    enum class Kind { Recognition, Other };
    Kind kind = Kind::Recognition;
    SpokenPhrase phrase;
};

/// A recognition context: listens through its recogniser for its grammars' active rules and queues the phrases it
/// recognised, which are its only events. The notification may come on any thread; events are taken on the
/// caller's.
class ISpeechRecoContext {
public:
    virtual ~ISpeechRecoContext() = default;
    virtual std::shared_ptr<ISpeechRecognizer> GetRecognizer() = 0;
    /// Called, on the context's own thread, whenever an event of interest is queued; null turns that off.
    virtual void SetNotify(std::function<void()> notify) = 0;
    virtual std::unique_ptr<ISpeechGrammar> CreateGrammar(std::uint64_t id) = 0;
    /// The oldest queued event, or none.
    virtual std::optional<SpeechEvent> GetEvent() = 0;
};

/// Where the program gets its speech objects; the platform's by default, others in tests.
struct SpeechEngines {
    std::function<std::unique_ptr<ISpeechVoice>(SpeechStatus&)> createVoice;
    std::function<std::unique_ptr<ISpeechRecoContext>(SpeechStatus&)> createSharedContext;
};

/// The desktop's speech output and the recogniser that listens to the microphone, as far as the program was
/// built with them.
SpeechEngines PlatformSpeechEngines();

} // namespace corvantia
