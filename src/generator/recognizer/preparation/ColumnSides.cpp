#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchSegment.h"
#include "generator/recognizer/StitchStructure.h"

#include <algorithm>

namespace corvantia {

namespace {
constexpr double kReversalAngle = 50.0;
constexpr double kShortStitchAngle = 45.0;
constexpr double kSideTolerance = 3.0;
constexpr double kSmallestSpacing = 1.5;

void SetPathLengths(RecognizedPoints& side)
{
    for (std::size_t k = 0; k < side.size(); ++k)
        side[k].pathLength
            = k == 0 ? 0.0 : side[k - 1].pathLength + side[k - 1].Position().Distance(side[k].Position());
}

/// True when pair k is a short stitch on the inside of a curve: shorter than both neighbours, with one end
/// pointing into the column along both neighbouring stitches.
bool IsShortStitch(const RecognizedPoints& a, const RecognizedPoints& b, std::size_t k)
{
    auto A = [&](std::size_t i) { return a[i].Position(); };
    auto B = [&](std::size_t i) { return b[i].Position(); };
    const double length = A(k).Distance(B(k));
    if (!(length < A(k - 1).Distance(B(k - 1)) && length < A(k + 1).Distance(B(k + 1))))
        return false;
    const bool atB = VectorAngleDegrees(A(k + 1) - B(k + 1), B(k) - B(k + 1)) < kShortStitchAngle
        && VectorAngleDegrees(A(k - 1) - B(k - 1), B(k) - B(k - 1)) < kShortStitchAngle;
    const bool atA = VectorAngleDegrees(B(k + 1) - A(k + 1), A(k) - A(k + 1)) < kShortStitchAngle
        && VectorAngleDegrees(B(k - 1) - A(k - 1), A(k) - A(k - 1)) < kShortStitchAngle;
    return atA || atB;
}

bool PairDeviates(const RecognizedPoints& a, const RecognizedPoints& b, int from, int to)
{
    for (int e = from + 1; e < to; ++e) {
        const auto i = static_cast<std::size_t>(e);
        if (DistanceToSegment(a[static_cast<std::size_t>(from)].Position(), a[static_cast<std::size_t>(to)].Position(),
                a[i].Position())
                > kSideTolerance
            || DistanceToSegment(b[static_cast<std::size_t>(from)].Position(),
                   b[static_cast<std::size_t>(to)].Position(), b[i].Position())
                > kSideTolerance)
            return true;
    }
    return false;
}

} // namespace

void CStitchStructure::ExtractColumnSides(RecognizedPoints& sideA, RecognizedPoints& sideB, bool removeShortStitches)
{
    sideA.clear();
    sideB.clear();
    if (segments.empty())
        return;
    if (kind == StructureKind::kSideStepColumn) {
        CRecognizedPoint pending = segments.front()->FirstPoint();
        CPoint2D reference = segments.front()->ChordVector();
        int sign = -1;
        for (std::size_t s = 1; s < segments.size(); ++s) {
            const CStitchSegment& segment = *segments[s];
            if (VectorAngleDegrees(segment.ChordVector(), -reference) > kReversalAngle)
                continue;
            sign = -sign;
            if (sign == 1) {
                sideA.push_back(pending);
                sideB.push_back(segment.FirstPoint());
            } else {
                pending = segment.FirstPoint();
            }
            reference = segment.ChordVector();
        }
        if (sign == -1) {
            sideA.push_back(pending);
            sideB.push_back(segments.back()->LastPoint());
        }
    } else {
        const CStitchSegment& head = *segments.front();
        sideA.push_back(head.points[0]);
        sideB.push_back(head.points[1]);
        std::size_t s = 1;
        bool endsOnReturn = segments.size() == 1;
        const CStitchSegment* lastSkipped = &head;
        while (s < segments.size()) {
            lastSkipped = segments[s++];
            if (s >= segments.size()) {
                endsOnReturn = true;
                break;
            }
            const CStitchSegment& crossing = *segments[s++];
            sideA.push_back(crossing.points[0]);
            sideB.push_back(crossing.points[1]);
        }
        if (endsOnReturn) {
            sideA.push_back(lastSkipped->points[1]);
            sideB.push_back(lastSkipped->points[0]);
        }
    }
    stitchCount = static_cast<std::int32_t>(sideA.size());

    if (removeShortStitches && sideA.size() >= 3) {
        for (std::size_t k = sideA.size() - 2; k >= 1;) {
            if (k + 1 < sideA.size() && IsShortStitch(sideA, sideB, k)) {
                sideA.erase(sideA.begin() + static_cast<std::ptrdiff_t>(k));
                sideB.erase(sideB.begin() + static_cast<std::ptrdiff_t>(k));
                if (sideA.size() < 3)
                    break;
                k = std::min(k, sideA.size() - 2);
            } else {
                --k;
            }
        }
    }
    SetPathLengths(sideA);
    SetPathLengths(sideB);
    for (auto* side : {&sideA, &sideB})
        for (auto& p : *side)
            p.type = RecognizedType::kCorner;
}

void CStitchStructure::PrepareColumn(RecognizedPoints& firstSide, RecognizedPoints& otherSide, double& columnSpacing)
{
    if (segments.empty())
        return;
    RecognizedPoints a;
    RecognizedPoints b;
    ExtractColumnSides(a, b, true);
    if (a.empty())
        return;
    firstSide.push_back(a.front());
    otherSide.push_back(b.front());
    const int last = static_cast<int>(a.size()) - 1;
    int anchor = 0;
    int previous = 0;
    auto appendPair = [&](int k) {
        firstSide.push_back(a[static_cast<std::size_t>(k)]);
        otherSide.push_back(b[static_cast<std::size_t>(k)]);
    };
    for (int d = 1; d <= last; ++d) {
        if (!PairDeviates(a, b, anchor, d))
            continue;
        appendPair(d - 1);
        previous = anchor;
        anchor = d == last ? d : d - 1;
    }
    if (last > 0 && anchor != previous && firstSide.size() > 1) {
        const double midA
            = (a[static_cast<std::size_t>(previous)].pathLength + a[static_cast<std::size_t>(anchor)].pathLength) / 2.0;
        const double midB
            = (b[static_cast<std::size_t>(previous)].pathLength + b[static_cast<std::size_t>(anchor)].pathLength) / 2.0;
        for (int c = std::max(anchor - 2, 0); c >= previous && c != anchor; --c) {
            const auto i = static_cast<std::size_t>(c);
            if (PairDeviates(a, b, c, last) || a[i].pathLength < midA || b[i].pathLength < midB) {
                firstSide.back() = a[i + 1];
                otherSide.back() = b[i + 1];
                break;
            }
        }
    }
    if (last > 0)
        appendPair(last);
    MarkCurvePoints(firstSide);
    MarkCurvePoints(otherSide);

    double sum = 0.0;
    for (std::size_t k = 1; k < firstSide.size(); ++k)
        sum += std::max(firstSide[k].Position().Distance(firstSide[k - 1].Position()),
            otherSide[k].Position().Distance(otherSide[k - 1].Position()));
    columnSpacing = stitchCount > 1 ? sum / (stitchCount - 1) : kSmallestSpacing;
    if (columnSpacing < kSmallestSpacing)
        columnSpacing = kSmallestSpacing;
}

} // namespace corvantia
