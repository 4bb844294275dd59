/*
 * Splits a graph into blocks with a depth-first search on an explicit stack and links blocks and
 * vertices into a tree that path queries climb. Build has to run before any query; it closes each
 * block through AddBlock and then derives the depths. Node numbers below the vertex count are
 * vertices and the rest are blocks, so parents alternate between the two kinds up to a root
 * vertex. SingleWay climbs from both ends through AcrossSingleEdge until the climbs meet.
 */
#include "fillengine/regions/sequencer/GraphBlocks.h"

#include <algorithm>
#include <limits>

namespace corvantia {

namespace {

// Also stands for "none": the parent in a root's frame, or the answer when there is no single edge
// to cross.
constexpr std::uint32_t kUnvisited = std::numeric_limits<std::uint32_t>::max();

} // namespace

void CGraphBlocks::Build(const CGraphArcs& graph)
{
    // Depth first from each unvisited vertex, keeping the vertices in visiting order on a stack: when a child's
    // subtree reaches no higher than its parent, the child's part of the stack and the parent are one block.
    m_vertexCount = graph.VertexCount();
    m_blockStart.assign(1, 0);
    m_members.clear();
    // Cut to the vertices alone, so that each push_back in AddBlock lands at the index NodeOfBlock
    // gives.
    m_parent.resize(m_vertexCount);
    m_root.resize(m_vertexCount);
    for (std::size_t v = 0; v < m_vertexCount; ++v)
        m_parent[v] = static_cast<std::uint32_t>(v);
    std::vector<std::uint32_t> order(m_vertexCount, kUnvisited);
    // The earliest visiting number that a vertex's subtree reaches.
    std::vector<std::uint32_t> low(m_vertexCount, 0);
    struct Frame {
        std::uint32_t vertex;
        std::uint32_t next;
        std::uint32_t parent;
    };
    std::vector<Frame> frames;
    std::vector<std::uint32_t> stack;
    std::uint32_t visited = 0;
    for (std::uint32_t root = 0; root < m_vertexCount; ++root) {
        if (order[root] != kUnvisited)
            continue;
        order[root] = low[root] = visited++;
        m_root[root] = root;
        frames.push_back({root, graph.start[root], kUnvisited});
        stack.push_back(root);
        while (!frames.empty()) {
            // Pushing a frame below may invalidate this reference, hence the copy in v and no use
            // of top afterwards.
            Frame& top = frames.back();
            const std::uint32_t v = top.vertex;
            if (top.next < graph.start[v + 1]) {
                const std::uint32_t u = graph.arcs[top.next++].far;
                if (u == top.parent || u == v)
                    continue;
                if (order[u] == kUnvisited) {
                    order[u] = low[u] = visited++;
                    m_root[u] = root;
                    stack.push_back(u);
                    frames.push_back({u, graph.start[u], v});
                } else {
                    low[v] = std::min(low[v], order[u]);
                }
                continue;
            }
            frames.pop_back();
            if (frames.empty())
                break;
            const std::uint32_t parent = frames.back().vertex;
            low[parent] = std::min(low[parent], low[v]);
            // In a triangle 0, 1, 2 vertex 2 sees 0, so its low of 0 is under order 1 of its
            // parent and no block closes; vertex 1 then closes all three under 0. In a path 0-1-2
            // each edge closes its own block.
            if (low[v] >= order[parent])
                AddBlock(parent, stack, v);
        }
        stack.clear();
    }

    // Depths: a block's head lies in a block made later, or is a root.
    m_parent.resize(m_vertexCount + BlockCount());
    m_depth.assign(m_parent.size(), 0);
    for (std::size_t block = BlockCount(); block-- > 0;) {
        const std::uint32_t node = NodeOfBlock(block);
        // For the path 0-1-2 the block of 0 and 1 gets depth 1, vertex 1 depth 2, the other block
        // 3 and vertex 2 depth 4.
        m_depth[node] = m_depth[m_parent[node]] + 1;
        for (const std::uint32_t member : Members(block))
            if (member != m_parent[node])
                m_depth[member] = m_depth[node] + 1;
    }
}

std::uint32_t CGraphBlocks::AcrossSingleEdge(std::size_t vertex) const
{
    const std::size_t block = m_parent[vertex];
    // A root is its own parent, so its value is below the vertex count and there is nothing to
    // cross.
    if (block < m_vertexCount || m_blockStart[block - m_vertexCount + 1] - m_blockStart[block - m_vertexCount] != 2)
        return kUnvisited;
    return m_parent[block];
}

bool CGraphBlocks::SingleWay(
    std::size_t a, std::size_t b, std::vector<std::uint32_t>& way, std::vector<std::uint32_t>& fromB) const
{
    way.clear();
    way.push_back(static_cast<std::uint32_t>(a));
    fromB.clear();
    fromB.push_back(static_cast<std::uint32_t>(b));
    if (m_root[a] != m_root[b])
        return false;
    // Each climb passes a vertex's block to the vertex above it, where the block joins the two alone.
    std::uint32_t x = way.back();
    std::uint32_t y = fromB.back();
    while (x != y) {
        // Both choices are made before either side moves. Otherwise x could climb onto y and y
        // would then climb past the meeting point.
        const bool climbA = m_depth[x] >= m_depth[y];
        const bool climbB = m_depth[y] >= m_depth[x];
        if (climbA) {
            x = AcrossSingleEdge(x);
            if (x == kUnvisited)
                return false;
            way.push_back(x);
        }
        if (climbB) {
            y = AcrossSingleEdge(y);
            if (y == kUnvisited)
                return false;
            // With leaves 1 and 2 around root 0, way holds 1, 0 and fromB holds 2, 0; the shared 0
            // is skipped when fromB is appended backwards, giving 1, 0, 2.
            fromB.push_back(y);
        }
    }
    // Both climbs end at the vertex where the two sides meet.
    way.insert(way.end(), fromB.rbegin() + 1, fromB.rend());
    return true;
}

void CGraphBlocks::AddBlock(std::uint32_t head, std::vector<std::uint32_t>& stack, std::uint32_t last)
{
    const std::uint32_t node = NodeOfBlock(BlockCount());
    m_parent.push_back(head);
    // The head is listed as a member but stays on the stack with its parent unchanged, since it
    // may head further blocks and belongs under the block above it.
    m_members.push_back(head);
    std::uint32_t member = kUnvisited;
    while (member != last) {
        member = stack.back();
        stack.pop_back();
        m_members.push_back(member);
        m_parent[member] = node;
    }
    m_blockStart.push_back(static_cast<std::uint32_t>(m_members.size()));
}

} // namespace corvantia
