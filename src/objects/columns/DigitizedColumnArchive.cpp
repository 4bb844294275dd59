#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnRails.h"
#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

/// Schemas from which the stitches are kept with the column, and from which the closed flag is reliable.
constexpr std::uint32_t kStitchesSince = 3;
constexpr std::uint32_t kReliableClosedSince = 5;
constexpr std::uint32_t kNewestSchema = 5;
/// Up to this layout a custom pattern's frame was kept as the stitch length and spacing.
constexpr std::uint32_t kHandlesInStitchValuesUntil = 4;
/// The oldest schema has a plain object base part instead of the column part.
constexpr std::uint32_t kPlainBaseSchema = 1;
constexpr int kEditingStitchesLoaded = 10;
constexpr int kEditingStitchesKept = 2;
/// Point modes: plain points, and points with curves.
constexpr int kClassicPointMode = 0;
constexpr int kCurvePointMode = 1;
/// `SplitAtPoint` mode of the implicit closing that old records carry.
constexpr int kImplicitClosing = 0;
constexpr int kGenerateAll = 1;

void ExchangeWord(CArchive& ar, std::uint32_t& word)
{
    if (ar.IsStoring())
        ar << word;
    else
        ar >> word;
}

} // namespace

CColumn* CColumn::StoredForm(const CArchive& ar)
{
    // Rails of plain points, as classic input and rails filled without digitizing leave them, are read back in
    // the curve form; they are written in it too, so that a column saved, reopened and saved again gives the
    // same bytes. The column itself keeps its point form; older layouts are written as they are.
    static thread_local bool writingOwnForm = false;
    const int type = ObjectType();
    if (writingOwnForm || ar.GetDownRevIndex() >= 0 || m_nDigitizingState != kClassicPointMode
        || (type != ObjectTypeCode::kColumnMatched && type != ObjectTypeCode::kColumnFree))
        return nullptr;
    struct OwnForm {
        OwnForm() { writingOwnForm = true; }
        ~OwnForm() { writingOwnForm = false; }
        OwnForm(const OwnForm&) = delete;
        OwnForm& operator=(const OwnForm&) = delete;
    };
    {
        const OwnForm scope;
        m_pStoredForm = Clone();
    }
    return dynamic_cast<CColumn*>(m_pStoredForm.get());
}

void CColumn::RecalculateLoadedRails()
{
    // The direction lines are part of the rails that are sewn, as a full recomputation lays them.
    RecalculateRails();
    ApplyDirectionPoints();
}

void CColumn::SerializeDigitized(CArchive& ar, const CRuntimeClass& own, LoadedRails rails)
{
    if (ar.IsStoring())
        if (CColumn* stored = StoredForm(ar)) {
            stored->SerializeDigitized(ar, own, rails);
            return;
        }
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(own) & ~VersionableSchema : ar.GetObjectSchema();
    const CRuntimeClass& base = schema > kPlainBaseSchema ? CColumn::classRecord : COutlines::classRecord;
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(base) & ~VersionableSchema : 0;
    ExchangeWord(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    if (schema > kPlainBaseSchema)
        CColumn::Serialize(ar);
    else
        COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);

    std::uint32_t paramSchema = ar.IsStoring() ? ar.StoreSchemaOf(CStitchParam::classRecord) & ~VersionableSchema : 0;
    ExchangeWord(ar, paramSchema);
    if (paramSchema != 0) {
        ar.SetObjectSchema(paramSchema);
        m_stitchParam.Serialize(ar);
    }
    ar.SetObjectSchema(schema);
    // Older layouts keep a custom pattern's size in the stitch values; its frame is brought in line with them.
    if (m_pDecorativeParams && schema <= kHandlesInStitchValuesUntil) {
        if (ar.IsLoading())
            RecalculateRails();
        FitDecorativeHandlesToStitchValues();
    }

    const bool knownSchema = schema >= kPlainBaseSchema && schema <= kNewestSchema;
    if (ar.IsStoring()) {
        if (!knownSchema)
            throw CArchiveException(CArchiveException::badIndex, "column: layout cannot be written");
        if (schema >= kStitchesSince && m_nEditingStitches != 0)
            SerializeStitches(ar, schema);
        return;
    }
    if (!knownSchema)
        throw CArchiveException(CArchiveException::badSchema, "column: unknown layout");
    // The record is read over the object's own; its references go back to the object's arrays.
    m_stitchParam.m_pStitches = &m_stitches;
    m_stitchParam.m_pOutlinePts1 = &m_outlinePts1;
    m_stitchParam.m_pOutlinePts2 = &m_outlinePts2;
    if (rails == LoadedRails::kRecompute)
        RecalculateRails();
    // Rails of plain points are read as curves, and the closing of old records is made implicit.
    if (m_nDigitizingState == kClassicPointMode)
        SetDigitizingMode(kCurvePointMode, 0.0, 0);
    if (schema < kReliableClosedSince)
        m_bClosed = 0;
    SplitAtPoint(&m_rail1Points, &m_rail2Points, kImplicitClosing, nullptr);
    if (schema < kStitchesSince) {
        RecalculateLoadedRails();
        InitColorCount();
        return;
    }
    // Decorations of older layouts were laid on the stitches, which are kept from then on.
    const bool olderDecorations = !m_DecorativeObjects.empty() && schema < kNewestSchema;
    if (m_nEditingStitches != 0) {
        SerializeStitches(ar, schema);
        RecalculateLoadedRails();
        if (m_nEditingStitches == kEditingStitchesLoaded)
            m_nEditingStitches = kEditingStitchesKept;
        if (olderDecorations && m_nEditingStitches == kEditingStitchesKept) {
            if (rails == LoadedRails::kRecompute)
                GenerateStitches(kGenerateAll);
            else
                InitColorCount();
        }
    } else {
        if (olderDecorations)
            m_nEditingStitches = kEditingStitchesKept;
        RecalculateLoadedRails();
        InitColorCount();
    }
    if (m_nEditingStitches != 0 && m_pSequin)
        UpdateSequinOutput();
}

void CColumn1::Serialize(CArchive& ar)
{
    SerializeDigitized(ar, classRecord, LoadedRails::kRecompute);
    if (!ar.IsStoring())
        m_bRailsGiven = 1;
}

void CColumn2::Serialize(CArchive& ar)
{
    SerializeDigitized(ar, classRecord, LoadedRails::kAsStored);
    if (!ar.IsStoring())
        m_bRailsGiven = 1;
}

} // namespace corvantia
