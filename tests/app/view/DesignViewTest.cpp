#include "../AppTesting.h"

#include "app/view/DesignDrawPass.h"
#include "app/view/Oru4View.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "geometry/points/PointKinds.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "platform/graphics/ColorRef.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"
#include "styles/PrjDefaults.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace corvantia::testing {
namespace {

constexpr int kProjectSize = 2000;

/// A stitch object whose bounds are those of its stitches.
class StitchRun : public COutlines {
public:
    int ObjectType() const override { return ObjectTypeCode::kExpandedStitches; }
    int GetBoundingRect(CRect2D& rect, int) override
    {
        if (m_stitches.empty())
            return 0;
        rect = CRect2D(1e9, -1e9, 1e9, -1e9);
        for (const CExpandedPoint& stitch : m_stitches) {
            const CPoint2D p = stitch.GetPoint2D();
            rect = CRect2D(std::min(rect.left, p.x), std::max(rect.right, p.x), std::min(rect.top, p.y),
                std::max(rect.bottom, p.y));
        }
        return 1;
    }
};

/// A zigzag of stitches 20 units long filling a band across the design, in one colour.
std::unique_ptr<COutlines> ZigzagBand(int stitches, double y, ColorRef colour)
{
    auto object = std::make_unique<StitchRun>();
    object->m_colorInfo.m_nColor = static_cast<std::int32_t>(colour);
    for (int i = 0; i < stitches; ++i)
        object->m_stitches.emplace_back(0, CPoint2D(-800.0 + i * 1600.0 / stitches, y + (i % 2) * 80.0));
    return object;
}

/// Swaps the high and low points of a band's zigzag between its ends: the band keeps its bounds and the line that
/// joins it to the next object, but its pixels change.
void FlipZigzag(COutlines& band, double y)
{
    for (std::size_t i = 1; i + 1 < band.m_stitches.size(); ++i) {
        const CPoint2D p = band.m_stitches[i].GetPoint2D();
        band.m_stitches[i].SetPoint2D(CPoint2D(p.x, p.y == y ? y + 80.0 : y));
    }
}

class DesignViewTest : public ::testing::Test {
protected:
    DesignViewTest()
    {
        TestApplication();
        m_document.SetProjectSize(kProjectSize, kProjectSize);
        CDesign* design = m_document.InsertDesign(false);
        design->AddChild(ZigzagBand(1000, -300, 0x0000c0));
        design->AddChild(ZigzagBand(1000, 200, 0xc00000));
        m_view = std::make_unique<COru4View>(m_document);
        m_view->resize(640, 480);
        m_view->show();
        QCoreApplication::processEvents();
    }

    /// Counts the pixels of the retained picture that are not the background.
    int DrawnPixels() const
    {
        const QImage& picture = m_view->RetainedPicture();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != 0xffffffff)
                    ++count;
        return count;
    }

    void SaveScreenshot(const char* name)
    {
        const auto path = std::filesystem::path(::testing::TempDir()) / name;
        m_view->grab().save(QString::fromStdString(path.string()));
        std::printf("screenshot: %s\n", path.c_str());
    }

    COru4Doc m_document;
    std::unique_ptr<COru4View> m_view;
};

TEST_F(DesignViewTest, ZoomStepsThroughTheSeriesAndStopsAtTheLimits)
{
    struct Case {
        bool in;
        std::vector<int> zooms;
    };
    const Case cases[] = {
        {true, {150, 225, 337, 505, 757, 1135, 1702, 2553, 3829, 5000, 5000}},
        {false, {67, 45, 31, 21, 15, 11, 8, 8}},
    };
    for (const Case& c : cases) {
        m_view->SetZoom(100);
        for (int expected : c.zooms)
            EXPECT_EQ(c.in ? m_view->ZoomIn() : m_view->ZoomOut(), expected);
    }
    EXPECT_FALSE(m_view->CanZoomOut());
    m_view->SetZoom(8);
    EXPECT_EQ(m_view->ZoomIn(), 12);
    EXPECT_EQ(m_view->ZoomIn(), 18);
}

