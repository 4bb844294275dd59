/*
 * Checks which part of a column a deletion reaches when points, stitches, decoration handles and
 * inner outlines could all be meant. Each test runs the same steps over three kinds of column,
 * taken from a table of builders, and hands DeleteSelectedPoints a small document whose editing
 * mode steers the deletion. In stitch editing the document's own stitch selection counts; in point
 * editing the passed list does, and an outline inside the handles goes ahead of the column's
 * points. The builders only fill point lists, so each test recomputes the wireframe before
 * deleting.
 */
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativeObjects.h"
#include "platform/host/Prompts.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvantia {
namespace {

constexpr int kPointEditing = 0;
constexpr int kStitchEditing = 3;
constexpr int kDirectionEditing = 7;

/// The document as the deletion sees it: an editing mode and its stitch selection.
class EditingDocument final : public COru4DocInterface {
public:
    explicit EditingDocument(int mode) : m_mode(mode) { }
    int GetEditingMode() const override { return m_mode; }
    // Handed out by reference so that the deletion can change the selection in place; the tests
    // then read the new selection from the public vector.
    std::vector<CExpandedPoint*>& CurrentStitches() override { return current; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return selected; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }

    std::vector<CExpandedPoint*> current;
    std::vector<CExpandedPoint*> selected;

private:
    int m_mode;
};

/// A straight column of each kind along x, 400 long and 40 wide, with its stitches.
std::unique_ptr<CColumn> PairColumn()
{
    auto column = std::make_unique<CColumn1>(nullptr);
    for (double x : {0.0, 100.0, 200.0, 300.0, 400.0}) {
        column->m_rail1Points.Append({x, 0}, PointKind::Corner);
        column->m_rail2Points.Append({x, 40}, PointKind::Corner);
    }
    return column;
}

std::unique_ptr<CColumn> RailColumn()
{
    auto column = std::make_unique<CColumn2>(nullptr);
    for (double x : {0.0, 100.0, 200.0, 300.0, 400.0}) {
        column->m_rail1Points.Append({x, 0}, PointKind::Corner);
        column->m_rail2Points.Append({x, 40}, PointKind::Corner);
    }
    return column;
}

std::unique_ptr<CColumn> Line()
{
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
    for (double x : {0.0, 100.0, 200.0, 300.0, 400.0})
        line->m_mainPoints.Append({x, 20}, PointKind::Corner);
    // The line runs at y 20, so width points at y 0 and 40 put 20 on each side and give the same
    // width of 40 as the other kinds.
    const CPoint2D first(0, 0);
    const CPoint2D second(0, 40);
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    return line;
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<CColumn>()> make;
};
const Kind kKinds[] = {{"point pairs", PairColumn}, {"two rails", RailColumn}, {"single line", Line}};

/// The points the column is digitised from: both rails, or the line.
std::size_t PointCount(CColumn& column)
{
    // A list that a kind leaves empty adds nothing, so one sum serves the three kinds. The width
    // points of a single line are not counted.
    return column.m_rail1Points.size() + column.m_rail2Points.size() + column.MainPoints().size();
}

/// Some point of the column's own, inside its rails or its line.
DigitizePoint* InnerPoint(CColumn& column)
{
    // Index 2 is the middle of the five points the builders add, so removing it leaves points on
    // both sides.
    return column.MainPoints().empty() ? column.m_rail1Points[2] : column.MainPoints()[2];
}

// Installs a recorder as the current prompts for the length of a test. TearDown must clear it
// because the recorder is a member and dies with the fixture. Beeps add up over the loop inside a
// test, so compare the counts before and after a call.
class ColumnDeletePointsTest : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentPrompts(&prompts); }
    void TearDown() override { SetCurrentPrompts(nullptr); }
    RecordingPrompts prompts;
};

// A selected decoration handle takes its decoration off the stitches; the column's points stay.
TEST_F(ColumnDeletePointsTest, SelectedDecorationHandlesDeleteTheirDecorations)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CColumn> column = kind.make();
        column->CalcWireframeAt({}, 4);
        auto& decorations = column->m_DecorativeObjects.emplace_back(std::make_unique<CDecorativeObjects>());
        for (double x : {100.0, 300.0}) {
            auto& copy = decorations->m_copies.emplace_back(std::make_unique<CDecorativeObj>());
            copy->m_handle = DigitizePoint({x, 20}, CDecorativeObj::kHandleType);
        }
        const CDecorativeObj* kept = decorations->m_copies.front().get();
        const std::size_t points = PointCount(*column);
        // Points into a copy held by the decorations, so the deletion destroys the object this
        // entry refers to. The list must therefore come back empty, or it would keep a dangling
        // pointer.
        std::vector<DigitizePoint*> selection{&decorations->m_copies.back()->m_handle};
        EditingDocument document(kPointEditing);

        EXPECT_EQ(column->DeleteSelectedPoints(&document, selection), 1);
        ASSERT_EQ(decorations->m_copies.size(), 1u);
        EXPECT_EQ(decorations->m_copies.front().get(), kept);
        EXPECT_TRUE(selection.empty());
        EXPECT_EQ(PointCount(*column), points);
        EXPECT_EQ(column->GetEditingStitches(), kDecorationsPlacedByHand);
    }
}

