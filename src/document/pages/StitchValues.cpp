/*
 * Carries the stitch page's values between its fields and runs, parameter records or the project
 * defaults. Loading takes the first source as it is and merges each further one, replacing a value
 * that differs by a marker for mixed. Lengths are gathered in points and converted to display
 * units once, by FinishLoading, after the last source. Storing expects display units, converts
 * back to points and skips fields that hold their marker, so a mixed value leaves each target as
 * it was.
 */
#include "document/pages/StitchValues.h"

#include "document/pages/PageExchange.h"
#include "generator/params/StitchParam.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/PatternLibrary.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvantia {

namespace {

constexpr double kFullPercent = 100.0;

double ToDisplay(int kind, double points)
{
    return CurrentHost().Units().FromPoints(kind, points, nullptr, false);
}

// Rounds to whole points with halves going up, so 24.5 becomes 25 and -24.5 becomes -24.
double ToPoints(int kind, double display)
{
    return std::floor(CurrentHost().Units().ToPoints(kind, display) + 0.5);
}

/// The name when the library holds a pattern of it and kind, else empty.
std::string InLibrary(const std::string& name, int kind)
{
    return !name.empty() && FindLibraryPattern(name, kind) ? name : std::string();
}

/// The run's record for a pattern kind: its decorative record or its sequin record.
CDecorativeParams& PatternRecord(CWalk& run, int kind)
{
    return kind == RunKind::kSequin ? *run.Style().GetWalkSequinParams() : *run.Style().GetWalkDecorativeParams();
}

// Once a value is mixed it stays mixed: lengths 30, 25 and 30 merge to 0 at the second, and the
// third differs from 0 and sets 0 again.
template <class T> void MergeValue(T& value, const T& other, const T& mixed)
{
    if (value != other)
        value = mixed;
}

// Names that differ are blanked and their bit is dropped from the found set. Two equal names, even
// two empty ones, leave the bit as it was.
void MergeName(std::string& name, const std::string& other, unsigned& found, unsigned bit)
{
    if (name != other) {
        name.clear();
        found &= ~bit;
    }
}

// Answers whether the target really changed. Callers combine the answer with |=, which evaluates
// its right side even when the flag is already true, so no assignment is skipped.
template <class T> bool Change(T& target, const T& value)
{
    if (target == value)
        return false;
    target = value;
    return true;
}

} // namespace

// The type code and the class must both agree; any other object gives null, which the load and
// store methods turn into false.
CWalk* CStitchValues::EditedRun(COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kWalk ? dynamic_cast<CWalk*>(&object) : nullptr;
}

bool CStitchValues::EditsObject(const COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kWalk && dynamic_cast<const CWalk*>(&object) != nullptr;
}

// Overwrites the values with those of one run, leaving lengths in points. The stitch length is
// rounded to whole points, so tiny differences between runs do not show up as mixed when merged.
void CStitchValues::TakeRun(CWalk& run)
{
    const CStitchParam& p = run.m_stitchParam;
    type = run.GetWalkType();
    stitchLength = std::floor(run.GetStitchLength() + 0.5);
    retrace = p.m_nRetrace;
    retraceOffset = p.m_dRetraceOffset;
    widthPercent = run.m_patternWidthPercent;
    heightPercent = run.m_patternHeightPercent;
    beanThickness = static_cast<int>(std::floor(run.GetBeanPasses() + 0.5));
    curveCompensation = (p.m_nFlags & StitchFlag::kCurveCompensation) ? 1 : 0;
    found = FoundPattern::kAll;
    decorativePattern.clear();
    sequinShape.clear();
    sequinPattern.clear();
    // Other kinds have no pattern names to look up, so their bits are cleared here and the
    // remaining pattern fields keep what they held.
    if (!IsPatternKind()) {
        found &= ~(FoundPattern::kDecorative | FoundPattern::kSequinShape | FoundPattern::kSequinPattern);
        return;
    }
    const CDecorativeParams& record = PatternRecord(run, type);
    autoAdjust = record.m_nAutoAdjust;
    // A scale of zero or less is read as 100 percent, which keeps it apart from the 0 that marks
    // mixed spacing.
    spacing = record.m_nScalePercent > 0 ? record.m_nScalePercent : static_cast<int>(kFullPercent);
    if (type == RunKind::kDecorative) {
        // A name that the library does not hold comes back empty and loses its found bit, so the
        // page never carries a pattern that cannot be looked up.
        decorativePattern = InLibrary(record.m_strDecorativePattern, PatternKind::kDecorativeStitch);
        found &= ~(FoundPattern::kSequinShape | FoundPattern::kSequinPattern);
        if (decorativePattern.empty())
            found &= ~FoundPattern::kDecorative;
        return;
    }
    sequinShape = InLibrary(record.m_strSequinShape, PatternKind::kSequinShape);
    sequinPattern = InLibrary(record.m_strSequinPattern, PatternKind::kSequinPattern);
    found &= ~FoundPattern::kDecorative;
    if (sequinShape.empty())
        found &= ~FoundPattern::kSequinShape;
    if (sequinPattern.empty())
        found &= ~FoundPattern::kSequinPattern;
    // Any non-zero compensation becomes 1 for the check box; storing turns it back into the fixed
    // amount.
    sequinCompensation = record.m_nSequinCompensation != 0 ? 1 : 0;
    feedDirection = record.m_nFeedDirection;
    sequinColor = record.m_nSequinColor;
    // A sequin's size lives in its record, so it replaces the percentages taken from the run
    // above.
    widthPercent = record.m_dTargetX;
    heightPercent = record.m_dTargetY;
}

