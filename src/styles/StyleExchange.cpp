/*
 * Moves a style's values between the record and a property store by dotted key; the store's
 * defining flag decides the direction, so the same calls both fill the store and read it back.
 * ExchangeProperties is the entry: it may divert to a wanted group, otherwise it sets the
 * direction and walks the pages that the group name selects. Group styles reach a record through a
 * temporary store, which the group style fills and the record then reads with only the defined
 * keys let through. Order matters throughout, because a stitch type or automatic switch exchanged
 * early decides which later pages and values take part.
 */
#include "styles/StyleDefaults.h"

#include "archive/XArchive.h"
#include "fillengine/params/CustDensParams.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/Markers.h"
#include "styles/DecorativeParams.h"
#include "styles/LockKeys.h"
#include "styles/ScaleParams.h"
#include "styles/StitchParamKeys.h"
#include "styles/StyleGroupNames.h"

#include <cfloat>
#include <climits>
#include <cstdio>

namespace corvantia {
namespace {

constexpr const char* kGeneralStyle = "General";
constexpr const char* kBorderFillGroup = "LSET.Fill.Autoborders";
/// Option flags of the store as the style exchange reads them.
constexpr int kGroupManagerMode = 0x01;
constexpr int kConsumeMode = kConsumeStoredValues;
constexpr int kArchiveReducedMode = 0x40;
constexpr int kArchiveNoAutoMode = 0x80;
constexpr int kAutoUnderlaySets = CSGStitchParams::kWidthBands;
// The same value as the literal 2 tested in ExchangeProperties before the view and scale pages, so
// a record reading from a temporary store leaves those two pages out.
constexpr int kFilterDefinedKeys = 2;

bool StartsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// True when at least one bit of the mask is set, not when all are; callers that pass several bits
// rely on this.
bool HasMode(const CPropManagerBase& manager, int bit)
{
    return (manager.OptionFlags() & bit) != 0;
}

// kApply leaves the key filter as the caller set it, while kApplyAll overrides it. kKeepDirection
// falls to the default branch and changes nothing, which the nested exchanges need because they
// prepare the store themselves.
void SetDirection(CPropManagerBase& manager, int mode)
{
    switch (mode) {
    case CStyleDefaults::kApplyAll:
        manager.SetDefining(false);
        manager.SetKeyFilterMode(kKeyFilterAll);
        break;
    case CStyleDefaults::kApply:
        manager.SetDefining(false);
        break;
    case CStyleDefaults::kDefine:
        manager.SetDefining(true);
        break;
    default:
        break;
    }
}

// Leaves the store defining with filter 0 whatever it was before, so a caller that needs its
// earlier filter has to save it. With kKeepDirection the store stays as the caller prepared it.
void RestoreDefining(CPropManagerBase& manager, int mode)
{
    if (mode == CStyleDefaults::kKeepDirection)
        return;
    manager.SetDefining(true);
    manager.SetKeyFilterMode(0);
}

// The format must hold exactly one integer conversion, and the result is cut at 47 characters.
// "underlay.auto%d.primary." with 2 gives "underlay.auto2.primary.".
std::string Numbered(const char* format, int index)
{
    char text[48];
    std::snprintf(text, sizeof text, format, index);
    return text;
}

/// Group modes of the store: a parameter group copied between records, a wanted group stored back.
constexpr int kGroupCopy = 1;
constexpr int kWantedGroupStore = 2;
/// Option bits of an attached archive, and the store modes they set.
constexpr int kArchiveReducedOption = 8;
// Any one of the bits 0x02, 0x04 and 0x10 is enough, since the options are only tested for a
// non-zero overlap.
constexpr int kArchiveNoAutoOptions = 0x16;

// Modes are only added to the store's flags, never removed, so they stay set on the store after
// the exchange.
void ApplyArchiveOptions(CPropManagerBase& manager)
{
    const CXArchive* archive = manager.Archive();
    if (!archive)
        return;
    int modes = manager.OptionFlags();
    if (archive->HasOption(kArchiveReducedOption))
        modes |= kArchiveReducedMode;
    if ((archive->GetOptions() & kArchiveNoAutoOptions) != 0)
        modes |= kArchiveNoAutoMode;
    manager.SetOptionFlags(modes);
}

// Zero, negative values and DBL_MAX all count as no known width; callers then fall back on
// something other than the width.
bool UsableWidth(double width)
{
    return width > 0.0 && width != DBL_MAX;
}

} // namespace

// Goes from the most specific group outwards. For "Fill.Satin" with walkUp the order is
// "Fill.Satin", "Fill", "General"; without walkUp only "Fill.Satin" is applied. The consume mode
// is set only when walking up. The store is left applying, with the mode bits still set, once a
// sub-style has been applied.
void CStyleDefaults::ApplySubStyles(CPropManagerBase& manager, const std::string& path, bool walkUp)
{
    auto applyStyle = [&manager](CStyleDefaults& style, const std::string& name, bool consume) {
        int mode = manager.OptionFlags() | kGroupManagerMode;
        if (consume)
            mode |= kConsumeMode;
        manager.SetOptionFlags(mode);
        manager.SetDefining(false);
        style.ExchangeProperties(manager, kKeepDirection, name, 0, nullptr);
    };
    std::string name = path;
    for (;;) {
        if (!name.empty())
            if (auto found = SubStyles.find(name); found != SubStyles.end())
                applyStyle(*found->second, name, walkUp);
        // The types are taken from every name on the way, even when no sub-style of that name
        // exists.
        FillTypeOfGroup(name, Params.MainFill.StitchType);
        WalkTypeOfGroup(name, Params.StitchLine.Type);
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || !walkUp)
            break;
        name.resize(dot);
    }
    // A path that is itself the general group was already handled by the loop and must not be
    // applied a second time.
    if (!walkUp || path == kGeneralStyle)
        return;
    if (auto general = SubStyles.find(kGeneralStyle); general != SubStyles.end())
        applyStyle(*general->second, kGeneralStyle, true);
}

