#include "generator/recognizer/StitchRecognizer.h"
#include "generator/recognizer/StitchSegment.h"

namespace corvantia {

namespace {
/// Fewest crossing stitches of a column, and the zig-zag count above which a side-step reading loses.
constexpr int kMinColumnRungs = 5;
constexpr int kSureZigzagRungs = 10;
/// Fewest rows, and fewest stitch points, of a fill.
constexpr int kMinFillRows = 3;
constexpr int kMinFillPoints = 7;
} // namespace

void CStitchRecognizer::GroupStructures()
{
    const int count = SegmentCount();
    int j = 0;
    while (j < count) {
        CPoint2D rowDirection;
        int end = j;
        int found = 0;
        auto structure = std::make_unique<CStitchStructure>();
        if (ClassifyFrom(j, end, found, rowDirection) == 1) {
            for (int k = j; k <= end; ++k)
                structure->segments.push_back(segments[static_cast<std::size_t>(k)].get());
            structure->kind = found;
            structure->direction = rowDirection;
            j = end + 1;
        } else {
            structure->segments.push_back(segments[static_cast<std::size_t>(j)].get());
            structure->kind = StructureKind::kRun;
            ++j;
        }
        structures.push_back(std::move(structure));
    }
}

// The detectors compete: a fill overrides a column that has hardly fewer crossings than the fill has rows, and a
// side-step reading beats a zig-zag one only when it reaches further and the zig-zag column is short.
int CStitchRecognizer::ClassifyFrom(int first, int& last, int& kindOut, CPoint2D& directionOut)
{
    const int finalSegment = SegmentCount() - 1;
    int countA = 0;
    const int endA = DetectColumn(first, finalSegment, countA, 0, true);
    int countB = 0;
    int endB = first;
    int countC = 0;
    int endC = first;
    if (mode < RecognizerMode::kWidthOnly) {
        endB = DetectColumn(first, finalSegment, countB, 1, true);
        endC = DetectFill(first, finalSegment, directionOut, countC, true);
    }
    int fillPoints = 0;
    for (int k = first; k <= endC; ++k)
        if (k != finalSegment)
            fillPoints += Segment(k).PointCount();

    const bool fillFound = countC >= kMinFillRows && fillPoints >= kMinFillPoints;
    auto fillOverrides = [&](int columnCount) { return fillFound && columnCount + 1 < countC; };

    if (countB >= kMinColumnRungs && !fillOverrides(countB) && endB > endA && countA < kSureZigzagRungs) {
        kindOut = StructureKind::kSideStepColumn;
        last = endB;
        return 1;
    }
    if (countA >= kMinColumnRungs && !fillOverrides(countA)) {
        kindOut = StructureKind::kSatinColumn;
        last = endA;
        return 1;
    }
    if (fillFound) {
        kindOut = StructureKind::kFill;
        last = endC;
        return 1;
    }
    return 0;
}

} // namespace corvantia
