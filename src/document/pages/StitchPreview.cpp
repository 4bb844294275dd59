/*
 * Keeps one private run and sews it again whenever the page's values change. A refresh looks up
 * the patterns, fills blank values in, copies the values to the run and its pattern record, and
 * then generates stitches twice: first to measure the pattern, then on a line of the final length.
 * An empty point list in the run marks that there is nothing to show, and the readers test it
 * first.
 */
#include "document/pages/StitchPreview.h"

#include "document/pages/StitchValues.h"
#include "objects/core/PatternLibrary.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr double kFullPercent = 100.0;
/// The preview sequins face the viewer, unturned.
constexpr int kPreviewFeedDirection = 2;
constexpr short kCornerPoint = 2;

// The vector is static so that the reference handed out stays valid after the call.
const std::vector<CExpandedPoint>& NoStitches()
{
    static const std::vector<CExpandedPoint> none;
    return none;
}

} // namespace

CStitchPreview::CStitchPreview(double widthPoints) : m_run(std::make_unique<CWalk>()), m_width(widthPoints)
{
}

CStitchPreview::~CStitchPreview() = default;

const std::vector<CExpandedPoint>& CStitchPreview::Stitches() const
{
    return m_run->m_mainPoints.empty() ? NoStitches() : m_run->Stitches();
}

double CStitchPreview::PatternRepeat() const
{
    const bool decorative = !m_run->m_mainPoints.empty() && m_run->GetWalkType() == RunKind::kDecorative;
    return decorative ? m_run->m_decorative.layout.patternWidth : 0.0;
}

// Replaces the run's points with a horizontal line from the origin and recalculates its bounds and
// wireframe. Generating the stitches is left to the caller.
void CStitchPreview::LayLine(double length)
{
    m_run->m_mainPoints.clear();
    m_run->m_mainPoints.Append(CPoint2D(0.0, 0.0), kCornerPoint);
    m_run->m_mainPoints.Append(CPoint2D(length, 0.0), kCornerPoint);
    m_run->UpdateVectorBounds(false);
    m_run->CalcWireframeAt({}, 4);
}

bool CStitchPreview::Refresh(CStitchValues& values, bool resetSpacing)
{
    const bool sequin = values.type == RunKind::kSequin;
    ILibraryPattern* pattern = sequin ? FindLibraryPattern(values.sequinPattern, PatternKind::kSequinPattern)
                                      : FindLibraryPattern(values.decorativePattern, PatternKind::kDecorativeStitch);
    ILibraryPattern* shape = sequin ? FindLibraryPattern(values.sequinShape, PatternKind::kSequinShape) : nullptr;
    // A sequin line needs both its pattern and its shape. Clearing the points makes Stitches and
    // PatternRepeat answer empty and 0 instead of the previous sample.
    if (!pattern || (sequin && !shape)) {
        m_run->m_mainPoints.clear();
        return false;
    }
    bool filledIn = false;
    // Zero stands for a blank size. The replacement is written into the caller's values, and the
    // answer tells the caller that they changed.
    for (double* percent : {&values.widthPercent, &values.heightPercent})
        if (*percent == 0.0) {
            *percent = kFullPercent;
            filledIn = true;
        }
    if (!sequin && resetSpacing)
        values.spacing = static_cast<int>(kFullPercent);

    CWalk& run = *m_run;
    run.SetWalkType(sequin ? RunKind::kSequin : RunKind::kDecorative);
    run.ValidateStitchType();
    CDecorativeParams& record = sequin ? *run.Style().GetWalkSequinParams() : *run.Style().GetWalkDecorativeParams();
    if (sequin)
        record.MarkSequin();
    record.m_nFeedDirection = kPreviewFeedDirection;
    record.m_nSequinCompensation = 0;
    // A spacing of 0 is blank, so the record keeps the scale it had.
    if (values.spacing > 0)
        record.m_nScalePercent = values.spacing;
    if (values.autoAdjust != CStitchValues::kMixedAutoAdjust)
        record.m_nAutoAdjust = values.autoAdjust;
    // The size goes to both the record and the run, because the stitch values read a sequin's size
    // from the record and a decorative pattern's from the run.
    record.m_dTargetX = values.widthPercent;
    record.m_dTargetY = values.heightPercent;
    run.m_patternWidthPercent = values.widthPercent;
    run.m_patternHeightPercent = values.heightPercent;
    run.PatternRecord().SetPatternCurrent(false);

    // The pattern is measured on a first short line; its repeat stands in for a blank stitch length.
    LayLine(m_width);
    run.SetPattern(pattern, false, shape);
    run.GenerateStitches(1);
    const CMeasurements& units = CurrentHost().Units();
    double length = values.stitchLength > 0.0 ? units.ToPoints(PV_STITCH_LEN, values.stitchLength) : 0.0;
    // Sequins have no repeat to measure here, so a blank length goes straight to the fallback.
    if (length <= 0.0) {
        const double repeat = sequin ? 0.0 : run.m_decorative.layout.patternWidth;
        length = repeat > 0.0 ? repeat : kFallbackStitchLength;
        values.stitchLength = units.FromPoints(PV_STITCH_LEN, length, nullptr, false);
        filledIn = true;
    }
    // The line holds a whole number of stitch lengths.
    LayLine(length * (std::floor(m_width / length) + 1.0));
    // For a width of 500 and a length of 60, floor(8.33) + 1 gives 9 lengths, a line of 540 points
    // that reaches past the preview's edge.
    run.GenerateStitches(1);
    return filledIn;
}

} // namespace corvantia
