#pragma once

#include "fillengine/regions/rings/OutlinePoints.h"

#include <deque>
#include <vector>

namespace corvantia {

class COutlineRegion;

/// A stretch of the boundary sequence: the positions met walking from start to end by step (+1 or -1),
/// wrapping round the sequence.
struct SideRange {
    int start = -1;
    int end = -1;
    int step = -1;

    bool Contains(int index) const;
};

/// A place on one side of a shape: where it lies, its arc along its side, and the outline point and sequence
/// position it came from.
struct SideSample : CPoint2D {
    double arcLength = 0.0;
    const void* source = nullptr;
    int sequenceIndex = -1;
};

/// The room a side's samples are taken in and ordered in.
struct SideSampleRoom {
    std::vector<SideSample> sampled;
    std::vector<SideSample> ordered;
};

/// Derives a stitch direction from the two long sides of a shape: the boundary is walked as one sequence,
/// split into two sides, each side sampled densely and paired with the nearest visible point across the shape,
/// and the pairs cut into segments whose breaks, smoothed, say where direction lines cross the shape.
class CAutoStitchDirection {
public:
    CAutoStitchDirection();
    virtual ~CAutoStitchDirection();
    CAutoStitchDirection(const CAutoStitchDirection&) = delete;
    CAutoStitchDirection& operator=(const CAutoStitchDirection&) = delete;

    virtual void Process(COutlineRegion& region) = 0;

    const std::vector<CDPoint*>& Sequence() const { return m_sequence; }
    const std::vector<SideSample>& SideA() const { return m_sideA; }
    const std::vector<SideSample>& SideB() const { return m_sideB; }
    const std::vector<double>& BreakArcsA() const { return m_breakArcsA; }
    const std::vector<double>& BreakArcsB() const { return m_breakArcsB; }
    const SideRange& RangeA() const { return m_rangeA; }
    const SideRange& RangeB() const { return m_rangeB; }
    double MeanWidth() const { return m_meanWidth; }

protected:
    /// Triangulates the point set and lays its rings out as one walk; an outline with one hole is joined to it
    /// across its shortest link, which also fixes the two sides.
    void BuildBoundarySequence();
    void ComputeSequenceArcLengths();
    /// Chooses the two sides from two points of the sequence that mark the ends of the shape.
    void SetupSides(CDPoint* end1, CDPoint* end2);
    void SampleSides();
    void SplitAndSmooth();
    /// The point at the arc on the samples, found from the hint, which moves along.
    void InterpolateAtArc(
        int lastIndex, SideSample& out, int& hint, const std::vector<SideSample>& samples, double arc) const;

    /// Distance along the sequence: +1 forward, -1 backward, 0 the shorter way.
    double GetArcDistance(int direction, const CDPoint* a, const CDPoint* b) const;
    double Perimeter() const;
    double GetSequenceArea() const;
    int GetSequenceOrientation() const;
    /// The point at the position of the sequence; a position outside it raises std::invalid_argument.
    CDPoint* At(int position) const
    {
        if (position < 0 || position >= static_cast<int>(m_sequence.size()))
            ThrowOutsideSequence();
        return m_sequence[static_cast<std::size_t>(position)];
    }
    /// The position taken round the sequence into it; 0 for an empty sequence.
    int Wrap(int position) const
    {
        const int n = static_cast<int>(m_sequence.size());
        // Most positions are in the sequence or one step beyond an end.
        if (position >= 0 && position < n)
            return position;
        if (n == 0)
            return 0;
        if (position == -1)
            return n - 1;
        if (position == n)
            return 0;
        return ((position % n) + n) % n;
    }

