#include "generator/recognizer/StitchRecognizer.h"

#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchSegment.h"

#include <cmath>

namespace corvantia {

namespace {
/// Largest deviation from a straight angle at an inner point of a segment, in degrees.
constexpr double kStraightTolerance = 5.0;
/// Largest distance of an inner point from its segment's chord (0.3 mm).
constexpr double kChordTolerance = 3.0;
} // namespace

CStitchRecognizer::~CStitchRecognizer()
{
    Reset();
}

void CStitchRecognizer::AddPoint(const CPoint2D& position, bool afterJump, int sourceIndex)
{
    CRecognizedPoint point;
    point.SetPosition(position);
    point.type = afterJump ? RecognizedType::kAfterJump : RecognizedType::kPlain;
    point.tag = -1;
    point.pathLength = 0.0;
    point.sourceIndex = sourceIndex;
    points.push_back(point);
}

void CStitchRecognizer::Analyse(int analysisMode)
{
    mode = analysisMode;
    if (points.size() < 2)
        return;
    SegmentRun();
    GroupStructures();
    FinishStructures();
}

void CStitchRecognizer::Reset()
{
    points.clear();
    structures.clear();
    segments.clear();
}

// A segment grows one stitch at a time while every inner stitch keeps the path straight and close to the chord.
// A landing stitch of an absorbed jump cuts the candidate back, so the jump's move becomes a segment of its own.
void CStitchRecognizer::SegmentRun()
{
    const int n = static_cast<int>(points.size());
    if (n == 0)
        return;
    auto at = [this](int i) { return points[static_cast<std::size_t>(i)].Position(); };
    int s = 0;
    int e = 0;
    for (;;) {
        bool ok = true;
        for (int i = s + 1; i < e; ++i) {
            const auto& prev = points[static_cast<std::size_t>(i - 1)];
            const auto& here = points[static_cast<std::size_t>(i)];
            if (i > s + 1 && (prev.type == RecognizedType::kAfterJump || here.type == RecognizedType::kAfterJump)) {
                ok = false;
                --e;
                continue;
            }
            if (e < n) {
                const double angle = VectorAngleDegrees(at(i - 1) - at(i), at(i + 1) - at(i));
                if (std::fabs(angle - 180.0) > kStraightTolerance)
                    ok = false;
                else if (DistanceToSegment(at(s), at(e), at(i)) > kChordTolerance)
                    ok = false;
            }
        }
        if (ok && e < n) {
            ++e;
            continue;
        }
        auto segment = std::make_unique<CStitchSegment>();
        for (int k = s; k < e; ++k)
            segment->AddPoint(points[static_cast<std::size_t>(k)]);
        segment->isJump = points[static_cast<std::size_t>(e - 1)].type == RecognizedType::kAfterJump ? 1 : 0;
        segments.push_back(std::move(segment));
        s = e - 1;
        if (ok)
            return;
        e = s + 1;
    }
}

void CStitchRecognizer::CountKindStitches(int* columnCount, int* fillCount) const
{
    for (const auto& structure : structures) {
        if (structure->kind == StructureKind::kSatinColumn && columnCount)
            *columnCount += structure->StitchPointCount();
        else if (structure->kind == StructureKind::kFill && fillCount)
            *fillCount += structure->StitchPointCount();
    }
}

} // namespace corvantia
