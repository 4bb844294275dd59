#pragma once

#include "tools/shcoptimiser/ShcOpti.h"
#include "tools/shcoptimiser/records/ShcRecord.h"

#include <filesystem>
#include <vector>

namespace corvantia::shcopt::testing {

using Records = std::vector<ShcRecord>;

/// The two header records of a pattern.
Records Header();
ShcRecord Move(int dx, int dy);
ShcRecord Stitch(int dx, int dy, int code = code::kStitch);
ShcRecord Mark(int code, int first = 0, int second = 0);

/// Records given to and taken from `shcOpt` through its callbacks; the context is had and released around the
/// call, and `prepare` may change its settings.
struct Run {
    int result = 0;
    Records written;
    std::vector<int> progress;
};
template <class Prepare> Run Optimise(const Records& input, std::uint16_t options, Prepare prepare);
Run Optimise(const Records& input, std::uint16_t options);

void WriteRecords(const std::filesystem::path& path, const Records& records);
Records ReadRecords(const std::filesystem::path& path);

/// The callbacks' state.
struct CallbackRecords {
    Records input;
    std::size_t next = 0;
    Records output;
    std::vector<int> progress;
    int refuseAfter = -1;
};
CallbackRecords& Callbacks();
void UseCallbacks(ShcOptContext& context);

template <class Prepare> Run Optimise(const Records& input, std::uint16_t options, Prepare prepare)
{
    Callbacks() = CallbackRecords{input};
    ShcOptContext* context = nullptr;
    shcOptGetDefaultContext(&context);
    UseCallbacks(*context);
    context->options = options;
    prepare(*context);
    Run run;
    run.result = shcOpt(context);
    shcOptReleaseContext(context);
    run.written = Callbacks().output;
    run.progress = Callbacks().progress;
    return run;
}

} // namespace corvantia::shcopt::testing
