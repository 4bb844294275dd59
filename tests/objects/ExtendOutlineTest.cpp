#include "ScriptedEditView.h"

#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/OutlineCreate.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorLine.h"
#include "platform/input/InputSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvantia::testing {
namespace {

/// A view of one design unit per pixel with y upward, whose input loop plays a script.
class ExtendView : public ScriptedEditView {
public:
    void Add(InputEventKind kind, double x, double y, int key = 0)
    {
        time += 40;
        script.Add({kind, x, -y, key, 0, time});
    }
    void Click(double x, double y)
    {
        Add(InputEventKind::LeftDown, x, y);
        Add(InputEventKind::LeftUp, x, y);
    }
    void Finish() { Add(InputEventKind::KeyDown, 0, 0, InputKey::kReturn); }

    unsigned time = 0;
};

/// The view as objects see it, in the input mode given.
class InputModeView : public COru4ViewInterface {
public:
    explicit InputModeView(int mode) : m_mode(mode) { }
    void ShowSizeStatus(const std::string& /*text*/, int /*mode*/) override { }
    int GetInputMode() const override { return m_mode; }
    COru4DocInterface* GetDocument() const override { return nullptr; }

private:
    int m_mode;
};

std::vector<CPoint2D> Positions(const DigitizePointList& list)
{
    std::vector<CPoint2D> points;
    for (DigitizePoint* point : list)
        points.push_back(point->GetPoint());
    return points;
}

/// A walk of two straight points from (0, 0) to (100, 0), digitised as a user would.
void DigitiseWalk(CWalk& walk)
{
    ExtendView view;
    view.Add(InputEventKind::LeftUp, 0, 0);
    view.Click(100, 0);
    view.Finish();
    COutlineCreate create(walk);
    ASSERT_TRUE(create.Track(view, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain));
    ASSERT_EQ(Positions(walk.MainPoints()), (std::vector<CPoint2D>{{0, 0}, {100, 0}}));
}

/// A walk that takes over handed points at its end, as objects with their own point lists do.
class ManualWalk : public CWalk {
public:
    ManualWalk() : CWalk(nullptr) { }
    void AddManualPoint(const DigitizePoint& point) override
    {
        m_mainPoints.Append(std::make_unique<DigitizePoint>(point));
    }
};

struct Extension {
    int result = 0;
    std::vector<CPoint2D> points;
};

Extension Extend(CWalk& walk, const CPoint2D& from, const std::vector<CPoint2D>& clicks, bool cancel = false)
{
    ExtendView view;
    view.Add(InputEventKind::LeftUp, from.x, from.y);
    for (const CPoint2D& click : clicks)
        view.Click(click.x, click.y);
    if (cancel)
        view.Add(InputEventKind::KeyDown, 0, 0, InputKey::kEscape);
    else
        view.Finish();
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    InputModeView plain(0);
    const int result = walk.ExtendOutline(context, &plain, from, COutlineCreate::kModePlain, nullptr);
    return {result, Positions(walk.MainPoints())};
}

TEST(ExtendOutline, ARunFromTheLastPointContinuesTheWalkAndItsStitches)
{
    RegisterEditTexts();
    CWalk walk(nullptr);
    DigitiseWalk(walk);
    const int stitchesBefore = walk.GetStitchCount();
    const Extension extended = Extend(walk, {100, 0}, {{200, 0}, {200, 100}});
    EXPECT_NE(extended.result, 0);
    EXPECT_EQ(extended.points, (std::vector<CPoint2D>{{0, 0}, {100, 0}, {200, 0}, {200, 100}}));
    EXPECT_GT(walk.GetStitchCount(), stitchesBefore) << "the longer walk is stitched again";
}

TEST(ExtendOutline, ARunFromTheFirstPointIsLaidInFrontInReverse)
{
    RegisterEditTexts();
    CWalk walk(nullptr);
    DigitiseWalk(walk);
    const Extension extended = Extend(walk, {0, 0}, {{0, 50}, {-50, 50}});
    EXPECT_NE(extended.result, 0);
    EXPECT_EQ(extended.points, (std::vector<CPoint2D>{{-50, 50}, {0, 50}, {0, 0}, {100, 0}}));
}

TEST(ExtendOutline, ARunFromAGivenPointKeepsItsCurveHandles)
{
    RegisterEditTexts();
    ManualWalk walk;
    DigitiseWalk(walk);
    ExtendView view;
    view.Add(InputEventKind::LeftUp, 300, 300);
    // A press dragged out pulls the handles of the run's second point.
    view.Add(InputEventKind::LeftDown, 200, 0);
    view.Add(InputEventKind::MouseMove, 230, 40);
    view.Add(InputEventKind::MouseMove, 260, 80);
    view.Add(InputEventKind::LeftUp, 260, 80);
    view.Click(300, 0);
    view.Finish();
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    InputModeView plain(0);
    DigitizePoint* given = walk.MainPoints().back();
    ASSERT_NE(walk.ExtendOutline(context, &plain, {300, 300}, COutlineCreate::kModePlain, given), 0);
    ASSERT_GE(walk.MainPoints().size(), 4u);
    int withHandles = 0;
    for (DigitizePoint* point : walk.MainPoints()) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        walk.FindAttachedAtPoint(point, &in, &out);
        withHandles += in || out ? 1 : 0;
    }
    EXPECT_GT(withHandles, 0) << "the run's handles go over to the outline";
}

TEST(ExtendOutline, ACancelledRunOrAMissLeavesTheOutline)
{
    RegisterEditTexts();
    CWalk walk(nullptr);
    DigitiseWalk(walk);
    EXPECT_EQ(Extend(walk, {100, 0}, {{200, 0}}, true).result, 0);
    EXPECT_EQ(Positions(walk.MainPoints()), (std::vector<CPoint2D>{{0, 0}, {100, 0}}));
    EXPECT_EQ(Extend(walk, {50, 300}, {{200, 0}}).result, 0) << "no point under the press";
    EXPECT_EQ(Positions(walk.MainPoints()), (std::vector<CPoint2D>{{0, 0}, {100, 0}}));
}

TEST(ExtendOutline, InDirectionInputADraggedLineIsAttached)
{
    RegisterEditTexts();
    CWalk walk(nullptr);
    DigitiseWalk(walk);
    ExtendView view;
    view.Add(InputEventKind::MouseMove, 30, 40);
    view.Add(InputEventKind::LeftUp, 60, 80);
    std::vector<DigitizePoint*> selection;
    EditContext context{view, selection};
    InputModeView directions(1);
    ASSERT_EQ(walk.ExtendOutline(context, &directions, {10, 20}, COutlineCreate::kModePlain, nullptr), 1);
    ASSERT_EQ(walk.m_AttachedObjects.size(), 1u);
    const DigitizePointList& line = walk.m_AttachedObjects.front()->MainPoints();
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line.front()->GetType(), PointKind::DirectionStart);
    EXPECT_EQ(line.back()->GetType(), PointKind::DirectionEnd);
    EXPECT_EQ(Positions(line), (std::vector<CPoint2D>{{10, 20}, {60, 80}}));
    EXPECT_EQ(Positions(walk.MainPoints()), (std::vector<CPoint2D>{{0, 0}, {100, 0}})) << "the outline stays";
}

} // namespace
} // namespace corvantia::testing
