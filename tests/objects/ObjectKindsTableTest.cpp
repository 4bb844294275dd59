/*
 * Runs the same geometric checks over a table of object kinds, each made to cover roughly the same
 * box. A row supplies a factory, a way to find an editable point and a place that a hit test must
 * find; the tests loop over the rows and make a fresh object for each check. Bounds are read
 * before an operation, and the expected rectangle is worked out from them, so a kind may lie
 * slightly outside the box without needing numbers of its own.
 */
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineRects.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "platform/graphics/RecordingSurface.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace corvantia {
namespace {

// Every kind below is made to lie about the box from (0, 0) to (200, 100), with its first point at (0, 0).
const CPoint2D kShape[] = {{0, 0}, {200, 0}, {200, 100}};
// Allowed difference, in design units, for each side of a rectangle.
constexpr double kTolerance = 1.5;

// Adds the three corners as an open path: along the bottom, then up the right side.
void AppendShape(DigitizePointList& list)
{
    for (const CPoint2D& p : kShape)
        list.Append(p, PointKind::Corner);
}

// The factory is stored instead of an object because the tests rotate, scale and edit what they
// get. firstPoint may return null for a kind without editable points, so callers must check it.
struct KindRow {
    const char* name;
    std::function<std::unique_ptr<COutlines>()> make;
    /// The point that editing moves: the first point of the object's outline.
    std::function<DigitizePoint*(COutlines&)> firstPoint;
    /// A place on the object that a hit test must find.
    CPoint2D onObject;
    /// The kind keeps the base invalidation rectangle (fills widen theirs for their outlines).
    bool baseInvalidation = true;
};

DigitizePoint* FirstMain(COutlines& object)
{
    return object.m_mainPoints.empty() ? nullptr : object.m_mainPoints[0];
}

// Columns are given their points in two rails, so their first point is looked up here and not in
// m_mainPoints.
DigitizePoint* FirstRail(COutlines& object)
{
    return object.m_rail1Points.empty() ? nullptr : object.m_rail1Points[0];
}

// Makes two level rails, at y 0 and y 100, both from x 0 to x 200. The points go into the lists
// directly, so CalcWireframeAt is called afterwards to bring the object up to date with them.
template <class Column> std::unique_ptr<COutlines> TwoRails()
{
    auto column = std::make_unique<Column>(nullptr);
    for (double x : {0.0, 200.0}) {
        column->m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, 100), PointKind::Corner);
    }
    column->CalcWireframeAt({}, 4);
    return column;
}

const std::vector<KindRow>& Rows()
{
    static const std::vector<KindRow> rows = {
        {"walk",
            [] {
                auto walk = std::make_unique<CWalk>(nullptr);
                AppendShape(walk->m_mainPoints);
                walk->CalcWireframeAt({}, 4);
                return walk;
            },
            FirstMain, {100, 0}},
        {"manual stitches",
            [] {
                auto manual = std::make_unique<CManual>(nullptr);
                // Here each point is handed to CalcWireframeAt and none is appended to a list; the
                // stitches are generated once all three are in.
                for (const CPoint2D& p : kShape)
                    manual->CalcWireframeAt(p, 2);
                manual->GenerateStitches(1);
                return manual;
            },
            FirstMain, {200, 0}},
        {"matched column", [] { return TwoRails<CColumn1>(); }, FirstRail, {100, 50}},
        {"free column", [] { return TwoRails<CColumn2>(); }, FirstRail, {100, 50}},
        {"single line",
            [] {
                auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
                AppendShape(line->m_mainPoints);
                const CPoint2D first(0, 0);
                const CPoint2D second(0, 20);
                // The two width points lie 20 apart, which gives the line its width.
                line->SetWidthPoint(&first, WidthPointKind::kFirst);
                line->SetWidthPoint(&second, WidthPointKind::kSecond);
                line->CalcWireframeAt({}, 4);
                return line;
            },
            FirstMain, {100, 0}},
        {"vector line",
            [] {
                auto line = std::make_unique<CVectorLine>(nullptr);
                AppendShape(line->MainPoints());
                line->CalcWireframeAt({}, 4);
                return line;
            },
            FirstMain, {100, 0}},
        {"vector fill",
            [] {
                auto fill = std::make_unique<CVectorFill>(nullptr);
                AppendShape(fill->MainPoints());
                // The fourth corner makes the shape a rectangle. With three, the slanted side from
                // (200, 100) back to (0, 0) would run exactly through the hit point (100, 50),
                // which should lie well inside.
                fill->MainPoints().Append(CPoint2D(0, 100), PointKind::Corner);
                fill->CalcWireframeAt({}, 4);
                return fill;
            },
            FirstMain, {100, 50}},
        {"outline group",
            [] {
                auto group = std::make_unique<COutlineGroup>(nullptr);
                group->AddFillOutline({{0, 0}, {200, 0}, {200, 100}, {0, 100}});
                group->CalcWireframeAt({}, 4);
                return group;
            },
            [](COutlines& group) {
                // The points belong to the group's child outline, not to the group. The static
                // cast holds because this accessor is used only in the row that makes a
                // COutlineGroup.
                COutlines* outline = static_cast<CDesign&>(group).GetChild(0);
                return outline ? FirstMain(*outline) : nullptr;
            },
            {100, 50}, false},
        {"expanded stitches",
            [] {
                // Filled with stitches directly and without digitized points, so its accessor
                // returns null. The hit point (200, 50) is the middle of the second stitch.
                auto stitches = std::make_unique<CExpStitch>();
                for (const CPoint2D& p : kShape)
                    stitches->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
                return stitches;
            },
            [](COutlines&) -> DigitizePoint* { return nullptr; }, {200, 50}},
    };
    return rows;
}

