/*
 * Links a fill to library patterns and lays library or saved outlines into it.
 * ApplyPatternDefaults is the broad entry: it settles the decorative record, then passes on to the
 * pattern fill, decorative or sequin path. SetPattern and SetCustomPattern both start with
 * ReleasePattern, so a fill holds one kind of link at a time. Pattern pointers are borrowed from
 * the library, while the identifier is the fill's own copy. Outlines are centred and turned to the
 * fill's direction before PrepareFillOutline receives them.
 */
#include "objects/core/PatternLibrary.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillTexts.h"
#include "objects/runs/DecorativePattern.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/TieParams.h"

#include <cmath>
#include <optional>

namespace corvantia {

namespace {

/// Library kinds of the patterns a fill takes, and the category of the pattern fills.
constexpr int kDecorativeStitchType = 2;
constexpr int kSequinShapeType = 3;
constexpr int kSequinPatternType = 4;
constexpr char kPatternCategory[] = "Patterns";
constexpr int kRecalculate = 4;
/// Decorative kind of a pattern framed over a fill.
constexpr int kFramedPatternKind = 2;
/// The integer scale of a decorative record is the pattern height as a part of this.
constexpr double kScaleBase = 10000.0;
/// Parameter flag that switches the decorative effects of a pattern fill on.
constexpr int kDecorativeEffectsFlag = 0x20;
/// Column stitch kinds that lay a decorative pattern.
constexpr int kColumnPatternKind = 6;
constexpr int kColumnPatternKindB = 7;
constexpr double kRowsPerPatternHeight = 2.0;

// Gives the caller a copy of its own, or null for null, so a pattern without an identifier needs
// no special case.
std::unique_ptr<CCustomID> CopyOf(const CCustomID* id)
{
    return id ? std::make_unique<CCustomID>(*id) : nullptr;
}

// Puts the smaller y in top, the reverse of a y-up rectangle. That does no harm here because the
// results are used only for their centres.
CRect2D Normalised(const CRect2D& r)
{
    return CRect2D(
        std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom), std::max(r.top, r.bottom));
}

CPoint2D CentreOf(const CRect2D& r)
{
    return {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0};
}

// Column kinds count as well as the two fill kinds, so a decorative record survives under any of
// the four.
bool IsDecorativeSubtype(int subtype)
{
    return subtype == kColumnPatternKind || subtype == kColumnPatternKindB || subtype == CCmplxFill::kDecorativeFill
        || subtype == CCmplxFill::kSequinFill;
}

} // namespace

// Drops every link to a pattern, including the identifier. A caller that still needs the
// identifier must take it out first.
void CCmplxFill::ReleasePattern()
{
    // The instance goes back to the pattern that made it, so this must come before either pointer
    // is cleared.
    if (m_pCustomPattern && m_pPatternInstance)
        m_pCustomPattern->ReleaseInstance(this, m_pPatternInstance);
    m_pPatternInstance = nullptr;
    m_pCustomPattern = nullptr;
    m_pPatternFill = nullptr;
    m_stitchParam.m_pPatternOutlines = nullptr;
    m_pPatternId.reset();
}

// A null pattern simply unlinks the fill. Regeneration is optional so that loaders can finish
// their other changes first.
void CCmplxFill::SetPattern(ILibraryPattern* pattern, bool regenerate)
{
    ReleasePattern();
    m_pPatternFill = pattern;
    if (pattern)
        m_pPatternId = CopyOf(pattern->PatternId());
    if (regenerate)
        GenerateStitches(1);
}

// Returns true only when the pattern made an instance; a null pattern unlinks the fill and returns
// false without regenerating.
bool CCmplxFill::SetCustomPattern(ILibraryPattern* pattern, bool regenerate)
{
    ReleasePattern();
    m_pCustomPattern = pattern;
    if (!pattern)
        return false;
    m_pPatternId = CopyOf(pattern->PatternId());
    CStitchParam& p = m_stitchParam;
    // With an outline present, its stitch length replaces the fill's own before the instance is
    // sized.
    if (m_pRootFillOutline)
        p.m_dStitchLength = m_pRootFillOutline->m_Params.m_dStitchLength;
    // The size in use: the decorative record's scale and proportions, or the pattern size of the record.
    double height = PatternHeight();
    double width = PatternWidth();
    // A scale of zero or less means none is set, which keeps the stored size and avoids dividing
    // by zero. A scale of 2500 gives height 10000 / 2500 = 4, and targets of 30 by 20 then give
    // width 4 * 30 / 20 = 6. A zero target height makes the pattern square.
    if (m_pDecorativeParams && m_pDecorativeParams->m_nScalePercent > 0) {
        height = kScaleBase / m_pDecorativeParams->m_nScalePercent;
        width = m_pDecorativeParams->m_dTargetY != 0.0
            ? height * m_pDecorativeParams->m_dTargetX / m_pDecorativeParams->m_dTargetY
            : height;
    }
    m_pPatternInstance = pattern->MakeInstance(this, p.m_dStitchLength, height, width);
    if (regenerate)
        GenerateStitches(1);
    return m_pPatternInstance != nullptr;
}

