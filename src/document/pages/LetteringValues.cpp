/*
 * Moves the lettering page's values between the page and their two homes, the project defaults and
 * the lettering objects. Loading copies the first source and merges further letterings over it, so
 * a value that differs turns into its mixed marker, and storing skips the markers. Storing to an
 * object runs through a temporary set of defaults that starts with the object's own values, so
 * both targets share the same rules about what is skipped. The free functions record TrueType
 * defaults as an undo step, register the page's texts, look up column values for a fabric and
 * build the code sheet address.
 */
#include "document/pages/LetteringValues.h"

#include "document/pages/GroupNameLists.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/pages/PageContext.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Lettering.h"
#include "platform/serial/TextCodec.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"

#include <cctype>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

// The parameters hold the width as a fraction and the page as a percentage: 0.8 loads as 80 and is
// divided back to 0.8 on storing.
constexpr double kPercent = 100.0;
// The baseline angle is in radians in the parameters and in degrees here: 1.5708 loads as about
// 90.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// Only the low 16 bits of the kind go into AlphabetType on storing; bold and italic are then added
// as separate bits.
constexpr std::uint32_t kKindBits = 0xFFFFu;
constexpr double kMixed = PageMixed::kDouble;

// Without `merge` the value is simply replaced. With it, the first difference sets the marker, and
// the marker stays, because a later ordinary value differs from it too.
template <class T> void Merge(T& value, T other, T mixed, bool merge)
{
    if (!merge)
        value = other;
    else if (value != other)
        value = mixed;
}

// Compares with the value first loaded, not with the previous lettering, so small steps cannot add
// up unnoticed. With a tolerance of 0.1, 254.0 against 254.08 stays 254.0, while 254.0 against
// 254.2 becomes mixed. A tolerance of 0.0 asks for exact equality.
void MergeNear(double& value, double other, double tolerance, bool merge)
{
    if (!merge)
        value = other;
    else if (value != kMixed && std::fabs(value - other) > tolerance)
        value = kMixed;
}

// Counterpart of the merge helpers: the marker passed here has to be the one used when the value
// was loaded, or the marker itself would be written as a setting.
template <class T> void StoreUnlessMixed(T& target, T value, T mixed)
{
    if (value != mixed)
        target = value;
}

} // namespace

// Overwrites the values without merging, so none of them turns mixed through this call. Width and
// angle are converted to the page's units, which StoreToDefaults reverses.
void CLetteringValues::LoadFromDefaults(const CPrjDefaults& defaults)
{
    const CLetteringParams& p = defaults.LetteringParams;
    const CAlphabetIdentifier& alphabet = p.LetterParams.Alphabet;
    alphabetName = TrimAlphabetName(alphabet.AlphabetName);
    alphabetKind = alphabet.Kind();
    bold = (static_cast<std::uint32_t>(alphabet.AlphabetType) & CAlphabetIdentifier::kBold) != 0;
    italic = (static_cast<std::uint32_t>(alphabet.AlphabetType) & CAlphabetIdentifier::kItalic) != 0;
    alphabetClosestPoint = alphabet.AlphabetClosestPoint;
    alphabetMonogram = alphabet.AlphabetMonogram;
    height = p.Height;
    width = p.WidthPercent * kPercent;
    slant = p.SlantAngle;
    stitchLength = defaults.LetterStitchParams.m_dStitchLength;
    connections = p.ConnectionType;
    baseline = p.BaselineType;
    radius = p.Radius;
    angle = p.BaselineAngle * kDegreesPerRadian;
    direction = p.CCW;
    justification = p.Justification;
    horizontalOrder = p.HorizontalStitchOrder;
    verticalOrder = p.VerticalStitchOrder;
    lineSpacing = p.Line;
    horizontalSpacing = p.Horizontal;
    verticalSpacing = p.Vertical;
    autoKern = p.AutoKern;
    autoKernSpace = p.AutoKernSpace;
    wordSpace = p.WordSpace;
    useDefaultWordSpace = p.UseDefaultWordSpace;
    autoBorders = p.LetterParams.AutoBorders.Enabled;
    autoBorderParams = p.LetterParams.AutoBorders;
    // Unedited parameters are not stored as a block; StoreToDefaults then writes only the Enabled
    // switch.
    autoBorderParamsEdited = false;
    monogram = p.ModeEnabled;
    monogramHeights = {p.FirstLetterHeight, p.MiddleLetterHeight, p.LastLetterHeight};
    monogramDensities = {p.FirstLetterDensity, p.MiddleLetterDensity, p.LastLetterDensity};
    fabricType = p.FabricType;
    sizeRange = p.SizeRange;
    trueType = p.LetterParams.TrueTypeParams;
    groupNamesOn = 0;
    // The defaults have no text of their own. The lock also keeps StoreToObject from writing the
    // empty text or the group names into a lettering.
    textLocked = true;
    m_text.clear();
    loaded = true;
}

