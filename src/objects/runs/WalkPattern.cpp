/*
 * Ties a run to its library pattern, decorative or sequin, and lays copies of a sequin along the
 * run. The style record names the wanted pattern; the loading methods look it up, copy its objects
 * and note the loaded name, so that an unchanged name brings no reload. Scaling is relative: the
 * record's spacing fields hold the factors already applied to the objects, and a fresh load puts
 * them back to 1.0. A pattern instance belongs to the library that made it and has to be released
 * before the run's pattern pointer changes. GenerateSequins renews the sequin first, then scales
 * it, then lays it along the wireframe.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/PatternLibrary.h"
#include "objects/runs/RunTexts.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Rounding.h"
#include "platform/text/StringTable.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"
#include "styles/TieParams.h"

#include <cmath>

namespace corvantia {

namespace {

/// Library kinds of the patterns that runs use.
constexpr int kDecorativeStitchType = 2;
constexpr int kSequinShapeType = 3;
constexpr int kSequinPatternType = 4;
/// Sequins are spaced by this much when their object gives no spacing of its own.
constexpr double kDefaultSequinSpace = 50.0;
constexpr int kRecalculate = 4;
// While m_nEditingStitches has this value, GenerateSequins keeps the path that the decorations
// already have.
constexpr int kStitchesEdited = 2;
/// The mark that leads the name of a pattern that a design brought into the user's library.
constexpr char kImportedMark = '*';

std::unique_ptr<CCustomID> CopyOf(const CCustomID* id)
{
    return id ? std::make_unique<CCustomID>(*id) : nullptr;
}

} // namespace

// For a sequin run with a pattern, this just records ids and names in the style record and returns
// true, even when regenerate is set; GenerateSequins picks the names up later. A null pattern
// drops the instance, the id and the pattern pointer. False means that the new pattern gave no
// instance, and then no stitches are generated.
bool CWalk::SetPattern(ILibraryPattern* pattern, bool regenerate, ILibraryPattern* sequinShape)
{
    m_bBoundsValid = 0;
    const int kind = m_stitchParam.m_nStitchKind;
    if (kind == WalkKind::kSequin && pattern) {
        CDecorativeParams& sequin = *Style().GetWalkSequinParams();
        sequin.m_pPatternId2 = CopyOf(pattern->PatternId());
        sequin.m_strSequinPattern = pattern->PatternName();
        if (sequinShape) {
            sequin.m_pPatternId1 = CopyOf(sequinShape->PatternId());
            sequin.m_strSequinShape = sequinShape->PatternName();
        }
        return true;
    }
    if (kind == WalkKind::kDecorative && pattern) {
        // The record names the pattern too: generation loads the pattern by that name.
        CDecorativeParams& decorative = *Style().GetWalkDecorativeParams();
        decorative.SetPatternId(pattern->PatternId());
        decorative.m_strDecorativePattern = pattern->PatternName();
    }
    // Has to run while m_pPattern is still the former pattern, because the instance is handed back
    // through that pointer.
    ReleasePatternInstance();
    if (!pattern)
        m_pPatternInstances.reset();
    const CCustomID* newId = pattern ? pattern->PatternId() : nullptr;
    // An id equal to the new one is kept as it is. A different one is dropped here and copied anew
    // below, and a pattern without an id leaves the run without one.
    if (!newId || (m_pPatternId && !(*m_pPatternId == *newId)))
        m_pPatternId.reset();
    m_pPattern = pattern;
    if (pattern) {
        if (newId && !m_pPatternId)
            m_pPatternId = CopyOf(newId);
        MakePatternInstance();
        if (!PatternInstance())
            return false;
    }
    if (regenerate)
        GenerateStitches(1);
    return true;
}

const DigitizePtArray* CWalk::PatternInstance() const
{
    return m_pPatternInstances && !m_pPatternInstances->empty() ? m_pPatternInstances->front() : nullptr;
}

// Hands the instance back to the pattern that made it and empties the slot, but keeps the
// one-element vector for the next instance. Calling it twice is harmless, since an empty slot
// returns at once.
void CWalk::ReleasePatternInstance()
{
    const DigitizePtArray* instance = PatternInstance();
    if (!instance)
        return;
    // The pattern pointer is followed only while the current library is the one noted by
    // MakePatternInstance. After a change of library the instance is just forgotten.
    if (m_pPattern && m_pInstanceLibrary == GetPatternLibrary())
        m_pPattern->ReleaseInstance(this, instance);
    m_pPatternInstances->front() = nullptr;
}

// Fills the single slot from m_pPattern, or with null when there is no pattern. The former
// instance must have been released before, as the slot is overwritten. Height is passed ahead of
// width.
void CWalk::MakePatternInstance()
{
    if (!m_pPatternInstances)
        m_pPatternInstances = std::make_unique<std::vector<const DigitizePtArray*>>(1, nullptr);
    m_pInstanceLibrary = GetPatternLibrary();
    m_pPatternInstances->front() = m_pPattern
        ? m_pPattern->MakeInstance(this, m_stitchParam.m_dStitchLength, m_patternHeightPercent, m_patternWidthPercent)
        : nullptr;
}

ILibraryPattern* CWalk::GetPattern()
{
    return FindLibraryPattern(GetPatternName(), kDecorativeStitchType);
}

std::string CWalk::GetPatternName()
{
    if (m_stitchParam.m_nStitchKind == WalkKind::kDecorative)
        return Style().GetWalkDecorativeParams()->m_strDecorativePattern;
    return m_pPatternId ? m_pPatternId->m_strName : std::string();
}

// Finds the pattern again by the name in the run's id, not by the name in the style record. If the
// library has none, the run loses its id, becomes a normal run and the user is told. A sequin run
// needs no instance and passes straight through.
bool CWalk::InstancePattern()
{
    if (m_stitchParam.m_nStitchKind == WalkKind::kSequin)
        return true;
    ILibraryPattern* pattern
        = m_pPatternId ? FindLibraryPattern(m_pPatternId->m_strName, kDecorativeStitchType) : nullptr;
    if (pattern) {
        ReleasePatternInstance();
        m_pPattern = pattern;
        m_pPatternInstances.reset();
        MakePatternInstance();
        return true;
    }
    m_pPatternId.reset();
    m_stitchParam.m_nStitchKind = WalkKind::kNormal;
    CurrentPrompts().Tell(LookupText(TextId::DecorativeStitchMissing), PromptIcon::Warning);
    return false;
}

// Moves an old run, whose pattern was known by its id and percentages, into the walk decorative
// record and makes it a decorative run. If the library lacks the pattern, the objects already in
// the record are measured instead.
void CWalk::ConvertLegacyPattern()
{
    constexpr int kPercent = 100;
    CDecorativeParams& decorative = *Style().GetWalkDecorativeParams();
    Style().Params.StitchLine.Type = WalkKind::kDecorative;
    const std::string idName = m_pPatternId ? m_pPatternId->m_strName : std::string();
    // The marked name is tried first and the plain one second: for the id name Leaf, first *Leaf
    // and then Leaf. Whichever is found replaces the name in the record.
    decorative.m_strDecorativePattern = std::string(1, kImportedMark) + idName;
    decorative.m_dTargetX = m_patternWidthPercent;
    decorative.m_dTargetY = m_patternHeightPercent;
    decorative.m_strPattern1.clear();
    ILibraryPattern* pattern = FindLibraryPattern(decorative.m_strDecorativePattern, kDecorativeStitchType);
    if (!pattern)
        pattern = FindLibraryPattern(idName, kDecorativeStitchType);
    PatternObjectList copies;
    if (pattern) {
        decorative.m_strDecorativePattern = pattern->PatternName();
        pattern->CopyPatternObjects(copies);
    } else {
        copies = CopiesOf(decorative.m_pattern);
    }
    decorative.m_dSpacingX = 1.0;
    decorative.m_dSpacingY = 1.0;
    m_decorative.CalcDecorativeSpacing(decorative, copies);
    // Makes GenerateDecorations lay out the pattern frame again for the converted pattern.
    decorative.SetPatternCurrent(false);
    if (pattern)
        decorative.m_strPattern1 = pattern->PatternName();
    // The stitch length of these files was the length of one repeat; a pattern without length keeps its scale.
    const double original = m_decorative.originalWidth;
    // With a stitch length of 60, an original width of 30 and a width of 50 percent, the ratio is
    // 2 and the width becomes 100 percent. The scale is then 2 * 100 * 100 / 100 = 200, and 30 at
    // 100 percent width and 200 percent spacing gives the repeat of 60 again. The width has to be
    // updated before the scale is worked out from it.
    if (original > 0.0) {
        const double ratio = m_stitchParam.m_dStitchLength / original;
        m_patternWidthPercent = ratio * m_patternWidthPercent;
        m_patternHeightPercent = ratio * m_patternHeightPercent;
        decorative.m_dTargetX = m_patternWidthPercent;
        decorative.m_dTargetY = m_patternHeightPercent;
        if (m_patternWidthPercent > 0.0)
            decorative.m_nScalePercent = TruncateToInt(ratio * kPercent * kPercent / m_patternWidthPercent);
    }
    m_stitchParam.m_nStitchKind = WalkKind::kDecorative;
}

// Compares the wanted name with m_strPattern1, the name last loaded, and does nothing when they
// agree. Otherwise the library objects replace those of the record, and the record is marked so
// that its frame is laid out again.
void CWalk::LoadNamedPattern()
{
    CDecorativeParams& decorative = PatternRecord();
    if (decorative.m_strDecorativePattern == decorative.m_strPattern1)
        return;
    ILibraryPattern* pattern = FindLibraryPattern(decorative.m_strDecorativePattern, kDecorativeStitchType);
    if (pattern) {
        if (pattern->PatternId())
            decorative.SetPatternId(pattern->PatternId());
        PatternObjectList copies;
        pattern->CopyPatternObjects(copies);
        decorative.m_strPattern1 = pattern->PatternName();
        m_decorative.missingName.clear();
        decorative.m_sequinPattern.clear();
        decorative.m_objects.clear();
        decorative.m_dSpacingX = 1.0;
        decorative.m_dSpacingY = 1.0;
        m_decorative.CalcDecorativeSpacing(decorative, copies);
    } else {
        // A pattern that the library does not hold leaves the run with the objects it carries, laid out afresh
        // at their own size; while the same name stays missing they are left as they are, so that they are not
        // scaled again at every generation.
        if (m_decorative.missingName == decorative.m_strDecorativePattern)
            return;
        m_decorative.missingName = decorative.m_strDecorativePattern;
        CDecorativePattern::ScaleTo(decorative, 1.0, 1.0);
        m_decorative.MeasureAgain(decorative);
    }
    decorative.SetPatternCurrent(false);
    decorative.m_dSpacingX = 1.0;
    decorative.m_dSpacingY = 1.0;
}

// Keeps the present sequin while both its shape and pattern names match the record; a change of
// either builds a new one. The names are written only after a build, so an object left by a failed
// lookup does not carry them. An empty shape name leaves the present sequin alone.
void CWalk::RenewSequinObject(CDecorativeParams& sequinRecord)
{
    if (sequinRecord.m_strSequinShape.empty())
        return;
    if (m_pSequin && m_pSequin->m_strShapeName == sequinRecord.m_strSequinShape
        && m_pSequin->m_strPatternName == sequinRecord.m_strSequinPattern)
        return;
    m_pSequin = std::make_unique<CSequinObject>();
    ILibraryPattern* pattern = FindLibraryPattern(sequinRecord.m_strSequinPattern, kSequinPatternType);
    ILibraryPattern* shape = FindLibraryPattern(sequinRecord.m_strSequinShape, kSequinShapeType);
    if (!pattern || !shape)
        return;
    SequinObjectList patternObjects;
    SequinObjectList shapeObjects;
    pattern->CopyPatternObjects(patternObjects);
    shape->CopyPatternObjects(shapeObjects);
    sequinRecord.SetSequinIds(pattern->PatternId(), shape->PatternId());
    m_pSequin->BuildFromPattern(
        patternObjects, shapeObjects, CDecorativePattern::kReferenceSequinSize, nullptr, &sequinRecord, false, true);
    m_pSequin->m_strShapeName = sequinRecord.m_strSequinShape;
    m_pSequin->m_strPatternName = sequinRecord.m_strSequinPattern;
    sequinRecord.m_dSpacingX = 1.0;
    sequinRecord.m_dSpacingY = 1.0;
}

// Gives a sequin read from storage the names of the record, so that RenewSequinObject keeps it
// instead of building another. The applied factors are set too: a target of 150 percent gives 1.5,
// and GenerateSequins then finds nothing left to scale.
void CWalk::AdoptLoadedSequin()
{
    if (!m_pSequin || m_stitchParam.m_nStitchKind != WalkKind::kSequin)
        return;
    CDecorativeParams& sequinRecord = *Style().GetWalkSequinParams();
    m_pSequin->m_strShapeName = sequinRecord.m_strSequinShape;
    m_pSequin->m_strPatternName = sequinRecord.m_strSequinPattern;
    // The stored sequin was scaled already.
    sequinRecord.m_dSpacingX = sequinRecord.m_dTargetX / kFullPercent;
    sequinRecord.m_dSpacingY = sequinRecord.m_dTargetY / kFullPercent;
}

void CWalk::GenerateSequins()
{
    m_stitches.clear();
    // The decorations hold a plain pointer to the sequin that this run owns. It is cleared first
    // because RenewSequinObject may destroy that sequin.
    m_decorations.m_pSequin = nullptr;
    CDecorativeParams& sequinRecord = *Style().GetWalkSequinParams();
    RenewSequinObject(sequinRecord);
    if (!m_pSequin)
        return;
    CSequinObject& sequin = *m_pSequin;
    const double space = sequin.m_dSequinSpace != 0.0 ? sequin.m_dSequinSpace : kDefaultSequinSpace;

    // The sequin is scaled like a decorative pattern, by the record's width and height percentages.
    const double widthFactor = sequinRecord.m_dTargetX / kFullPercent;
    const double heightFactor = sequinRecord.m_dTargetY / kFullPercent;
    if (CDecorativePattern::AsksForScaling(sequinRecord, widthFactor, heightFactor)) {
        CAffineTransformation scaling;
        // Only the difference to the scale already applied is used. A sequin at 1.5 that is to
        // have 3.0 is scaled by 2, and the new factor is then noted for the next call.
        scaling.Scale(widthFactor / sequinRecord.m_dSpacingX, heightFactor / sequinRecord.m_dSpacingY);
        sequin.Transform(scaling, 0);
        sequinRecord.m_dSpacingX = widthFactor;
        sequinRecord.m_dSpacingY = heightFactor;
    }

    m_decorations.m_pSequin = &sequin;
    DecorationLayout layout;
    layout.sequinMode = true;
    // Sequins are spaced or kept at their own pitch; they are never stretched.
    layout.autoAdjust
        = sequinRecord.m_nAutoAdjust == DecorationLayout::kNone ? DecorationLayout::kNone : DecorationLayout::kSpace;
    layout.spacingPercent
        = sequinRecord.m_nScalePercent > 0 ? sequinRecord.m_nScalePercent : static_cast<int>(kFullPercent);
    layout.widthPercent = sequinRecord.m_dTargetX;
    if (m_nEditingStitches != kStitchesEdited)
        m_decorations.SetPath(m_outlinePts0, {}, &layout, space);
    // Copied after the scaling, so that the sequin's own record carries the factors just applied.
    if (CDecorativeParams* own = sequin.DecorativeParams())
        *own = sequinRecord;
    const DigitizePoint entry = PlacedCopy(m_entryPoint);
    const DigitizePoint exit = PlacedCopy(m_exitPoint);
    m_decorations.Generate(m_stitches, {}, IsSet(entry) ? &entry : nullptr, IsSet(exit) ? &exit : nullptr, &sequin);
    UpdateSequinOutput();
    // The sequin's own objects are recalculated and stitched as well, apart from the copies laid
    // along the run, and each gives up its linked object first.
    for (auto& object : sequin.PatternObjects()) {
        object->SetLinkedObject(nullptr);
        object->CalcWireframeAt(CPoint2D(), kRecalculate);
        object->GenerateStitches(1);
    }
    m_bBoundsValid = 0;
}

} // namespace corvantia
