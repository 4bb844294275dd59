/*
 * Drives the handles of fill outlines in two ways: by scripted mouse drags through HitTestHandles,
 * and by direct calls that move, list or draw the points. For a drag, the press is the position
 * given to HitTestHandles, and the script supplies the moves and the release that follow. Many
 * tests work on a split outline with a tile frame, whose X and Y ends are vectors from a shared
 * centre, so moving one point can carry the others. The last test changes the outline tree itself,
 * where a group that loses its frame gives up its children.
 */
#include "../ScriptedEditView.h"

#include "objects/core/OutlineDrawParams.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/input/InputSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

constexpr int kLeft = 2;
constexpr int kRight = 3;

Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::unique_ptr<CCmplxFillOutline> Outline(int kind, const Points& corners)
{
    // The wireframe is not worked out here; a test that needs the curve points calls
    // CalcWireframeAt itself.
    auto outline = std::make_unique<CCmplxFillOutline>(kind);
    for (const CPoint2D& p : corners)
        outline->MainPoints().Append(p, PointKind::Corner);
    outline->m_bClosed = 1;
    return outline;
}

/// A view of one design unit per pixel whose drags come from a script.
struct EditFixture {
    // A test that declares the fixture first has the fill classes registered before it builds an
    // outline.
    EditFixture() { RegisterFillClasses(); }

    /// A drag from the press through design positions, released at the last.
    void Drag(std::initializer_list<CPoint2D> through)
    {
        unsigned time = 0;
        double x = 0;
        double y = 0;
        for (const CPoint2D& p : through) {
            time += 100;
            // The script holds device positions, so each design point goes through the view's own
            // transform.
            view.DeviceFromDesign(p, x, y);
            view.script.Add({InputEventKind::MouseMove, x, y, 0, 0, time});
        }
        // x and y still hold the last move, so the release adds no movement. With an empty list it
        // would fall on device (0, 0) at time 0.
        view.script.Add({InputEventKind::LeftUp, x, y, 0, 0, time});
    }

    EditContext Context(unsigned modifiers = 0)
    {
        EditContext context{view, selection};
        // The zoom is taken over at this moment; a test that wants another one must set it on the
        // view before asking for a context.
        context.zoom = view.zoom;
        context.modifiers = modifiers;
        return context;
    }

    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
};

TEST(FillOutlineEditing, AHoleOfTheBaseOutlineIsDraggedThroughTheBase)
{
    EditFixture f;
    auto base = Outline(OutlineType::kHole, Rectangle(0, 0, 400, 400));
    // The base owns the hole from here on, and the raw pointer is good only as long as the hole
    // stays in the tree.
    CCmplxFillOutline* hole = base->AddChildOutline(Outline(OutlineType::kHole, Rectangle(100, 100, 200, 200)));
    base->CalcWireframeAt({}, 4);

    f.Drag({{105, 102}, {110, 105}, {120, 110}});
    EditContext context = f.Context();
    // The press at (100, 100) is exactly on the hole's first corner, so that corner ends where the
    // drag is released, at (120, 110), while the base keeps its own corner.
    EXPECT_EQ(base->HitTestHandles(context, {100, 100}, kLeft, 0, 0), EditResult::kWireframeChange);
    EXPECT_EQ(hole->MainPoints().front()->GetPoint(), CPoint2D(120, 110));
    EXPECT_EQ(base->MainPoints().front()->GetPoint(), CPoint2D(0, 0));

    // The base's own points come first.
    EditFixture g;
    g.Drag({{2, 5}, {4, 8}, {5, 10}});
    EditContext again = g.Context();
    EXPECT_EQ(base->HitTestHandles(again, {0, 0}, kLeft, 0, 0), EditResult::kWireframeChange);
    EXPECT_EQ(base->MainPoints().front()->GetPoint(), CPoint2D(5, 10));
}

