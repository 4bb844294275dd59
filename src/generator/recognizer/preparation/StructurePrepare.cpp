/*
 * Prepares a recognized structure according to its kind and decides whether that kind holds up.
 * Columns and fills get their outlines and area first; one that is too small or too irregular is
 * turned into a run and prepared again as such. Callers therefore have to read `kind` after
 * Prepare, not before.
 */
#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchSegment.h"
#include "generator/recognizer/StitchStructure.h"

#include <cmath>

namespace corvantia {

namespace {
/// Smallest area of a column outline, and of a fill boundary, in square 0.1 mm.
constexpr double kSmallestColumnArea = 100.0;
constexpr double kSmallestFillArea = 500.0;
constexpr double kMostIrregularRows = 3.0;
/// Rows farther apart than this need more than `kFewRowsForWideSpacing` rows to count as a fill.
constexpr double kWideRowSpacing = 20.0;
constexpr std::size_t kFewRowsForWideSpacing = 6;
constexpr double kNarrowestRowSpacing = 3.0;
} // namespace

bool CStitchStructure::IsRunKind() const
{
    return kind == StructureKind::kRun || kind == StructureKind::kRunVariant || kind == StructureKind::kJumpRun;
}

bool CStitchStructure::IsColumnKind() const
{
    return kind == StructureKind::kSatinColumn || kind == StructureKind::kSideStepColumn
        || kind == StructureKind::kColumnVariant;
}

void CStitchStructure::Prepare(int mode)
{
    outline.clear();
    secondSide.clear();
    if (IsColumnKind()) {
        PrepareColumn(outline, secondSide, spacing);
        RecognizedPoints polygon = outline;
        // The second side is appended backwards so both sides form one ring. Sides from (0,0) to
        // (100,0) and from (0,10) to (100,10) give an area of 1000; in the same direction the ring
        // would cross itself and the area cancel to 0.
        polygon.insert(polygon.end(), secondSide.rbegin(), secondSide.rend());
        area = std::fabs(PolygonArea(polygon));
        if (outline.size() < 2 || area <= kSmallestColumnArea)
            kind = StructureKind::kRun;
    } else if (kind == StructureKind::kFill) {
        PrepareFill(outline, stitchLength, spacing, rowDeviation, mode);
        area = std::fabs(PolygonArea(outline));
        if (outline.size() < 3 || area <= kSmallestFillArea || rowDeviation >= kMostIrregularRows
            || (spacing > kWideRowSpacing && rows.size() <= kFewRowsForWideSpacing))
            kind = StructureKind::kRun;
        else if (spacing < kNarrowestRowSpacing)
            spacing = kNarrowestRowSpacing;
    }
    // A separate test, not an else branch, so that structures demoted above are prepared here too.
    if (kind == StructureKind::kRun) {
        outline.clear();
        secondSide.clear();
        secondSide.shrink_to_fit();
        area = 0.0;
        PrepareRun(outline, stitchLength);
    }
}

int CStitchStructure::StitchPointCount() const
{
    // Neighbouring segments share a point, so each adds one less than it holds: 5, 4 and 3 points
    // give 4 + 3 + 2 + 1 = 10.
    int sum = 0;
    for (const CStitchSegment* segment : segments)
        sum += segment->PointCount() - 1;
    return sum != 0 ? sum + 1 : 0;
}

} // namespace corvantia
