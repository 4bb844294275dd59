#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace corvantia {

class CEdge;

/// The edges that meet at a vertex, in the order they were added. Nearly every vertex of a fill graph meets at
/// most four edges, which the list holds in place, with no allocation of its own; a vertex that meets more keeps
/// its edges on the heap. The edges are not owned.
class IncidentEdges {
public:
    using value_type = CEdge*;
    using iterator = CEdge**;
    using const_iterator = CEdge* const*;

    IncidentEdges() = default;
    IncidentEdges(const IncidentEdges& other) { Append(other); }
    IncidentEdges& operator=(const IncidentEdges& other)
    {
        if (this != &other) {
            clear();
            Append(other);
        }
        return *this;
    }
    ~IncidentEdges() { Release(); }

    iterator begin() { return Data(); }
    iterator end() { return Data() + m_size; }
    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + m_size; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    CEdge*& operator[](std::size_t i) { return Data()[i]; }
    CEdge* operator[](std::size_t i) const { return Data()[i]; }
    CEdge* front() const { return Data()[0]; }
    CEdge* back() const { return Data()[m_size - 1]; }

    void push_back(CEdge* edge)
    {
        if (m_size == m_capacity)
            Grow();
        Data()[m_size++] = edge;
    }
    /// Takes out the edge at `at`; the edges after it move up one place.
    iterator erase(const_iterator at)
    {
        const iterator place = begin() + (at - begin());
        std::move(place + 1, end(), place);
        --m_size;
        return place;
    }
    /// Empties the list; room taken on the heap stays for the edges added next.
    void clear() { m_size = 0; }

private:
    static constexpr std::uint32_t kInPlace = 4;

    bool OnHeap() const { return m_capacity > kInPlace; }
    CEdge** Data() { return OnHeap() ? m_heap : m_inPlace; }
    CEdge* const* Data() const { return OnHeap() ? m_heap : m_inPlace; }
    void Append(const IncidentEdges& other)
    {
        for (CEdge* edge : other)
            push_back(edge);
    }
    void Grow()
    {
        const std::uint32_t capacity = 2 * m_capacity;
        CEdge** heap = new CEdge*[capacity];
        std::copy(begin(), end(), heap);
        Release();
        m_heap = heap;
        m_capacity = capacity;
    }
    void Release()
    {
        if (OnHeap())
            delete[] m_heap;
    }

    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = kInPlace;
    union {
        CEdge* m_inPlace[kInPlace];
        CEdge** m_heap;
    };
};

} // namespace corvantia
