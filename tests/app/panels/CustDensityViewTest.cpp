/*
 * Drives the editable density curve with simulated mouse and key events and checks both sides of
 * each edit: the control points in window pixels and the curve nodes in percent. A small host
 * places the view in a control set, hands it a curve and collects the keys reported on change. The
 * tests cover the mapping between the two coordinate systems, the click rules, dragging past the
 * edge and a mixed value that blocks editing.
 */
#include "app/panels/CustDensityView.h"

#include "app/AppTesting.h"
#include "fillengine/params/CustDensParams.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

constexpr const char* kKey = "effects.CustomDensityPoints";

/// A curve window hosted by a control set that records the keys it reports.
struct CurveHost : CDynamicControls {
    CurveHost()
    {
        TestApplication();
        parent = std::make_unique<QWidget>();
        parent->resize(200, 140);
        SetParentWindow(parent.get());
        // The parent widget deletes the view as its child, so the view is held by a plain pointer
        // and must not be deleted separately.
        view = new CCustDensityView(QRect(0, 0, 150, 100), parent.get());
        BeginGroup("", "", 0);
        // The view is passed twice, once as the window to place and once as the object that
        // handles the value.
        AddCustomWindow(kKey, view, view);
        EndGroup();
        ArrangeControls();
        SetBuilt(true);
        parent->show();
    }
    void OnValueChanged(const std::string& key) override { changes.push_back(key); }
    /// Gives the window a curve through the nodes, in percent.
    void Show(std::initializer_list<CustDensPoint> nodes)
    {
        CCustDensView value;
        value.Curve->BeginAddSplinePoints();
        for (const CustDensPoint& node : nodes)
            value.Curve->AddPoint(node.x, node.y, node.kind);
        value.Curve->EndAddSplinePoints();
        view->TakeFirstValue(&value);
        view->Refresh();
    }
    // Gives a marker's place in view pixels, ready for use as a click position. at() throws on a
    // bad index, so a wrong number fails the test there.
    QPoint At(int point) const
    {
        const auto& p = view->ControlPoints().at(static_cast<std::size_t>(point));
        return {p.x, p.y};
    }
    const CustDensPoint& Node(int index) const
    {
        return view->Value().Curve->Data().nodes.at(static_cast<std::size_t>(index));
    }

    std::unique_ptr<QWidget> parent;
    CCustDensityView* view = nullptr;
    std::vector<std::string> changes;
};

constexpr CustDensPoint kLow{0.0, 0.0, CustDensPoint::kCorner};
constexpr CustDensPoint kMiddle{50.0, 100.0, CustDensPoint::kSmooth};
constexpr CustDensPoint kHigh{100.0, 50.0, CustDensPoint::kCorner};

TEST(CustDensityView, NodesBecomeControlPointsInTheMarginedDrawingArea)
{
    CurveHost host;
    host.Show({kLow, kMiddle, kHigh});
    ASSERT_EQ(host.view->ControlPoints().size(), 3u);
    // 150 by 100 pixels with a margin of 5: x runs 5..145, y 95..5 from 0 to 100 percent.
    EXPECT_EQ(host.At(0), QPoint(5, 95));
    // x is 5 + 50% of 140 = 75 and y is 95 - 100% of 90 = 5. For the last node y is 95 - 50% of 90
    // = 50; y runs downwards in pixels, so higher values sit nearer the top.
    EXPECT_EQ(host.At(1), QPoint(75, 5));
    EXPECT_EQ(host.At(2), QPoint(145, 50));
    EXPECT_EQ(host.view->ControlPoints()[1].kind, CustDensPoint::kSmooth);
    // Leaves a picture to look at; no expectation depends on whether it could be written.
    host.parent->grab().save("/tmp/custdensity-view.png");
}

