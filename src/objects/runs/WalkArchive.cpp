/*
 * Stores and loads a run in two forms: a binary archive, where a schema number decides which
 * fields are present, and a keyed archive, where values are found by name. The exchange methods
 * serve both directions, so one sequence of calls sets the order for writing and reading. In the
 * binary form the base part comes first, then the decorations, then the run's values. After
 * loading, both forms point the stitch parameters at the run's own arrays and rebuild the outline,
 * though a keyed load can leave that to its caller.
 */
#include "archive/XArchive.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/KindRegistry.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"
#include "styles/TieParams.h"

namespace corvantia {

namespace {

/// Schemas from which each value of the run is present.
constexpr std::uint32_t kOldestSchema = 1;
constexpr std::uint32_t kNameSchema = 1;
constexpr std::uint32_t kBeanSince = 2;
constexpr std::uint32_t kKindCodesSince = 4;
// Writing starts at the schema that introduced the current kind codes, so a stored kind needs no
// conversion back to the legacy numbers.
constexpr std::uint32_t kOldestStorableSchema = 4;
constexpr std::uint32_t kEndPointsSince = 6;
constexpr std::uint32_t kFlagsSince = 7;
constexpr std::uint32_t kRetraceOffsetSince = 8;
constexpr std::uint32_t kStitchesSince = 9;
constexpr std::uint32_t kUnderlayDefsSince = 11;
constexpr std::uint32_t kDecorationsSince = 12;

/// Keyed archive option: the caller computes the outline and the stitches of the objects it loads.
constexpr int kLeaveOutlineToCaller = 0x02;
/// Editing-stitches modes: stitches edited one by one, and decorations placed by hand.
constexpr int kStitchesEdited = 1;
constexpr int kDecorationsPlaced = 2;
constexpr int kRecalculate = 4;

/// Stored kind of a jump run in files older than the run kind codes; other kinds were stored as code - 100.
constexpr int kLegacyJumpKind = 9;
constexpr int kLegacyKindOffset = 100;

// One call covers both directions, so the order of the calls is the file layout.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

} // namespace

// Settles the run's schema, exchanges the COutlines part and returns the schema so that the caller
// can gate its own fields. Both range checks throw before the base part is touched.
std::uint32_t CWalk::SerializeBase(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(CWalk::classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (ar.IsStoring() && (schema < kOldestStorableSchema || schema > CurrentSchema))
        throw CArchiveException(CArchiveException::badIndex, "run: layout cannot be written");
    if (ar.IsLoading() && (schema < kOldestSchema || schema > CurrentSchema))
        throw CArchiveException(CArchiveException::badSchema, "run: unknown layout");
    // The base class has a schema of its own, written ahead of its data. The archive holds one
    // current object schema, so it is switched for COutlines::Serialize and put back afterwards.
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    return schema;
}

// A point is preceded by its own schema number, and zero means that no point data follows and the
// point keeps its present value. The run's schema is passed in so that it can be restored on the
// archive in either case.
void CWalk::ExchangePoint(CArchive& ar, DigitizePoint& point, std::uint32_t schema)
{
    std::uint32_t pointSchema = ar.IsStoring() ? ar.StoreSchemaOf(DigitizePoint::classRecord) & ~VersionableSchema : 0;
    Exchange(ar, pointSchema);
    if (pointSchema != 0) {
        ar.SetObjectSchema(pointSchema);
        point.Serialize(ar);
    }
    ar.SetObjectSchema(schema);
}

void CWalk::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreMeasuresInRecord();
    const std::uint32_t schema = SerializeBase(ar);
    if (schema >= kDecorationsSince)
        m_decorations.Serialize(ar, StoredPatternLists());
    SerializeRunValues(ar, schema);
    if (ar.IsLoading() && schema >= kDecorationsSince)
        TakeLoadedPattern();
    if (ar.IsLoading())
        AdoptLoadedSequin();
    // The stitch kind arrives with the run values and MeasuresRecord chooses by kind, so this
    // can't move ahead of SerializeRunValues. The schema condition also keeps out files with
    // legacy kind numbers, which AfterBinaryLoad converts afterwards.
    if (ar.IsLoading() && schema >= kDecorationsSince
        && ar.GetLayoutRevision() >= CArchive::kRunPatternMeasuresRevision)
        TakeMeasuresFromRecord();
    if (ar.IsLoading())
        AfterBinaryLoad(schema);
}

// Gives the style record that carries the pattern measures for the present stitch kind, or null
// when the kind has none or the style holds no such record. Both callers take null as nothing to
// transfer.
CDecorativeParams* CWalk::MeasuresRecord()
{
    CStyleDefaults& style = Style();
    switch (m_stitchParam.m_nStitchKind) {
    case WalkKind::kDecorative:
        return style.HasWalkDecorativeParams() ? style.GetWalkDecorativeParams() : nullptr;
    case WalkKind::kSequin:
        return style.HasWalkSequinParams() ? style.GetWalkSequinParams() : nullptr;
    default:
        return nullptr;
    }
}

void CWalk::StoreMeasuresInRecord()
{
    CDecorativeParams* record = MeasuresRecord();
    if (!record)
        return;
    // The record's pattern width and height, and its base spaces along and across the path.
    record->m_dDeco6 = m_decorative.layout.patternWidth;
    record->m_dDeco7 = m_decorative.patternHeight;
    record->m_dPatternLength = m_decorative.originalWidth;
    record->m_dPatternHeight = m_decorative.patternHeight;
}

void CWalk::TakeMeasuresFromRecord()
{
    const CDecorativeParams* record = MeasuresRecord();
    if (!record)
        return;
    m_decorative.layout.patternWidth = record->m_dDeco6;
    m_decorative.patternHeight = record->m_dDeco7;
    m_decorative.originalWidth = record->m_dPatternLength;
}

// The sequence of exchanges is the binary layout, so moving one makes existing files unreadable. A
// schema 8 file, for example, has the density, pattern id, end points, flags and retrace offset,
// but neither stitches nor underlay definitions.
void CWalk::SerializeRunValues(CArchive& ar, std::uint32_t schema)
{
    CStitchParam& p = m_stitchParam;
    // Schema 1 begins with a string that is read just to move past it. Storing can't need this,
    // because SerializeBase refuses schemas below kOldestStorableSchema.
    if (schema == kNameSchema && ar.IsLoading()) {
        std::string discarded;
        ar >> discarded;
    }
    Exchange(ar, p.m_nRetrace);
    Exchange(ar, p.m_nValue7);
    Exchange(ar, p.m_dStitchLength);
    Exchange(ar, m_patternWidthPercent);
    Exchange(ar, m_patternHeightPercent);
    if (schema >= kBeanSince) {
        Exchange(ar, p.m_dDensity);
        if (ar.IsStoring())
            ar.WriteObject(m_pPatternId.get());
        else
            m_pPatternId.reset(ar.ReadOwnedObjectOf<CCustomID>());
    }
    if (schema >= kEndPointsSince) {
        ExchangePoint(ar, m_entryPoint, schema);
        ExchangePoint(ar, m_exitPoint, schema);
    }
    Exchange(ar, p.m_nStitchKind);
    if (schema >= kFlagsSince)
        Exchange(ar, p.m_nFlags);
    if (schema >= kRetraceOffsetSince)
        Exchange(ar, p.m_dRetraceOffset);
    // The stitches have no presence mark here; m_nEditingStitches decides in both directions. This
    // method doesn't exchange that value, so on loading it must be set beforehand, or the fields
    // that follow would be read from the wrong position.
    if (schema >= kStitchesSince && m_nEditingStitches != 0) {
        SerializeStitches(ar, schema);
    }
    if (schema >= kUnderlayDefsSince) {
        ExchangeUnderlayDefs(ar);
        Exchange(ar, m_generatedTravel);
    }
}

// A stored 1 or 0 tells whether definitions follow. Loading replaces the present definitions in
// both cases, so a stored 0 clears them.
void CWalk::ExchangeUnderlayDefs(CArchive& ar)
{
    std::int32_t present = m_pUnderlayDefs ? 1 : 0;
    Exchange(ar, present);
    if (ar.IsLoading())
        m_pUnderlayDefs = present != 0 ? std::make_unique<CLetterUnderlayDefinition>() : nullptr;
    if (m_pUnderlayDefs)
        m_pUnderlayDefs->Serialize(ar);
}

// Here the element itself marks presence: nothing is written without definitions, and loading
// without the element leaves the present ones as they are.
void CWalk::ExchangeUnderlayDefs(CXArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_pUnderlayDefs && ar.ObjectBegin("UnderlayDefs")) {
            m_pUnderlayDefs->Serialize(ar);
            ar.ObjectEnd();
        }
    } else if (ar.ObjectBegin("UnderlayDefs")) {
        if (!m_pUnderlayDefs)
            m_pUnderlayDefs = std::make_unique<CLetterUnderlayDefinition>();
        m_pUnderlayDefs->Serialize(ar);
        ar.ObjectEnd();
    }
}

