#pragma once

#include "tools/shcoptimiser/ShcOpti.h"

namespace corvantia::shcopt {

class RecordLists;

/// What a pass answers: 0 when it filled the output list, anything else when it failed.
inline constexpr int kPassDone = 0;
inline constexpr int kPassFailed = -1;

/// The lock-in pass, when the context switches it on, then the lock-out pass, each as one pass of the driver.
/// `passDone` is told after each pass that succeeded.
int RunLockPasses(ShcOptContext& context, RecordLists& lists, void (*passDone)(ShcOptContext&));

/// The minimum optimiser over the input list into the output list, with one of its rules switched on.
enum class MinimumRule { Suspension, RuleA, RuleB };
int RunMinimumPass(const ShcOptContext& context, RecordLists& lists, MinimumRule rule);

/// The bore and stitch pass over the input list from its first record.
int RunBoreAndStitchPass(ShcOptContext& context, RecordLists& lists);

/// The thread optimiser over the input list into the output list.
int RunThreadPass(const ShcOptContext& context, RecordLists& lists);

} // namespace corvantia::shcopt
