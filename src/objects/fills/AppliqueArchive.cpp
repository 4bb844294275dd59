#include "archive/XArchive.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KeyedColors.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/Applique.h"
#include "objects/fills/FillArchive.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/KeyedPositions.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "platform/serial/Archive.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

namespace corvantia {

namespace {

constexpr std::uint32_t kNoForm = 0xFFFF;
constexpr std::uint32_t kColorChangesSince = 3;
constexpr std::uint32_t kTackdownColorChangeSince = 2;
/// The older layouts kept "none" in two enumerated fields of the pass records as 4.
constexpr int kOlderNone = 4;
constexpr int kRecalculate = 4;
/// Keyed archive flags: 2 leaves the outline to the caller after loading.
constexpr int kNoRecalculation = 2;

using FillArchive::Exchange;
using FillArchive::ExchangeObjects;

/// A pass record preceded by its own schema.
void ExchangeRecord(CArchive& ar, CStitchParam& record, std::uint32_t schema)
{
    std::uint32_t recordSchema = ar.IsStoring() ? ar.StoreSchemaOf(CStitchParam::classRecord) & ~VersionableSchema : 0;
    if (ar.IsStoring() && recordSchema == kNoForm)
        return;
    Exchange(ar, recordSchema);
    ar.SetObjectSchema(recordSchema);
    record.Serialize(ar);
    ar.SetObjectSchema(schema);
}

void ReadOlderNone(CStitchParam& record)
{
    for (int* field : {&record.m_nUnderlay1Type, &record.m_nUnderlay2Type})
        if (*field == kOlderNone)
            *field = -1;
}

} // namespace

void CApplique::Serialize(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema,
            "applique: no layout for this version");
    if (ar.IsStoring())
        TakePassRecordsFromStyle();
    const std::uint32_t baseSchema = SerializeClassBody(ar, schema);
    if (ar.IsLoading())
        AfterClassLoad(schema, baseSchema);
}

std::uint32_t CApplique::SerializeClassBody(CArchive& ar, std::uint32_t schema)
{
    // The class archive keeps every contour in the main point list, each starting with a part start.
    const bool merged = ar.IsStoring() && MergeContoursIntoMainList();
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) & ~VersionableSchema : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    if (merged)
        DropMergedContours();

    ExchangeObjects(ar, m_parts);
    if (schema >= kColorChangesSince)
        ExchangeObjects(ar, m_ColorChanges);
    Exchange(ar, m_BrushColor);
    Exchange(ar, m_PenColor);
    Exchange(ar, m_GraphicsPath);
    Exchange(ar, m_BackgroundType);
    Exchange(ar, m_TackdownType);
    Exchange(ar, m_WalkStitchOffset);
    Exchange(ar, m_ColumnPercentage);
    Exchange(ar, m_ColumnWidth);
    Exchange(ar, m_CoverOffsetPercent);
    Exchange(ar, m_CoverColumnWidth);
    Exchange(ar, m_ColorChangeAfterOutline);
    Exchange(ar, m_EnableTackdown);
    Exchange(ar, m_EnableCoverStitch);
    if (schema >= kTackdownColorChangeSince)
        Exchange(ar, m_ColorChangeAfterTackdown);
    for (CStitchParam* record : {&m_PlacementParams, &m_TackdownParams, &m_CoverParams})
        ExchangeRecord(ar, *record, schema);
    return baseSchema;
}

void CApplique::AfterClassLoad(std::uint32_t schema, std::uint32_t baseSchema)
{
    for (const auto& change : m_ColorChanges)
        change->SetLinkedObject(this);
    if (schema < kColorChangesSince)
        for (CStitchParam* record : {&m_PlacementParams, &m_TackdownParams, &m_CoverParams})
            ReadOlderNone(*record);
    // A record that brought its style along holds the passes whole there; the pass records, which keep fewer
    // of their values, follow it. Records of the older layouts are all there is, and the style is made of them.
    if (static_cast<int>(baseSchema) >= COutlines::CurrentSchema)
        TakePassRecordsFromStyle();
    else
        GivePassRecordsToStyle();
    if (m_nDigitizingState == 0)
        SetDigitizingMode(1, 0.0, 0);
    // Older files may close an outline with a copy of its first point; the shape holds its outlines closed
    // without one.
    SplitAtPoint(&m_mainPoints, nullptr, 0, nullptr);
    BuildContours();
    CalcWireframeAt({}, kRecalculate);
    InitColorCount();
    ValidateStitchType();
}

// The class archive carries the passes as stitch records; the style record holds them while the applique lives.
// Each record goes through a temporary object of the kind that sews it, which translates between the forms; the
// record type says which of the record's values the style keeps.

