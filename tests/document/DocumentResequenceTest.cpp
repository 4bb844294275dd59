#include "colors/Oru4Palette.h"
#include "document/DocumentFixtures.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

constexpr double kStep = 150.0;

std::unique_ptr<COutlineGroup> Square(int place)
{
    auto group = std::make_unique<COutlineGroup>(nullptr);
    const double x = place * kStep;
    group->AddFillOutline({{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}});
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    return group;
}

std::vector<int> Places(const CDesign& design)
{
    std::vector<int> places;
    for (const auto& child : design.Children()) {
        CRect2D rect;
        child->GetBoundingRect(rect, 1);
        places.push_back(static_cast<int>(std::lround(std::min(rect.left, rect.right) / kStep)));
    }
    return places;
}

TEST(DocumentResequence, PutsTheDesignInRowOrderAsOneUndoStep)
{
    testing::RegisterDocumentFixtures();
    RegisterFillClasses();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    for (int place : {2, 0, 3, 1})
        design->AddChild(Square(place));
    document.InsertDesign(false, std::move(design));
    const int steps = document.GetUndoCount();

    ASSERT_TRUE(document.ResequenceObjects(true, false, false));
    const std::vector<int> places = Places(*document.GetDesign(0));
    EXPECT_TRUE(places == (std::vector<int>{0, 1, 2, 3}) || places == (std::vector<int>{3, 2, 1, 0}))
        << ::testing::PrintToString(places);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    document.Undo();
    EXPECT_EQ(Places(*document.GetDesign(0)), (std::vector<int>{2, 0, 3, 1}));
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(DocumentResequence, ClosestEntryAndExitKeepTheOrderAndMoveTheEnds)
{
    testing::RegisterDocumentFixtures();
    RegisterFillClasses();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    for (int place : {2, 0, 1})
        design->AddChild(Square(place));
    CDesign* held = document.InsertDesign(false, std::move(design));
    document.Selection() = {held->GetChild(0), held->GetChild(2)};
    ASSERT_TRUE(document.ComputeClosestEntryExit());
    EXPECT_EQ(Places(*held), (std::vector<int>{2, 0, 1}));
    // The first square (at 300) leaves at its left side, towards the second (at 0), which is entered on its right.
    EXPECT_NEAR(held->GetChild(0)->GetExitPointPtr()->GetX(), 2 * kStep, 1e-6);
    EXPECT_NEAR(held->GetChild(1)->GetEntryPointPtr()->GetX(), 100, 1e-6);
    document.Selection() = {held->GetChild(0)};
    EXPECT_FALSE(document.ComputeClosestEntryExit());
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(DocumentResequence, TheSelectionIsSewnFromTheStartToTheEndPoint)
{
    testing::RegisterDocumentFixtures();
    RegisterFillClasses();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    for (int place : {5, 0, 2, 1, 3})
        design->AddChild(Square(place));
    CDesign* held = document.InsertDesign(false, std::move(design));
    document.Selection() = {held->GetChild(1), held->GetChild(2), held->GetChild(3), held->GetChild(4)};
    const int steps = document.GetUndoCount();
    // From the right end of the row to its left end.
    ASSERT_TRUE(document.ResequenceSelection({3 * kStep + 100, 50}, {-10, 50}, true, 20.0));
    EXPECT_EQ(Places(*held), (std::vector<int>{5, 3, 2, 1, 0}));
    EXPECT_EQ(document.Selection().size(), 4u);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

std::unique_ptr<CWalk> ColouredWalk(std::int32_t rgb, double y, double length = 500)
{
    auto walk = std::make_unique<CWalk>(nullptr);
    walk->MainPoints().Append(CPoint2D(0, y), 2);
    walk->MainPoints().Append(CPoint2D(length, y), 2);
    CColorInfo colour;
    colour.m_nColor = rgb;
    walk->SetColorInfo(&colour, 0);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

TEST(DocumentResequence, AutoSequenceReducesTheColoursAskedForInTheSameUndoStep)
{
    constexpr std::int32_t kRed = 0x0000FF;
    constexpr std::int32_t kBlue = 0xFF0000;
    testing::RegisterDocumentFixtures();
    COru4Doc document;
    document.GetProjectPalette()->SetColor(0, kRed);
    document.GetProjectPalette()->SetColor(1, kBlue);
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(ColouredWalk(kRed, 0, 900));
    design->AddChild(std::make_unique<CColorChange>());
    design->AddChild(ColouredWalk(kBlue, 100));
    document.InsertDesign(false, std::move(design));
    ASSERT_EQ(document.DesignColourCount(), 2);
    const int steps = document.GetUndoCount();

    ASSERT_TRUE(document.AutoSequence(1, false, false, false, true, 20.0));
    // One thread for both walks.
    EXPECT_EQ(document.GetProjectPalette()->GetColor(0), document.GetProjectPalette()->GetColor(1));
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

double Jumps(const CDesign& design)
{
    double total = 0.0;
    const ChildList& children = design.Children();
    for (std::size_t i = 1; i < children.size(); ++i) {
        const IntPoint a = children[i - 1]->GetLastStitchPoint();
        const IntPoint b = children[i]->GetFirstStitchPoint();
        total += std::hypot(double(a.x - b.x), double(a.y - b.y));
    }
    return total;
}

TEST(DocumentResequence, ARowOfTenSquaresKeepsItsShortestOrderWhenResequencedAgainSavedAndReopened)
{
    testing::RegisterDocumentFixtures();
    RegisterFillClasses();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    const std::vector<int> scrambled{7, 2, 9, 0, 5, 3, 8, 1, 6, 4};
    for (int place : scrambled)
        design->AddChild(Square(place));
    document.InsertDesign(false, std::move(design));

    ASSERT_TRUE(document.ResequenceObjects(true, false, false));
    const std::vector<int> order = Places(*document.GetDesign(0));
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) || std::is_sorted(order.rbegin(), order.rend()))
        << ::testing::PrintToString(order);
    const double gap = kStep - 100.0;
    EXPECT_NEAR(Jumps(*document.GetDesign(0)), 9 * gap, 1.0);

    ASSERT_TRUE(document.ResequenceObjects(true, false, false));
    EXPECT_EQ(Places(*document.GetDesign(0)), order);
    document.Undo();
    document.Undo();
    EXPECT_EQ(Places(*document.GetDesign(0)), scrambled);
    document.Redo();

    testing::ScratchFolder folder("resequence");
    const auto path = folder.Path() / "Row.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));
    COru4Doc reopened;
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    for (const auto& child : reopened.GetDesign(0)->Children())
        child->GenerateStitches(1);
    EXPECT_EQ(Places(*reopened.GetDesign(0)), order);
    EXPECT_NEAR(Jumps(*reopened.GetDesign(0)), 9 * gap, 1.0);
}

} // namespace
} // namespace corvantia
