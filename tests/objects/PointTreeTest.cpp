#include "DesignFixtures.h"

#include "objects/core/ObjectTreeControl.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/fills/FillOutline.h"

#include <gtest/gtest.h>

#include <list>

namespace corvantia::testing {
namespace {

/// A tree of items kept in lists, which counts how often texts are written.
class RecordingTree : public ObjectTreeControl {
public:
    struct Node {
        std::string text;
        int image = 0;
        const void* data = nullptr;
        unsigned state = 0;
        Node* parent = nullptr;
    };

    Item FirstChild(Item parent) override
    {
        for (Node& node : m_nodes)
            if (node.parent == parent)
                return &node;
        return nullptr;
    }
    Item NextSibling(Item item) override
    {
        const Node* current = static_cast<Node*>(item);
        bool found = false;
        for (Node& node : m_nodes) {
            if (found && node.parent == current->parent)
                return &node;
            found = found || &node == current;
        }
        return nullptr;
    }
    Item InsertItem(Item parent, const std::string& text, int image, const void* data) override
    {
        m_nodes.push_back({text, image, data, 0, static_cast<Node*>(parent)});
        return &m_nodes.back();
    }
    std::string GetItemText(Item item) override { return static_cast<Node*>(item)->text; }
    void SetItemText(Item item, const std::string& text) override
    {
        ++textWrites;
        static_cast<Node*>(item)->text = text;
    }
    const void* GetItemData(Item item) override { return static_cast<Node*>(item)->data; }
    void SetItemData(Item item, const void* data) override { static_cast<Node*>(item)->data = data; }
    int GetItemImage(Item item) override { return static_cast<Node*>(item)->image; }
    void SetItemImage(Item item, int image) override { static_cast<Node*>(item)->image = image; }
    void SetItemState(Item item, unsigned state, unsigned mask) override
    {
        Node& node = *static_cast<Node*>(item);
        node.state = (node.state & ~mask) | (state & mask);
    }
    void DeleteItem(Item item) override
    {
        m_nodes.remove_if([item](const Node& node) { return &node == item || node.parent == item; });
    }
    void InsertObjectSubtree(Item parent, COutlines& object) override
    {
        InsertItem(parent, "branch of " + object.GetKindName(), 0, &object);
    }
    CPoint2D DesignOrigin() const override { return {100, 200}; }

    std::vector<std::string> Texts(Item parent)
    {
        std::vector<std::string> texts;
        for (Item item = FirstChild(parent); item; item = NextSibling(item))
            texts.push_back(GetItemText(item));
        return texts;
    }
    std::vector<int> Images(Item parent)
    {
        std::vector<int> images;
        for (Item item = FirstChild(parent); item; item = NextSibling(item))
            images.push_back(GetItemImage(item));
        return images;
    }

