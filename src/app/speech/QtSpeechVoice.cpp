#include "app/speech/QtSpeechVoice.h"

#include <QTextToSpeech>

#include <deque>

namespace corvantia {

namespace {

/// Qt's voice speaks one text at a time and cuts off the one before it: texts given while it speaks wait here
/// for their turn, unless the caller purges.
class QtSpeechVoice final : public ISpeechVoice {
public:
    QtSpeechVoice()
    {
        QObject::connect(&m_speech, &QTextToSpeech::stateChanged, &m_speech, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Ready && !m_waiting.empty()) {
                const QString next = m_waiting.front();
                m_waiting.pop_front();
                m_speech.say(next);
            }
        });
    }

    bool Usable() const { return m_speech.state() != QTextToSpeech::Error && !m_speech.availableVoices().isEmpty(); }

    bool Speak(const std::string& text, bool purge) override
    {
        if (m_speech.state() == QTextToSpeech::Error)
            return false;
        const QString words = QString::fromStdString(text);
        if (purge)
            m_waiting.clear();
        if (!purge && (m_speech.state() == QTextToSpeech::Speaking || !m_waiting.empty()))
            m_waiting.push_back(words);
        else
            m_speech.say(words);
        return true;
    }

private:
    QTextToSpeech m_speech;
    std::deque<QString> m_waiting;
};

} // namespace

std::unique_ptr<ISpeechVoice> CreateQtVoice(SpeechStatus& status)
{
    status = SpeechStatus::NoEngine;
    if (QTextToSpeech::availableEngines().isEmpty())
        return nullptr;
    auto voice = std::make_unique<QtSpeechVoice>();
    if (!voice->Usable())
        return nullptr;
    status = SpeechStatus::Ok;
    return voice;
}

} // namespace corvantia
