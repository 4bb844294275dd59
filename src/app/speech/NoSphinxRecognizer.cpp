// Built in place of the recogniser where the program is built without it: listening is then not available.
#include "app/speech/SphinxRecognizer.h"

namespace corvantia {

std::unique_ptr<SpeechAudioSource> OpenMicrophone(SpeechStatus& status)
{
    status = SpeechStatus::NoEngine;
    return nullptr;
}

bool SpeechRecognizerInstalled()
{
    return false;
}

std::unique_ptr<ISpeechRecoContext> CreateSphinxContext(SpeechAudioOpener, bool, SpeechStatus& status)
{
    status = SpeechStatus::NoEngine;
    return nullptr;
}

} // namespace corvantia