// The page blocks depend on the group name, the store's mode bits and values exchanged further up,
// so moving a block can change which later ones run. Getters used here create their sub-records,
// even when the store is only being filled.
void CStyleDefaults::ExchangeProperties(
    CPropManagerBase& manager, int mode, const std::string& group, int passOn, CStyleDefaults* source)
{
    ApplyArchiveOptions(manager);
    if (ExchangeWantedGroup(manager, mode, group, source))
        return;
    // Without a group of its own the record goes through the groups it wants, one after the other.
    if (group.empty() && !StyleGroups.empty()) {
        bool exchanged = false;
        std::size_t position = 0;
        for (const auto& [name, title] : StyleGroups) {
            ++position;
            const bool last = position == StyleGroups.size();
            // A dotted name counts only when it is the last entry and nothing was exchanged before
            // it. With "Fill" and "Fill.Satin" just "Fill" runs; with "Fill.Column" and
            // "Fill.Satin" just "Fill.Satin" does.
            if (name.empty() || (name.find('.') != std::string::npos && (exchanged || !last)))
                continue;
            if (exchanged && manager.IsDefining())
                manager.NextObject();
            // The name is not empty, so the nested call cannot enter this loop again.
            ExchangeProperties(manager, mode, name, passOn, source);
            exchanged = true;
        }
        return;
    }

    // Set only after the group loop, because each nested call sets the direction for its own pass.
    SetDirection(manager, mode);
    if (manager.GetObjectCount() == 0)
        manager.BeginObject();

    manager.BeginGroup("Styles", false);
    manager.SetSection("style.");
    manager.ExchangeString("FabricStyleName", &FabricStyleName);

    if (GroupSelection.count("Project") != 0 || group == "Project") {
        manager.BeginGroup("Project", false);
        GetWorkspaceParams()->ExchangeProperties(manager, "project.");
        RestoreDefining(manager, mode);
        if (group == "Project")
            return;
    }

    if (StartsWith(group, "Lettering") || group == "All" || group == "LetteringOnly" || group == kBorderFillGroup
        || group == "LetteringNoFill")
        GetLetteringParams()->ExchangeProperties(manager, "lettering.", group);

    // Fill groups join in only when an archive is attached and the filter lets all keys through.
    if (StartsWith(group, "Singleline") || group == "All"
        || (manager.Archive() && manager.KeyFilterMode() == kKeyFilterAll && StartsWith(group, "Fill")))
        GetCapMiterParams()->ExchangeProperties(manager, "Top Stitching", "singleline.", "corners.");

    if (StartsWith(group, "CrossStitch") || group == "All") {
        manager.BeginGroup("Cross Stitch", false);
        ExchangeCrossStitchParams(manager, *GetCrossStitchParams(), "crossstitch.");
    }

    if (group == "Applique" || group == "All") {
        GetAppliqueParams()->ExchangeProperties(manager, "applique.", group);
    } else if (group == "SplitOutline") {
        manager.BeginGroup("Outline Type", false);
        GetStitchLineParams()->ExchangeProperties(manager, "split.", source ? source : this);
    } else if ((StartsWith(group, "Fill") || group == "Lettering" || group == "Letter"
                   || StartsWith(group, "Singleline"))
        && !LetteringStitchesOnlyBorders(group)) {
        ExchangeTopStitching(manager, group, source);
    }

    if (StartsWith(group, "Walk") || group == "All") {
        manager.BeginGroup("Walk", false);
        // Must come before the walk values are exchanged: the new type's group is copied into the
        // record first, and the edited key is then read on top of it.
        ApplyWalkTypeGroup(manager, group, source);
        ExchangeWalkParams(manager, Params.StitchLine, "walk.");
        // Read after the exchange, so that a type which has just been applied already selects its
        // decorative or sequin page.
        const int walk = Params.StitchLine.Type;
        if (walk == CSGStitchLineParams::kWalkDecorative || group == "All" || group == "Walk.Decorative")
            ExchangeDecorativeParams(manager, *GetWalkDecorativeParams(), "walk.decorative.", false, false);
        if (walk == CSGStitchLineParams::kWalkSequin || group == "All" || group == "Walk.Sequin")
            ExchangeDecorativeParams(manager, *GetWalkSequinParams(), "walk.sequin.", true, false);
    }

    const bool splitOutline = group == "SplitOutline";
    if (!splitOutline && !HasMode(manager, kArchiveReducedMode)) {
        manager.BeginGroup("Tie In And Tie Off", false);
        ExchangeLockParams(manager, *GetTieParams(), "lock.");
        // ApplySubStyles sets this mode, so applying a sub-style carries its tie values but never
        // its colour.
        if (!HasMode(manager, kGroupManagerMode)) {
            manager.BeginGroup("Colors", false);
            ExchangeColorInfo(manager, Color, "color.");
        }
    }

    if (StartsWith(group, "function.") || group == "All")
        ExchangeMachineFunctions(manager, group);

    // Any one of the three modes is enough to leave the view page out.
    if (!splitOutline && manager.KeyFilterMode() != 2
        && !HasMode(manager, kArchiveReducedMode | kArchiveNoAutoMode | kGroupManagerMode)) {
        manager.BeginGroup("View", false);
        GetViewParams()->ExchangeProperties(manager, "view.");
    }

    if (!manager.Archive() && GroupSelection.count("Scale") != 0 && !HasMode(manager, kGroupManagerMode)
        && manager.KeyFilterMode() != 2) {
        manager.BeginGroup("Scale", false);
        GetScaleParams()->ExchangeProperties(manager, "scale.");
    }

    // Uses the same page title and key prefix as the block above, but exchanges a different
    // sub-record.
    if (StartsWith(group, "ExpandedObj") || group == "All") {
        manager.BeginGroup("Scale", false);
        GetExpandedScaleParams()->ExchangeProperties(manager, "scale.");
    }

    if (group == "Vector") {
        manager.BeginGroup("Vector", false);
        VectorParams.ExchangeProperties(manager, "vector.");
    }

    // An attached archive gets its section cleared at the end, so the prefix of the last page does
    // not carry over into what the caller exchanges next.
    if (manager.Archive() && !manager.Section().empty() && manager.Section() != kMixedText)
        manager.SetSection("");
    RestoreDefining(manager, mode);
}

