// Any bytes as an oldest-form letter file whose ties are removed: read, processed and written again, or refused.
#include "lettering/alp/AlpTieRemoval.h"
#include "platform/host/Prompts.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    // The warnings of one input are kept for that input alone, not gathered over the whole run.
    RecordingPrompts prompts;
    const ThreadPromptsScope scope(prompts);
    CAlphabetFile file;
    if (!file.Read(std::span<const std::uint8_t>(data, size)))
        return 0;
    file.MarkProcessed();
    file.ProcessLetters();
    CAlphabetFile again;
    again.Read(file.Bytes());
    return 0;
}
