#include "../DesignProgram.h"

#include "app/bars/SlowDrawDialogBar.h"
#include "app/dialogs/DrawingSettingsDlgs.h"
#include "app/view/CrosshairCursor.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "app/view/ViewGlWindow.h"
#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "render/OffscreenContext.h"
#include "styles/PrjDefaults.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

namespace corvantia::testing {
namespace {

/// A satin-like zigzag 60 units wide along a band, in one colour.
std::unique_ptr<CExpStitch> Satin(double y, std::int32_t colour)
{
    auto object = std::make_unique<CExpStitch>();
    CColorInfo info;
    info.m_nColor = colour;
    object->SetColorInfo(&info, 0);
    for (int i = 0; i < 120; ++i)
        object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(-300.0 + i * 5.0, y + (i % 2) * 60.0));
    return object;
}

/// Counts the pixels that are not the background and the distinct shades among them.
std::pair<int, int> DrawnPixelsAndShades(const QImage& picture)
{
    int drawn = 0;
    std::set<QRgb> shades;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y) | 0xff000000u;
            if (pixel == 0xffffffffu)
                continue;
            ++drawn;
            shades.insert(pixel);
        }
    }
    return {drawn, static_cast<int>(shades.size())};
}

std::string SaveScreenshot(const QImage& picture, const char* name)
{
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    picture.save(QString::fromStdString(path.string()));
    std::printf("screenshot: %s\n", path.c_str());
    return path.string();
}

/// What the screen shows of a widget: the windowing system's own pixels where it has them, so that a frame drawn
/// with OpenGL on the window is seen as the user sees it.
QImage OnScreen(QWidget& widget)
{
    // Nothing else, such as the splash, may stand in front of it.
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != widget.window() && other->isVisible())
            other->hide();
    QTest::qWait(50);
    QScreen* screen = widget.screen();
    if (QGuiApplication::platformName() == "xcb" && screen) {
        const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
        return screen->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height()).toImage();
    }
    return widget.grab().toImage();
}

/// Draws until the view has settled, giving the windowing system time to make the window's context.
void SettleView(COru4View& view)
{
    for (int i = 0; i < 50; ++i) {
        view.DrawAll();
        QTest::qWait(20);
        if (!view.HasDrawingWork() && (view.DrawsOnWindow() || !CViewGlWindow::ContextAvailable() || i > 10))
            break;
    }
    view.DrawAll();
    QTest::qWait(50);
}

TEST(ViewThreads, StitchesShownIn3DAreShadedWithOrWithoutARenderer)
{
    TestApplication();
    COru4Doc document;
    document.SetProjectSize(1000, 1000);
    CDesign* design = document.InsertDesign(false);
    design->AddChild(Satin(-150, 0x2020d0));
    design->AddChild(Satin(50, 0xd04020));
    COru4View view(document);
    view.resize(640, 480);
    view.show();
    QCoreApplication::processEvents();
    view.SetZoom(300);
    view.DrawAll();
    const auto flat = DrawnPixelsAndShades(view.RetainedPicture());

    document.GetPrjDefaults().ShowIn3D = 1;
    view.InvalidateDevice(nullptr);
    view.DrawAll();
    const auto threads = DrawnPixelsAndShades(view.RetainedPicture());
    const char* name = OffscreenContextAvailable() ? "corvantia-view-threads.png" : "corvantia-view-shaded-pens.png";
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    view.grab().save(QString::fromStdString(path.string()));
    std::printf("screenshot: %s\n", path.c_str());

    // Threads are wider than lines and shaded in many tones of their two colours.
    EXPECT_GT(threads.first, 2 * flat.first);
    EXPECT_GT(threads.second, 4 * flat.second);
}

using ViewThreadsProgram = NewDesignProgram;