TEST_F(DesignViewTest, PreviousViewReturnsToTheZoomAndCentreBeforeTheLastChange)
{
    const CPoint2D centre(300, -200);
    m_view->SetZoom(337, &centre);
    m_view->ActualSize();
    EXPECT_EQ(m_view->GetZoomPercent(), 100);
    m_view->PreviousView();
    EXPECT_EQ(m_view->GetZoomPercent(), 337);
    const DevicePoint middle{m_view->Mapping().ClientWidth() / 2.0, m_view->Mapping().ClientHeight() / 2.0};
    const CPoint2D shown = m_view->Mapping().DesignFromDevice(middle);
    EXPECT_NEAR(shown.x, centre.x, 2.0);
    EXPECT_NEAR(shown.y, centre.y, 2.0);
    m_view->PreviousView();
    EXPECT_EQ(m_view->GetZoomPercent(), 100);
}

TEST_F(DesignViewTest, ShiftWheelZoomsAboutTheCursorAndThePlainWheelScrolls)
{
    m_view->SetZoom(337);
    const QPointF at(150, 120);
    const CPoint2D before = m_view->Mapping().DesignFromDevice({at.x(), at.y()});
    // Turned towards the user (a negative delta) the wheel zooms in, away from the user out, as with Alt.
    const auto shiftWheel = [this, at](int delta) {
        QWheelEvent zoom(at, m_view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_view->viewport(), &zoom);
    };
    shiftWheel(-120);
    EXPECT_EQ(m_view->GetZoomPercent(), 505);
    const CPoint2D after = m_view->Mapping().DesignFromDevice({at.x(), at.y()});
    EXPECT_NEAR(after.x, before.x, 1.0);
    EXPECT_NEAR(after.y, before.y, 1.0);
    shiftWheel(120);
    EXPECT_EQ(m_view->GetZoomPercent(), 339) << "505 less a third";

    const int scrollY = m_view->Mapping().ScrollY();
    QWheelEvent scroll(at, m_view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_view->viewport(), &scroll);
    EXPECT_EQ(m_view->GetZoomPercent(), 339);
    EXPECT_GT(m_view->Mapping().ScrollY(), scrollY);
}

TEST_F(DesignViewTest, TheDesignDrawsInBudgetedStepsUntilNothingIsLeft)
{
    m_view->FitWindow();
    // 2000 stitches in steps of 50 take at least 40 steps.
    const int steps = m_view->DrawAll();
    EXPECT_GE(steps, 40);
    EXPECT_FALSE(m_view->HasDrawingWork());
    EXPECT_GT(DrawnPixels(), 1000);
    SaveScreenshot("design-view-fit.png");

    // Fit Window shows both bands: stitches reach near the left and right fifth of the window.
    const QImage& picture = m_view->RetainedPicture();
    bool left = false;
    bool right = false;
    for (int y = 0; y < picture.height(); ++y) {
        left = left || picture.pixel(picture.width() / 10, y) != 0xffffffff;
        right = right || picture.pixel(picture.width() * 9 / 10, y) != 0xffffffff;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    // The bands span 1600 units across: at fit zoom they fill the window's width but for 5 % on each side.
    const CViewMapping& mapping = m_view->Mapping();
    EXPECT_EQ(
        m_view->GetZoomPercent(), static_cast<int>(mapping.ClientWidth() * 100 / (1600 * mapping.ScaleX() * 1.1)));
}

TEST_F(DesignViewTest, AnAreaThatCoversThePassRestartsItAndASmallerOneWaits)
{
    m_view->FitWindow();
    m_view->DrawAll();
    const QImage whole = m_view->RetainedPicture().copy();

    // A small area inside the running pass does not restart it; it is drawn by a pass of its own afterwards.
    const QRect small(10, 10, 40, 40);
    m_view->InvalidateDevice(&small);
    ASSERT_TRUE(m_view->OnDrawStep(false));
    const QRect inside(20, 20, 10, 10);
    m_view->InvalidateDevice(&inside);
    m_view->DrawAll();
    EXPECT_EQ(m_view->RetainedPicture(), whole);

    // A whole-window area during a pass restarts it over the window; the result is the same picture.
    const QRect corner(0, 0, 100, 100);
    m_view->InvalidateDevice(&corner);
    m_view->OnDrawStep(false);
    m_view->InvalidateDevice(nullptr);
    m_view->DrawAll();
    EXPECT_EQ(m_view->RetainedPicture(), whole);
}

TEST_F(DesignViewTest, ScrollingMovesThePictureAndDrawsTheUncoveredStripsAsAFullRedrawWould)
{
    m_view->SetZoom(225);
    m_view->DrawAll();
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value() + 37);
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() - 23);
    m_view->DrawAll();
    const QImage scrolled = m_view->RetainedPicture().copy();
    m_view->InvalidateDevice(nullptr);
    m_view->DrawAll();
    const QImage redrawn = m_view->RetainedPicture();
    int differing = 0;
    for (int y = 0; y < redrawn.height(); ++y)
        for (int x = 0; x < redrawn.width(); ++x)
            differing += scrolled.pixel(x, y) != redrawn.pixel(x, y);
    EXPECT_LT(differing, 20) << "lines crossing a strip edge may differ by a pixel where they are clipped";
    SaveScreenshot("design-view-scrolled.png");
}

