#include "fillengine/regions/autodir/AutoStitchDirection.h"

#include "fillengine/parallel/MergeBlocks.h"
#include "fillengine/parallel/ParallelObjects.h"
#include "fillengine/parallel/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace corvantia {

namespace {

/// The first distance an opposite point has to beat.
constexpr double kFarAway = 3333333.0;
/// Edges sampled by one task when the sides are sampled on several threads.
constexpr std::size_t kEdgesPerTask = 16;
/// Ordered samples that one task merges.
constexpr std::size_t kSamplesPerMergeTask = 4096;

/// Two samples for every unit of an edge's length, the last on the edge's end.
int SamplesOnEdge(double length)
{
    return 2 * static_cast<int>(std::floor(length + 1.0));
}

bool ArcBefore(const SideSample& a, const SideSample& b)
{
    return a.arcLength < b.arcLength;
}

/// The end of the run of samples in order of arc that begins at `from`.
std::size_t RunEnd(const std::vector<SideSample>& samples, std::size_t from)
{
    std::size_t end = from + 1;
    while (end < samples.size() && !ArcBefore(samples[end], samples[end - 1]))
        ++end;
    return end;
}

/// The slots as many as asked for. Slots kept from an earlier shape keep their samples, which are all written
/// over before they are read: only new slots are made.
std::vector<SideSample>& Slots(std::vector<SideSample>& slots, std::size_t count)
{
    slots.resize(count);
    return slots;
}

/// How a side's samples come to be ordered by arc length, samples of equal arc in the order they came. They come
/// as two runs already in order, a side's own samples and the points opposite the other side's, which are merged
/// in blocks; any other order is sorted.
struct ArcOrdering {
    std::vector<SideSample>* sampled = nullptr;
    std::vector<SideSample>* ordered = nullptr;
    std::size_t secondRun = 0; ///< where the second run begins, the end when the samples are in order
    bool merged = false;
    std::size_t blocks = 0; ///< tasks it takes: merge blocks, or one sort

    ArcOrdering(std::vector<SideSample>& from, std::vector<SideSample>& into) : sampled(&from), ordered(&into)
    {
        const std::size_t n = from.size();
        const bool numbers
            = std::none_of(from.begin(), from.end(), [](const SideSample& s) { return std::isnan(s.arcLength); });
        secondRun = n < 2 ? n : RunEnd(from, 0);
        if (secondRun == n && numbers)
            return;
        merged = numbers && RunEnd(from, secondRun) == n;
        blocks = merged ? (n + kSamplesPerMergeTask - 1) / kSamplesPerMergeTask : 1;
        if (merged)
            Slots(into, n);
    }

