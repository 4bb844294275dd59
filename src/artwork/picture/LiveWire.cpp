/*
 * Finds the cheapest pixel path between an anchor and a target, so that a drawn line clings to
 * image edges. FindPath runs Dijkstra's search outwards from the anchor over a VertexGrid, with a
 * Fibonacci heap of nodes that live inside the vertices. TracePath calls it, walks back over the
 * settled costs and moves the anchor to the target. The heap and stamps stay in the grid between
 * calls, so a new target with the same anchor continues the search and does not restart it.
 */
#include "artwork/picture/ImageEdgeDetector.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvantia {

namespace {

// The three weights add up to 1, so each cost term counts as a share of a whole.
constexpr float kDirectionWeight = 0.14f;
constexpr float kMagnitudeWeight = 0.43f;
constexpr float kEdgeWeight = 0.43f;
// Two over three pi scales the angle sum in StepCost to at most 1: the first angle reaches pi/2
// and the second pi, together 3pi/2.
constexpr double kTwoOverThreePi = 0.2122065907891938;
// A small charge for every step, so that even a link along a perfect edge costs something and
// shorter paths win.
constexpr float kStepCost = 0.001f;
constexpr float kUnreached = FLT_MAX;

/// Gives a vertex a fresh heap node at its own pixel.
void ResetNode(CImageEdgeDetector::CImageVertex& vertex)
{
    // The coordinates live in the node itself, so they are saved across the rebuild, which drops
    // heap links left from an earlier search.
    const int x = vertex.node.x;
    const int y = vertex.node.y;
    std::destroy_at(&vertex.node);
    std::construct_at(&vertex.node);
    vertex.node.x = x;
    vertex.node.y = y;
}

/// The link cost, kept out of the exported member so that the search loop can have it inlined.
inline float StepCost(
    const CImageEdgeDetector::CImageVertex& from, const CImageEdgeDetector::CImageVertex& to, float magnitudeScale)
{
    const float lx = static_cast<float>(to.node.x - from.node.x);
    const float ly = static_cast<float>(to.node.y - from.node.y);
    // The edge runs across the gradient.
    float a = from.gradientY * lx - from.gradientX * ly;
    float b = to.gradientY * lx - to.gradientX * ly;
    // Both signs turn together, so the edge may be followed either way while opposed gradients
    // still cost more. With both gradients (1,0), a step (0,1) gives a = b = -1, turned to 1, and
    // angle cost 0; a step (1,0) gives two right angles, about 0.67 before weighting.
    if (a < 0.0f) {
        a = -a;
        b = -b;
    }
    // Diagonal steps are not normalised, so the products can pass 1, where acos gives no number.
    // The first needs only an upper limit, being non-negative by now.
    const double along = std::acos(std::min(a, 1.0f)) + std::acos(std::clamp(b, -1.0f, 1.0f));
    return static_cast<float>(kDirectionWeight * kTwoOverThreePi * along
        + kMagnitudeWeight * (1.0f - to.magnitude * magnitudeScale) + kEdgeWeight * to.edgeCost + kStepCost);
}

} // namespace

void CImageEdgeDetector::CIMHeapNode::Assign(const CFibHeapNode& other)
{
    // Copies the pixel and cost but not the base's heap links. The casts here and in the
    // comparisons require that the heap holds nothing but CIMHeapNode.
    const auto& node = static_cast<const CIMHeapNode&>(other);
    x = node.x;
    y = node.y;
    cost = node.cost;
}

bool CImageEdgeDetector::CIMHeapNode::IsEqual(const CFibHeapNode& other) const
{
    return cost == static_cast<const CIMHeapNode&>(other).cost;
}

bool CImageEdgeDetector::CIMHeapNode::IsLess(const CFibHeapNode& other) const
{
    return cost < static_cast<const CIMHeapNode&>(other).cost;
}

float CImageEdgeDetector::CImageVertex::LinkCost(const CImageVertex& neighbour, float magnitudeScale) const
{
    return StepCost(*this, neighbour, magnitudeScale);
}

