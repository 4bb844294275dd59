#pragma once

#include "platform/host/Prompts.h"

#include <string>
#include <vector>

namespace corvantia::testing {

/// Prompts that note every message told and every beep, and answer each question with its default.
class Messages final : public Prompts {
public:
    Messages() { SetCurrentPrompts(this); }
    ~Messages() override { SetCurrentPrompts(nullptr); }
    PromptAnswer Ask(const PromptMessage& message) override
    {
        told.push_back(message.text);
        return DefaultAnswer(message);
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
};

} // namespace corvantia::testing