// Returning false means the caller goes on with the record itself. That holds for group mode 0 and
// for kWantedGroupStore, the mode this method sets around its own nested call. A named group is
// diverted only when a key filter is active and the record wants groups.
bool CStyleDefaults::ExchangeWantedGroup(
    CPropManagerBase& manager, int mode, const std::string& group, CStyleDefaults* source)
{
    const int groupMode = manager.GroupMode();
    if (groupMode == 0 || groupMode == kWantedGroupStore
        || !(group.empty() || (manager.KeyFilterMode() != 0 && !StyleGroups.empty())))
        return false;
    if (!manager.IsDefining() && StartsWith(group, "LSET"))
        return false;
    // With no wanted group there is nothing to copy; true ends the exchange without touching a
    // value.
    if (StyleGroups.empty())
        return true;
    // Only the first name in map order is served, however many groups are wanted.
    const std::string wanted = StyleGroups.begin()->first;
    if (wanted == "Project") {
        ExchangeProperties(manager, mode, wanted, 0, source);
        return true;
    }
    if (!manager.IsDefining()) {
        // The edited values go into the record and from there into the wanted group and its parents.
        manager.SetGroupMode(kWantedGroupStore);
        // In the store mode set above, this nested call falls through to the plain exchange
        // instead of coming back here.
        ExchangeProperties(manager, mode, wanted, 0, source);
        manager.SetGroupMode(kGroupCopy);
        // Runs after the record has its new values. It switches the store back to applying itself,
        // because the nested call may have left it defining.
        ApplySubStyles(manager, wanted, true);
        return true;
    }
    auto found = SubStyles.find(wanted);
    CStyleDefaults* groupStyle = found != SubStyles.end() ? found->second.get() : CreateGroupStyle(wanted);
    if (groupStyle) {
        // The record shows the wanted group's values: they are copied in first, then the record is defined.
        CPropManager values;
        // The temporary store is filled by the group style, then turned round and read by the
        // record, with the filter keeping undefined keys from overwriting the record's values.
        values.SetGroupMode(kGroupCopy);
        groupStyle->ExchangeProperties(values, kKeepDirection, wanted, 0, source);
        values.SetDefining(false);
        values.SetKeyFilterMode(kFilterDefinedKeys);
        ExchangeProperties(values, kKeepDirection, wanted, 0, nullptr);
        const int filter = manager.KeyFilterMode();
        // The filter must be 0 during the nested call: with a non-zero one the named group would
        // be diverted into this method again. It is put back afterwards for the caller.
        manager.SetKeyFilterMode(0);
        ExchangeProperties(manager, mode, wanted, 0, source);
        manager.SetKeyFilterMode(filter);
    }
    return true;
}

