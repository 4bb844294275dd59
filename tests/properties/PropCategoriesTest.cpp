#include "properties/categories/PropCategories.h"
#include "properties/values/ListDef.h"
#include "properties/values/ValueDef.h"

#include <gtest/gtest.h>

using namespace corvantia;

TEST(PropCategories, KnownNamesHaveTheirDisplayOrder)
{
    PropCategoryMap categories;
    PropCategory& fill = categories.GetCategory("Fill");
    EXPECT_EQ(&categories.GetCategory("Fill"), &fill);
    EXPECT_EQ(fill.order, 9);
    EXPECT_EQ(categories.GetCategory("Misc").order, 0);
    EXPECT_EQ(fill.GetGroup("Effects").order, 6);
    EXPECT_EQ(fill.GetGroup("Filter").order, 1);
    EXPECT_EQ(fill.GetGroup("Colors").order, 10);

    PropCategoryMap empty;
    PropGroup& type = FillTypeGroup(empty);
    EXPECT_EQ(type.name, "Type");
    EXPECT_EQ(type.order, 10);
    EXPECT_EQ(empty.GetCategory("Fill").order, 9);
}

TEST(PropCategories, DeclaringAKeyAgainCountsItsUse)
{
    PropGroup group("Underlay");
    group.defining = 1;
    CValueDef* first = group.GetValueDef("underlay.Type", kEnumValue, 0x3);
    CValueDef* again = group.GetValueDef("underlay.Type", kIntValue, 0x4);
    EXPECT_EQ(first, again);
    EXPECT_EQ(group.UseCount(first), 2);
    EXPECT_EQ(first->flags, 0x2);
    EXPECT_EQ(first->names->display, "underlay.Type");
    EXPECT_EQ(group.topLevel.size(), 1u);
    EXPECT_EQ(group.GetValueDef("nothing", kFindOnlyValue, 0), nullptr);
    EXPECT_EQ(group.GetValueDef("bad kind", 42, 0), nullptr);
}

TEST(PropCategories, OpenDefinitionsCollectTheirMembers)
{
    PropGroup group("Type");
    group.defining = 1;
    CValueDef* complex = group.GetValueDef("curve", kComplexValue, 0);
    EXPECT_EQ(group.OpenExisting("unknown"), 0);
    EXPECT_TRUE(group.openStack.empty());
    ASSERT_EQ(group.OpenExisting("curve"), 1);
    group.DeclareUnits("curve.Width", 12.5, 0);
    EXPECT_EQ(group.CloseLast(), 1);
    group.DeclareEnum("curve.Kind", 2, YesNoList(), 0);
    ASSERT_EQ(complex->items.size(), 1u);
    EXPECT_EQ(static_cast<CUnitsValueDef*>(complex->items[0])->value, 12.5);
    ASSERT_EQ(group.topLevel.size(), 2u);
    EXPECT_EQ(static_cast<CEnumValueDef*>(group.topLevel[1])->list, YesNoList());
    EXPECT_EQ(static_cast<CEnumValueDef*>(group.topLevel[1])->value, 2);
    EXPECT_EQ(group.GetValueDef("bool", kBoolValue, 0)->kind, kBoolValue);
}
