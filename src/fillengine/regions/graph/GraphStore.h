#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace corvantia {

class CEdge;
class CGraphRegion;
struct CVertex;

/// Ends the life of a graph element without giving back its memory, which belongs to the store it was made in.
struct DestroyGraphElement {
    template <class T> void operator()(T* element) const { std::destroy_at(element); }
};

/// The handle by which a graph owns one of its elements: the element dies with it, its room stays in its store.
template <class T> using GraphElementPtr = std::unique_ptr<T, DestroyGraphElement>;

/// Room for the elements of one kind, in blocks: elements made one after the other lie side by side, so that a
/// walk over a graph's vertices or edges in the order they were made reads memory in order, and every element
/// keeps its address for as long as the store lives.
template <class T> class ElementBlocks {
public:
    ElementBlocks() = default;
    ElementBlocks(const ElementBlocks&) = delete;
    ElementBlocks& operator=(const ElementBlocks&) = delete;

    template <class... Args> GraphElementPtr<T> Make(Args&&... args)
    {
        if (m_used == m_capacity)
            Grow();
        Slot& slot = m_blocks.back()[m_used - m_blockStart];
        T* element = ::new (static_cast<void*>(slot.bytes)) T(std::forward<Args>(args)...);
        ++m_used;
        return GraphElementPtr<T>(element);
    }

private:
    /// A small graph takes little room; each further block is twice the last, up to a size at which a large
    /// graph needs few of them and leaves little of its last one unused.
    static constexpr std::size_t kFirstBlock = 8;
    static constexpr std::size_t kLargestBlockBytes = 64 * 1024;
    static constexpr std::size_t kLargestBlock = std::max(kFirstBlock, kLargestBlockBytes / sizeof(T));
    struct Slot {
        alignas(T) std::byte bytes[sizeof(T)];
    };

    void Grow()
    {
        const std::size_t size = m_blocks.empty() ? kFirstBlock : std::min(2 * m_lastBlockSize, kLargestBlock);
        m_blocks.push_back(std::make_unique_for_overwrite<Slot[]>(size));
        m_blockStart = m_used;
        m_lastBlockSize = size;
        m_capacity += size;
    }

    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;
    std::size_t m_blockStart = 0; ///< the number of elements made before the last block
    std::size_t m_lastBlockSize = 0;
};

/// The room of a graph's vertices, edges and regions. A graph that takes over elements of another keeps that
/// graph's store too, so that they stay where they are.
class CGraphStore {
public:
    ElementBlocks<CVertex> vertices;
    ElementBlocks<CEdge> edges;
    ElementBlocks<CGraphRegion> regions;
};

} // namespace corvantia
