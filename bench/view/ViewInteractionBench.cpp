/*
 * Times three things a user waits for in a design of 2,000 objects: a context menu opening, the
 * commands being brought up to date, and the redraw after a background picture has moved. Each
 * benchmark builds its own document and view, and does its setup before the timed loop. The menu
 * benchmark reports its own time, taken while the press is still being handled; the other two are
 * timed by the loop itself.
 */
#include "app/frame/CommandActions.h"
#include "app/view/Oru4View.h"
#include "app/view/ViewCommands.h"
#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace corvantia {
namespace {

QApplication& InteractionApplication()
{
    // Has to come before the application is constructed, which is when Qt picks its platform
    // plugin.
    if (!std::getenv("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static because QApplication goes on using these arguments after this function has returned.
    static int argc = 1;
    static char name[] = "corvantia-bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

/// `count` stitch objects of 100 stitches each, in rows over the project.
void AddObjects(COru4Doc& document, int count)
{
    document.SetProjectSize(3000, 3000);
    CDesign* design = document.InsertDesign(false);
    for (int o = 0; o < count; ++o) {
        auto object = std::make_unique<CExpStitch>();
        // Fifty rows 48 apart, then a new column 60 further right: object 51 starts at row -1152,
        // left -1140. An object is 49.5 wide and 40 high, so neighbours leave a gap.
        const double row = -1200.0 + (o % 50) * 48.0;
        const double left = -1200.0 + (o / 50) * 60.0;
        for (int i = 0; i < 100; ++i)
            object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(left + i * 0.5, row + (i % 2) * 40.0));
        design->AddChild(std::move(object));
    }
}

void RightPress(COru4View& view, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), view.viewport()->mapToGlobal(QPointF(at)), Qt::RightButton,
        Qt::RightButton, Qt::NoModifier);
    // sendEvent is synchronous: it returns once the view has finished handling the press.
    QApplication::sendEvent(view.viewport(), &press);
}

/// A right press on the selection of a design of 2,000 objects, all selected, until its menu shows.
void BM_ContextMenuOnLargeDesign(benchmark::State& state)
{
    InteractionApplication();
    COru4Doc document;
    AddObjects(document, 2000);
    // The owner and the actions are declared before the view, so they are destroyed after it and
    // the lookup, which refers to the actions, stays valid as long as the view does.
    QWidget owner;
    CommandActions actions(&owner);
    COru4View view(document);
    view.SetCommandLookup([&actions](int id) { return actions.Action(id); });
    view.resize(1280, 960);
    view.show();
    QApplication::processEvents();
    view.FitWindow();
    view.DrawAll();
    document.SetEditMode(1);
    // The selection gets plain pointers while the design keeps the objects, so no child may be
    // removed as long as it is selected.
    for (const auto& child : document.GetDesign(0)->Children())
        document.Selection().push_back(child.get());
    // The selection was filled directly, so the views have to be told of the change.
    document.UpdateViews(nullptr, HintSelectionChanged);
    // The centre of this rectangle is (300, 0), where object 1275 begins: 1275 % 50 = 25 gives row
    // 0 and 1275 / 50 = 25 gives left 300. The press therefore aims at a selected object and not
    // at a gap.
    const QRect frame = view.DeviceRectOf(CRect2D(-1200, 1800, -1200, 1200));
    const QPoint inside = frame.center();
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        double opened = 0;
        // Must be queued before the press. It runs when an event loop next turns, which has to
        // happen inside RightPress, as opened is read straight after it. Closing the menu there
        // lets the press return.
        QTimer::singleShot(0, [&] {
            opened = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            if (QMenu* menu = view.ShownContextMenu())
                menu->close();
        });
        // Started last, so that queuing the timer is not counted.
        clock.start();
        RightPress(view, inside);
        // opened is in milliseconds and the library wants seconds: 12.5 ms is passed as 0.0125.
        state.SetIterationTime(opened / 1000.0);
        longest = std::max(longest, opened);
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_ContextMenuOnLargeDesign)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The view's commands brought up to date, as they are once after every turn of changes to the document, on a
/// design of 2,000 objects, all selected.
void BM_ViewCommandStatesOnLargeDesign(benchmark::State& state)
{
    InteractionApplication();
    COru4Doc document;
    AddObjects(document, 2000);
    QWidget owner;
    CommandActions actions(&owner);
    COru4View view(document);
    view.resize(1280, 960);
    document.SetEditMode(1);
    for (const auto& child : document.GetDesign(0)->Children())
        document.Selection().push_back(child.get());
    // Connecting is done once, outside the timing; the loop measures the returned function alone.
    const std::function<void()> update = ConnectViewCommands(actions, [&view] { return &view; });
    for (auto _ : state)
        update();
}
BENCHMARK(BM_ViewCommandStatesOnLargeDesign)->Unit(benchmark::kMillisecond);

/// A background picture of 2,000 by 2,000 pixels behind 2,000 objects moved as a drag of its frame leaves it;
/// the view draws the picture and the design again in idle steps, and the longest step is reported.
void BM_PictureMoveRedraw(benchmark::State& state)
{
    InteractionApplication();
    COru4Doc document;
    AddObjects(document, 2000);
    corvantia::Picture pixels(2000, 2000);
    // A chequerboard of 50-pixel squares: (0, 0) sums to 0 and takes 0xFFF0C040, (50, 0) sums to 1
    // and takes 0xFF2060D0.
    for (int y = 0; y < 2000; ++y)
        for (int x = 0; x < 2000; ++x)
            pixels.SetPixel(x, y, (x / 50 + y / 50) % 2 ? 0xFF2060D0 : 0xFFF0C040);
    auto photo = std::make_unique<CImage>();
    photo->SetBitmap(std::move(pixels));
    photo->Show(true);
    // photo is given up here; the returned pointer is what the loop uses to move the picture.
    CImage* picture = document.AddPicture(std::move(photo));
    COru4View view(document);
    view.resize(1280, 960);
    view.show();
    QApplication::processEvents();
    view.FitWindow();
    view.DrawAll();
    long long longest = 0;
    // Set after the first drawing, whose steps would otherwise count towards the longest.
    view.SetStepObserver([&](long long micros) { longest = std::max(longest, micros); });
    double dx = 10;
    for (auto _ : state) {
        CAffineTransformation move;
        move.Translate(dx, 0);
        // Turning back each time keeps the picture between two places 10 apart, however many
        // iterations run.
        dx = -dx;
        picture->Transform(move);
        document.UpdateViews(nullptr, HintPictureChanged);
        view.DrawAll();
    }
    state.counters["longest_step_ms"] = static_cast<double>(longest) / 1000.0;
}
BENCHMARK(BM_PictureMoveRedraw)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