TEST(CustDensityView, ClicksAddSelectToggleAndDeletePointsAndEveryEditIsReported)
{
    CurveHost host;
    host.Show({kLow, kMiddle, kHigh});
    // A click on empty space with nothing selected adds a corner point there and selects it.
    QTest::mouseClick(host.view, Qt::LeftButton, {}, QPoint(40, 60));
    ASSERT_EQ(host.view->ControlPoints().size(), 4u);
    EXPECT_EQ(host.view->ControlPoints().back().kind, CustDensPoint::kCorner);
    // The new point gets index 3 although its x of 40 lies between points 0 and 1. Control points
    // therefore keep the order in which they were added and are not sorted by x.
    EXPECT_EQ(host.view->SelectedPoints(), std::vector<int>{3});
    EXPECT_EQ(host.changes, std::vector<std::string>{kKey});

    // With a point selected, a click on empty space only clears the selection.
    QTest::mouseClick(host.view, Qt::LeftButton, {}, QPoint(110, 80));
    EXPECT_EQ(host.view->ControlPoints().size(), 4u);
    EXPECT_TRUE(host.view->SelectedPoints().empty());

    // Ctrl+click on empty space adds nothing; Ctrl+click on points gathers them.
    QTest::mouseClick(host.view, Qt::LeftButton, Qt::ControlModifier, QPoint(110, 80));
    EXPECT_EQ(host.view->ControlPoints().size(), 4u);
    // Two pixels off the marker's centre still counts as a hit, so a click need not be exact.
    QTest::mouseClick(host.view, Qt::LeftButton, Qt::ControlModifier, host.At(0) + QPoint(2, -2));
    QTest::mouseClick(host.view, Qt::LeftButton, Qt::ControlModifier, host.At(2));
    EXPECT_EQ(host.view->SelectedPoints(), (std::vector<int>{0, 2}));

    // Shift+click turns a point between corner and curve; on empty space it changes nothing.
    const std::size_t reported = host.changes.size();
    // Compared with the count taken just before, so the reports of earlier clicks do not matter
    // here.
    QTest::mouseClick(host.view, Qt::LeftButton, Qt::ShiftModifier, host.At(1));
    EXPECT_EQ(host.view->ControlPoints()[1].kind, CustDensPoint::kCorner);
    EXPECT_EQ(host.changes.size(), reported + 1);
    QTest::mouseClick(host.view, Qt::LeftButton, Qt::ShiftModifier, QPoint(120, 90));
    EXPECT_EQ(host.view->ControlPoints().size(), 4u);
    EXPECT_EQ(host.changes.size(), reported + 1);

    // A right click adds a curve point.
    QTest::mouseClick(host.view, Qt::RightButton, {}, QPoint(100, 30));
    EXPECT_EQ(host.view->ControlPoints().back().kind, CustDensPoint::kSmooth);
    ASSERT_EQ(host.view->ControlPoints().size(), 5u);

    // Delete removes the selected points but never leaves fewer than three.
    for (int point : {0, 1, 2}) {
        QTest::mouseClick(host.view, Qt::LeftButton, {}, host.At(point));
        QTest::keyClick(host.view, Qt::Key_Delete);
    }
    // There are five points and three attempts to delete. Taking one away each time would leave
    // two, so the limit of three has to stop the last attempt.
    EXPECT_EQ(host.view->ControlPoints().size(), 3u);
    EXPECT_EQ(host.view->Value().Curve->Data().nodes.size(), 3u);
}

// The drop point (75,-40) would be (95 + 40) / 90 = 150 percent, beyond the curve's range. The
// curve is held at 100 percent while the marker keeps the raw position.
TEST(CustDensityView, APointDraggedOutOfTheWindowIsClampedInTheCurve)
{
    CurveHost host;
    host.Show({kLow, kMiddle, kHigh});
    host.changes.clear();
    QTest::mousePress(host.view, Qt::LeftButton, {}, host.At(1));
    // The move is built by hand so that it names no button of its own but lists the left button as
    // held, which is how Qt describes movement during a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(75, -40), host.view->mapToGlobal(QPointF(75, -40)), Qt::NoButton,
        Qt::LeftButton, {});
    QApplication::sendEvent(host.view, &move);
    EXPECT_TRUE(host.changes.empty()) << "a drag reports only when it ends";
    QTest::mouseRelease(host.view, Qt::LeftButton, {}, QPoint(75, -40));
    EXPECT_EQ(host.changes, std::vector<std::string>{kKey});
    EXPECT_EQ(host.At(1), QPoint(75, -40)) << "the marker stays where it was dropped";
    bool found = false;
    // The node is looked up by its x, since 70 of 140 pixels is exactly 50 percent. The flag makes
    // the test fail if no node matches, where the loop alone would pass silently.
    for (const CustDensPoint& node : host.view->Value().Curve->Data().nodes)
        if (node.x == 50.0) {
            EXPECT_DOUBLE_EQ(node.y, 100.0) << "the curve point stops at the top of the drawing area";
            found = true;
        }
    EXPECT_TRUE(found);
}

// Merging a second, different curve leaves the value undefined and the window empty. The click at
// (40,60) adds a point in the test above but must do nothing here, or it would overwrite curves
// that disagree.
TEST(CustDensityView, AMixedValueShowsNothingAndTakesNoClicks)
{
    CurveHost host;
    host.Show({kLow, kMiddle, kHigh});
    CCustDensView other;
    other.Curve->BeginAddSplinePoints();
    for (const CustDensPoint& node : {kLow, kHigh, CustDensPoint{70.0, 20.0, CustDensPoint::kCorner}})
        other.Curve->AddPoint(node.x, node.y, node.kind);
    other.Curve->EndAddSplinePoints();
    host.view->MergeValue(&other);
    EXPECT_TRUE(host.view->IsUndefined());
    EXPECT_TRUE(host.view->ControlPoints().empty());
    QTest::mouseClick(host.view, Qt::LeftButton, {}, QPoint(40, 60));
    EXPECT_TRUE(host.view->ControlPoints().empty());
    EXPECT_TRUE(host.changes.empty());
}

} // namespace
} // namespace corvantia::testing
