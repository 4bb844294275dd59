/*
 * Drives the running program through its menus and checks the result on screen and in the
 * document. NewDesignProgram supplies the window, view, document and recorded prompts; the tests
 * then usually digitize a satin column, trigger a menu action and compare pictures of the view
 * taken before and after. The comparisons are mostly relative counts of drawn pixels and shades,
 * so a baseline has to be taken at the zoom and state in which the command will run. The hoop
 * tests first write rows to the program's hoop tables and point the project at them by hoop id.
 * The proximity tests crowd the column's stitches so that the analysis has something to find.
 */
#include "DesignProgram.h"

#include "app/dialogs/ExpandedAnalyzerDlg.h"
#include "app/frame/MainFrame.h"
#include "app/view/Oru4View.h"
#include "app/view/ViewMapping.h"
#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "document/analysis/ExpandedAnalyzer.h"
#include "geometry/points/Rect2D.h"
#include "hoops/HoopDatabase.h"
#include "hoops/tables/HoopTables.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/Picture.h"
#include "styles/PrjDefaults.h"

#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

/// Counts the pixels of the view's picture that differ from its background and the distinct shades among them.
std::pair<int, int> DrawnPixelsAndShades(const QImage& picture)
{
    // The background is whatever lies at (2, 2), so nothing may be drawn there and the picture
    // must be at least three pixels each way. Forcing the alpha to opaque makes pixels compare by
    // colour alone: 0x00FFFFFF and 0xFFFFFFFF count as the same white.
    const QRgb background = picture.pixel(2, 2) | 0xff000000u;
    int drawn = 0;
    std::set<QRgb> shades;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y) | 0xff000000u;
            if (pixel == background)
                continue;
            ++drawn;
            shades.insert(pixel);
        }
    // The background is not among the shades, so a picture drawn in one flat colour gives 1 and an
    // empty one gives {0, 0}.
    return {drawn, static_cast<int>(shades.size())};
}

/// The program with a satin column clicked out, driven from the View menu.
class ViewCommandsProgram : public NewDesignProgram {
protected:
    // Clicks three pairs of points, lower then upper, one pair for each place along the column.
    // The middle pair sits 20 lower than the outer two, so the column spans y 240 to 380, and a
    // later click at (400, 320) falls inside it while (400, 60) misses it.
    void DigitizeColumn()
    {
        Command(CommandId::InsertColumn1)->trigger();
        for (const QPoint at : {QPoint(150, 360), QPoint(150, 240), QPoint(400, 380), QPoint(400, 260),
                 QPoint(650, 360), QPoint(650, 240)})
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
        // Edit Mode leaves the new column selected, which the tests of the selection commands rely
        // on.
        Command(CommandId::EditMode)->trigger();
    }
    // Draws the view, lets pending events run, saves a screenshot of the whole window for a person
    // to look at and returns the counts for the view's own picture. The screenshot plays no part
    // in the result, and its fixed name in the temporary directory means that a later run
    // overwrites it.
    std::pair<int, int> Picture(const char* screenshot)
    {
        view->DrawAll();
        QTest::qWait(20);
        app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / screenshot).string()));
        return DrawnPixelsAndShades(view->RetainedPicture());
    }
    /// Adds a rectangular hoop with a rectangular sew field to the program's hoop database.
    bool AddRectangularHoop(int id, const char* name, double width, double height)
    {
        CHoopDatabase* database = app.MainFrame()->GetHoopDatabase();
        if (!database)
            return false;
        CRingTable ring(*database->Database());
        if (!ring.Open())
            return false;
        // The sew field's row has to be stored before the hoop's, because the hoop refers to it by
        // its unique id. Moving to the row just written is what makes that id readable from the
        // ring table.
        ring.AddNew();
        ring.m_ringType = HOOP_TYPE_RECTANGULAR;
        if (!ring.Update() || !ring.MoveToLastModified())
            return false;
        CHoopTable hoop(*database->Database());
        if (!hoop.Open())
            return false;
        hoop.AddNew();
        // The project's HoopID is matched against this id, not against the row's own key.
        // Dimensions are ten to the unit used in the hoop names: a hoop called 300 x 200 is
        // entered as 3000 by 2000.
        hoop.m_hoopId = id;
        hoop.m_hoopName = name;
        hoop.m_xDimension = width;
        hoop.m_yDimension = height;
        hoop.m_hoopWidth = 65;
        hoop.m_hoopType = HOOP_TYPE_RECTANGULAR;
        hoop.m_sewFieldDef = ring.m_uniqueId;
        return hoop.Update();
    }
    /// The View menu's item of a command, as the user finds it.
    QAction* ViewMenuItem(CommandId id)
    {
        // The match is by action pointer, so an item counts only if it is the very action that the
        // command table holds. Submenus are not searched, and the result is null when the View
        // menu lacks the command. A hidden item is still returned, which is why some tests check
        // isVisible as well.
        for (QAction* menu : app.MainFrame()->menuBar()->actions())
            if (menu->menu() && menu->text() == "&View")
                for (QAction* item : menu->menu()->actions())
                    if (item == Command(id))
                        return item;
        return nullptr;
    }
};

