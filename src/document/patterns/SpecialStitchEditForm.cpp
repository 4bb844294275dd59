/*
 * Makes a new special stitch out of a design's objects, shows it sewn along a sample run and, on
 * acceptance, hands it to the library. Update and CommitEdits both go through BuildSampleWalk,
 * which lays the run, and then ApplySampleSettings, which sizes it and generates its stitches. The
 * form owns the new stitch until Accept moves it away; from then on Update and ApplySampleSettings
 * find a null pointer and do nothing.
 */
#include "document/Oru4Doc.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomEdit.h"
#include "document/patterns/CustomEditForms.h"
#include "document/patterns/CustomFactory.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/Walk.h"
#include "platform/text/StringTable.h"
#include "platform/units/Measurements.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <cstdlib>
#include <utility>

namespace corvantia {

namespace {

constexpr const char* kNameRequired = "A name must be provided.";
constexpr const char* kReservedName = "%s\nis a reserved name.";
constexpr const char* kNoValidStitch
    = "A valid special stitch has not been created.\n(Note: Check the created stitch length.)";
constexpr const char* kPercentRange = "Please enter a number between 5 and 500.";
constexpr int kRecalculate = 4;
constexpr int kRegenerate = 1;

/// A point of the preview run and whether the run curves through it.
struct SamplePoint {
    CPoint2D at;
    short kind;
};

/// The preview run's points for a direction, laid over the preview area; empty for a direction it does not know.
std::vector<SamplePoint> SampleRunPoints(int direction, const CRect2D& area)
{
    const short straight = PointKind::Corner;
    const short curve = PointKind::Curve;
    switch (direction) {
    case CSpecialStitchEditForm::kHorizontal:
        return {{{area.left, 0}, straight}, {{area.right, 0}, straight}};
    case CSpecialStitchEditForm::kVertical:
        return {{{0, area.top}, straight}, {{0, area.bottom}, straight}};
    case CSpecialStitchEditForm::kDiagonal:
        return {{{area.left, area.top}, straight}, {{area.right, area.bottom}, straight}};
    case CSpecialStitchEditForm::kRightAngle: {
        // The level leg lies a third of the way down: with top 30 and bottom -30, y is 30 - 60 / 3
        // = 10, and the run then turns down along x = 0.
        const double y = area.top - (area.top - area.bottom) / 3.0;
        return {{{area.left, y}, straight}, {{0, y}, straight}, {{0, area.bottom}, straight}};
    }
    case CSpecialStitchEditForm::kCurve:
        return {{{area.left, area.bottom}, straight}, {{0, 0}, curve}, {{area.right, area.bottom}, straight}};
    default:
        return {};
    }
}

/// The preview run sews the stitch being made, which the library does not hold yet: the run takes the stitch's
/// objects as the pattern it has loaded under the name its record gives, so that sewing looks for no other.
void LoadUnfiledPattern(CWalk& walk, CSpecialStitch& stitch)
{
    PatternObjectList copies;
    stitch.CopyPatternObjects(copies);
    CDecorativePattern& loaded = walk.m_decorative;
    CDecorativeParams& record = walk.PatternRecord();
    record.m_strPattern1 = record.m_strDecorativePattern;
    loaded.missingName.clear();
    loaded.CalcDecorativeSpacing(record, copies);
    record.SetPatternCurrent(false);
    // Set after CalcDecorativeSpacing, so that the stitches are generated with 1.0 whatever that
    // call has put in the record.
    record.m_dSpacingX = 1.0;
    record.m_dSpacingY = 1.0;
}

// Both limits are accepted; a NaN fails the comparisons and counts as out of range.
bool IsPercentInRange(double value)
{
    return value >= CSpecialStitchEditForm::kSmallestPercent && value <= CSpecialStitchEditForm::kLargestPercent;
}

} // namespace

CSpecialStitchEditForm::CSpecialStitchEditForm(const CCustomEdit& request, const CMeasurements& units)
    : CCustomEditForm(request, units), m_newStitch(std::make_unique<CSpecialStitch>())
{
}

CSpecialStitchEditForm::~CSpecialStitchEditForm()
{
    // The preview runs hold sizes of the new stitch: they let go of them before it goes.
    ClearPreview();
}

// Measures the design's objects as the new stitch and starts the settings afresh, with both test
// sizes at 100 percent and the sample's stitch length equal to the created one. Without design
// objects it stops before measuring, and the created length keeps its former value.
void CSpecialStitchEditForm::Update(COru4Doc& document, bool general)
{
    if (!m_newStitch)
        return;
    if (general && m_request.isSpecialStitch != 0 && m_request.custom)
        name = m_request.custom->m_strName;
    if (!BuildSampleWalk(document))
        return;
    m_newStitch->SetOutlines(DesignObjects(document));
    // The width is the last x minus the first, so a pattern sewn from right to left gives a
    // negative number: -40 is converted as 40.
    createdLength = m_units.FromPoints(PV_STITCH_LEN, std::abs(m_newStitch->GetWidthInt()), &createdLengthText, true);
    stitchLength = createdLength;
    testHeight = 100.0;
    testWidth = 100.0;
    ApplySampleSettings();
}

// False means that the design has no objects and the preview was emptied. True does not promise a
// run, since an unknown direction leaves none. A run already laid for the current direction is
// kept, so its settings must be applied again by the caller.
bool CSpecialStitchEditForm::BuildSampleWalk(const COru4Doc& document)
{
    if (DesignObjects(document).empty()) {
        ClearPreview();
        m_previewDirection = -1;
        return false;
    }
    if (walkDirection == m_previewDirection && !m_previewObjects.empty())
        return true;
    ClearPreview();
    m_previewDirection = walkDirection;
    const std::vector<SamplePoint> points = SampleRunPoints(walkDirection, PreviewArea());
    if (points.empty())
        return true;
    auto walk = std::make_unique<CWalk>();
    walk->SetWalkType(WalkKind::kDecorative);
    walk->ValidateStitchType();
    for (const SamplePoint& point : points)
        walk->m_mainPoints.Append(point.at, point.kind);
    walk->UpdateVectorBounds(false);
    walk->CalcWireframeAt({}, kRecalculate);
    m_previewObjects.push_back(std::move(walk));
    return true;
}

void CSpecialStitchEditForm::ApplySampleSettings()
{
    if (!m_newStitch)
        return;
    for (const auto& object : m_previewObjects) {
        auto* walk = dynamic_cast<CWalk*>(object.get());
        if (!walk)
            continue;
        walk->m_patternHeightPercent = testHeight;
        walk->m_patternWidthPercent = testWidth;
        CDecorativeParams& record = *walk->Style().GetWalkDecorativeParams();
        record.m_dTargetX = testWidth;
        record.m_dTargetY = testHeight;
        walk->SetStitchLength(m_units.ToPoints(PV_STITCH_LEN, stitchLength));
        // The run gets a bare pointer, as the form keeps ownership. The sizes above are already in
        // the record that LoadUnfiledPattern works out the spacing from, and generation comes last
        // to sew with all of it.
        walk->SetPattern(m_newStitch.get(), false);
        LoadUnfiledPattern(*walk, *m_newStitch);
        walk->GenerateStitches(kRegenerate);
    }
}

// An edit counts as committed even when the design has no objects; the preview is then just
// emptied.
void CSpecialStitchEditForm::CommitEdits(const COru4Doc& document)
{
    if (!dirty)
        return;
    dirty = false;
    if (BuildSampleWalk(document))
        ApplySampleSettings();
}

// Returns the first refusal with the field it belongs to, or nothing on success. The checks all
// come before the stitch is named or moved, so a refused form can be corrected and accepted again.
std::optional<EditFormRefusal> CSpecialStitchEditForm::Accept(
    CCustomFactory& library, const std::vector<COru4Doc*>& openDocuments, Prompts& prompts)
{
    if (!IsPercentInRange(testHeight))
        return EditFormRefusal{kPercentRange, EditFormField::TestHeight};
    if (!IsPercentInRange(testWidth))
        return EditFormRefusal{kPercentRange, EditFormField::TestWidth};
    if (name.empty())
        return EditFormRefusal{kNameRequired, EditFormField::Name};
    if (CCustomFactory::IsBuiltInStitchName(name))
        return EditFormRefusal{FilledText(kReservedName, name), EditFormField::Name};
    if (!m_newStitch || createdLength < kShortestCreatedLength)
        return EditFormRefusal{kNoValidStitch, EditFormField::CreatedStitchLength};
    m_newStitch->SetName(name);
    // Taken before the move, which leaves m_newStitch null, because SettleOldVersion still needs
    // the stitch afterwards.
    CSpecialStitch& stored = *m_newStitch;
    library.AddSpecialStitch(std::move(m_newStitch), nullptr);
    SettleOldVersion(library, stored, openDocuments, prompts);
    return std::nullopt;
}

} // namespace corvantia
