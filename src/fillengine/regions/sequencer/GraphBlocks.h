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

    /// Tells `mark(vertex)` of every vertex of the blocks on the way from a to b, a vertex of several of them once
    /// for each, and answers how many that is; -1 when no path joins a and b. Past `mostVertices` it stops, having
    /// told of some, and answers more than that.
    template <class Mark> long MarkWay(std::size_t a, std::size_t b, std::size_t mostVertices, Mark mark) const;
    /// Lays into `way` the vertices from a to b, a first, when every block on the way between them joins two
    /// vertices alone, so that the way is the one path between them; false otherwise. `fromB` is room for the
    /// climb from b.
    bool SingleWay(
        std::size_t a, std::size_t b, std::vector<std::uint32_t>& way, std::vector<std::uint32_t>& fromB) const;
    std::span<const std::uint32_t> Members(std::size_t block) const
    {
        return {m_members.data() + m_blockStart[block], m_members.data() + m_blockStart[block + 1]};
    }

    std::size_t BlockCount() const { return m_blockStart.empty() ? 0 : m_blockStart.size() - 1; }

private:
    /// The tree's nodes: vertices first, then blocks.
    std::uint32_t NodeOfBlock(std::size_t block) const { return static_cast<std::uint32_t>(m_vertexCount + block); }
    void AddBlock(std::uint32_t head, std::vector<std::uint32_t>& stack, std::uint32_t last);
    /// The vertex above a vertex on the tree, where the block between them joins the two alone; none otherwise.
    std::uint32_t AcrossSingleEdge(std::size_t vertex) const;

    /// Tells `mark` of the members of the node's block, when it is one, and answers the parent node.
    template <class Mark>
    std::size_t MarkUp(std::size_t node, std::size_t mostVertices, std::size_t& count, Mark& mark) const;

    std::size_t m_vertexCount = 0;
    std::vector<std::uint32_t> m_parent; ///< by node; a root is its own parent
    std::vector<std::uint32_t> m_depth; ///< by node
    std::vector<std::uint32_t> m_root; ///< by vertex, the first vertex of its connected part
    std::vector<std::uint32_t> m_blockStart; ///< members of block k run from m_blockStart[k] to m_blockStart[k + 1]
    std::vector<std::uint32_t> m_members;
};

template <class Mark>
std::size_t CGraphBlocks::MarkUp(std::size_t node, std::size_t mostVertices, std::size_t& count, Mark& mark) const
{
    if (node >= m_vertexCount) {
        const std::span<const std::uint32_t> members = Members(node - m_vertexCount);
        count += members.size();
        if (count <= mostVertices)
            for (const std::uint32_t member : members)
                mark(member);
    }
    return m_parent[node];
}

template <class Mark>
long CGraphBlocks::MarkWay(std::size_t a, std::size_t b, std::size_t mostVertices, Mark mark) const
{
    if (m_root[a] != m_root[b])
        return -1;
    std::size_t count = 0;
    const auto within = [&count, mostVertices] { return count <= mostVertices; };
    std::size_t x = a;
    std::size_t y = b;
    while (m_depth[x] > m_depth[y] && within())
        x = MarkUp(x, mostVertices, count, mark);
    while (m_depth[y] > m_depth[x] && within())
        y = MarkUp(y, mostVertices, count, mark);
    while (x != y && within()) {
        x = MarkUp(x, mostVertices, count, mark);
        y = MarkUp(y, mostVertices, count, mark);
    }
    if (x == y && x >= m_vertexCount && within())
        MarkUp(x, mostVertices, count, mark);
    return static_cast<long>(count);
}

} // namespace corvantia
