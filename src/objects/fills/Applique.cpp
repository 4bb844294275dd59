/*
 * Sets up an applique from the project defaults, keeps the colours of its passes in step with its
 * switches and moves its settings to and from a style record. Colour 0 is the main colour; later
 * ones lie in m_extraColors, whose length RecountColors derives from the pass and colour change
 * switches. Setting a colour therefore recounts the list first and then hands the colours on to
 * the built parts. Property edits use the object's own style as go-between: the fields are written
 * to it, the property manager works on it, and the fields are read back before stitches are
 * regenerated.
 */
#include "objects/fills/Applique.h"

#include "objects/core/ObjectTypes.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/graphics/Picture.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

namespace corvantia {

namespace {

/// "Applique": the object's name.
constexpr int kAppliqueName = 10054;
constexpr std::uint64_t kCapabilities = 0x8020000DULL;
// This and the next constant are bits tested against the property manager's option flags. This one
// is tested first, so it wins when both are set.
constexpr int kNoRegeneration = 0x20;
constexpr int kDeferRegeneration = 2;
constexpr int kRecalculate = 4;
// One colour each for placement line, tackdown and cover, which is also the highest count
// GetColorCount can answer.
constexpr int kPassColors = 3;
const char* const kAppliqueGroup = "Applique";

} // namespace

CApplique::CApplique() : CVectorFill()
{
    InitApplique();
}

CApplique::CApplique(const CPrjDefaults* defaults) : CVectorFill(defaults)
{
    InitApplique();
    if (defaults)
        InitFromDefaults(*defaults);
    // Set after either kind of setup, so an object made here carries -1 even with null defaults,
    // while the default constructor leaves the field at 0.
    m_nReserved = -1;
}

// Defined here because the header only forward-declares Picture, and deleting through its
// unique_ptr needs the complete type.
CApplique::~CApplique() = default;

// Runs inside the constructors, so the virtual ValidateStitchType call reaches this class's
// version and never an override in a derived class.
void CApplique::InitApplique()
{
    m_PlacementParams.m_nObjectType = ObjectTypeCode::kWalk;
    m_TackdownParams.m_nObjectType = ObjectTypeCode::kWalk;
    m_CoverParams.m_nObjectType = ObjectTypeCode::kSingleLineColumn;
    ValidateStitchType();
}

void CApplique::InitFromDefaults(const CPrjDefaults& defaults)
{
    m_PlacementParams.CopyParams(defaults.ApplParams1);
    m_TackdownParams.CopyParams(defaults.ApplParams2);
    m_CoverParams.CopyParams(defaults.ApplParams3);
    m_BrushColor = defaults.ApplBrushColor;
    m_PenColor = defaults.ApplPenColor;
    m_GraphicsPath = defaults.ApplGraphicsPath;
    m_ColorChangeAfterOutline = defaults.ApplColorChangeAfterOutline;
    m_EnableTackdown = defaults.ApplEnableTackdown;
    m_ColorChangeAfterTackdown = defaults.ApplColorChangeAfterTackdown;
    m_EnableCoverStitch = defaults.ApplEnableCoverStitch;
    m_TackdownType = defaults.ApplTackdownType;
    m_WalkStitchOffset = defaults.ApplWalkStitchOffset;
    m_ColumnPercentage = defaults.ApplColumnPercentage;
    m_ColumnWidth = defaults.ApplColumnWidth;
    m_CoverOffsetPercent = defaults.ApplCoverOffsetPercent;
    m_CoverColumnWidth = defaults.ApplCoverColumnWidth;
    m_BackgroundType = defaults.ApplBackgroundType;

    // The passes take consecutive palette entries from the current one on.
    const COru4Palette& palette = defaults.LogicalPalette;
    // A negative current index starts at entry 0. With current index 4 the three changes take
    // entries 4, 5 and 6.
    const int first = std::max(0, palette.GetCurrentIndex());
    for (int k = 0; k < kPassColors; ++k) {
        // A change is made even when the palette has no such entry; it then keeps the colour it
        // was constructed with, so the list always gains three.
        auto change = std::make_unique<CColorChange>();
        CColorInfo color;
        if (palette.GetColorInfo(first + k, color))
            change->COutlines::SetColorInfo(&color, 0);
        change->SetLinkedObject(this);
        m_ColorChanges.push_back(std::move(change));
    }
    Style() = defaults.DefaultStyle;
}

const CRuntimeClass CApplique::classRecord{"CApplique", VersionableSchema | CApplique::CurrentSchema,
    &CreateInstance<CApplique>, &CVectorFill::classRecord, CApplique::DownLevelSchemas};

const CRuntimeClass* CApplique::GetRuntimeClass() const
{
    return &classRecord;
}

int CApplique::ObjectType() const
{
    return ObjectTypeCode::kApplique;
}

std::uint64_t CApplique::GetCapabilities() const
{
    return kCapabilities;
}

void CApplique::ValidateStitchType()
{
    SetNameFromResource(kAppliqueName);
}

// A companion object counts its sub-outlines instead of its own contours. An empty shape still
// counts as one.
int CApplique::OutlineCount() const
{
    if (Companion())
        return std::max(1, static_cast<int>(SubOutlines().size()));
    return std::max(1, GetContourCount());
}

// Colours. The placement line sews in the main colour; a colour change after it, and one after the tackdown,
// each bring the next additional colour.

int CApplique::GetColorCount() const
{
    int count = 1;
    // A change after the placement line counts only if a later pass exists to sew in the new
    // colour. With the header's initial switches (change after outline, tackdown and cover on, no
    // change after tackdown) the answer is 2; switching on the change after the tackdown makes it
    // 3.
    if (m_ColorChangeAfterOutline && (m_EnableTackdown || m_EnableCoverStitch))
        count = 2;
    if (m_ColorChangeAfterTackdown && m_EnableTackdown)
        ++count;
    return count;
}

// With a count of 1 the list is left as it is, so additional colours survive while the switches
// ask for none. For a count of 3 and an empty list, the first new entry copies the main colour and
// the second copies the first.
void CApplique::RecountColors()
{
    const int count = GetColorCount();
    if (count < 2)
        return;
    const auto wanted = static_cast<std::size_t>(count - 1);
    while (m_extraColors.size() < wanted) {
        CColorInfo copy;
        copy.Copy(m_extraColors.empty() ? m_colorInfo : m_extraColors.back());
        m_extraColors.push_back(std::move(copy));
    }
    m_extraColors.resize(wanted);
}

// A negative number asks for the first colour flagged as used, and gives null when none is
// flagged. A number beyond the additional list also gives null, so callers must test the result.
CColorInfo* CApplique::GetColorInfo(int number)
{
    if (number < 0) {
        for (int i = 0; i < GetColorCount(); ++i)
            if (IsColorUsed(i))
                return GetColorInfo(i);
        return nullptr;
    }
    if (number == 0)
        return &m_colorInfo;
    if (number - 1 < static_cast<int>(m_extraColors.size()))
        return &m_extraColors[static_cast<std::size_t>(number - 1)];
    return nullptr;
}

// The flags work beside the stage: a colour flagged as used takes the new value whatever stage is
// given. Without flags, a negative stage means the main colour. The answer is 1 for any non-null
// colour, even if no entry matched.
int CApplique::SetColorInfo(const CColorInfo* info, int stage)
{
    if (!info)
        return 0;
    const int used = CountUsedColors();
    if (used == 0 && stage < 0)
        stage = 0;
    if (stage == 0 || IsColorUsed(0))
        m_colorInfo.Copy(*info);
    if ((stage == 1 && !m_extraColors.empty()) || IsColorUsed(1)) {
        // The recount adds an entry only when the switches give at least two colours, hence the
        // second test for an empty list.
        if (m_extraColors.empty())
            RecountColors();
        if (!m_extraColors.empty())
            m_extraColors[0].Copy(*info);
    }
    const bool everyPass
        = m_EnableTackdown && m_EnableCoverStitch && m_ColorChangeAfterOutline && m_ColorChangeAfterTackdown;
    if ((stage == 2 || IsColorUsed(2)) && m_extraColors.size() >= 2 && everyPass)
        m_extraColors[1].Copy(*info);
    // The list must have its final length before the parts are coloured, since ColorParts picks
    // entries by position.
    RecountColors();
    ColorParts();
    return 1;
}

// Reads despite its name: the object's colour is copied into `out`. A negative stage takes the
// first flagged colour, or the main one when none is flagged; a stage without a colour answers 0
// and leaves `out` untouched.
int CApplique::ApplyColorInfo(CColorInfo* out, int stage)
{
    if (!out)
        return 0;
    if (stage < 0) {
        stage = 0;
        for (int i = 0; i < GetColorCount(); ++i)
            if (IsColorUsed(i)) {
                stage = i;
                break;
            }
    }
    const CColorInfo* color = stage == 0 ? &m_colorInfo
        : stage == 1                     ? (m_extraColors.empty() ? nullptr : &m_extraColors[0])
        : stage == 2                     ? (m_extraColors.size() < 2 ? nullptr : &m_extraColors[1])
                                         : nullptr;
    if (!color)
        return 0;
    out->Copy(*color);
    return 1;
}

void CApplique::ColorParts()
{
    int counter = -1;
    for (const auto& part : m_parts) {
        if (part->ObjectType() == ObjectTypeCode::kColorChange) {
            ++counter;
            continue;
        }
        // The counter is -1 up to the first colour change, which selects the main colour. Later
        // parts take the entry of the last change passed, held at the end of the list: with two
        // changes and one additional colour, counter 1 becomes index 0.
        const CColorInfo& color = counter < 0 || m_extraColors.empty()
            ? m_colorInfo
            : m_extraColors[std::min<std::size_t>(static_cast<std::size_t>(counter), m_extraColors.size() - 1)];
        part->SetColorInfo(&color, 0);
    }
}

void CApplique::GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors)
{
    // The base is told to skip colours, because ExchangeStyle handles them for all passes
    // together.
    COutlines::GetParamsRecord(style, objectType, toStyle, 1);
    ExchangeStyle(*style.GetAppliqueParams(), style.Color, toStyle != 0, skipColors == 0);
}