// Does something only while one edited key is being applied and that key ends in "walk.Type", so a
// longer key with a prefix before it counts too. Groups below "Walk." are skipped, since they are
// themselves the styles of a single type.
void CStyleDefaults::ApplyWalkTypeGroup(CPropManagerBase& manager, const std::string& group, CStyleDefaults* source)
{
    constexpr std::string_view kWalkTypeKey = "walk.Type";
    const std::string& edited = manager.EditedKey();
    const bool hasGroups = !SubStyles.empty() || (source && !source->SubStyles.empty());
    if (manager.IsDefining() || manager.KeyFilterMode() == kKeyFilterAll || !hasGroups || StartsWith(group, "Walk.")
        || edited.size() < kWalkTypeKey.size()
        || edited.compare(edited.size() - kWalkTypeKey.size(), kWalkTypeKey.size(), kWalkTypeKey) != 0)
        return;
    int type = manager.GetInt(edited);
    // INT_MAX stands for no usable value, so the record's present type picks the group.
    if (type == INT_MAX)
        type = Params.StitchLine.Type;
    const std::string name = WalkTypeGroupName(type);
    CStyleDefaults* groupStyle = nullptr;
    if (auto found = SubStyles.find(name); found != SubStyles.end())
        groupStyle = found->second.get();
    else if (source)
        if (auto other = source->SubStyles.find(name); other != source->SubStyles.end())
            groupStyle = other->second.get();
    // The record's own sub-style wins over the source's; with neither, the walk values stay as
    // they are.
    if (!groupStyle)
        return;
    CPropManager values;
    values.SetDefining(true);
    groupStyle->ExchangeProperties(values, kKeepDirection, name, 0, nullptr);
    values.SetDefining(false);
    values.SetKeyFilterMode(kFilterDefinedKeys);
    ExchangeProperties(values, kKeepDirection, group, 0, nullptr);
    // The copied values may have brought a walk type of their own, so the group's name has the
    // last word.
    WalkTypeOfGroup(name, Params.StitchLine.Type);
}

