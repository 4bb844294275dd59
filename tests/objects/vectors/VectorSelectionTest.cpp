#include "../ScriptedEditView.h"

#include "geometry/points/Region2D.h"
#include "objects/core/KindRegistry.h"
#include "objects/editing/OutlineCreate.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "platform/input/InputSource.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using Ring = std::vector<CPoint2D>;

Ring Square(double left, double bottom, double size)
{
    return {{left, bottom}, {left + size, bottom}, {left + size, bottom + size}, {left, bottom + size}};
}

std::vector<CPoint2D> Positions(const std::vector<DigitizePoint*>& points)
{
    std::vector<CPoint2D> out;
    for (const DigitizePoint* p : points)
        out.push_back(p->GetPoint());
    return out;
}

class VectorSelectionTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDesignCoreClasses(); }

    EditContext Context(int editMode = EditMode::kWireframe)
    {
        EditContext context{view, selection};
        context.editMode = editMode;
        return context;
    }

    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
};

TEST_F(VectorSelectionTest, ALassoAddsThePointsInsideItsLoopButNeverAContoursClosingPoint)
{
    // A closed contour as the base keeps it: its first point repeated at the end.
    CVectorLine shape(nullptr);
    Ring ring = Square(0, 0, 100);
    ring.push_back(ring.front());
    for (std::size_t i = 0; i < ring.size(); ++i)
        shape.MainPoints().Append(ring[i], static_cast<short>(i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    shape.CalcWireframeAt({}, 4);

    // A triangle round the bottom edge, its slanted side passing just above the corner at (100, 0).
    const CRegion2D lasso({{-10, -10}, {120.4, -10}, {-10, 60}});
    EditContext context = Context();
    DigitizePoint* kept = shape.MainPoints()[2];
    selection.push_back(kept);
    EXPECT_EQ(shape.SelectInRegion(context, lasso), CVectorObject::kPointsSelected);
    // What was selected stays; the closing point on (0, 0) is not offered.
    EXPECT_EQ(Positions(selection), (std::vector<CPoint2D>{{100, 100}, {0, 0}, {100, 0}}));

    // The positions are rounded first: a corner half a unit outside the loop still counts.
    CVectorLine line(nullptr);
    line.MainPoints().Append({100.4, 0}, PointKind::Corner);
    line.MainPoints().Append({300, 300}, PointKind::Corner);
    line.CalcWireframeAt({}, 4);
    selection.clear();
    EXPECT_EQ(line.SelectInRegion(context, CRegion2D({{0, -10}, {100, -10}, {100, 10}})), 45400);
    EXPECT_EQ(Positions(selection), (std::vector<CPoint2D>{{100.4, 0}}));

    // Nothing inside, an empty shape, and stitch editing select nothing.
    selection.clear();
    EXPECT_EQ(line.SelectInRegion(context, CRegion2D({{500, 500}, {600, 500}, {600, 600}})), 0);
    EditContext stitches = Context(EditMode::kStitches);
    EXPECT_EQ(shape.SelectInRegion(stitches, lasso), 0);
    CVectorLine empty(nullptr);
    EXPECT_EQ(empty.SelectInRegion(context, lasso), 0);
    EXPECT_TRUE(selection.empty());
}

TEST_F(VectorSelectionTest, TakingBackGoesHandleFirstThenPointAndStepsTheStageBack)
{
    CVectorLine line(nullptr);
    for (const auto& [p, kind] :
        {std::pair{CPoint2D(0, 0), 2}, {CPoint2D(50, 50), 46}, {CPoint2D(100, 0), 2}, {CPoint2D(200, 0), 2}})
        line.MainPoints().Append(p, static_cast<short>(kind));
    DigitizePoint* last = line.MainPoints().back();
    line.AttachHandles(last, nullptr, std::make_unique<DigitizePoint>(CPoint2D(250, 40), PointKind::BezierHandle));
    line.CalcWireframeAt({}, 4);
    line.SetFillOutlineMode(CVectorObject::kStageHoleOrEntry);

    // The pulled-out handle goes first and the point stays, now a cusp.
    EXPECT_EQ(line.TakeBackLastPoint(), 1);
    ASSERT_EQ(line.MainPoints().size(), 4u);
    EXPECT_EQ(line.MainPoints().back()->GetType(), PointKind::CuspBezier);
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    line.FindAttachedAtPoint(line.MainPoints().back(), &in, &out);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(line.GetFillOutlineKind(), 30);
    // Then the point; a handle point left at the end goes with the next one.
    EXPECT_EQ(line.TakeBackLastPoint(), 1);
    EXPECT_EQ(line.MainPoints().size(), 3u);
    EXPECT_EQ(line.TakeBackLastPoint(), 1);
    ASSERT_EQ(line.MainPoints().size(), 1u);
    EXPECT_EQ(line.MainPoints().back()->GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(line.TakeBackLastPoint(), 0);
    EXPECT_EQ(line.TakeBackLastPoint(), 0);

    // Taking back onto a contour's first point waits for a hole or the entry again.
    CVectorLine shape(nullptr);
    shape.MainPoints().Append({0, 0}, PointKind::OutlineStart);
    shape.MainPoints().Append({10, 0}, PointKind::Corner);
    shape.MainPoints().Append({20, 20}, PointKind::OutlineStart);
    shape.SetFillOutlineMode(30);
    EXPECT_EQ(shape.TakeBackLastPoint(), 1);
    EXPECT_EQ(shape.GetFillOutlineKind(), CVectorObject::kStageHoleOrEntry);
}

class HoleToolView : public testing::ScriptedEditView {
public:
    void Click(double x, double y)
    {
        time += 50;
        script.Add({InputEventKind::LeftDown, x, -y, 0, 0, time});
        time += 30;
        script.Add({InputEventKind::LeftUp, x, -y, 0, 0, time});
    }
    void Key(int key)
    {
        time += 50;
        script.Add({InputEventKind::KeyDown, 0, 0, key, 0, time});
    }
    unsigned time = 0;
};

std::unique_ptr<CVectorFill> SquareFill()
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    const Ring ring = Square(0, 0, 300);
    for (std::size_t i = 0; i < ring.size(); ++i)
        fill->MainPoints().Append(ring[i], static_cast<short>(i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    fill->CalcWireframeAt({}, 4);
    return fill;
}

TEST_F(VectorSelectionTest, TheHoleToolDigitizesAFurtherContourIntoTheShape)
{
    auto fill = SquareFill();
    fill->m_nFillRule = FillRule::kNonZero;
    HoleToolView tool;
    // The press that starts the tool is still held: its release comes first.
    tool.script.Add({InputEventKind::LeftUp, 100, -100, 0, 0, 10});
    tool.Click(200, 100);
    tool.Click(200, 200);
    tool.Click(100, 200);
    tool.Key(InputKey::kReturn);
    EXPECT_EQ(fill->HitTestEdge(tool, nullptr, CPoint2D(100, 100), COutlineCreate::kModePlain), 1);
    ASSERT_EQ(fill->SubOutlines().size(), 2u);
    EXPECT_TRUE(fill->MainPoints().empty());
    EXPECT_EQ(fill->GetFillOutlineKind(), CVectorObject::kStageHoleOrEntry);
    // A rule that had been chosen becomes odd-even, so the new contour is a hole.
    EXPECT_EQ(fill->m_nFillRule, FillRule::kOddEven);
    EXPECT_EQ(fill->HitTestPoint(CPoint2D(150, 150)), 0);
    EXPECT_EQ(fill->HitTestPoint(CPoint2D(50, 50)), 1);

    // Escape takes the contour begun back: the shape stays as it was, and an automatic rule stays automatic.
    auto untouched = SquareFill();
    HoleToolView cancelled;
    cancelled.script.Add({InputEventKind::LeftUp, 100, -100, 0, 0, 10});
    cancelled.Click(200, 100);
    cancelled.Key(InputKey::kEscape);
    EXPECT_EQ(untouched->HitTestEdge(cancelled, nullptr, CPoint2D(100, 100), COutlineCreate::kModePlain), 0);
    EXPECT_EQ(untouched->SubOutlines().size(), 1u);
    EXPECT_TRUE(untouched->MainPoints().empty());
    EXPECT_EQ(untouched->m_nFillRule, CVectorObject::kAutomaticFillRule);
    EXPECT_EQ(untouched->HitTestPoint(CPoint2D(150, 150)), 1);

    // Other kinds take no such input.
    CVectorLine line(nullptr);
    HoleToolView idle;
    EXPECT_EQ(line.HitTestEdge(idle, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain), 0);
}

} // namespace
} // namespace corvantia