    Node root;
    int textWrites = 0;

private:
    std::list<Node> m_nodes;
};

/// A stitch object answering a type code of the caller's choice.
class TypedObject : public FixtureStitchObject {
public:
    explicit TypedObject(int type) : m_type(type) { }
    int ObjectType() const override { return m_type; }

private:
    int m_type;
};

TEST(PointTree, ItemsNameThePointsFromTheDesignOriginAndAreReusedUnchanged)
{
    TypedObject object(ObjectTypeCode::kWalk);
    object.m_mainPoints.Append({110.4, 200}, PointKind::Corner);
    object.m_mainPoints.Append({120, 210.6}, PointKind::SmoothBezier);
    object.m_mainPoints.Append({0, 0}, 7);
    object.m_mainPoints.Append({130, 230}, PointKind::DiamondMarkerB);
    object.m_mainPoints.Append({140, 240}, 99);
    RecordingTree tree;
    std::vector<void*> selectedItems;
    const int caller = 0;
    EXPECT_EQ(object.FillPointTree(object.m_mainPoints, tree, &tree.root, {}, selectedItems, &caller), 0);
    EXPECT_EQ(tree.Texts(&tree.root),
        (std::vector<std::string>{"Straight  x: 10, y: 0", "Curve  x: 20, y: 11", "Side 1", "Width 2  x: 30, y: 30",
            "Outline  x: 40, y: 40"}));
    EXPECT_EQ(tree.Images(&tree.root), (std::vector<int>{19, 20, 13, 21, 13}));
    EXPECT_EQ(tree.GetItemData(tree.FirstChild(&tree.root)), object.m_mainPoints[0]);
    ObjectTreeControl::Item side = tree.NextSibling(tree.NextSibling(tree.FirstChild(&tree.root)));
    EXPECT_EQ(tree.GetItemData(side), &caller) << "a side item carries the caller";

    // Refreshing an unchanged object writes no text; a locked one gets the overlay; a shorter list loses items.
    tree.textWrites = 0;
    object.m_bLocked = 1;
    EXPECT_EQ(
        object.FillPointTree(object.m_mainPoints, tree, &tree.root, {object.m_mainPoints[1]}, selectedItems, &caller),
        1);
    EXPECT_EQ(tree.textWrites, 0);
    EXPECT_EQ(selectedItems.size(), 1u);
    EXPECT_EQ(static_cast<RecordingTree::Node*>(tree.FirstChild(&tree.root))->state, 0x100u);
    object.m_mainPoints.RemoveBack();
    object.FillPointTree(object.m_mainPoints, tree, &tree.root, {}, selectedItems, &caller);
    EXPECT_EQ(tree.Texts(&tree.root).size(), 4u);
}

TEST(PointTree, OutlineStartsAreNumberedAndShareAnItemAsTheKindAsks)
{
    const auto fill = [](int type) {
        RecordingTree tree;
        TypedObject object(type);
        for (int kind : {30, 2, 30, 30, 2, 31, 30, 2})
            object.m_mainPoints.Append({100, 200}, static_cast<short>(kind));
        std::vector<void*> selectedItems;
        object.FillPointTree(object.m_mainPoints, tree, &tree.root, {}, selectedItems, nullptr);
        return std::pair{tree.Texts(&tree.root), tree.Images(&tree.root)};
    };
    // A vector fill shows the further outline start after an outline start on the item before; the entry point
    // after an outline start takes that item too in every kind but the complex fill.
    const auto [vectorTexts, vectorImages] = fill(ObjectTypeCode::kVectorFill);
    EXPECT_EQ(vectorTexts,
        (std::vector<std::string>{"Outline 1  x: 0, y: 0", "Straight  x: 0, y: 0", "Outline 3  x: 0, y: 0",
            "Straight  x: 0, y: 0", "Entry  x: 0, y: 0", "Outline 4  x: 0, y: 0", "Straight  x: 0, y: 0"}));
    EXPECT_EQ(vectorImages, (std::vector<int>{22, 19, 22, 19, 13, 22, 19}));
    const auto [complexTexts, complexImages] = fill(ObjectTypeCode::kComplexFill);
    EXPECT_EQ(complexTexts.size(), 8u);
    EXPECT_EQ(complexTexts[3], "Outline 3  x: 0, y: 0");
}

TEST(PointTree, TheFillOutlineAndItsObjectsFollowThePoints)
{
    TypedObject object(ObjectTypeCode::kComplexFill);
    object.m_mainPoints.Append({100, 200}, PointKind::Corner);
    object.CreateFillOutline();
    ASSERT_NE(object.GetRootFillOutline(), nullptr);
    object.GetRootFillOutline()->m_EmbeddedObjects.push_back(Stitched(kRed, {{0, 0}}));
    RecordingTree tree;
    std::vector<void*> selectedItems;
    object.FillPointTree(object.m_mainPoints, tree, &tree.root, {}, selectedItems, nullptr);
    EXPECT_EQ(tree.Texts(&tree.root),
        (std::vector<std::string>{"Straight  x: 0, y: 0", "branch of Outline", "branch of FixtureWalk"}));

    // An outline that stands for the object's own points stays out of the tree.
    object.GetRootFillOutline()->SetOutlineKind(OutlineType::kParent);
    object.FillPointTree(object.m_mainPoints, tree, &tree.root, {}, selectedItems, nullptr);
    EXPECT_EQ(tree.Texts(&tree.root), (std::vector<std::string>{"Straight  x: 0, y: 0"}));
}

/// A view that records which stitch highlights it erased.
class HighlightView : public COru4ViewInterface {
public:
    void ShowSizeStatus(const std::string& /*text*/, int /*mode*/) override { }
    int GetInputMode() const override { return 0; }
    COru4DocInterface* GetDocument() const override { return nullptr; }
    void EraseStitchHighlight(const CExpandedPoint& stitch) override { erased.push_back(&stitch); }
    std::vector<const CExpandedPoint*> erased;
};

TEST(PointTree, SteppingTheCurrentStitchErasesTheOldHighlight)
{
    std::vector<CExpandedPoint> stitches(5);
    std::vector<CExpandedPoint*> all;
    for (CExpandedPoint& stitch : stitches)
        all.push_back(&stitch);
    HighlightView view;
    std::vector<CExpandedPoint*> current;
    EXPECT_EQ(COutlines::SelectStitchStep(all, current, 3, true, &view), 1);
    EXPECT_TRUE(view.erased.empty()) << "no stitch was current";
    EXPECT_EQ(COutlines::SelectStitchStep(all, current, 1, false, &view), 1);
    EXPECT_EQ(current, (std::vector<CExpandedPoint*>{all[1]}));
    EXPECT_EQ(view.erased, (std::vector<const CExpandedPoint*>{all[2]}));
    current = {all[4]};
    EXPECT_EQ(COutlines::SelectStitchStep(all, current, 1, true, &view), 0);
    EXPECT_EQ(view.erased.size(), 1u) << "nothing changed, nothing is erased";
}

} // namespace
} // namespace corvantia::testing