// Coordinates include the margin. False means that the seed or target has no vertex; true does not
// promise that the target was reached.
bool CImageEdgeDetector::FindPath(int seedX, int seedY, int targetX, int targetY, VertexGrid& grid)
{
    if (grid.heap && (grid.seedX != seedX || grid.seedY != seedY)) {
        grid.heap->Clear();
        grid.heap.reset();
    }
    if (!grid.heap) {
        CImageVertex* seed = grid.At(seedX, seedY);
        if (!seed)
            return false;
        grid.heap = std::make_unique<CFibHeap>();
        grid.searchCount = 0;
        // Steps by two because each search uses two stamps: with generation 4, 4 means in the heap
        // and 5 settled. The next search uses 6 and 7, so old marks lapse without clearing the
        // grid.
        grid.generation += 2;
        seed->stamp = grid.generation;
        seed->settledCost = kUnreached;
        ResetNode(*seed);
        seed->node.cost = 0.0;
        grid.heap->Insert(&seed->node);
        grid.seedX = seedX;
        grid.seedY = seedY;
    }
    ++grid.searchCount;
    const CImageVertex* target = grid.At(targetX, targetY);
    if (!target)
        return false;
    const int inHeap = grid.generation;
    const int settled = grid.generation + 1;
    // A settled target has its final cost, and an empty heap means that nothing more can be
    // reached.
    if (target->stamp == settled || grid.heap->IsEmpty())
        return true;
    const float magnitudeScale = m_magnitudeScale;
    while (CFibHeapNode* extracted = grid.heap->ExtractMin()) {
        auto& node = static_cast<CIMHeapNode&>(*extracted);
        CImageVertex& current = *grid.At(node.x, node.y);
        current.stamp = settled;
        current.settledCost = static_cast<float>(node.cost);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0)
                    continue;
                CImageVertex* next = grid.At(node.x + dx, node.y + dy);
                if (!next || next->state == 0)
                    continue;
                // Under a restriction, only vertices carrying its stamp may enter. The search
                // overwrites that stamp, so its own two stamps must pass as well.
                if (grid.restriction != -1
                    && (next->state == kColourConverted
                        || (next->stamp != grid.restriction && next->stamp != inHeap && next->stamp != settled)))
                    continue;
                if (next->stamp == settled)
                    continue;
                const double cost = StepCost(current, *next, magnitudeScale) + node.cost;
                if (next->stamp != inHeap) {
                    // Entering the heap with its first cost links the node exactly where entering it unreached
                    // and lowering it at once would.
                    next->settledCost = kUnreached;
                    next->stamp = inHeap;
                    ResetNode(*next);
                    next->node.cost = cost;
                    grid.heap->Insert(&next->node);
                } else if (cost < next->node.cost) {
                    CIMHeapNode key = next->node;
                    key.cost = cost;
                    // The cost is lowered through the heap and not in the node directly, because
                    // the heap is ordered by it.
                    grid.heap->DecreaseKey(&next->node, key);
                }
            }
        // Stops only after the target's neighbours have entered the heap; leaving earlier would
        // keep a later, continued search from passing through the target.
        if (&current == target)
            break;
    }
    return true;
}

bool CImageEdgeDetector::TracePath(int x, int y, std::vector<IntPoint>& path, double snapRadius, VertexGrid& grid)
{
    if (snapRadius != 0.0) {
        // The anchor is saved because SnapPixel may move it, and the search must still start from
        // the old one. Snapping uses unscaled coordinates: at scale 0.5, x 10 is looked up as 20,
        // and a snap to 23 returns as 11.
        const int anchorX = m_anchorX;
        const int anchorY = m_anchorY;
        const IntPoint snapped
            = SnapPixel(static_cast<int>(x / grid.scaleX), static_cast<int>(y / grid.scaleY), snapRadius);
        x = static_cast<int>(snapped.x * grid.scaleX);
        y = static_cast<int>(snapped.y * grid.scaleY);
        m_anchorX = anchorX;
        m_anchorY = anchorY;
    }
    const int targetX = x + kMargin;
    const int targetY = y + kMargin;
    if (!FindPath(m_anchorX, m_anchorY, targetX, targetY, grid)) {
        // With no vertex to search from or to, the anchor still moves on and the path gets only
        // the point. The later failures leave the anchor where it was.
        m_anchorX = targetX;
        m_anchorY = targetY;
        path.push_back({x, y});
        return false;
    }
    const CImageVertex* target = grid.At(targetX, targetY);
    if (target->settledCost == kUnreached) {
        path.push_back({x, y});
        return false;
    }
    const int settled = grid.generation + 1;
    // Downhill from the target through the settled costs, which fall strictly towards the anchor.
    std::vector<IntPoint> back{{x, y}};
    IntPoint at{targetX, targetY};
    while (at.x != m_anchorX || at.y != m_anchorY) {
        const CImageVertex* best = nullptr;
        IntPoint step = at;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0)
                    continue;
                const CImageVertex* next = grid.At(at.x + dx, at.y + dy);
                // Only vertices settled by this search count; costs left by earlier ones would
                // mislead the walk.
                if (next && next->stamp == settled && (!best || next->settledCost < best->settledCost)) {
                    best = next;
                    step = {at.x + dx, at.y + dy};
                }
            }
        if (!best) {
            path.insert(path.end(), back.rbegin(), back.rend());
            return false;
        }
        at = step;
        back.push_back({at.x - kMargin, at.y - kMargin});
    }
    // The walk ran from target to anchor, so it is appended in reverse. Both ends are included,
    // and the next trace starts on this target's pixel.
    path.insert(path.end(), back.rbegin(), back.rend());
    m_anchorX = targetX;
    m_anchorY = targetY;
    return true;
}

} // namespace corvantia
