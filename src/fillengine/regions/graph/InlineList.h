#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>

namespace corvantia {

/// A list of pointers in the order they were added that holds the first `InPlace` of them in itself, with no
/// allocation of its own; a list that grows past them keeps them all on the heap. The graph's elements hold their
/// neighbours so: nearly every vertex meets at most four edges, and nearly every region has at most two
/// neighbours across each end and few rows. The pointers are not owned.
template <class T, std::uint32_t InPlace> class InlineList {
    static_assert(std::is_pointer_v<T> && InPlace > 0);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = T const*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    InlineList() = default;
    InlineList(std::initializer_list<T> items) { Append(items.begin(), items.end()); }
    InlineList(const InlineList& other) { Append(other.begin(), other.end()); }
    InlineList(InlineList&& other) noexcept { Take(other); }
    InlineList& operator=(const InlineList& other)
    {
        if (this != &other) {
            clear();
            Append(other.begin(), other.end());
        }
        return *this;
    }
    InlineList& operator=(InlineList&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_size = 0;
            m_capacity = InPlace;
            Take(other);
        }
        return *this;
    }
    InlineList& operator=(std::initializer_list<T> items)
    {
        clear();
        Append(items.begin(), items.end());
        return *this;
    }
    ~InlineList() { Release(); }

    iterator begin() { return Data(); }
    iterator end() { return Data() + m_size; }
    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + m_size; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](std::size_t i) { return Data()[i]; }
    T operator[](std::size_t i) const { return Data()[i]; }
    T front() const { return Data()[0]; }
    T back() const { return Data()[m_size - 1]; }

    void push_back(T item)
    {
        if (m_size == m_capacity)
            Grow();
        Data()[m_size++] = item;
    }
    /// Puts the item in before `at`; the items from there on move down one place.
    iterator insert(const_iterator at, T item)
    {
        const std::size_t place = static_cast<std::size_t>(at - begin());
        push_back(item);
        std::rotate(begin() + place, end() - 1, end());
        return begin() + place;
    }
    /// Takes out the item at `at`; the items after it move up one place.
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    /// Takes out the items from `first` up to `last`; the items after them move up.
    iterator erase(const_iterator first, const_iterator last)
    {
        const iterator place = begin() + (first - begin());
        const iterator rest = begin() + (last - begin());
        std::move(rest, end(), place);
        m_size -= static_cast<std::uint32_t>(rest - place);
        return place;
    }
    /// Empties the list; room taken on the heap stays for the items added next.
    void clear() { m_size = 0; }

    friend bool operator==(const InlineList& a, const InlineList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool OnHeap() const { return m_capacity > InPlace; }
    T* Data() { return OnHeap() ? m_heap : m_inPlace; }
    T const* Data() const { return OnHeap() ? m_heap : m_inPlace; }
    template <class It> void Append(It first, It last)
    {
        for (; first != last; ++first)
            push_back(*first);
    }
    /// Takes over the items of another list, which is left empty.
    void Take(InlineList& other)
    {
        if (other.OnHeap()) {
            m_heap = other.m_heap;
            m_capacity = other.m_capacity;
            m_size = other.m_size;
            other.m_capacity = InPlace;
        } else {
            Append(other.begin(), other.end());
        }
        other.m_size = 0;
    }
    void Grow()
    {
        const std::uint32_t capacity = 2 * m_capacity;
        T* heap = new T[capacity];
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
    std::uint32_t m_capacity = InPlace;
    union {
        T m_inPlace[InPlace];
        T* m_heap;
    };
};

class CEdge;
class CGraphRegion;

/// The edges that meet at a vertex.
using IncidentEdges = InlineList<CEdge*, 4>;
/// The regions across one end of a region.
using NeighbourRegions = InlineList<CGraphRegion*, 2>;
/// The row edges of a region.
using RegionRows = InlineList<CEdge*, 1>;

} // namespace corvantia
