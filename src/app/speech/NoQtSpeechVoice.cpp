// Built in place of the voice where the program is built without Qt's text to speech: speaking is then not
// available.
#include "app/speech/QtSpeechVoice.h"

namespace corvantia {

std::unique_ptr<ISpeechVoice> CreateQtVoice(SpeechStatus& status)
{
    status = SpeechStatus::NoEngine;
    return nullptr;
}

} // namespace corvantia