TEST_F(DesignViewTest, ARedrawDelaySkipsIdleCallsBetweenSmallSteps)
{
    struct Case {
        int delay;
        int skipped;
    };
    for (const Case& c : {Case{1, 0}, Case{50, 1470}, Case{99, 9800}}) {
        SCOPED_TRACE(c.delay);
        m_view->SetRedrawDelay(c.delay);
        m_view->InvalidateDevice(nullptr);
        int drawn = 0;
        m_view->SetStepObserver([&drawn](long long) { ++drawn; });
        // The first call draws and loads the skip count; the next `skipped` calls only wait.
        m_view->OnDrawStep(false);
        int waited = 0;
        while (drawn == 1 && waited <= c.skipped + 1) {
            m_view->OnDrawStep(false);
            waited += drawn == 1;
        }
        EXPECT_EQ(waited, c.skipped);
        m_view->SetStepObserver(nullptr);
    }
    m_view->SetRedrawDelay(0);
}

TEST_F(DesignViewTest, AMovedObjectRedrawsWhereItWasAndWhereItIsWithoutLeavingTraces)
{
    constexpr int kObjectMoved = 45302;
    constexpr int kNothingToDo = 45513;
    m_view->FitWindow();
    m_view->DrawAll();
    COutlines* band = m_document.GetDesign(0)->GetChild(1);

    m_document.UpdateViews(nullptr, kNothingToDo, band);
    EXPECT_FALSE(m_view->HasDrawingWork());

    // The first hint for an object does not know where it was drawn: the whole view is redrawn.
    m_document.UpdateViews(nullptr, kObjectMoved, band);
    m_view->DrawAll();
    const QImage before = m_view->RetainedPicture().copy();

    for (CExpandedPoint& stitch : band->m_stitches)
        stitch.SetPoint2D(stitch.GetPoint2D() + CPoint2D(0, 150));
    m_document.UpdateViews(nullptr, kObjectMoved, band);
    m_view->DrawAll();
    const QImage moved = m_view->RetainedPicture().copy();
    EXPECT_NE(moved, before);
    m_view->InvalidateDevice(nullptr);
    m_view->DrawAll();
    EXPECT_EQ(moved, m_view->RetainedPicture()) << "the old place was redrawn too";
    SaveScreenshot("design-view-moved.png");
}

