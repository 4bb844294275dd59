/*
 * Checks the conversion of a picture into a grid of cross stitch cells with numbered threads.
 * Start lays the cells over the picture, the colour count, order and background choice then shape
 * the thread list, and Apply puts the resulting grid object into the document as one undo step.
 * The tests share a small picture with two coloured blocks, whose place in the grid shows whether
 * colours, numbers and row direction are right.
 */
#include "DocumentFixtures.h"

#include "artwork/picture/Image.h"
#include "document/pages/CrossStitchConversion.h"
#include "objects/fills/FillClasses.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Picture pixels hold alpha in the top byte, then red, green and blue.
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000;
constexpr std::uint32_t kOpaqueBlue = 0xFF0000FF;
// Thread colours have red in the lowest byte, the reverse of the pixels: 0xFF0000 is blue here but
// red in a pixel without its alpha.
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlue = 0xFF0000;
// 200 by 100 units give 10 columns and 5 rows. The blocks of 60 by 40 cover 3 by 2 whole cells, so
// no cell mixes two colours.
constexpr double kCell = 20.0;

/// A picture of 200 by 100 pixels, one design unit each: white, with a red block in its upper left corner and a
/// blue one in its lower right.
CImage& AddTwoBlockPicture(COru4Doc& document)
{
    Picture pixels(200, 100, kOpaqueWhite);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            pixels.SetPixel(x, y, kOpaqueRed);
    for (int y = 60; y < 100; ++y)
        for (int x = 140; x < 200; ++x)
            pixels.SetPixel(x, y, kOpaqueBlue);
    auto picture = std::make_unique<CImage>();
    picture->SetBitmap(std::move(pixels));
    // The document owns the picture, so the reference is good only while the document keeps it.
    return *document.AddPicture(std::move(picture));
}

/// The thread number of a cell: its first leg's colour, 0 for an empty cell.
int NumberAt(const CCrossStitchWalk& grid, int column, int row)
{
    // The grid is indexed by column first, then row. An index outside it throws and fails the test
    // instead of reading stray memory.
    const auto& cell = grid.Cells().at(static_cast<std::size_t>(column)).at(static_cast<std::size_t>(row));
    return cell.empty() ? 0 : cell.front().Color;
}

class CrossStitchConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        RegisterFillClasses();
        // The tests convert into this design, and one of them reaches it as design 0.
        document.InsertDesign(false);
    }
    CCrossStitchWalk* Convert(CCrossStitchConversion& conversion, CCrossStitchConversion::ApplyOptions options = {})
    {
        return conversion.Apply(document, nullptr, options);
    }
    COru4Doc document;
};

TEST_F(CrossStitchConversion, APictureBecomesCellsOfItsColoursWithoutItsBackground)
{
    CImage& picture = AddTwoBlockPicture(document);
    CCrossStitchConversion conversion;
    ASSERT_TRUE(conversion.Start(document, {&picture}, kCell, kCell));
    ASSERT_EQ(conversion.Grid().size(), 10u);
    ASSERT_EQ(conversion.Grid().front().size(), 5u);
    EXPECT_EQ(conversion.Background(), 0xFFFFFF);
    // The count includes the background: white, red and blue make three, of which two are offered
    // as threads.
    conversion.SetColourCount(3);
    const std::vector<std::int32_t> threads = conversion.Colours();
    ASSERT_EQ(threads.size(), 2u) << "the background is not offered";
    EXPECT_NE(std::find(threads.begin(), threads.end(), kRed), threads.end());
    EXPECT_NE(std::find(threads.begin(), threads.end(), kBlue), threads.end());

    const std::size_t steps = document.UndoSteps().size();
    CCrossStitchWalk* grid = Convert(conversion);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(document.UndoSteps().size(), steps + 1);
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{grid});
    ASSERT_EQ(grid->ColumnCount(), 10);
    ASSERT_EQ(grid->RowCount(), 5);
    // Design y grows upwards: the red block is in the top rows on the left, the blue in the bottom on the right.
    const int red = threads[0] == kRed ? 1 : 2;
    // Thread numbers start at 1 and follow the order of the thread list, which the test does not
    // assume. With two threads, 3 - red is the number of the blue one.
    EXPECT_EQ(NumberAt(*grid, 0, 4), red);
    EXPECT_EQ(NumberAt(*grid, 2, 3), red);
    EXPECT_EQ(NumberAt(*grid, 9, 0), 3 - red);
    EXPECT_EQ(NumberAt(*grid, 5, 2), 0) << "the background's cells stay empty";
    // GetColorInfo counts from 0, cell numbers from 1.
    EXPECT_EQ(grid->GetColorInfo(red - 1)->m_nColor, kRed);
    EXPECT_TRUE(grid->StitchesValid());

    // Reordered, the threads swap their numbers; the cells keep their grouping.
    conversion.SetColourOrder({threads[1], threads[0]});
    CCrossStitchWalk* again = Convert(conversion);
    ASSERT_NE(again, nullptr);
    // The cell that held the red number now holds the blue one's, because red has moved to the
    // other place in the list.
    EXPECT_EQ(NumberAt(*again, 0, 4), 3 - red);
    EXPECT_EQ(NumberAt(*again, 9, 0), red);
    EXPECT_EQ(NumberAt(*again, 5, 2), 0);
}