// Dotted names, "Lettering" and, when SubStyleText is set, any name are read from an empty store
// with the filter for all keys, so that their members start missing. Other names, such as a plain
// "Fill", keep the constructor's values.
CStyleDefaults* CStyleDefaults::CreateGroupStyle(const std::string& name)
{
    auto style = std::make_unique<CStyleDefaults>();
    if (name.find('.') != std::string::npos || name == "Lettering" || !SubStyleText.empty()) {
        CPropManager missing;
        missing.SetDefining(false);
        missing.SetKeyFilterMode(kKeyFilterAll);
        const std::string group = name == "Lettering" && SubStyleText.empty() ? "Fill" : name;
        style->ExchangeProperties(missing, kKeepDirection, group, 0, nullptr);
        // The pass above also covered the stitch type, so it is set again from the name.
        if (StartsWith(name, "Fill"))
            FillTypeOfGroup(name, style->Params.MainFill.StitchType);
        else if (StartsWith(name, "Walk"))
            WalkTypeOfGroup(name, style->Params.StitchLine.Type);
    }
    CStyleDefaults* created = style.get();
    // An existing style of this name is destroyed here, and pointers to it become invalid.
    SubStyles[name] = std::move(style);
    return created;
}

// `type` may refer to this record's own MainFill.StitchType, as it does for the main fill in
// PropagateFillTypeChange, so the exchange below can change it while the method runs.
void CStyleDefaults::ApplyFillTypeGroup(
    int& type, CStyleDefaults* fallback, const std::string& group, const std::string& page)
{
    const bool satinOrFill = type == CSGFillParams::kSatin || type == CSGFillParams::kFill;
    // With a fabric whose name does not begin with '*', satin and fill come from the record's two
    // automatic fills and no group is looked up. Other types use their group even then.
    if (!FabricStyleName.empty() && FabricStyleName[0] != '*' && satinOrFill) {
        Params.ApplyAdvancedParams(nullptr);
        Params.MainFill = type == CSGFillParams::kSatin ? Params.AutoFill1 : Params.AutoFill2;
        return;
    }
    const std::string name = FillTypeGroupName(type);
    if (name.empty())
        return;
    CStyleDefaults* groupStyle = nullptr;
    if (auto found = SubStyles.find(name); found != SubStyles.end())
        groupStyle = found->second.get();
    else if (fallback)
        if (auto other = fallback->SubStyles.find(name); other != fallback->SubStyles.end())
            groupStyle = other->second.get();
    if (groupStyle) {
        CPropManager values;
        values.SetDefining(true);
        groupStyle->ExchangeProperties(values, kKeepDirection, "Fill", 0, nullptr);
        // The group style defines its values under the ordinary page title. Renaming has to happen
        // between defining and applying, so that they match the page the target group uses.
        if (!page.empty())
            values.RenameGroups("Top Stitching", page);
        values.SetDefining(false);
        values.SetKeyFilterMode(kFilterDefinedKeys);
        ExchangeProperties(values, kKeepDirection, group, 0, nullptr);
    }
    // Runs even when no group style was found, and after the exchange, so the type agrees with the
    // group name whatever the copied values contained.
    FillTypeOfGroup(name, type);
}