// The run is read into a fresh set first, so fields that its kind does not use are compared at
// their initial values and not at leftovers.
void CStitchValues::MergeRun(CWalk& run)
{
    CStitchValues other;
    other.TakeRun(run);
    Merge(other);
}

// Each field has its own marker, and the store methods test for the same one; a marker changed
// here must change there as well.
void CStitchValues::Merge(const CStitchValues& other)
{
    MergeValue(type, other.type, RunKind::kMixed);
    MergeValue(stitchLength, other.stitchLength, 0.0);
    MergeValue(retrace, other.retrace, kMixedCheck);
    MergeValue(retraceOffset, other.retraceOffset, kMixedOffset);
    MergeValue(curveCompensation, other.curveCompensation, kMixedCheck);
    MergeValue(beanThickness, other.beanThickness, kMixedBean);
    MergeValue(widthPercent, other.widthPercent, 0.0);
    MergeValue(heightPercent, other.heightPercent, 0.0);
    MergeValue(spacing, other.spacing, 0);
    MergeValue(autoAdjust, other.autoAdjust, kMixedAutoAdjust);
    MergeValue(feedDirection, other.feedDirection, kMixedFeed);
    MergeValue(sequinColor, other.sequinColor, kMixedColor);
    MergeValue(sequinCompensation, other.sequinCompensation, kMixedCheck);
    // A found bit survives if both sides have it and MergeName then sees equal names.
    found &= other.found;
    MergeName(decorativePattern, other.decorativePattern, found, FoundPattern::kDecorative);
    MergeName(sequinShape, other.sequinShape, found, FoundPattern::kSequinShape);
    MergeName(sequinPattern, other.sequinPattern, found, FoundPattern::kSequinPattern);
}

// Zero means the thickest bean and odd counts pass unchanged. An even count drops to the odd
// number below, 6 to 5 for example, and is then held between the thinnest and the thickest.
int CStitchValues::NormalizedBeanCount(int count)
{
    if (count == 0)
        return kThickestBean;
    if (count % 2 != 0)
        return count;
    return std::clamp(count - 1, kThinnestBean, kThickestBean);
}

// A parameter record carries no pattern names, so nothing is marked as found. Its density field
// holds the bean count here, and the fraction is cut off: 5.9 is read as 5.
void CStitchValues::TakeRecord(const CStitchParam& p)
{
    type = p.m_nStitchKind;
    stitchLength = p.m_dStitchLength;
    retrace = p.m_nRetrace;
    retraceOffset = p.m_dRetraceOffset;
    beanThickness = NormalizedBeanCount(static_cast<int>(std::trunc(p.m_dDensity)));
    curveCompensation = (p.m_nFlags & StitchFlag::kCurveCompensation) ? 1 : 0;
    found = 0;
}