void CApplique::ExchangeStyle(CStyleAppliqueParams& section, CColorInfo& color, bool toRecord, bool withColor)
{
    // The record's colour stands for the colours flagged as used, or all of them when none is.
    const int colors = GetColorCount();
    const bool anyUsed = CountUsedColors() > 0;
    if (withColor) {
        if (toRecord) {
            const CColorInfo* common = nullptr;
            bool mixed = false;
            for (int i = 0; i < colors; ++i) {
                const CColorInfo* own = GetColorInfo(i);
                // The pointer is null when the additional list is shorter than the colour count.
                if (!own || (anyUsed && !IsColorUsed(i)))
                    continue;
                if (common && !common->IsEqual(*own))
                    mixed = true;
                if (!common)
                    common = own;
            }
            if (common)
                color.Copy(*common);
            // Index -1 marks the record as having no common colour. Reading such a record back
            // skips the colours, so passes sewn in, say, red, blue and blue keep them through a
            // property edit.
            if (mixed) {
                color.m_nColorIndex = -1;
                color.m_strType.clear();
                color.m_strName.clear();
                color.SetNeedlePattern(nullptr);
            }
        } else if (color.m_nColorIndex != -1) {
            for (int i = 0; i < colors; ++i)
                if (CColorInfo* own = GetColorInfo(i); own && (!anyUsed || IsColorUsed(i)))
                    own->Copy(color);
        }
    }

    // One list of fields serves both directions, so a setting added below is both stored and read
    // back.
    auto exchange = [toRecord](auto& own, auto& recorded) {
        if (toRecord)
            recorded = own;
        else
            own = recorded;
    };
    exchange(m_WalkStitchOffset, section.WalkStitchOffset);
    exchange(m_BackgroundType, section.BackgroundType);
    exchange(m_TackdownType, section.TackdownType);
    exchange(m_ColumnPercentage, section.ColumnPercentage);
    exchange(m_ColumnWidth, section.ColumnWidth);
    exchange(m_CoverOffsetPercent, section.CoverOffsetPercent);
    exchange(m_CoverColumnWidth, section.CoverColumnWidth);
    exchange(m_nReserved, section.ReservedInt);
    exchange(m_ColorChangeAfterTackdown, section.ColorChangeAfterTackdown);
    exchange(m_ColorChangeAfterOutline, section.ColorChangeAfterOutline);
    exchange(m_EnableTackdown, section.EnableTackdown);
    exchange(m_EnableCoverStitch, section.EnableCoverStitch);
    // These two have different types in object and record, so they are cast explicitly instead of
    // going through the lambda.
    std::int32_t brush = m_BrushColor;
    std::int32_t pen = m_PenColor;
    StyleColor brushRecord = section.BrushColor;
    StyleColor penRecord = section.PenColor;
    if (toRecord) {
        section.BrushColor = static_cast<StyleColor>(brush);
        section.PenColor = static_cast<StyleColor>(pen);
    } else {
        m_BrushColor = static_cast<std::int32_t>(brushRecord);
        m_PenColor = static_cast<std::int32_t>(penRecord);
    }
    exchange(m_GraphicsPath, section.GraphicsPath);
}