void CWalk::AfterBinaryLoad(std::uint32_t schema)
{
    // This is a reference, so the conversion below reaches m_stitchParam and is seen by
    // ValidateStitchType and by the test for a decorative run.
    int& kind = m_stitchParam.m_nStitchKind;
    // Legacy 9 becomes WalkKind::kJump, and the other values from 0 to 99 move up by 100, so 3
    // becomes 103. Negative values and those from 100 up stay as they are.
    if (schema < kKindCodesSince)
        kind = kind == kLegacyJumpKind ? WalkKind::kJump
                                       : (kind >= 0 && kind < kLegacyKindOffset ? kind + kLegacyKindOffset : kind);
    ValidateStitchType();
    m_entryPoint.SetType(kEntryPointType);
    m_exitPoint.SetType(kExitPointType);
    if (schema < kDecorationsSince) {
        GetParamsRecord(Style(), ObjectTypeCode::kWalk, 1, 0);
        if (kind == WalkKind::kDecorative)
            ConvertLegacyPattern();
        // Older runs close by repeating their first point.
        m_bClosed = 0;
        SplitAtPoint(&m_mainPoints, nullptr, 0, nullptr);
    }
    m_stitchParam.m_pStitches = &m_stitches;
    m_stitchParam.m_pOutlinePts1 = &m_outlinePts0;
    m_stitchParam.m_pOutlinePts2 = &m_outlinePts2;
    CalcWireframeAt({}, 4);
    // This mirrors the condition for reading stitches in SerializeRunValues: a run whose stitches
    // came from the file skips InitColorCount.
    if (!(schema >= kStitchesSince && m_nEditingStitches != 0))
        InitColorCount();
}