// The first lettering of a selection has to come with `merge` false. Merging compares with what
// the members already hold, so without that first call their initial values, such as the radius of
// 762.0, would count as a lettering and turn real values mixed.
void CLetteringValues::LoadFromObject(CLettering& lettering, bool merge)
{
    // Comes before the reads, since many of the values below are taken directly from Params().
    lettering.SyncParams();
    const CLetteringParams& p = lettering.Params();
    const CAlphabetIdentifier alphabet = lettering.GetCommonAlphabet();
    // Names that differ leave an empty name, which both store functions read as "keep the target's
    // alphabet".
    Merge(alphabetName, TrimAlphabetName(alphabet.AlphabetName), std::string(), merge);
    // The kind passes itself as its marker, so a merge keeps the first lettering's kind. It has no
    // mixed state of its own, and the name decides whether the alphabet is stored at all.
    Merge(alphabetKind, alphabet.Kind(), alphabetKind, merge);
    if (!merge) {
        bold = (static_cast<std::uint32_t>(alphabet.AlphabetType) & CAlphabetIdentifier::kBold) != 0;
        italic = (static_cast<std::uint32_t>(alphabet.AlphabetType) & CAlphabetIdentifier::kItalic) != 0;
        alphabetClosestPoint = alphabet.AlphabetClosestPoint;
        alphabetMonogram = alphabet.AlphabetMonogram;
    }
    // Because of the tolerance, heights that count as the same are stored as the first one's:
    // letterings of 254.0 and 254.08 both get 254.0.
    MergeNear(height, p.Height, kHeightTolerance, merge);
    MergeNear(width, lettering.GetWidthPercent(), 0.0, merge);
    MergeNear(slant, p.SlantAngle, 0.0, merge);
    MergeNear(stitchLength, lettering.StitchParam().m_dStitchLength, 0.0, merge);
    Merge(connections, static_cast<int>(p.ConnectionType), kMixedChoice, merge);
    Merge(baseline, static_cast<int>(p.BaselineType), kMixedChoice, merge);
    MergeNear(radius, p.Radius, 0.0, merge);
    MergeNear(angle, p.BaselineAngle * kDegreesPerRadian, 0.0, merge);
    Merge(direction, static_cast<int>(p.CCW), kMixedCheck, merge);
    Merge(justification, static_cast<int>(p.Justification), kMixedJustification, merge);
    // Zero is the marker for both stitch orders, so an order of 0 is never written back.
    Merge(horizontalOrder, static_cast<int>(p.HorizontalStitchOrder), kMixedOrder, merge);
    Merge(verticalOrder, static_cast<int>(p.VerticalStitchOrder), kMixedOrder, merge);
    MergeNear(lineSpacing, p.Line, 0.0, merge);
    MergeNear(horizontalSpacing, p.Horizontal, 0.0, merge);
    MergeNear(verticalSpacing, p.Vertical, 0.0, merge);
    Merge(autoKern, static_cast<int>(p.AutoKern), kMixedCheck, merge);
    MergeNear(autoKernSpace, p.AutoKernSpace, 0.0, merge);
    MergeNear(wordSpace, p.WordSpace, 0.0, merge);
    Merge(useDefaultWordSpace, static_cast<int>(p.UseDefaultWordSpace), kMixedCheck, merge);
    Merge(autoBorders, static_cast<int>(p.LetterParams.AutoBorders.Enabled), kMixedCheck, merge);
    // The parameter block comes from the first lettering alone; just the Enabled switch, merged
    // above, can become mixed.
    if (!merge) {
        autoBorderParams = p.LetterParams.AutoBorders;
        autoBorderParamsEdited = false;
    }
    Merge(monogram, static_cast<int>(p.ModeEnabled), kMixedCheck, merge);
    const double heights[] = {p.FirstLetterHeight, p.MiddleLetterHeight, p.LastLetterHeight};
    const double densities[] = {p.FirstLetterDensity, p.MiddleLetterDensity, p.LastLetterDensity};
    // Monogram heights use the same tolerance as the letter height, while densities have to match
    // exactly.
    for (std::size_t i = 0; i < monogramHeights.size(); ++i) {
        MergeNear(monogramHeights[i], heights[i], kHeightTolerance, merge);
        MergeNear(monogramDensities[i], densities[i], 0.0, merge);
    }
    Merge(fabricType, static_cast<int>(p.FabricType), kMixedFabric, merge);
    Merge(sizeRange, static_cast<int>(p.SizeRange), kMixedChoice, merge);
    if (merge)
        trueType.Merge(lettering.GetTrueTypeParams());
    else
        trueType = lettering.GetTrueTypeParams();
    // Keeping the first lettering's names is enough, because a merge locks the text and
    // StoreToObject writes group names only when it is unlocked.
    if (!merge)
        groupNames = lettering.GetGroupNames();
    Merge(groupNamesOn, static_cast<int>(lettering.GetGroupNames().Enable), kMixedCheck, merge);
    const std::u16string text = lettering.GetText(true);
    // The first text is kept twice: m_text follows the edit, and m_textAtLoad remembers which
    // group name showed the old text. Selected letters lock the text even for a single lettering.
    if (!merge) {
        m_text = text;
        m_textAtLoad = text;
        m_textMixed = false;
        textLocked = lettering.CountSelectedLetters() > 0;
    } else if (text != m_text) {
        m_textMixed = true;
    }
    // Several letterings keep their own texts.
    textLocked = textLocked || merge;
    loaded = true;
}

