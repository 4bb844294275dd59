/*
 * Checks that objects with a placement are edited where they are shown, while their points stay
 * stored in digitised coordinates. The fixture makes one turned and lifted placement and gives it
 * to several kinds of object; Shown maps a stored position to its visible one. Tests press, drag,
 * insert, band-select or draw at shown positions and map the stored points forward again to
 * compare. Several also try the stored position itself, where nothing may be found. Drags are
 * queued in the scripted view before the call that reads them.
 */
#include "objects/ScriptedEditView.h"

#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorLine.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace corvantia {
namespace {

/// Objects whose line is shown where their placement puts it, turned by 20 degrees and lifted by 300 units,
/// while their points stay where they were digitised: along y 0 through x 0, 400 and 800.
class PlacedPointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDesignCoreClasses();
        // The turn is about the middle point and leaves it alone, so the lift by itself carries
        // that point from (400, 0) to (400, 300). The outer points end up about 137 above and
        // below that height, as 400 * sin 20° = 136.8.
        placement.RotateAbout(std::numbers::pi / 9, CPoint2D(400, 0));
        placement.Translate(0, 300);
    }

    template <class T> std::unique_ptr<T> Placed()
    {
        auto object = std::make_unique<T>();
        for (const double x : kXs)
            object->MainPoints().Append(CPoint2D(x, 0), PointKind::Corner);
        object->SetTransformation(&placement);
        // The wireframe comes last because it depends on both the points and the placement.
        object->CalcWireframeAt({}, 4);
        return object;
    }
    // The second rail lies 200 from the first, which keeps it out of the band in the selection
    // test: (400, 200) is shown at about y 300 + 200 * cos 20° = 488, while the band round the
    // first rail ends at about 457.
    std::unique_ptr<CColumn1> PlacedColumn()
    {
        auto column = std::make_unique<CColumn1>(nullptr);
        for (const double x : kXs) {
            column->m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
            column->m_rail2Points.Append(CPoint2D(x, 200), PointKind::Corner);
        }
        column->SetTransformation(&placement);
        column->CalcWireframeAt({}, 4);
        return column;
    }
    /// A complete single line along the points, its width points 60 apart at its start.
    std::unique_ptr<CSingleline> PlacedSingleline()
    {
        auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
        for (const double x : kXs)
            line->MainPoints().Append(CPoint2D(x, 0), PointKind::Corner);
        const CPoint2D first(0, 0);
        const CPoint2D second(0, 60);
        line->SetWidthPoint(&first, WidthPointKind::kFirst);
        line->SetWidthPoint(&second, WidthPointKind::kSecond);
        line->SetTransformation(&placement);
        line->CalcWireframeAt({}, 4);
        return line;
    }
    // Tests compare in shown coordinates through this one direction, so they need no inverse of
    // the placement.
    CPoint2D Shown(const CPoint2D& own) const { return placement.TransformCopy(own); }
    /// The band round where the points along y 0 are shown, or round where they are kept.
    CRect2D BandRound(bool shown) const
    {
        // The band starts inside out, so the first point sets all four sides wherever it lies.
        // Kept points give x -20 to 820 and y -20 to 20; the shown ones give a band that begins at
        // about y 143, so the two do not overlap.
        CRect2D band(1e9, -1e9, 1e9, -1e9);
        for (const double x : kXs) {
            const CPoint2D p = shown ? Shown({x, 0}) : CPoint2D(x, 0);
            band.left = std::min(band.left, p.x - 20);
            band.right = std::max(band.right, p.x + 20);
            band.top = std::min(band.top, p.y - 20);
            band.bottom = std::max(band.bottom, p.y + 20);
        }
        return band;
    }
    EditContext Context()
    {
        EditContext context{view, selection};
        context.editMode = EditMode::kWireframe;
        return context;
    }

    static constexpr double kXs[] = {0, 400, 800};
    CAffineTransformation placement;
    testing::ScriptedEditView view;
    std::vector<DigitizePoint*> selection;
};

