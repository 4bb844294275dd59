/*
 * Reads and writes a style in a form chosen by the object's type code. SerializeContent puts the
 * fabric name first, then the blocks for that type, then the tie and view records and at last the
 * colour. The same code path serves both directions, so the order of the calls is the file format.
 * The type code is not stored here: a reader must pass the code used for writing, or the fields
 * fall out of step.
 */
#include "generator/params/CrossStitchParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "styles/DecorativeParams.h"
#include "styles/EmbeddedRecord.h"
#include "styles/StyleDefaults.h"

#include <memory>

namespace corvantia {

namespace {

/// Object kinds whose style form differs; the design objects own these codes, the style archive only
/// chooses its form by them.
namespace StyleForm {
inline constexpr int kEverything = -1;
inline constexpr int kExpandedStitches = 0x10000080;
inline constexpr int kLettering = 0x10000100;
inline constexpr int kLetter = 0x10000800;
inline constexpr int kSplitOutline = 0x10001000;
inline constexpr int kApplique = 0x10002000;
inline constexpr int kOutlineGroup = 0x12000002;
} // namespace StyleForm

/// The cross-stitch record's object slot. Program versions that had no cross stitch get an empty slot.
void CrossStitchSlot(CArchive& ar, std::unique_ptr<CCrossStitchParams>& slot)
{
    if (ar.IsStoring()) {
        // An empty reference still takes up the slot, so the fields after it stay in place for a
        // reader without this record.
        const bool known = ar.StoreSchemaOf(CCrossStitchParams::classRecord) != NoSchema;
        ar.WriteObject(known ? slot.get() : nullptr);
        return;
    }
    slot.reset(ar.ReadOwnedObjectOf<CCrossStitchParams>());
}

} // namespace

void CStyleDefaults::Serialize(CArchive& ar, int typeCode)
{
    // The constant is what gets written; when reading, the stored word replaces it in this local
    // variable and is not passed on to SerializeContent.
    std::int32_t version = kArchiveVersion;
    ExchangeField(ar, version);
    SerializeContent(ar, typeCode);
}

void CStyleDefaults::SerializeContent(CArchive& ar, int typeCode)
{
    // An optional sub-record: a presence word, then the record; reading creates it through its getter.
    auto optional = [&ar](bool present, auto getter) {
        // When reading, the stored word replaces the caller's value, so the getter runs just if a
        // record follows. A zero word leaves the member as it is.
        std::int32_t word = present ? 1 : 0;
        ExchangeField(ar, word);
        if (word != 0)
            getter()->Serialize(ar);
    };
    auto object = [&ar](std::unique_ptr<CDecorativeParams>& slot) {
        if (ar.IsStoring())
            ar.WriteObject(slot.get());
        else
            slot.reset(ar.ReadOwnedObjectOf<CDecorativeParams>());
    };
    // The presence tests look at the member and not at the getter, because the getter creates a
    // missing record and saving would then add empty ones to the style.
    auto lettering = [&] { optional(m_lettering != nullptr, [this] { return GetLetteringParams(); }); };
    auto corners = [&] { optional(m_capMiter != nullptr, [this] { return GetCapMiterParams(); }); };
    auto effects = [&] { optional(m_effects != nullptr, [this] { return GetEffectsParams(); }); };
    auto textValues = [&] { optional(m_textValues != nullptr, [this] { return GetTextValueParams(); }); };
    auto stitchLines = [&] { optional(m_stitchLines != nullptr, [this] { return GetStitchLineParams(); }); };
    auto applique = [&] { optional(m_applique != nullptr, [this] { return GetAppliqueParams(); }); };
    auto expandedScale = [&] { optional(m_expandedScale != nullptr, [this] { return GetExpandedScaleParams(); }); };
    // The shared tail of the fill types. Single-line columns put their corners in front of it and
    // lettering its own record.
    auto fillBody = [&] {
        Params.Serialize(ar, kStitchParamsFill);
        effects();
        object(m_fillDecorative);
        object(m_fillSequin);
        ExchangeFields(ar, PartitionPattern, PatternFillName);
        VectorParams.Serialize(ar);
    };

    ExchangeField(ar, FabricStyleName);
    switch (typeCode) {
    case ObjectTypeCode::kWalk:
    case ObjectTypeCode::kManual:
        Params.Serialize(ar, kStitchParamsLine);
        object(m_walkDecorative);
        object(m_walkSequin);
        break;
    case ObjectTypeCode::kColumnMatched:
    case ObjectTypeCode::kColumnFree:
    case ObjectTypeCode::kComplexFill:
    case StyleForm::kLetter:
    case StyleForm::kOutlineGroup:
        fillBody();
        break;
    case ObjectTypeCode::kSingleLineColumn:
        corners();
        fillBody();
        break;
    case StyleForm::kLettering:
        lettering();
        fillBody();
        break;
    case StyleForm::kExpandedStitches:
        Params.Serialize(ar, kStitchParamsLine);
        expandedScale();
        break;
    case StyleForm::kSplitOutline:
        stitchLines();
        break;
    case StyleForm::kApplique:
        Params.Serialize(ar, kStitchParamsLine);
        applique();
        break;
    case ObjectTypeCode::kCrossStitchWalk:
        Params.Serialize(ar, kStitchParamsLine);
        CrossStitchSlot(ar, m_crossStitch);
        break;
    case StyleForm::kEverything:
        // This form has an order of its own: the walk's decorative and sequin slots stand between
        // Params and the effects, so fillBody cannot be used in its place.
        expandedScale();
        lettering();
        Params.Serialize(ar, kStitchParamsAll);
        object(m_walkDecorative);
        object(m_walkSequin);
        effects();
        object(m_fillDecorative);
        object(m_fillSequin);
        corners();
        textValues();
        stitchLines();
        CrossStitchSlot(ar, m_crossStitch);
        applique();
        VectorParams.Serialize(ar);
        break;
    default:
        // A type code without a form of its own stores just the text values between the fabric
        // name and the common end.
        textValues();
        break;
    }
    optional(m_lock != nullptr, [this] { return GetTieParams(); });
    optional(m_view != nullptr, [this] { return GetViewParams(); });
    SerializeColor(ar);
}

void CStyleDefaults::SerializeColor(CArchive& ar)
{
    if (ar.IsStoring()) {
        SerializeEmbedded(ar, Color, ar.StoreSchemaOf(CColorInfo::classRecord));
        return;
    }
    // Color.Serialize reads its schema from the archive, so the enclosing object's schema is saved
    // here and put back below for whatever is read next.
    const std::uint32_t outer = ar.GetObjectSchema();
    const auto schema = ar.ReadValue<std::uint32_t>();
    // Zero means that no colour record follows, and Color keeps its present value.
    if (schema != 0) {
        ar.SetObjectSchema(schema);
        Color.Serialize(ar);
    }
    ar.SetObjectSchema(outer);
}

} // namespace corvantia