/// A pattern frame 200 x 100 over its outline, centred at (100, 50).
std::unique_ptr<CCmplxFillOutline> PatternFrame(int kind)
{
    auto outline = Outline(OutlineType::kSplit, Rectangle(0, 0, 200, 100));
    // Setting the type also places the frame. For this outline the centre is (100, 50), the X end
    // lies a full width to the right at (300, 50) and the Y end a full height up at (100, 150).
    outline->SetSplitType(kind, {}, {}, nullptr);
    return outline;
}

TEST(FillOutlineEditing, FrameEndsKeepTheirDirectionsAndTheCentreTakesTheFrameAlong)
{
    auto frame = PatternFrame(SplitKind::kPatternFrame);
    ASSERT_EQ(frame->m_CenterTilePoint.GetPoint(), CPoint2D(100, 50));
    ASSERT_EQ(frame->m_XTilePoint.GetPoint(), CPoint2D(300, 50));

    // Dragged aslant, the X end moves along its vector only; past the centre it stops 2 short of it.
    frame->AddPointAt(&frame->m_XTilePoint, 50, 30);
    // AddPointAt takes an offset, not a position. The X vector is horizontal, so the 50 counts and
    // the 30 is dropped.
    EXPECT_EQ(frame->m_XTilePoint.GetPoint(), CPoint2D(350, 50));
    frame->AddPointAt(&frame->m_XTilePoint, -400, 0);
    // The offset asks for x = 350 - 400 = -50, beyond the centre at 100, and the end is held at
    // 100 + 2. This keeps the vector from shrinking to nothing or turning round.
    EXPECT_EQ(frame->m_XTilePoint.GetPoint(), CPoint2D(102, 50));

    // The Y end of this kind moves freely outside a tracked drag; of the other kind, along its vector.
    frame->AddPointAt(&frame->m_YTilePoint, 10, 20);
    EXPECT_EQ(frame->m_YTilePoint.GetPoint(), CPoint2D(110, 170));
    auto other = PatternFrame(SplitKind::kPatternFrameB);
    other->AddPointAt(&other->m_YTilePoint, 10, 20);
    EXPECT_EQ(other->m_YTilePoint.GetPoint(), CPoint2D(100, 170));

    other->AddPointAt(&other->m_CenterTilePoint, -10, 5);
    EXPECT_EQ(other->m_CenterTilePoint.GetPoint(), CPoint2D(90, 55));
    EXPECT_EQ(other->m_XTilePoint.GetPoint(), CPoint2D(290, 55));
    // The Y end stood at (100, 170) after the step above, so the same offset of (-10, 5) brings it
    // to (90, 175).
    EXPECT_EQ(other->m_YTilePoint.GetPoint(), CPoint2D(90, 175));
}

TEST(FillOutlineEditing, AShiftDragOfAFrameEndStretchesTheWholeTile)
{
    EditFixture f;
    auto frame = PatternFrame(SplitKind::kPatternFrame);
    f.Drag({{350, 50}, {400, 50}, {500, 50}});
    EditContext context = f.Context(kModifierShift);
    EXPECT_EQ(frame->HitTestHandles(context, {300, 50}, kRight, 0, 0), EditResult::kWireframeChange);
    // The X vector grows from 200 to 400, a ratio of 2. The Y vector takes the same ratio, from
    // 100 to 200, though its end was never touched.
    EXPECT_EQ(frame->m_XTilePoint.GetPoint(), CPoint2D(500, 50));
    EXPECT_EQ(frame->m_YTilePoint.GetPoint(), CPoint2D(100, 150 + 100));
    EXPECT_DOUBLE_EQ(frame->m_dTrackRatioX, 2.0);
    EXPECT_DOUBLE_EQ(frame->m_dTrackRatioY, 2.0);
}

