/*
 * Puts a C interface over the process's one shared optimiser, so parameters, records and cursor
 * last from call to call. A caller sets the parameters, clears the list, pushes records,
 * optimises, puts the cursor on the first record and reads until the answer is false. Records
 * cross the boundary as plain five-byte copies.
 */
#include "tools/threadoptimiser/ThOptiDLL.h"
#include "tools/threadoptimiser/ThOptimizer.h"

#include <algorithm>
#include <cstring>

using corvantia::thopti::RecordBytes;
using corvantia::thopti::SharedOptimizer;

// Both sides copy the record whole at this size, so a changed field layout breaks callers that
// were built before.
static_assert(sizeof(ThOptiParams) == 32, "the parameter record crosses the library boundary");
static_assert(sizeof(ThOptiRec) == 5, "a pattern record is five bytes");

namespace {

/// Keeps every failure, such as memory that cannot be had, inside the library: the call then answers `failed`.
template <class Call> bool Guarded(Call call, bool failed = false)
{
    // A C caller cannot catch a C++ exception, so none may pass this point.
    try {
        return call();
    } catch (...) {
        return failed;
    }
}

} // namespace

extern "C" {

bool SetParamter(const ThOptiParams* params, bool save)
{
    // Null changes nothing and still counts as success.
    if (!params)
        return true;
    return Guarded(
        [&] {
            std::memcpy(&SharedOptimizer().Parameters(), params, sizeof(ThOptiParams));
            if (save)
                SharedOptimizer().SaveParameters();
            return true;
        },
        true);
}

bool GetParamter(ThOptiParams* params)
{
    if (params)
        std::memcpy(params, &SharedOptimizer().Parameters(), sizeof(ThOptiParams));
    return true;
}

bool Optimize(void)
{
    return Guarded([] {
        // The list run never reads a file.
        SharedOptimizer().Parameters().checkFile = 0;
        return SharedOptimizer().RunList();
    });
}

void ClearList(void)
{
    SharedOptimizer().ClearList();
}

void ToFirst(void)
{
    SharedOptimizer().ToFirst();
}

void PushBack(const ThOptiRec* record)
{
    if (!record)
        return;
    Guarded([&] {
        RecordBytes bytes;
        std::copy(record->bytes, record->bytes + bytes.size(), bytes.begin());
        SharedOptimizer().PushBack(bytes);
        return true;
    });
}

bool GetNextRec(ThOptiRec* record)
{
    const auto next = SharedOptimizer().Next();
    if (!next || !record)
        return false;
    std::copy(next->begin(), next->end(), record->bytes);
    return true;
}

} // extern "C"