TEST_F(ViewThreadsProgram, ThreadsDrawOnTheWindowWhenItHasAContextAndWithoutOneOtherwise)
{
    COru4Doc& document = view->Document();
    CDesign* current = document.GetCurrentDesign() ? document.GetCurrentDesign() : document.InsertDesign(false);
    current->AddChild(Satin(-150, 0x2020d0));
    current->AddChild(Satin(50, 0xd04020));
    view->SetZoom(300);
    view->InvalidateDevice(nullptr);
    SettleView(*view);
    const auto flat = DrawnPixelsAndShades(view->RetainedPicture());

    // A shown picture lies behind the threads, between them.
    auto photo = std::make_unique<CImage>();
    Picture pixels(100, 100, 0xFF30A050);
    // Its top rows are red, and must show on top.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            pixels.SetPixel(x, y, 0xFFD02020);
    photo->SetBitmap(std::move(pixels));
    photo->Show(true);
    photo->Move(0, -20);
    document.AddPicture(std::move(photo));
    // The grid lies behind the stitches, in lines 5 units apart with a main line every 50.
    COru4Grid& grid = document.GetPrjDefaults().Grid;
    grid.m_bShowGrid = 1;
    grid.m_nGridLineType = COru4Grid::kLine;
    // A main line is the grid's grey, darker than the subdivisions' lighter grey.
    const auto gridAt = [&](const QImage& picture, CPoint2D at) {
        const DevicePoint p = view->Mapping().DeviceFromDesign(at);
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor c = picture.pixelColor(static_cast<int>(p.x) + dx, static_cast<int>(p.y));
            if (c.red() == c.green() && c.green() == c.blue() && c.red() <= 0xA0)
                return true;
        }
        return false;
    };

    view->SetShow3D(true);
    SettleView(*view);
    // Where windows have contexts the threads are drawn on the window itself; elsewhere off screen when a context
    // can be had there, and with shaded pens when none can.
    const bool onWindow = CViewGlWindow::ContextAvailable();
    EXPECT_EQ(view->DrawsOnWindow(), onWindow);
    EXPECT_EQ(view->HasRenderer(), onWindow || OffscreenContextAvailable());
    const QImage drawn = view->RetainedPicture();
    const auto threads = DrawnPixelsAndShades(drawn);
    // Picture pixels are looked at between the grid's lines, which are drawn over the pictures.
    const DevicePoint picturePlace = view->Mapping().DeviceFromDesign({2.5, -37.5});
    const DevicePoint pictureTop = view->Mapping().DeviceFromDesign({2.5, 17.5});
    if (view->HasRenderer()) {
        EXPECT_EQ(
            drawn.pixel(static_cast<int>(picturePlace.x), static_cast<int>(picturePlace.y)) & 0xFFFFFFu, 0x30A050u);
    }
    if (view->HasRenderer()) {
        EXPECT_EQ(drawn.pixel(static_cast<int>(pictureTop.x), static_cast<int>(pictureTop.y)) & 0xFFFFFFu, 0xD02020u);
    }
    EXPECT_TRUE(gridAt(drawn, {-100, 7.5}));
    EXPECT_GT(threads.first, 2 * flat.first);
    EXPECT_GT(threads.second, 4 * flat.second);

    const QImage shown = OnScreen(*view->viewport());
    const char* name = onWindow ? "corvantia-program-threads-on-window.png"
        : view->HasRenderer()   ? "corvantia-program-threads-off-screen.png"
                                : "corvantia-program-threads-shaded-pens.png";
    SaveScreenshot(OnScreen(*app.MainFrame()), name);
    // The screen shows what the view drew: as many tones, not an empty or stale window.
    const auto seen = DrawnPixelsAndShades(shown);
    EXPECT_GT(seen.second, 4 * flat.second);
    EXPECT_NEAR(seen.first, threads.first, threads.first / 10);
    // The selection's frame and handles are painted over the frame on the window.
    view->StartEditMode();
    document.SelectAll();
    view->viewport()->update();
    QTest::qWait(50);
    SaveScreenshot(OnScreen(*app.MainFrame()), "corvantia-program-threads-selected.png");
    document.ClearSelection();

    // Drawn flat, the view shows the picture and the grid behind the stitches as well.
    view->SetShow3D(false);
    SettleView(*view);
    EXPECT_FALSE(view->DrawsOnWindow());
    const QImage flatAgain = OnScreen(*view->viewport());
    // Flat again: the stitches as before, and the picture and the grid behind them.
    EXPECT_GT(DrawnPixelsAndShades(flatAgain).first, flat.first);
    EXPECT_EQ(
        flatAgain.pixel(static_cast<int>(picturePlace.x), static_cast<int>(picturePlace.y)) & 0xFFFFFFu, 0x30A050u);
    EXPECT_EQ(flatAgain.pixel(static_cast<int>(pictureTop.x), static_cast<int>(pictureTop.y)) & 0xFFFFFFu, 0xD02020u);
    EXPECT_TRUE(gridAt(flatAgain, {-100, 7.5}));
    SaveScreenshot(OnScreen(*app.MainFrame()), "corvantia-program-threads-off.png");
}

