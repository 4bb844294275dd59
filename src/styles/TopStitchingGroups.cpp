/*
 * Passes the top stitching settings of a style through a property manager, group by group: fills,
 * underlay, pull compensation, advanced settings and ties. One routine serves two forms, chosen by
 * whether the manager has an archive. With an archive, each threshold goes under a single key;
 * without one, the thresholds go as the ends of range sliders, where neighbouring ranges share a
 * value. The group and section set on the manager are state, so each must be set before the
 * exchanges that belong to it.
 */
#include "styles/StyleDefaults.h"

#include "properties/store/PropManagerBase.h"
#include "styles/LockKeys.h"
#include "styles/StitchParamKeys.h"

#include <cstdio>

namespace corvantia {
namespace {

// Sizes the loops over WidthVal and both underlay arrays; the slider table below names entries 0
// to 3 outright and does not follow a change of this count.
constexpr int kUnderlaySets = CSGStitchParams::kWidthBands;

std::string Numbered(const char* format, int index)
{
    char text[48];
    std::snprintf(text, sizeof text, format, index);
    return text;
}

/// The four width thresholds of the automatic underlay sets as the page's range sliders; the second key of
/// each shared threshold is only declared, so that an edit reaches the threshold once.
void ExchangeUnderlayRangeSliders(CPropManagerBase& manager, CSGStitchParams& params)
{
    struct Range {
        const char* key;
        int entry;
        bool definingOnly;
    };
    // Range1b and Range2a both name entry 2, the border between two ranges; unless the manager is
    // defining, only Range1b is exchanged for it.
    static constexpr Range kRanges[] = {{"underlay.auto.Range0a", 0, false}, {"underlay.auto.Range0b", 1, false},
        {"underlay.auto.Range1a", 1, true}, {"underlay.auto.Range1b", 2, false}, {"underlay.auto.Range2a", 2, true},
        {"underlay.auto.Range2b", 3, false}, {"underlay.auto.Range3a", 3, true}};
    for (const Range& range : kRanges)
        if (!range.definingOnly || manager.IsDefining())
            manager.ExchangeDouble(range.key, &params.WidthVal[range.entry]);
}

} // namespace

void CStyleDefaults::ExchangeTopStitchingGroups(CPropManagerBase& manager, int)
{
    const bool archived = manager.Archive() != nullptr;
    Params.AutoUnderlay = 1;
    manager.BeginObject();
    manager.BeginGroup("Top Stitching", false);
    manager.ExchangeInt("AutoStitchType", &Params.AutoStitchType);
    Params.AutoStitchType = 1;
    if (archived) {
        manager.ExchangeDouble("AutoStitchTypeThreshold", &Params.AutoStitchTypeThreshold);
    } else {
        ExchangeFillParams(manager, Params.MainFill, "fill.", false);
        manager.SetSection("fill.");
        // The first range starts at 0, and that start lives only in this local, so a value read
        // into it is dropped.
        double rangeStart = 0.0;
        manager.ExchangeDouble("auto1.Range1a", &rangeStart);
        manager.ExchangeDouble("auto1.Range1b", &Params.AutoStitchTypeThreshold);
        if (manager.IsDefining())
            manager.ExchangeDouble("auto2.Range2a", &Params.AutoStitchTypeThreshold);
        manager.SetKeyMark("auto1.Range1a");
    }
    ExchangeFillParams(manager, Params.AutoFill1, "fill.auto1.", false);
    ExchangeFillParams(manager, Params.AutoFill2, "fill.auto2.", false);

    manager.BeginGroup("Top Stitching::Underlay", false);
    // Ends the "fill." section set for the sliders, because the underlay keys spell out their own
    // prefix.
    manager.SetSection("");
    manager.ExchangeInt("underlay.AutoUnderlay", &Params.AutoUnderlay);
    if (archived) {
        for (int i = 0; i < kUnderlaySets; ++i)
            manager.ExchangeDouble(Numbered("underlay.auto%d.WidthVal", i), &Params.WidthVal[i]);
    } else {
        ExchangeUnderlayRangeSliders(manager, Params);
    }
    for (int i = 0; i < kUnderlaySets; ++i) {
        ExchangeUnderlayParams(manager, Params.AutoPrimaryUnderlays[i], Numbered("underlay.auto%d.primary.", i), false);
        ExchangeUnderlayParams(
            manager, Params.AutoSecondaryUnderlays[i], Numbered("underlay.auto%d.secondary.", i), false);
    }

    manager.BeginGroup("Top Stitching::Pull Comp", false);
    ExchangePullCompParams(manager, Params.PullCompensation, "pullcomp.");
    manager.BeginGroup("Top Stitching::Advanced", false);
    ExchangeAdvancedFillParams(manager, Params.MainFill, Params, "advanced.");
    manager.BeginGroup("Tie In And Tie Off", false);
    ExchangeLockParams(manager, *GetTieParams(), "lock.");
    if (!archived)
        manager.BeginGroup("Styles", false);
}

} // namespace corvantia