    OutlinePointsHolder m_holder;
    /// The samples along each side, in order of arc length.
    std::vector<SideSample> m_sideA;
    std::vector<SideSample> m_sideB;
    /// The room each side's samples are taken in and ordered in, kept from shape to shape on a thread.
    SideSampleRoom m_roomA;
    SideSampleRoom m_roomB;
    int m_bridge = 0;
    SideRange m_rangeA{-1, -1, -1};
    SideRange m_rangeB{-1, -1, 1};
    std::vector<double> m_breakArcsA;
    std::vector<double> m_breakArcsB;
    std::vector<CDPoint*> m_sequence;
    double m_meanWidth = 0.0;
    /// The distance across the shape from each sample of side A to the one paired with it on side B, in room
    /// kept from the last shape on the thread.
    std::vector<double> m_pairWidths;

private:
    // Side layout, in SideLayout.cpp.
    struct Stretch {
        int first = 0;
        int second = 0;
    };
    /// The ends of the straight runs found so far while the sides are laid out, by where each run was looked
    /// for from and which way: the stretches round an end look for the same runs more than once.
    struct StraightRuns {
        struct Run {
            int from = 0;
            int step = 0;
            int end = 0;
        };
        std::vector<Run> found;
    };
    Stretch GetStraightStretch(int type, int end, StraightRuns& runs) const;
    int FindStraightRunEnd(int from, int step, double tolerance) const;
    /// FindStraightRunEnd at the straight tolerance, each run looked for once.
    int StraightRunEnd(int from, int step, StraightRuns& runs) const;
    bool RunReaches(int from, int target, StraightRuns& runs) const;
    /// Two sides laid out between a stretch round each end, and the marks their coverage is counted with.
    struct Layout {
        Stretch first;
        Stretch second;
        bool tooLong1 = false;
        bool tooLong2 = false;
        int mark1 = 0;
        int mark2 = 0;
    };
    /// Lower is better. `marks` holds a mark for each position of the sequence, which the scoring overwrites.
    double ScoreLayout(const Layout& layout, bool orientation, std::vector<int>& marks) const;
    /// The position of the point in the sequence, or -1 when it is not the point there.
    int SequencePosition(const CDPoint* p) const;

    // Sampling, in SideSampling.cpp.
    /// An edge of a side, between two neighbouring positions of the sequence, and where its samples go.
    struct SideEdge {
        int from = 0;
        int to = 0;
        std::size_t firstSample = 0;
        int samples = 0;
    };
    /// The stretch of the other side that the points opposite an edge's samples lie on.
    struct OppositeStretch {
        const CDPoint* first = nullptr;
        const CDPoint* last = nullptr;
    };
    /// The edges walked from the range's start to its end; `samples` grows by the samples they take.
    std::vector<SideEdge> SideEdges(const SideRange& range, std::size_t& samples) const;
    /// Samples one edge of the own side into ownSamples and the points opposite them into oppositeSamples, one
    /// slot for each sample, with arc lengths measured along each side.
    void SampleEdge(const SideEdge& edge, const SideRange& own, const SideRange& other, SideSample* ownSamples,
        SideSample* oppositeSamples) const;
    /// Measures the distance between the samples paired across the shape, and their mean.
    void MeasureWidths();
    OppositeStretch FindOppositeStretch(int edgeStart, const SideRange& own, const SideRange& other) const;
    SideSample NearestOpposite(const CPoint2D& sample, const OppositeStretch& stretch, const SideRange& other) const;
    SideSample SideStart(const SideRange& range) const;
    bool LinksInto(const CDPoint* p, const SideRange& range) const;
    double DistanceAlong(const SideRange& range, const CDPoint* p) const;
    /// The arc along the range from its start to the given arc of the sequence.
    double SideArc(const SideRange& range, double arc) const;
    /// Distance between two arcs of the sequence: +1 forward, -1 backward, 0 the shorter way.
    double ArcDistance(int direction, double from, double to) const;
    [[noreturn]] static void ThrowOutsideSequence();

    std::deque<CDPoint> m_bridgeCopies; ///< the two copies that close the walk round an outline with a hole
};

} // namespace corvantia