/// The number of pixels in which two pictures of one size differ.
int DifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            count += (a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu);
    return count;
}

TEST_F(ViewThreadsProgram, AFillShowingItsPointsShowsThemOverTheThreadsWithNothingSelected)
{
    COru4Doc& document = view->Document();
    CDesign* current = document.GetCurrentDesign() ? document.GetCurrentDesign() : document.InsertDesign(false);
    auto owned = std::make_unique<COutlineGroup>(nullptr);
    owned->AddFillOutline({{-300, -200}, {300, -200}, {300, 200}, {-300, 200}});
    owned->AddFillOutline({{-200, -80}, {-80, -80}, {-80, 80}, {-200, 80}});
    owned->AddSpliceLine({{100, -200}, {100, 200}});
    owned->CalcWireframeAt({}, 4);
    owned->GenerateStitches(1);
    COutlineGroup* fill = owned.get();
    current->AddChild(std::move(owned));
    view->SetZoom(100);
    view->SetShow3D(true);
    SettleView(*view);
    ASSERT_TRUE(document.Selection().empty());
    const QImage plain = OnScreen(*view->viewport());

    // The fill's points are laid over its threads as in the flat view, wherever the threads are drawn.
    fill->m_bShowWireframePoints = 1;
    view->viewport()->update();
    QTest::qWait(50);
    const QImage marked = OnScreen(*view->viewport());
    SaveScreenshot(marked, "corvantia-program-threads-fill-points.png");
    EXPECT_GT(DifferingPixels(plain, marked), 100);
}

TEST_F(ViewThreadsProgram, TheDesignsStartIsMarkedOverTheThreadsAsOverFlatStitches)
{
    COru4Doc& document = view->Document();
    CDesign* current = document.GetCurrentDesign() ? document.GetCurrentDesign() : document.InsertDesign(false);
    current->AddChild(Satin(-30, 0x2020d0));
    document.UpdateDesign();
    ASSERT_TRUE(document.GetStartPoint().has_value());
    view->SetZoom(300);
    const DevicePoint start
        = view->Mapping().DeviceFromDesign(CPoint2D(document.GetStartPoint()->x, document.GetStartPoint()->y));
    const QRect around(static_cast<int>(start.x) - 16, static_cast<int>(start.y) - 16, 33, 33);
    // Flat, the start shows its picture's green; over threads drawn by the renderer, lines in black and white.
    const auto count = [&](const QImage& shown, QRgb colour) {
        int n = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                n += (shown.pixel(x, y) & 0xFFFFFFu) == colour;
        return n;
    };
    view->InvalidateDevice(nullptr);
    SettleView(*view);
    EXPECT_GT(count(OnScreen(*view->viewport()), 0x1E9E3Cu), 20);
    view->SetShow3D(true);
    SettleView(*view);
    const QImage threads = OnScreen(*view->viewport());
    SaveScreenshot(threads.copy(around).scaled(around.size() * 6), "corvantia-program-threads-start-marker.png");
    if (view->HasRenderer()) {
        EXPECT_EQ(count(threads, 0x1E9E3Cu), 0);
        EXPECT_GT(count(threads, 0x000000u), 10);
        EXPECT_GT(count(threads, 0xFFFFFFu), 10);
    }
    view->SetShow3D(false);
}

/// Moves the mouse over the view's client area as the user does.
void MoveMouseOver(COru4View& view, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view.viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::qWait(30);
}

/// Whether every pixel on the segment of a row or a column is the inverse of the one before, but where the two
/// lines of a crosshair cross and invert each other.
bool InvertedAlong(const QImage& before, const QImage& after, QPoint from, QPoint to, QPoint crossing)
{
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    for (int i = 0; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / std::max(steps, 1);
        if (at != crossing && (after.pixel(at) & 0xFFFFFFu) != (~before.pixel(at) & 0xFFFFFFu))
            return false;
    }
    return true;
}

