#include "fillengine/regions/graph/FlatKeySet.h"

#include "fillengine/regions/graph/GraphElements.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace corvantia {
namespace {

TEST(FlatKeySet, AnswersAsAnOrderedSetThroughGrowthAndClearing)
{
    // Keys that crowd one spot of the table, keys at the ends of the range and zero, over several growths.
    std::vector<StitchEdgeKey> keys{
        0, -1, 1, std::numeric_limits<StitchEdgeKey>::min(), std::numeric_limits<StitchEdgeKey>::max()};
    for (StitchEdgeKey k = 0; k < 500; ++k)
        keys.push_back(k * 4096);
    for (StitchEdgeKey k = 0; k < 500; ++k)
        keys.push_back(k * 7 - 1000);

    FlatKeySet<StitchEdgeKey> set;
    for (int round = 0; round < 2; ++round) {
        std::set<StitchEdgeKey> expected;
        for (std::size_t i = 0; i < 2 * keys.size(); ++i) {
            // Every key goes in twice, the second time after all the others.
            const StitchEdgeKey key = keys[(i * 37) % keys.size()];
            EXPECT_EQ(set.Insert(key), expected.insert(key).second) << key;
        }
        for (const StitchEdgeKey key : keys)
            EXPECT_TRUE(set.Contains(key)) << key;
        EXPECT_FALSE(set.Contains(3));
        EXPECT_EQ(set.Size(), expected.size());
        set.Clear();
        EXPECT_EQ(set.Size(), 0u);
        EXPECT_FALSE(set.Contains(0));
        EXPECT_FALSE(set.Contains(keys.back()));
    }
}

TEST(FlatKeySet, TellsPointersApart)
{
    std::vector<CVertex> vertices(300);
    FlatKeySet<const CVertex*> set;
    EXPECT_FALSE(set.Contains(nullptr));
    for (std::size_t i = 0; i < vertices.size(); i += 2)
        EXPECT_TRUE(set.Insert(&vertices[i]));
    EXPECT_TRUE(set.Insert(nullptr));
    EXPECT_FALSE(set.Insert(nullptr));
    for (std::size_t i = 0; i < vertices.size(); ++i)
        EXPECT_EQ(set.Contains(&vertices[i]), i % 2 == 0) << i;
}

} // namespace
} // namespace corvantia
