#include "DesignProgram.h"

#include "document/PatternFixtures.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"

#include <filesystem>

namespace corvantia {
namespace {

using testing::NewDesignProgram;

/// The program with three runs side by side in its design, selected with the freehand polygon.
class CustomSelectionProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        CDesign* design = Doc().GetCurrentDesign() ? Doc().GetCurrentDesign() : Doc().InsertDesign(false);
        for (double x : {0.0, 150.0, 300.0}) {
            auto run = testing::RunThrough(104, {{x, 0}, {x + 100, 0}, {x + 100, 100}});
            run->GenerateStitches(1);
            runs.push_back(run.get());
            design->AddChild(std::move(run));
        }
        Doc().UpdateViews(nullptr, 0);
        view->SetZoom(400, nullptr);
        view->CentreOn(CPoint2D(200, 50));
        QTest::qWait(50);
        view->DrawAll();
    }

    QPoint Device(double x, double y) const
    {
        double dx = 0;
        double dy = 0;
        view->DeviceFromDesign(CPoint2D(x, y), dx, dy);
        return QPoint(static_cast<int>(dx), static_cast<int>(dy));
    }

    /// Drags a polygon round the design rectangle with the left button and ends it with Enter, Ctrl held when asked.
    void Lasso(double left, double bottom, double right, double top, bool ctrl = false, bool middle = false)
    {
        ASSERT_TRUE(Command(CommandId::CustomSelect)->isEnabled());
        Command(CommandId::CustomSelect)->trigger();
        QWidget* target = view->viewport();
        const std::vector<QPoint> corners{Device(right, top), Device(right, bottom), Device(left, bottom)};
        int delay = 60;
        for (const QPoint at : corners) {
            QTimer::singleShot(delay, target, [target, at] { QTest::mouseMove(target, at); });
            delay += 60;
        }
        QTimer::singleShot(
            delay, target, [target, end = corners.back()] { QTest::mouseRelease(target, Qt::LeftButton, {}, end); });
        QTimer::singleShot(delay + 60, target, [this, target, ctrl, middle] {
            view->grab().save(QString::fromStdString((std::filesystem::temp_directory_path() / "lasso.png").string()));
            // The middle button goes up again, so that no later test finds it held.
            if (middle) {
                QTest::mousePress(target, Qt::MiddleButton);
                QTest::mouseRelease(target, Qt::MiddleButton);
            } else
                QTest::keyClick(target, Qt::Key_Return, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        });
        QTest::mousePress(target, Qt::LeftButton, {}, Device(left, top));
        QTest::qWait(delay + 150);
    }

    std::vector<COutlines*> runs;
};

TEST_F(CustomSelectionProgram, APolygonSelectsTheRunsWhollyInsideAndCtrlAddsTheNext)
{
    Lasso(-20, -20, 270, 120);
    EXPECT_EQ(Doc().Selection(), (std::vector<COutlines*>{runs[0], runs[1]}));
    EXPECT_FALSE(view->IsCustomSelecting()) << "the tool ends with its polygon";

    // One run selected: Ctrl lets the polygon add the third run.
    Doc().ClearSelection(true);
    Doc().Selection().push_back(runs[0]);
    Doc().UpdateViews(nullptr, 0);
    QTest::qWait(50);
    Lasso(280, -20, 420, 120, true);
    EXPECT_EQ(Doc().Selection(), (std::vector<COutlines*>{runs[0], runs[2]}));
}

TEST_F(CustomSelectionProgram, TheMiddleButtonEndsThePolygon)
{
    Lasso(130, -20, 270, 120, false, true);
    EXPECT_EQ(Doc().Selection(), std::vector<COutlines*>{runs[1]});
}

} // namespace
} // namespace corvantia