TEST_F(ViewThreadsProgram, TheCrosshairIsDrawnOverTheThreadsInvertedAndGoesWithoutATrace)
{
    COru4Doc& document = view->Document();
    CDesign* current = document.GetCurrentDesign() ? document.GetCurrentDesign() : document.InsertDesign(false);
    current->AddChild(Satin(-150, 0x2020d0));
    current->AddChild(Satin(50, 0xd04020));
    view->SetZoom(300);
    view->SetShow3D(true);
    SettleView(*view);
    const bool onWindow = CViewGlWindow::ContextAvailable();
    ASSERT_EQ(view->DrawsOnWindow(), onWindow);
    const QImage before = OnScreen(*view->viewport()).convertToFormat(QImage::Format_RGB32);
    const QImage frameBefore = view->RetainedPicture().copy();

    CurrentHost().Profile().WriteInt("Options", "Digitizing_Cursor", COru4View::kCrosshairCursorStyle);
    Command(CommandId::EditMode)->trigger();
    Command(CommandId::InsertWalk)->trigger();
    SettleView(*view);
    const QPoint at(300, 200);
    MoveMouseOver(*view, at);
    ASSERT_NE(view->Crosshair(), nullptr);
    ASSERT_TRUE(view->Crosshair()->IsDrawn());
    // On an OpenGL window it is drawn over the renderer's frame, which the window then shows as it is.
    EXPECT_EQ(view->Crosshair()->IsOnFrame(), onWindow);
    const QImage crossed = OnScreen(*view->viewport()).convertToFormat(QImage::Format_RGB32);
    SaveScreenshot(crossed,
        onWindow ? "corvantia-program-threads-crosshair-on-window.png" : "corvantia-program-threads-crosshair.png");
    const int right = crossed.width() - 1;
    const int bottom = crossed.height() - 1;
    // Both lines cross the whole window, over threads and background alike, and nothing else changed.
    EXPECT_TRUE(InvertedAlong(before, crossed, {at.x(), 0}, {at.x(), bottom}, at));
    EXPECT_TRUE(InvertedAlong(before, crossed, {0, at.y()}, {right, at.y()}, at));
    EXPECT_LE(DifferingPixels(before, crossed), crossed.width() + crossed.height());

    // It follows the mouse; leaving the window takes it away, and the frame is as it was.
    MoveMouseOver(*view, at + QPoint(40, 30));
    const QImage moved = OnScreen(*view->viewport()).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(InvertedAlong(before, moved, {at.x() + 40, 0}, {at.x() + 40, bottom}, at + QPoint(40, 30)));
    EXPECT_EQ(moved.pixel(at.x(), 5) & 0xFFFFFFu, before.pixel(at.x(), 5) & 0xFFFFFFu);
    // An input loop that reads the events itself moves it as well, even while the drawing holds it back.
    view->Crosshair()->SetSuspended(true);
    const CPoint2D inLoop = view->DesignFromDevice(200, 150);
    EXPECT_TRUE(view->ShowCrosshair3d(&inLoop));
    EXPECT_TRUE(view->Crosshair()->IsDrawn());
    QTest::qWait(30);
    EXPECT_TRUE(InvertedAlong(before, OnScreen(*view->viewport()).convertToFormat(QImage::Format_RGB32), {200, 0},
        {200, bottom}, {200, 150}));
    EXPECT_TRUE(view->ShowCrosshair3d(nullptr));
    view->Crosshair()->SetSuspended(false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    QTest::qWait(30);
    EXPECT_EQ(DifferingPixels(before, OnScreen(*view->viewport())), 0);
    EXPECT_EQ(DifferingPixels(frameBefore, view->RetainedPicture()), 0);

    // The bore diamond is drawn and taken away over the frame the same way.
    CurrentHost().Profile().WriteInt("Options", "Digitizing_Cursor", COru4View::kDefaultCursorStyle);
    Command(CommandId::EditMode)->trigger();
    view->StartInputMethod(InputKind::kBore);
    SettleView(*view);
    MoveMouseOver(*view, at);
    ASSERT_NE(view->Crosshair(), nullptr);
    EXPECT_EQ(view->Crosshair()->IsOnFrame(), onWindow);
    const QImage bored = OnScreen(*view->viewport()).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(DifferingPixels(before, bored), 20);
    EXPECT_LT(DifferingPixels(before, bored), 2000);
    QApplication::sendEvent(view, &leave);
    QTest::qWait(30);
    EXPECT_EQ(DifferingPixels(frameBefore, view->RetainedPicture()), 0);
    view->SetShow3D(false);
}

/// The shown tool button of a command.
QToolButton* ButtonOf(QWidget& window, QAction* action)
{
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

/// Right-clicks the button and answers the modal dialog of the kind that it opens.
template <class Dialog> void RightClickAndAnswer(QToolButton& button, std::function<void(Dialog&)> answer)
{
    bool answered = false;
    QTimer::singleShot(300, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->isVisible()) {
                answer(*dialog);
                answered = true;
                return;
            }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), button.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&button, &event);
    QTest::qWait(50);
    EXPECT_TRUE(answered);
}