void CWalk::GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors)
{
    COutlines::GetParamsRecord(style, objectType, toStyle, skipColors);
    // The pattern's width and height percentages live on the run; the style keeps them with its walk
    // decorative record.
    CDecorativeParams& decorative = *style.GetWalkDecorativeParams();
    if (toStyle) {
        decorative.m_dTargetX = m_patternWidthPercent;
        decorative.m_dTargetY = m_patternHeightPercent;
    } else {
        m_patternWidthPercent = decorative.m_dTargetX;
        m_patternHeightPercent = decorative.m_dTargetY;
    }
}

void CWalk::ExchangeStyleExtras(CXArchive& ar)
{
    // The longest stitch has no key in the style's walk block, so it travels beside the block.
    ar.Value("MaxStLength", m_stitchParam.m_nValue7);
    if (ar.IsStoring())
        return;
    // Files written before runs carried a style record hold the run's values directly in "Style"; they go
    // into the record, from which the run takes its values after the element.
    CStyleDefaults& style = Style();
    CSGStitchLineParams& walk = style.Params.StitchLine;
    ar.Value("Type", walk.Type);
    ar.Value("StLength", walk.StLength);
    double beanPasses = walk.BeanThickness;
    if (ar.Value("BeanThickness", beanPasses))
        walk.BeanThickness = TruncateToInt(beanPasses);
    ar.Value("Retrace", walk.Retrace);
    ar.Value("RetraceOffset", walk.RetraceOffset);
    int flags = 0;
    if (ar.Value("Flags", flags))
        walk.CurveCompensation = (flags & StitchFlag::kCurveCompensation) ? 1 : 0;
    CDecorativeParams& decorative = *style.GetWalkDecorativeParams();
    ar.Value("DecWidth", decorative.m_dTargetX);
    ar.Value("DecHeight", decorative.m_dTargetY);
}

// Expects the stitch kind and the main points to be in place already: the kind selects the
// elements, and loading decorations recalculates the outline.
void CWalk::ExchangeDecorations(CXArchive& ar)
{
    CDecorativePattern& pattern = m_decorative;
    if (m_stitchParam.m_nStitchKind == WalkKind::kDecorative) {
        CDecorativeParams& record = PatternRecord();
        if (ar.IsStoring()) {
            StoreNamedObjects(ar, "DecOutlines", OutlinesOf(record.m_pattern));
        } else if (PatternObjectList loaded; SerializeNamedObjectList(ar, "DecOutlines", loaded)) {
            InstallObjects(record.m_pattern, std::move(loaded));
            record.m_strPattern1 = record.m_strDecorativePattern;
            record.SetPatternCurrent(true);
            record.m_dSpacingX = m_patternWidthPercent / kFullPercent;
            record.m_dSpacingY = m_patternHeightPercent / kFullPercent;
        }
        // This comes after the objects are installed, because its fallback measures them.
        ExchangeOriginalSpacing(ar);
    }
    ar.Value("DecSpace", pattern.layout.patternWidth);
    if (ar.ObjectBegin("DecObjects")) {
        m_decorations.Serialize(ar, *this, StoredPatternLists());
        // The copies follow the pattern of the run, not lists of their own.
        m_decorations.TakeLoadedLists();
        ar.ObjectEnd();
        if (ar.IsLoading()) {
            CalcWireframeAt({}, kRecalculate);
            m_decorations.SetPathPoints(m_outlinePts0);
        }
    }
    if (m_stitchParam.m_nStitchKind == WalkKind::kSequin)
        ExchangeSequinObject(ar);
}