TEST_F(DesignViewTest, TheCurrentColourRedrawsOnlyTheObjectsSewnInIt)
{
    m_view->FitWindow();
    m_view->DrawAll();
    COutlines& first = *m_document.GetDesign(0)->GetChild(0);
    COutlines& second = *m_document.GetDesign(0)->GetChild(1);
    CRect2D firstBounds;
    CRect2D secondBounds;
    ASSERT_TRUE(first.GetBoundingRect(firstBounds, 0) && second.GetBoundingRect(secondBounds, 0));

    // Each band sews in its own palette entry; an entry that no object uses has no area.
    const QRect firstArea = m_view->ColorBlockArea(0, true);
    EXPECT_TRUE(firstArea.contains(m_view->DeviceRectOf(firstBounds)));
    EXPECT_FALSE(firstArea.intersects(m_view->DeviceRectOf(secondBounds)));
    EXPECT_TRUE(m_view->ColorBlockArea(1, true).contains(m_view->DeviceRectOf(secondBounds)));
    EXPECT_TRUE(m_view->ColorBlockArea(5, true).isEmpty());
    first.m_bHidden = 1;
    EXPECT_TRUE(m_view->ColorBlockArea(0, true).isEmpty());
    EXPECT_EQ(m_view->ColorBlockArea(0, false), firstArea);
    first.m_bHidden = 0;

    const auto fullRedraw = [&] {
        m_view->InvalidateDevice(nullptr);
        m_view->DrawAll();
        return m_view->RetainedPicture().copy();
    };
    const auto currentColorRedraw = [&](int index) {
        m_document.SetColorEditIndex(index);
        m_document.UpdateViews(nullptr, HintCurrentColorBlock);
        m_view->DrawAll();
        return m_view->RetainedPicture().copy();
    };

    // A colour with another colour sewn after it has its area drawn again in all colours: the first band is
    // redrawn, the second stays as it was drawn.
    FlipZigzag(first, -300);
    FlipZigzag(second, 200);
    const QImage stale = m_view->RetainedPicture().copy();
    const QImage firstRedrawn = currentColorRedraw(0);
    EXPECT_NE(firstRedrawn, stale);
    EXPECT_NE(firstRedrawn, fullRedraw()) << "the second band was not to be redrawn";

    // Without a current colour, or with the background as the current colour, the whole view is redrawn, and the
    // points chosen for editing stay chosen.
    DigitizePoint chosen(CPoint2D(0, 0), PointKind::Corner);
    for (const int index : {-1, COru4Palette::BackgroundIndex}) {
        SCOPED_TRACE(index);
        m_view->SelectedPoints() = {&chosen};
        FlipZigzag(first, -300);
        FlipZigzag(second, 200);
        const QImage all = currentColorRedraw(index);
        EXPECT_EQ(m_view->SelectedPoints(), std::vector<DigitizePoint*>{&chosen});
        EXPECT_EQ(all, fullRedraw());
    }
    m_view->SelectedPoints().clear();
}

/// Sews an applique of a square with a square hole after the bands.
CApplique& AddApplique(COru4Doc& document)
{
    const CPrjDefaults defaults;
    auto applique = std::make_unique<CApplique>(&defaults);
    applique->SetContours({{{{-600, -600}}, {{600, -600}}, {{600, 600}}, {{-600, 600}}},
        {{{-200, -200}}, {{200, -200}}, {{200, 200}}, {{-200, 200}}}});
    applique->CalcWireframeAt({}, 4);
    applique->GenerateStitches(1);
    CApplique& added = *applique;
    document.GetDesign(0)->AddChild(std::move(applique));
    return added;
}