TEST_F(ViewCommandsProgram, TheViewMenuShowsTheStitchesIn3DAndFlatAgain)
{
    DigitizeColumn();
    ASSERT_EQ(design->Document().GetDesign(0)->GetChildCount(), 1);
    QAction* show3d = ViewMenuItem(CommandId::ViewShowIn3D);
    ASSERT_NE(show3d, nullptr);
    ASSERT_TRUE(show3d->isVisible());
    EXPECT_FALSE(show3d->isChecked());
    const auto flat = Picture("show3d-1-flat.png");
    // Digitizing has already changed the document; clearing the flag here makes the later
    // IsModified check speak for the 3D switch alone.
    design->Document().SetModifiedFlag(false);

    show3d->trigger();
    EXPECT_EQ(design->Document().GetPrjDefaults().ShowIn3D, 1);
    EXPECT_TRUE(show3d->isChecked());
    EXPECT_TRUE(design->Document().IsModified()) << "the design file keeps the switch";
    // The process id in the name keeps test runs that go on at the same time from writing to one
    // another's file.
    const auto saved = std::filesystem::temp_directory_path() / ("show3d-" + std::to_string(::getpid()) + ".ziv");
    ASSERT_TRUE(design->Document().SaveToPath(saved));
    // A second document reads the file back, so the value checked comes from the file and not from
    // the memory of the first document.
    COru4Doc reopened;
    ASSERT_EQ(reopened.OnOpenDocument(saved), OpenResult::Opened);
    EXPECT_EQ(reopened.GetPrjDefaults().ShowIn3D, 1);
    std::filesystem::remove(saved);
    const auto threads = Picture("show3d-2-threads.png");
    // Threads are lit in many tones of their colour, where flat stitches have one.
    EXPECT_NE(threads.first, flat.first);
    // The factor leaves room for flat pictures with a few colours of their own: 3 flat shades
    // would call for at least 13 in the 3D picture.
    EXPECT_GT(threads.second, 4 * flat.second);

    show3d->trigger();
    EXPECT_EQ(design->Document().GetPrjDefaults().ShowIn3D, 0);
    EXPECT_FALSE(show3d->isChecked());
    const auto flatAgain = Picture("show3d-3-flat-again.png");
    // An equal count of drawn pixels stands for an equal picture; the zoom has not changed since
    // the first one was taken.
    EXPECT_EQ(flatAgain.first, flat.first);

    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ViewCommandsProgram, ZoomFitAndCentreCommandsMoveTheViewAndStitchPointsShowAsOneUndoStep)
{
    DigitizeColumn();
    COru4Doc& document = design->Document();
    COutlines* column = document.GetDesign(0)->GetChild(0);
    const int start = view->GetZoomPercent();
    // The items are looked up before the first is triggered, so a missing one stops the test here
    // instead of being used as a null pointer further down.
    for (CommandId id : {CommandId::ViewZoomIn, CommandId::ViewZoomOut, CommandId::ViewActualSize,
             CommandId::ViewFitWindow, CommandId::ViewZoomPrevious, CommandId::ViewRedraw})
        ASSERT_NE(ViewMenuItem(id), nullptr) << static_cast<int>(id);

    ViewMenuItem(CommandId::ViewZoomIn)->trigger();
    EXPECT_EQ(view->GetZoomPercent(), CViewMapping::ZoomInStep(start));
    ViewMenuItem(CommandId::ViewZoomOut)->trigger();
    // The expected value is worked out from the zoomed-in step and not taken to be the starting
    // zoom, since a step in and a step out need not cancel exactly.
    EXPECT_EQ(view->GetZoomPercent(), CViewMapping::ZoomOutStep(CViewMapping::ZoomInStep(start)));

    // Edit Mode selected the column just made. Fit Selection needs a selection; then the column fills the window
    // with a tenth of its size round it.
    ASSERT_EQ(document.Selection().size(), 1U);
    // A press at y 60 lies well above the column and clears the selection; the one at (400, 320)
    // further down takes the column again.
    Drag({400, 60}, {});
    ASSERT_TRUE(document.Selection().empty());
    EXPECT_FALSE(Command(CommandId::ViewFitSelection)->isEnabled());
    Drag({400, 320}, {});
    ASSERT_EQ(document.Selection().size(), 1U);
    EXPECT_TRUE(Command(CommandId::ViewFitSelection)->isEnabled());
    ViewMenuItem(CommandId::ViewFitSelection)->trigger();
    const int fitted = view->GetZoomPercent();
    EXPECT_GT(fitted, start);
    CRect2D bounds;
    ASSERT_TRUE(column->GetBoundingRect(bounds, 0));
    double left = 0, top = 0, right = 0, bottom = 0;
    // Two opposite corners are enough to place the box on screen. Device y may run against design
    // y, so sizes are compared through their absolute value.
    view->DeviceFromDesign({bounds.left, bounds.top}, left, top);
    view->DeviceFromDesign({bounds.right, bounds.bottom}, right, bottom);
    const QSize client = view->viewport()->size();
    EXPECT_NEAR((left + right) / 2, client.width() / 2.0, 3.0);
    // The column was clicked 500 wide and 140 high, so in a window of ordinary shape its width
    // limits the fit. A margin of a tenth on both sides leaves it 1 / 1.2, about 83 percent, of
    // the window; 70 percent allows for rounding of the zoom.
    EXPECT_GT(std::abs(right - left), client.width() * 0.7);
    Picture("viewcommands-1-fit-selection.png");

    // Centre Selection keeps the zoom and brings the column's middle back to the window's middle.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + 120);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 80);
    ViewMenuItem(CommandId::ViewCenterSelection)->trigger();
    EXPECT_EQ(view->GetZoomPercent(), fitted);
    // The corners are mapped afresh, because the earlier device positions belong to the view
    // before it was scrolled.
    view->DeviceFromDesign({bounds.left, bounds.top}, left, top);
    view->DeviceFromDesign({bounds.right, bounds.bottom}, right, bottom);
    EXPECT_NEAR((left + right) / 2, client.width() / 2.0, 3.0);
    EXPECT_NEAR((top + bottom) / 2, client.height() / 2.0, 3.0);

    ViewMenuItem(CommandId::ViewFitWindow)->trigger();
    EXPECT_GT(view->GetZoomPercent(), fitted) << "the window leaves a narrower margin";

    // Stitch points: shown as one undo step, checked while shown, and gone again with Undo.
    QAction* points = ViewMenuItem(CommandId::ToggleExpandedPoints);
    ASSERT_NE(points, nullptr);
    EXPECT_FALSE(points->isChecked());
    // The baseline is taken after Fit Window, at the zoom that all the following pictures share.
    const auto plain = Picture("viewcommands-2-stitches.png");
    const int undoSteps = document.GetUndoCount();
    points->trigger();
    // The column is fetched from the design again, so the check does not depend on the old pointer
    // outliving the command. The check after Undo does the same.
    column = document.GetDesign(0)->GetChild(0);
    EXPECT_EQ(column->m_bShowExpandedPoints, 1);
    EXPECT_EQ(document.GetUndoCount(), undoSteps + 1);
    const auto marked = Picture("viewcommands-3-stitch-points.png");
    EXPECT_GT(marked.first, plain.first);
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(document.GetDesign(0)->GetChild(0)->m_bShowExpandedPoints, 0);
    ViewMenuItem(CommandId::ViewRedraw)->trigger();
    EXPECT_EQ(Picture("viewcommands-4-undone.png").first, plain.first);
}

