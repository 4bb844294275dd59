#include "fillengine/regions/sequencer/GraphBlocks.h"

#include <algorithm>
#include <limits>

namespace corvantia {

namespace {

constexpr std::size_t kUnvisited = std::numeric_limits<std::size_t>::max();

} // namespace

void CGraphBlocks::Build(const std::vector<std::size_t>& start, const std::vector<std::size_t>& far)
{
    // Depth first from each unvisited vertex, keeping the vertices in visiting order on a stack: when a child's
    // subtree reaches no higher than its parent, the child's part of the stack and the parent are one block.
    m_vertexCount = start.empty() ? 0 : start.size() - 1;
    m_blockStart.assign(1, 0);
    m_members.clear();
    m_parent.resize(m_vertexCount);
    m_root.resize(m_vertexCount);
    for (std::size_t v = 0; v < m_vertexCount; ++v)
        m_parent[v] = v;
    std::vector<std::size_t> order(m_vertexCount, kUnvisited);
    std::vector<std::size_t> low(m_vertexCount, 0);
    struct Frame {
        std::size_t vertex;
        std::size_t next;
        std::size_t parent;
    };
    std::vector<Frame> frames;
    std::vector<std::size_t> stack;
    std::size_t visited = 0;
    for (std::size_t root = 0; root < m_vertexCount; ++root) {
        if (order[root] != kUnvisited)
            continue;
        order[root] = low[root] = visited++;
        m_root[root] = root;
        frames.push_back({root, start[root], kUnvisited});
        stack.push_back(root);
        while (!frames.empty()) {
            const std::size_t top = frames.size() - 1;
            const std::size_t v = frames[top].vertex;
            if (frames[top].next < start[v + 1]) {
                const std::size_t u = far[frames[top].next++];
                if (u == frames[top].parent || u == v)
                    continue;
                if (order[u] == kUnvisited) {
                    order[u] = low[u] = visited++;
                    m_root[u] = root;
                    stack.push_back(u);
                    frames.push_back({u, start[u], v});
                } else {
                    low[v] = std::min(low[v], order[u]);
                }
                continue;
            }
            frames.pop_back();
            if (frames.empty())
                break;
            const std::size_t parent = frames.back().vertex;
            low[parent] = std::min(low[parent], low[v]);
            if (low[v] >= order[parent])
                AddBlock(parent, stack, v);
        }
        stack.clear();
    }

    // Depths: a block's head lies in a block made later, or is a root.
    m_parent.resize(m_vertexCount + BlockCount());
    m_depth.assign(m_parent.size(), 0);
    for (std::size_t block = BlockCount(); block-- > 0;) {
        const std::size_t node = NodeOfBlock(block);
        m_depth[node] = m_depth[m_parent[node]] + 1;
        for (std::size_t k = m_blockStart[block]; k < m_blockStart[block + 1]; ++k)
            if (m_members[k] != m_parent[node])
                m_depth[m_members[k]] = m_depth[node] + 1;
    }
}

void CGraphBlocks::AddBlock(std::size_t head, std::vector<std::size_t>& stack, std::size_t last)
{
    const std::size_t node = NodeOfBlock(BlockCount());
    m_parent.push_back(head);
    m_members.push_back(head);
    std::size_t member = kUnvisited;
    while (member != last) {
        member = stack.back();
        stack.pop_back();
        m_members.push_back(member);
        m_parent[member] = node;
    }
    m_blockStart.push_back(m_members.size());
}

template <class Visit> bool CGraphBlocks::VisitWay(std::size_t a, std::size_t b, Visit visit) const
{
    if (m_root[a] != m_root[b])
        return false;
    const auto step = [&](std::size_t& node) {
        if (node >= m_vertexCount)
            visit(node - m_vertexCount);
        node = m_parent[node];
    };
    std::size_t x = a;
    std::size_t y = b;
    while (m_depth[x] > m_depth[y])
        step(x);
    while (m_depth[y] > m_depth[x])
        step(y);
    while (x != y) {
        step(x);
        step(y);
    }
    if (x >= m_vertexCount)
        visit(x - m_vertexCount);
    return true;
}

long CGraphBlocks::MarkWay(
    std::size_t a, std::size_t b, int stamp, std::vector<int>& vertexStamps, std::size_t mostVertices) const
{
    std::size_t count = 0;
    if (!VisitWay(a, b, [&](std::size_t block) { count += m_blockStart[block + 1] - m_blockStart[block]; }))
        return -1;
    if (count <= mostVertices)
        VisitWay(a, b, [&](std::size_t block) {
            for (std::size_t k = m_blockStart[block]; k < m_blockStart[block + 1]; ++k)
                vertexStamps[m_members[k]] = stamp;
        });
    return static_cast<long>(count);
}

} // namespace corvantia