// The pointers must not be null, as each is dereferenced. The first record replaces the whole
// object, the loaded flag included, so that flag is set after the assignment.
void CStitchValues::LoadFromRecords(const std::vector<const CStitchParam*>& records)
{
    for (const CStitchParam* record : records) {
        CStitchValues taken;
        taken.TakeRecord(*record);
        if (!loaded)
            *this = taken;
        else
            Merge(taken);
        loaded = true;
    }
    m_inPoints = loaded;
    FinishLoading();
}

// Only the normal and bean kinds are written, so a pattern or mixed kind leaves the record's kind
// alone. Lengths must already be in display units.
void CStitchValues::StoreToRunRecord(CStitchParam& p) const
{
    if (type == RunKind::kNormal || type == RunKind::kBean)
        p.m_nStitchKind = type;
    if (stitchLength != 0.0)
        p.m_dStitchLength = ToPoints(PV_STITCH_LEN, stitchLength);
    if (retrace != kMixedCheck)
        p.m_nRetrace = retrace;
    if (retraceOffset != kMixedOffset)
        p.m_dRetraceOffset = ToPoints(PV_DENSITY, retraceOffset);
    if (beanThickness != kMixedBean)
        p.m_dDensity = beanThickness;
    if (curveCompensation != kMixedCheck) {
        // The bit is cleared and then set on demand, which leaves the record's other flags
        // untouched.
        p.m_nFlags &= ~StitchFlag::kCurveCompensation;
        if (curveCompensation)
            p.m_nFlags |= StitchFlag::kCurveCompensation;
    }
}

// Call it once for each object and then FinishLoading. Until then lengths are in points, and
// merging after the conversion would compare points with display units.
bool CStitchValues::LoadFromObject(COutlines& object)
{
    CWalk* run = EditedRun(object);
    if (!run)
        return false;
    if (!loaded)
        TakeRun(*run);
    else
        MergeRun(*run);
    loaded = true;
    m_inPoints = true;
    return true;
}

// The flag makes a second call harmless, since converted lengths are not converted again. Blank
// and mixed markers are left out, because a converted marker would no longer be recognised.
void CStitchValues::FinishLoading()
{
    if (!m_inPoints)
        return;
    if (stitchLength != 0.0)
        stitchLength = ToDisplay(PV_STITCH_LEN, stitchLength);
    if (retraceOffset != kMixedOffset)
        retraceOffset = ToDisplay(PV_DENSITY, retraceOffset);
    m_inPoints = false;
}

// Replaces the values instead of merging them and converts its own lengths at the end, so
// FinishLoading has nothing left to do.
void CStitchValues::LoadFromDefaults(const CPrjDefaults& defaults)
{
    const CSGStitchLineParams& walk = defaults.DefaultStyle.Params.StitchLine;
    retrace = walk.Retrace;
    retraceOffset = walk.RetraceOffset;
    curveCompensation = walk.CurveCompensation ? 1 : 0;
    widthPercent = defaults.DecorativeWalkWidth;
    heightPercent = defaults.DecorativeWalkHeight;
    type = defaults.GetWalkType();
    beanThickness = defaults.BeanThickness;
    found = FoundPattern::kAll;
    // Without a pattern record, the adjustment, spacing and sequin fields keep the values they
    // already had.
    if (IsPatternKind() && defaults.DecorativeParams) {
        const CDecorativeParams& record = *defaults.DecorativeParams;
        autoAdjust = record.m_nAutoAdjust;
        spacing = record.m_nScalePercent > 0 ? record.m_nScalePercent : static_cast<int>(kFullPercent);
        sequinColor = record.m_nSequinColor;
        feedDirection = record.m_nFeedDirection;
        sequinCompensation = record.m_nSequinCompensation != 0 ? 1 : 0;
        // For sequins the record's size takes precedence over the decorative width and height read
        // above.
        if (type == RunKind::kSequin) {
            widthPercent = record.m_dTargetX;
            heightPercent = record.m_dTargetY;
        }
    }
    // The names the new runs take come with the default style's records.
    CStyleDefaults& style = const_cast<CStyleDefaults&>(defaults.DefaultStyle);
    decorativePattern
        = InLibrary(style.GetWalkDecorativeParams()->m_strDecorativePattern, PatternKind::kDecorativeStitch);
    sequinShape = InLibrary(style.GetWalkSequinParams()->m_strSequinShape, PatternKind::kSequinShape);
    sequinPattern = InLibrary(style.GetWalkSequinParams()->m_strSequinPattern, PatternKind::kSequinPattern);
    // Decorative runs keep a default length of their own, apart from the one shared by the other
    // kinds; StoreToDefaults makes the same split.
    stitchLength
        = ToDisplay(PV_STITCH_LEN, type == RunKind::kDecorative ? defaults.DecorativeWalkStitchLength : walk.StLength);
    retraceOffset = ToDisplay(PV_DENSITY, retraceOffset);
    loaded = true;
    m_inPoints = false;
}

