/*
 * Exchanges the corner, outline and applique settings of a style with a property manager key by
 * key, so that the same methods serve an archive and a property page. Type and switch keys go
 * first, because the values they bring back decide which other keys are released, skipped or
 * followed by further pages. Blocks that belong to the fill engine are passed to shared exchange
 * functions under a key prefix. Switching an outline between fill and satin also pulls in the
 * stitch lines of another style, by way of a temporary manager.
 */
#include "fillengine/params/StitchParams.h"
#include "properties/store/PropManagerBase.h"
#include "styles/ListRegistry.h"
#include "styles/LockKeys.h"
#include "styles/StitchParamKeys.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <initializer_list>

namespace corvantia {
namespace {

// These values must agree with the numbers in the two outline list texts below. They are stored
// values, not list positions: Satin is the last entry but has the value 6.
enum OutlineKind { kHole = 0, kFillOutline = 1, kSplit = 2, kParent = 3, kSatinOutline = 6 };
enum BackgroundKind { kNoBackground = 0, kCrossHatch = 1, kSolidColor = 2, kGraphic = 3 };
enum TackdownKind { kWalkTackdown = 0, kColumnTackdown = 1 };
// Being nonzero, this mode also keeps an outline exchange on the temporary values from counting as
// a user's switch and loading group values again.
constexpr int kFilterDefinedKeys = 2;

// Like the other lists here, it is registered on the first call, and later calls return the same
// pointer. The text pairs each label with its stored value.
CListDef* SinglelineWidthList()
{
    static CListDef* list = RegisterListDef("Center,0,Left,1,Right,2,Custom,3", 0);
    return list;
}

CListDef* ArchivedOutlineTypeList()
{
    static CListDef* list = RegisterListDef("Hole,0,Split,2,Fill,1,Parent,3,Satin,6", 0);
    return list;
}

// Parent is absent, so a page cannot offer it; an outline that already has that type gets no
// OutlineType key on a page.
CListDef* PageOutlineTypeList()
{
    static CListDef* list = RegisterListDef("Hole,0,Split,2,Fill,1,Satin,6", 0);
    return list;
}

CListDef* BackgroundList()
{
    static CListDef* list = RegisterListDef("None,0,CrossHatch,1,SolidColor,2,Graphic,3", 0);
    return list;
}

CListDef* TackdownList()
{
    static CListDef* list = RegisterListDef("Walk,0,Column,1", 0);
    return list;
}

void Release(CPropManagerBase& manager, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        manager.ReleaseKey(name, true);
}

/// The fill-engine passes of an applique tackdown or cover column under `prefix` ("applique.tackdown.").
void ExchangeColumnPass(CPropManagerBase& manager, const std::string& page, const std::string& prefix,
    CSGStitchParams& params, CCapMiterParams& corners, int& singlelineWidth)
{
    manager.BeginGroup(page, true);
    ExchangeFillParams(manager, params.MainFill, prefix + "fill.", false);
    manager.BeginGroup(page + "::Advanced", true);
    ExchangeAdvancedFillParams(manager, params.MainFill, params, prefix + "advanced.");
    manager.BeginGroup(page + "::Pull Comp", true);
    ExchangePullCompParams(manager, params.PullCompensation, prefix + "pullcomp.");
    manager.BeginGroup(page + "::Underlay", true);
    ExchangeUnderlayParams(manager, params.PrimaryUnderlay, prefix + "underlay.primary.", false);
    ExchangeUnderlayParams(manager, params.SecondaryUnderlay, prefix + "underlay.secondary.", false);
    manager.BeginGroup(page + "::Corners", true);
    ExchangeCornerParams(manager, corners, prefix + "corners.");
    const std::string widthKey = prefix + "singleline.Width";
    manager.SetSection("");
    // The width passed in is the caller's ColumnWidth or CoverColumnWidth, which ExchangeOwnKeys
    // has already exchanged under its own key. This second key to the same value is therefore
    // exchanged only when it is wanted and the filter is not kKeyFilterAll.
    if (manager.IsKeyWanted(widthKey) && manager.KeyFilterMode() != kKeyFilterAll) {
        manager.BeginGroup(page + "::Singleline", false);
        manager.ExchangeInt(widthKey, &singlelineWidth);
    }
}

} // namespace

void CStyleCapMiterParams::ExchangeProperties(CPropManagerBase& manager, const std::string& pageRoot,
    const std::string& widthSection, const std::string& cornersSection)
{
    manager.BeginGroup(pageRoot + "::Singleline", true);
    manager.SetSection(widthSection);
    manager.ExchangeEnum("Type", &Type, SinglelineWidthList());
    manager.ExchangeDouble("Width", &Width);
    manager.ExchangeDouble("CustomWidth", &CustomWidth);
    // A second key for the same field, starting from whatever the CustomWidth exchange left there.
    manager.ExchangeDouble("CustomWidthSlider", &CustomWidth);
    // Tested after the exchange, so a type that has just come in counts. With Type 1 the custom
    // width keys and both labels are released; with 3 they stay.
    if (Type != kCustom)
        Release(manager, {"CustomWidth", "CustomWidthSlider", "LeftLabel", "RightLabel"});
    manager.BeginGroup(pageRoot + "::Corners", true);
    ExchangeCornerParams(manager, CapMiter, cornersSection);
}

void CStyleStitchLineParams::ExchangeProperties(
    CPropManagerBase& manager, const std::string& section, CStyleDefaults* groups)
{
    manager.SetSection(section);
    // Satin may be held as type 6 or as type 1 with Filled 0. Both are shown as 6, and the
    // assignment after the exchange then settles the record on 6.
    int shown = OutlineType;
    if (shown == kFillOutline && Filled == 0)
        shown = kSatinOutline;
    if (manager.Archive())
        manager.ExchangeEnum("OutlineType", &shown, ArchivedOutlineTypeList());
    else if (shown != kParent)
        manager.ExchangeEnum("OutlineType", &shown, PageOutlineTypeList());
    OutlineType = shown;

    // A user switching between fill and satin gets the stitch lines of the new type's group.
    const bool switching
        = !manager.IsDefining() && manager.KeyFilterMode() == 0 && manager.IsKeyWanted(manager.FullKey("OutlineType"));
    // Filled still tells the old kind here, which separates a real switch from a repeated
    // exchange. Going from 6 to 1 finds Filled 0 and loads "Fill.Fill"; staying at 1 finds Filled
    // 1 and loads nothing.
    if (shown == kFillOutline) {
        if (switching && Filled != 1) {
            Filled = 1;
            LoadGroupStitchLines(groups, "Fill.Fill", section);
        }
        Filled = 1;
    } else if (shown == kSatinOutline) {
        if (switching && Filled != 0) {
            Filled = 0;
            LoadGroupStitchLines(groups, "Fill.Satin", section);
        }
        Filled = 0;
    }

    // A hole ends with its type. A split goes on to the three keys below, and the other types add
    // the stitch line keys as well.
    if (OutlineType == kHole)
        return;
    manager.SetSection(section);
    manager.ExchangeInt("Tiled", &Tiled);
    manager.ExchangeInt("AlternateSplit", &StitchLine.LineOptionA);
    manager.ExchangeDouble("Blur", &StitchLine.LineValueA);
    if (OutlineType != kSplit)
        ExchangeStitchLineParams(manager, StitchLine);
}

// Carries the values over by key instead of by member. The group's style puts its fill values into
// a temporary manager, their groups and keys are renamed to those of a split outline, and a second
// exchange brings them into a temporary style. Without a group table or an entry of that name, the
// stitch lines stay as they are.
void CStyleStitchLineParams::LoadGroupStitchLines(
    CStyleDefaults* groups, const std::string& name, const std::string& section)
{
    if (!groups)
        return;
    auto found = groups->SubStyles.find(name);
    if (found == groups->SubStyles.end())
        return;
    CStyleDefaults split;
    split.SetStitchLineParams(this);
    CPropManager values;
    values.SetGroupMode(1);
    found->second->ExchangeProperties(values, CStyleDefaults::kKeepDirection, "Fill", 0, nullptr);
    values.RenameGroups("Top Stitching", "Outline Type");
    values.RenameKeys("fill.", section);
    // The number of partition lines stays with this outline, so it is saved here and put back
    // after the group's values have arrived.
    const int partitionLines = StitchLine.NumPartLine;
    values.SetDefining(false);
    values.SetKeyFilterMode(kFilterDefinedKeys);
    // Starting from the current stitch lines preserves those values for which the group supplies
    // no key.
    split.GetStitchLineParams()->StitchLine = StitchLine;
    split.ExchangeProperties(values, CStyleDefaults::kKeepDirection, "SplitOutline", 0, nullptr);
    StitchLine = split.GetStitchLineParams()->StitchLine;
    StitchLine.NumPartLine = partitionLines;
}

void CStyleAppliqueParams::ExchangeProperties(
    CPropManagerBase& manager, const std::string& section, const std::string& page)
{
    manager.SetSection(section);
    manager.BeginGroup("Applique", true);
    // Has to run before the passes: it updates EnableTackdown, TackdownType and EnableCoverStitch,
    // which select them.
    ExchangeOwnKeys(manager);
    manager.BeginGroup("Applique::Outline(Walk)", true);
    ExchangeWalkParams(manager, OutlineWalk, "applique.outline.walk.");
    const bool all = page == "All";
    if (EnableTackdown != 0 || all)
        ExchangeTackdown(manager);
    // An archive gets the cover keys even while the cover is switched off.
    if (EnableCoverStitch != 0 || all || manager.Archive())
        ExchangeCover(manager);
}

void CStyleAppliqueParams::ExchangeOwnKeys(CPropManagerBase& manager)
{
    manager.ExchangeEnum("BackgroundType", &BackgroundType, BackgroundList());
    manager.ExchangeInt("BrushColor", &BrushColor);
    manager.ExchangeInt("PenColor", &PenColor);
    manager.ExchangeString("GraphicsPath", &GraphicsPath);
    // Each background keeps the one key it uses: type 1 keeps PenColor, 2 keeps BrushColor and 3
    // keeps GraphicsPath. Type 0 releases none of them.
    switch (BackgroundType) {
    case kSolidColor:
        Release(manager, {"PenColor", "GraphicsPath"});
        break;
    case kCrossHatch:
        Release(manager, {"BrushColor", "GraphicsPath"});
        break;
    case kGraphic:
        Release(manager, {"BrushColor", "PenColor"});
        break;
    default:
        break;
    }
    manager.ExchangeInt("ColorChangeAfterOutline", &ColorChangeAfterOutline);
    manager.ExchangeInt("EnableTackdown", &EnableTackdown);
    manager.ExchangeEnum("TackdownType", &TackdownType, TackdownList());
    // While an archive is being defined, these four keys are left out if all their values are
    // zero. A single nonzero value, say TackDownOffsetX 3.0, brings in all four.
    const bool writingDefaults = manager.Archive() && manager.IsDefining() && TackDownOffsetX == 0.0
        && TackDownOffsetY == 0.0 && TackDownZeroStitches == 0 && TackDownZeroStitchesEnd == 0;
    if (!writingDefaults) {
        manager.ExchangeDouble("TackDownOffsetX", &TackDownOffsetX);
        manager.ExchangeDouble("TackDownOffsetY", &TackDownOffsetY);
        manager.ExchangeInt("TackDownZeroStitches", &TackDownZeroStitches);
        manager.ExchangeInt("TackDownZeroStitchesEnd", &TackDownZeroStitchesEnd);
    }
    manager.ExchangeDouble("WalkStitchOffset", &WalkStitchOffset);
    manager.ExchangeInt("ColumnWidth", &ColumnWidth);
    manager.ExchangeInt("ColumnPercentage", &ColumnPercentage);
    manager.ExchangeInt("ColumnPercentageEdit", &ColumnPercentage);
    manager.ExchangeInt("ColorChangeAfterTackdown", &ColorChangeAfterTackdown);
    // With the tackdown on, type 0 releases the three column keys and type 1 releases
    // WalkStitchOffset. With it off, both sets go, along with the type and the colour change.
    if (EnableTackdown == 0)
        Release(manager,
            {"TackdownType", "ColumnWidth", "ColumnPercentage", "ColumnPercentageEdit", "WalkStitchOffset",
                "ColorChangeAfterTackdown"});
    else if (TackdownType == kWalkTackdown)
        Release(manager, {"ColumnWidth", "ColumnPercentage", "ColumnPercentageEdit"});
    else
        Release(manager, {"WalkStitchOffset"});
    manager.ExchangeInt("EnableCoverStitch", &EnableCoverStitch);
    manager.ExchangeInt("CoverColumnWidth", &CoverColumnWidth);
    manager.ExchangeInt("CoverOffsetPercent", &CoverOffsetPercent);
    manager.ExchangeInt("CoverOffsetPercentEdit", &CoverOffsetPercent);
    if (EnableCoverStitch == 0)
        Release(manager, {"CoverColumnWidth", "CoverOffsetPercent", "CoverOffsetPercentEdit"});
}

void CStyleAppliqueParams::ExchangeTackdown(CPropManagerBase& manager)
{
    // Both kinds live in TackdownParams but in different blocks: the walk uses only StitchLine,
    // the column its fill, compensation and underlay. Exchanging one kind leaves the other's
    // values alone.
    if (TackdownType == kColumnTackdown) {
        ExchangeColumnPass(manager, "Applique::Tackdown(Top Stitching)", "applique.tackdown.", TackdownParams,
            TackdownCorners, ColumnWidth);
        return;
    }
    manager.BeginGroup("Applique::Tackdown(Walk)", true);
    ExchangeWalkParams(manager, TackdownParams.StitchLine, "applique.tackdown.walk.");
}

void CStyleAppliqueParams::ExchangeCover(CPropManagerBase& manager)
{
    ExchangeColumnPass(
        manager, "Applique::Cover(Top Stitching)", "applique.cover.", CoverParams, CoverCorners, CoverColumnWidth);
}

} // namespace corvantia