TEST_F(PlacedPointsTest, ARunsPointsArePressedDraggedAndInsertedWhereTheyAreShown)
{
    // The lambdas build the object inside the loop, so a round starts from undisturbed points and
    // not from an object that an earlier round has dragged.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<COutlines>()>>> kinds{
        {"run", [this] { return Placed<CWalk>(); }},
        {"manual", [this] { return Placed<CManual>(); }},
        {"single line", [this] { return PlacedSingleline(); }},
    };
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        std::unique_ptr<COutlines> run = make();
        COutlineEdit& editor = *run->PointEditor();
        EditContext context = Context();
        DigitizePoint* found = nullptr;
        EXPECT_EQ(
            editor.HitTest(context, Shown({400, 0}), COutlineEdit::Classify, &found, false), EditResult::kOverPoint);
        EXPECT_EQ(found, run->MainPoints()[1]);
        EXPECT_EQ(editor.HitTest(context, {400, 0}, COutlineEdit::Classify, &found, false), EditResult::kNothing)
            << "nothing is shown where the point is kept";

        // The pressed point follows the pointer where it is shown.
        const CPoint2D from = Shown({400, 0});
        const CPoint2D to = from + CPoint2D(60, -90);
        for (const double f : {0.25, 0.5, 1.0}) {
            const CPoint2D at = from + (to - from) * f;
            view.script.Add({InputEventKind::MouseMove, at.x, -at.y, 0, 0, 400});
        }
        view.script.Add({InputEventKind::LeftUp, to.x, -to.y, 0, 0, 500});
        EXPECT_EQ(
            editor.OnButtonDown(context, from, PointKind::Corner, nullptr, nullptr), EditResult::kWireframeChange);
        // The stored point is mapped forward before it is compared. Had the shift (60, -90) been
        // added to the stored point as it is, the placement would turn it by 20 degrees and the
        // point would show about 38 units away from the pointer.
        EXPECT_NEAR(Shown(run->MainPoints()[1]->GetPoint()).Distance(to), 0.0, 1e-6);

        // A click on the shown line puts the new point there.
        run->CalcWireframeAt({}, 4);
        const CPoint2D onLine
            = (Shown(run->MainPoints()[1]->GetPoint()) + Shown(run->MainPoints()[2]->GetPoint())) * 0.5;
        DigitizePoint* inserted = nullptr;
        ASSERT_EQ(editor.InsertPointAt(context, onLine, PointKind::Corner, &inserted), 1);
        ASSERT_NE(inserted, nullptr);
        EXPECT_NEAR(Shown(inserted->GetPoint()).Distance(onLine), 0.0, 1e-6);
        // The new point took index 2, so its neighbours are 1 and 3. An affine map keeps
        // midpoints, hence the middle of the shown segment has to be stored as the middle of the
        // kept one.
        const CPoint2D keptMiddle = (run->MainPoints()[1]->GetPoint() + run->MainPoints()[3]->GetPoint()) * 0.5;
        EXPECT_NEAR(inserted->GetPoint().Distance(keptMiddle), 0.0, 1e-6) << "kept on the digitised line";
    }
}

TEST_F(PlacedPointsTest, AToggledPointOfAPlacedRunOnlyDragsOnceThePointerLeavesWhereItWasPressed)
{
    std::unique_ptr<CWalk> run = Placed<CWalk>();
    COutlineEdit& editor = *run->PointEditor();
    DigitizePoint* point = run->MainPoints()[1];
    const CPoint2D from = Shown(point->GetPoint());
    struct Case {
        CPoint2D shift;
        int result;
    };
    // A wobble of two units is still a click; sixty units make a drag.
    for (const Case& c : {Case{{2, 1}, EditResult::kSelected}, Case{{60, -40}, EditResult::kWireframeChange}}) {
        SCOPED_TRACE(c.shift.x);
        // The first case ends with the point picked. Clearing lets the second begin from an empty
        // selection too.
        selection.clear();
        EditContext context = Context();
        const CPoint2D to = Shown(point->GetPoint()) + c.shift;
        view.script.Add({InputEventKind::MouseMove, to.x, -to.y, 0, 0, 400});
        view.script.Add({InputEventKind::LeftUp, to.x, -to.y, 0, 0, 500});
        DigitizePoint* found = nullptr;
        // With Toggle, HitTest itself follows the pointer to the release, so the script has to be
        // filled first and the result already tells a click from a drag.
        EXPECT_EQ(editor.HitTest(context, Shown(point->GetPoint()), COutlineEdit::Toggle, &found, false), c.result);
        EXPECT_EQ(found, point);
        EXPECT_EQ(selection, std::vector<DigitizePoint*>{point});
        // The click leaves the point at from, which is why the drag in the second case can be
        // measured from there as well.
        const CPoint2D expected = c.result == EditResult::kSelected ? from : from + CPoint2D(60, -40);
        EXPECT_NEAR(Shown(point->GetPoint()).Distance(expected), 0.0, 1e-6);
    }
}

TEST_F(PlacedPointsTest, ABandTakesThePointsWhereTheirMarksAreShown)
{
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<COutlines>()>>> kinds{
        {"run", [this] { return Placed<CWalk>(); }},
        {"manual", [this] { return Placed<CManual>(); }},
        {"vector line", [this] { return Placed<CVectorLine>(); }},
        {"single line", [this] { return PlacedSingleline(); }},
        {"column", [this] { return PlacedColumn(); }},
    };
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        std::unique_ptr<COutlines> object = make();
        std::vector<DigitizePoint*> picked;
        object->HitTestVector(nullptr, picked, BandRound(true));
        // Three is the number of main points. The single line's first width point is set at (0,
        // 0), inside the band as well, and must not make a fourth.
        EXPECT_EQ(picked.size(), 3u) << "a band round the shown points";
        // The vector still holds the three points of the first call, so an empty result also needs
        // HitTestVector to clear it.
        object->HitTestVector(nullptr, picked, BandRound(false));
        EXPECT_TRUE(picked.empty()) << "a band round where they are kept";
    }
}

