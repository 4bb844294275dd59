/*
 * Checks the folder tree of the design database by working CDDesignTree and then comparing two
 * views of the outcome: the tree's own answers and rows counted straight from DTREE with SQL. The
 * tests build small trees by passing the id from one AddFolder as the parent of the next, so the
 * order of the adds matters. They then edit, move or delete folders. The counts rely on DTREE
 * being empty when a test begins. Where a failure should be told to the user, the prompts recorded
 * by the fixture are checked as well.
 */
#include "DesignDatabaseFixture.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/DesignList.h"
#include "designdb/DesignTree.h"
#include "designdb/PackedDib.h"
#include "platform/db/SqlDatabase.h"

#include <array>

namespace corvantia::testing {
namespace {

constexpr int kBuffer = 260;

// The condition is pasted into the SQL text, so pass fixed text; "1" counts the whole table.
// EXPECT is used because ASSERT needs a function that returns void, so a failing query marks the
// test but does not stop it.
std::int64_t CountRows(const std::string& condition)
{
    std::vector<SqlRow> rows;
    EXPECT_TRUE(CDDatabase::Shared()->Sql().Query("SELECT ITEM_ID FROM DTREE WHERE " + condition, {}, rows));
    return static_cast<std::int64_t>(rows.size());
}

TEST_F(DesignDatabaseTest, AFolderAtTheTopLevelHasNoParentAndNoMarkLeft)
{
    CDDesignTree tree;
    const long top = tree.AddFolder(0, u"Flowers", nullptr);
    ASSERT_GT(top, 0);
    const long inner = tree.AddFolder(top, u"Roses", nullptr);
    ASSERT_GT(inner, top);
    // The top level is 0 for callers but NULL in the table. GetParentID turns that NULL back into
    // 0 and keeps -1 for an id that has no row.
    EXPECT_EQ(CountRows("PARENT_ID IS NULL"), 1);
    EXPECT_EQ(CountRows("FLAG<>0"), 0);
    EXPECT_EQ(tree.GetParentID(inner), top);
    EXPECT_EQ(tree.GetParentID(top), 0);
    EXPECT_EQ(tree.GetParentID(inner + 10), -1);

    // A mark left by an add that stopped half-way is cleared by the next add.
    ASSERT_TRUE(CDDatabase::Shared()->Sql().Execute("UPDATE DTREE SET FLAG=1 WHERE ITEM_ID=?", {std::int64_t{top}}));
    const long third = tree.AddFolder(0, u"Leaves", nullptr);
    EXPECT_GT(third, inner);
    EXPECT_EQ(CountRows("FLAG<>0"), 0);
}

TEST_F(DesignDatabaseTest, AFolderTakesItsPictureFromADesignFileAndLosesItWithoutOne)
{
    CDDesignTree tree;
    const std::u16string design = Wide(WriteDesign("Rose.ziv"));
    const long id = tree.AddFolder(0, u"Pictured", design.c_str());
    ASSERT_GT(id, 0);
    std::array<char16_t, kBuffer> name{}, imagePath{};
    std::vector<std::uint8_t> picture;
    ASSERT_TRUE(tree.GetFolderProperties(id, name.data(), kBuffer, picture, imagePath.data(), kBuffer));
    EXPECT_EQ(std::u16string(imagePath.data()), design);
    int width = 0, height = 0;
    ASSERT_TRUE(PackedDibSize(picture, width, height));
    // The packed picture must come out as a kPictureSize square.
    EXPECT_EQ(width, CDDesignTree::kPictureSize);
    EXPECT_EQ(height, CDDesignTree::kPictureSize);

    // One character short: nothing is written.
    std::array<char16_t, kBuffer> short_{};
    short_.fill(u'#');
    // "Pictured" has 8 characters and needs 9 with its terminator, so a size of 8 must fail. The
    // '#' fill shows that the buffer was left alone.
    EXPECT_FALSE(tree.GetFolderProperties(id, short_.data(), 8, picture, imagePath.data(), kBuffer));
    EXPECT_EQ(short_[0], u'#');

    // An empty path takes away the picture and the stored path together, while the name is still
    // changed.
    EXPECT_TRUE(tree.EditFolderProperties(id, u"Plain", u""));
    ASSERT_TRUE(tree.GetFolderProperties(id, name.data(), kBuffer, picture, imagePath.data(), kBuffer));
    EXPECT_EQ(std::u16string(name.data()), u"Plain");
    EXPECT_EQ(std::u16string(imagePath.data()), u"");
    EXPECT_TRUE(picture.empty());

    // A design file that cannot be read gives no folder.
    EXPECT_EQ(tree.AddFolder(0, u"Broken", u"/nowhere/Missing.dst"), 0);
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0].text, BrakkaMessageText(kMessageFolderPicture));
    EXPECT_EQ(CountRows("1"), 1);
}

