/*
 * Drives the project's grid property page through a live sheet and checks what reaches the
 * document's defaults, its undo count and the pixels of the view. The fixture puts the default
 * grid into a known hidden state, and Open then builds a one-page sheet on those defaults and
 * keeps it in the fixture. Input goes in as mouse clicks and key strokes, so the page's own signal
 * handling is tested along with the stored result. The last test takes another path and reaches
 * the grid pages by a right click on the tool button.
 */
#include "DesignProgram.h"
#include "app/panels/classic/GridProp.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/ToolPages.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>

namespace corvantia {
namespace {

using testing::NewDesignProgram;

// Green 192 with no red or blue, so GridPixels can recognise grid lines by how far green leads the
// other two channels.
constexpr std::uint32_t kGridGreen = 0x00C000; // 0x00BBGGRR

class GridPageProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        RegisterClassicPages();
        COru4Grid& grid = Doc().GetPrjDefaults().Grid;
        // Hidden at the start, which gives the pixel count and the flag a known value to change
        // from.
        grid.m_bShowGrid = 0;
        grid.m_crGridColor = kGridGreen;
        grid.m_nGridLineType = COru4Grid::kLine;
        grid.m_nDrawDirection = COru4Grid::kBoth;
        grid.m_dSpaceX = grid.m_dSpaceY = 100;
    }
    void TearDown() override
    {
        // The sheet and its pages go first, so none of them is alive when the page context is
        // reset.
        prepared.reset();
        ResetPageContext();
    }

    /// The project's grid page on the document's defaults, shown as the user sees it.
    CGridProp& Open()
    {
        ClassicPageSet set;
        set.caption = "Properties";
        // A single page id selects a single page; Open's cast to CGridProp depends on that.
        set.pagesLow = static_cast<std::uint32_t>(CGridProp::kPageId);
        set.mode = PageMode::kDefaults;
        set.document = &Doc();
        prepared = std::make_unique<PreparedPageSet>(PreparePropertyPages(set));
        EXPECT_EQ(prepared->pages.size(), 1u);
        // Shown rather than executed, so control returns to the test; the short wait lets pending
        // show and layout events run.
        prepared->sheet->show();
        QTest::qWait(20);
        return static_cast<CGridProp&>(*prepared->pages.front());
    }

    /// Pixels of the view in the grid's green, drawn smoothed.
    int GridPixels()
    {
        view->viewport()->repaint();
        const QImage shot = view->viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // Smoothing blends lines with the background, so exact colour is not required.
                // Half green on white is about (128, 224, 128) and counts, since 224 > 188; white,
                // black and greys have equal channels and do not.
                count += pixel.green() > pixel.red() + 60 && pixel.green() > pixel.blue() + 60 ? 1 : 0;
            }
        return count;
    }

    /// Clicks a check box on its box, where the user aims.
    static void ClickBox(QAbstractButton& box)
    {
        // Without a position the click would land on the widget's centre, which on a wide check
        // box can lie beyond its text and miss.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
    }

    // Selecting everything first makes the first key replace the old text. Key events also raise
    // textEdited, which setText would not.
    void Type(QLineEdit& edit, const QString& text)
    {
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    // Owns the page that Open returns by reference, so that reference ends with TearDown or
    // another Open.
    std::unique_ptr<PreparedPageSet> prepared;
};

