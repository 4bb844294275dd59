#pragma once

#include <cstdint>

namespace corvantia {

/// A node of a CFibHeap. Users derive a node class that carries the key and a payload and override the
/// comparisons; the heap never looks at a key itself. A base node carries no key: all base nodes compare equal.
class CFibHeapNode {
public:
    CFibHeapNode() = default;
    /// The heap's links belong to the node's place in a heap, not to its value: a copy starts detached, and an
    /// assignment keeps the links of the node assigned to.
    CFibHeapNode(const CFibHeapNode&) { }
    CFibHeapNode& operator=(const CFibHeapNode&) { return *this; }
    virtual ~CFibHeapNode() = default;

    /// Copies the other node's key into this one.
    virtual void Assign(const CFibHeapNode& other) { }
    virtual bool IsEqual(const CFibHeapNode& other) const { return true; }
    virtual bool IsLess(const CFibHeapNode& other) const { return false; }

    CFibHeapNode* Parent() const { return m_parent; }
    CFibHeapNode* Child() const { return m_child; }
    int Degree() const { return m_degree; }
    bool IsMarked() const { return m_mark != 0; }
    /// True when the node belongs to no ring: constructed, or extracted again.
    bool IsDetached() const { return !m_left && !m_right && !m_parent && !m_child; }

private:
    friend class CFibHeap;

    CFibHeapNode* m_left = nullptr;
    CFibHeapNode* m_right = nullptr;
    CFibHeapNode* m_parent = nullptr;
    CFibHeapNode* m_child = nullptr;
    std::int16_t m_degree = 0;
    std::int16_t m_mark = 0;
};

/// Min-priority queue after Fredman and Tarjan: constant amortised insert and decrease-key, logarithmic
/// extract-minimum. The heap links nodes that its users own (usually embedded in their own records); it never
/// allocates or frees one, and a heap destroyed while it still holds nodes leaves them alone.
/// Among equal keys the earlier minimum stays the minimum.
class CFibHeap {
public:
    CFibHeap() = default;
    CFibHeap(const CFibHeap&) = delete;
    CFibHeap& operator=(const CFibHeap&) = delete;
    virtual ~CFibHeap() = default;

    /// Adds a node in its detached state; null is ignored.
    void Insert(CFibHeapNode* node);
    /// Removes the minimum and answers it detached, or null when the heap is empty.
    CFibHeapNode* ExtractMin();
    /// Gives the node the key of `key`. Answers 0, or -1 (nothing changed) for a null node or a larger key.
    int DecreaseKey(CFibHeapNode* node, const CFibHeapNode& key);
    /// Empties the heap, leaving every node it held detached, in time proportional to the nodes it held.
    void Clear();

    CFibHeapNode* Min() const { return m_min; }
    int NodeCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

private:
    /// Splices the ring that `ring` belongs to into the root ring.
    void UnionRing(CFibHeapNode* ring);
    void Consolidate();
    /// Takes the node out of its ring or chain, joining the neighbours that exist.
    static void Unhook(CFibHeapNode* node);
    static void Link(CFibHeapNode* y, CFibHeapNode* x);
    void AddToRootList(CFibHeapNode* node);
    void Cut(CFibHeapNode* x, CFibHeapNode* parent);
    void CascadingCut(CFibHeapNode* node);

    CFibHeapNode* m_min = nullptr;
    int m_count = 0;
};

} // namespace corvantia
