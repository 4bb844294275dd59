#pragma once

#include "app/speech/SpeechEngine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace corvantia {

/// Sound for the recogniser: 16-bit mono samples at 16 kHz.
class SpeechAudioSource {
public:
    static constexpr int kSampleRate = 16000;

    virtual ~SpeechAudioSource() = default;
    /// Samples into `samples`, at most `count`: how many came, 0 while none are there yet, -1 once the sound has
    /// ended.
    virtual int Read(std::int16_t* samples, int count) = 0;
};

using SpeechAudioOpener = std::function<std::unique_ptr<SpeechAudioSource>(SpeechStatus&)>;

/// The user's microphone through the sound server; null, with NoAudio, when none answers.
std::unique_ptr<SpeechAudioSource> OpenMicrophone(SpeechStatus& status);

/// The sound of a WAVE file of 16-bit mono samples at 16 kHz, between half a second of silence before it and a
/// second after it, so that the recogniser hears its phrases begin and end; with `realTime` the samples come no faster
/// than they would be spoken. Null, with NoAudio, for a file that cannot be read or has another form.
std::unique_ptr<SpeechAudioSource> OpenWaveFile(const std::filesystem::path& file, bool realTime, SpeechStatus& status);

/// Whether the program was built with the recogniser and its acoustic model and dictionary are installed.
bool SpeechRecognizerInstalled();

/// A recognition context over the recogniser's decoder, listening to the sound that `openAudio` gives while a
/// grammar has an active rule. `shared` tells whether it stands for the desktop's shared recogniser (the
/// microphone). Null with the reason when the decoder or its model cannot be had.
std::unique_ptr<ISpeechRecoContext> CreateSphinxContext(SpeechAudioOpener openAudio, bool shared, SpeechStatus& status);

} // namespace corvantia
