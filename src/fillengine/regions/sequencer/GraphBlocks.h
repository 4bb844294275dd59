#pragma once

#include "fillengine/regions/sequencer/GraphArcs.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace corvantia {

/// The blocks of a graph, its largest pieces that no single vertex disconnects, and the tree they form with the
/// vertices: a vertex hangs under the block that reached it first, and a block under the vertex it was reached
/// from. Every simple path between two vertices stays inside the blocks on the tree's way between them, so a
/// search for the shortest path between two vertices may leave every other block out.
class CGraphBlocks {
public:
    void Build(const CGraphArcs& graph);

    /// Lays the blocks on the way from a to b into `blocks` and answers how many vertices they hold, a vertex of
    /// several of them once for each; -1, with no blocks, when no path joins a and b.
    long WayBetween(std::size_t a, std::size_t b, std::vector<std::uint32_t>& blocks) const;
    std::span<const std::uint32_t> Members(std::size_t block) const
    {
        return {m_members.data() + m_blockStart[block], m_members.data() + m_blockStart[block + 1]};
    }

    std::size_t BlockCount() const { return m_blockStart.empty() ? 0 : m_blockStart.size() - 1; }

private:
    /// The tree's nodes: vertices first, then blocks.
    std::uint32_t NodeOfBlock(std::size_t block) const { return static_cast<std::uint32_t>(m_vertexCount + block); }
    void AddBlock(std::uint32_t head, std::vector<std::uint32_t>& stack, std::uint32_t last);

    std::size_t m_vertexCount = 0;
    std::vector<std::uint32_t> m_parent; ///< by node; a root is its own parent
    std::vector<std::uint32_t> m_depth; ///< by node
    std::vector<std::uint32_t> m_root; ///< by vertex, the first vertex of its connected part
    std::vector<std::uint32_t> m_blockStart; ///< members of block k run from m_blockStart[k] to m_blockStart[k + 1]
    std::vector<std::uint32_t> m_members;
};

} // namespace corvantia