    void Order(std::size_t block) const
    {
        const std::vector<SideSample>& from = *sampled;
        if (merged) {
            const std::size_t begin = block * kSamplesPerMergeTask;
            const std::size_t end = std::min(begin + kSamplesPerMergeTask, from.size());
            MergeBlock(from.begin(), secondRun, from.begin() + static_cast<std::ptrdiff_t>(secondRun),
                from.size() - secondRun, ordered->begin(), begin, end, ArcBefore);
            return;
        }
        // Sorted by place, so that arcs that are not numbers keep the order they have always been given.
        std::vector<std::size_t> order(from.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(
            order.begin(), order.end(), [&from](std::size_t a, std::size_t b) { return ArcBefore(from[a], from[b]); });
        ordered->clear();
        for (std::size_t i : order)
            ordered->push_back(from[i]);
    }

    /// Leaves the ordered samples in `side`, which hands its room on.
    void Finish(std::vector<SideSample>& side) const { side.swap(blocks == 0 ? *sampled : *ordered); }
};

/// The sample standing at the sequence point, with the given arc.
SideSample SampleOf(const CDPoint& point, double arc)
{
    SideSample sample;
    sample.x = point.x;
    sample.y = point.y;
    sample.arcLength = arc;
    sample.source = point.source;
    sample.sequenceIndex = point.sequenceIndex;
    return sample;
}

} // namespace

bool CAutoStitchDirection::LinksInto(const CDPoint* p, const SideRange& range) const
{
    return std::any_of(p->links.begin(), p->links.end(),
        [&](const CDPoint* l) { return l->sequenceIndex >= 0 && range.Contains(l->sequenceIndex); });
}

double CAutoStitchDirection::DistanceAlong(const SideRange& range, const CDPoint* p) const
{
    return GetArcDistance(range.step, At(range.start), p);
}

double CAutoStitchDirection::SideArc(const SideRange& range, double arc) const
{
    return ArcDistance(range.step, At(range.start)->arcLength, arc);
}

SideSample CAutoStitchDirection::SideStart(const SideRange& range) const
{
    return SampleOf(*At(range.start), SideArc(range, At(range.start)->arcLength));
}

CAutoStitchDirection::OppositeStretch CAutoStitchDirection::FindOppositeStretch(
    int edgeStart, const SideRange& own, const SideRange& other) const
{
    // The stretch of the other side that the links of the nearest linked points on either side bound.
    int h = edgeStart;
    while (h != own.start && !LinksInto(At(h), other))
        h = Wrap(h - own.step);
    int b = Wrap(edgeStart + own.step);
    while (b != own.end && !LinksInto(At(b), other))
        b = Wrap(b + own.step);

    OppositeStretch stretch{At(other.start), At(other.end)};
    if (h != own.start) {
        double best = std::numeric_limits<double>::max();
        for (const CDPoint* l : At(h)->links)
            if (l->sequenceIndex >= 0 && other.Contains(l->sequenceIndex) && DistanceAlong(other, l) < best) {
                best = DistanceAlong(other, l);
                stretch.first = l;
            }
    }
    if (b != own.end) {
        double best = -1.0;
        for (const CDPoint* l : At(b)->links)
            if (l->sequenceIndex >= 0 && other.Contains(l->sequenceIndex) && DistanceAlong(other, l) > best) {
                best = DistanceAlong(other, l);
                stretch.last = l;
            }
    }
    return stretch;
}

SideSample CAutoStitchDirection::NearestOpposite(
    const CPoint2D& sample, const OppositeStretch& stretch, const SideRange& other) const
{
    SideSample result = SampleOf(*stretch.first, stretch.first->arcLength);
    if (stretch.first == stretch.last)
        return result;
    double nearest = kFarAway;
    const std::size_t limit = m_sequence.size();
    const int end = stretch.last->sequenceIndex;
    int t = stretch.first->sequenceIndex;
    for (std::size_t steps = 0; t != end && steps < limit; ++steps) {
        const int l = Wrap(t + other.step);
        const CDPoint* from = At(t);
        const CDPoint* to = At(l);
        CPoint2D closest;
        const double d = DistanceToSegment(*from, *to, closest, sample);
        if (d < nearest) {
            nearest = d;
            result.x = closest.x;
            result.y = closest.y;
            result.arcLength = from->arcLength + other.step * from->Distance(closest);
            result.source = l < t ? to->source : from->source;
            result.sequenceIndex = from->sequenceIndex;
        }
        t = l;
    }
    return result;
}

std::vector<CAutoStitchDirection::SideEdge> CAutoStitchDirection::SideEdges(
    const SideRange& range, std::size_t& samples) const
{
    std::vector<SideEdge> edges;
    const std::size_t limit = m_sequence.size();
    int t = range.start;
    for (std::size_t steps = 0; t != range.end && steps < limit; ++steps) {
        const int l = Wrap(t + range.step);
        const int count = SamplesOnEdge(At(t)->Distance(*At(l)));
        edges.push_back({t, l, samples, count});
        samples += static_cast<std::size_t>(count);
        t = l;
    }
    return edges;
}

void CAutoStitchDirection::SampleEdge(const SideEdge& edge, const SideRange& own, const SideRange& other,
    SideSample* ownSamples, SideSample* oppositeSamples) const
{
    const CDPoint* from = At(edge.from);
    const CDPoint* to = At(edge.to);
    const int n = edge.samples;
    // Position 0 holds the perimeter; on its edge to position 1 it counts as the sequence's start.
    const double fromArc = (edge.from == 0 && edge.to == 1) ? 0.0 : from->arcLength;
    const double toArc = (edge.to == 0 && edge.from == 1) ? 0.0 : to->arcLength;
    const OppositeStretch stretch = FindOppositeStretch(edge.from, own, other);
    for (int k = 1; k <= n; ++k) {
        const double f = static_cast<double>(k) / n;
        // Every sample but the last, which stands on the edge's end, stands for the edge's start.
        SideSample& sample = ownSamples[k - 1];
        sample = SampleOf(k == n ? *to : *from, SideArc(own, fromArc + (toArc - fromArc) * f));
        const CPoint2D at = *from + (*to - *from) * f;
        sample.x = at.x;
        sample.y = at.y;
        SideSample& opposite = oppositeSamples[k - 1];
        opposite = NearestOpposite(sample, stretch, other);
        opposite.arcLength = SideArc(other, opposite.arcLength);
    }
}

void CAutoStitchDirection::SampleSides()
{
    if (GetArcDistance(m_rangeB.step, At(m_rangeB.start), At(m_rangeB.end))
        > GetArcDistance(m_rangeA.step, At(m_rangeA.start), At(m_rangeA.end)))
        std::swap(m_rangeA, m_rangeB);
    std::size_t samplesA = 0;
    std::size_t samplesB = 0;
    const std::vector<SideEdge> edgesA = SideEdges(m_rangeA, samplesA);
    const std::vector<SideEdge> edgesB = SideEdges(m_rangeB, samplesB);

    // Both sides hold their start, then the samples along side A, then those along side B: a sample and the
    // point opposite it stand at the same place in the two, each edge's samples in slots of their own, so the
    // edges can be sampled in any order and on any thread.
    const std::size_t size = 1 + samplesA + samplesB;
    std::vector<SideSample>& sampledA = Slots(m_roomA.sampled, size);
    std::vector<SideSample>& sampledB = Slots(m_roomB.sampled, size);
    sampledA[0] = SideStart(m_rangeA);
    sampledB[0] = SideStart(m_rangeB);
    const std::size_t tasksA = (edgesA.size() + kEdgesPerTask - 1) / kEdgesPerTask;
    const std::size_t tasksB = (edgesB.size() + kEdgesPerTask - 1) / kEdgesPerTask;
    WorkerPool::RunShared(static_cast<int>(tasksA + tasksB), AvailableProcessors(), [&](int task) {
        const std::size_t index = static_cast<std::size_t>(task);
        const bool onA = index < tasksA;
        const std::vector<SideEdge>& edges = onA ? edgesA : edgesB;
        const std::size_t first = (onA ? index : index - tasksA) * kEdgesPerTask;
        const std::size_t base = onA ? 1 : 1 + samplesA;
        std::vector<SideSample>& own = onA ? sampledA : sampledB;
        std::vector<SideSample>& opposite = onA ? sampledB : sampledA;
        for (std::size_t e = first; e < std::min(first + kEdgesPerTask, edges.size()); ++e) {
            const std::size_t at = base + edges[e].firstSample;
            SampleEdge(edges[e], onA ? m_rangeA : m_rangeB, onA ? m_rangeB : m_rangeA, &own[at], &opposite[at]);
        }
    });

    const ArcOrdering orderA(sampledA, m_roomA.ordered);
    const ArcOrdering orderB(sampledB, m_roomB.ordered);
    WorkerPool::RunShared(static_cast<int>(orderA.blocks + orderB.blocks), AvailableProcessors(), [&](int task) {
        const std::size_t block = static_cast<std::size_t>(task);
        if (block < orderA.blocks)
            orderA.Order(block);
        else
            orderB.Order(block - orderA.blocks);
    });
    orderA.Finish(m_sideA);
    orderB.Finish(m_sideB);
    MeasureWidths();
}

void CAutoStitchDirection::MeasureWidths()
{
    const std::size_t pairs = std::min(m_sideA.size(), m_sideB.size());
    m_pairWidths.resize(pairs);
    double sum = 0.0;
    for (std::size_t i = 0; i < pairs; ++i) {
        m_pairWidths[i] = m_sideA[i].Distance(m_sideB[i]);
        sum += m_pairWidths[i];
    }
    m_meanWidth = pairs > 0 ? sum / static_cast<double>(pairs) : 0.0;
}

} // namespace corvantia