void CStyleDefaults::ExchangeTopStitching(CPropManagerBase& manager, const std::string& group, CStyleDefaults* source)
{
    const bool applying = !manager.IsDefining();
    // Decided by the values the record holds before this pass, as nothing has been read yet.
    if (applying && HasMode(manager, kArchiveReducedMode) && StartsWith(group, "Fill")
        && (Params.AutoStitchType != 0 || Params.MainFill.StitchType == 0))
        return;

    manager.BeginGroup("Top Stitching", false);
    manager.SetSection("fill.");
    manager.ExchangeInt("AutoStitchType", &Params.AutoStitchType);
    const std::string& edited = manager.EditedKey();
    // Editing a fill value by hand switches the automatic choice off. "fill.Density" clears it,
    // "fill.auto1.Density" does not. The comparison is case sensitive, so "fill.AutoStitchType"
    // needs its own exception.
    if (applying && StartsWith(edited, "fill.") && !StartsWith(edited, "fill.auto") && edited != "fill.AutoStitchType")
        Params.AutoStitchType = 0;
    // The fill is chosen at once, before MainFill is exchanged, so the keys below already work on
    // the chosen one.
    if (applying && edited == "fill.AutoStitchType" && Params.AutoStitchType != 0)
        ChooseFillByWidth();

    const bool archived = manager.Archive() != nullptr;
    // INT_MAX is not a definite setting and is treated like the automatic choice being off.
    if (Params.AutoStitchType != 0 && Params.AutoStitchType != INT_MAX) {
        ExchangeFillParams(manager, Params.MainFill, "fill.", false);
        manager.ExchangeString("PartitionPattern", &PartitionPattern);
        manager.ExchangeString("PatternFillName", &PatternFillName);
        manager.ExchangeDouble("AutoStitchTypeThreshold", &Params.AutoStitchTypeThreshold);
        // The ranges are another view of the single threshold and are kept out of archives. With a
        // threshold of 7 they run from 0 to 7 and from 7 upwards; the end of the first and the
        // start of the second are bound to the same value. The lower start is a local, so anything
        // read into it is dropped.
        if (!archived) {
            double rangeStart = 0.0;
            manager.ExchangeDouble("auto1.Range1a", &rangeStart);
            manager.ExchangeDouble("auto1.Range1b", &Params.AutoStitchTypeThreshold);
            manager.ExchangeDouble("auto2.Range2a", &Params.AutoStitchTypeThreshold);
            manager.SetKeyMark("auto1.Range1a");
        }
        ExchangeFillParams(manager, Params.AutoFill1, "fill.auto1.", false);
        ExchangeFillParams(manager, Params.AutoFill2, "fill.auto2.", false);
    } else {
        ExchangeFillParams(manager, Params.MainFill, "fill.", false);
        manager.ExchangeString("PartitionPattern", &PartitionPattern);
        manager.ExchangeString("PatternFillName", &PatternFillName);
        // The Has test comes first so that looking at the custom density does not create the
        // effects record.
        if (HasEffectsParams() && GetEffectsParams()->CustDens->CustomDensity != 0) {
            manager.SetSection("fill.");
            for (const char* name : {"Density", "AutoDensityPercent", "AutoDensity"})
                manager.ReleaseKey(name, true);
        }
        // The automatic fills are exchanged even while the automatic choice is off, with the last
        // argument true instead of false, unless the store's mode excludes them.
        if (!HasMode(manager, kArchiveNoAutoMode)) {
            manager.SetSection("fill.");
            manager.ExchangeDouble("AutoStitchTypeThreshold", &Params.AutoStitchTypeThreshold);
            ExchangeFillParams(manager, Params.AutoFill1, "fill.auto1.", true);
            ExchangeFillParams(manager, Params.AutoFill2, "fill.auto2.", true);
        }
    }

    // Taken after the fill exchange, which may just have changed the type.
    const int fillType = Params.MainFill.StitchType;
    if (fillType == CSGFillParams::kDecorative || group == "All" || group == "Fill.Decorative")
        ExchangeDecorativeParams(manager, *GetFillDecorativeParams(), "fill.decorative.", false, true);
    if (fillType == CSGFillParams::kSequin || group == "All" || group == "Fill.Sequin")
        ExchangeDecorativeParams(manager, *GetFillSequinParams(), "fill.sequin.", true, true);

    manager.BeginGroup("Top Stitching::Pull Comp", false);
    ExchangePullCompParams(manager, Params.PullCompensation, "pullcomp.");
    ExchangeUnderlays(manager);

    manager.BeginGroup("Top Stitching::Effects", false);
    GetEffectsParams()->ExchangeProperties(manager, &Params.MainFill, "effects.");

    manager.BeginGroup("Top Stitching::Advanced", false);
    ExchangeAdvancedFillParams(manager, Params.MainFill, Params, "advanced.");
    // Comes last because it copies a whole group into the record, and needs the edited stitch type
    // to have been stored already.
    PropagateFillTypeChange(manager, group, source);
}