// In stitch editing the selected stitches go and the one after them is selected; without a selected stitch a
// point-pair column has nothing to do, a single line refuses with a beep.
TEST_F(ColumnDeletePointsTest, StitchEditingDeletesTheSelectedStitches)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CColumn> column = kind.make();
        column->CalcWireframeAt({}, 4);
        column->GenerateStitches(1);
        StitchArray& stitches = column->Stitches();
        ASSERT_GT(stitches.size(), 10u);
        const std::size_t before = stitches.size();
        // A copy, not a reference: once stitches 4 and 5 are erased the later ones move down two
        // places, and slot 6 holds another stitch. The old stitch 6 is then expected in slot 4.
        const CExpandedPoint following = stitches[6];
        EditingDocument document(kStitchEditing);
        document.selected = {&stitches[4], &stitches[5]};
        std::vector<DigitizePoint*> selection{InnerPoint(*column)};

        EXPECT_EQ(column->DeleteSelectedPoints(&document, selection), 1);
        EXPECT_EQ(stitches.size(), before - 2);
        ASSERT_EQ(document.selected.size(), 1u);
        EXPECT_EQ(document.selected.front(), &stitches[4]);
        EXPECT_EQ(stitches[4].GetPoint2D(), following.GetPoint2D());
        EXPECT_EQ(column->GetEditingStitches(), 1) << "the stitches are kept as edited";
        EXPECT_EQ(selection.size(), 1u) << "points are not deleted while stitches are edited";

        document.selected.clear();
        const bool line = column->MainPoints().size() > 0;
        const int beeps = prompts.BeepCount();
        EXPECT_EQ(column->DeleteSelectedPoints(&document, selection), line ? 0 : 1);
        EXPECT_EQ(prompts.BeepCount(), beeps + (line ? 1 : 0));
        EXPECT_EQ(stitches.size(), before - 2);
    }
}

// While direction lines are edited only the attached lines are offered the deletion: with none attached nothing
// goes.
TEST_F(ColumnDeletePointsTest, DirectionEditingLeavesTheColumnsPoints)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CColumn> column = kind.make();
        column->CalcWireframeAt({}, 4);
        const std::size_t points = PointCount(*column);
        std::vector<DigitizePoint*> selection{InnerPoint(*column)};
        EditingDocument document(kDirectionEditing);
        EXPECT_EQ(column->DeleteSelectedPoints(&document, selection), 0);
        EXPECT_EQ(PointCount(*column), points);

        // Same selection, other mode: this shows that the mode alone held the deletion back. Only
        // a drop is required, not a drop by one, because in a point-pair column the partner on the
        // other rail goes too.
        EditingDocument pointEditing(kPointEditing);
        EXPECT_EQ(column->DeleteSelectedPoints(&pointEditing, selection), 1);
        EXPECT_LT(PointCount(*column), points) << "outside direction editing the point goes";
    }
}

// Selected points of an outline inside the decorative handles are deleted there first, and the column keeps its
// own; with nothing selected the outlines inside the handles are given up.
TEST_F(ColumnDeletePointsTest, HandleOutlinePointsAreDeletedInTheirOutline)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CColumn> column = kind.make();
        column->CalcWireframeAt({}, 4);
        column->CalcWireframeAt(CPoint2D(150, 10), PointKind::OutlineStart);
        for (const CPoint2D& p : {CPoint2D(250, 10), CPoint2D(250, 30), CPoint2D(150, 30)})
            column->CalcWireframeAt(p, PointKind::Corner);
        // Fetched before FinishOutline, after which the column no longer reports an outline being
        // digitised. The handles own the outline, so the pointer stays usable until the deletion
        // with an empty list drops it.
        CCmplxFillOutline* outline = column->HandleOutlineBeingDigitized();
        ASSERT_NE(outline, nullptr);
        ASSERT_EQ(outline->MainPoints().size(), 4u);
        column->FinishOutline(0);
        const std::size_t points = PointCount(*column);

        // A point of the outline and a point of the column are selected together: the outline goes
        // from 4 points to 3 and the column's count must not move.
        std::vector<DigitizePoint*> selection{outline->MainPoints()[2], InnerPoint(*column)};
        EditingDocument document(kPointEditing);
        EXPECT_EQ(column->DeleteSelectedPoints(&document, selection), 1);
        EXPECT_EQ(outline->MainPoints().size(), 3u);
        EXPECT_EQ(PointCount(*column), points) << "the outline decided the deletion";

        std::vector<DigitizePoint*> none;
        // The first call with an empty list removes the child outlines but leaves the root object
        // in place; the second finds no child and returns 0.
        EXPECT_EQ(column->DeleteSelectedPoints(&document, none), 1);
        ASSERT_NE(column->GetRootFillOutline(), nullptr);
        EXPECT_TRUE(column->GetRootFillOutline()->ChildOutlines().empty());
        EXPECT_EQ(column->DeleteSelectedPoints(&document, none), 0) << "nothing is left to give up";
    }
}

} // namespace
} // namespace corvantia