TEST_F(DesignDatabaseTest, DeletingAFolderTakesEveryFolderBelowItAndLeavesTheDesigns)
{
    CDDesignTree tree;
    const long root = tree.AddFolder(0, u"root", nullptr);
    const long kept = tree.AddFolder(0, u"kept", nullptr);
    const long child = tree.AddFolder(root, u"child", nullptr);
    tree.AddFolder(child, u"grandchild", nullptr);
    tree.AddFolder(root, u"second child", nullptr);
    CDDesignList list;
    ASSERT_TRUE(list.AddDesign(child, Wide(WriteDesign("Filed.dst")).c_str()));
    // Starts as true so that the false expected below proves the call wrote it.
    bool failed = true;
    // The design is filed under child, one level down, so root itself must answer no: the question
    // does not look into subfolders.
    EXPECT_FALSE(tree.IfDesignExists(root, failed));
    EXPECT_FALSE(failed);
    EXPECT_TRUE(tree.IfDesignExists(child, failed));

    EXPECT_TRUE(tree.DeleteFolder(root));
    // Four of the five folders go: root, child, grandchild and second child. The one row left is
    // kept.
    EXPECT_EQ(CountRows("1"), 1);
    EXPECT_EQ(tree.GetParentID(kept), 0);
    // The design's row still names the deleted folder's id, so asking by that id still finds it.
    EXPECT_TRUE(tree.IfDesignExists(child, failed));
    EXPECT_FALSE(tree.DeleteFolder(root));
}

TEST_F(DesignDatabaseTest, AFolderCannotMoveIntoItselfOrBelowItself)
{
    CDDesignTree tree;
    const long one = tree.AddFolder(0, u"one", nullptr);
    const long two = tree.AddFolder(one, u"two", nullptr);
    const long three = tree.AddFolder(two, u"three", nullptr);
    EXPECT_FALSE(tree.SetParentID(one, one));
    // Here three sits two levels under one, so the check has to climb the whole chain of parents
    // and not just compare the direct parent.
    EXPECT_FALSE(tree.SetParentID(one, three));
    EXPECT_EQ(tree.GetParentID(one), 0);
    EXPECT_TRUE(tree.SetParentID(three, one));
    EXPECT_EQ(tree.GetParentID(three), one);
    EXPECT_TRUE(tree.SetParentID(two, 0));
    // After the moves, one and two are at the top and three hangs under one.
    EXPECT_EQ(CountRows("PARENT_ID IS NULL"), 2);

    // Parents that form a cycle, as an older database may hold, still end a delete.
    ASSERT_TRUE(CDDatabase::Shared()->Sql().Execute(
        "UPDATE DTREE SET PARENT_ID=? WHERE ITEM_ID=?", {std::int64_t{three}, std::int64_t{one}}));
    // The parents now run one, three, one. The delete removes both and ends; two was moved to the
    // top level before, so it is the single row left.
    EXPECT_TRUE(tree.DeleteFolder(one));
    EXPECT_EQ(CountRows("1"), 1);
}

} // namespace
} // namespace corvantia::testing
