/*
 * Runs the thread optimiser library over the input list: sets the parameters, loads the records,
 * optimises and collects the result.
 */
#include "tools/shcoptimiser/context/Context.h"
#include "tools/shcoptimiser/passes/Passes.h"
#include "tools/shcoptimiser/records/RecordLists.h"
#include "tools/threadoptimiser/ThOptiDLL.h"

namespace corvantia::shcopt {

int RunThreadPass(const ShcOptContext& context, RecordLists& lists)
{
    ThOptiParams params{};
    GetParamter(&params);
    // Fields that this leaves alone keep the library's current values.
    CopyThreadFields(context, params);
    if (!SetParamter(&params, false))
        return kPassFailed;
    ClearList();
    ToFirst();
    for (const ShcRecord& record : lists.Input()) {
        ThOptiRec rec;
        record.CopyTo(rec.bytes);
        PushBack(&rec);
    }
    if (!Optimize())
        return kPassFailed;
    // A successful run leaves the cursor at the end, so it must go back before reading.
    ToFirst();
    for (ThOptiRec rec; GetNextRec(&rec);) {
        ShcRecord record;
        record.CopyFrom(rec.bytes);
        lists.Output().push_back(record);
    }
    ClearList();
    return kPassDone;
}

} // namespace corvantia::shcopt