TEST(FillOutlineEditing, AnAltDragOfAFrameEndTurnsItsVectorInStepsAboutTheCentre)
{
    EditFixture f;
    auto frame = PatternFrame(SplitKind::kTiled);
    ASSERT_EQ(frame->m_CenterTilePoint.GetPoint(), CPoint2D(100, 50));
    const CPoint2D pointer(290, 90);
    double x = 0;
    double y = 0;
    f.view.DeviceFromDesign(pointer, x, y);
    // Both moves and the release share one position, so the result depends on that point alone.
    // Alt is set on the events as well as in the context.
    for (const unsigned time : {300u, 400u})
        f.view.script.Add({InputEventKind::MouseMove, x, y, 0, kModifierAlt, time});
    f.view.script.Add({InputEventKind::LeftUp, x, y, 0, kModifierAlt, 400});
    EditContext context = f.Context(kModifierAlt);
    EXPECT_EQ(frame->HitTestHandles(context, {300, 50}, kLeft, 0, 0), EditResult::kWireframeChange);
    // The view is told to measure from the centre, the point the vector turns about.
    ASSERT_TRUE(f.view.measuredFrom);
    EXPECT_EQ(f.view.reference, CPoint2D(100, 50));
    // The pointer lies 11.9 degrees up from the centre: the end goes to the 15 degree line, as far out.
    const double length = pointer.Distance(CPoint2D(100, 50));
    constexpr double kStep = 15 * M_PI / 180;
    // The offset (190, 40) is about 194.2 long, and the nearest step to 11.9 degrees is 15, so the
    // end lands near (287.5, 100.3) and not under the pointer.
    EXPECT_NEAR(frame->m_XTilePoint.GetX(), 100 + length * std::cos(kStep), 1e-6);
    EXPECT_NEAR(frame->m_XTilePoint.GetY(), 50 + length * std::sin(kStep), 1e-6);
}

TEST(FillOutlineEditing, HandlesReferencesAndTheFullRectangleIncludeTheFrame)
{
    auto frame = PatternFrame(SplitKind::kPatternFrame);
    std::vector<DigitizePoint*> handles;
    frame->CollectHandlePoints(handles, true);
    // Four corners come first, then the three points of the frame, with the centre last.
    ASSERT_EQ(handles.size(), 7u);
    EXPECT_EQ(handles[4], &frame->m_XTilePoint);
    EXPECT_EQ(handles[6], &frame->m_CenterTilePoint);

    const DigitizePointList& points = frame->MainPoints();
    // The first corner has none before it in the list and refers to the next one; a later corner
    // refers to the one before.
    EXPECT_EQ(frame->GetReferencePoint(points[0]), points[1]);
    EXPECT_EQ(frame->GetReferencePoint(points[2]), points[1]);
    EXPECT_EQ(frame->GetReferencePoint(&frame->m_YTilePoint), &frame->m_CenterTilePoint);
    // The centre is what the frame ends refer to and has no reference itself, so callers must
    // expect null.
    EXPECT_EQ(frame->GetReferencePoint(&frame->m_CenterTilePoint), nullptr);

    CRect2D rect;
    // The frame ends widen the rectangle: right comes from the X end at 300 and top from the Y end
    // at 150, while the outline alone stops at 200 and 100. Y points up, so top is the larger
    // value.
    EXPECT_EQ(frame->GetFullBoundingRect(rect), 1);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.top, 150);
    EXPECT_EQ(rect.bottom, 0);

    // A split of a group of splits shows no frame of its own: the group shows one for all.
    CCmplxFillOutline group(OutlineType::kParent);
    group.m_Params.m_bTiled = SplitKind::kTiled;
    CCmplxFillOutline* member = group.AddChildOutline(Outline(OutlineType::kSplit, Rectangle(0, 0, 50, 50)));
    // The member gets a tile type too, so the empty list below is owed to its parent and not to a
    // missing type.
    member->m_Params.m_bTiled = SplitKind::kTiled;
    std::vector<DigitizePoint*> tile;
    member->CollectTileHandles(tile);
    EXPECT_TRUE(tile.empty());
}

