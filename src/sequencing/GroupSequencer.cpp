/*
 * Plugs the resequencer in as the sequencer for lists that objects make themselves. The whole-list
 * call is the run call with the last index, and a run builds fresh defaults, options and a
 * resequencer, so no state passes from one run to the next.
 */
#include "sequencing/GroupSequencer.h"

#include "objects/core/ObjectSequencer.h"
#include "objects/core/Outlines.h"
#include "sequencing/Resequencer.h"
#include "styles/PrjDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

/// Orders a list as a group object orders its members: new defaults, travel allowed, a new order searched.
class CGroupSequencer final : public IObjectSequencer {
public:
    void Resequence(
        std::vector<std::unique_ptr<COutlines>>& objects, const CPoint2D* start, const CPoint2D* end) override
    {
        if (!objects.empty())
            ResequenceRun(objects, objects.size() - 1, start, end);
    }
    void ResequenceRun(std::vector<std::unique_ptr<COutlines>>& objects, std::size_t last, const CPoint2D* start,
        const CPoint2D* end) override
    {
        if (objects.empty())
            return;
        const CPrjDefaults defaults;
        ResequenceOptions options;
        options.startPoint = start;
        options.endPoint = end;
        CWFResequencer resequencer;
        resequencer.Resequence(objects, 0, static_cast<int>(std::min(last, objects.size() - 1)), &defaults, options);
    }
};

} // namespace

void RegisterObjectSequencer()
{
    // A function-local static lives until the program ends, so the address handed over stays valid
    // after this returns.
    static CGroupSequencer sequencer;
    SetObjectSequencer(&sequencer);
}

} // namespace corvantia