TEST_F(DesignViewTest, AnAppliqueIsDrawnToItsLastPartInBudgetedSteps)
{
    CApplique& shown = AddApplique(m_document);
    const int stitches = shown.GetStitchCount();
    m_view->FitWindow();
    for (const int connectors : {1, 0}) {
        SCOPED_TRACE(connectors);
        shown.m_bShowConnectors = connectors;
        m_view->InvalidateDevice(nullptr);
        int steps = 0;
        while (m_view->OnDrawStep(false) && steps < 5000)
            ++steps;
        EXPECT_LT(steps, (2000 + stitches) / COru4View::kIdleBudget + 50);
        EXPECT_FALSE(m_view->HasDrawingWork());
        SaveScreenshot(connectors ? "design-view-applique-connectors.png" : "design-view-applique.png");
    }
}

TEST_F(DesignViewTest, AStitchLimitInsideAnAppliqueEndsThePassThere)
{
    CApplique& applique = AddApplique(m_document);
    applique.m_BackgroundType = CApplique::kNoBackground;
    const long long bands = 2000;
    const long long stitches = applique.GetStitchCount();
    std::vector<int> painted;
    for (const long long limit : {bands + stitches / 3, bands + stitches * 2 / 3}) {
        SCOPED_TRACE(limit);
        PictureSurface surface(400, 400);
        surface.SetTransform(SurfaceMatrix{0.25, 0, 0, -0.25, 200, 200});
        CDesignDrawPass pass(m_document, surface, 100, nullptr);
        pass.SetStitchLimit(limit);
        int steps = 0;
        while (pass.Step(COru4View::kIdleBudget) && steps < 5000)
            ++steps;
        EXPECT_TRUE(pass.Finished());
        EXPECT_NEAR(pass.DrawnStitches(), limit, 1);
        int count = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                count += surface.GetPicture().Pixel(x, y) != surface.GetPicture().Pixel(0, 0);
        painted.push_back(count);
    }
    EXPECT_LT(painted[0], painted[1]) << "the second limit shows more of the applique";
}

TEST_F(DesignViewTest, TheColourSewnLastIsDrawnAloneOverThePictureAndLooksAsAFullRedrawWould)
{
    // A third band, sewn last in its own colour, lies over the first one.
    CDesign& design = *m_document.GetDesign(0);
    design.AddChild(ZigzagBand(1000, -260, 0x00a000));
    COutlines& first = *design.GetChild(0);
    COutlines& last = *design.GetChild(2);
    m_view->FitWindow();
    m_view->DrawAll();
    const auto fullRedraw = [&] {
        m_view->InvalidateDevice(nullptr);
        m_view->DrawAll();
        return m_view->RetainedPicture().copy();
    };
    // Draws what the hint left to draw; answers the most stitches that a pass of that one colour had drawn between
    // two steps (0 for none).
    const auto drawAfterHint = [&](int index) {
        long long drawnAlone = 0;
        while (m_view->OnDrawStep(false))
            if (m_view->PassColor() == index)
                drawnAlone = std::max(drawnAlone, m_view->PassDrawnStitches());
        return drawnAlone;
    };

    // The last band's colour changes: only its 1000 stitches are drawn, and the picture is the full one.
    last.m_colorInfo.m_nColor = 0x008080;
    m_document.SetColorEditIndex(2);
    m_document.UpdateViews(nullptr, HintCurrentColorBlock);
    EXPECT_EQ(m_view->PendingRedrawColor(), 2);
    const long long drawnAlone = drawAfterHint(2);
    EXPECT_GT(drawnAlone, 0);
    EXPECT_LT(drawnAlone, 1000);
    QImage picture = m_view->RetainedPicture().copy();
    EXPECT_EQ(picture, fullRedraw());
    SaveScreenshot("design-view-last-colour-alone.png");

    // The first band lies under the last one: its colour redraws its area in all colours.
    first.m_colorInfo.m_nColor = 0x808000;
    m_document.SetColorEditIndex(0);
    m_document.UpdateViews(nullptr, HintCurrentColorBlock);
    EXPECT_EQ(m_view->PendingRedrawColor(), -1);
    EXPECT_EQ(drawAfterHint(0), 0);
    picture = m_view->RetainedPicture().copy();
    EXPECT_EQ(picture, fullRedraw());

    // Another area to draw before the colour's pass starts: the colour is drawn in full with it.
    last.m_colorInfo.m_nColor = 0x800080;
    m_document.SetColorEditIndex(2);
    m_document.UpdateViews(nullptr, HintCurrentColorBlock);
    const QRect corner(0, 0, 10, 10);
    m_view->InvalidateDevice(&corner);
    EXPECT_EQ(m_view->PendingRedrawColor(), -1);
    EXPECT_EQ(drawAfterHint(2), 0);
    picture = m_view->RetainedPicture().copy();
    EXPECT_EQ(picture, fullRedraw());
}