void SetAppliqueStageFilter(const OutlineList& objects, int filter)
{
    // The cast gives null for other kinds of object, which are passed over, so a mixed selection
    // can be given.
    for (COutlines* object : objects)
        if (auto* applique = dynamic_cast<CApplique*>(object))
            applique->m_nStageFilter = filter;
}

// Without an applique only the defaults' style is edited, and with neither nothing happens.
// Otherwise the style must be filled from the object before the exchange, or the manager would
// work on outdated values.
void ApplyAppliqueProperties(CPropManagerBase& manager, CApplique* applique, CPrjDefaults* defaults)
{
    if (!applique) {
        if (defaults)
            defaults->DefaultStyle.ExchangeProperties(
                manager, CStyleDefaults::kKeepDirection, kAppliqueGroup, -1, &defaults->DefaultStyle);
        return;
    }
    CStyleDefaults& style = applique->Style();
    applique->GetParamsRecord(style, applique->ObjectType(), 1, 0);
    style.ExchangeProperties(
        manager, CStyleDefaults::kKeepDirection, kAppliqueGroup, -1, defaults ? &defaults->DefaultStyle : nullptr);
    // The values return to the object before the flags are looked at, so a call that skips
    // regeneration still changes the settings.
    applique->GetParamsRecord(style, applique->ObjectType(), 0, 0);
    if (manager.IsDefining() || (manager.OptionFlags() & kNoRegeneration))
        return;
    applique->ValidateStitchType();
    // Deferred work only marks the object; otherwise the wireframe is recalculated first and the
    // stitches are generated after it.
    if (manager.OptionFlags() & kDeferRegeneration) {
        applique->MarkForRegeneration();
        return;
    }
    applique->CalcWireframeAt({}, kRecalculate);
    applique->GenerateStitches(1);
}

} // namespace corvantia
