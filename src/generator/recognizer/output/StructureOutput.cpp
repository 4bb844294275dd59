/*
 * Turns the recognized structures into a chain of output records. EmitStructures walks them in
 * order and, by mode, asks each for its wireframe, its rescaled stitches or its width-changed
 * form, passing the chain's tail from one to the next. In the wireframe a structure starts with a
 * header record that carries its kind, followed by its parameters and then its points. Grouping
 * must have run before, since kinds and segments are read here as they stand.
 */
#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchRecognizer.h"
#include "generator/recognizer/StitchSegment.h"

#include "stitches/wireframe/OutputNode.h"

namespace corvantia {

namespace {

/// Kinds of the wireframe's parameter and point records.
namespace RecordKind {
inline constexpr int kPoint = 2;
inline constexpr int kStitchLength = 6000;
inline constexpr int kSpacing = 6001;
inline constexpr int kShortSegments = 6002;
inline constexpr int kPatternPeriod = 6003;
inline constexpr int kPatternAngle = 6004;
inline constexpr int kRepeatCount = 6005;
inline constexpr int kEntry = 1006;
inline constexpr int kExit = 1007;
inline constexpr int kCentre = 1004;
inline constexpr int kDirectionPoint = 1005;
inline constexpr int kIgnored = -1;
} // namespace RecordKind

/// Side-step columns carry a fixed stitch length in their records.
constexpr double kSideStepStitchLength = 60.0;
/// A side-step column this short, with fewer than two stitch points per pair, is written as a satin column.
constexpr int kShortSideStepPairs = 10;
constexpr double kPatternReversedMark = -3.0;
/// The direction point of a fill lies 30 mm from its centre along the rows.
constexpr double kDirectionPointDistance = 300.0;

// Parameters travel in the same record type as points: the value sits in x, and y stays 0.
OIOutputStruct* AppendValue(OIOutputStruct* tail, int kind, double value)
{
    return AppendOutputNode(tail, value, 0.0, kind);
}

// Each point's own type serves as the record kind, so corners and other point types survive in the
// output.
OIOutputStruct* AppendPoints(OIOutputStruct* tail, const RecognizedPoints& points)
{
    for (const auto& p : points)
        tail = AppendOutputNode(tail, p.x, p.y, p.type);
    return tail;
}

} // namespace

OIOutputStruct* CStitchRecognizer::EmitStructures(OIOutputStruct* tail, int emitMode, const RecognizerValues& values)
{
    if (points.empty())
        return tail;
    const bool single = points.size() == 1;
    // Stitch output gets one leading record at the origin. Wireframe output with several points
    // has none, because its structures write their own headers.
    if (single || emitMode != RecognizerMode::kWireframe)
        tail = AppendOutputNode(tail, 0.0, 0.0, emitMode == 2 ? RecordKind::kIgnored : StructureKind::kJumpRun);
    if (single) {
        const CRecognizedPoint& p = points.front();
        return AppendOutputNode(
            tail, values.scaleX * p.x, values.scaleY * p.y, emitMode == 2 ? RecordKind::kIgnored : RecordKind::kPoint);
    }
    for (std::size_t k = 0; k < structures.size(); ++k) {
        CStitchStructure& structure = *structures[k];
        // Jump runs use these flags to decide whether they must be written at all.
        const bool first = k == 0;
        const bool last = k + 1 == structures.size();
        if (emitMode == 0)
            tail = structure.EmitWireframe(tail, first, last);
        else if (emitMode == 1)
            tail = structure.EmitRescaled(tail, values, first, last);
        else
            tail = structure.EmitWidthChanged(tail, values);
    }
    return tail;
}

OIOutputStruct* CStitchStructure::EmitWireframe(OIOutputStruct* tail, bool first, bool last)
{
    if (IsColumnKind()) {
        int header = kind;
        // Testing the count for zero first protects the division. A column of 8 pairs with 14
        // stitch points has 1.75 points per pair and gets the satin header; from 10 pairs on the
        // kind stands.
        if (kind == StructureKind::kSideStepColumn && stitchCount > 0 && stitchCount < kShortSideStepPairs
            && static_cast<double>(StitchPointCount()) / stitchCount < 2.0)
            header = StructureKind::kSatinColumn;
        tail = AppendValue(tail, header, -1.0);
        tail = AppendValue(tail, RecordKind::kSpacing, spacing);
        // Tests the header and not the kind, so a side-step column written as satin carries no
        // stitch length.
        if (header == StructureKind::kSideStepColumn || header == StructureKind::kColumnVariant)
            tail = AppendValue(tail, RecordKind::kStitchLength, kSideStepStitchLength);
        // The sides alternate: first point of one, first of the other, then the second points. If
        // the outline is longer, its remaining points follow alone.
        for (std::size_t i = 0; i < outline.size(); ++i) {
            tail = AppendOutputNode(tail, outline[i].x, outline[i].y, outline[i].type);
            if (i < secondSide.size())
                tail = AppendOutputNode(tail, secondSide[i].x, secondSide[i].y, secondSide[i].type);
        }
        return tail;
    }
    if (kind == StructureKind::kFill) {
        tail = AppendValue(tail, StructureKind::kFill, -1.0);
        tail = AppendValue(tail, RecordKind::kStitchLength, stitchLength);
        tail = AppendValue(tail, RecordKind::kSpacing, spacing);
        tail = AppendValue(tail, RecordKind::kShortSegments, shortSegments ? 1.0 : 0.0);
        if (hasOffsetPattern) {
            // The period sits in x, and y tells whether the pattern is reversed.
            tail = AppendOutputNode(
                tail, patternPeriod, patternReversed ? kPatternReversedMark : 0.0, RecordKind::kPatternPeriod);
            tail = AppendValue(tail, RecordKind::kPatternAngle, patternAngle);
        }
        // A fill must hold at least one segment, as entry and exit are read from its first and
        // last one.
        const CPoint2D entry = segments.front()->FirstPoint().Position();
        const CPoint2D exit = segments.back()->LastPoint().Position();
        const CPoint2D along = centre + UnitVector(direction).Scale(kDirectionPointDistance);
        tail = AppendOutputNode(tail, entry.x, entry.y, RecordKind::kEntry);
        tail = AppendOutputNode(tail, exit.x, exit.y, RecordKind::kExit);
        tail = AppendOutputNode(tail, centre.x, centre.y, RecordKind::kCentre);
        tail = AppendOutputNode(tail, along.x, along.y, RecordKind::kDirectionPoint);
        return AppendPoints(tail, outline);
    }
    // Kinds that are neither column, fill nor run add nothing to the wireframe.
    if (!IsRunKind() || segments.empty())
        return tail;
    if (segments.back()->isJump) {
        // A lone jump between two other structures is left out. RescaleRun applies the same rule.
        if (segments.size() == 1 && !first && !last)
            return tail;
        tail = AppendValue(tail, StructureKind::kJumpRun, -1.0);
        // Three segments give four corners: the start of each and the end of the last.
        for (const CStitchSegment* segment : segments) {
            const CPoint2D p = segment->FirstPoint().Position();
            tail = AppendOutputNode(tail, p.x, p.y, RecognizedType::kCorner);
        }
        const CPoint2D end = segments.back()->LastPoint().Position();
        return AppendOutputNode(tail, end.x, end.y, RecognizedType::kCorner);
    }
    // Must come before the records below, which write the outline and stitch length handed to it.
    PrepareRun(outline, stitchLength);
    tail = AppendValue(tail, StructureKind::kRun, -1.0);
    tail = AppendValue(tail, RecordKind::kStitchLength, stitchLength);
    // Counts below 3 mean a plain run and get no record, the same limit RescaleRun uses.
    if (repeatCount >= 3)
        tail = AppendValue(tail, RecordKind::kRepeatCount, repeatCount);
    return AppendPoints(tail, outline);
}

} // namespace corvantia