void CWalk::ExchangeOriginalSpacing(CXArchive& ar)
{
    CDecorativePattern& pattern = m_decorative;
    if (ar.IsStoring()) {
        ar.Value("DecOriginalHorSpace", pattern.originalWidth);
        ar.Value("DecOriginalVerSpace", pattern.patternHeight);
        return;
    }
    double width = 0.0;
    double height = 0.0;
    // Both keys must be present for either to count. They are read into locals so that a width
    // without a height doesn't leave the pattern half updated.
    if (ar.Value("DecOriginalHorSpace", width) && ar.Value("DecOriginalVerSpace", height)) {
        pattern.originalWidth = width;
        pattern.patternHeight = height;
    } else if (CDecorativeParams& record = PatternRecord(); !record.m_pattern.empty()) {
        // Older files leave the measures out; the stored objects give them again.
        pattern.MeasureAgain(record);
    }
}

void CWalk::ExchangeSequinObject(CXArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_pSequin && ar.ObjectBegin("SequinObject")) {
            m_pSequin->Serialize(ar);
            ar.ObjectEnd();
        }
    } else if (ar.ObjectBegin("SequinObject")) {
        m_pSequin = std::make_unique<CSequinObject>();
        m_pSequin->Serialize(ar);
        ar.ObjectEnd();
    }
}

void CWalk::ExchangePathElements(CXArchive& ar)
{
    std::string text;
    if (ar.IsStoring()) {
        PathText(true, m_mainPoints, text, false);
        if (!text.empty())
            ar.Value("MainPointList", text);
        if (m_bClosed)
            ar.Value("Closed", m_bClosed);
    } else {
        // A missing or empty list leaves the present points alone; otherwise they are dropped
        // first, so that the parsed ones replace them.
        if (ar.Value("MainPointList", text) && !text.empty()) {
            m_mainPoints.clear();
            DeletePointObjects();
            PathText(false, m_mainPoints, text, false);
        }
        ar.Value("Closed", m_bClosed);
    }
    if (m_nDigitizingState == 0)
        SetDigitizingMode(1, 0.0, 0);
}

void CWalk::ExchangeEditingElements(CXArchive& ar)
{
    SerializeShadow(ar);
    if (ar.IsLoading() || m_nGroupNumber >= 0)
        ar.Value("GroupNum", m_nGroupNumber);
    // Mode 0 is left out when storing. Loading without the key keeps the value the run already
    // has.
    if (ar.IsLoading() || m_nEditingStitches != 0)
        ar.Value("EditingStitches", m_nEditingStitches);
    // Decorations placed by hand come back from the copies; only stitches edited one by one are kept as such.
    if (m_nEditingStitches != kStitchesEdited)
        return;
    std::string stitches;
    if (ar.IsStoring()) {
        StitchListText(true, m_stitches, stitches);
        ar.Value("StitchList", stitches);
    } else if (ar.Value("StitchList", stitches)) {
        StitchListText(false, m_stitches, stitches);
    }
}

// The style element goes first because IsPatternKind depends on the stitch kind, and the path
// precedes the decorations because loading them recalculates the outline. The editing elements
// come before the closing steps, which test m_nEditingStitches.
bool CWalk::Serialize(CXArchive& ar)
{
    SerializeStyleElement(ar, StyleGroupName());
    SerializeKeyedPoint(ar, "EntryPoint", m_entryPoint);
    SerializeKeyedPoint(ar, "ExitPoint", m_exitPoint);
    ExchangePathElements(ar);
    if (IsPatternKind())
        ExchangeDecorations(ar);
    ExchangeUnderlayDefs(ar);
    if (ar.IsStoring()) {
        if (m_generatedTravel && ar.ObjectBegin("GeneratedTravel"))
            ar.ObjectEnd();
    } else if (ar.ObjectBegin("GeneratedTravel")) {
        m_generatedTravel = 1;
        ar.ObjectEnd();
    }
    ExchangeEditingElements(ar);
    if (ar.IsStoring())
        return true;
    m_entryPoint.SetType(kEntryPointType);
    m_exitPoint.SetType(kExitPointType);
    m_stitchParam.m_pStitches = &m_stitches;
    m_stitchParam.m_pOutlinePts1 = &m_outlinePts0;
    m_stitchParam.m_pOutlinePts2 = &m_outlinePts2;
    if (!ar.HasOption(kLeaveOutlineToCaller)) {
        CalcWireframeAt({}, kRecalculate);
        // In mode kStitchesEdited the stitches came from StitchList, so InitColorCount is left
        // out.
        if (m_nEditingStitches == 0 || m_nEditingStitches == kDecorationsPlaced)
            InitColorCount();
    }
    m_decorations.SetPathPoints(m_outlinePts0);
    ValidateStitchType();
    m_bBoundsValid = 0;
    return true;
}

} // namespace corvantia
