#include "tools/shcoptimiser/passes/Passes.h"

namespace corvantia::shcopt {

// The lock-stitch passes are not available in this library yet: a run that asks for them fails as a pass failure,
// and the caller receives the records as they entered it.

int RunLockPasses(ShcOptContext&, RecordLists&, void (*)(ShcOptContext&))
{
    return kPassFailed;
}

} // namespace corvantia::shcopt