// Writes into the target only what is not mixed, so the target must already hold sensible values.
// StoreToObject relies on this by passing defaults filled from the lettering.
void CLetteringValues::StoreToDefaults(CPrjDefaults& defaults) const
{
    CLetteringParams& p = defaults.LetteringParams;
    // Name, kind, style bits, closest point and monogram are written together or not at all, so
    // the target never gets parts of two alphabets.
    if (!alphabetName.empty()) {
        CAlphabetIdentifier& alphabet = p.LetterParams.Alphabet;
        alphabet.AlphabetName = PadAlphabetName(alphabetName);
        // The type is built up from zero, so bold or italic bits the target had before disappear
        // unless they are set here.
        std::uint32_t type = static_cast<std::uint32_t>(alphabetKind) & kKindBits;
        if (bold)
            type |= CAlphabetIdentifier::kBold;
        if (italic)
            type |= CAlphabetIdentifier::kItalic;
        alphabet.AlphabetType = static_cast<std::int32_t>(type);
        alphabet.AlphabetClosestPoint = alphabetClosestPoint;
        alphabet.AlphabetMonogram = alphabetMonogram;
    }
    StoreUnlessMixed(p.Height, height, kMixed);
    // The marker is tested before dividing; a mixed width divided by 100 would no longer be
    // recognised as mixed.
    if (width != kMixed)
        p.WidthPercent = width / kPercent;
    StoreUnlessMixed(p.SlantAngle, slant, kMixed);
    StoreUnlessMixed(defaults.LetterStitchParams.m_dStitchLength, stitchLength, kMixed);
    StoreUnlessMixed(p.ConnectionType, connections, kMixedChoice);
    StoreUnlessMixed(p.BaselineType, baseline, kMixedChoice);
    StoreUnlessMixed(p.Radius, radius, kMixed);
    if (angle != kMixed)
        p.BaselineAngle = angle / kDegreesPerRadian;
    // Only the two real directions pass. The marker 2 is dropped, and so is any other number.
    if (direction == 0 || direction == 1)
        p.CCW = direction;
    StoreUnlessMixed(p.Justification, justification, kMixedJustification);
    StoreUnlessMixed(p.HorizontalStitchOrder, horizontalOrder, kMixedOrder);
    StoreUnlessMixed(p.VerticalStitchOrder, verticalOrder, kMixedOrder);
    StoreUnlessMixed(p.Line, lineSpacing, kMixed);
    StoreUnlessMixed(p.Horizontal, horizontalSpacing, kMixed);
    StoreUnlessMixed(p.Vertical, verticalSpacing, kMixed);
    StoreUnlessMixed(p.AutoKern, autoKern, kMixedCheck);
    StoreUnlessMixed(p.AutoKernSpace, autoKernSpace, kMixed);
    StoreUnlessMixed(p.WordSpace, wordSpace, kMixed);
    StoreUnlessMixed(p.UseDefaultWordSpace, useDefaultWordSpace, kMixedCheck);
    // The block goes first because it contains Enabled as well. Written after the switch, it would
    // replace the state chosen on the page with the one inside the block.
    if (autoBorderParamsEdited)
        p.LetterParams.AutoBorders = autoBorderParams;
    StoreUnlessMixed(p.LetterParams.AutoBorders.Enabled, autoBorders, kMixedCheck);
    StoreUnlessMixed(p.ModeEnabled, monogram, kMixedCheck);
    double* heights[] = {&p.FirstLetterHeight, &p.MiddleLetterHeight, &p.LastLetterHeight};
    double* densities[] = {&p.FirstLetterDensity, &p.MiddleLetterDensity, &p.LastLetterDensity};
    for (std::size_t i = 0; i < monogramHeights.size(); ++i) {
        StoreUnlessMixed(*heights[i], monogramHeights[i], kMixed);
        StoreUnlessMixed(*densities[i], monogramDensities[i], kMixed);
    }
    // Here -1 is an ordinary value and is stored; only -2 means mixed.
    if (fabricType != kMixedFabric)
        p.FabricType = fabricType;
    // For the size range -1 is both the starting value and the mixed marker, so negative values
    // leave the target alone.
    if (sizeRange >= 0)
        p.SizeRange = sizeRange;
    p.LetterParams.TrueTypeParams.TakeSetValues(trueType);
    // New letterings take the style's values once it has lettering values of its own.
    defaults.SyncLettering(true);
}

