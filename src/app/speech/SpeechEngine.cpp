/*
 * Turns a speech status into a phrase for the user and bundles the platform's voice and recogniser
 * factories into one table. Building the table opens no device; that happens when one of its
 * functions is called.
 */
#include "app/speech/SpeechEngine.h"

#include "app/speech/QtSpeechVoice.h"
#include "app/speech/SphinxRecognizer.h"

namespace corvantia {

std::string SpeechStatusText(SpeechStatus status)
{
    switch (status) {
    case SpeechStatus::Ok:
        return "ready";
    case SpeechStatus::NotShared:
        return "the recognizer is not the desktop's shared one";
    case SpeechStatus::NoEngine:
        return "no speech engine is installed";
    case SpeechStatus::NoModel:
        return "the speech recognizer's English model is not installed";
    case SpeechStatus::NoAudio:
        return "no microphone answers";
    case SpeechStatus::BadGrammar:
        return "the spoken command list cannot be read";
    }
    // Reached only by a number that is none of the enumerators.
    return "unknown failure";
}

SpeechEngines PlatformSpeechEngines()
{
    return SpeechEngines{
        [](SpeechStatus& status) { return CreateQtVoice(status); },
        [](SpeechStatus& status) { return CreateSphinxContext(OpenMicrophone, true, status); },
    };
}

} // namespace corvantia
