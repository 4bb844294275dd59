/*
 * Runs a vector line's property sheet in the running program and checks what smoothing does to the
 * line's points. A timer-driven helper finds the visible sheet, hands its vector page to a
 * callback and then accepts or rejects it. The fixture puts a selected circle into the document,
 * so the properties command has an object to work on. The test goes through Cancel, then OK, then
 * undo, comparing point positions with a copy taken at the start.
 */
#include "DesignProgram.h"

#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/VectorProp.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"

#include <QSlider>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>

namespace corvantia::testing {
namespace {

/// Answers the page set that opens: lets the test work on its vector page, then presses OK or Cancel.
class VectorSheetAnswer {
public:
    // Create this before triggering the command that opens the sheet: the search runs from timer
    // events, so it also works while a dialog holds the caller in its own event loop.
    VectorSheetAnswer(bool ok, std::function<void(CVectorProp&)> work)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, ok, work] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* sheet = dynamic_cast<COru4PropertySheet*>(window);
                if (!sheet || !sheet->isVisible())
                    continue;
                // Stopped before the work runs, so events processed during it cannot start a
                // second answer.
                m_timer.stop();
                for (QWidget* child : sheet->findChildren<QWidget*>())
                    if (auto* page = dynamic_cast<CVectorProp*>(child)) {
                        work(*page);
                        caption = sheet->Tabs().tabText(sheet->Tabs().indexOf(page));
                        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
                            sheet->grab().save(
                                QString::fromStdString((std::filesystem::path(folder) / "vector-page.png").string()));
                        // Stays false when the sheet has no vector page; the sheet is closed all
                        // the same, and the test fails on this flag instead of hanging.
                        answered = true;
                        break;
                    }
                if (ok)
                    sheet->accept();
                else
                    sheet->reject();
                return;
            }
        });
        m_timer.start(50);
    }
    bool answered = false;
    QString caption;

private:
    // Destroyed with the answer, which ends the connection whose handler uses this object.
    QTimer m_timer;
};

/// Moves the page's smoothing slider as a drag of its thumb does.
void DragSlider(CVectorProp& page, int level)
{
    QSlider& slider = page.SmoothingSlider();
    // QSlider emits sliderMoved only while the slider is down, so the position has to be set
    // between press and release.
    slider.setSliderDown(true);
    slider.setSliderPosition(level);
    slider.setSliderDown(false);
}

std::vector<CPoint2D> Positions(const COutlines& object)
{
    std::vector<CPoint2D> positions;
    for (const DigitizePoint* point : object.MainPoints())
        positions.push_back(point->GetPoint());
    return positions;
}

class VectorPageProgram : public NewDesignProgram {
protected:
    /// A dense circle of vector line, selected.
    CVectorLine& AddCircle()
    {
        auto line = std::make_unique<CVectorLine>();
        constexpr int kSteps = 72;
        // The inclusive bound gives 73 points, 5 degrees apart: i = 18 lies at (0, 300), and i =
        // 72 repeats the first point to close the circle.
        for (int i = 0; i <= kSteps; ++i) {
            const double a = 2.0 * std::numbers::pi * i / kSteps;
            line->MainPoints().Append(CPoint2D(300 * std::cos(a), 300 * std::sin(a)), PointKind::Corner);
        }
        line->CalcWireframeAt({}, 4);
        // Taken before the move empties the pointer.
        CVectorLine& kept = *line;
        Doc().InsertDesign(false)->AddChild(std::move(line));
        Doc().Selection().assign(1, &kept);
        Doc().UpdateViews(nullptr, 0);
        return kept;
    }
};

// The properties of a vector line open its page; the smoothing slider previews, Cancel takes the preview back,
// OK keeps it as one undo step.
TEST_F(VectorPageProgram, SmoothingIsPreviewedAndCancelRestoresThePoints)
{
    CVectorLine& line = AddCircle();
    const std::vector<CPoint2D> original = Positions(line);
    {
        VectorSheetAnswer answer(false, [&](CVectorProp& page) {
            EXPECT_FALSE(page.BrushList().isVisible()) << "a line has no brush";
            DragSlider(page, 80);
            EXPECT_NE(Positions(line), original) << "the slider smooths the line at once";
        });
        Command(CommandId::EditProperties)->trigger();
        // Leaves room for two 50 ms timer ticks.
        QTest::qWait(100);
        ASSERT_TRUE(answer.answered);
        EXPECT_EQ(answer.caption, "Vector Line");
    }
    EXPECT_EQ(Positions(line), original) << "Cancel brings the points back";

    std::vector<CPoint2D> smoothed;
    {
        VectorSheetAnswer answer(true, [&](CVectorProp& page) { DragSlider(page, 80); });
        Command(CommandId::EditProperties)->trigger();
        QTest::qWait(100);
        ASSERT_TRUE(answer.answered);
    }
    // Looked up in the document again, here and after undo, so the checks don't depend on the
    // earlier object still being in place.
    auto* kept = dynamic_cast<CVectorLine*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(Positions(*kept), original);
    EXPECT_EQ(kept->m_nCurveSmoothing, 80);
    Command(CommandId::EditUndo)->trigger();
    QTest::qWait(40);
    kept = dynamic_cast<CVectorLine*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_NE(kept, nullptr);
    const std::vector<CPoint2D> undone = Positions(*kept);
    // The undo file keeps a closed line without its repeated closing point.
    ASSERT_GE(undone.size() + 1, original.size()) << "undo takes the smoothing back";
    // With 73 points at the start, 72 or 73 may return; this upper bound also keeps original[i] in
    // range below.
    ASSERT_LE(undone.size(), original.size());
    for (std::size_t i = 0; i < undone.size(); ++i)
        EXPECT_LT(undone[i].Distance(original[i]), 0.001) << i;
}

} // namespace
} // namespace corvantia::testing