// Applies the values and then rebuilds the lettering once. The setters can be called without
// asking what is mixed, because a mixed value reaches them as the lettering's own current one.
void CLetteringValues::StoreToObject(CLettering& lettering) const
{
    // The layout stays locked while the setters run, and is released before the letters are
    // rebuilt.
    lettering.LockLayout(true);
    // A temporary set of defaults filled from the lettering. With a mixed height and a slant of
    // 10, it keeps the lettering's own height and takes the slant of 10, and both are then passed
    // on.
    CPrjDefaults carrier;
    carrier.LetteringParams = lettering.Params();
    carrier.LetterStitchParams.m_dStitchLength = lettering.StitchParam().m_dStitchLength;
    StoreToDefaults(carrier);
    const CLetteringParams& p = carrier.LetteringParams;
    // Left out when the names were mixed, so each lettering keeps its own alphabet.
    if (!alphabetName.empty())
        lettering.SetAlphabet(p.LetterParams.Alphabet, true);
    lettering.SetHeight(p.Height);
    // Takes the percentage itself, as GetWidthPercent gave it on loading, and not the carrier's
    // fraction: 80, not 0.8. A mixed width skips the call.
    if (width != kMixed)
        lettering.SetWidthPercent(width);
    lettering.SetSlantAngle(p.SlantAngle);
    lettering.SetStitchLength(carrier.LetterStitchParams.m_dStitchLength);
    lettering.SetConnections(p.ConnectionType);
    lettering.SetBaselineType(p.BaselineType);
    lettering.SetBaselineRadius(p.Radius);
    // The carrier already holds radians; passing the member `angle` would hand over degrees.
    lettering.SetBaselineAngle(p.BaselineAngle);
    lettering.SetBaselineDirection(p.CCW);
    lettering.SetJustification(p.Justification);
    lettering.SetHorizontalStitchOrder(p.HorizontalStitchOrder);
    lettering.SetVerticalStitchOrder(p.VerticalStitchOrder);
    lettering.SetLineSpacing(p.Line);
    lettering.SetHorizontalSpacing(p.Horizontal);
    lettering.SetVerticalSpacing(p.Vertical);
    lettering.SetWordSpace(p.WordSpace);
    lettering.SetUseDefaultWordSpace(p.UseDefaultWordSpace != 0);
    // From here some values are written directly into the parameters. They take effect through the
    // rebuild at the end, so they have to stay ahead of it.
    lettering.Params().AutoKern = p.AutoKern;
    lettering.Params().AutoKernSpace = p.AutoKernSpace;
    lettering.Params().LetterParams.AutoBorders = p.LetterParams.AutoBorders;
    lettering.Params().ModeEnabled = p.ModeEnabled;
    const double heights[] = {p.FirstLetterHeight, p.MiddleLetterHeight, p.LastLetterHeight};
    const double densities[] = {p.FirstLetterDensity, p.MiddleLetterDensity, p.LastLetterDensity};
    for (int i = 0; i < 3; ++i) {
        lettering.SetMonogramHeight(i, heights[i]);
        lettering.SetMonogramDensity(i, densities[i]);
    }
    lettering.Params().FabricType = p.FabricType;
    lettering.Params().SizeRange = p.SizeRange;
    // Group names belong to one lettering: several keep their own.
    if (!textLocked) {
        CGroupNamesParams names = groupNames;
        if (groupNamesOn != kMixedCheck)
            names.Enable = groupNamesOn;
        lettering.SetGroupNames(names);
    }
    // The letters are made again below, under these values.
    lettering.Params().LetterParams.TrueTypeParams.TakeSetValues(trueType);
    // A locked text is left alone, since it may be that of other letterings or, after loading
    // defaults, empty.
    if (!textLocked && !m_textMixed)
        lettering.SetText(m_text);
    lettering.LockLayout(false);
    lettering.RebuildLetters();
    lettering.GenerateStitches(1);
}

