#include "ScriptedEditView.h"

#include "objects/editing/EditTexts.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineCreate.h"
#include "objects/runs/Walk.h"
#include "platform/input/InputSource.h"

#include <gtest/gtest.h>

#include <string>

namespace corvantia::testing {
namespace {

/// A view of one design unit per pixel with y upward, whose input loop plays a script.
class CreateView : public testing::ScriptedEditView {
public:
    void Click(double x, double y, unsigned modifiers = 0)
    {
        time += 50;
        script.Add({InputEventKind::LeftDown, x, y, 0, modifiers, time});
        time += 30;
        script.Add({InputEventKind::LeftUp, x, y, 0, modifiers, time});
    }
    void Key(int key)
    {
        time += 50;
        script.Add({InputEventKind::KeyDown, 0, 0, key, 0, time});
    }

    unsigned time = 0;
};

TEST(OutlineCreate, PressesGivePointsAndEnterFinishesAWalkWithItsStitches)
{
    RegisterEditTexts();
    CreateView view;
    view.grid = EditGrid{true, GridSnap{10, -10, 3, 0}};
    CWalk walk(nullptr);
    view.script.Add({InputEventKind::LeftUp, 0, 0, 0, 0, 20});
    view.Click(114.9, -7.3);
    view.Click(200, -100);
    view.Key(InputKey::kReturn);
    COutlineCreate create(walk);
    ASSERT_TRUE(create.Track(view, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain));
    ASSERT_GE(walk.MainPoints().size(), 3u);
    // x snaps to the grid from its origin, y (spacing below 0) keeps its coordinate.
    EXPECT_DOUBLE_EQ(walk.MainPoints()[1]->GetPoint().x, 113);
    EXPECT_DOUBLE_EQ(walk.MainPoints()[1]->GetPoint().y, 7.3);
    EXPECT_GT(walk.GetStitchCount(), 5);
    EXPECT_EQ(view.status, "Input next point or hit <Enter> to finish element.");
}

TEST(OutlineCreate, EscapeCancelsAndAHeldCaptureRefusesToStart)
{
    CreateView view;
    CWalk walk(nullptr);
    view.Click(100, -100);
    view.Key(InputKey::kEscape);
    COutlineCreate create(walk);
    EXPECT_FALSE(create.Track(view, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain));
    EXPECT_EQ(walk.GetStitchCount(), 0);

    CreateView busy;
    busy.refuse = true;
    CWalk untouched(nullptr);
    COutlineCreate refused(untouched);
    EXPECT_FALSE(refused.Track(busy, nullptr, CPoint2D(0, 0), COutlineCreate::kModePlain));
    EXPECT_TRUE(untouched.MainPoints().empty());
}

} // namespace
} // namespace corvantia::testing