// A blank spacing of 0 lies inside the range and passes, so a mixed selection can be accepted
// without filling it in.
bool CStitchValues::Validate() const
{
    if (!CheckRange(spacing, 0, kMaxSpacing))
        return false;
    // With retrace on, the offset may reach half a stitch to either side: a length of 3 allows
    // -1.5 to 1.5. Without a known length there is no limit to test against.
    if (retrace == 1 && retraceOffset != kMixedOffset && stitchLength > 0.0)
        return CheckRange(retraceOffset, -stitchLength / 2.0, stitchLength / 2.0);
    return true;
}

// Raises the caller's recompute flag when adjustment, spacing or size changes, and never lowers
// it. Compensation, feed direction and colour are stored without raising it.
void CStitchValues::StorePatternRecord(CWalk& run, int kind, bool& recompute) const
{
    CDecorativeParams& record = PatternRecord(run, kind);
    if (kind == RunKind::kSequin)
        record.MarkSequin();
    if (autoAdjust != kMixedAutoAdjust)
        recompute |= Change(record.m_nAutoAdjust, autoAdjust);
    if (spacing != 0)
        recompute |= Change(record.m_nScalePercent, spacing);
    if (sequinCompensation != kMixedCheck)
        record.m_nSequinCompensation = sequinCompensation ? kSequinCompensationOn : 0;
    if (feedDirection != kMixedFeed)
        record.m_nFeedDirection = feedDirection;
    if (sequinColor != kMixedColor)
        record.m_nSequinColor = sequinColor;
    // The references pick the place where this kind keeps its size, so the comparison and the
    // assignment below serve both kinds.
    double& width = kind == RunKind::kSequin ? record.m_dTargetX : run.m_patternWidthPercent;
    double& height = kind == RunKind::kSequin ? record.m_dTargetY : run.m_patternHeightPercent;
    if (widthPercent != 0.0)
        recompute |= Change(width, widthPercent);
    if (heightPercent != 0.0)
        recompute |= Change(height, heightPercent);
}

// Runs after the records and the walk type have been set. A decorative pattern is set again if its
// name or its layout values changed; a sequin pair is set again each time both names are found.
void CStitchValues::StorePatterns(CWalk& run, int kind, bool recompute) const
{
    CDecorativeParams& record = PatternRecord(run, kind);
    if (kind == RunKind::kDecorative && !decorativePattern.empty()) {
        ILibraryPattern* pattern = FindLibraryPattern(decorativePattern, PatternKind::kDecorativeStitch);
        if (pattern && (recompute || record.m_strDecorativePattern != decorativePattern))
            run.SetPattern(pattern, false);
    }
    if (kind == RunKind::kSequin && !sequinShape.empty() && !sequinPattern.empty()) {
        ILibraryPattern* pattern = FindLibraryPattern(sequinPattern, PatternKind::kSequinPattern);
        ILibraryPattern* shape = FindLibraryPattern(sequinShape, PatternKind::kSequinShape);
        if (pattern && shape)
            run.SetPattern(pattern, false, shape);
    }
    // A new scale, spacing or adjustment lays the pattern's repeat frame out again.
    if (recompute)
        run.PatternRecord().SetPatternCurrent(false);
}