// Looks the pattern up by name, preferring the decorative record's identifier to the fill's own.
// Without an identifier or a match, the present link stays as it is.
void CCmplxFill::LoadDecorativePattern(bool keep)
{
    const CCustomID* id = m_pDecorativeParams && m_pDecorativeParams->m_pPatternId3
        ? m_pDecorativeParams->m_pPatternId3.get()
        : m_pPatternId.get();
    if (!id)
        return;
    ILibraryPattern* pattern = FindLibraryPattern(id->m_strName, kDecorativeStitchType);
    if (!m_pDecorativeParams && pattern) {
        // The fill's pattern becomes that of decorative parameters sized to the fill's stitch length.
        if (!m_pDecorativePattern)
            m_pDecorativePattern = std::make_unique<CDecorativePattern>();
        // ApplyPatternDefaults reads 0 here as first use and then takes its spacing from the
        // pattern.
        m_pDecorativePattern->fillSpacingSet = keep ? 0 : 1;
        // Without a record, id points into m_pPatternId, so this is never null. It is freed at the
        // end of the block, after which id must not be read.
        const std::unique_ptr<CCustomID> own = std::move(m_pPatternId);
        CreateDecorativeParams(own.get(), nullptr);
        CDecorativeParams& record = *m_pDecorativeParams;
        const double length
            = m_pRootFillOutline ? m_pRootFillOutline->m_Params.m_dStitchLength : m_stitchParam.m_dStitchLength;
        const double patternWidth = std::floor(m_pDecorativePattern->layout.patternWidth);
        // Stitch length 50 over a pattern width of 20.7, floored to 20, gives a factor of 2.5. A
        // width below 1 floors to zero, and the factor is then 1.
        const double d = patternWidth > 0.0 ? length / patternWidth : 1.0;
        // The inverse of the sum in SetCustomPattern: height 4 is stored as 2500 and read back as
        // 4. A height of zero leaves the scale alone.
        if (PatternHeight() > 0.0)
            record.m_nScalePercent = static_cast<int>(kScaleBase / PatternHeight());
        // Adding 0.5 before the floor rounds to the nearest whole: factor 2.5 with a 10 by 4
        // pattern gives targets 25 and 10.
        record.m_dTargetX = std::floor(d * PatternWidth() + 0.5);
        record.m_dTargetY = std::floor(PatternHeight() * d + 0.5);
        record.m_nDeco11 = kFramedPatternKind;
    }
    if (pattern)
        SetCustomPattern(pattern, false);
}