// Changes only the copy of the group names held here. To reach the lettering it has to run before
// StoreToObject, which writes that copy.
void CLetteringValues::RenameGroupNameToText()
{
    // Group names that are off (0) or mixed (2) rename nothing, and neither does an unchanged
    // text.
    if (textLocked || m_textMixed || groupNamesOn != 1 || m_text == m_textAtLoad)
        return;
    const auto oneLine = [](const std::u16string& text) {
        std::u16string line = text;
        // Line breaks are dropped without a space in their place, so a text of ANN and LEE on two
        // lines is looked up as ANNLEE.
        std::erase_if(line, [](char16_t c) { return c == u'\r' || c == u'\n'; });
        return Utf16ToUtf8(line);
    };
    RenameGroupName(groupNames, oneLine(m_textAtLoad), oneLine(m_text));
    // The next rename starts from this text; a second call without a further edit does nothing.
    m_textAtLoad = m_text;
}

// Either set of defaults may be null and is then passed over. Mixed values leave the corresponding
// setting in each set as it was.
void StoreTrueTypeDefaults(const CTrueTypeParams& params, CPrjDefaults* applicationDefaults)
{
    CPageContext& context = PageContext();
    // Without a document there is nothing to record the undo step in, so the application's
    // defaults stay unchanged as well.
    if (!context.document)
        return;
    COru4Doc& document = *context.document;
    // The action is created before the values change and committed after, so that it brackets the
    // whole edit. Ownership then passes to the document.
    auto action = std::make_unique<CActionPrjDefaults>(document, applicationDefaults);
    for (CPrjDefaults* defaults : {applicationDefaults, context.defaults})
        if (defaults)
            defaults->LetteringParams.LetterParams.TrueTypeParams.TakeSetValues(params);
    action->Commit(0);
    document.AddUndoAction(std::move(action));
    document.SetModifiedFlag(true);
    // The request to save is only ever raised here, so one made earlier survives a call without
    // application defaults.
    context.saveApplicationDefaults = context.saveApplicationDefaults || applicationDefaults != nullptr;
}