TEST_F(ViewCommandsProgram, TheFlatViewDrawsTheShownPicturesBehindTheDesign)
{
    COru4Doc& document = design->Document();
    auto photo = std::make_unique<CImage>();
    // The namespace is spelled out because a plain Picture would find the fixture's own method of
    // that name here.
    corvantia::Picture pixels(200, 100);
    // Blue with a red top row band, to see which way up it lands.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            pixels.SetPixel(x, y, y < 20 ? 0xFFD02020 : 0xFF2060D0);
    photo->SetBitmap(std::move(pixels));
    photo->Show(true);
    // The document takes over ownership of the image; the returned pointer is kept so that the
    // test can hide, show and move it later.
    CImage* shown = document.AddPicture(std::move(photo));
    view->Redraw();
    view->DrawAll();
    const QImage& picture = view->RetainedPicture();
    // The mapping turns the design origin into a pixel, so the test holds whatever the zoom and
    // scroll position are.
    const DevicePoint origin = view->Mapping().DeviceFromDesign(CPoint2D());
    const QPoint centre(static_cast<int>(origin.x), static_cast<int>(origin.y));
    // The middle of the 200 by 100 picture is in its blue part, since the red band takes up rows 0
    // to 19.
    EXPECT_EQ(QColor(picture.pixel(centre)), QColor(0x20, 0x60, 0xD0)) << "the picture lies on the design origin";
    int top = centre.y();
    // Climbs from the middle until the next pixel up is white, the page beyond the picture, or the
    // top of the view is reached.
    while (top > 0 && QColor(picture.pixel(centre.x(), top - 1)) != QColor(Qt::white))
        --top;
    // The colour is read one pixel inside the edge. A picture drawn upside down would show blue
    // here, as its red band would be at the bottom.
    EXPECT_EQ(QColor(picture.pixel(centre.x(), top + 1)), QColor(0xD0, 0x20, 0x20)) << "the picture is upright";
    Picture("picture-1-shown.png");

    shown->Show(false);
    view->Redraw();
    view->DrawAll();
    EXPECT_NE(QColor(view->RetainedPicture().pixel(centre)), QColor(0x20, 0x60, 0xD0))
        << "a hidden picture is not drawn";

    // Fit Window shows a shown picture as well as the design, and grows the project to hold it; a hidden one
    // is left out.
    DigitizeColumn();
    // The picture goes far from the column while still hidden, so that including it must change
    // the fit noticeably.
    shown->Move(6000, 4000);
    ViewMenuItem(CommandId::ViewFitWindow)->trigger();
    const int withoutPicture = view->GetZoomPercent();
    shown->Show(true);
    ViewMenuItem(CommandId::ViewFitWindow)->trigger();
    // Taking in the distant picture needs a larger area in the same window, hence a smaller zoom.
    EXPECT_LT(view->GetZoomPercent(), withoutPicture);
    CRect2D far;
    ASSERT_TRUE(shown->GetBoundRect(far));
    int width = 0;
    int height = 0;
    document.GetProjectSize(width, height);
    // The project is centred on the design origin, so half its width has to reach the farther of
    // the two edges. An edge at 6100, for example, needs a width of at least 12200.
    EXPECT_GE(width / 2.0, std::max(std::abs(far.left), std::abs(far.right)));
    EXPECT_GE(height / 2.0, std::max(std::abs(far.top), std::abs(far.bottom)));
    const QSize client = view->viewport()->size();
    for (const CPoint2D corner : {CPoint2D(far.left, far.top), CPoint2D(far.right, far.bottom)}) {
        double x = 0;
        double y = 0;
        view->DeviceFromDesign(corner, x, y);
        EXPECT_GE(x, 0);
        EXPECT_LE(x, client.width());
        EXPECT_GE(y, 0);
        EXPECT_LE(y, client.height());
    }
    Picture("picture-2-fit-window.png");
}

