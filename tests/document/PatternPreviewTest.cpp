#include "DocumentFixtures.h"

#include "colors/Oru4Palette.h"
#include "document/patterns/PatternPreview.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

constexpr std::uint32_t kBackdrop = 0xff203040;

std::unique_ptr<CWalk> Walk(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

/// The columns of a picture row whose pixels are not the background.
std::pair<int, int> InkedSpan(const Picture& picture, int row)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.Width(); ++x)
        if (picture.Pixel(x, row) != kBackdrop) {
            first = first < 0 ? x : first;
            last = x;
        }
    return {first, last};
}

/// The rows of a picture that hold a pixel other than white.
std::vector<int> InkedRows(const Picture& picture)
{
    std::vector<int> rows;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if ((picture.Pixel(x, y) & 0xffffffu) != 0xffffffu) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST(ShapeThumbnail, FitsTheObjectsIntoTheThumbnailUprightAndStepsColourAtColourChanges)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    COru4Palette& palette = *document.GetProjectPalette();
    // A box 1000 wide and 400 high: 16 pixels across give 15 steps of 66.7 units, so it is 6 pixels high
    // about row 7, the lower run on the lower row.
    auto lower = Walk({{0, 0}, {1000, 0}});
    auto upper = Walk({{0, 400}, {1000, 400}});
    CColorChange change;
    const Picture thumbnail = DrawShapeThumbnail({lower.get(), &change, upper.get()}, &document, 16, 15);
    ASSERT_EQ(thumbnail.Width(), 16);
    ASSERT_EQ(thumbnail.Height(), 15);
    EXPECT_EQ(InkedRows(thumbnail), (std::vector<int>{4, 10}));
    const auto white = [&](int x, int y) { return (thumbnail.Pixel(x, y) & 0xffffffu) == 0xffffffu; };
    EXPECT_FALSE(white(0, 10));
    EXPECT_FALSE(white(14, 10)) << "a line leaves out its last pixel";
    ASSERT_NE(palette.GetColorRGB(0), palette.GetColorRGB(1));
    EXPECT_NE(thumbnail.Pixel(8, 10), thumbnail.Pixel(8, 4)) << "the colour change gives the upper run the next colour";

    EXPECT_TRUE(InkedRows(DrawShapeThumbnail({}, &document, 16, 15)).empty());
}

TEST(PatternPreview, DrawsTheObjectsAtScreenSizeAboutTheCentreOnThePalettesBackground)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    document.GetProjectPalette()->SetBackgroundColor(0x403020);
    // 400 units, 40 mm, across the middle; a second run 100 units up on the left.
    auto across = Walk({{-200, 0}, {200, 0}});
    auto above = Walk({{-150, 100}, {-50, 100}});
    Picture preview;
    DrawOutlinePreview(preview, 240, 160, {across.get(), above.get()}, &document);
    ASSERT_EQ(preview.Width(), 240);
    ASSERT_EQ(preview.Height(), 160);
    EXPECT_EQ(preview.Pixel(5, 5), kBackdrop);

    // 96 pixels an inch: 400 units are 151 pixels, from 45 to 196.
    const auto [first, last] = InkedSpan(preview, 80);
    EXPECT_NEAR(first, 45, 1);
    EXPECT_NEAR(last, 195, 1);
    const auto [upperFirst, upperLast] = InkedSpan(preview, 80 - 38);
    EXPECT_NEAR(upperFirst, 63, 1) << "y grows upwards";
    EXPECT_NEAR(upperLast, 101, 1);
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        WritePng(preview, std::filesystem::path(folder) / "pattern-preview.png");

    // A picture that has its size keeps it, and nothing to draw leaves the background alone.
    DrawOutlinePreview(preview, 50, 50, {}, &document);
    ASSERT_EQ(preview.Width(), 240);
    EXPECT_EQ(InkedSpan(preview, 80).first, -1);
    Picture plain;
    DrawOutlinePreview(plain, 20, 10, {across.get()}, nullptr);
    EXPECT_EQ(plain.Pixel(0, 0), 0xffffffffu) << "white without a colour source";
}

} // namespace
} // namespace corvantia::testing
