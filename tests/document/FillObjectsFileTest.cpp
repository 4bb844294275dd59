#include "DocumentFixtures.h"

#include "objects/fills/OutlineGroup.h"
#include "platform/host/Prompts.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

std::vector<CPoint2D> Square(double x, double y, double size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

TEST(FillObjectsFile, AnOutlineGroupOpensAgainAsSavedAndUndoes)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("fills");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto design = std::make_unique<CDesign>(0);
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline(Square(0, 0, 800));
    group->AddFillOutline(Square(200, 200, 200));
    group->AddFillOutline(Square(500, 500, 150));
    group->AddSpliceLine({{400, -20}, {400, 820}});
    group->AddDirectionLine({0, 0}, {300, 800});
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    ASSERT_GT(group->GetStitchCount(), 500);
    design->AddChild(std::move(group));
    document.InsertDesign(false, std::move(design));
    const auto path = folder.Path() / "Fill.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    const ChildList& saved = document.GetDesign(0)->Children();
    const ChildList& opened = reopened.GetDesign(0)->Children();
    ASSERT_EQ(opened.size(), 1u);
    auto* openedGroup = dynamic_cast<COutlineGroup*>(opened[0].get());
    ASSERT_NE(openedGroup, nullptr);
    EXPECT_TRUE(openedGroup->Equals(*saved[0]));
    EXPECT_EQ(openedGroup->GetFillOutlineCount(), 3);
    openedGroup->GenerateStitches(1);
    EXPECT_EQ(openedGroup->GetStitchCount(), saved[0]->GetStitchCount());

    // A change to the group is one undo step that brings its outlines back.
    document.BeginUndoAction(1);
    document.GetDesign(0)->GetChild(0)->Move(100.0, 0.0);
    document.EndUndoAction(false, 0);
    const auto* moved = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    EXPECT_EQ(moved->GetChild(0)->MainPoints().front()->GetPoint(), CPoint2D(100, 0));
    document.Undo();
    auto* undone = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->GetChild(0)->MainPoints().front()->GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(undone->SpliceLines().size(), 1u);
}

} // namespace
} // namespace corvantia::testing