TEST_F(ViewCommandsProgram, DisplayHoopShowsTheProjectsHoopAndSizesTheProjectToHoldIt)
{
    CHoopDatabase* database = app.MainFrame()->GetHoopDatabase();
    ASSERT_NE(database, nullptr);
    CRingTable ring(*database->Database());
    ASSERT_TRUE(ring.Open());
    ring.AddNew();
    // The sew field is smaller than the hoop entered below, 1600 by 1100 against 2000 by 1500, so
    // its outline lies within the hoop.
    ring.m_xDimension = 1600;
    ring.m_yDimension = 1100;
    ring.m_ringType = HOOP_TYPE_RECTANGULAR;
    ASSERT_TRUE(ring.Update());
    ASSERT_TRUE(ring.MoveToLastModified());
    CHoopTable hoop(*database->Database());
    ASSERT_TRUE(hoop.Open());
    hoop.AddNew();
    hoop.m_hoopId = 4321;
    hoop.m_hoopName = "Oval 200 x 150";
    hoop.m_xDimension = 2000;
    hoop.m_yDimension = 1500;
    hoop.m_hoopWidth = 65;
    hoop.m_hoopType = HOOP_TYPE_OVAL;
    hoop.m_sewFieldDef = ring.m_uniqueId;
    ASSERT_TRUE(hoop.Update());
    COru4Doc& document = design->Document();
    document.GetPrjDefaults().HoopID = 4321;

    // No column is digitized in this test, so the hoop accounts for the difference between the
    // pictures.
    const auto without = Picture("hoop-1-hidden.png");
    QAction* item = ViewMenuItem(CommandId::ViewDisplayHoop);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible());
    item->trigger();
    EXPECT_TRUE(document.IsHoopShown());
    EXPECT_TRUE(item->isChecked());
    int width = 0, height = 0;
    document.GetProjectSize(width, height);
    // The expected size is twice the hoop's plus 2: 2 * 2000 + 2 = 4002 and 2 * 1500 + 2 = 3002.
    // The sew field's size does not enter into it.
    EXPECT_EQ(width, 4002);
    EXPECT_EQ(height, 3002);
    const auto with = Picture("hoop-2-shown.png");
    EXPECT_GT(with.first, without.first + 500) << "the two rings and the dotted sew field";

    item->trigger();
    EXPECT_FALSE(document.IsHoopShown());
    EXPECT_EQ(Picture("hoop-3-hidden-again.png").first, without.first);

    // With the stitches shown in 3D the hoop is drawn behind them as well.
    QAction* show3d = ViewMenuItem(CommandId::ViewShowIn3D);
    ASSERT_NE(show3d, nullptr);
    show3d->trigger();
    Picture("hoop-4-3d-hidden.png");
    const auto without3d = Picture("hoop-4-3d-hidden.png");
    item->trigger();
    const auto with3d = Picture("hoop-5-3d-shown.png");
    EXPECT_GT(with3d.first, without3d.first + 500) << "the two rings and the dotted sew field";
    item->trigger();
    show3d->trigger();
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ViewCommandsProgram, DisplayHoopFitsTheWholeHoopAroundASmallerDesign)
{
    ASSERT_TRUE(AddRectangularHoop(4400, "Rectangular 300 x 200", 3000, 2000));
    design->Document().GetPrjDefaults().HoopID = 4400;
    // The clicked column is much smaller than the hoop, so a view fitted to the stitches alone
    // would cut the hoop off.
    DigitizeColumn();

    ViewMenuItem(CommandId::ViewDisplayHoop)->trigger();
    Picture("hoop-fitted.png");
    CRect2D fit;
    ASSERT_TRUE(view->GetFitRect(fit));
    // The hoop is centred on the origin, so its width of 3000 runs from -1500 to 1500 and the
    // fitted area has to reach at least that far.
    EXPECT_LE(fit.left, -1500);
    EXPECT_GE(fit.right, 1500);
    const QRectF area = view->viewport()->rect();
    // If two opposite corners are inside the viewport, the whole upright rectangle is.
    for (const CPoint2D corner : {CPoint2D(-1500, -1000), CPoint2D(1500, 1000)}) {
        const DevicePoint at = view->Mapping().DeviceFromDesign(corner);
        EXPECT_TRUE(area.contains(QPointF(at.x, at.y)))
            << "the hoop's corner " << corner.x << "," << corner.y << " shows at " << at.x << "," << at.y;
    }
}