// Reacts to one edited key while applying. A changed main type loads that type's group into
// "Fill"; a changed border type loads it into the auto border group of the lettering. Without
// sub-styles here or in the source nothing happens.
void CStyleDefaults::PropagateFillTypeChange(
    CPropManagerBase& manager, const std::string& group, CStyleDefaults* source)
{
    const bool hasGroups = !SubStyles.empty() || (source && !source->SubStyles.empty());
    if (!hasGroups || manager.IsDefining() || manager.KeyFilterMode() == kKeyFilterAll || StartsWith(group, "Fill."))
        return;
    const std::string& edited = manager.EditedKey();
    if (StartsWith(edited, "fill.StitchType")) {
        ApplyFillTypeGroup(Params.MainFill.StitchType, source, "Fill", "");
        return;
    }
    CStyleLetteringParams& lettering = *GetLetteringParams();
    int& borderType = lettering.BorderParams.MainFill.StitchType;
    if (StartsWith(edited, "lettering.borders.StitchType")) {
        // The border setting is translated into a fill type first. Only satin and tackle are
        // translated; other settings leave the border fill as it is.
        const std::int32_t stitched = lettering.LetteringParams.LetterParams.AutoBorders.StitchType;
        if (stitched == CAutoBorderParams::kSatinBorder)
            borderType = CSGFillParams::kSatin;
        else if (stitched == CSGFillParams::kTackle)
            borderType = CSGFillParams::kTackle;
        else
            return;
    } else if (!StartsWith(edited, "autoborders.fill.StitchType")) {
        return;
    }
    ApplyFillTypeGroup(borderType, source, kBorderFillGroup, "Letters::Auto Borders::Top Stitching");
}

// The Has test keeps this query from creating the lettering record.
bool CStyleDefaults::LetteringStitchesOnlyBorders(const std::string& group)
{
    if (!StartsWith(group, "Lettering") || !HasLetteringParams())
        return false;
    const CAutoBorderParams& borders = GetLetteringParams()->LetteringParams.LetterParams.AutoBorders;
    return borders.Enabled != 0 && borders.StitchLetters == 0;
}

// "All" visits every entry, any other name at most one. They all go through the one text value
// record, and the section and code passed along tell them apart.
void CStyleDefaults::ExchangeMachineFunctions(CPropManagerBase& manager, const std::string& group)
{
    struct Function {
        const char* group;
        const char* page;
        const char* section;
        std::uint32_t code;
    };
    static constexpr Function kFunctions[] = {{"function.Borer", "Borer", "function.Borer.", 0x10040000},
        {"function.Stop", "Stop", "function.Stop.", 0x80010000},
        {"function.ThreadFeed", "Thread Feed", "function.ThreadFeed.", 0x80200000},
        {"function.Speed", "Speed", "function.Speed.", 0x80000020},
        {"function.Pragma", "Pragma", "function.Pragma.", 0x80100000},
        {"function.Comment", "Comment", "function.Comment.", 0x80002000},
        {"function.AutoBlattStitch", "AutoBlattStitch", "function.AutoBlattStitch.", 0x80800000},
        {"function.Cord", "Cord", "function.Cord.", 0x81000000},
        {"function.Festoon", "Festoon", "function.Festoon.", 0x82000000},
        {"function.Stupfel", "Stupfel", "function.Stupfel.", 0x84000000}};
    for (const Function& function : kFunctions) {
        if (group != function.group && group != "All")
            continue;
        manager.BeginGroup(function.page, false);
        GetTextValueParams()->ExchangeProperties(manager, function.section, function.code);
    }
}

// The comparison is strict: with a threshold of 7, a width of 5 takes AutoFill1 and a width of
// exactly 7 takes AutoFill2. Without a usable width the current stitch type decides, and 0 takes
// AutoFill1. MainFill is replaced as a whole.
void CStyleDefaults::ChooseFillByWidth()
{
    Params.ApplyAdvancedParams(nullptr);
    const double width = Params.MainFill.MedianWidth;
    const bool narrow = UsableWidth(width) ? width < Params.AutoStitchTypeThreshold : Params.MainFill.StitchType == 0;
    Params.MainFill = narrow ? Params.AutoFill1 : Params.AutoFill2;
}

