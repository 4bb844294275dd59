#include "tools/shcoptimiser/ShcOpti.h"
#include "tools/shcoptimiser/context/Context.h"
#include "tools/shcoptimiser/passes/Passes.h"
#include "tools/shcoptimiser/records/RecordLists.h"

namespace corvantia::shcopt {

namespace {

constexpr int16_t kDone = 0;
constexpr int16_t kFailed = -1;
constexpr std::int32_t kStarted = 0;
constexpr std::int32_t kPassSucceeded = 1;

void Tell(const ShcOptContext& context, std::int32_t state)
{
    if (context.progress)
        context.progress(state);
}

void PassSucceeded(ShcOptContext& context)
{
    Tell(context, kPassSucceeded);
}

/// Writes records through the caller until it refuses one; false when it did.
bool WriteAll(const ShcOptContext& context, const std::vector<ShcRecord>& records)
{
    for (const ShcRecord& record : records)
        if (context.writeRecord(static_cast<std::uint16_t>(record.Code()), record.First(), record.Second()) != 0)
            return false;
    return true;
}

/// A pass that failed hands the caller the records as they entered it.
int16_t PassFailed(const ShcOptContext& context, RecordLists& lists)
{
    WriteAll(context, lists.Input());
    lists.Clear();
    Tell(context, kStarted);
    return kFailed;
}

bool ReadAll(const ShcOptContext& context, RecordLists& lists)
{
    std::uint16_t recordCode = 0;
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    while (context.readRecord(&recordCode, &first, &second) == 0)
        lists.Input().emplace_back(recordCode & 0xFF, first, second);
    return !lists.Input().empty();
}

/// Runs one pass over the previous pass's output; false when it failed.
template <class Pass> bool RunPass(ShcOptContext& context, RecordLists& lists, Pass pass)
{
    lists.MoveOutputToInput();
    lists.Rewind();
    if (pass() != kPassDone)
        return false;
    PassSucceeded(context);
    return true;
}

/// Whether the options and rules of the context select any pass at all.
bool SelectsAPass(const ShcOptContext& context)
{
    const std::uint16_t options = context.options;
    constexpr std::uint16_t kPassesAlwaysRun
        = SHCOPT_LOCK_STITCHES | SHCOPT_SUSPENSION | SHCOPT_BORES | SHCOPT_STITCHES | SHCOPT_THREAD;
    return (options & kPassesAlwaysRun) || ((options & SHCOPT_MINIMUM) && (context.ruleAOn || context.ruleBOn));
}

int16_t Optimise(ShcOptContext& context)
{
    if (!context.readRecord || !context.writeRecord)
        return kFailed;
    RecordLists& lists = LibraryLists();
    Tell(context, kStarted);
    lists.Clear();
    if (!ReadAll(context, lists)) {
        lists.Clear();
        return kFailed;
    }
    const std::uint16_t options = context.options;
    if ((options & SHCOPT_LOCK_STITCHES) && RunLockPasses(context, lists, PassSucceeded) != kPassDone)
        return PassFailed(context, lists);
    if (options & SHCOPT_SUSPENSION) {
        if (!RunPass(context, lists, [&] { return RunMinimumPass(context, lists, MinimumRule::Suspension); }))
            return PassFailed(context, lists);
    }
    if (options & SHCOPT_MINIMUM) {
        if (context.ruleAOn
            && !RunPass(context, lists, [&] { return RunMinimumPass(context, lists, MinimumRule::RuleA); }))
            return PassFailed(context, lists);
        if (context.ruleBOn
            && !RunPass(context, lists, [&] { return RunMinimumPass(context, lists, MinimumRule::RuleB); }))
            return PassFailed(context, lists);
    }
    if ((options & (SHCOPT_BORES | SHCOPT_STITCHES))
        && !RunPass(context, lists, [&] { return RunBoreAndStitchPass(context, lists); }))
        return PassFailed(context, lists);
    if ((options & SHCOPT_THREAD) && !RunPass(context, lists, [&] { return RunThreadPass(context, lists); }))
        return PassFailed(context, lists);
    // With nothing to do the records leave as they came: an optimisation never empties a pattern. A refused
    // record leaves the lists filled until the next optimisation.
    if (!WriteAll(context, SelectsAPass(context) ? lists.Output() : lists.Input()))
        return kFailed;
    lists.Clear();
    return kDone;
}

} // namespace

} // namespace corvantia::shcopt

using namespace corvantia::shcopt;

extern "C" {

int16_t shcOpt(ShcOptContext* context)
{
    try {
        return context ? Optimise(*context) : -1;
    } catch (...) {
        LibraryLists().Clear();
        return -1;
    }
}

int16_t shcOptStitchBore(ShcOptContext* context)
{
    if (!context || !context->readRecord || !context->writeRecord || !context->getBorerTable || !context->hasBorer)
        return -1;
    RecordLists& lists = LibraryLists();
    // Outside an optimisation there are no records to sequence.
    if (lists.Input().empty())
        return -1;
    try {
        lists.Rewind();
        return static_cast<int16_t>(RunBoreAndStitchPass(*context, lists));
    } catch (...) {
        return -1;
    }
}

bool SaveThOptiParams(ShcOptContext* context)
{
    ThOptiParams params{};
    GetParamter(&params);
    if (context)
        CopyThreadFields(*context, params);
    return SetParamter(&params, true);
}

} // extern "C"
