/*
 * Listens for spoken commands with PocketSphinx on a thread of its own and queues the phrases that
 * an active rule matches. One shared core owns the decoder, the sound source and the grammar; the
 * context, recogniser and grammar objects are thin handles that keep it alive. Callers change the
 * grammar under a mutex and raise its version. The listening thread compares versions between
 * phrases, rebuilds its search when they differ, and at the end of speech matches the words,
 * queues an event and calls the notification.
 */
#include "app/speech/SphinxRecognizer.h"

#include <pocketsphinx.h>
#include <sphinxbase/ad.h>
#include <sphinxbase/err.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace corvantia {

namespace {

namespace fs = std::filesystem;

/// The recogniser's English acoustic model and its dictionary, as the package installs them.
const fs::path& ModelFolder()
{
    static const fs::path folder = CORVANTIA_SPHINX_MODEL_DIR;
    return folder;
}

fs::path AcousticModel()
{
    return ModelFolder() / "en-us";
}

fs::path Dictionary()
{
    return ModelFolder() / "cmudict-en-us.dict";
}

/// The words of the program's grammar that the dictionary lacks lie beside the grammar, one a line: the word,
/// then its phones.
fs::path ExtraWordsOf(const fs::path& grammarFile)
{
    // For example, "commands.gram" gives "commands.dic" in the same folder.
    fs::path extra = grammarFile;
    return extra.replace_extension(".dic");
}

constexpr int kChunkSamples = 1024;
/// While no sound is there, the listening thread waits this long before it asks again.
constexpr std::chrono::milliseconds kIdleWait{20};

// Owns a device that is already recording, and stops it before closing it.
class Microphone final : public SpeechAudioSource {
public:
    explicit Microphone(ad_rec_t* device) : m_device(device) { }
    ~Microphone() override
    {
        ad_stop_rec(m_device);
        ad_close(m_device);
    }
    int Read(std::int16_t* samples, int count) override
    {
        // A negative result ends the listening loop, while 0 only means that no sound has arrived
        // yet.
        const int32 read = ad_read(m_device, samples, count);
        return read < 0 ? -1 : static_cast<int>(read);
    }

private:
    ad_rec_t* m_device;
};

/// The decoder and the listening thread that one context, its recogniser and its grammars share.
class SphinxCore final {
public:
    SphinxCore(ps_decoder_t* decoder, std::unique_ptr<SpeechAudioSource> audio)
        : m_decoder(decoder), m_audio(std::move(audio))
    {
        // Started in the body, when every member the thread uses has been initialised.
        m_thread = std::thread([this] { Listen(); });
    }
    ~SphinxCore()
    {
        // The flag is set before the wake-up so that a waiting thread sees it on its next pass.
        // The decoder is freed only after the join, because the thread uses it until it returns.
        m_stop = true;
        m_changed.notify_all();
        m_thread.join();
        ps_free(m_decoder);
    }

    void SetNotify(std::function<void()> notify)
    {
        std::lock_guard lock(m_mutex);
        m_notify = std::move(notify);
    }
    std::optional<SpeechEvent> TakeEvent()
    {
        std::lock_guard lock(m_mutex);
        if (m_events.empty())
            return std::nullopt;
        SpeechEvent event = std::move(m_events.front());
        m_events.pop_front();
        return event;
    }