TEST_F(DesignViewTest, AChangedPaletteColourRedrawsItsObjectsOrEverything)
{
    m_view->FitWindow();
    m_view->DrawAll();
    COutlines& first = *m_document.GetDesign(0)->GetChild(0);
    COutlines& second = *m_document.GetDesign(0)->GetChild(1);
    CRect2D firstBounds;
    CRect2D secondBounds;
    ASSERT_TRUE(first.GetBoundingRect(firstBounds, 0) && second.GetBoundingRect(secondBounds, 0));
    const QRect firstRect = m_view->DeviceRectOf(firstBounds);
    const QRect secondRect = m_view->DeviceRectOf(secondBounds);
    const int lastEntry = m_document.GetProjectPalette()->GetNumColors() - 1;
    ASSERT_GT(lastEntry, 1);

    struct Case {
        int index;
        bool firstRedrawn;
        bool secondRedrawn;
    };
    // The bands sew in entries 0 and 1; no single colour, or the palette's last entry, redraws everything.
    for (const Case& c :
        {Case{0, true, false}, Case{1, false, true}, Case{-1, true, true}, Case{lastEntry, true, true}}) {
        SCOPED_TRACE(c.index);
        FlipZigzag(first, -300);
        FlipZigzag(second, 200);
        const QImage stale = m_view->RetainedPicture().copy();
        m_document.UpdateViewsForColor(c.index);
        m_view->DrawAll();
        const QImage after = m_view->RetainedPicture().copy();
        m_view->InvalidateDevice(nullptr);
        m_view->DrawAll();
        const QImage& full = m_view->RetainedPicture();
        EXPECT_EQ(after.copy(firstRect), (c.firstRedrawn ? full : stale).copy(firstRect));
        EXPECT_EQ(after.copy(secondRect), (c.secondRedrawn ? full : stale).copy(secondRect));
    }
    EXPECT_EQ(m_document.ChangedColorIndex(), -1);
}

/// A picture made stale by changing both bands, a hint, and the picture that a full redraw gives afterwards.
struct HintOutcome {
    QImage stale;
    QImage after;
    QImage full;
};