TEST_F(ViewCommandsProgram, DisplayHoopFallingBackToTheDefaultHoopMarksTheDocumentChanged)
{
    ASSERT_TRUE(AddRectangularHoop(4500, "Rectangular 200 x 150", 2000, 1500));
    // The program's defaults name a hoop that exists, while the document is given an id for which
    // this test adds no row. Showing the hoop then has to fall back from 9999 to 4500.
    app.m_defaults.m_pPrjDefaults->HoopID = 4500;
    COru4Doc& document = design->Document();
    document.GetPrjDefaults().HoopID = 9999;
    // Cleared after the id is set, so that a later modified flag can come only from the command.
    document.SetModifiedFlag(false);

    QAction* item = ViewMenuItem(CommandId::ViewDisplayHoop);
    item->trigger();
    Picture("hoop-default-shown.png");
    EXPECT_TRUE(document.IsHoopShown());
    EXPECT_EQ(document.GetPrjDefaults().HoopID, 4500);
    int width = 0, height = 0;
    document.GetProjectSize(width, height);
    EXPECT_EQ(width, 4002);
    EXPECT_EQ(height, 3002);
    EXPECT_TRUE(document.IsModified()) << "the new hoop and project size are saved with the design";

    // Once the document holds that hoop, showing and hiding it changes nothing that is saved.
    document.SetModifiedFlag(false);
    // The first trigger hides the hoop and the second shows it again, which covers both directions
    // and ends in the state checked below.
    item->trigger();
    item->trigger();
    EXPECT_TRUE(document.IsHoopShown());
    EXPECT_FALSE(document.IsModified());
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// The Tools menu's Filter submenu item of a command, as the user finds it.
QAction* FilterMenuItem(CMainFrame& frame, CommandId id)
{
    // Goes one level deeper than the View menu search: the Tools menu, then its Filter submenu,
    // then the action by pointer. The result is null when any of these is absent.
    for (QAction* menu : frame.menuBar()->actions())
        if (menu->menu() && menu->text() == "&Tools")
            for (QAction* sub : menu->menu()->actions())
                if (sub->menu() && sub->text() == "&Filter")
                    for (QAction* item : sub->menu()->actions())
                        if (item == frame.Actions().Action(id))
                            return item;
    return nullptr;
}

/// How many pixels of the view's picture show the light colours of the plot's ramp.
int RampPixels(const QImage& picture)
{
    const QRgb ramp[] = {qRgb(185, 255, 255), qRgb(132, 255, 255), qRgb(132, 255, 243), qRgb(132, 255, 180)};
    // The comparison below becomes 0 or 1, so a pixel adds at most one. Colours have to match
    // exactly: a pixel blended with its neighbour is not counted.
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += std::count(std::begin(ramp), std::end(ramp), picture.pixel(x, y) | 0xff000000u) > 0;
    return count;
}

TEST_F(ViewCommandsProgram, TheProximityPlotShowsOverThreadsIn3D)
{
    DigitizeColumn();
    COutlines* column = design->Document().GetDesign(0)->GetChild(0);
    // The value is the spacing between stitches, so a tenth of it packs them ten times as densely:
    // 4.0 would become 0.4. The stitches have to be generated again afterwards to take up the new
    // spacing.
    column->StitchParam().m_dDensity /= 10.0;
    column->GenerateStitches(1);
    for (int step = 0; step < 4; ++step)
        Command(CommandId::ViewZoomIn)->trigger();
    Command(CommandId::ViewShowIn3D)->trigger();
    Picture("proximity-3d-1-threads.png");
    // Lit threads may happen to show a ramp colour themselves, so the plot is judged by the
    // increase over this count. It is taken after zooming and switching to 3D, which leaves the
    // plot as the one thing that differs.
    const int before = RampPixels(view->RetainedPicture());
    FilterMenuItem(*app.MainFrame(), CommandId::ProximityPlot)->trigger();
    Picture("proximity-3d-2-plot.png");
    EXPECT_GT(RampPixels(view->RetainedPicture()), before + 100);
    FilterMenuItem(*app.MainFrame(), CommandId::ProximityPlot)->trigger();
    Picture("proximity-3d-3-threads-again.png");
    // The command is a toggle; after the second trigger the count must be exactly what it was.
    EXPECT_EQ(RampPixels(view->RetainedPicture()), before);
}

TEST_F(ViewCommandsProgram, TheProximityPlotShowsOverTheDesignAndGoesAgain)
{
    DigitizeColumn();
    // A satin sewn ten times as densely as usual crowds its penetrations along both rails.
    COutlines* column = design->Document().GetDesign(0)->GetChild(0);
    column->StitchParam().m_dDensity /= 10.0;
    column->GenerateStitches(1);
    // Close up, a design unit covers several pixels and the plot shows each crowded place.
    for (int step = 0; step < 4; ++step)
        Command(CommandId::ViewZoomIn)->trigger();
    QAction* plot = FilterMenuItem(*app.MainFrame(), CommandId::ProximityPlot);
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(plot->isVisible());
    const auto plain = Picture("proximity-1-design.png");

    plot->trigger();
    // The document holds an analyzer just as long as the plot is shown, so its presence tells
    // whether the plot is on.
    ASSERT_TRUE(design->Document().GetExpandedAnalyzer());
    EXPECT_TRUE(plot->isChecked());
    const auto plotted = Picture("proximity-2-plot.png");
    // The plot may cover drawn pixels as well as add new ones, so the count need only differ, not
    // grow.
    EXPECT_NE(plotted.first, plain.first);
    EXPECT_GT(plotted.second, 2) << "the plot shows densities in the shades of its ramp";

    plot->trigger();
    EXPECT_FALSE(design->Document().GetExpandedAnalyzer());
    EXPECT_FALSE(plot->isChecked());
    EXPECT_EQ(Picture("proximity-3-design-again.png").first, plain.first);
}

TEST_F(ViewCommandsProgram, TheProximityFilterAsksAndLeavesOneStitchDesignAsOneStep)
{
    DigitizeColumn();
    COutlines* column = design->Document().GetDesign(0)->GetChild(0);
    column->StitchParam().m_dDensity /= 10.0;
    column->GenerateStitches(1);
    const int steps = design->Document().GetUndoCount();
    // The colour is copied now because the column itself is about to be replaced by stitches.
    const std::int32_t thread = column->GetColorInfoCopy().m_nColor;
    QAction* filter = FilterMenuItem(*app.MainFrame(), CommandId::ProximityFilter);
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->isVisible());

    bool shown = false;
    // The timer has to be set before the command is triggered: the dialog is modal, so trigger
    // does not return until it is closed. The callback runs in the dialog's own event loop, and
    // the locals it captures by reference are still alive then.
    QTimer::singleShot(100, [&] {
        auto* dialog = dynamic_cast<CExpandedAnalyzerDlg*>(QApplication::activeModalWidget());
        // A failed assertion leaves just this callback, not the test, so the shown flag is what
        // tells the test that the dialog really appeared.
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->grab().save(QString::fromStdString((fs::temp_directory_path() / "proximity-filter-1.png").string()));
        dialog->Sensitivity().setCurrentIndex(2);
        // Accepting closes the dialog, which lets the waiting trigger call carry on with the
        // filtering.
        dialog->accept();
    });
    filter->trigger();
    EXPECT_TRUE(shown);
    EXPECT_NE(std::find(prompts.messages.begin(), prompts.messages.end(),
                  "This operation will convert wireframe data to expanded.   Continue?"),
        prompts.messages.end());
    // Converting the column and filtering its stitches count together as a single step for the
    // user.
    EXPECT_EQ(design->Document().GetUndoCount(), steps + 1);
    ASSERT_EQ(design->Document().GetDesignCount(), 1);
    // The column became stitches (its address may be reused by them, so the kind is what tells).
    EXPECT_FALSE(design->Document().GetDesign(0)->GetChild(0)->IsColumnObject());
    Picture("proximity-filter-2-filtered.png");
    // On the filtered stitches the same command leaves the document without an analyzer, unlike on
    // the crowded column in the test before.
    FilterMenuItem(*app.MainFrame(), CommandId::ProximityPlot)->trigger();
    EXPECT_FALSE(design->Document().GetExpandedAnalyzer());
    Picture("proximity-filter-3-filtered-plain.png");
    // The stitches keep the column's thread.
    EXPECT_EQ(design->Document().GetDesign(0)->GetChild(0)->GetColorInfoCopy().m_nColor, thread);

    // One step takes it back to the column.
    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(design->Document().GetDesignCount(), 1);
    ASSERT_GT(design->Document().GetDesign(0)->GetChildCount(), 0);
    EXPECT_TRUE(design->Document().GetDesign(0)->GetChild(0)->IsColumnObject());
}