    /// Runs a change of the grammar under the lock; the listening thread takes it up between phrases.
    template <class Change> auto ChangeGrammar(Change&& change)
    {
        // The version is raised before the change runs, but both happen under one lock, so the
        // thread cannot see the new number with the old grammar. The change must not call back
        // into the core, as the mutex is not recursive.
        std::lock_guard lock(m_mutex);
        ++m_grammarVersion;
        m_changed.notify_all();
        return change(m_grammar);
    }
    bool IsRuleActive(int rule) const
    {
        std::lock_guard lock(m_mutex);
        return m_grammar.IsRuleActive(rule);
    }
    /// Words for the dictionary, which the listening thread adds before it next builds its search.
    void AddWords(std::vector<std::pair<std::string, std::string>> words)
    {
        std::lock_guard lock(m_mutex);
        ++m_grammarVersion;
        m_newWords.insert(m_newWords.end(), words.begin(), words.end());
        m_changed.notify_all();
    }

private:
    /// Builds the decoder's search from the active rules; false while none is active.
    bool ApplyGrammar(std::uint64_t& appliedVersion)
    {
        std::string text;
        std::vector<std::pair<std::string, std::string>> words;
        {
            // Version, text, grammar copy and new words are taken in one locked step so that they
            // belong together. The slow decoder calls below run without the lock, and callers need
            // not wait for them.
            std::lock_guard lock(m_mutex);
            appliedVersion = m_grammarVersion;
            text = m_grammar.ActiveGrammarText();
            m_heardGrammar = m_grammar;
            words.swap(m_newWords);
        }
        // Done even when no rule is active: the words have already left m_newWords and would
        // otherwise be lost. The final 0 leaves the current search alone, since a new one is built
        // below.
        for (const auto& [word, phones] : words)
            ps_add_word(m_decoder, word.c_str(), phones.c_str(), 0);
        if (text.empty())
            return false;
        // Searches alternate between two names, so the one in use is never replaced under the decoder.
        const char* name = m_searchName == 0 ? "commands1" : "commands0";
        // The first search is "commands1", because m_searchName starts at 0; it then becomes 1 and
        // the next search is "commands0". The name flips only when both calls succeed.
        if (ps_set_jsgf_string(m_decoder, name, text.c_str()) < 0 || ps_set_search(m_decoder, name) < 0)
            return false;
        m_searchName = 1 - m_searchName;
        return true;
    }

    bool GrammarChangedSince(std::uint64_t version) const
    {
        std::lock_guard lock(m_mutex);
        return m_grammarVersion != version;
    }

    void Listen()
    {
        std::vector<std::int16_t> samples(kChunkSamples);
        // The largest 64-bit value differs from the starting version 0, so the first pass applies
        // the grammar even if nobody has changed it.
        std::uint64_t applied = ~std::uint64_t{0};
        bool searching = false;
        bool inUtterance = false;
        bool heardSpeech = false;
        while (!m_stop) {
            // Once speech has been heard, a change waits until the phrase ends, so m_heardGrammar
            // still fits the search that hears it.
            if (!heardSpeech && GrammarChangedSince(applied)) {
                // An utterance that has held only silence so far is closed first, as the search is
                // not to be swapped inside one.
                if (inUtterance)
                    ps_end_utt(m_decoder);
                inUtterance = false;
                searching = ApplyGrammar(applied);
            }
            // Sound is read even while no rule is active, so that old sound does not pile up and
            // get recognised after a rule is switched on.
            const int read = m_audio->Read(samples.data(), kChunkSamples);
            if (read < 0)
                break;
            if (read == 0) {
                std::unique_lock lock(m_mutex);
                // The wait gives up the lock. A grammar change or the destructor can end it early,
                // and a spurious wake-up merely causes another read.
                m_changed.wait_for(lock, kIdleWait);
                continue;
            }
            if (!searching)
                continue; // no rule is active: the sound is not listened to
            // The utterance opens with the first sound, not the first speech; the decoder itself
            // tells where speech begins.
            if (!inUtterance) {
                if (ps_start_utt(m_decoder) < 0)
                    break;
                inUtterance = true;
            }
            // The two FALSE arguments ask for searching as the sound comes in, and say that this
            // block is not the whole utterance.
            ps_process_raw(m_decoder, samples.data(), static_cast<size_t>(read), FALSE, FALSE);
            const bool inSpeech = ps_get_in_speech(m_decoder) != 0;
            // For blocks of silence, speech, speech, silence, the flag is set at the second and
            // the phrase ends at the fourth.
            if (inSpeech)
                heardSpeech = true;
            else if (heardSpeech) {
                EndPhrase();
                inUtterance = false;
                heardSpeech = false;
            }
        }
        // When the source ends or a stop is asked for in the middle of a phrase, the words heard
        // so far are still matched.
        if (inUtterance && heardSpeech)
            EndPhrase();
        else if (inUtterance)
            ps_end_utt(m_decoder);
    }