TEST_F(DesignViewTest, TheStartPointMovingRedrawsWhereItsMarkerWasAndWhereItIsOnlyWhileInputting)
{
    COutlines& first = *m_document.GetDesign(0)->GetChild(0);
    COutlines& second = *m_document.GetDesign(0)->GetChild(1);
    m_view->FitWindow();
    m_document.UpdateDesign();
    m_view->DrawAll();
    m_view->grab(); // the start marker is shown
    const IntPoint shown = *m_document.GetStartPoint();

    // The document's start point moves along the first band without the views seeing it.
    first.m_stitches.front().SetPoint2D(CPoint2D(-600, -260));
    m_document.RemoveObserver(m_view.get());
    m_document.UpdateDesign();
    m_document.AddObserver(m_view.get());
    const IntPoint moved = *m_document.GetStartPoint();
    ASSERT_NE(moved, shown);

    const auto areaOf = [&](const IntPoint& at) {
        return m_view->DeviceRectOf(CRect2D(at.x, at.x, at.y, at.y)).adjusted(-18, -18, 18, 18);
    };
    CRect2D firstBounds;
    ASSERT_TRUE(first.GetBoundingRect(firstBounds, 0));
    const QRect middle = m_view->DeviceRectOf(CRect2D(-200, 200, firstBounds.top, firstBounds.bottom));

    for (const int editMode : {0, 1}) {
        SCOPED_TRACE(editMode);
        m_document.SetEditMode(editMode);
        FlipZigzag(first, -300);
        FlipZigzag(second, 200);
        HintOutcome outcome;
        outcome.stale = m_view->RetainedPicture().copy();
        m_document.UpdateViews(nullptr, HintStartPointMoved);
        EXPECT_EQ(m_view->IsHandleRefreshPending(), editMode == 0);
        EXPECT_EQ(m_view->HasDrawingWork(), editMode == 0);
        m_view->DrawAll();
        outcome.after = m_view->RetainedPicture().copy();
        m_view->InvalidateDevice(nullptr);
        m_view->DrawAll();
        outcome.full = m_view->RetainedPicture().copy();
        for (const QRect& area : {areaOf(shown), areaOf(moved)}) {
            ASSERT_NE(outcome.stale.copy(area), outcome.full.copy(area));
            EXPECT_EQ(outcome.after.copy(area), (editMode == 0 ? outcome.full : outcome.stale).copy(area));
        }
        EXPECT_EQ(outcome.after.copy(middle), outcome.stale.copy(middle)) << "only the two places are redrawn";
        m_view->grab();
    }
}

TEST_F(DesignViewTest, DeletedStitchesOnlyAskForTheMarksToBeShownAfreshAfterTheNextDrawing)
{
    m_view->FitWindow();
    m_view->DrawAll();
    ASSERT_FALSE(m_view->IsHandleRefreshPending());
    m_document.UpdateViews(nullptr, HintStitchesDeleted, m_document.GetDesign(0)->GetChild(0));
    EXPECT_FALSE(m_view->HasDrawingWork());
    EXPECT_TRUE(m_view->IsHandleRefreshPending());
    const QRect corner(0, 0, 20, 20);
    m_view->InvalidateDevice(&corner);
    m_view->DrawAll();
    EXPECT_FALSE(m_view->IsHandleRefreshPending());
}

