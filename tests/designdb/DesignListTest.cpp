#include "DesignDatabaseFixture.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/DDatabase.h"
#include "designdb/DesignList.h"
#include "designdb/DesignTree.h"
#include "designdb/PackedDib.h"
#include "platform/db/SqlDatabase.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <array>
#include <fstream>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kBuffer = 260;

/// One design row as the list reads it.
struct Listed {
    long id = 0;
    std::u16string name, path;
    long stitches = 0, colours = 0, width = 0, height = 0;
    std::vector<std::uint8_t> picture;
};

bool ReadNext(CDDesignList& list, Listed& row)
{
    std::array<char16_t, kBuffer> name{}, path{}, notes{}, idName{};
    double updated = 0.0;
    if (!list.GetNextData(row.id, name.data(), kBuffer, path.data(), kBuffer, notes.data(), kBuffer, row.stitches,
            row.colours, updated, row.picture, row.width, row.height, idName.data(), kBuffer))
        return false;
    row.name = name.data();
    row.path = path.data();
    return true;
}

std::vector<std::u16string> DesignNames(CDDesignList& list, CDDesignList::CDCSortType sort, long folder)
{
    std::vector<std::u16string> names;
    EXPECT_TRUE(list.GetFirstData(sort, folder));
    for (Listed row; ReadNext(list, row);)
        names.push_back(row.name);
    return names;
}

std::vector<std::u16string> FolderNames(CDDesignTree& tree, long parent)
{
    std::vector<std::u16string> names;
    EXPECT_TRUE(tree.GetFirstData(parent));
    long id = 0;
    std::array<char16_t, kBuffer> name{};
    for (std::vector<std::uint8_t> picture; tree.GetNextData(id, name.data(), kBuffer, picture);)
        names.emplace_back(name.data());
    return names;
}

TEST_F(DesignDatabaseTest, AFreshHomeMakesTheDatabaseWithoutAskingAnything)
{
    CDDesignList list;
    ASSERT_TRUE(list.HasCursor());
    EXPECT_TRUE(fs::exists(DatabaseFile()));
    EXPECT_TRUE(m_prompts.Messages().empty());
    // An empty folder opens; its emptiness shows at the first read.
    EXPECT_TRUE(list.GetFirstData(CDDesignList::NameAsc, 0));
    Listed row;
    EXPECT_FALSE(ReadNext(list, row));
}

TEST_F(DesignDatabaseTest, FoldersAndDesignsOfAFolderListInOrder)
{
    CDDesignTree tree;
    EXPECT_NE(tree.AddFolder(0, u"a", nullptr), 0);
    EXPECT_NE(tree.AddFolder(0, u"B", u""), 0);
    CDDesignList list;
    ASSERT_TRUE(list.AddDesign(0, Wide(WriteDesign("z.dst")).c_str()));
    ASSERT_TRUE(list.AddDesign(0, Wide(WriteDesign("A.ziv")).c_str()));
    EXPECT_EQ(FolderNames(tree, 0), (std::vector<std::u16string>{u"a", u"B"}));
    EXPECT_EQ(DesignNames(list, CDDesignList::NameAsc, 0), (std::vector<std::u16string>{u"A", u"z"}));
    EXPECT_EQ(DesignNames(list, CDDesignList::NameDesc, 0), (std::vector<std::u16string>{u"z", u"A"}));
    EXPECT_TRUE(m_prompts.Messages().empty());
}

TEST_F(DesignDatabaseTest, ADesignAddedFromItsFileReadsBackWithItsFacts)
{
    CDDesignList list;
    const fs::path file = WriteDesign("Rose.dst", 300.0, 120.0);
    ASSERT_TRUE(list.AddDesign(7, Wide(file).c_str()));
    ASSERT_TRUE(list.GetFirstData(CDDesignList::DesignIdNameAsc, 7));
    Listed row;
    ASSERT_TRUE(ReadNext(list, row));
    EXPECT_EQ(row.name, u"Rose");
    EXPECT_EQ(row.path, Wide(file));
    EXPECT_EQ(row.width, 300);
    EXPECT_EQ(row.height, 120);
    EXPECT_EQ(row.colours, 1);
    EXPECT_GE(row.stitches, 10);
    int width = 0, height = 0;
    ASSERT_TRUE(PackedDibSize(row.picture, width, height));
    EXPECT_EQ(width, CDDesignList::kPictureWidth);
    EXPECT_EQ(height, CDDesignList::kPictureHeight);
    EXPECT_FALSE(ReadNext(list, row));

    // By its identifier: every output, or with one buffer too short nothing at all.
    std::array<char16_t, kBuffer> name{}, path{}, notes{}, idName{};
    long stitches = 0, colours = 0, w = 0, h = 0;
    double updated = 0.0;
    EXPECT_TRUE(list.GetDesignProperties(row.id, name.data(), kBuffer, path.data(), kBuffer, notes.data(), kBuffer,
        stitches, colours, updated, w, h, idName.data(), kBuffer));
    EXPECT_EQ(std::u16string(name.data()), u"Rose");
    EXPECT_GT(updated, 40000.0);
    std::array<char16_t, kBuffer> untouched{};
    untouched.fill(u'#');
    long unchanged = -5;
    EXPECT_FALSE(list.GetDesignProperties(row.id, untouched.data(), 4, path.data(), kBuffer, notes.data(), kBuffer,
        unchanged, colours, updated, w, h, idName.data(), kBuffer));
    EXPECT_EQ(untouched[0], u'#');
    EXPECT_EQ(unchanged, -5);
}

