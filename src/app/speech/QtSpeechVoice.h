#pragma once

#include "app/speech/SpeechEngine.h"

#include <memory>

namespace corvantia {

/// The desktop's text-to-speech voice through Qt; null, with NoEngine, when no speech engine or no voice is
/// installed.
std::unique_ptr<ISpeechVoice> CreateQtVoice(SpeechStatus& status);

} // namespace corvantia
