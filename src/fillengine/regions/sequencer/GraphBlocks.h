#pragma once

#include <cstddef>
#include <vector>

namespace corvantia {

/// The blocks of a graph, its largest pieces that no single vertex disconnects, and the tree they form with the
/// vertices: a vertex hangs under the block that reached it first, and a block under the vertex it was reached
/// from. Every simple path between two vertices stays inside the blocks on the tree's way between them, so a
/// search for the shortest path between two vertices may leave every other block out.
class CGraphBlocks {
public:
    /// Takes the graph in compressed rows: the neighbours of vertex v are far[start[v]] up to far[start[v + 1]].
    void Build(const std::vector<std::size_t>& start, const std::vector<std::size_t>& far);

    /// Answers how many vertices the blocks on the way from a to b hold, a vertex of several of them once for each,
    /// and gives each of them `stamp` when they are no more than `mostVertices`; -1 when no path joins a and b.
    long MarkWay(std::size_t a, std::size_t b, int stamp, std::vector<int>& vertexStamps,
        std::size_t mostVertices = static_cast<std::size_t>(-1)) const;

    std::size_t BlockCount() const { return m_blockStart.empty() ? 0 : m_blockStart.size() - 1; }

private:
    /// The tree's nodes: vertices first, then blocks.
    std::size_t NodeOfBlock(std::size_t block) const { return m_vertexCount + block; }
    void AddBlock(std::size_t head, std::vector<std::size_t>& stack, std::size_t last);
    /// Tells `visit(block)` of every block on the way from a to b; false when no path joins them.
    template <class Visit> bool VisitWay(std::size_t a, std::size_t b, Visit visit) const;

    std::size_t m_vertexCount = 0;
    std::vector<std::size_t> m_parent; ///< by node; a root is its own parent
    std::vector<std::size_t> m_depth; ///< by node
    std::vector<std::size_t> m_root; ///< by vertex, the first vertex of its connected part
    std::vector<std::size_t> m_blockStart; ///< members of block k run from m_blockStart[k] to m_blockStart[k + 1]
    std::vector<std::size_t> m_members;
};

} // namespace corvantia