// Replaces the link to a library pattern with real outlines inside the fill. On success the
// identifier is gone, so the link must be set again before another call.
void CCmplxFill::LoadPatternFill()
{
    ILibraryPattern* pattern
        = m_pPatternId ? FindLibraryPatternInCategory(m_pPatternId->m_strName, kPatternCategory) : nullptr;
    CStitchParam& p = m_stitchParam;
    if (!pattern) {
        // With no pattern to lay, the fill falls back to standard stitching, and dropping the
        // identifier keeps it from naming a missing pattern.
        m_pPatternId.reset();
        p.m_nStitchKind = kStandardFill;
        CurrentPrompts().Tell(LookupText(FillTextId::PatternFillMissing), PromptIcon::Warning);
        return;
    }
    if (!m_pRootFillOutline) {
        // A fill not yet digitized keeps the link; its pattern is laid over it once it has an outline.
        SetPattern(pattern, false);
        return;
    }
    std::vector<std::unique_ptr<CCmplxFillOutline>> outlines = LibraryPatternOutlines(*pattern);
    // The pattern is centred on the fill and turned to the fill's direction.
    CRect2D own;
    // The pattern's outlines share one centre, so they keep their places relative to each other.
    // Without united bounds the default point is used.
    const std::optional<CRect2D> united = UnitedBounds(outlines);
    const CPoint2D from = united ? CentreOf(*united) : CPoint2D();
    // Read before the loop, so outlines added to the fill cannot shift the target.
    const CPoint2D to = GetBoundingRect(own, 0) ? CentreOf(Normalised(own)) : CPoint2D();
    const double angle = GetFillAngle(true);
    const CPoint2D origin;
    for (auto& outline : outlines) {
        // The order matters: the pattern is turned about the origin, so its centre must be there
        // first. With pattern centre (20, 10), fill centre (100, 50) and a half turn, (30, 10)
        // goes to (10, 0), then (-10, 0), then (90, 50).
        outline->Move(-from.x, -from.y);
        outline->Rotate(angle, &origin);
        outline->Move(to.x, to.y);
        PrepareFillOutline(outline);
    }
    p.m_nStitchKind = kResolvedPatternFill;
    if (m_pRootFillOutline) {
        // The outline's parameters take the same kind as the fill, so the two agree.
        m_pRootFillOutline->m_Params.m_nFillKind = kResolvedPatternFill;
        m_pRootFillOutline->StitchParam().m_nStitchKind = kResolvedPatternFill;
    }
    // The outlines now carry the pattern, so the link is dropped and the bounds must be computed
    // afresh.
    m_pPatternFill = nullptr;
    m_pPatternId.reset();
    m_bBoundsValid = 0;
}

// Replaces the fill's split outlines with copies of the saved ones, which stay untouched. Returns
// 1 if at least one copy was laid, 0 for an empty list or when no copy is a fill outline.
int CCmplxFill::ApplySavedFill(const std::vector<const CCmplxFillOutline*>& saved)
{
    if (saved.empty())
        return 0;
    if (m_pRootFillOutline) {
        // Collected first because deleting a child while walking the child list would upset the
        // loop. Holes and children without a split kind stay.
        std::vector<const CCmplxFillOutline*> splits;
        for (const auto& child : m_pRootFillOutline->ChildOutlines())
            if (child->GetOutlineKind() != OutlineType::kHole && child->GetSplitKind() != SplitKind::kNone)
                splits.push_back(child.get());
        for (const CCmplxFillOutline* split : splits)
            m_pRootFillOutline->DeleteChildOutline(split);
    }
    // Copies of the saved outlines, written and read back as a class archive does.
    std::vector<std::unique_ptr<CCmplxFillOutline>> copies;
    for (const CCmplxFillOutline* source : saved) {
        std::unique_ptr<COutlines> copy = source->Clone();
        // Ownership passes to the typed pointer only after the cast succeeds; a copy of another
        // type is freed with its own pointer.
        if (auto* outline = dynamic_cast<CCmplxFillOutline*>(copy.get())) {
            copy.release();
            copies.emplace_back(outline);
        }
    }
    if (copies.empty())
        return 0;
    const double angle = GetFillAngle(true);
    CRect2D first;
    CRect2D own;
    CPoint2D offset;
    // Taken from the first copy alone, before any turning, and applied to all: centres (100, 50)
    // and (20, 10) move each copy by (80, 40).
    if (copies.front()->GetBoundingRect(first, 0) && GetBoundingRect(own, 0))
        offset = CentreOf(Normalised(own)) - CentreOf(Normalised(first));
    for (auto& copy : copies) {
        copy->Rotate(angle, nullptr);
        copy->Move(offset.x, offset.y);
        PrepareFillOutline(copy);
    }
    // Needed after the outlines change: it refreshes the curves and marks the bounds stale.
    CalcWireframeAt({}, kRecalculate);
    return 1;
}