TEST_F(DesignViewTest, TheCurrentStitchMarkerFollowsTheCurrentStitchAndOnlyItsAreasAreRedrawn)
{
    m_view->FitWindow();
    m_view->DrawAll();
    COutlines& first = *m_document.GetDesign(0)->GetChild(0);
    COutlines& band = *m_document.GetDesign(0)->GetChild(1);
    CRect2D firstBounds;
    ASSERT_TRUE(first.GetBoundingRect(firstBounds, 0));
    const QRect firstRect = m_view->DeviceRectOf(firstBounds);
    m_document.Selection() = {&band};
    m_document.SetEditMode(1);

    // The marker's upper right arrow head lies over the background above the band.
    const auto markerShownAt = [&](const CExpandedPoint& stitch) {
        double x = 0;
        double y = 0;
        m_view->DeviceFromDesign(stitch.GetPoint2D(), x, y);
        const QImage seen = m_view->viewport()->grab().toImage();
        return (seen.pixel(static_cast<int>(std::lround(x)) + 40, static_cast<int>(std::lround(y)) - 45) & 0xffffffu)
            == 0xC3C3C3u;
    };
    // The band's outline drawn inverting over its blue stitches, along the band's top edge.
    CRect2D bandBounds;
    ASSERT_TRUE(band.GetBoundingRect(bandBounds, 1));
    const auto outlinePixels = [&] {
        const QImage seen = m_view->viewport()->grab().toImage();
        const QRect edge = m_view->DeviceRectOf(bandBounds);
        int count = 0;
        for (int y = edge.top() - 1; y <= edge.top() + 1; ++y)
            for (int x = 0; x < seen.width(); ++x)
                count += (seen.pixel(x, y) & 0xffffffu) == 0xFFFF3Fu;
        return count;
    };
    const auto redrawsOnly = [&](const auto& hint) {
        FlipZigzag(first, -300);
        const QImage stale = m_view->RetainedPicture().copy();
        hint();
        m_view->DrawAll();
        EXPECT_EQ(m_view->RetainedPicture().copy(firstRect), stale.copy(firstRect)) << "the other band is kept";
    };

    CExpandedPoint& stitch = band.m_stitches[500];
    m_document.SelectedStitches() = {&stitch};
    redrawsOnly([&] { m_document.UpdateViews(nullptr, HintStitchesSelected, &band); });
    EXPECT_EQ(m_view->StitchMarkerPosition(), stitch.GetPoint());
    EXPECT_TRUE(markerShownAt(stitch));
    EXPECT_LT(outlinePixels(), 100);
    ASSERT_TRUE(m_view->HighlightRect().has_value());
    const CRect2D highlight = *m_view->HighlightRect();
    const double reach = 52 * 100.0 / (m_view->GetZoomPercent() * m_view->Mapping().ScaleX());
    EXPECT_NEAR(highlight.right - stitch.GetPoint2D().x, reach + std::ceil(1000.0 / m_view->GetZoomPercent()), 1);
    SaveScreenshot("design-view-stitch-marker.png");

    // Asked again, it stays shown; taken away when not shown, nothing happens. Colour changes get none.
    m_view->DrawRubberBand(&stitch, false);
    EXPECT_TRUE(markerShownAt(stitch));
    CExpandedPoint& next = band.m_stitches[600];
    m_document.SelectedStitches() = {&next};
    redrawsOnly([&] { m_document.UpdateViews(nullptr, HintStitchesSelected, &band); });
    EXPECT_EQ(m_view->StitchMarkerPosition(), next.GetPoint());
    EXPECT_FALSE(markerShownAt(stitch));
    EXPECT_TRUE(markerShownAt(next));

    // Several current stitches: no marker, the highlight spans them.
    m_document.SelectedStitches() = {&band.m_stitches[100], &band.m_stitches[300], &next};
    redrawsOnly([&] { m_document.UpdateViews(nullptr, HintStitchesSelected, &band); });
    EXPECT_FALSE(m_view->StitchMarkerPosition().has_value());
    EXPECT_FALSE(markerShownAt(next));
    ASSERT_TRUE(m_view->HighlightRect().has_value());
    EXPECT_LT(m_view->HighlightRect()->left, band.m_stitches[100].GetPoint2D().x);
    EXPECT_GT(m_view->HighlightRect()->right, next.GetPoint2D().x);
    EXPECT_GT(outlinePixels(), 400) << "the band's outline is shown inverted over its stitches";
    SaveScreenshot("design-view-current-stitches.png");

    // The current stitch is cleared: the marker goes and the highlight with it.
    m_document.SelectedStitches() = {&stitch};
    m_document.UpdateViews(nullptr, HintStitchesSelected, &band);
    ASSERT_TRUE(markerShownAt(stitch));
    m_document.SelectedStitches().clear();
    redrawsOnly([&] { m_document.UpdateViews(nullptr, HintPointsDeselected, &band); });
    EXPECT_FALSE(m_view->StitchMarkerPosition().has_value());
    EXPECT_FALSE(m_view->HighlightRect().has_value());
    EXPECT_FALSE(markerShownAt(stitch));
    m_view->DrawRubberBand(&stitch, true);
    EXPECT_FALSE(m_view->StitchMarkerPosition().has_value());

    m_document.SelectedStitches() = {&stitch};
    for (const int function : {ExpandedFunction::ColorChange, ExpandedFunction::Trim, ExpandedFunction::Sequin}) {
        SCOPED_TRACE(function);
        stitch.SetFunction(function);
        m_view->DrawRubberBand(&stitch, false);
        EXPECT_FALSE(m_view->StitchMarkerPosition().has_value());
    }
}

} // namespace
} // namespace corvantia::testing