void RegisterLetteringPageTexts()
{
    using namespace LetteringText;
    // The output types need consecutive numbers, 37052 to 37056, since the middle ones are
    // addressed as offsets from the first. The %s is filled in by the user of the text, and the
    // bars in the file filters separate each label from its pattern, with two bars ending the
    // list.
    static constexpr TextEntry kTexts[] = {
        {kEnterText, "Please enter text for your lettering object."},
        {kMissingCharacters, "The alphabet has no letters for these characters: %s"},
        {kNoPdfViewer, "No PDF Viewer installed. Aborting..."},
        {kCodeSheetCaption, "DdeOpen - Error"},
        {kAsDigitized, "As Digitized"},
        {kBottomConnect, "Bottom Connect"},
        {kClosestPoint, "Closest Point"},
        {kStraightLine, "Straight Line"},
        {kVerticalLine, "Vertical Line"},
        {kArc, "Arc"},
        {kCustom, "Custom"},
        {kPerspective, "Perspective"},
        {kBridged, "Bridged"},
        {kUndoText, "Lettering properties"},
        {kReplaceStyle, "Replace Existing Style?"},
        {kFirstOutputType, "Design, Name, Repeat"},
        {kFirstOutputType + 1, "Design Once"},
        {kFirstOutputType + 2, "Names Only"},
        {kFirstOutputType + 3, "Design Only"},
        {kLastOutputType, "Separate Files"},
        {kGroupFileFilter, "Varno Group Names (*.grn)|*.grn||"},
        {kNamesTextFilter, "Group Names Text|*.txt|All Files|*.*||"},
        {kBadGroupFile, "The group file cannot be read."},
        {kGroupFileNotSaved, "The group file cannot be saved."},
        {kNonSerif, "Non-Serif"},
        {kSerif, "Serif"},
    };
    AddTexts(kTexts);
}

namespace {

// Also the size of the table. Raising it without adding a row still compiles, but leaves a row of
// zeros that passes the range check in FabricColumnAdjustment.
constexpr int kFabricKinds = 7;
constexpr int kFabricSizeRanges = 4;
constexpr double kFabricUnderlayWidth = 65.0;

/// One row of the fabric table: a fabric's column values for each letter size range.
struct FabricRow {
    // Each array is indexed by size range, so one index picks a matching set across all five.
    std::array<double, kFabricSizeRanges> density;
    std::array<double, kFabricSizeRanges> pullCompensation;
    // Zero stands for no underlay, and the table then has zero for the underlay's stitch length
    // and width too.
    std::array<int, kFabricSizeRanges> underlay;
    std::array<double, kFabricSizeRanges> underlayStitchLength;
    std::array<double, kFabricSizeRanges> underlayWidth;
};

// A short name that keeps the rows of the table readable.
constexpr double kW = kFabricUnderlayWidth;
// Light knit, medium knit, heavy knit, fleece, medium terry, heavy terry, wovens. Wovens take no underlay for
// letters from a quarter inch up.
constexpr std::array<FabricRow, kFabricKinds> kFabricTable{{
    {{5.5, 4.4, 4.2, 3.8}, {130, 130, 110, 100}, {1, 1, 1, 1}, {25, 25, 35, 40}, {kW, kW, kW, kW}},
    {{5.0, 4.2, 3.8, 3.6}, {130, 130, 110, 100}, {1, 1, 1, 1}, {25, 25, 35, 40}, {kW, kW, kW, kW}},
    {{4.8, 4.0, 3.6, 3.4}, {130, 120, 110, 100}, {1, 1, 1, 1}, {25, 25, 35, 40}, {kW, kW, kW, kW}},
    {{4.6, 3.8, 3.4, 3.4}, {130, 120, 110, 100}, {1, 1, 1, 1}, {25, 30, 35, 40}, {kW, kW, kW, kW}},
    {{5.0, 4.0, 3.6, 3.4}, {130, 120, 110, 100}, {2, 2, 2, 2}, {18, 18, 16, 14}, {kW, kW, kW, kW}},
    {{4.8, 3.6, 3.6, 3.3}, {130, 120, 110, 100}, {2, 2, 2, 2}, {18, 18, 16, 14}, {kW, kW, kW, kW}},
    {{5.0, 3.8, 3.8, 3.8}, {130, 110, 110, 100}, {1, 0, 0, 0}, {25, 0, 0, 0}, {kW, 0, 0, 0}},
}};

} // namespace