    void EndPhrase()
    {
        // Ending the utterance first makes the hypothesis the final one. Its text belongs to the
        // decoder, so it is split into words at once.
        ps_end_utt(m_decoder);
        int32 score = 0;
        const char* hypothesis = ps_get_hyp(m_decoder, &score);
        if (!hypothesis || !*hypothesis)
            return;
        // The words are matched against the grammar they were heard with.
        std::optional<SpokenPhrase> phrase = m_heardGrammar.Match(SplitSpokenWords(hypothesis));
        if (!phrase)
            return;
        std::function<void()> notify;
        {
            std::lock_guard lock(m_mutex);
            m_events.push_back(SpeechEvent{SpeechEvent::Kind::Recognition, std::move(*phrase)});
            // Copied here and called after the lock is released, so the callback may take the
            // event or set another notification without deadlock.
            notify = m_notify;
        }
        if (notify)
            notify();
    }

    ps_decoder_t* m_decoder;
    std::unique_ptr<SpeechAudioSource> m_audio;
    // Guards the grammar, its version, the events, the notification and the new words; the decoder
    // is left to the listening thread and is not covered.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    CommandGrammar m_grammar;
    std::uint64_t m_grammarVersion = 0;
    std::deque<SpeechEvent> m_events;
    std::function<void()> m_notify;
    std::vector<std::pair<std::string, std::string>> m_newWords;
    // The listening thread's own.
    CommandGrammar m_heardGrammar;
    int m_searchName = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class SphinxRecognizer final : public ISpeechRecognizer {
public:
    SphinxRecognizer(std::shared_ptr<SphinxCore> core, bool shared) : m_core(std::move(core)), m_shared(shared) { }
    bool IsShared() const override { return m_shared; }

private:
    std::shared_ptr<SphinxCore> m_core;
    bool m_shared;
};

// Works on the core's single grammar: loading replaces the commands there, and destruction empties
// them, so nothing more is matched.
class SphinxGrammar final : public ISpeechGrammar {
public:
    explicit SphinxGrammar(std::shared_ptr<SphinxCore> core) : m_core(std::move(core)) { }
    ~SphinxGrammar() override
    {
        m_core->ChangeGrammar([](CommandGrammar& grammar) { grammar = CommandGrammar(); });
    }

    SpeechStatus LoadCommands(const fs::path& file) override
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return SpeechStatus::BadGrammar;
        std::ostringstream text;
        text << in.rdbuf();
        // Parsed into a local grammar, so a file that fails leaves the commands in use untouched.
        // After a successful load no rule is active until SetRuleState switches one on.
        CommandGrammar loaded;
        std::string error;
        if (!loaded.Load(text.str(), error))
            return SpeechStatus::BadGrammar;
        std::vector<std::pair<std::string, std::string>> words;
        if (!ReadExtraWords(ExtraWordsOf(file), words))
            return SpeechStatus::BadGrammar;
        // The words go first because the thread may rebuild between the two calls; in the other
        // order it could take the new grammar without their pronunciations.
        m_core->AddWords(std::move(words));
        m_core->ChangeGrammar([&loaded](CommandGrammar& grammar) { grammar = std::move(loaded); });
        return SpeechStatus::Ok;
    }
    SpeechStatus SetRuleState(int rule, bool active) override
    {
        const bool known = m_core->ChangeGrammar(
            [rule, active](CommandGrammar& grammar) { return grammar.SetRuleActive(rule, active); });
        // A rule the grammar lacks cannot be heard, so switching it off always succeeds.
        return known || !active ? SpeechStatus::Ok : SpeechStatus::BadGrammar;
    }
    SpeechStatus DeactivateAllRules() override
    {
        m_core->ChangeGrammar([](CommandGrammar& grammar) { grammar.DeactivateAll(); });
        return SpeechStatus::Ok;
    }
    bool IsRuleActive(int rule) const override { return m_core->IsRuleActive(rule); }

private:
    static bool ReadExtraWords(const fs::path& file, std::vector<std::pair<std::string, std::string>>& words)
    {
        // The file is optional: if it cannot be opened, the loop does not run and the result is
        // true.
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string word;
            if (!(fields >> word) || word.front() == '#')
                continue;
            std::string phones;
            // A line "foo F UW" gives the word "foo" and the phones "F UW"; a word with no phones
            // makes the whole load fail.
            std::getline(fields >> std::ws, phones);
            if (phones.empty())
                return false;
            words.emplace_back(word, phones);
        }
        return true;
    }

