#pragma once

#include "artwork/colors/ColorReduction.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

namespace corvantia {

/// A node of the colour octree: the sums of the colours it holds and their count, its palette index, and the child
/// for each combination of one bit of red, green and blue.
struct CColorReduction::OctTreeStruct {
    static constexpr int kChildren = 8;

    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
    std::uint64_t count = 0;
    /// The palette index, -1 until one is assigned.
    int group = -1;
    std::array<std::unique_ptr<OctTreeStruct>, kChildren> children;
    /// The average colour the node had when it was collected for the palette.
    std::int32_t colour = 0;

    std::int32_t Average() const
    {
        if (!count)
            return 0;
        return static_cast<std::int32_t>(
            (red / count & 0xFF) | (green / count & 0xFF) << 8 | (blue / count & 0xFF) << 16);
    }
};

/// The nodes of the tree that can merge their children, cheapest first, as the tree reduction takes them: the
/// deepest levels first and there the nodes whose children hold the fewest pixels; among equal costs the node that
/// comes first in the tree. Merging a node changes the cost of its parent alone, so the queue is kept up to date
/// instead of the whole tree being searched again for every merge.
class OctTreeMergeQueue {
public:
    static constexpr int kTreeDepth = 8;
    /// Every candidate of a deeper level is cheaper than any of a shallower one.
    static constexpr std::uint64_t kLevelCost = 100000000;

    explicit OctTreeMergeQueue(CColorReduction::OctTreeStruct* root);

    /// The cheapest node; null when no node has children holding pixels.
    CColorReduction::OctTreeStruct* Top() const;
    /// Takes the node and every node below it out of the queue, before its children merge into it.
    void Detach(CColorReduction::OctTreeStruct* node);
    /// The node's children have merged into it: its parent's cost changes.
    void Merged(const CColorReduction::OctTreeStruct* node);

private:
    struct Place {
        CColorReduction::OctTreeStruct* parent = nullptr;
        int depth = 0;
        /// The node's position in a walk of the tree, each node before its children.
        std::size_t order = 0;
    };
    using Entry = std::tuple<std::uint64_t, std::size_t, CColorReduction::OctTreeStruct*>;

    void Rank(CColorReduction::OctTreeStruct* node);
    void Unrank(const CColorReduction::OctTreeStruct* node);

    std::unordered_map<const CColorReduction::OctTreeStruct*, Place> m_places;
    std::unordered_map<const CColorReduction::OctTreeStruct*, Entry> m_ranked;
    std::set<Entry> m_queue;
};

} // namespace corvantia
