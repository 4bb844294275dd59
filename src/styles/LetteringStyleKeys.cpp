/*
 * Exchanges the lettering part of a style with a property manager, key by key, for property pages
 * and for archives. ExchangeProperties runs the groups in a fixed order: text and alphabet,
 * letters, spacing, borders, then the monogram. Keys are first offered and then withdrawn where
 * the values just exchanged make them pointless, so the withdrawal has to follow the exchange. The
 * stitching keys of the borders come last and depend on the border stitch type. An alphabet map
 * set from outside supplies the alphabet names.
 */
#include "styles/StyleSubRecords.h"

#include "properties/store/PropManagerBase.h"
#include "properties/values/ListDef.h"
#include "properties/values/Markers.h"
#include "styles/AlphabetMap.h"
#include "styles/LetteringKeys.h"
#include "styles/ListRegistry.h"
#include "styles/StitchParamKeys.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

namespace corvantia {
namespace {

// Not owned and null until SetAlphabetMap is called, so each use checks it first.
AlphabetMap* g_alphabetMap = nullptr;

/// Option flag of the store: the pages show every key, also those of switched-off features.
constexpr int kFullPropertyPages = 0x10;
// Asking for this group brings up the border fill keys even with borders switched off, and with no
// "autoborders." in front of the fill names.
constexpr const char* kBorderFillGroup = "LSET.Fill.Autoborders";
// Put into a string before an exchange; if it is still there afterwards, the manager supplied no
// name.
constexpr const char* kInvalidText = "*INVALID*";
/// Alphabet kinds that come in bold and italic variants.
constexpr int kStyledAlphabetKinds[] = {1, 3};
// These three numbers must agree with those in BaselineList.
constexpr int kArcBaseline = 2;
constexpr int kPerspectiveBaseline = 4;
constexpr int kEnvelopeBaseline = 5;
/// Border stitch types: a tackle fill, two walks and applique.
constexpr std::int32_t kTackleBorder = 5;
constexpr std::int32_t kNormalWalkBorder = 104;
constexpr std::int32_t kBeanWalkBorder = 105;
constexpr std::int32_t kAppliqueBorder = 0x10002000;

CListDef* List(const char* text)
{
    return RegisterListDef(text, 0);
}

// The static registers the list on the first call and reuses it afterwards, as in the list
// functions below. The number behind each name is the value kept in the member, so changing one
// changes the meaning of stored styles.
CListDef* BaselineList()
{
    static CListDef* list = List("Straight,0,Vertical,1,Arc,2,Custom,3,Perspective,4,Envelope,5");
    return list;
}

CListDef* HorizontalOrderList()
{
    static CListDef* list = List("LeftToRight,1,RightToLeft,2,CenterOut,4");
    return list;
}

// The values continue those of the horizontal orders, 1, 2 and 4, so no number occurs in both
// lists. The member defaults, 1 and 8, are LeftToRight and TopToBottom.
CListDef* VerticalOrderList()
{
    static CListDef* list = List("TopToBottom,8,BottomToTop,16,EveryOtherLine,32");
    return list;
}

CListDef* ConnectionList()
{
    static CListDef* list = List("AsDigitized,0,BottomConnect,1,ClosestPoint,2");
    return list;
}

CListDef* JustificationList()
{
    static CListDef* list = List("Left,0,Center,1,Right,2");
    return list;
}

CListDef* DirectionList()
{
    static CListDef* list = List("ClockWise,0,Counter ClockWise,1");
    return list;
}

void Release(CPropManagerBase& manager, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        manager.ReleaseKey(name, true);
}

// Compares the kind without the style bits, so an alphabet of kind 1 still matches once bold has
// made its type 0x80000001.
bool HasStyledVariants(const CAlphabetIdentifier& alphabet)
{
    for (int kind : kStyledAlphabetKinds)
        if (alphabet.Kind() == kind)
            return true;
    return false;
}

// Called by the dynamic list when it fills itself. The pointer argument carries the alphabet kind
// as a number and must not be dereferenced. Without a map nothing is added.
void FillAlphabetList(CDynamicListDef* list, void* kind)
{
    if (AlphabetMap* map = CurrentAlphabetMap())
        map->FillList(*list, static_cast<int>(reinterpret_cast<std::intptr_t>(kind)));
}

/// A member kept in one unit and shown in another, by a factor; the missing value stays missing both ways.
void ExchangeScaled(CPropManagerBase& manager, const char* name, double& member, double factor)
{
    // The missing value must skip the factor: DBL_MAX times 100 would be infinity and no longer
    // compare equal to the mark. Otherwise a width of 1.0 is shown as 100, and an entry of 85
    // comes back as 0.85.
    double shown = member == DBL_MAX ? DBL_MAX : member * factor;
    // The member is written only after a successful exchange outside the defining pass, so merely
    // showing a value cannot alter it through rounding.
    if (manager.ExchangeDouble(name, &shown) && !manager.IsDefining())
        member = shown == DBL_MAX ? DBL_MAX : shown / factor;
}

// Presents bits 31 and 30 of the alphabet type as two on/off keys. Kinds without such variants get
// neither key.
void ExchangeStyleBits(CPropManagerBase& manager, CAlphabetIdentifier& alphabet)
{
    if (!HasStyledVariants(alphabet))
        return;
    auto bit = [&](const char* name, std::uint32_t mask) {
        int on = (static_cast<std::uint32_t>(alphabet.AlphabetType) & mask) != 0 ? 1 : 0;
        // A mixed answer leaves the bit alone, so several letterings with different styles each
        // keep their own.
        if (!manager.ExchangeInt(name, &on) || manager.IsDefining() || on == kMixedInt)
            return;
        // Works unsigned because bold is the sign bit of the stored number. Switching bold on for
        // type 1 gives 0x80000001, and the kind in the low 16 bits is unchanged.
        std::uint32_t type = static_cast<std::uint32_t>(alphabet.AlphabetType);
        type = on != 0 ? type | mask : type & ~mask;
        alphabet.AlphabetType = static_cast<std::int32_t>(type);
    };
    bit("AlphabetBold", CAlphabetIdentifier::kBold);
    bit("AlphabetItalic", CAlphabetIdentifier::kItalic);
}

void ExchangeAlphabetKeys(CPropManagerBase& manager, CAlphabetIdentifier& alphabet)
{
    manager.ExchangeString("letters.AlphabetName", &alphabet.AlphabetName);
    manager.ExchangeInt("letters.AlphabetType", &alphabet.AlphabetType);
    manager.ExchangeInt("letters.AlphabetMonogram", &alphabet.AlphabetMonogram);
    manager.ExchangeInt("letters.AlphabetClosestPoint", &alphabet.AlphabetClosestPoint);
}

/// The alphabet offered as a list of the alphabets of its kind, with the current one as the extra item.
void ExchangeAlphabetChoice(CPropManagerBase& manager, CAlphabetIdentifier& alphabet, const std::string& sample)
{
    // Built before the keys are exchanged, so the extra item and the kind are those held on entry.
    // The manager gets a bare pointer to the list below, so this function keeps it alive until the
    // manager adopts it.
    auto list = std::make_unique<CDynamicListDef>(&FillAlphabetList, kNoListValue, alphabet.AlphabetName,
        reinterpret_cast<void*>(static_cast<std::intptr_t>(alphabet.Kind())), kNoListValue, 0);
    ExchangeAlphabetKeys(manager, alphabet);
    // The defining pass binds the list and reads no choice back.
    if (manager.IsDefining()) {
        list->callerText = sample;
        manager.BindEnum("lettering.Alphabets", list.get(), kNoListValue, 0);
    } else {
        int chosen = manager.GetInt(manager.FullKey("Alphabets"));
        std::string name = kInvalidText;
        manager.ExchangeString("Alphabets", &name);
        // An alphabet picked from the list comes as its number there, and the text still names the one before.
        if (chosen > 0 && chosen != kMixedInt) {
            // The list may not have been filled yet, so it is filled before the number is turned
            // into a name. An empty result keeps the text that was exchanged.
            list->EnsureFilled();
            if (const std::string picked = list->GetItemName(chosen); !picked.empty())
                name = picked;
        }
        // With no name supplied the alphabet stays as it is.
        if (name != kInvalidText) {
            // Brings number and text into line: if either says mixed, both do. A mixed text
            // thereby also skips the lookup below, which needs the number 0.
            if (chosen == kMixedInt)
                name = kMixedText;
            else if (name == kMixedText)
                chosen = kMixedInt;
            // Kind and reference start from the current alphabet, so they stay as they are when no
            // lookup takes place, for instance without a map.
            int kind = alphabet.Kind();
            const void* found = alphabet.AlphabetReference;
            if (chosen == 0)
                if (AlphabetMap* map = CurrentAlphabetMap())
                    map->Find(name, kind, found);
            // Starting from a copy carries over the monogram and closest point values, which the
            // choice does not set.
            CAlphabetIdentifier chosenAlphabet = alphabet;
            constexpr std::uint32_t kStyleBits = CAlphabetIdentifier::kBold | CAlphabetIdentifier::kItalic;
            const std::uint32_t styleBits = static_cast<std::uint32_t>(alphabet.AlphabetType) & kStyleBits;
            chosenAlphabet.AlphabetName = name;
            // Joins the kind with the bold and italic bits held so far: kind 3 with italic gives
            // 0x40000003. The mask keeps a kind with high bits set, such as -1, from switching the
            // styles on.
            chosenAlphabet.AlphabetType
                = static_cast<std::int32_t>((static_cast<std::uint32_t>(kind) & 0xFFFFu) | styleBits);
            chosenAlphabet.AlphabetReference = found;
            alphabet = chosenAlphabet;
        }
    }
    // Follows the choice, because the new kind decides whether the bold and italic keys appear at
    // all.
    ExchangeStyleBits(manager, alphabet);
    // Hands the list over to the manager, which was given its address in the defining pass.
    manager.AdoptList(std::move(list));
}

// Keys go out in the units of the members except two. The width factor is shown in percent, and
// the baseline angle, kept in radians, in degrees: pi / 2 appears as 90.
void ExchangeLetterKeys(CPropManagerBase& manager, CLetteringParams& letters)
{
    manager.ExchangeDouble("letters.Height", &letters.Height);
    ExchangeScaled(manager, "letters.WidthPercent", letters.WidthPercent, 100.0);
    manager.ExchangeDouble("letters.SlantAngle", &letters.SlantAngle);
    manager.ExchangeDouble("letters.RotationAngle", &letters.RotationAngle);
    manager.ExchangeInt("letters.Flipx", &letters.Flipx);
    manager.ExchangeDouble("letters.YSlantAngle", &letters.YSlantAngle);
    manager.ExchangeEnum("Justification", &letters.Justification, JustificationList());
    manager.ExchangeEnum("ConnectionType", &letters.ConnectionType, ConnectionList());
    manager.ExchangeEnum("HorizontalStitchOrder", &letters.HorizontalStitchOrder, HorizontalOrderList());
    manager.ExchangeEnum("VerticalStitchOrder", &letters.VerticalStitchOrder, VerticalOrderList());
    manager.ExchangeEnum("baseline.Type", &letters.BaselineType, BaselineList());
    manager.ExchangeDouble("baseline.Radius", &letters.Radius);
    ExchangeScaled(manager, "baseline.angle", letters.BaselineAngle, 180.0 / std::numbers::pi);
    manager.ExchangeEnum("baseline.CCW", &letters.CCW, DirectionList());
    manager.ExchangeInt("baseline.ScaleToFitEnvelope", &letters.ScaleToFitEnvelope);
    manager.ExchangeDouble("baseline.EnvelopeCurrentAspect", &letters.EnvelopeCurrentAspect);
    manager.ExchangeDouble("baseline.EnvelopeAspect", &letters.EnvelopeAspect);
}

void ExchangeSpacingKeys(CPropManagerBase& manager, CLetteringParams& letters)
{
    manager.BeginGroup("Letters::Spacing", true);
    manager.ExchangeDouble("spacing.Horizontal", &letters.Horizontal);
    manager.ExchangeDouble("spacing.Vertical", &letters.Vertical);
    manager.ExchangeDouble("spacing.WordSpace", &letters.WordSpace);
    manager.ExchangeInt("spacing.UseDefaultWordSpace", &letters.UseDefaultWordSpace);
    manager.ExchangeDouble("spacing.Line", &letters.Line);
    manager.ExchangeInt("spacing.AutoKern", &letters.AutoKern);
    manager.ExchangeDouble("spacing.AutoKernSpace", &letters.AutoKernSpace);
}

/// Withdraws the keys that the values now held make meaningless, and marks those derived from others.
void WithdrawUnusedKeys(CPropManagerBase& manager, const CLetteringParams& letters)
{
    // Runs on the values after the exchange, so switching a feature off removes its keys in the
    // same pass. The parameters are const here: a withdrawn key does not reset its value, which is
    // there again when the feature returns.
    if (letters.AutoKern == 0)
        Release(manager, {"spacing.AutoKernSpace"});
    if (letters.BaselineType != kArcBaseline)
        Release(manager, {"baseline.Radius", "baseline.angle", "baseline.CCW"});
    // The two baselines with an envelope keep its keys. The current aspect is marked in both
    // cases, the wanted aspect only while the text is scaled to fit.
    if (letters.BaselineType == kPerspectiveBaseline || letters.BaselineType == kEnvelopeBaseline) {
        manager.SetKeyMark("baseline.EnvelopeCurrentAspect");
        if (letters.ScaleToFitEnvelope != 0)
            manager.SetKeyMark("baseline.EnvelopeAspect");
    } else {
        Release(manager, {"baseline.ScaleToFitEnvelope", "baseline.EnvelopeCurrentAspect", "baseline.EnvelopeAspect"});
    }
    if (letters.UseDefaultWordSpace != 0)
        Release(manager, {"spacing.WordSpace"});
    const CAutoBorderParams& borders = letters.LetterParams.AutoBorders;
    // "borders.Enabled" is not in the list, so the borders can be switched on again. With borders
    // on, only the width goes, and only for the two walks and applique; satin and tackle keep it.
    if (borders.Enabled == 0)
        Release(manager,
            {"borders.StitchType", "borders.AddColorChange", "borders.Width", "borders.Type", "borders.StitchLetters"});
    else if (borders.StitchType == kNormalWalkBorder || borders.StitchType == kBeanWalkBorder
        || borders.StitchType == kAppliqueBorder)
        Release(manager, {"borders.Width"});
}

void ExchangeMonogramKeys(CPropManagerBase& manager, CLetteringParams& letters)
{
    manager.BeginGroup("Letters::Monogram", true);
    const bool monogramAlphabet = letters.LetterParams.Alphabet.AlphabetMonogram != 0;
    if (monogramAlphabet) {
        // A monogram alphabet is shown with the mode on. The local variable takes the exchange, so
        // the stored ModeEnabled is not overwritten.
        int fixed = 1;
        manager.ExchangeInt("monogram.ModeEnabled", &fixed);
        Release(manager, {"monogram.ModeEnabled"});
    } else {
        manager.ExchangeInt("monogram.ModeEnabled", &letters.ModeEnabled);
    }
    manager.ExchangeDouble("monogram.FirstLetter.Density", &letters.FirstLetterDensity);
    manager.ExchangeDouble("monogram.MiddleLetter.Density", &letters.MiddleLetterDensity);
    manager.ExchangeDouble("monogram.LastLetter.Density", &letters.LastLetterDensity);
    manager.ExchangeDouble("monogram.FirstLetter.Height", &letters.FirstLetterHeight);
    manager.ExchangeDouble("monogram.MiddleLetter.Height", &letters.MiddleLetterHeight);
    manager.ExchangeDouble("monogram.LastLetter.Height", &letters.LastLetterHeight);
    // Densities stay for a monogram alphabet or with the mode on. Heights need the mode on and an
    // ordinary alphabet. So a monogram alphabet offers densities alone, and with neither condition
    // both sets go.
    if (letters.ModeEnabled == 0 && !monogramAlphabet)
        Release(
            manager, {"monogram.FirstLetter.Density", "monogram.MiddleLetter.Density", "monogram.LastLetter.Density"});
    if (letters.ModeEnabled == 0 || monogramAlphabet)
        Release(manager, {"monogram.FirstLetter.Height", "monogram.MiddleLetter.Height", "monogram.LastLetter.Height"});
}

} // namespace

// Null until a map is set, so callers must check the result.
AlphabetMap* CurrentAlphabetMap()
{
    return g_alphabetMap;
}

// The caller keeps ownership and must set another map or null before it destroys this one, because
// the lists look the pointer up whenever they fill.
void SetAlphabetMap(AlphabetMap* map)
{
    g_alphabetMap = map;
}

// Exchanges the keys in an order that later steps rely on: the alphabet before the monogram keys,
// which test its monogram value, and the borders before the withdrawal and the stitching, which
// test whether they are enabled and of what type.
void CStyleLetteringParams::ExchangeProperties(
    CPropManagerBase& manager, const std::string& section, const std::string& group)
{
    CLetteringParams& letters = LetteringParams;
    CAlphabetIdentifier& alphabet = letters.LetterParams.Alphabet;
    const bool archived = manager.Archive() != nullptr;
    const bool groupArchive = manager.GroupMode() != 0 && archived;
    const bool fullPages = (manager.OptionFlags() & kFullPropertyPages) != 0;

    manager.SetSection(section);
    manager.BeginGroup("Top Stitching::Underlay", true);
    manager.ExchangeInt("underlay.Continuous", &letters.Continuous);
    manager.BeginGroup("Letters::Fabric", true);
    manager.ExchangeInt("fabric.FabricType", &letters.FabricType);
    manager.ExchangeInt("fabric.SizeRange", &letters.SizeRange);
    manager.BeginGroup("Top Stitching::Advanced", true);
    manager.ExchangeInt("connector.StLength", &letters.StLength);
    manager.BeginGroup("Letters::Styles", true);
    manager.BeginGroup("Letters", true);
    // The text belongs to the single lettering, so it is left out in group mode and also under key
    // filter mode 2. The group names below are likewise left out in group mode.
    if (manager.GroupMode() == 0 && manager.KeyFilterMode() != 2)
        manager.ExchangeString("TextString", &TextString);
    // An archive takes the alphabet fields as they are. The pages get a list to choose from, with
    // the text exchanged just above as its sample.
    if (archived) {
        ExchangeAlphabetKeys(manager, alphabet);
        ExchangeStyleBits(manager, alphabet);
    } else {
        ExchangeAlphabetChoice(manager, alphabet, TextString);
    }
    ExchangeLetterKeys(manager, letters);
    ExchangeSpacingKeys(manager, letters);

    CAutoBorderParams& borders = letters.LetterParams.AutoBorders;
    ExchangeAutoBorderParams(borders, manager, "", "", true);
    if (manager.GroupMode() == 0)
        ExchangeGroupNamesParams(GroupNames, manager);
    // Must follow the letter, spacing and border exchanges whose results it tests. The monogram
    // keys come after it because their function withdraws its own.
    WithdrawUnusedKeys(manager, letters);
    ExchangeMonogramKeys(manager, letters);

    const bool borderGroup = group == kBorderFillGroup;
    // With borders off the stitching keys are skipped, unless the group "All" or the border fill
    // group is asked for, a group archive is being exchanged, or the pages show every key.
    if (borders.Enabled == 0 && group != "All" && !groupArchive && !borderGroup && !fullPages)
        return;
    ExchangeBorderStitching(manager, group);
}

// Offers the keys that fit the border stitch type: fill keys for satin and tackle, walk keys for
// the two walks, applique keys for applique. A group archive or full pages gets all three families
// whatever the type, so that no setting is lost with the current choice.
void CStyleLetteringParams::ExchangeBorderStitching(CPropManagerBase& manager, const std::string& group)
{
    CAutoBorderParams& borders = LetteringParams.LetterParams.AutoBorders;
    const bool groupArchive = manager.GroupMode() != 0 && manager.Archive() != nullptr;
    const bool fullPages = (manager.OptionFlags() & kFullPropertyPages) != 0;
    const bool borderGroup = group == kBorderFillGroup;

    if (borders.StitchType == CAutoBorderParams::kSatinBorder || borders.StitchType == kTackleBorder || groupArchive
        || borderGroup || fullPages) {
        // The width of the borders rules. It is copied in before the exchange and again after it,
        // so whatever the exchange leaves in BorderCapMiter, the two agree at the end.
        BorderCapMiter.Width = borders.Width;
        // The same parameters appear under two sets of names: "fill." in the border fill group and
        // "autoborders.fill." elsewhere. The corner and single line keys below have fixed names in
        // both.
        const std::string prefix = borderGroup ? "" : "autoborders.";
        manager.BeginGroup("Letters::Auto Borders::Top Stitching", true);
        ExchangeFillParams(manager, BorderParams.MainFill, prefix + "fill.", false);
        manager.BeginGroup("Letters::Auto Borders::Advanced", true);
        // Uses the same MainFill as the fill keys above, and the effects below get it too, so the
        // three exchanges work on one object and see each other's changes.
        ExchangeAdvancedFillParams(manager, BorderParams.MainFill, BorderParams, prefix + "advanced.");
        manager.BeginGroup("Letters::Auto Borders::Pull Comp", true);
        ExchangePullCompParams(manager, BorderParams.PullCompensation, prefix + "pullcomp.");
        manager.BeginGroup("Letters::Auto Borders::Underlay", true);
        ExchangeUnderlayParams(manager, BorderParams.PrimaryUnderlay, prefix + "underlay.primary.", false);
        ExchangeUnderlayParams(manager, BorderParams.SecondaryUnderlay, prefix + "underlay.secondary.", false);
        manager.BeginGroup("Letters::Auto Borders::Effects", true);
        BorderEffects.ExchangeProperties(manager, &BorderParams.MainFill, prefix + "effects.");
        BorderCapMiter.ExchangeProperties(
            manager, "Letters::Auto Borders", "autoborders.singleline.", "autoborders.corners.");
        BorderCapMiter.Width = borders.Width;
    }

    // The walk type follows from the stitch type and is set before the walk keys are exchanged. A
    // satin border in a group archive takes the bean walk; on ordinary pages it leaves the walk
    // type alone.
    if (borders.StitchType == kNormalWalkBorder) {
        BorderParams.StitchLine.Type = CSGStitchLineParams::kWalkNormal;
    } else if (borders.StitchType == kBeanWalkBorder || groupArchive || fullPages) {
        BorderParams.StitchLine.Type = CSGStitchLineParams::kWalkBean;
    }
    if (borders.StitchType == kNormalWalkBorder || borders.StitchType == kBeanWalkBorder || groupArchive || fullPages) {
        manager.BeginGroup("Letters::Auto Borders::Walk", true);
        ExchangeWalkParams(manager, BorderParams.StitchLine, "autoborders.walk.");
    }

    if (borders.StitchType == kAppliqueBorder || groupArchive || fullPages)
        BorderApplique.ExchangeProperties(manager, "applique.", "Applique");
}

} // namespace corvantia
