#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace corvantia {

/// The edges of a graph as each of its vertices sees them, in compressed rows: the arcs of vertex v, the vertex at
/// each edge's far end with the edge's weight, run from start[v] to start[v + 1], in the order the vertex lists its
/// edges. One arc fills half a cache line, so a search reads an arc's end and weight together.
struct CGraphArcs {
    struct Arc {
        std::uint32_t far = 0;
        double weight = 0.0;
    };

    std::vector<std::uint32_t> start{0};
    std::vector<Arc> arcs;

    void Clear()
    {
        start.assign(1, 0);
        arcs.clear();
    }
    void Add(std::size_t far, double weight) { arcs.push_back({static_cast<std::uint32_t>(far), weight}); }
    /// Closes the arcs of the vertex being listed; the next arcs belong to the next vertex.
    void EndVertex() { start.push_back(static_cast<std::uint32_t>(arcs.size())); }

    std::size_t VertexCount() const { return start.size() - 1; }
    std::span<const Arc> Of(std::size_t vertex) const
    {
        return {arcs.data() + start[vertex], arcs.data() + start[vertex + 1]};
    }
};

} // namespace corvantia
