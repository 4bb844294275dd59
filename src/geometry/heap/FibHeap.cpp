#include "geometry/heap/FibHeap.h"

#include <array>
#include <utility>
#include <vector>

namespace corvantia {

namespace {

/// A root of degree d heads at least Fib(d + 2) nodes, so 64 degrees cover any count an int can hold.
constexpr int kDegreeSlots = 64;

} // namespace

void CFibHeap::Insert(CFibHeapNode* node)
{
    if (!node)
        return;
    if (!m_min) {
        node->m_left = node->m_right = node;
        m_min = node;
    } else {
        node->m_right = m_min->m_right;
        node->m_left = m_min;
        m_min->m_right->m_left = node;
        m_min->m_right = node;
        if (node->IsLess(*m_min))
            m_min = node;
    }
    ++m_count;
    node->m_parent = nullptr;
}

CFibHeapNode* CFibHeap::ExtractMin()
{
    CFibHeapNode* const z = m_min;
    if (!z)
        return nullptr;
    const bool onlyRoot = z->m_right == z;
    if (onlyRoot) {
        m_min = nullptr;
    } else {
        z->m_left->m_right = z->m_right;
        z->m_right->m_left = z->m_left;
        m_min = z->m_right;
    }
    z->m_left = z->m_right = nullptr;
    --m_count;
    z->m_mark = 0;
    z->m_degree = 0;

    if (CFibHeapNode* child = z->m_child) {
        CFibHeapNode* c = child;
        do {
            c->m_parent = nullptr;
            c = c->m_right;
        } while (c != child);
        if (m_min)
            UnionRing(child);
        else
            m_min = child;
    }
    z->m_child = nullptr;
    z->m_parent = nullptr;
    if (m_min)
        Consolidate();
    return z;
}

void CFibHeap::UnionRing(CFibHeapNode* ring)
{
    CFibHeapNode* const ringLast = ring->m_left;
    CFibHeapNode* const minRight = m_min->m_right;
    m_min->m_right = ring;
    ring->m_left = m_min;
    ringLast->m_right = minRight;
    minRight->m_left = ringLast;
    if (ring->IsLess(*m_min))
        m_min = ring;
}

void CFibHeap::Consolidate()
{
    // Slots above the highest degree met so far are never read, so only those up to it are cleared.
    std::array<CFibHeapNode*, kDegreeSlots> byDegree;
    int top = -1;
    auto slot = [&byDegree, &top](int degree) -> CFibHeapNode*& {
        while (top < degree)
            byDegree[static_cast<std::size_t>(++top)] = nullptr;
        return byDegree[static_cast<std::size_t>(degree)];
    };
    m_min->m_left->m_right = nullptr;
    m_min->m_left = nullptr;
    CFibHeapNode* walk = m_min;
    while (walk) {
        CFibHeapNode* x = walk;
        CFibHeapNode* next = walk->m_right;
        int degree = x->m_degree;
        while (CFibHeapNode* y = slot(degree)) {
            if (y->IsLess(*x))
                std::swap(x, y);
            if (y == next)
                next = next->m_right;
            Link(y, x);
            slot(degree) = nullptr;
            ++degree;
        }
        slot(degree) = x;
        walk = next;
    }
    m_min = nullptr;
    for (int degree = 0; degree <= top; ++degree) {
        if (CFibHeapNode* root = byDegree[static_cast<std::size_t>(degree)])
            AddToRootList(root);
    }
}

void CFibHeap::Link(CFibHeapNode* y, CFibHeapNode* x)
{
    Unhook(y);
    y->m_left = y->m_right = y;
    y->m_parent = x;
    if (!x->m_child) {
        x->m_child = y;
    } else {
        CFibHeapNode* const child = x->m_child;
        y->m_right = child->m_right;
        y->m_left = child;
        child->m_right->m_left = y;
        child->m_right = y;
    }
    ++x->m_degree;
    y->m_mark = 0;
}

void CFibHeap::AddToRootList(CFibHeapNode* node)
{
    node->m_mark = 0;
    --m_count;
    Insert(node);
}

int CFibHeap::DecreaseKey(CFibHeapNode* node, const CFibHeapNode& key)
{
    if (!node || node->IsLess(key))
        return -1;
    node->Assign(key);
    CFibHeapNode* const parent = node->m_parent;
    if (parent && node->IsLess(*parent)) {
        Cut(node, parent);
        CascadingCut(parent);
    }
    if (m_min && node->IsLess(*m_min))
        m_min = node;
    return 0;
}

void CFibHeap::Cut(CFibHeapNode* x, CFibHeapNode* parent)
{
    if (parent->m_child == x)
        parent->m_child = x->m_right == x ? nullptr : x->m_right;
    --parent->m_degree;
    Unhook(x);
    AddToRootList(x);
}

void CFibHeap::CascadingCut(CFibHeapNode* node)
{
    while (CFibHeapNode* parent = node->m_parent) {
        if (!node->m_mark) {
            node->m_mark = 1;
            return;
        }
        Cut(node, parent);
        node = parent;
    }
}

void CFibHeap::Clear()
{
    std::vector<CFibHeapNode*> rings;
    if (m_min)
        rings.push_back(m_min);
    while (!rings.empty()) {
        CFibHeapNode* const first = rings.back();
        rings.pop_back();
        CFibHeapNode* node = first;
        do {
            CFibHeapNode* const next = node->m_right;
            if (node->m_child)
                rings.push_back(node->m_child);
            node->m_left = node->m_right = node->m_parent = node->m_child = nullptr;
            node->m_degree = 0;
            node->m_mark = 0;
            node = next;
        } while (node != first);
    }
    m_min = nullptr;
    m_count = 0;
}

void CFibHeap::Unhook(CFibHeapNode* node)
{
    if (node->m_left)
        node->m_left->m_right = node->m_right;
    if (node->m_right)
        node->m_right->m_left = node->m_left;
}

} // namespace corvantia
