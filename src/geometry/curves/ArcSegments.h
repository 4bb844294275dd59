#pragma once

#include "geometry/curves/Bezier.h"

#include <vector>

namespace corvantia {

/// Three consecutive anchors of an outline and the circle through them, split at the middle anchor into a first
/// half (first to middle) and a second half (middle to last). Each half is one cubic, built on first use, unless
/// the outline gives that half as a Bezier curve. Consecutive records share a segment: the second half of one is
/// the first half of the next.
struct ArcSegIdentifier {
    enum State { NotBuilt = 0, Straight = 1, Built = 2 };
    /// Bits of `givenHalves`.
    static constexpr int kFirstGiven = 1;
    static constexpr int kSecondGiven = 2;

    double startAngle = 0.0;
    double midAngle = 0.0;
    double endAngle = 0.0;
    int clockwise = 0;
    /// (DBL_MAX, DBL_MAX) for a straight record, (0, 0) while no arc was worked out.
    CPoint2D center;
    double radius = 0.0;
    CPoint2D points[3];
    int state = NotBuilt;
    CubicBezier firstBezier{};
    CubicBezier secondBezier{};
    double firstLength = 0.0;
    double secondLength = 0.0;
    int givenHalves = 0;

    /// Builds the halves' cubics (on the half circle over the chord for records of more than half a turn) and
    /// measures them.
    void BuildHalves();
    /// Samples for a half: one per 5 units of its length, at least 3.
    int SampleCount(int half);
    CPoint2D PointAt(int half, double t);
    bool IsStraight() const;
    /// Total sweep of an arc record; 0 for a straight one.
    double TotalSweep() const;
    /// True for an arc record sweeping more than half a turn.
    bool IsWideArc() const;
};

/// A segment's middle sample in the sampled polyline, and the outline's unit tangent there ((0, 0) if none).
struct SegBreakStruct {
    int pointIndex = 0;
    double dirX = 0.0;
    double dirY = 0.0;
};

/// The unit tangent in the middle of the segment shared by `before` (its second half) and `after` (its first
/// half); either may be null.
CPoint2D SegmentMidTangent(ArcSegIdentifier* before, ArcSegIdentifier* after);

/// Appends the samples of the segment shared by the two records, blending from the earlier record's course to
/// the later one's, and answers the tangent in its middle. A record that would bend the segment badly (a wide arc
/// next to a narrower one, or one whose given half is the other segment) is left out.
CPoint2D SampleBlendedSegment(
    ArcSegIdentifier* before, ArcSegIdentifier* after, std::vector<CPoint2D>& polyline, bool includeStart);

} // namespace corvantia
