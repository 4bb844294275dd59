#include "document/Oru4Doc.h"

#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ExpandedFilter.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kDefaultShortStitchLength = 4;

std::vector<CExpStitch*> ExpandedObjects(const std::vector<CDesign*>& designs)
{
    std::vector<CExpStitch*> objects;
    for (CDesign* design : designs)
        for (const auto& child : design->Children())
            if (auto* stitches = dynamic_cast<CExpStitch*>(child.get()))
                objects.push_back(stitches);
    return objects;
}

void FilterStitches(CExpStitch& object)
{
    StitchArray& stitches = object.Stitches();
    if (stitches.empty())
        return;
    CExpandedFilter filter;
    filter.Reset(stitches.front());
    filter.AddStitches(stitches, 0, 0);
    filter.Apply();
    filter.CopyOutput(stitches);
    object.SetBoundsValid(0);
}

} // namespace

bool COru4Doc::FilterDesignStitches()
{
    const std::vector<CExpStitch*> every = ExpandedObjects(DesignList());
    if (every.empty())
        return false;
    std::vector<CExpStitch*> chosen;
    for (COutlines* object : m_selection)
        if (auto* stitches = dynamic_cast<CExpStitch*>(object))
            chosen.push_back(stitches);
    if (m_selection.empty())
        chosen = every;

    const SettingsProfile& profile = CurrentHost().Profile();
    const bool optimizeLocks = profile.GetInt(ProfileSection::kOptions, "DF_OptimizeLocks", 0) != 0;
    const double shortLength
        = profile.GetInt(ProfileSection::kOptions, "DF_ShortStitchLength", kDefaultShortStitchLength);

    BeginUndoAction(ActionMode::Project);
    for (CExpStitch* object : chosen)
        FilterStitches(*object);
    if (optimizeLocks)
        for (CExpStitch* object : every) {
            object->CleanupEnd(true, shortLength);
            object->CleanupEnd(false, shortLength);
        }
    m_selectedStitches.clear();
    m_currentStitches.clear();
    EndUndoAction(false, DesignFilterCommand, HintObjectsChanged);
    return true;
}

} // namespace corvantia
