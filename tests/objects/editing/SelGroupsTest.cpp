#include "objects/DesignFixtures.h"

#include "objects/editing/SelGroups.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// Six ungrouped objects and the set that groups them.
struct GroupFixture {
    GroupFixture()
    {
        RegisterFixtures();
        for (int i = 0; i < 6; ++i) {
            objects.push_back(Stitched(kRed, {{i * 10.0, 0}, {i * 10.0 + 5, 5}}));
            objects.back()->SetName("Walk " + std::to_string(i));
        }
    }
    COutlines* At(int i) const { return objects[static_cast<std::size_t>(i)].get(); }
    OutlineList List(std::initializer_list<int> indices) const
    {
        OutlineList list;
        for (int i : indices)
            list.push_back(At(i));
        return list;
    }

    std::vector<std::unique_ptr<FixtureStitchObject>> objects;
    CSelGroups groups;
};

TEST(SelGroups, GroupingFollowsWhatTheSelectionHolds)
{
    GroupFixture f;
    EXPECT_EQ(f.groups.GroupObjects({}), CSelGroups::NoGroup);

    ASSERT_EQ(f.groups.GroupObjects(f.List({0, 1})), 1);
    EXPECT_EQ(f.At(0)->GetName(), "#1 Walk 0");
    // Exactly the members of a group: nothing changes.
    EXPECT_EQ(f.groups.GroupObjects(f.List({1, 0})), CSelGroups::NoGroup);
    // The whole group with loose objects takes them in under its number.
    EXPECT_EQ(f.groups.GroupObjects(f.List({2, 0, 1, 3})), 1);
    EXPECT_EQ(f.groups.FindList(1)->size(), 4u);
    EXPECT_EQ(f.At(3)->GetNameIndex(), 1);

    ASSERT_EQ(f.groups.GroupObjects(f.List({4, 5})), 2);
    // Members of two groups: each leaves its group, group 2 is left empty and goes, a new number is made.
    EXPECT_EQ(f.groups.GroupObjects(f.List({0, 4, 5})), 3);
    EXPECT_EQ(f.groups.FindGroup(2), nullptr);
    EXPECT_EQ(f.groups.FindList(1)->size(), 3u);
    EXPECT_EQ(f.At(5)->GetName(), "#3 Walk 5");
    // Part of a group forms a new group too.
    EXPECT_EQ(f.groups.GroupObjects(f.List({1})), 4);
    EXPECT_EQ(f.groups.FindList(1)->size(), 2u);
}

TEST(SelGroups, NumbersAreNeverReusedAndNamesFollowTheNumber)
{
    GroupFixture f;
    f.groups.GroupObjects(f.List({0, 1}));
    f.groups.GroupObjects(f.List({2, 3}));
    EXPECT_EQ(f.groups.UngroupObjects(f.List({2, 3})), 2);
    EXPECT_EQ(f.groups.FindGroup(2), nullptr);
    EXPECT_EQ(f.At(2)->GetName(), "Walk 2");
    EXPECT_EQ(f.groups.GroupObjects(f.List({4, 5})), 3);
}

TEST(SelGroups, RemovingAndAttachingKeepTheNumbersAsTheyShould)
{
    GroupFixture f;
    f.groups.GroupObjects(f.List({0, 1}));
    EXPECT_EQ(f.groups.RemoveObject(f.At(0)), 1);
    EXPECT_EQ(f.At(0)->GetNameIndex(), CSelGroups::NoGroup);
    // The last member: the group goes and the object keeps its number, now naming no group.
    EXPECT_EQ(f.groups.RemoveObject(f.At(1)), 0);
    EXPECT_EQ(f.groups.FindGroup(1), nullptr);
    EXPECT_EQ(f.At(1)->GetNameIndex(), 1);
    EXPECT_EQ(f.groups.RemoveObject(f.At(2)), 0);

    EXPECT_EQ(f.groups.AttachObjects(f.List({1, 2})), 1);
    ASSERT_NE(f.groups.FindList(1), nullptr);
    EXPECT_EQ(f.groups.AttachObjects(f.List({1})), 0) << "already a member";

    EXPECT_EQ(f.groups.AddToGroup(-1, f.List({3})), 0);
    EXPECT_EQ(f.groups.AddToGroup(7, f.List({3, 4})), 1);
    EXPECT_EQ(f.At(4)->GetNameIndex(), 7);
    EXPECT_EQ(f.groups.RemoveObjects(f.List({3, 4, 5})), 2);
    EXPECT_EQ(f.groups.FindGroup(7), nullptr);
    EXPECT_EQ(f.At(3)->GetNameIndex(), 7);

    const int keep[] = {1, 9};
    f.groups.SetGroupNumbers(keep);
    ASSERT_EQ(f.groups.Groups().size(), 2u);
    EXPECT_EQ(f.groups.FindList(1)->size(), 1u);
    EXPECT_TRUE(f.groups.FindList(9)->empty());
}

TEST(SelGroups, MembersThatLeftTheDocumentOrChangedNumberAreDropped)
{
    GroupFixture f;
    f.groups.GroupObjects(f.List({0, 1, 2}));
    f.groups.GroupObjects(f.List({3, 4}));
    f.At(1)->SetNameIndex(CSelGroups::NoGroup);
    // Objects 3 and 4 are gone: their group goes without their pointers being read.
    f.groups.DropMissingMembers(f.List({0, 1, 2, 5}));
    EXPECT_EQ(f.groups.FindList(1)->size(), 2u);
    EXPECT_EQ(f.groups.FindGroup(2), nullptr);
}

/// Stores the objects and then the set in one archive, as the design file does, and reads both back.
struct Reloaded {
    std::vector<std::unique_ptr<COutlines>> objects;
    CSelGroups groups;
};

Reloaded StoreAndLoad(GroupFixture& f, int downRevIndex)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.SetDownRevIndex(downRevIndex);
        for (const auto& object : f.objects)
            ar.WriteObject(object.get());
        f.groups.Serialize(ar);
        ar.Flush();
    }
    CMemFile in(file.Detach());
    CArchive ar(&in, CArchive::load);
    Reloaded read;
    for (std::size_t i = 0; i < f.objects.size(); ++i)
        read.objects.emplace_back(ar.ReadOwnedObjectOf<COutlines>());
    read.groups.Serialize(ar);
    return read;
}

TEST(SelGroups, TheArchiveKeepsMembersAndDropsEmptyGroups)
{
    GroupFixture f;
    f.groups.GroupObjects(f.List({0, 2}));
    f.groups.GroupObjects(f.List({3, 4}));
    const int numbers[] = {1, 2, 5};
    f.groups.SetGroupNumbers(numbers); // group 5 is empty

    Reloaded read = StoreAndLoad(f, -1);
    ASSERT_EQ(read.groups.Groups().size(), 2u);
    EXPECT_EQ(read.groups.NextNumber(), 3);
    const OutlineList* first = read.groups.FindList(1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[0], read.objects[0].get());
    EXPECT_EQ((*first)[1], read.objects[2].get());
    EXPECT_EQ(read.objects[2]->GetNameIndex(), 1);
    EXPECT_EQ(f.groups.FindGroup(5), nullptr) << "storing drops the empty group";

    // An older version's groups carry no members; the objects keep their numbers.
    Reloaded older = StoreAndLoad(f, 3);
    ASSERT_EQ(older.groups.Groups().size(), 2u);
    EXPECT_TRUE(older.groups.FindList(1)->empty());
    EXPECT_EQ(older.objects[0]->GetNameIndex(), 1);
}

} // namespace
} // namespace corvantia::testing