// Applies the values in a fixed order: pattern record, parameters, walk type, patterns, then
// wireframe and stitches. Later steps read what earlier ones wrote. An object that is no run, or a
// run without an editable outline, is left unchanged and gives false.
bool CStitchValues::StoreToObject(COutlines& object) const
{
    CWalk* run = EditedRun(object);
    if (!run || !run->HasEditableOutline(false))
        return false;
    CStitchParam& p = run->m_stitchParam;
    // For a mixed selection each run keeps its own kind, and that kind decides which pattern
    // record receives the values.
    const int kind = type == RunKind::kMixed ? run->GetWalkType() : type;
    bool recompute = false;
    if (IsPatternKind(kind))
        StorePatternRecord(*run, kind, recompute);

    // The old setting is kept because the parameter is overwritten below; retrace going from on to
    // off is what triggers the bounds update further down.
    const int hadRetrace = p.m_nRetrace;
    bool typeChanged = false;
    if (stitchLength != 0.0)
        recompute |= Change(p.m_dStitchLength, ToPoints(PV_STITCH_LEN, stitchLength));
    if (curveCompensation != kMixedCheck) {
        p.m_nFlags &= ~StitchFlag::kCurveCompensation;
        if (curveCompensation)
            p.m_nFlags |= StitchFlag::kCurveCompensation;
    }
    if (retrace != kMixedCheck)
        typeChanged |= Change(p.m_nRetrace, retrace);
    if (retraceOffset != kMixedOffset)
        p.m_dRetraceOffset = ToPoints(PV_DENSITY, retraceOffset);
    if (beanThickness != kMixedBean)
        run->SetBeanPasses(beanThickness);
    if (type != RunKind::kMixed && type != run->GetWalkType()) {
        // When a pattern run becomes a plain one, its pattern and decoration copies are removed
        // while it still has the old type.
        if (IsPatternKind(run->GetWalkType()) && !IsPatternKind(type)) {
            run->SetPattern(nullptr, false);
            run->m_decorations.ClearCopies();
        }
        run->SetWalkType(type);
        typeChanged = true;
    }
    // This has to follow the type change, so that the pattern is set on a run that already is of
    // the new kind.
    if (IsPatternKind(kind))
        StorePatterns(*run, kind, recompute);
    if (typeChanged)
        run->ValidateStitchType();
    if (hadRetrace && !p.m_nRetrace)
        run->UpdateVectorBounds(false);
    run->GetParamsRecord(run->Style(), run->ObjectType(), 1, 0);
    run->CalcWireframeAt({}, 4);
    run->GenerateStitches(1);
    // A pattern run's stitch length is the length of one scaled repeat, known once the pattern is measured.
    if (kind == RunKind::kDecorative && recompute) {
        // Spacing 150, a repeat of 40 points and a width of 50 percent give 150 * 40 / 100 * 50 /
        // 100 = 30 points. This replaces the length typed on the page.
        const CDecorativeParams& record = PatternRecord(*run, kind);
        const double spacingPercent = record.m_nScalePercent > 0 ? record.m_nScalePercent : kFullPercent;
        p.m_dStitchLength = spacingPercent * run->m_decorative.layout.patternWidth / kFullPercent
            * run->m_patternWidthPercent / kFullPercent;
        // The length was changed after the first call, so the call is repeated with the final
        // value.
        run->GetParamsRecord(run->Style(), run->ObjectType(), 1, 0);
    }
    return true;
}