TEST_F(PlacedPointsTest, ASingleLinesWidthPointIsHitOnItsPlacedRails)
{
    auto line = PlacedSingleline();
    EditContext context = Context();
    DigitizePoint* found = nullptr;
    EXPECT_EQ(line->PointEditor()->HitTest(context, Shown({0, 60}), COutlineEdit::Classify, &found, false),
        EditResult::kOverWidthPoint);
    // The second width point was set 60 away from the first main point, so this hit is not one on
    // that point.
    EXPECT_EQ(found, line->WidthPoint2());
    EXPECT_EQ(
        line->PointEditor()->HitTest(context, {0, 60}, COutlineEdit::Classify, &found, false), EditResult::kNothing);
}

TEST_F(PlacedPointsTest, APlacedRunsEntryIsHitAndDraggedWhereItsPlacementShowsIt)
{
    auto run = Placed<CWalk>();
    // Entry and exit are put 100 beyond the ends of the run and 50 to the side, so a hit on the
    // entry is not one on the run's points or line.
    run->m_entryPoint.SetPoint({-100, 50});
    run->m_exitPoint.SetPoint({900, 50});
    const CPoint2D from = Shown({-100, 50});

    EditContext context = Context();
    DigitizePoint* found = nullptr;
    EXPECT_EQ(
        run->PointEditor()->HitTest(context, from, COutlineEdit::Classify, &found, false), EditResult::kOverEntry);
    // The hit gives the address of the run's own member, not of a stand-alone point.
    EXPECT_EQ(found, &run->m_entryPoint);
    EXPECT_EQ(
        run->PointEditor()->HitTest(context, {-100, 50}, COutlineEdit::Classify, &found, false), EditResult::kNothing);

    const CPoint2D to = from + CPoint2D(-80, 40);
    for (const double f : {0.25, 0.5, 1.0}) {
        const CPoint2D at = from + (to - from) * f;
        view.script.Add({InputEventKind::MouseMove, at.x, -at.y, 0, 0, 400});
    }
    view.script.Add({InputEventKind::LeftUp, to.x, -to.y, 0, 0, 500});
    EXPECT_EQ(run->PointEditor()->OnButtonDown(context, from, PointKind::Corner, nullptr, nullptr),
        EditResult::kWireframeChange);
    EXPECT_NEAR(Shown(run->m_entryPoint.GetPoint()).Distance(to), 0.0, 1e-6);
}

// Counts the pixels that are not white, whatever their colour, in a square of 17 by 17 round a
// design position, so 289 at most. Just the scale and shift of the matrix are used, so toDevice
// must have no turn or skew. Parts of the square outside the picture are skipped.
int DarkPixelsNear(const Picture& picture, const CPoint2D& at, const SurfaceMatrix& toDevice)
{
    const int cx = static_cast<int>(at.x * toDevice.m11 + toDevice.dx);
    const int cy = static_cast<int>(at.y * toDevice.m22 + toDevice.dy);
    int count = 0;
    for (int y = cy - 8; y <= cy + 8; ++y)
        for (int x = cx - 8; x <= cx + 8; ++x)
            if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height()
                && (picture.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++count;
    return count;
}

TEST_F(PlacedPointsTest, APlacedRunOrSingleLineMarksItsPointsOnItsPlacedLine)
{
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<COutlines>()>>> kinds{
        {"run", [this] { return Placed<CWalk>(); }},
        {"single-line", [this] { return PlacedSingleline(); }},
    };
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        std::unique_ptr<COutlines> object = make();
        PictureSurface surface(1000, 800);
        // Design y runs up and picture rows run down, hence the -1. The kept last point (800, 0)
        // falls on pixel (900, 700), inside the picture of 1000 by 800, so a count of zero there
        // means blank paper and not a square beyond the edge.
        const SurfaceMatrix toDevice{1, 0, 0, -1, 100, 700};
        surface.SetTransform(toDevice);
        COutlineDrawParams params(surface, 100, std::vector<ColorRef>{0});
        params.m_nSelected = 1;
        object->DrawEntryExitMarks(params, 1, nullptr);
        // A single line marks its points while it is being reshaped.
        object->DrawEditHandles(params, object.get(), nullptr);

        // The kind's name goes into the file name, so the two pictures do not overwrite each
        // other.
        const auto path = std::filesystem::path(::testing::TempDir()) / ("placed-" + std::string(name) + "-marks.png");
        EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
        std::printf("picture: %s\n", path.c_str());
        // The last point, away from the middle where the kept and the shown line cross and from the width points.
        EXPECT_GT(DarkPixelsNear(surface.GetPicture(), Shown({800, 0}), toDevice), 40);
        EXPECT_EQ(DarkPixelsNear(surface.GetPicture(), {800, 0}, toDevice), 0);
    }
}

} // namespace
} // namespace corvantia
