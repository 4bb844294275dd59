/*
 * Checks that reordering a design's objects gives short travel, loses nothing and can be undone.
 * Most tests lay out squares by place number in a scrambled row, run one of the document's
 * sequencing calls and turn the result back into place numbers, so that expected orders read as
 * short lists. Undo counts are taken after the design is inserted, which leaves its own step out
 * of the comparison. The later tests also save the result and reopen it in another document, and
 * the last one does so with many kinds of object.
 */
#include "colors/Oru4Palette.h"
#include "document/DocumentFixtures.h"
#include "document/Oru4Doc.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/special/CrossStitchWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace corvantia {
namespace {

// Squares are 100 wide, so a step of 150 leaves a gap of 50 between neighbours. Square multiplies
// by this step and Places divides by it, so the two must share it.
constexpr double kStep = 150.0;

// Makes a filled square whose left edge is at place times kStep: place 2 covers x from 300 to 400,
// with y from 0 to 100. The stitches are generated here because Jumps measures between first and
// last stitch points.
std::unique_ptr<COutlineGroup> Square(int place)
{
    auto group = std::make_unique<COutlineGroup>(nullptr);
    const double x = place * kStep;
    group->AddFillOutline({{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}});
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    return group;
}

// Reverses Square: reads each child's left edge and gives back its place number, in list order.
std::vector<int> Places(const CDesign& design)
{
    std::vector<int> places;
    for (const auto& child : design.Children()) {
        CRect2D rect;
        child->GetBoundingRect(rect, 1);
        // Rounding absorbs a bounding rectangle slightly off the outline: a left edge at 298 gives
        // 1.99 and so place 2. Taking the smaller side makes the result independent of how the
        // rectangle is oriented.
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
    // A row is equally short from either end, so both directions are accepted; any other order is
    // a failure.
    EXPECT_TRUE(places == (std::vector<int>{0, 1, 2, 3}) || places == (std::vector<int>{3, 2, 1, 0}))
        << ::testing::PrintToString(places);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    document.Undo();
    // One Undo must return the whole scrambled order, not just the last object moved.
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
    // The first and third objects are selected and the second is not, yet the second's entry point
    // is checked below, since it is the one sewn after the first.
    document.Selection() = {held->GetChild(0), held->GetChild(2)};
    ASSERT_TRUE(document.ComputeClosestEntryExit());
    EXPECT_EQ(Places(*held), (std::vector<int>{2, 0, 1}));
    // The first square (at 300) leaves at its left side, towards the second (at 0), which is entered on its right.
    EXPECT_NEAR(held->GetChild(0)->GetExitPointPtr()->GetX(), 2 * kStep, 1e-6);
    // Place 0 covers x from 0 to 100, so the side nearest to the square at 300 is at 100.
    EXPECT_NEAR(held->GetChild(1)->GetEntryPointPtr()->GetX(), 100, 1e-6);
    // A single object has no neighbour in the selection to turn its ends towards, so the call
    // reports that it did nothing.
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
    // The square at place 5 is left out of the selection and must keep its position at the head of
    // the list.
    document.Selection() = {held->GetChild(1), held->GetChild(2), held->GetChild(3), held->GetChild(4)};
    const int steps = document.GetUndoCount();
    // From the right end of the row to its left end.
    ASSERT_TRUE(document.ResequenceSelection({3 * kStep + 100, 50}, {-10, 50}, true, 20.0));
    // The start point (550, 50) lies on the right edge of place 3, which covers 450 to 550, and
    // the end point lies just left of place 0. The four selected squares therefore run 3, 2, 1, 0
    // behind the untouched 5.
    EXPECT_EQ(Places(*held), (std::vector<int>{5, 3, 2, 1, 0}));
    // The objects have moved within the design but all four must still be selected.
    EXPECT_EQ(document.Selection().size(), 4u);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// Makes a straight horizontal walk from (0, y) to (length, y) with its stitches generated. The
// points and the colour are set first, so the stitches come from the finished object.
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
    // Colours keep red in the low byte and blue in the high one, so 0x0000FF is red.
    constexpr std::int32_t kRed = 0x0000FF;
    constexpr std::int32_t kBlue = 0xFF0000;
    testing::RegisterDocumentFixtures();
    COru4Doc document;
    // The first two palette entries are given the walks' own colours, which makes the later
    // comparison of entries 0 and 1 meaningful.
    document.GetProjectPalette()->SetColor(0, kRed);
    document.GetProjectPalette()->SetColor(1, kBlue);
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(ColouredWalk(kRed, 0, 900));
    design->AddChild(std::make_unique<CColorChange>());
    design->AddChild(ColouredWalk(kBlue, 100));
    document.InsertDesign(false, std::move(design));
    // The design must really start with two colours, or the reduction to one asked for below would
    // prove nothing.
    ASSERT_EQ(document.DesignColourCount(), 2);
    const int steps = document.GetUndoCount();

    ASSERT_TRUE(document.AutoSequence(1, false, false, false, true, 20.0));
    // One thread for both walks.
    EXPECT_EQ(document.GetProjectPalette()->GetColor(0), document.GetProjectPalette()->GetColor(1));
    // Reducing the colours and ordering the objects must share one step, so that a single Undo
    // reverses both.
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// Adds up the straight distances from each object's last stitch to the next one's first. The loop
// starts at the second child, so a design with one object or none gives 0.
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
    // Ten squares in a row have nine gaps of 50, so the shortest travel is 450. The tolerance of 1
    // leaves room for stitch points, which are whole numbers.
    EXPECT_NEAR(Jumps(*document.GetDesign(0)), 9 * gap, 1.0);

    // The row is already in its best order, yet the call succeeds and adds a step of its own. It
    // must not flip the direction, so the exact earlier order is expected, and two Undos are
    // needed to reach the scrambled row.
    ASSERT_TRUE(document.ResequenceObjects(true, false, false));
    EXPECT_EQ(Places(*document.GetDesign(0)), order);
    document.Undo();
    document.Undo();
    EXPECT_EQ(Places(*document.GetDesign(0)), scrambled);
    // Brings back the first resequencing, so that the file saved below holds the sorted row and
    // not the scrambled one.
    document.Redo();

    testing::ScratchFolder folder("resequence");
    const auto path = folder.Path() / "Row.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));
    COru4Doc reopened;
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    // The reopened squares are stitched again before they are measured, since Jumps relies on
    // their stitch points.
    for (const auto& child : reopened.GetDesign(0)->Children())
        child->GenerateStitches(1);
    EXPECT_EQ(Places(*reopened.GetDesign(0)), order);
    EXPECT_NEAR(Jumps(*reopened.GetDesign(0)), 9 * gap, 1.0);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// Builds a column of the given kind from two upright rails 40 apart, with corners at y 0, 100 and
// 200. Points are added in pairs so that both rails have the same number. Kind must offer the two
// rail lists and SetDigitizingMode.
template <class Kind> std::unique_ptr<COutlines> RailColumn(double x)
{
    auto column = std::make_unique<Kind>(nullptr);
    for (double y : {0.0, 100.0, 200.0}) {
        column->m_rail1Points.Append(CPoint2D(x, y), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x + 40, y), PointKind::Corner);
    }
    column->SetDigitizingMode(1, 0.0, 0);
    return column;
}

/// Each object's kind and stitch count, in list order.
std::vector<std::pair<std::string, std::size_t>> Kinds(const CDesign& design)
{
    std::vector<std::pair<std::string, std::size_t>> kinds;
    for (const auto& child : design.Children())
        kinds.emplace_back(child->GetKindName(), child->Stitches().size());
    return kinds;
}

// Ignores order but keeps duplicates, so an object that is lost or doubled by resequencing changes
// the result.
std::multiset<std::string> KindNames(const CDesign& design)
{
    std::multiset<std::string> names;
    for (const auto& child : design.Children())
        names.insert(child->GetKindName());
    return names;
}

// Puts objects of many kinds, functions among them, into one design and follows them through two
// resequencings, undo, redo and a save. Kinds compares order and stitch counts where a state must
// come back exactly; KindNames is used where the order may differ.
TEST(DocumentResequence, EveryKindIsKeptAndSewnWhenResequencedTwiceUndoneAndReopened)
{
    testing::RegisterDocumentFixtures();
    RegisterFillClasses();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(RailColumn<CColumn1>(900));
    design->AddChild(Square(0));
    auto manual = std::make_unique<CManual>(nullptr);
    for (const CPoint2D& p : {CPoint2D(600, 400), CPoint2D(650, 420), CPoint2D(690, 380)})
        manual->CalcWireframeAt(p, 2);
    design->AddChild(std::move(manual));
    design->AddChild(std::make_unique<CStop>());
    design->AddChild(RailColumn<CColumn2>(300));
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
    line->MainPoints().Append(CPoint2D(0, 300), PointKind::Corner);
    line->MainPoints().Append(CPoint2D(200, 300), PointKind::Corner);
    const CPoint2D first(0, 300);
    const CPoint2D second(0, 330);
    // The two width points lie at the line's start, (0, 300) and (0, 330), which sets them 30
    // apart across its direction.
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    line->SetDigitizingMode(1, 0.0, 0);
    design->AddChild(std::move(line));
    auto expanded = std::make_unique<CExpStitch>();
    for (const CPoint2D& p : {CPoint2D(1200, -100), CPoint2D(1212, -96), CPoint2D(1225, -103)})
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    design->AddChild(std::move(expanded));
    design->AddChild(std::make_unique<CTrim>());
    auto applique = std::make_unique<CApplique>(nullptr);
    applique->SetContours({{{{600, 0}}, {{800, 0}}, {{800, 200}}, {{600, 200}}}});
    design->AddChild(std::move(applique));
    auto borer = std::make_unique<CBorer>();
    borer->SetCenter(1500, 50);
    borer->SetWidth(30);
    design->AddChild(std::move(borer));
    design->AddChild(ColouredWalk(0xFF0000, 800, 300));
    auto cross = std::make_unique<CCrossStitchWalk>();
    cross->SetRange({40, 40, 45, 45});
    cross->PaintCell(1, 1, 2);
    cross->PaintCell(2, 2, 2);
    design->AddChild(std::move(cross));
    // Each child gets its wireframe and stitches before insertion, so the counts in the list taken
    // below are those Undo has to restore.
    for (const auto& child : design->Children()) {
        child->CalcWireframeAt({}, 4);
        child->GenerateStitches(1);
    }
    document.InsertDesign(false, std::move(design));
    const auto before = Kinds(*document.GetDesign(0));
    std::multiset<std::string> kept = KindNames(*document.GetDesign(0));
    // The resequencer takes out trims; the document puts back those the new order needs.
    kept.erase("function.Trim");

    ASSERT_TRUE(document.ResequenceObjects(true, false, false));
    // The second run works on the output of the first, which shows whether an already ordered
    // design still keeps its objects.
    ASSERT_TRUE(document.ResequenceObjects(true, false, false));
    const CDesign& twice = *document.GetDesign(0);
    std::multiset<std::string> after = KindNames(twice);
    // Erasing by value removes every trim in the set, so the comparison holds however many trims
    // the new order needed.
    after.erase("function.Trim");
    EXPECT_EQ(after, kept);
    // Every object that sews through its own stitch list still does (a cross stitch sews its cells when asked).
    for (const auto& child : twice.Children())
        if (child->ObjectType() != ObjectTypeCode::kApplique && !dynamic_cast<const CCrossStitchWalk*>(child.get())
            && child->GetKindName().rfind("function.", 0) != 0)
            EXPECT_FALSE(child->Stitches().empty()) << child->GetKindName();
    // This is the last use of the reference to the design. After the Undo calls the design is
    // fetched from the document again.
    const auto resequenced = Kinds(twice);

    document.Undo();
    document.Undo();
    EXPECT_EQ(Kinds(*document.GetDesign(0)), before);
    document.Redo();
    document.Redo();
    EXPECT_EQ(Kinds(*document.GetDesign(0)), resequenced);
    testing::ScratchFolder folder("resequence-kinds");
    const auto path = folder.Path() / "Kinds.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));
    COru4Doc reopened;
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    // No stitches are generated here after opening, so the counts must match from what opening the
    // file alone provides.
    EXPECT_EQ(Kinds(*reopened.GetDesign(0)), resequenced);
}

} // namespace
} // namespace corvantia