TEST_F(GridPageProgram, ApplyShowsTheGridInTheViewAsOneUndoStep)
{
    // A count of zero beforehand shows that nothing else in the view passes for grid green.
    ASSERT_EQ(GridPixels(), 0);
    CGridProp& page = Open();
    EXPECT_FALSE(page.SpaceXEdit().isEnabled()) << "the grid controls follow Display Grid";
    EXPECT_FALSE(prepared->sheet->ApplyButton()->isEnabled());
    ClickBox(page.ShowGridBox());
    EXPECT_TRUE(page.SpaceXEdit().isEnabled());
    // The edits hold display units while the defaults hold points, so the stored 100 is converted
    // first. Half of it typed back must store 50, whatever the display unit is.
    const double tenMillimetres = CurrentHost().Units().FromPoints(PV_GRID_SIZE, 100.0, nullptr, false);
    const double fiveMillimetres = tenMillimetres / 2;
    Type(page.SpaceYEdit(), QString::number(fiveMillimetres));
    Type(page.SubdivisionsEdit(), "0");
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        prepared->sheet->grab().save(QString("%1/grid-page.png").arg(folder));
    // Taken after the typing, so the difference measures Apply alone.
    const int stepsBefore = Doc().GetUndoCount();
    QTest::mouseClick(prepared->sheet->ApplyButton(), Qt::LeftButton);

    const COru4Grid& grid = Doc().GetPrjDefaults().Grid;
    EXPECT_EQ(grid.m_bShowGrid, 1);
    EXPECT_NEAR(grid.m_dSpaceY, 50.0, 1e-6);
    EXPECT_NEAR(grid.m_dSpaceX, 100.0, 1e-6);
    EXPECT_EQ(grid.m_nSubdivisions, 1) << "subdivisions below one are stored as one";
    EXPECT_EQ(Doc().GetUndoCount(), stepsBefore + 1);
    QTest::qWait(20);
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        view->viewport()->grab().save(QString("%1/grid-view.png").arg(folder));
    EXPECT_GT(GridPixels(), 0) << "the view draws the grid";

    QTest::mouseClick(prepared->sheet->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Doc().GetUndoCount(), stepsBefore + 1) << "an unchanged page records no second step";
    Doc().Undo();
    EXPECT_EQ(Doc().GetPrjDefaults().Grid.m_bShowGrid, 0);
}

TEST_F(GridPageProgram, CancelChangesNothing)
{
    CGridProp& page = Open();
    ClickBox(page.ShowGridBox());
    Type(page.SpaceXEdit(), "3");
    const int stepsBefore = Doc().GetUndoCount();
    prepared->sheet->reject();
    EXPECT_EQ(Doc().GetPrjDefaults().Grid.m_bShowGrid, 0);
    EXPECT_NEAR(Doc().GetPrjDefaults().Grid.m_dSpaceX, 100.0, 1e-6);
    EXPECT_EQ(Doc().GetUndoCount(), stepsBefore);
}

TEST_F(GridPageProgram, SpacingOutsideItsRangeKeepsThePageOpenUnapplied)
{
    CGridProp& page = Open();
    ClickBox(page.ShowGridBox());
    for (const char* text : {"0.01", "20000"}) {
        prompts.messages.clear();
        Type(page.SpaceXEdit(), text);
        // Called directly instead of through the button, because the return value tells whether
        // the pages were applied.
        EXPECT_FALSE(prepared->sheet->ApplyPages()) << text;
        ASSERT_EQ(prompts.messages.size(), 1u) << text;
        EXPECT_EQ(prompts.messages.front(), "Enter a number between 0.1 and 10000.");
        // The box was ticked before the bad spacing was typed, so a flag still at 0 shows that the
        // refusal holds back the whole page and not just one field.
        EXPECT_EQ(Doc().GetPrjDefaults().Grid.m_bShowGrid, 0) << text;
    }
}

TEST_F(GridPageProgram, ARightClickOnTheGridButtonOpensTheGridPagesWithoutTogglingTheGrid)
{
    QToolButton* button = nullptr;
    // The button is found by the command it triggers, which does not depend on its name or place
    // in the tool bars.
    for (auto* each : app.MainFrame()->findChildren<QToolButton*>())
        if (each->defaultAction() == Command(CommandId::ViewShowGrid))
            button = each;
    ASSERT_NE(button, nullptr);
    QStringList captions;
    // Armed before the event is sent, because the modal sheet blocks sendEvent. The timer fires
    // inside the sheet's own loop, reads the captions and closes it; if no sheet is up, the
    // captions stay empty and the comparison below fails.
    QTimer::singleShot(50, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        if (!sheet)
            return;
        for (int i = 0; i < sheet->PageCount(); ++i)
            captions << QString::fromStdString(sheet->Page(i)->Caption());
        sheet->reject();
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, button->rect().center());
    QApplication::sendEvent(button, &rightClick);
    EXPECT_EQ(captions, QStringList({"Grid", "Snap To Grid"}));
    EXPECT_EQ(Doc().GetPrjDefaults().Grid.m_bShowGrid, 0);
}

} // namespace
} // namespace corvantia
