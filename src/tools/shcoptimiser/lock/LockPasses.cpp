#include "tools/shcoptimiser/lock/LockStitchOptimizer.h"
#include "tools/shcoptimiser/passes/Passes.h"
#include "tools/shcoptimiser/records/RecordLists.h"

namespace corvantia::shcopt {

namespace {

/// One lock-stitch pass over the input list; its records, changed or not, go to the output list.
template <class Optimizer> int RunLockPass(ShcOptContext& context, RecordLists& lists)
{
    Optimizer optimizer(lists.Input());
    const int result = optimizer.Run(context);
    optimizer.WriteTo(lists.Output());
    return result == 0 ? kPassDone : kPassFailed;
}

} // namespace

int RunLockPasses(ShcOptContext& context, RecordLists& lists, void (*passDone)(ShcOptContext&))
{
    if (context.lockInOn) {
        if (RunLockPass<SC_LockInStitchOptimizer>(context, lists) != kPassDone)
            return kPassFailed;
        passDone(context);
        lists.MoveOutputToInput();
    }
    if (RunLockPass<SC_LockOutStitchOptimizer>(context, lists) != kPassDone)
        return kPassFailed;
    passDone(context);
    return kPassDone;
}

} // namespace corvantia::shcopt