// Values for new runs are held both in the stitch parameters and in the default style's stitch
// line, and they are written together so that the two agree.
void CStitchValues::StoreToDefaults(CPrjDefaults& defaults) const
{
    CSGStitchLineParams& walk = defaults.DefaultStyle.Params.StitchLine;
    CStitchParam& params = defaults.StitchParams;
    if (stitchLength != 0.0) {
        const double points = ToPoints(PV_STITCH_LEN, stitchLength);
        // A decorative length goes to its own field and leaves the ordinary default length
        // untouched.
        if (type == RunKind::kDecorative) {
            defaults.DecorativeWalkStitchLength = points;
        } else {
            params.m_dStitchLength = points;
            walk.StLength = points;
        }
    }
    if (retrace != kMixedCheck)
        params.m_nRetrace = walk.Retrace = retrace;
    if (retraceOffset != kMixedOffset)
        params.m_dRetraceOffset = walk.RetraceOffset = ToPoints(PV_DENSITY, retraceOffset);
    if (curveCompensation != kMixedCheck) {
        walk.CurveCompensation = curveCompensation;
        params.m_nFlags &= ~StitchFlag::kCurveCompensation;
        if (curveCompensation)
            params.m_nFlags |= StitchFlag::kCurveCompensation;
    }
    // The common values are stored by now; with no single kind, the default kind and its patterns
    // stay as they were.
    if (type == RunKind::kMixed)
        return;
    if (!IsPatternKind()) {
        // A plain kind needs no pattern record, and LoadFromDefaults takes a missing one to mean
        // that there are no pattern values to read.
        defaults.DecorativeParams.reset();
        defaults.SetWalkType(type, nullptr, nullptr);
        if (type == RunKind::kBean && beanThickness != kMixedBean)
            defaults.BeanThickness = walk.BeanThickness = beanThickness;
        return;
    }
    const bool sequin = type == RunKind::kSequin;
    // A record of the same family is reused so that fields skipped as mixed keep their earlier
    // defaults; changing between decorative and sequin starts a new one.
    if (!defaults.DecorativeParams || defaults.DecorativeParams->IsSequin() != sequin)
        defaults.DecorativeParams = std::make_unique<CDecorativeParams>();
    CDecorativeParams& record = *defaults.DecorativeParams;
    CDecorativeParams& styleRecord
        = sequin ? *defaults.DefaultStyle.GetWalkSequinParams() : *defaults.DefaultStyle.GetWalkDecorativeParams();
    // The project's record and the style's record receive the same values, since loading reads the
    // settings from the first and the pattern names from the second.
    for (CDecorativeParams* each : {&record, &styleRecord}) {
        if (sequin)
            each->MarkSequin();
        if (autoAdjust != kMixedAutoAdjust)
            each->m_nAutoAdjust = autoAdjust;
        if (spacing > 0)
            each->m_nScalePercent = spacing;
        if (sequinCompensation != kMixedCheck)
            each->m_nSequinCompensation = sequinCompensation ? kSequinCompensationOn : 0;
        if (feedDirection != kMixedFeed)
            each->m_nFeedDirection = feedDirection;
        if (sequinColor != kMixedColor)
            each->m_nSequinColor = sequinColor;
        if (widthPercent != 0.0)
            each->m_dTargetX = widthPercent;
        if (heightPercent != 0.0)
            each->m_dTargetY = heightPercent;
    }
    if (widthPercent != 0.0)
        defaults.DecorativeWalkWidth = widthPercent;
    if (heightPercent != 0.0)
        defaults.DecorativeWalkHeight = heightPercent;
    if (!sequin) {
        ILibraryPattern* pattern = FindLibraryPattern(decorativePattern, PatternKind::kDecorativeStitch);
        // If the pattern is not found, the style keeps its earlier name and id, and the walk type
        // is set with a null id.
        if (pattern) {
            styleRecord.m_strDecorativePattern = pattern->PatternName();
            styleRecord.SetPatternId(pattern->PatternId());
        }
        defaults.SetWalkType(type, pattern ? pattern->PatternId() : nullptr, nullptr);
        return;
    }
    ILibraryPattern* pattern = FindLibraryPattern(sequinPattern, PatternKind::kSequinPattern);
    ILibraryPattern* shape = FindLibraryPattern(sequinShape, PatternKind::kSequinShape);
    // Names and ids are replaced as a pair, so a missing half leaves the style's earlier sequin
    // intact. The library's own sequin defaults follow if there is a library.
    if (pattern && shape) {
        styleRecord.m_strSequinPattern = pattern->PatternName();
        styleRecord.m_strSequinShape = shape->PatternName();
        styleRecord.SetSequinIds(pattern->PatternId(), shape->PatternId());
        if (IPatternLibrary* library = GetPatternLibrary())
            library->SetSequinDefaults(shape->PatternName(), pattern->PatternName(), sequinColor);
    }
    defaults.SetWalkType(type, pattern ? pattern->PatternId() : nullptr, shape ? shape->PatternId() : nullptr);
}

} // namespace corvantia
