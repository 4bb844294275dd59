/*
 * Groups, ungroups, saves and deletes walks in a four-walk document and checks that the number on
 * an object and the document's group list stay in step throughout. A test picks walks by child
 * index, calls the document, and reads the outcome from GetNameIndex and SelGroups(). Undo,
 * reopening and deletion are the points where the two could drift apart.
 */
#include "DocumentFixtures.h"

#include "objects/editing/SelGroups.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// A document with one design of four walks.
struct GroupedDocument {
    GroupedDocument()
    {
        RegisterDocumentFixtures();
        CDesign* design = document.InsertDesign(false);
        for (int i = 0; i < 4; ++i)
            design->AddChild(Stitched(kRed, {{i * 20.0, 0}, {i * 20.0 + 10, 10}}));
    }
    // Looks the child up at each call, so an index stays usable after Undo or Redo has put
    // restored objects in the design.
    COutlines* Object(int i) const { return document.GetDesign(0)->Children()[static_cast<std::size_t>(i)].get(); }
    void Select(std::initializer_list<int> indices)
    {
        document.ClearSelection();
        for (int i : indices)
            document.Selection().push_back(Object(i));
    }

    COru4Doc document;
};

TEST(SelectionGroups, GroupAndUngroupAreUndoSteps)
{
    GroupedDocument d;
    EXPECT_FALSE(d.document.CanGroupSelection());
    d.Select({0, 2});
    ASSERT_EQ(d.document.GroupSelection(), 1);
    EXPECT_EQ(d.document.GetUndoCount(), 1);
    EXPECT_EQ(d.document.GroupSelection(), CSelGroups::NoGroup) << "the selection already is the group";
    EXPECT_EQ(d.document.GetUndoCount(), 1);

    d.document.Undo();
    EXPECT_EQ(d.Object(0)->GetNameIndex(), CSelGroups::NoGroup);
    EXPECT_EQ(d.document.SelGroups().FindGroup(1), nullptr);
    d.document.Redo();
    const OutlineList* members = d.document.SelGroups().FindList(1);
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(*members, (OutlineList{d.Object(0), d.Object(2)})) << "the restored objects joined again";

    // Ungroup from one member clears every member's number.
    d.Select({2});
    // The result counts the members set free, not the objects selected: one is selected here and
    // two are cleared.
    EXPECT_EQ(d.document.UngroupSelection(), 2);
    EXPECT_EQ(d.Object(0)->GetNameIndex(), CSelGroups::NoGroup);
    EXPECT_EQ(d.document.SelGroups().FindGroup(1), nullptr);
    d.document.Undo();
    EXPECT_EQ(d.Object(0)->GetNameIndex(), 1);
    ASSERT_NE(d.document.SelGroups().FindList(1), nullptr);
    EXPECT_EQ(d.document.SelGroups().FindList(1)->size(), 2u);
}

TEST(SelectionGroups, AMemberSelectsItsGroupAfterReopening)
{
    GroupedDocument d;
    d.Select({1, 3});
    ASSERT_EQ(d.document.GroupSelection(), 1);
    ScratchFolder folder("groups");
    const std::filesystem::path path = folder.Path() / "grouped.ziv";
    ASSERT_TRUE(d.document.SaveDesignFile(path));

    COru4Doc reopened;
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    const auto& children = reopened.GetDesign(0)->Children();
    EXPECT_EQ(children[3]->GetName().substr(0, 3), "#1 ");
    EXPECT_EQ(reopened.SelectGroupOf(children[3].get()), 2);
    // The object asked about comes first and its fellow member follows, so child 3 precedes child
    // 1.
    EXPECT_EQ(reopened.Selection(), (OutlineList{children[3].get(), children[1].get()}));
    EXPECT_EQ(reopened.SelectGroup(1), 2);

    // Deleting a member leaves the other alone in the group; the numbers go on from the file's.
    reopened.ClearSelection();
    reopened.Selection().push_back(children[1].get());
    ASSERT_TRUE(reopened.DeleteSelection());
    const OutlineList* left = reopened.SelGroups().FindList(1);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->size(), 1u);
    // Index 1 now means the former child 2, since the deletion closed the gap. Group 1 still has a
    // member, so the new group gets number 2.
    reopened.Selection() = {reopened.GetDesign(0)->Children()[0].get(), reopened.GetDesign(0)->Children()[1].get()};
    EXPECT_EQ(reopened.GroupSelection(), 2);
}

TEST(SelectionGroups, AStaleNumberIsClearedWhenItsObjectIsSelected)
{
    GroupedDocument d;
    // Sets the number on the object alone; the group list has no group 5 for it to refer to.
    d.Object(2)->SetNameIndex(5);
    d.document.ClearSelection();
    EXPECT_EQ(d.document.SelectGroupOf(d.Object(2)), 1);
    EXPECT_EQ(d.Object(2)->GetNameIndex(), CSelGroups::NoGroup);
    EXPECT_EQ(d.document.SelGroups().FindGroup(5), nullptr);
}

} // namespace
} // namespace corvantia::testing