TEST_F(ViewThreadsProgram, DrawingSettingsChangeTheViewAndAreKeptWhileCancelChangesNothing)
{
    COru4Doc& document = view->Document();
    CDesign* current = document.GetCurrentDesign() ? document.GetCurrentDesign() : document.InsertDesign(false);
    current->AddChild(Satin(-150, 0x2020d0));
    current->AddChild(Satin(50, 0xd04020));
    view->SetZoom(300);
    view->SetShow3D(true);
    SettleView(*view);
    const auto before = DrawnPixelsAndShades(OnScreen(*view->viewport()));
    QToolButton* show3d = ButtonOf(*app.MainFrame(), Command(CommandId::ViewShowIn3D));
    ASSERT_NE(show3d, nullptr);

    // Cancel leaves the threads and the stored settings as they were.
    RightClickAndAnswer<C3dSettingsDlg>(*show3d, [](C3dSettingsDlg& dialog) {
        dialog.ThreadWidthEdit().setText("9");
        dialog.reject();
    });
    SettleView(*view);
    EXPECT_EQ(DrawnPixelsAndShades(OnScreen(*view->viewport())).first, before.first);
    EXPECT_FALSE(CurrentHost().Profile().HasKey("Settings", "dThreadWidth"));

    // A wider thread on OK covers more of the view, and the next start reads it from the settings file.
    RightClickAndAnswer<C3dSettingsDlg>(*show3d, [](C3dSettingsDlg& dialog) {
        dialog.ThreadWidthEdit().setText("9");
        SaveScreenshot(dialog.grab().toImage(), "corvantia-3d-settings.png");
        dialog.accept();
    });
    SettleView(*view);
    const auto wider = DrawnPixelsAndShades(OnScreen(*view->viewport()));
    SaveScreenshot(OnScreen(*app.MainFrame()), "corvantia-3d-settings-wider-thread.png");
    if (view->HasRenderer())
        EXPECT_GT(wider.first, before.first * 11 / 10);
    SettingsProfile stored(SettingsProfile::DefaultFile());
    EXPECT_EQ(stored.GetInt("Settings", "dThreadWidth", 0), 90);

    // The step buttons of the slow-redraw bar keep their step sizes in the settings file too.
    CSlowDrawDialogBar* bar = app.MainFrame()->GetSlowDrawBar();
    QToolButton* stepForward = ButtonOf(*app.MainFrame(), Command(CommandId::SlowStepForward));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(stepForward, nullptr);
    RightClickAndAnswer<CSlowRedrawStepDlg>(*stepForward, [](CSlowRedrawStepDlg& dialog) {
        dialog.SmallStepGroup().button(0)->click();
        dialog.StitchesEdit().setText("120");
        SaveScreenshot(dialog.grab().toImage(), "corvantia-slow-redraw-steps.png");
        dialog.accept();
    });
    EXPECT_EQ(bar->m_nSmallStepMode, CSlowDrawDialogBar::SmallByStitches);
    EXPECT_EQ(bar->m_nSmallStepStitches, 120);
    SettingsProfile steps(SettingsProfile::DefaultFile());
    EXPECT_EQ(steps.GetInt("Settings", "SmallIncNumStitches", 0), 120);
    EXPECT_EQ(steps.GetInt("Settings", "SmallIncMode", -1), 0);

    // Redraw Speed opens its panel once; its slider at the slow end sets the longest delay.
    Command(CommandId::ViewRedrawSpeed)->trigger();
    CRedrawSpeed* panel = view->RedrawSpeedPanel();
    ASSERT_NE(panel, nullptr);
    Command(CommandId::ViewRedrawSpeed)->trigger();
    EXPECT_EQ(view->RedrawSpeedPanel(), panel);
    EXPECT_EQ(panel->SpeedSlider().value(), 99 - view->GetRedrawDelay());
    panel->SpeedSlider().setValue(0);
    panel->OnSpeedReleased();
    EXPECT_EQ(view->GetRedrawDelay(), 99);
    QTest::qWait(50);
    SaveScreenshot(panel->grab().toImage(), "corvantia-redraw-speed.png");
    panel->close();
    QTest::qWait(20);
    EXPECT_EQ(view->RedrawSpeedPanel(), nullptr);
    view->SetRedrawDelay(0);
    view->SetShow3D(false);
}

} // namespace
} // namespace corvantia::testing
