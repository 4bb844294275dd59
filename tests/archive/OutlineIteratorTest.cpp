#include "archive/XArchive.h"
#include "archive/XObject.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(XObject, BaseObjectIsAnEmptyLeaf)
{
    CXObject object;
    CXArchive archive(true);
    EXPECT_EQ(object.ObjectType(), -1);
    EXPECT_FALSE(object.Serialize(archive));
    EXPECT_FALSE(object.Equals(object));
    EXPECT_EQ(object.GetTreeTitle(nullptr), "");

    const COutlineIterator start = object.GetOutlineStartIterator();
    EXPECT_TRUE(start.IsValid());
    EXPECT_EQ(start.m_pObject, &object);
    EXPECT_EQ(start.m_nStep, -1);
    EXPECT_FALSE(start.GetFirstChildIterator().IsValid());
    COutlineIterator walker = start;
    EXPECT_EQ(walker, start);
    EXPECT_FALSE(walker.GetNext().IsValid());
}

TEST(OutlineIterator, ValidityCountsOnlyObjectPositionIndexAndStep)
{
    COutlineIterator it;
    EXPECT_FALSE(it.IsValid());
    it.m_nAux1 = it.m_nMode = it.m_nAux4 = 5;
    EXPECT_FALSE(it.IsValid());
    it.m_nIndex = 0;
    EXPECT_TRUE(it.IsValid());
    it.SetNull();
    it.m_nStep = 3;
    EXPECT_TRUE(it.IsValid());

    COutlineIterator null;
    EXPECT_FALSE(null.GetNext().IsValid());
    EXPECT_FALSE(null.IsValid());
    EXPECT_EQ(null.GetTreeTitle(nullptr), "");
}

} // namespace
} // namespace corvantia
