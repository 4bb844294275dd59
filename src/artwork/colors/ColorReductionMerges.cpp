/*
 * Keeps the octree nodes whose children can merge in an ordered set, so that the cheapest is at
 * its front. The constructor ranks the whole tree once. For each merge the caller takes Top, calls
 * Detach while the children still exist, and calls Merged afterwards to re-rank the parent.
 */
#include "artwork/colors/ColorReductionTree.h"

#include <vector>

namespace corvantia {

using Node = CColorReduction::OctTreeStruct;

OctTreeMergeQueue::OctTreeMergeQueue(Node* root)
{
    if (!root)
        return;
    std::vector<Node*> pending = {root};
    m_places[root] = Place{nullptr, 0, 0};
    std::size_t order = 0;
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // References into an unordered_map survive a rehash, so `place` stays valid while children
        // are added below.
        Place& place = m_places[node];
        place.order = order++;
        // Pushed last to first, the children leave the stack first to last, which gives the order
        // of a preorder walk.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
            if (!*child)
                continue;
            m_places[child->get()] = Place{node, place.depth + 1, 0};
            pending.push_back(child->get());
        }
        Rank(node);
    }
}

Node* OctTreeMergeQueue::Top() const
{
    return m_queue.empty() ? nullptr : std::get<Node*>(*m_queue.begin());
}

void OctTreeMergeQueue::Detach(Node* node)
{
    std::vector<Node*> pending = {node};
    while (!pending.empty()) {
        Node* next = pending.back();
        pending.pop_back();
        Unrank(next);
        // The node's own place stays, because Merged needs its parent; the places below it go with
        // the children.
        if (next != node)
            m_places.erase(next);
        for (const auto& child : next->children)
            if (child)
                pending.push_back(child.get());
    }
}

void OctTreeMergeQueue::Merged(const Node* node)
{
    const auto place = m_places.find(node);
    if (place != m_places.end() && place->second.parent)
        Rank(place->second.parent);
}

void OctTreeMergeQueue::Rank(Node* node)
{
    Unrank(node);
    bool hasChildren = false;
    std::uint64_t counted = 0;
    for (const auto& child : node->children) {
        if (child) {
            hasChildren = true;
            counted += child->count;
        }
    }
    if (!hasChildren || counted == 0)
        return;
    const Place& place = m_places.at(node);
    // At depth 5 with 40 pixels the cost is 300000040, at depth 4 with 3 pixels 400000003.
    const std::uint64_t cost = static_cast<std::uint64_t>(kTreeDepth - place.depth) * kLevelCost + counted;
    const Entry entry{cost, place.order, node};
    m_queue.insert(entry);
    m_ranked[node] = entry;
}

void OctTreeMergeQueue::Unrank(const Node* node)
{
    const auto ranked = m_ranked.find(node);
    if (ranked == m_ranked.end())
        return;
    // The set is ordered by cost, so the entry must be erased with the cost it was inserted with,
    // not a newly computed one.
    m_queue.erase(ranked->second);
    m_ranked.erase(ranked);
}

} // namespace corvantia