TEST_F(DesignDatabaseTest, ATextExactlyAsLongAsItsBufferLeavesItUnchangedAndTheReadSucceeds)
{
    CDDesignList list;
    ASSERT_TRUE(list.AddDesign(0, Wide(WriteDesign("Tulip.dst")).c_str()));
    ASSERT_TRUE(list.GetFirstData(CDDesignList::NameAsc, 0));
    long id = 0, stitches = 0, colours = 0, width = 0, height = 0;
    double updated = 0.0;
    std::array<char16_t, 5> name = {u'x', u'x', u'x', u'x', u'x'};
    std::array<char16_t, kBuffer> path{}, notes{}, idName{};
    EXPECT_TRUE(list.GetNextData(id, name.data(), 5, path.data(), kBuffer, notes.data(), kBuffer, stitches, colours,
        updated, width, height, idName.data(), kBuffer));
    EXPECT_EQ(std::u16string(name.data(), 5), u"xxxxx");
    EXPECT_NE(id, 0);
    EXPECT_EQ(width, 200);
}

TEST_F(DesignDatabaseTest, ThePathFiledTwiceInAFolderIsToldAndAddedOnce)
{
    CDDesignList list;
    const fs::path file = WriteDesign("Bob's Rose.dst");
    ASSERT_TRUE(list.AddDesign(1, Wide(file).c_str()));
    EXPECT_TRUE(list.AddDesign(1, Wide(file).c_str()));
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0].icon, PromptIcon::None);
    EXPECT_EQ(DesignNames(list, CDDesignList::NameAsc, 1).size(), 1u);
    // Another folder takes the same path.
    EXPECT_TRUE(list.AddDesign(2, Wide(file).c_str()));
    EXPECT_EQ(DesignNames(list, CDDesignList::NameAsc, 2), (std::vector<std::u16string>{u"Bob's Rose"}));
}

TEST_F(DesignDatabaseTest, APictureFileIsFiledByItsTitleAndAnUnreadableDesignIsRefused)
{
    CDDesignList list;
    const fs::path picture = m_folder / "Rose.JPG";
    std::ofstream(picture) << "not a picture";
    ASSERT_TRUE(list.AddDesign(0, Wide(picture).c_str()));
    ASSERT_TRUE(list.GetFirstData(CDDesignList::NameAsc, 0));
    Listed row;
    ASSERT_TRUE(ReadNext(list, row));
    EXPECT_EQ(row.name, u"Rose");
    EXPECT_EQ(row.stitches, 0);
    EXPECT_EQ(row.colours, 0);
    EXPECT_EQ(row.width, 0);
    EXPECT_TRUE(row.picture.empty());

    for (const char* name : {"Broken.dst", "Missing.ziv", "Rose.jpeg"}) {
        SCOPED_TRACE(name);
        m_prompts.Clear();
        if (std::string(name) != "Missing.ziv")
            std::ofstream(m_folder / name) << "x";
        EXPECT_FALSE(list.AddDesign(0, Wide(m_folder / name).c_str()));
        ASSERT_EQ(m_prompts.Messages().size(), 1u);
        EXPECT_EQ(m_prompts.Messages()[0].text, BrakkaMessageText(kMessageDesignUnreadable));
    }
    EXPECT_EQ(CDDesignList::IsGraphic("Ai"), 1);
    EXPECT_EQ(CDDesignList::IsGraphic("png"), 0);
    EXPECT_EQ(CDDesignList::IsGraphic(""), 0);
}

TEST_F(DesignDatabaseTest, SortsByTheirTextsAndAnUnknownSortKeepsThePreviousOne)
{
    CDDesignList list;
    ASSERT_TRUE(list.AddDesign(0, Wide(WriteDesign("b.dst", 100.0)).c_str()));
    ASSERT_TRUE(list.AddDesign(0, Wide(WriteDesign("a.dst", 300.0)).c_str()));
    ASSERT_TRUE(list.AddDesign(0, Wide(WriteDesign("c.dst", 200.0)).c_str()));
    using Names = std::vector<std::u16string>;
    EXPECT_EQ(DesignNames(list, CDDesignList::FilePathAsc, 0), (Names{u"a", u"b", u"c"}));
    EXPECT_EQ(DesignNames(list, CDDesignList::FilePathAsc2, 0), (Names{u"a", u"b", u"c"}));
    EXPECT_EQ(DesignNames(list, CDDesignList::SizeDesc, 0), (Names{u"a", u"c", u"b"}));
    EXPECT_EQ(DesignNames(list, static_cast<CDDesignList::CDCSortType>(16), 0), (Names{u"a", u"c", u"b"}));
    EXPECT_EQ(DesignNames(list, static_cast<CDDesignList::CDCSortType>(-1), 0), (Names{u"a", u"c", u"b"}));
}