// Normalizing gives the sides a fixed order, left below right and bottom below top, and the
// expected rectangles in the tests are built on that order.
CRect2D Bounds(COutlines& object)
{
    CRect2D rect;
    EXPECT_TRUE(object.GetBoundingRect(rect, 0));
    return Normalized(rect);
}

void ExpectNear(const CRect2D& actual, const CRect2D& expected)
{
    EXPECT_NEAR(actual.left, expected.left, kTolerance);
    EXPECT_NEAR(actual.top, expected.top, kTolerance);
    EXPECT_NEAR(actual.right, expected.right, kTolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, kTolerance);
}

class ObjectKinds : public ::testing::Test {
protected:
    void SetUp() override { RegisterDesignCoreClasses(); }
};

TEST_F(ObjectKinds, RotationScalingAndReflectionMoveTheBoundsAlike)
{
    const CPoint2D centre(100, 50);
    for (const KindRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        {
            auto object = row.make();
            const CRect2D before = Bounds(*object);
            // For bounds of exactly 0 to 200 by 0 to 100, the result runs from 50 to 150 in x and
            // from -50 to 150 in y. The old top gives the new left side, and the old right side
            // gives the new top.
            object->Rotate(std::numbers::pi / 2, &centre);
            // A quarter turn about the centre takes x to 100 - (y - 50) and y to 50 + (x - 100).
            ExpectNear(Bounds(*object),
                CRect2D(centre.x - (before.top - centre.y), centre.x - (before.bottom - centre.y),
                    centre.y + (before.right - centre.x), centre.y + (before.left - centre.x)));
        }
        {
            auto object = row.make();
            const CRect2D before = Bounds(*object);
            // Distances from the centre double: a box of 0 to 200 by 0 to 100 becomes -100 to 300
            // by -50 to 150.
            object->Scale(2.0, 2.0, &centre);
            ExpectNear(Bounds(*object),
                CRect2D(centre.x + 2 * (before.left - centre.x), centre.x + 2 * (before.right - centre.x),
                    centre.y + 2 * (before.top - centre.y), centre.y + 2 * (before.bottom - centre.y)));
        }
        {
            auto object = row.make();
            const CRect2D before = Bounds(*object);
            // Mirroring at x = 300 takes x to 600 - x, so 0 to 200 becomes 400 to 600. The old
            // right side becomes the new left one, which is why the two change places in the
            // expected rectangle.
            object->MirrorAt(300);
            ExpectNear(Bounds(*object), CRect2D(600 - before.right, 600 - before.left, before.top, before.bottom));
        }
    }
}

TEST_F(ObjectKinds, AnEditedPointMovesAndTheBoundsFollow)
{
    for (const KindRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        auto object = row.make();
        DigitizePoint* point = row.firstPoint(*object);
        if (!point)
            continue; // stitches read from a machine file have no points to edit
        const CRect2D before = Bounds(*object);
        // The point may belong to a child, as in the outline group. The move has to go through the
        // owner, whose wireframe is renewed before that of the whole object, so that the outer
        // bounds are computed from an up-to-date child.
        COutlines* owner = object->FindChildContaining(point);
        ASSERT_NE(owner, nullptr);
        owner->OffsetPoint(point, 0, -40);
        owner->CalcWireframeAt({}, 4);
        object->CalcWireframeAt({}, 4);
        EXPECT_EQ(point->GetPoint(), CPoint2D(0, -40));
        const CRect2D after = Bounds(*object);
        // The wide tolerance leaves room for kinds that do not drop by exactly 40. Together with
        // the next check, a bottom that was at 0 must end between -61.5 and -20.
        EXPECT_NEAR(after.bottom, before.bottom - 40, kTolerance + 20) << "the lowest point went down by 40";
        EXPECT_LT(after.bottom, before.bottom - 20);
        EXPECT_NEAR(after.top, before.top, kTolerance);
    }
}

TEST_F(ObjectKinds, HitTestsFindTheObjectAndMissFarAway)
{
    for (const KindRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        auto object = row.make();
        EXPECT_NE(object->HitTestPoint(row.onObject), 0);
        EXPECT_EQ(object->HitTestPoint(CPoint2D(2000, 2000)), 0);
    }
}

TEST_F(ObjectKinds, InvalidationRectanglesCoverTheBounds)
{
    RecordingSurface surface;
    for (const KindRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        auto object = row.make();
        const CRect2D bounds = Bounds(*object);
        // This call comes before GetDeviceRect, which is then read for the rectangle it produced.
        ASSERT_EQ(object->GetInvalidateRect(surface, 100, 0), 1);
        const SurfaceRect& device = object->GetDeviceRect();
        // The identity mapping keeps the design's upward y: top holds the larger value.
        EXPECT_LE(std::min(device.left, device.right), static_cast<int>(bounds.left));
        EXPECT_GE(std::max(device.left, device.right), static_cast<int>(bounds.right));
        EXPECT_LE(std::min(device.top, device.bottom), static_cast<int>(bounds.bottom));
        EXPECT_GE(std::max(device.top, device.bottom), static_cast<int>(bounds.top));
        if (row.baseInvalidation) {
            // The exact comparison uses bounds cut to whole numbers, as a cast to int does,
            // dropping the fraction towards zero.
            EXPECT_EQ(device,
                (SurfaceRect{static_cast<int>(bounds.left), static_cast<int>(bounds.top),
                    static_cast<int>(bounds.right), static_cast<int>(bounds.bottom)}));
        }
        // The list names the object itself and nothing else, also for the group that has a child
        // outline.
        EXPECT_EQ(object->GetInvalidateList(), (std::vector<COutlines*>{object.get()}));
    }
}

} // namespace
} // namespace corvantia
