#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace corvantia {

/// The forest that joins the vertices of wrong parity while they are paired, by vertex index. Link k has the
/// halves 2k and 2k + 1, one at each of its ends; the halves at a vertex are chained in the order the links were
/// made, so the forest is walked in that order without a list of its own for each vertex. Once doubled, a walk
/// takes every link twice: each vertex's links in their order, then each again in the same order.
class CPairingForest {
public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    /// Takes room for the vertices of a graph, with no link.
    void Reset(std::size_t vertexCount)
    {
        m_firstAt.assign(vertexCount, kNone);
        m_lastAt.assign(vertexCount, kNone);
        ForgetLinks();
    }

    /// Takes room for as many links.
    void Reserve(std::size_t links)
    {
        m_end.reserve(2 * links);
        m_next.reserve(2 * links);
        m_takenOnce.reserve(links);
        m_takenTwice.reserve(links);
    }

    /// Forgets every link; only the given vertices may hold any.
    template <class Indices> void Clear(const Indices& vertices)
    {
        for (const std::uint32_t v : vertices)
            m_firstAt[v] = m_lastAt[v] = kNone;
        ForgetLinks();
    }

    void Join(std::uint32_t a, std::uint32_t b)
    {
        const auto half = static_cast<std::uint32_t>(m_end.size());
        m_end.push_back(a);
        m_end.push_back(b);
        m_next.push_back(kNone);
        m_next.push_back(kNone);
        m_takenOnce.push_back(0);
        m_takenTwice.push_back(0);
        Chain(a, half);
        Chain(b, half + 1);
    }

    bool Joins(std::uint32_t a, std::uint32_t b) const
    {
        for (std::uint32_t h = FirstHalf(a); h != kNone; h = NextHalf(h))
            if (FarEnd(h) == b)
                return true;
        return false;
    }

    /// From here on walks take every link twice.
    void Double() { m_doubled = true; }

    /// The first half at the vertex, and the one after a half at the same vertex; kNone past the last.
    std::uint32_t FirstHalf(std::uint32_t vertex) const { return m_firstAt[vertex]; }
    std::uint32_t NextHalf(std::uint32_t half) const { return m_next[half]; }
    /// The vertex at the far end of a half's link.
    std::uint32_t FarEnd(std::uint32_t half) const { return m_end[half ^ 1u]; }

    /// Takes the first link at the vertex that the walk numbered `walk` has not taken as often as it may, and
    /// answers its far end; kNone when every link there is taken.
    std::uint32_t TakeLink(std::uint32_t vertex, int walk)
    {
        if (const std::uint32_t far = Take(vertex, walk, m_takenOnce); far != kNone)
            return far;
        return m_doubled ? Take(vertex, walk, m_takenTwice) : kNone;
    }

private:
    void Chain(std::uint32_t vertex, std::uint32_t half)
    {
        if (m_lastAt[vertex] == kNone)
            m_firstAt[vertex] = half;
        else
            m_next[m_lastAt[vertex]] = half;
        m_lastAt[vertex] = half;
    }

    std::uint32_t Take(std::uint32_t vertex, int walk, std::vector<int>& taken)
    {
        for (std::uint32_t h = FirstHalf(vertex); h != kNone; h = NextHalf(h))
            if (taken[h / 2] != walk) {
                taken[h / 2] = walk;
                return FarEnd(h);
            }
        return kNone;
    }

    void ForgetLinks()
    {
        m_end.clear();
        m_next.clear();
        m_takenOnce.clear();
        m_takenTwice.clear();
        m_doubled = false;
    }

    std::vector<std::uint32_t> m_firstAt; ///< by vertex
    std::vector<std::uint32_t> m_lastAt; ///< by vertex
    std::vector<std::uint32_t> m_end; ///< by half, the vertex it lies at
    std::vector<std::uint32_t> m_next; ///< by half
    std::vector<int> m_takenOnce; ///< by link, the last walk that took it
    std::vector<int> m_takenTwice; ///< by link, the last walk that took it a second time
    bool m_doubled = false;
};

} // namespace corvantia
