/*
 * Runs one minimum rule over a whole pattern: settings with just that rule switched on drive a
 * MinimumOptimizer, which takes the input records in order and appends its results to the output
 * list.
 */
#include "tools/shcoptimiser/minimum/MinimumOptimizer.h"
#include "tools/shcoptimiser/passes/Passes.h"
#include "tools/shcoptimiser/records/RecordLists.h"

namespace corvantia::shcopt {

namespace {

MinimumParams ParamsFor(const ShcOptContext& context, MinimumRule rule)
{
    // What the chosen case does not set keeps its default, such as the angles 60 and 120 for rule
    // A.
    MinimumParams params;
    params.suspOn = rule == MinimumRule::Suspension;
    params.ruleAOn = rule == MinimumRule::RuleA;
    params.ruleBOn = rule == MinimumRule::RuleB;
    params.zeroRemovalOn = true;
    switch (rule) {
    case MinimumRule::Suspension:
        params.suspMinStitches = static_cast<std::int16_t>(context.suspMinStitches);
        params.suspMaxStitches = static_cast<std::int16_t>(context.suspMaxStitches);
        break;
    case MinimumRule::RuleA:
        params.ruleALengthLow = static_cast<std::int16_t>(context.ruleALengthLow);
        params.ruleALengthHigh = static_cast<std::int16_t>(context.ruleALengthHigh);
        break;
    case MinimumRule::RuleB:
        params.ruleBLength = static_cast<std::int16_t>(context.ruleBLength);
        params.ruleBAngle = static_cast<std::int16_t>(context.ruleBAngle);
        params.ruleBMode = static_cast<std::int16_t>(context.ruleBMode);
        break;
    }
    return params;
}

} // namespace

int RunMinimumPass(const ShcOptContext& context, RecordLists& lists, MinimumRule rule)
{
    // Declared before the optimiser, which refers to it and still lowers its use count when
    // destroyed.
    MinimumParams params = ParamsFor(context, rule);
    MinimumOptimizer optimizer(params, [&](const ShcRecord& record) {
        lists.Output().push_back(record);
        // The output accepts each record, so a failure in the loop below comes from the
        // optimiser's own checks; records collected by then stay in the output list.
        return result::kAccepted;
    });
    for (const ShcRecord& record : lists.Input())
        if (optimizer.ProcessRecord(record) != result::kAccepted)
            return kPassFailed;
    // A design block that the pattern ends inside keeps its stitches.
    optimizer.EndDesign();
    return kPassDone;
}

} // namespace corvantia::shcopt
