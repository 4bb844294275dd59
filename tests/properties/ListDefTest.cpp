#include "properties/values/ListDef.h"
#include "properties/values/Markers.h"

#include <gtest/gtest.h>

using namespace corvantia;

TEST(ListDef, BuildsFromNameAndNumberPairs)
{
    CListDef list("Linear,1,Convex,2,Exponential,-3,Trailing", 0);
    EXPECT_EQ(list.ItemNames(), (std::vector<std::string>{"Linear", "Convex", "Exponential"}));
    EXPECT_EQ(list.GetItemValue("Exponential"), -3);
    EXPECT_EQ(list.GetItemName(2), "Convex");
    EXPECT_EQ(list.GetItemValue("Wave"), kNoListValue);
    EXPECT_EQ(list.GetItemName(9), "");
    EXPECT_TRUE(list.IsBuiltFromText());
    EXPECT_TRUE(CListDef("", 0).ItemNames().empty());
}

TEST(ListDef, DynamicListsFillOnceOnDemand)
{
    int fills = 0;
    CDynamicListDef list(
        [](CDynamicListDef* self, void* data) {
            ++*static_cast<int*>(data);
            self->AddItemWithData("Block", 1, 10);
            self->AddItemWithData("Script", 2, -1);
        },
        99, "Current", &fills, 99, 0);
    EXPECT_EQ(list.GetItemName(99), "Current");
    EXPECT_EQ(list.GetItemValue("Current"), 99);
    EXPECT_EQ(fills, 0);
    EXPECT_EQ(list.GetItemValue("Script"), 2);
    EXPECT_EQ(list.GetItemName(1), "Block");
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(list.ItemData(), (std::vector<int>{10}));
    list.Reset();
    EXPECT_EQ(list.GetItemName(2), "Script");
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(list.ItemNames().size(), 2u);
}

TEST(ListDef, SharedListsAreMadeOnce)
{
    CListDef* yesNo = YesNoList();
    EXPECT_EQ(YesNoList(), yesNo);
    EXPECT_EQ(yesNo->GetItemValue("Yes"), 1);
    EXPECT_EQ(OnOffList()->GetItemValue("On"), 1);
    EXPECT_EQ(OnOffList()->GetItemName(1), "On");
    EXPECT_EQ(OnOffList()->GetItemValue("Yes"), kNoListValue);
}