// Each zoom and scroll command maps design points to pixels as the window shows them as soon as it has run, before
// any redraw, so that a click made straight after it lands where the user saw it, not where the view stood before.
TEST_F(ViewCommandsProgram, TheMappingIsCurrentAsSoonAsAZoomOrScrollCommandHasRun)
{
    DigitizeColumn();
    // Fit Selection, Centre Selection and the check of the frame below all need the column
    // selected.
    ASSERT_EQ(design->Document().Selection().size(), 1U);
    COutlines* column = design->Document().GetDesign(0)->GetChild(0);
    CRect2D bounds;
    ASSERT_TRUE(column->GetBoundingRect(bounds, 0));
    // Stitches far outside the project make Fit Window grow it first.
    auto far = std::make_unique<CExpStitch>();
    for (const CPoint2D at : {CPoint2D(-4000, -3000), CPoint2D(4000, 3000)})
        far->m_stitches.emplace_back(ExpandedFunction::Stitch, at);
    // The stitches go straight into the design without a command, so the views have to be told of
    // the change explicitly.
    design->Document().GetDesign(0)->AddChild(std::move(far));
    design->Document().UpdateViews(nullptr, 0);
    // The probe lies away from the origin, so an out-of-date zoom moves it as well as an
    // out-of-date scroll position; at (0, 0) the scale would have no effect.
    const CPoint2D probe(120, -80);
    const auto deviceOf = [this, &probe] {
        double x = 0, y = 0;
        view->DeviceFromDesign(probe, x, y);
        return QPointF(x, y);
    };
    // The order matters, because each command starts from the view that the previous one left. The
    // previous view needs zooms before it, and scrolling needs a view close enough to have
    // somewhere to scroll. The names label the failure messages.
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"fit window", [this] { ViewMenuItem(CommandId::ViewFitWindow)->trigger(); }},
        {"zoom in", [this] { ViewMenuItem(CommandId::ViewZoomIn)->trigger(); }},
        {"zoom out", [this] { ViewMenuItem(CommandId::ViewZoomOut)->trigger(); }},
        {"actual size", [this] { ViewMenuItem(CommandId::ViewActualSize)->trigger(); }},
        {"previous view", [this] { ViewMenuItem(CommandId::ViewZoomPrevious)->trigger(); }},
        {"zoom to a rectangle", [this] { view->ZoomToDeviceRect(QRect(200, 150, 300, 200)); }},
        {"zoom to design rectangle", [this] { view->ZoomToRect(CRect2D(-300.0, 300.0, 200.0, -200.0)); }},
        {"fit selection", [this] { ViewMenuItem(CommandId::ViewFitSelection)->trigger(); }},
        {"wheel zoom", [this] { view->ZoomAbout(QPoint(500, 200), 1); }},
        {"centre selection", [this] { ViewMenuItem(CommandId::ViewCenterSelection)->trigger(); }},
        {"scroll", [this] { view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + 90); }},
        {"fit window again", [this] { ViewMenuItem(CommandId::ViewFitWindow)->trigger(); }},
    };
    for (const auto& [name, run] : commands) {
        run();
        // Taken before any event is processed, so an update that the command merely put off would
        // not be in it yet.
        const QPointF straightAfter = deviceOf();
        const CPoint2D clicked = view->DesignFromDevice(straightAfter.x(), straightAfter.y());
        // Drawing and waiting let any postponed work finish; a mapping that was already current
        // does not move during it.
        view->DrawAll();
        QTest::qWait(60);
        const QPointF shown = deviceOf();
        EXPECT_NEAR(straightAfter.x(), shown.x(), 0.5) << name;
        EXPECT_NEAR(straightAfter.y(), shown.y(), 0.5) << name;
        // The same pixel is turned back into a design point after the redraw: a click there must
        // mean the same place both times.
        const CPoint2D clickedNow = view->DesignFromDevice(straightAfter.x(), straightAfter.y());
        EXPECT_NEAR(clicked.x, clickedNow.x, 1.0) << name;
        EXPECT_NEAR(clicked.y, clickedNow.y, 1.0) << name;
        // The selection's frame, where a press grabs a handle, stands round the column where it is shown now.
        double left = 0, top = 0, right = 0, bottom = 0;
        view->DeviceFromDesign({bounds.left, bounds.top}, left, top);
        view->DeviceFromDesign({bounds.right, bounds.bottom}, right, bottom);
        // Both sides are put in order, the frame by Normalized and the mapped corners by min and
        // max, since the design's top may map below its bottom.
        const TrackerRect frame = view->Tracker().m_rect.Normalized();
        EXPECT_NEAR(frame.left, std::min(left, right), 2.0) << name;
        EXPECT_NEAR(frame.top, std::min(top, bottom), 2.0) << name;
        EXPECT_NEAR(frame.right, std::max(left, right), 2.0) << name;
        EXPECT_NEAR(frame.bottom, std::max(top, bottom), 2.0) << name;
    }
}

} // namespace
} // namespace corvantia
