/*
 * Loads a whole WAVE file into memory and hands its samples out piece by piece as a speech audio
 * source. OpenWaveFile runs ReadWaveSamples first and builds a WaveFileSource only when the format
 * fits, so the source has no error state of its own. The silences are added once, in the
 * constructor; after that Read only moves m_next forward until the end, and hearing the sound
 * again takes a new source.
 */
#include "app/speech/SphinxRecognizer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace corvantia {

namespace {

/// The silence before the file's sound, against which a recogniser hears speech begin, and after it, so that it
/// hears the last phrase end.
constexpr int kLeadingSilenceSamples = SpeechAudioSource::kSampleRate / 2;
constexpr int kTrailingSilenceSamples = SpeechAudioSource::kSampleRate;

std::uint32_t Little32(const unsigned char* bytes)
{
    // Only the top byte needs the cast: from 128 up, shifted by 24, it would not fit in a signed
    // int.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint16_t Little16(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

/// The samples of a RIFF WAVE file of 16-bit PCM, mono, 16 kHz; false for any other file.
bool ReadWaveSamples(const std::filesystem::path& file, std::vector<std::int16_t>& samples)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened yields no bytes and is turned away here by its length.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool formatFits = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint32_t size = Little32(&bytes[pos + 4]);
        const std::size_t body = pos + 8;
        // body is at most bytes.size() here, so the subtraction cannot wrap; a chunk that claims
        // more than is left ends the search.
        if (size > bytes.size() - body)
            return false;
        if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && size >= 16) {
            formatFits = Little16(&bytes[body]) == 1 && Little16(&bytes[body + 2]) == 1
                && Little32(&bytes[body + 4]) == SpeechAudioSource::kSampleRate && Little16(&bytes[body + 14]) == 16;
        } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
            // The samples are judged by the format chunk read so far, so that chunk has to come
            // before the data.
            if (!formatFits)
                return false;
            samples.resize(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(Little16(&bytes[body + 2 * i]));
            return true;
        }
        // Chunk bodies are padded to an even length: one at 20 with 5 bytes puts the next chunk at
        // 26, not 25.
        pos = body + size + (size & 1);
    }
    return false;
}

class WaveFileSource final : public SpeechAudioSource {
public:
    WaveFileSource(std::vector<std::int16_t> samples, bool realTime)
        : m_samples(std::move(samples)), m_realTime(realTime), m_start(std::chrono::steady_clock::now())
    {
        m_samples.insert(m_samples.begin(), kLeadingSilenceSamples, 0);
        m_samples.resize(m_samples.size() + kTrailingSilenceSamples, 0);
    }

    int Read(std::int16_t* samples, int count) override
    {
        if (m_next >= m_samples.size())
            return -1;
        std::size_t available = m_samples.size() - m_next;
        if (m_realTime) {
            const auto elapsed = std::chrono::steady_clock::now() - m_start;
            // Counted from the construction of the source: after 250 ms 4000 samples are due, and
            // with 3200 already given 800 remain. When none are due Read gives 0, not -1, so the
            // caller knows to ask again.
            const auto due = static_cast<std::size_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() * kSampleRate / 1000);
            available = due > m_next ? std::min(available, due - m_next) : 0;
        }
        const std::size_t taken = std::min(available, static_cast<std::size_t>(count));
        std::copy_n(m_samples.begin() + static_cast<std::ptrdiff_t>(m_next), taken, samples);
        m_next += taken;
        return static_cast<int>(taken);
    }

private:
    std::vector<std::int16_t> m_samples;
    std::size_t m_next = 0;
    bool m_realTime;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace

std::unique_ptr<SpeechAudioSource> OpenWaveFile(const std::filesystem::path& file, bool realTime, SpeechStatus& status)
{
    std::vector<std::int16_t> samples;
    if (!ReadWaveSamples(file, samples)) {
        status = SpeechStatus::NoAudio;
        return nullptr;
    }
    status = SpeechStatus::Ok;
    return std::make_unique<WaveFileSource>(std::move(samples), realTime);
}

} // namespace corvantia
