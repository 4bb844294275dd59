/*
 * Checks how a selected object is moved onto grid lines: first the list of line positions, then
 * the property page that picks a line and an anchor for each direction. The fixture puts one
 * stitched object in a 1000 by 600 project with a 100 grid and opens the page on that selection.
 * The tests set the page's controls, ask ComputeOffset for the movement, or press Apply and look
 * at the document.
 */
#include "app/panels/classic/GridSnapProp.h"

#include "app/AppTesting.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "geometry/points/Rect2D.h"
#include "objects/DesignFixtures.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

TEST(GridSnapLines, RunFromThePositiveEdgeDownAndFallBackToTheOrigin)
{
    struct Case {
        int half;
        int spacing;
        bool shown;
        std::vector<int> positions;
    };
    // The positions are multiples of the spacing within the half size, highest first: 250 at
    // spacing 100 starts at 200 and ends at -200. A spacing of 300 has no multiple inside 250
    // except 0, and a spacing of 0 or a hidden grid also leaves the origin alone.
    const Case cases[] = {
        {250, 100, true, {200, 100, 0, -100, -200}},
        {250, 100, false, {0}},
        {250, 300, true, {0}},
        {250, 0, true, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGridSnapProp::LinePositions(c.half, c.spacing, c.shown), c.positions)
            << c.half << " / " << c.spacing << (c.shown ? "" : " hidden");
}

class GridSnapPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterDocumentClasses();
        RegisterFixtures();
        RegisterClassicPage(CGridSnapProp::kPageId, [] { return std::make_unique<CGridSnapProp>(); });
        COru4Grid& grid = document.GetPrjDefaults().Grid;
        grid.m_bShowGrid = 1;
        grid.m_dSpaceX = grid.m_dSpaceY = 100;
        document.SetProjectSize(1000, 600);
        design = document.InsertDesign(false, std::make_unique<CDesign>(0));
        // The object's box runs from 120 to 180 across and from 40 to 90 up, so its centre is
        // (150, 65). The expected offsets below are worked from these numbers.
        auto walk = Stitched(kRed, {{120, 40}, {180, 90}});
        object = walk.get();
        design->AddChild(std::move(walk));
        document.Selection() = {object};
    }
    void TearDown() override
    {
        // The sheet and its pages go first, while the document they were opened on still exists;
        // the page context is reset after them.
        prepared.reset();
        ResetPageContext();
    }

    CGridSnapProp& Open()
    {
        ClassicPageSet set;
        set.caption = "Properties";
        set.pagesLow = static_cast<std::uint32_t>(CGridSnapProp::kPageId);
        set.mode = PageMode::kSelection;
        set.document = &document;
        prepared = std::make_unique<PreparedPageSet>(PreparePropertyPages(set));
        EXPECT_EQ(prepared->pages.size(), 1u);
        prepared->sheet->show();
        QTest::qWait(10);
        // The returned reference points into the prepared set, so it lasts until TearDown or
        // another Open replaces that set.
        return static_cast<CGridSnapProp&>(*prepared->pages.front());
    }

    static void ClickBox(QAbstractButton& box)
    {
        // A check box reacts on its mark and label, not on the blank part of a wide widget, so the
        // click lands 8 pixels from the left edge.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
    }

    CRect2D Box() const
    {
        CRect2D rect;
        object->GetBoundingRect(rect, 0);
        return rect;
    }

    COru4Doc document;
    CDesign* design = nullptr;
    COutlines* object = nullptr;
    std::unique_ptr<PreparedPageSet> prepared;
};

TEST_F(GridSnapPage, TopOfTheOriginLineSetsTheLowestPointOnIt)
{
    CGridSnapProp& page = Open();
    ASSERT_EQ(page.HorizontalList().count(), 7) << "lines every 100 within half the 600 height";
    EXPECT_EQ(page.HorizontalList().currentData().toInt(), 0);
    EXPECT_TRUE(page.HorizontalBox().isChecked());
    // This click switches the vertical direction off, which is why dx stays 0 below.
    ClickBox(page.VerticalBox());
    page.HorizontalAnchor().button(CGridSnapProp::kBefore)->click();
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        prepared->sheet->grab().save(QString("%1/snap-page.png").arg(folder));
    double dx = 0, dy = 0;
    page.ComputeOffset(dx, dy, Box());
    EXPECT_DOUBLE_EQ(dy, -40.0) << "the lowest point, at 40, comes down onto the line";
    EXPECT_DOUBLE_EQ(dx, 0.0) << "the vertical line was not chosen";
    const int steps = document.GetUndoCount();
    QTest::mouseClick(prepared->sheet->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
}

TEST_F(GridSnapPage, APositionBeyondTheProjectSnapsToItsEdge)
{
    CGridSnapProp& page = Open();
    // The box takes text in the user's units, so 5000 points are converted first. That is far past
    // the edge at 500, and the page uses 500 in its place.
    const double far = CurrentHost().Units().FromPoints(PV_GRID_SIZE, 5000.0, nullptr, false);
    page.VerticalList().setEditText(QString::number(far));
    page.VerticalAnchor().button(CGridSnapProp::kAfter)->click();
    page.HorizontalAnchor().button(CGridSnapProp::kCentre)->click();
    double dx = 0, dy = 0;
    page.ComputeOffset(dx, dy, Box());
    EXPECT_DOUBLE_EQ(dx, 500.0 - 120.0) << "right of the edge line at half the 1000 width";
    // The centre, (40 + 90) / 2 = 65, moves down to the horizontal line at 0.
    EXPECT_DOUBLE_EQ(dy, -65.0);
}

TEST_F(GridSnapPage, ApplyIsOfferedOnlyWhileADirectionIsOnAndTextMustBeANumber)
{
    CGridSnapProp& page = Open();
    ClickBox(page.HorizontalBox());
    ClickBox(page.VerticalBox());
    EXPECT_FALSE(prepared->sheet->ApplyButton()->isEnabled());
    ClickBox(page.VerticalBox());
    EXPECT_TRUE(prepared->sheet->ApplyButton()->isEnabled());
    page.VerticalList().setEditText("1x");
    EXPECT_FALSE(prepared->sheet->ApplyPages());
    // The refused apply has moved nothing: the left side is still at 120.
    EXPECT_DOUBLE_EQ(std::min(Box().left, Box().right), 120.0);
}

} // namespace
} // namespace corvantia::testing