// Fabric 0 with range 3 gives density 3.8, compensation 100, underlay 1, stitch length 40 and
// width 65. Fabric 6 with range 1 gives 3.8 and 110 with all underlay values zero.
std::optional<FabricColumnValues> FabricColumnAdjustment(int fabric, int sizeRange)
{
    // Checked as signed numbers before the casts below. The negative values that mean unset or
    // mixed on the page end here with no result.
    if (fabric < 0 || fabric >= kFabricKinds || sizeRange < 0 || sizeRange >= kFabricSizeRanges)
        return std::nullopt;
    const FabricRow& row = kFabricTable[static_cast<std::size_t>(fabric)];
    const auto range = static_cast<std::size_t>(sizeRange);
    return FabricColumnValues{row.density[range], row.pullCompensation[range], row.underlay[range],
        row.underlayStitchLength[range], row.underlayWidth[range]};
}

// Blanks at the front and inside stay. A name of 3" Block followed by two spaces becomes 3_ Block,
// and a name of blanks alone becomes empty.
std::string CodeSheetDestination(const std::string& alphabetName)
{
    std::string destination = alphabetName;
    for (char& c : destination)
        if (c == '"')
            c = '_';
    while (!destination.empty() && (destination.back() == ' ' || destination.back() == '\t'))
        destination.pop_back();
    return destination;
}

// Path and destination are encoded separately, so the # between them stays the only one in the
// result; a # inside either part becomes %23.
std::string CodeSheetAddress(const std::string& folder, const std::string& alphabetName)
{
    constexpr const char* kHexDigits = "0123456789ABCDEF";
    const auto encode = [&](const std::string& text, bool keepSlash) {
        std::string encoded;
        // Reading the bytes as unsigned keeps isalnum within its valid range and the shift below
        // at 0 to 15, also for bytes above 127.
        for (unsigned char c : text) {
            // A slash separates folders in the path and is kept there; in the destination it is
            // encoded as %2F.
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (keepSlash && c == '/')) {
                encoded.push_back(static_cast<char>(c));
            } else {
                encoded.push_back('%');
                // High half first, then the low half: a space, 0x20, becomes %20.
                encoded.push_back(kHexDigits[c >> 4]);
                encoded.push_back(kHexDigits[c & 0xF]);
            }
        }
        return encoded;
    };
    // The empty test comes first because back() may not be called on an empty string. A folder
    // that already ends in a slash gets no second one.
    const std::string path
        = folder.empty() || folder.back() == '/' ? folder + "alphabets.pdf" : folder + "/alphabets.pdf";
    return "file://" + encode(path, true) + "#" + encode(CodeSheetDestination(alphabetName), false);
}

// Text is required only where the user can type it. Defaults, several letterings and selected
// letters lock the edit, so an empty text is no problem there.
int CLetteringValues::Problem() const
{
    return !textLocked && m_text.empty() ? LetteringText::kEnterText : 0;
}

} // namespace corvantia