void CStyleDefaults::ExchangeUnderlays(CPropManagerBase& manager)
{
    const bool applying = !manager.IsDefining();
    manager.BeginGroup("Top Stitching::Underlay", false);
    manager.SetSection("");
    manager.ExchangeInt("underlay.AutoUnderlay", &Params.AutoUnderlay);
    const std::string& edited = manager.EditedKey();
    // Editing an underlay value by hand switches the automatic underlay off.
    // "underlay.primary.Type" does so, while keys beginning with "underlay.auto" belong to the
    // automatic sets and do not.
    if (applying
        && (StartsWith(edited, "underlay.primary.") || StartsWith(edited, "underlay.secondary.")
            || (StartsWith(edited, "underlay.") && !StartsWith(edited, "underlay.auto")
                && edited != "underlay.AutoUnderlay")))
        Params.AutoUnderlay = 0;
    const double width = Params.MainFill.MedianWidth;
    // Switching the automatic underlay on fills the manual sets at once from the width. Both types
    // are reset first, so a width above none of the bounds ends with no underlay.
    if (applying && edited == "underlay.AutoUnderlay" && Params.AutoUnderlay != 0 && UsableWidth(width)) {
        Params.PrimaryUnderlay.Type = CSGUnderlayParams::kNone;
        Params.SecondaryUnderlay.Type = CSGUnderlayParams::kNone;
        // The last bound below the width wins, which relies on ascending bounds. With bounds 0, 2,
        // 4, 6 and a width of 5, sets 0, 1 and 2 are copied in turn and set 2 stays.
        for (int i = 0; i < kAutoUnderlaySets; ++i)
            if (width > Params.WidthVal[i]) {
                Params.PrimaryUnderlay = Params.AutoPrimaryUnderlays[i];
                Params.SecondaryUnderlay = Params.AutoSecondaryUnderlays[i];
            }
    }
    const int fillType = Params.MainFill.GetStitchType();
    const bool decorative = fillType == CSGFillParams::kDecorative || fillType == CSGFillParams::kSequin;

    const bool archived = manager.Archive() != nullptr;
    if (Params.AutoUnderlay != 0 || !HasMode(manager, kArchiveNoAutoMode)) {
        // Archives keep each bound once under its own key; elsewhere the bounds appear as the
        // starts and ends of ranges.
        if (archived) {
            for (int i = 0; i < kAutoUnderlaySets; ++i)
                manager.ExchangeDouble(Numbered("underlay.auto%d.WidthVal", i), &Params.WidthVal[i]);
        } else {
            ExchangeUnderlayRanges(manager);
        }
        for (int i = 0; i < kAutoUnderlaySets; ++i) {
            ExchangeUnderlayParams(
                manager, Params.AutoPrimaryUnderlays[i], Numbered("underlay.auto%d.primary.", i), true);
            ExchangeUnderlayParams(
                manager, Params.AutoSecondaryUnderlays[i], Numbered("underlay.auto%d.secondary.", i), true);
        }
        if (!archived) {
            manager.SetSection("underlay.");
            // These names are the keys of kRanges without the "underlay." prefix, so the two lists
            // must be changed together.
            for (const char* name : {"auto.Range0a", "auto.Range0b", "auto.Range1a", "auto.Range1b", "auto.Range2a",
                     "auto.Range2b", "auto.Range3a"})
                manager.ReleaseKey(name, true);
        }
    }
    ExchangeUnderlayParams(manager, Params.PrimaryUnderlay, "underlay.primary.", decorative);
    ExchangeUnderlayParams(manager, Params.SecondaryUnderlay, "underlay.secondary.", decorative);
    // Decorative and sequin fills give up the automatic switch; the same flag is passed with both
    // manual sets above.
    if (decorative) {
        manager.SetSection("");
        manager.ReleaseKey("underlay.AutoUnderlay", true);
    }
}

// An inner bound is bound to two keys, the end of one range and the start of the next. With bounds
// 0, 2, 4, 6 the ranges are 0 to 2, 2 to 4, 4 to 6 and from 6 on, the last having no end key. The
// table needs at least four entries in WidthVal.
void CStyleDefaults::ExchangeUnderlayRanges(CPropManagerBase& manager)
{
    struct Range {
        const char* key;
        int entry;
    };
    static constexpr Range kRanges[] = {{"underlay.auto.Range0a", 0}, {"underlay.auto.Range0b", 1},
        {"underlay.auto.Range1a", 1}, {"underlay.auto.Range1b", 2}, {"underlay.auto.Range2a", 2},
        {"underlay.auto.Range2b", 3}, {"underlay.auto.Range3a", 3}};
    manager.SetSection("");
    for (const Range& range : kRanges)
        manager.ExchangeDouble(range.key, &Params.WidthVal[range.entry]);
}

} // namespace corvantia