TEST_F(CrossStitchConversion, WithTheBackgroundItsCellsAreSewnToo)
{
    CImage& picture = AddTwoBlockPicture(document);
    CCrossStitchConversion conversion;
    ASSERT_TRUE(conversion.Start(document, {&picture}, kCell, kCell));
    conversion.SetColourCount(3);
    conversion.SetIncludeBackground(true);
    EXPECT_EQ(conversion.Colours().size(), 3u);
    CCrossStitchWalk* grid = Convert(conversion);
    ASSERT_NE(grid, nullptr);
    // This cell lies between the blocks, on plain white, and was empty in the test without the
    // background.
    EXPECT_NE(NumberAt(*grid, 5, 2), 0);
    EXPECT_EQ(grid->GetColorCount(), 3);
}

TEST_F(CrossStitchConversion, ATurnedPictureIsDrawnFirstAndCtrlReplacesTheSelection)
{
    CImage& picture = AddTwoBlockPicture(document);
    picture.Rotate(30.0);
    CCrossStitchConversion conversion;
    ASSERT_TRUE(conversion.Start(document, {&picture}, kCell, kCell));
    CRect2D bounds;
    ASSERT_TRUE(picture.GetBoundRect(bounds));
    // Turned by 30 degrees, the picture is 200 * 0.866 + 100 * 0.5 = 223 units wide, which takes
    // more than 11 cells of 20.
    EXPECT_GT(conversion.Grid().size(), 10u) << "the cells cover the turned picture's bounds";
    conversion.SetColourCount(3);
    const std::vector<std::int32_t> threads = conversion.Colours();
    EXPECT_NE(std::find(threads.begin(), threads.end(), kRed), threads.end());

    auto walk = Stitched(kRed, {{0, 0}, {10, 5}});
    COutlines* selected = walk.get();
    document.GetDesign(0)->AddChild(std::move(walk));
    // The walk must be in the design and selected before Apply, since the selection decides what
    // gets replaced.
    document.Selection() = {selected};
    const std::size_t steps = document.UndoSteps().size();
    CCrossStitchConversion::ApplyOptions replace;
    replace.replaceSelection = true;
    CCrossStitchWalk* grid = Convert(conversion, replace);
    ASSERT_NE(grid, nullptr);
    // Removing the walk and adding the grid count as a single step, so one Undo reverses both.
    EXPECT_EQ(document.UndoSteps().size(), steps + 1);
    ASSERT_EQ(document.GetDesign(0)->GetChildCount(), 1);
    EXPECT_EQ(document.GetDesign(0)->GetChild(0), grid);
    document.Undo();
    ASSERT_EQ(document.GetDesign(0)->GetChildCount(), 1);
    // There is one child before and after the undo, so its type has to show that the walk is back
    // in place of the grid.
    EXPECT_EQ(dynamic_cast<CCrossStitchWalk*>(document.GetDesign(0)->GetChild(0)), nullptr);
}

} // namespace
} // namespace corvantia::testing