TEST(FillOutlineEditing, AFrameBeingEditedDrawsItsHandlesJoinedToTheCentreInBlue)
{
    RegisterFillClasses();
    auto frame = PatternFrame(SplitKind::kPatternFrame);
    constexpr std::uint32_t kBlue = 0xFF0000FF;
    // Design (x, y) lands on pixel (x + 20, 200 - y).
    const auto draw = [&frame](bool edited, const char* name) {
        PictureSurface surface(360, 220);
        surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 20, 200});
        COutlineDrawParams params(surface, 100, {});
        // The selected flag is the only difference between the two pictures.
        params.m_nSelected = edited ? 1 : 0;
        frame->DrawEntryExitMarks(params, 0, nullptr);
        const auto path = std::filesystem::path(::testing::TempDir()) / name;
        EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
        std::printf("picture: %s\n", path.c_str());
        return surface.GetPicture();
    };
    const Picture edited = draw(true, "tile-frame-edited.png");
    // Pixel (220, 150) is design (200, 50), halfway from the centre (100, 50) to the X end (300,
    // 50). Pixel (120, 100) is design (100, 100), halfway to the Y end.
    EXPECT_EQ(edited.Pixel(220, 150), kBlue) << "from the centre to the X end";
    EXPECT_EQ(edited.Pixel(120, 100), kBlue) << "from the centre to the Y end";
    const Picture plain = draw(false, "tile-frame-plain.png");
    EXPECT_NE(plain.Pixel(220, 150), kBlue);
    EXPECT_NE(plain.Pixel(120, 100), kBlue);
}

TEST(FillOutlineEditing, AGroupOfSplitsThatLosesItsFrameHandsItsSplitsToItsParent)
{
    RegisterFillClasses();
    for (const bool onMember : {false, true}) {
        SCOPED_TRACE(onMember ? "switched off on a split of the group" : "switched off on the group");
        auto base = Outline(OutlineType::kHole, Rectangle(0, 0, 400, 400));
        CCmplxFillOutline* group = base->AddChildOutline(std::make_unique<CCmplxFillOutline>(OutlineType::kParent));
        CCmplxFillOutline* first = group->AddChildOutline(Outline(OutlineType::kSplit, Rectangle(10, 10, 60, 60)));
        CCmplxFillOutline* second = group->AddChildOutline(Outline(OutlineType::kSplit, Rectangle(100, 10, 150, 60)));
        group->SetSplitType(SplitKind::kTiled, {}, {}, nullptr);
        ASSERT_TRUE(group->IsTileFrameShown());

        (onMember ? first : group)->SetSplitType(SplitKind::kNone, {}, {}, nullptr);
        ASSERT_EQ(base->ChildOutlines().size(), 2u);
        // The same split objects move up, in their old order. The group has left the tree, so its
        // pointer is not used after this.
        EXPECT_EQ(base->ChildOutlines()[0].get(), first);
        EXPECT_EQ(base->ChildOutlines()[1].get(), second);
        for (const auto& split : base->ChildOutlines()) {
            // The parent link has to follow the move, or a split would still point to the group
            // that has gone.
            EXPECT_EQ(split->GetParentOutline(), base.get());
            EXPECT_EQ(split->MainPoints().size(), 4u);
        }
    }
    // A group at the top of its tree has nowhere to hand its splits and stays.
    CCmplxFillOutline root(OutlineType::kParent);
    root.AddChildOutline(Outline(OutlineType::kSplit, Rectangle(0, 0, 50, 50)));
    root.SetSplitType(SplitKind::kNone, {}, {}, nullptr);
    EXPECT_EQ(root.ChildOutlines().size(), 1u);
    EXPECT_EQ(root.GetSplitKind(), SplitKind::kNone);
}

} // namespace
} // namespace corvantia