namespace {

/// Which pass a record holds, and the object kind and record type that translate it.
enum class PassForm { Walk, TackdownColumn, Cover };

std::unique_ptr<COutlines> Translator(PassForm form)
{
    if (form == PassForm::Walk)
        return std::make_unique<CWalk>();
    return std::make_unique<CSingleline>();
}

int RecordType(PassForm form)
{
    switch (form) {
    case PassForm::Walk:
        return ObjectTypeCode::kWalk;
    case PassForm::TackdownColumn:
        return ObjectTypeCode::kColumnMatched;
    default:
        return ObjectTypeCode::kSingleLineColumn;
    }
}

/// The style's parameters of a pass as its record gives them.
CSGStitchParams StyleOfRecord(PassForm form, const CStitchParam& record)
{
    auto translator = Translator(form);
    translator->StitchParam().CopyParams(record);
    translator->GetParamsRecord(translator->Style(), RecordType(form), 1, 1);
    return translator->Style().Params;
}

/// Brings a pass record up to the style's parameters of the pass; values the style does not hold stay.
void UpdateRecordFromStyle(PassForm form, const CSGStitchParams& pass, CStitchParam& record)
{
    auto translator = Translator(form);
    translator->StitchParam().CopyParams(record);
    translator->Style().Params = pass;
    translator->GetParamsRecord(translator->Style(), RecordType(form), 0, 1);
    record.CopyParams(translator->StitchParam());
}

} // namespace

void GivePassRecordsToSection(CStyleAppliqueParams& section, int tackdownType, const CStitchParam& placement,
    const CStitchParam& tackdown, const CStitchParam& cover)
{
    section.OutlineWalk = StyleOfRecord(PassForm::Walk, placement).StitchLine;
    if (tackdownType != CApplique::kWalkTackdown)
        section.TackdownParams = StyleOfRecord(PassForm::TackdownColumn, tackdown);
    else
        section.TackdownParams.StitchLine = StyleOfRecord(PassForm::Walk, tackdown).StitchLine;
    section.CoverParams = StyleOfRecord(PassForm::Cover, cover);
}

void TakePassRecordsFromSection(const CStyleAppliqueParams& section, int tackdownType, CStitchParam& placement,
    CStitchParam& tackdown, CStitchParam& cover)
{
    CSGStitchParams outline;
    outline.StitchLine = section.OutlineWalk;
    UpdateRecordFromStyle(PassForm::Walk, outline, placement);
    UpdateRecordFromStyle(tackdownType != CApplique::kWalkTackdown ? PassForm::TackdownColumn : PassForm::Walk,
        section.TackdownParams, tackdown);
    UpdateRecordFromStyle(PassForm::Cover, section.CoverParams, cover);
}

void CApplique::GivePassRecordsToStyle()
{
    GivePassRecordsToSection(
        *Style().GetAppliqueParams(), m_TackdownType, m_PlacementParams, m_TackdownParams, m_CoverParams);
}

void CApplique::TakePassRecordsFromStyle()
{
    // The reverse way, so that parameters changed in the style since loading are not lost when saving.
    TakePassRecordsFromSection(
        *Style().GetAppliqueParams(), m_TackdownType, m_PlacementParams, m_TackdownParams, m_CoverParams);
}

bool CApplique::Serialize(CXArchive& ar)
{
    // The record takes the object's values before storing and gives them back after loading.
    SerializeStyleElement(ar, GetKindName());
    ExchangePosition(ar, "EntryPoint", m_entryPoint);
    ExchangePosition(ar, "ExitPoint", m_exitPoint);

    // The points, contours and look of the vector shape.
    CVectorObject::Serialize(ar);
    if (m_nDigitizingState == 0)
        SetDigitizingMode(1, 0.0, 0);

    ExchangeKeyedColors(ar, m_colorInfo, m_extraColors, true);
    if (ar.IsLoading() || m_nGroupNumber >= 0)
        ar.Value("GroupNum", m_nGroupNumber);
    SerializeShadow(ar);
    if (ar.IsLoading() || m_nEditingStitches)
        ar.Value("EditingStitches", m_nEditingStitches);
    std::string stitches;
    if (ar.IsStoring() && m_nEditingStitches) {
        StitchListText(true, m_stitches, stitches);
        ar.Value("StitchList", stitches);
    } else if (ar.IsLoading() && m_nEditingStitches && ar.Value("StitchList", stitches) && !stitches.empty()) {
        m_stitches.clear();
        StitchListText(false, m_stitches, stitches);
    }
    if (ar.IsLoading()) {
        BuildContours();
        if (!(ar.GetOptions() & kNoRecalculation)) {
            CalcWireframeAt({}, kRecalculate);
            if (!m_nEditingStitches)
                InitColorCount();
        }
        ValidateStitchType();
    }
    return true;
}

} // namespace corvantia