// Sets the stitch kind, then makes the decorative record fit it. An existing record of the wanted
// kind keeps its values; one of another kind is replaced by a copy of the defaults.
void CCmplxFill::ApplyPatternDefaults(const CPrjDefaults* defaults, int subtype)
{
    CStitchParam& p = m_stitchParam;
    p.m_nStitchKind = subtype;
    const CDecorativeParams* wanted = defaults ? defaults->DecorativeParams.get() : nullptr;
    if (m_pDecorativeParams && wanted && m_pDecorativeParams->m_nKind != wanted->m_nKind)
        m_pDecorativeParams.reset();
    if (wanted && IsDecorativeSubtype(subtype)) {
        if (!m_pDecorativeParams)
            m_pDecorativeParams = std::make_unique<CDecorativeParams>(*wanted);
    } else {
        // Without default decorative parameters, or for a kind that is not decorative, an existing
        // record is discarded.
        m_pDecorativeParams.reset();
    }
    // With no record, pattern and decorative fills load from the fill's own identifier, and kinds
    // that cannot work without a record become standard fill.
    if (!m_pDecorativeParams) {
        if (subtype == kPatternFill)
            LoadPatternFill();
        else if (subtype == kDecorativeFill)
            LoadDecorativePattern(true);
        else if (subtype != kStandardFill && subtype != kResolvedPatternFill)
            p.m_nStitchKind = kStandardFill;
        return;
    }
    CDecorativeParams& record = *m_pDecorativeParams;
    PatternWidth() = record.m_dTargetX;
    PatternHeight() = record.m_dTargetY;
    const bool effects
        = defaults && defaults->DecorativeFillFlag != 0 && record.m_nKind != CDecorativeParams::kSequinKind;
    // Only this bit changes: flags 0x01 become 0x21 with effects on, and 0x21 become 0x01 with
    // them off.
    p.m_nFlags = effects ? p.m_nFlags | kDecorativeEffectsFlag : p.m_nFlags & ~kDecorativeEffectsFlag;
    if (!m_pDecorativePattern)
        m_pDecorativePattern = std::make_unique<CDecorativePattern>();
    if (record.m_nKind == CDecorativeParams::kSequinKind) {
        ApplySequinDefaults(record);
        return;
    }
    // If the library lacks the pattern, the kind, size and flag set above remain, but no new link
    // is made.
    ILibraryPattern* pattern = FindLibraryPattern(record.m_strDecorativePattern, kDecorativeStitchType);
    if (!pattern)
        return;
    const std::unique_ptr<CCustomID> id = CopyOf(pattern->PatternId());
    CCustomID named;
    named.m_strName = record.m_strDecorativePattern;
    // Read before CreateDecorativeParams, so nothing that call does to the marker can alter the
    // choice.
    const bool firstUse = m_pDecorativePattern->fillSpacingSet == 0;
    // A pattern without an identifier is passed by name alone. The record reference is used again
    // below, so this call must leave the record object in place.
    CreateDecorativeParams(id ? id.get() : &named, nullptr);
    if (firstUse) {
        // Rows of a new pattern fill lie two pattern heights apart, stitches one pattern length.
        const CDecorativePattern& loaded = *m_pDecorativePattern;
        // A pattern 12 wide and 3 high gives stitch length 12 and density 6. Later calls skip this
        // and so keep spacing changed since.
        record.m_dDeco6 = loaded.layout.patternWidth;
        p.m_dStitchLength = loaded.layout.patternWidth;
        p.m_dDensity = kRowsPerPatternHeight * loaded.patternHeight;
        m_pDecorativePattern->fillSpacingSet = 1;
    }
    SetCustomPattern(pattern, false);
}

// Both identifiers start from the names in the record and are replaced by the library's where
// found, so CreateDecorativeParams receives two usable pointers even when a lookup fails.
void CCmplxFill::ApplySequinDefaults(const CDecorativeParams& record)
{
    CCustomID pattern;
    pattern.m_strName = record.m_strSequinPattern;
    CCustomID shape;
    shape.m_strName = record.m_strSequinShape;
    if (ILibraryPattern* found = FindLibraryPattern(record.m_strSequinPattern, kSequinPatternType);
        found && found->PatternId())
        pattern = *found->PatternId();
    if (ILibraryPattern* found = FindLibraryPattern(record.m_strSequinShape, kSequinShapeType);
        found && found->PatternId())
        shape = *found->PatternId();
    // The library's sequin pattern and shape give the fill its sequin object and, on first use, its spacing.
    CreateDecorativeParams(&pattern, &shape);
}

// Adds at most one borrowed pointer, chosen by stitch kind. A link that does not match the current
// kind is not reported.
void CCmplxFill::AddCustomPattern(std::vector<ILibraryPattern*>& collector) const
{
    const int subtype = m_stitchParam.m_nStitchKind;
    if (subtype == kPatternFill && m_pPatternFill)
        collector.push_back(m_pPatternFill);
    else if (subtype == kDecorativeFill && m_pCustomPattern)
        collector.push_back(m_pCustomPattern);
}

} // namespace corvantia
