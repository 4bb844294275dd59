/*
 * Tests a Fibonacci heap that links nodes owned by the caller instead of storing values. A node
 * carries its own key and comparison, and it is detached before insertion and again after
 * ExtractMin or Clear. The tests follow nodes through insertion, key decreases, extraction and
 * reuse, and compare the order in which they come out with a sorted list of keys.
 */
#include "geometry/heap/FibHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace corvantia;

namespace {

// Assign copies the key but not the id, so a temporary passed to DecreaseKey changes a node's
// priority without changing its identity. The casts hold only because the heaps here contain
// nothing but KeyNode objects.
struct KeyNode : CFibHeapNode {
    explicit KeyNode(double k = 0, int i = 0) : key(k), id(i) { }
    void Assign(const CFibHeapNode& other) override { key = static_cast<const KeyNode&>(other).key; }
    bool IsEqual(const CFibHeapNode& other) const override { return key == static_cast<const KeyNode&>(other).key; }
    bool IsLess(const CFibHeapNode& other) const override { return key < static_cast<const KeyNode&>(other).key; }
    double key;
    int id;
};

// Empties the heap and returns the keys in extraction order, checking on the way that each node
// has let go of its links and children.
std::vector<double> Drain(CFibHeap& heap)
{
    std::vector<double> keys;
    while (CFibHeapNode* node = heap.ExtractMin()) {
        EXPECT_TRUE(node->IsDetached());
        EXPECT_EQ(node->Degree(), 0);
        keys.push_back(static_cast<KeyNode*>(node)->key);
    }
    EXPECT_EQ(heap.NodeCount(), 0);
    return keys;
}

} // namespace

TEST(FibHeap, EmptyAndSingle)
{
    CFibHeap heap;
    EXPECT_EQ(heap.ExtractMin(), nullptr);
    // A null node is ignored and not counted.
    heap.Insert(nullptr);
    EXPECT_EQ(heap.NodeCount(), 0);
    KeyNode only(3);
    heap.Insert(&only);
    EXPECT_EQ(heap.ExtractMin(), &only);
    EXPECT_EQ(heap.Min(), nullptr);
    EXPECT_TRUE(heap.IsEmpty());
}

TEST(FibHeap, CopiesOfNodesStartDetached)
{
    CFibHeap heap;
    KeyNode a(2), b(1);
    heap.Insert(&a);
    heap.Insert(&b);
    heap.ExtractMin();
    // a is still in the heap here. The copy takes the key but not the links, otherwise it would
    // appear to belong to a heap that does not know it.
    const KeyNode copy = a;
    EXPECT_TRUE(copy.IsDetached());
    EXPECT_EQ(copy.key, 2);
    std::vector<KeyNode> grown(3);
    // Growing moves the nodes to new storage, which is fine only while they are detached.
    grown.resize(100);
    EXPECT_TRUE(grown[0].IsDetached());
}

TEST(FibHeap, EqualKeysKeepTheEarlierMinimum)
{
    CFibHeap heap;
    KeyNode first(1, 1), second(1, 2), later(2, 3);
    heap.Insert(&first);
    heap.Insert(&later);
    // A tie with the current minimum must not replace it.
    heap.Insert(&second);
    EXPECT_EQ(heap.Min(), &first);
}

TEST(FibHeap, DecreaseKeyRefusesLargerKeys)
{
    CFibHeap heap;
    KeyNode a(5), b(7);
    heap.Insert(&a);
    heap.Insert(&b);
    // An equal key is accepted and changes nothing; a larger one returns -1 and leaves the key at
    // 7.
    EXPECT_EQ(heap.DecreaseKey(&b, KeyNode(7)), 0);
    EXPECT_EQ(heap.DecreaseKey(&b, KeyNode(8)), -1);
    EXPECT_EQ(b.key, 7);
    EXPECT_EQ(heap.DecreaseKey(nullptr, KeyNode(1)), -1);
    EXPECT_EQ(heap.DecreaseKey(&b, KeyNode(1)), 0);
    EXPECT_EQ(heap.Min(), &b);
}

TEST(FibHeap, ExtractsInOrderAfterManyCascadingCuts)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> keys(0.0, 1000.0);
    for (int round = 0; round < 20; ++round) {
        std::vector<KeyNode> nodes(500);
        CFibHeap heap;
        for (KeyNode& node : nodes) {
            node.key = keys(random);
            heap.Insert(&node);
        }
        // Extract a few to build deep trees, then decrease keys all over so marked nodes get cut repeatedly.
        std::vector<double> out;
        for (int i = 0; i < 50; ++i)
            out.push_back(static_cast<KeyNode*>(heap.ExtractMin())->key);
        EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
        std::vector<KeyNode*> inside;
        // Being detached tells the 50 extracted nodes from the 450 still linked.
        for (KeyNode& node : nodes) {
            if (!node.IsDetached())
                inside.push_back(&node);
        }
        ASSERT_EQ(inside.size(), 450u);
        for (int i = 0; i < 2000; ++i) {
            KeyNode* node = inside[random() % inside.size()];
            // Lowers the key by less than 50, never raising it, so DecreaseKey has to accept it;
            // keys may become negative.
            const double lower = node->key - keys(random) * 0.05;
            ASSERT_EQ(heap.DecreaseKey(node, KeyNode(lower)), 0);
            if (i % 100 == 0)
                static_cast<KeyNode*>(heap.ExtractMin())->key = 1e9; // gone from the heap
            // Extracted nodes are dropped at once, so the next round cannot decrease a node that
            // has left the heap. The 20 extractions leave 430 nodes.
            inside.erase(
                std::remove_if(inside.begin(), inside.end(), [](KeyNode* n) { return n->IsDetached(); }), inside.end());
        }
        std::vector<double> expected;
        for (KeyNode* node : inside)
            expected.push_back(node->key);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heap.NodeCount(), static_cast<int>(expected.size()));
        EXPECT_EQ(Drain(heap), expected);
    }
}

TEST(FibHeap, ClearDetachesEveryNodeSoTheyCanBeUsedAgain)
{
    std::vector<KeyNode> nodes(300);
    CFibHeap heap;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // 7919 and 1000 share no factor, so the 300 keys are distinct but scattered: 0, 919, 838
        // and so on.
        nodes[i].key = static_cast<double>((i * 7919) % 1000);
        heap.Insert(&nodes[i]);
    }
    for (int i = 0; i < 20; ++i)
        heap.ExtractMin(); // links the rest into trees
    for (std::size_t i = 0; i < nodes.size(); i += 3)
        if (!nodes[i].IsDetached())
            heap.DecreaseKey(&nodes[i], KeyNode(nodes[i].key - 500.0)); // marks and cuts
    heap.Clear();
    EXPECT_TRUE(heap.IsEmpty());
    EXPECT_EQ(heap.Min(), nullptr);
    // Leftover children or marks would upset the trees built when the same nodes are inserted
    // again.
    for (const KeyNode& node : nodes) {
        EXPECT_TRUE(node.IsDetached());
        EXPECT_EQ(node.Degree(), 0);
        EXPECT_FALSE(node.IsMarked());
    }
    std::vector<double> expected;
    // Expected keys are read from the nodes, since some were lowered before Clear.
    for (KeyNode& node : nodes) {
        heap.Insert(&node);
        expected.push_back(node.key);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Drain(heap), expected);
}
