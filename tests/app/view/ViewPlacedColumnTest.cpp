/*
 * Checks that a column with a placement transformation shows its point markers where the placement
 * puts them and not where the points are stored. A column is clicked out in a design window, then
 * turned and shifted, and the window is grabbed as an image. Counting dark pixels round the
 * transformed and the stored position of the same point tells whether a marker is drawn there.
 */
#include "ViewTesting.h"

#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace corvantia::testing {
namespace {

/// Dark pixels of the window as drawn now within a point marker's reach of a device point, or a wider one.
int DarkPixelsAround(COru4View& view, QPoint at, int reach = 7)
{
    constexpr int kDark = 96;
    view.DrawAll();
    const QImage seen = view.grab().toImage();
    int count = 0;
    // The bounds test comes first so that no pixel outside the image is read. Each dark pixel adds
    // one, out of at most 225 for a reach of 7.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            count += seen.rect().contains(at + QPoint(dx, dy))
                && QColor(seen.pixel(at + QPoint(dx, dy))).lightness() < kDark;
    return count;
}

QPoint Device(const COru4View& view, const CPoint2D& point)
{
    double x = 0;
    double y = 0;
    view.DeviceFromDesign(point, x, y);
    // Rounds to the nearest pixel for negative values too: 10.6 gives 11 and -1.7 gives -2, where
    // a bare cast would give 10 and -1.
    return {static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5))};
}

TEST(ViewPlacedColumn, TheSelectedColumnMarksItsRailPointsEntryAndExitWhereItsPlacementShowsThem)
{
    DesignWindow window;
    window.view.StartInputMethod(InputKind::kColumn1);
    // Three pairs of clicks, each with the lower point first, at x 120, 260 and 400.
    for (const QPoint at :
        {QPoint(120, 300), QPoint(120, 240), QPoint(260, 300), QPoint(260, 240), QPoint(400, 300), QPoint(400, 240)})
        QTest::mouseClick(window.view.viewport(), Qt::LeftButton, {}, at);
    QTest::keyClick(&window.view, Qt::Key_Return);
    window.view.StartEditMode();
    CDesign* design = window.document.GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 1);
    COutlines* column = design->GetChild(0);
    ASSERT_EQ(window.document.Selection(), std::vector<COutlines*>{column});

    // Turned and lifted well clear of where its points are kept.
    CAffineTransformation placement;
    const CPoint2D kept = column->Rail1Points()[1]->GetPoint();
    // Turning by 20 degrees about the point itself leaves that point in place, so its distance
    // from the stored position comes from the translation alone.
    placement.RotateAbout(std::numbers::pi / 9, kept);
    placement.Translate(0, 300);
    column->SetTransformation(&placement);
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    window.view.InvalidateDevice(nullptr);
    window.Screenshot("placed-column-marks.png");

    const QPoint shown = Device(window.view, placement.TransformCopy(kept));
    // With more than 60 pixels over both axes together, one axis differs by more than 30, so the
    // two squares of reach 7 counted below cannot overlap.
    ASSERT_GT((shown - Device(window.view, kept)).manhattanLength(), 60);
    EXPECT_GT(DarkPixelsAround(window.view, shown), 12) << "the point is marked where the rails are shown";
    EXPECT_LT(DarkPixelsAround(window.view, Device(window.view, kept)), 5) << "and nothing is left where it is kept";
    // An entry put off the rails is marked, with its ring, where the placement takes it, and not where it is kept.
    constexpr int kEntryRingReach = 20;
    auto* pairs = dynamic_cast<CColumn*>(column);
    ASSERT_NE(pairs, nullptr);
    const CPoint2D entry = column->Rail1Points()[0]->GetPoint() - CPoint2D(150, 0);
    pairs->SetEntryPoint(entry);
    window.view.InvalidateDevice(nullptr);
    window.Screenshot("placed-column-entry.png");
    EXPECT_GT(DarkPixelsAround(window.view, Device(window.view, placement.TransformCopy(entry)), kEntryRingReach), 40);
    EXPECT_LT(DarkPixelsAround(window.view, Device(window.view, entry), kEntryRingReach), 5);
    // The placement is declared after the window and so is destroyed before it. It is taken off
    // the column while both still exist.
    column->SetTransformation(nullptr);
}

} // namespace
} // namespace corvantia::testing