    std::shared_ptr<SphinxCore> m_core;
};

class SphinxContext final : public ISpeechRecoContext {
public:
    // The recogniser is made from m_core, not from the moved-from parameter, so m_core must stay
    // declared before m_recognizer.
    SphinxContext(std::shared_ptr<SphinxCore> core, bool shared)
        : m_core(std::move(core)), m_recognizer(std::make_shared<SphinxRecognizer>(m_core, shared))
    {
    }
    // A grammar or recogniser still held elsewhere keeps the core listening, so the callback is
    // removed here.
    ~SphinxContext() override { m_core->SetNotify(nullptr); }

    std::shared_ptr<ISpeechRecognizer> GetRecognizer() override { return m_recognizer; }
    void SetNotify(std::function<void()> notify) override { m_core->SetNotify(std::move(notify)); }
    std::unique_ptr<ISpeechGrammar> CreateGrammar(std::uint64_t) override
    {
        return std::make_unique<SphinxGrammar>(m_core);
    }
    std::optional<SpeechEvent> GetEvent() override { return m_core->TakeEvent(); }

private:
    std::shared_ptr<SphinxCore> m_core;
    std::shared_ptr<ISpeechRecognizer> m_recognizer;
};

} // namespace

std::unique_ptr<SpeechAudioSource> OpenMicrophone(SpeechStatus& status)
{
    err_set_logfp(nullptr);
    ad_rec_t* device = ad_open_dev(nullptr, SpeechAudioSource::kSampleRate);
    // A device that opened but will not record must be closed here, since no Microphone owns it
    // yet.
    if (!device || ad_start_rec(device) < 0) {
        if (device)
            ad_close(device);
        status = SpeechStatus::NoAudio;
        return nullptr;
    }
    status = SpeechStatus::Ok;
    return std::make_unique<Microphone>(device);
}

bool SpeechRecognizerInstalled()
{
    // With an error code, a path that cannot be examined counts as not installed instead of
    // throwing.
    std::error_code error;
    return fs::is_directory(AcousticModel(), error) && fs::is_regular_file(Dictionary(), error);
}

std::unique_ptr<ISpeechRecoContext> CreateSphinxContext(SpeechAudioOpener openAudio, bool shared, SpeechStatus& status)
{
    if (!SpeechRecognizerInstalled()) {
        status = SpeechStatus::NoModel;
        return nullptr;
    }
    err_set_logfp(nullptr);
    const std::string model = AcousticModel().string();
    const std::string dictionary = Dictionary().string();
    cmd_ln_t* config = cmd_ln_init(
        nullptr, ps_args(), TRUE, "-hmm", model.c_str(), "-dict", dictionary.c_str(), "-logfn", "/dev/null", nullptr);
    ps_decoder_t* decoder = config ? ps_init(config) : nullptr;
    // The decoder holds its own reference to the configuration, so this one is released whether or
    // not ps_init succeeded.
    if (config)
        cmd_ln_free_r(config);
    if (!decoder) {
        status = SpeechStatus::NoModel;
        return nullptr;
    }
    // The sound is opened last, so a missing model never touches the microphone. On failure the
    // opener has set the status, and the decoder is freed here because no core owns it yet.
    std::unique_ptr<SpeechAudioSource> audio = openAudio(status);
    if (!audio) {
        ps_free(decoder);
        return nullptr;
    }
    status = SpeechStatus::Ok;
    return std::make_unique<SphinxContext>(std::make_shared<SphinxCore>(decoder, std::move(audio)), shared);
}

} // namespace corvantia
