#include "sequencing/GroupSequencer.h"

#include "objects/core/ObjectSequencer.h"
#include "objects/core/Outlines.h"
#include "sequencing/Resequencer.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

/// Orders a list as a group object orders its members: new defaults, travel allowed, a new order searched.
class CGroupSequencer final : public IObjectSequencer {
public:
    void Resequence(
        std::vector<std::unique_ptr<COutlines>>& objects, const CPoint2D* start, const CPoint2D* end) override
    {
        if (objects.empty())
            return;
        const CPrjDefaults defaults;
        ResequenceOptions options;
        options.startPoint = start;
        options.endPoint = end;
        CWFResequencer resequencer;
        resequencer.Resequence(objects, 0, static_cast<int>(objects.size()) - 1, &defaults, options);
    }
};

} // namespace

void RegisterObjectSequencer()
{
    static CGroupSequencer sequencer;
    SetObjectSequencer(&sequencer);
}

} // namespace corvantia
