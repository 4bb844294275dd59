#pragma once

#include "platform/host/Prompts.h"

#include <optional>
#include <string>
#include <vector>

namespace corvantia::testing {

/// Prompts that note every message told and every beep, and answer each question with its default or,
/// when given one, always with the same answer.
class Messages final : public Prompts {
public:
    explicit Messages(std::optional<PromptAnswer> answer = std::nullopt) : m_answer(answer) { SetCurrentPrompts(this); }
    ~Messages() override { SetCurrentPrompts(nullptr); }
    PromptAnswer Ask(const PromptMessage& message) override
    {
        told.push_back(message.text);
        return m_answer.value_or(DefaultAnswer(message));
    }
    int Choose(const std::string&, const std::vector<std::string>&, int index) override { return index; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { ++beeps; }
    std::vector<std::string> told;
    int beeps = 0;

private:
    std::optional<PromptAnswer> m_answer;
};

} // namespace corvantia::testing
