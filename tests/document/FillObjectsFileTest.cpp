#include "DocumentFixtures.h"

#include "document/Clipboard.h"
#include "objects/fills/Applique.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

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

TEST(FillObjectsFile, AComplexFillOpensAsAnOutlineGroup)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("complex");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto fill = std::make_unique<CCmplxFill>(nullptr);
    for (const std::vector<CPoint2D>& outline : {Square(0, 0, 800), Square(200, 200, 200)})
        for (std::size_t i = 0; i < outline.size(); ++i)
            fill->AddManualPoint(
                std::make_unique<DigitizePoint>(outline[i], i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    fill->SetSpecialPoint({10, 10}, CCmplxFill::kStageEntry);
    fill->SetSpecialPoint({790, 790}, CCmplxFill::kStageExit);
    fill->SetSpecialPoint({0, 0}, CCmplxFill::kStageDirectionStart);
    fill->SetSpecialPoint({0, 500}, CCmplxFill::kStageDirectionEnd);
    fill->CalcWireframeAt({}, 4);
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(fill));
    document.InsertDesign(false, std::move(design));
    const auto path = folder.Path() / "Complex.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    const ChildList& opened = reopened.GetDesign(0)->Children();
    ASSERT_EQ(opened.size(), 1u);
    auto* group = dynamic_cast<COutlineGroup*>(opened[0].get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetChildCount(), 2);
    for (const auto& child : group->Children())
        EXPECT_EQ(child->GetName(), "Outline");
    // The straight direction line is there, as a line or, after the fill pass, as the record it becomes.
    EXPECT_EQ(group->DirectionList().size() + group->m_directionPoints.size(), 1u);
    EXPECT_EQ(group->GetEntryPointPtr()->GetPoint(), CPoint2D(10, 10));
    EXPECT_GT(group->GetStitchCount(), 500) << "the group is stitched when the file opens";
}

double DensityOf(const COutlines* object)
{
    return object->Style().Params.MainFill.Density;
}

TEST(FillObjectsFile, AFillsStitchSettingsSurviveCopyPasteUndoAndRedo)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline(Square(0, 0, 400));
    group->CalcWireframeAt({}, 4);
    design->AddChild(std::move(group));
    CDesign* inserted = document.InsertDesign(false, std::move(design));
    // The first generation writes the engine's choices back into the fill; from then on its
    // stitches follow from what it stores.
    inserted->GetChild(0)->GenerateStitches(1);
    inserted->GetChild(0)->GenerateStitches(1);
    const int defaultStitches = inserted->GetChild(0)->GetStitchCount();

    // A denser fill, as one edit.
    constexpr double kDenser = 2.0;
    document.BeginUndoAction(1);
    COutlines* fill = document.GetDesign(0)->GetChild(0);
    fill->Style().Params.MainFill.Density = kDenser;
    fill->GenerateStitches(1);
    document.EndUndoAction(false, 0);
    const int denseStitches = document.GetDesign(0)->GetChild(0)->GetStitchCount();
    ASSERT_GT(denseStitches, defaultStitches);

    CMemoryClipboard system;
    COru4Clipboard clipboard(system);
    document.Selection() = {document.GetDesign(0)->GetChild(0)};
    ASSERT_TRUE(CopySelection(document, clipboard));
    ASSERT_EQ(PasteObjects(document, clipboard), 1);
    COutlines* pasted = document.GetDesign(0)->GetChild(1);
    EXPECT_DOUBLE_EQ(DensityOf(pasted), kDenser);
    pasted->GenerateStitches(1);
    EXPECT_EQ(pasted->GetStitchCount(), denseStitches);

    document.Undo(); // the paste
    document.Undo(); // the density
    ASSERT_EQ(document.GetDesign(0)->GetChildCount(), 1);
    EXPECT_DOUBLE_EQ(DensityOf(document.GetDesign(0)->GetChild(0)), CStyleDefaults().Params.MainFill.Density);
    EXPECT_EQ(document.GetDesign(0)->GetChild(0)->GetStitchCount(), defaultStitches);
    document.Redo();
    EXPECT_DOUBLE_EQ(DensityOf(document.GetDesign(0)->GetChild(0)), kDenser);
    EXPECT_EQ(document.GetDesign(0)->GetChild(0)->GetStitchCount(), denseStitches);
    document.Redo();
    ASSERT_EQ(document.GetDesign(0)->GetChildCount(), 2);
    EXPECT_DOUBLE_EQ(DensityOf(document.GetDesign(0)->GetChild(1)), kDenser);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(FillObjectsFile, AnAppliqueOpensAgainWithItsShapeAndPasses)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("applique");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    const CPrjDefaults defaults;
    auto applique = std::make_unique<CApplique>(&defaults);
    applique->SetContours(
        {{{{0, 0}}, {{800, 0}}, {{800, 800}}, {{0, 800}}}, {{{300, 300}}, {{500, 300}}, {{500, 500}}, {{300, 500}}}});
    applique->m_ColorChangeAfterTackdown = 1;
    applique->m_CoverColumnWidth = 50;
    applique->CalcWireframeAt({}, 4);
    applique->GenerateStitches(1);
    const int stitches = applique->GetStitchCount();
    ASSERT_GT(stitches, 500);
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(applique));
    document.InsertDesign(false, std::move(design));
    const auto path = folder.Path() / "Applique.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    const ChildList& opened = reopened.GetDesign(0)->Children();
    ASSERT_EQ(opened.size(), 1u);
    auto* openedApplique = dynamic_cast<CApplique*>(opened[0].get());
    ASSERT_NE(openedApplique, nullptr);
    EXPECT_EQ(openedApplique->m_CoverColumnWidth, 50);
    EXPECT_EQ(openedApplique->m_ColorChangeAfterTackdown, 1);
    EXPECT_EQ(openedApplique->SubOutlines().size(), 2u);
    openedApplique->GenerateStitches(1);
    EXPECT_EQ(openedApplique->Parts().size(), 8u);
    EXPECT_EQ(openedApplique->GetStitchCount(), stitches);
}

} // namespace
} // namespace corvantia::testing