TEST_F(DesignDatabaseTest, ADeletedDesignGoesWithItsOrderItemsAndIsNotListed)
{
    CDDesignList list;
    ASSERT_TRUE(list.AddDesign(0, Wide(WriteDesign("Gone.dst")).c_str()));
    ASSERT_TRUE(list.AddDesign(0, Wide(WriteDesign("Kept.dst")).c_str()));
    ASSERT_TRUE(list.GetFirstData(CDDesignList::NameAsc, 0));
    Listed gone;
    ASSERT_TRUE(ReadNext(list, gone));
    SqlDatabase& sql = CDDatabase::Shared()->Sql();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(
            sql.Execute("INSERT INTO DORDER_ITEM (DESIGN_ID, ORDER_ID) VALUES (?, 1)", {std::int64_t{gone.id}}));
    EXPECT_FALSE(list.IfChildrenOrderItemExists(gone.id));

    EXPECT_TRUE(list.DeleteDesign(gone.id));
    EXPECT_TRUE(list.IfChildrenOrderItemExists(gone.id));
    EXPECT_EQ(DesignNames(list, CDDesignList::NameAsc, 0), (std::vector<std::u16string>{u"Kept"}));
    EXPECT_FALSE(list.DeleteDesign(gone.id));
    EXPECT_TRUE(m_prompts.Messages().empty());
}

TEST_F(DesignDatabaseTest, ADesignMovesToAnotherFolderAndPath)
{
    CDDesignList list;
    ASSERT_TRUE(list.AddDesign(3, Wide(WriteDesign("Move.dst")).c_str()));
    ASSERT_TRUE(list.GetFirstData(CDDesignList::NameAsc, 3));
    Listed row;
    ASSERT_TRUE(ReadNext(list, row));
    EXPECT_TRUE(list.ChangeFolder(row.id, 4));
    EXPECT_FALSE(list.EditDesignPath(row.id, u""));
    EXPECT_TRUE(list.EditDesignPath(row.id, u"/elsewhere/Move.dst"));
    ASSERT_TRUE(list.GetFirstData(CDDesignList::NameAsc, 4));
    ASSERT_TRUE(ReadNext(list, row));
    EXPECT_EQ(row.path, u"/elsewhere/Move.dst");
    EXPECT_FALSE(list.ChangeFolder(row.id + 100, 4));
}

TEST_F(DesignDatabaseTest, ADamagedDatabaseGivesAClearMessageAndEveryOperationFails)
{
    fs::create_directories(DatabaseFile().parent_path());
    std::ofstream(DatabaseFile()) << std::string(4096, 'x');
    CDDesignList list;
    EXPECT_FALSE(list.HasCursor());
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    const PromptMessage told = m_prompts.Messages()[0];
    EXPECT_EQ(told.icon, PromptIcon::Error);
    EXPECT_EQ(told.text.rfind(BrakkaMessageText(kMessageOpenFailed), 0), 0u);
    EXPECT_NE(told.text.find("not a database"), std::string::npos) << told.text;
    EXPECT_FALSE(list.GetFirstData(CDDesignList::NameAsc, 0));
    EXPECT_FALSE(list.AddDesign(0, u"/x/y.dst"));
    EXPECT_FALSE(list.DeleteDesign(1));
    EXPECT_EQ(m_prompts.Messages().size(), 1u);
}

TEST_F(DesignDatabaseTest, AConfiguredFolderWithoutTheDatabaseIsReportedAndNotFilled)
{
    const fs::path configured = m_folder / "shared";
    fs::create_directories(configured);
    m_host.Profile().WriteString(ProfileSection::kSettings, CDDatabase::kFolderKey, configured.string());
    CDDesignTree tree;
    EXPECT_FALSE(tree.HasCursor());
    EXPECT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_FALSE(fs::exists(configured / CDDatabase::kFileName));
    EXPECT_FALSE(fs::exists(DatabaseFile()));
    EXPECT_EQ(tree.AddFolder(0, u"a", nullptr), 0);
}

TEST_F(DesignDatabaseTest, AfterShutDownListsGetNoCursor)
{
    {
        CDDesignList list;
        EXPECT_TRUE(list.HasCursor());
    }
    ShutDownBrakka();
    ShutDownBrakka();
    CDDesignList list;
    CDDesignTree tree;
    EXPECT_FALSE(list.HasCursor());
    EXPECT_FALSE(tree.HasCursor());
    EXPECT_FALSE(list.GetFirstData(CDDesignList::NameAsc, 0));
    EXPECT_TRUE(m_prompts.Messages().empty());
    SetBrakkaDatabase(nullptr);
    EXPECT_EQ(BrakkaDatabasePath(), fs::path(CDDatabase::kFileName));
}

} // namespace
} // namespace corvantia::testing
