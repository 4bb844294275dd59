/*
 * Draws on a small picture in memory and checks the result by counting pixels of a colour or
 * reading single ones. The tests cover which edge pixels a shape includes, raster modes, the
 * mapping from logical units to pixels, and coordinates far outside the picture. A second surface
 * records its calls as text instead of drawing, and the PNG test writes a drawn picture to a file
 * and reads its first bytes.
 */
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/graphics/RecordingSurface.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace corvantia;

namespace {

// Counts exact matches only, so a pixel blended at an edge would not count.
int CountPixels(const Picture& picture, ColorRef color)
{
    int count = 0;
    for (std::uint32_t pixel : picture.Pixels())
        count += pixel == ArgbOf(color);
    return count;
}

constexpr ColorRef kRed = MakeColorRef(255, 0, 0);
constexpr ColorRef kBlue = MakeColorRef(0, 0, 255);

} // namespace

TEST(PictureSurface, LinesLeaveOutTheirEndPoint)
{
    PictureSurface surface(20, 20);
    // A pen of width 0 draws a line one pixel thick.
    surface.SetPen({kRed, 0, PenStyle::Solid});
    surface.MoveTo({2, 3});
    surface.LineTo({12, 3});
    // The columns are 2 to 11, which makes 10 pixels; column 12 stays white, yet it becomes the
    // current position.
    EXPECT_EQ(CountPixels(surface.GetPicture(), kRed), 10);
    EXPECT_EQ(surface.GetPixel({2, 3}), kRed);
    EXPECT_EQ(surface.GetPixel({12, 3}), kWhite);
    EXPECT_EQ(surface.CurrentPosition(), (SurfacePoint{12, 3}));
    EXPECT_EQ(surface.GetPixel({25, 3}), std::nullopt);
}

TEST(PictureSurface, NotXorDrawnTwiceRestoresThePicture)
{
    PictureSurface surface(40, 40);
    surface.SetBrush({kBlue, BrushStyle::Solid});
    surface.Ellipse({5, 5, 30, 25});
    // A copy, so later drawing does not change it.
    const Picture before = surface.GetPicture();
    EXPECT_EQ(surface.SetRasterMode(RasterMode::NotXor), RasterMode::Copy);
    surface.SetPen({kBlack, 0, PenStyle::Solid});
    // Crossing lines share a pixel: each call still combines it once.
    const SurfacePoint cross[] = {{0, 15}, {39, 15}, {20, 0}, {20, 39}};
    // With a black pen this mode inverts the pixels under the line, so a second identical pass
    // brings the old colours back.
    for (int pass = 0; pass < 2; ++pass) {
        surface.Polyline(cross);
        surface.MoveTo({3, 3});
        surface.LineTo({36, 30});
    }
    EXPECT_EQ(surface.GetPicture().Pixels(), before.Pixels());
    surface.SetRasterMode(RasterMode::Invert);
    surface.SetPixel({1, 1}, kRed); // a pixel is set as it is, whatever the mode
    EXPECT_EQ(surface.GetPixel({1, 1}), kRed);
}

TEST(PictureSurface, ShapesFillInsideTheirOutline)
{
    PictureSurface surface(30, 30);
    surface.SetPen({kBlack, 0, PenStyle::None});
    surface.SetBrush({kRed, BrushStyle::Solid});
    surface.Rectangle({2, 2, 12, 7}); // right and bottom lie outside
    // The corners span 10 by 5 pixels, but without a pen the fill is one column and one row
    // smaller.
    EXPECT_EQ(CountPixels(surface.GetPicture(), kRed), 9 * 4);

    surface.SetBrush({kBlue, BrushStyle::Hollow});
    surface.SetPen({kBlue, 0, PenStyle::Solid});
    surface.Rectangle({15, 15, 25, 25});
    // The outline is 10 pixels on a side and its corners are shared, so 4 * 10 - 4 = 36.
    EXPECT_EQ(CountPixels(surface.GetPicture(), kBlue), 4 * 9);
    EXPECT_EQ(surface.GetPixel({20, 20}), kWhite);
}

TEST(PictureSurface, TheTransformMapsLogicalUnits)
{
    PictureSurface surface(50, 50);
    // Maps (20, 40) to (20 * 0.5 + 10, 40 * 0.5 + 10) = (20, 30).
    ASSERT_TRUE(surface.SetTransform({0.5, 0, 0, 0.5, 10, 10}));
    // A matrix of zeros has no inverse and is refused; the pixel set below shows that the earlier
    // transform stays in force.
    EXPECT_FALSE(surface.SetTransform({0, 0, 0, 0, 0, 0}));
    surface.SetPixel({20, 40}, kRed);
    EXPECT_EQ(surface.GetPicture().Pixel(20, 30), ArgbOf(kRed));
    // GetPixel takes logical units too, so the same point finds the pixel again.
    EXPECT_EQ(surface.GetPixel({20, 40}), kRed);
}

TEST(RecordingSurface, KeepsTheCallsInOrder)
{
    RecordingSurface surface;
    // The colour is recorded as red, green and blue in hexadecimal, here 0080ff.
    surface.SetPen({MakeColorRef(0, 0x80, 0xff), 1, PenStyle::Dash});
    surface.MoveTo({1, 2});
    surface.LineTo({3, 4});
    surface.SetRasterMode(RasterMode::NotXor);
    surface.Ellipse({0, 0, 10, 10});
    const std::vector<std::string> expected
        = {"Pen 0080ff 1 dash", "MoveTo 1 2", "LineTo 3 4", "Mode notxor", "Ellipse 0 0 10 10"};
    EXPECT_EQ(surface.Calls(), expected);
}

TEST(PngFile, WritesAPictureThatBeginsWithTheSignature)
{
    corvantia::testing::TempFolder folder;
    PictureSurface surface(16, 8);
    surface.SetBrush({kRed, BrushStyle::Solid});
    surface.Ellipse({0, 0, 16, 8});
    const auto path = folder / "picture.png";
    // An empty text means success; otherwise it says what went wrong, as for the empty picture
    // below.
    ASSERT_EQ(WritePng(surface.GetPicture(), path), "");
    std::ifstream in(path, std::ios::binary);
    // Zeroed, so a file that is too short fails the comparison instead of leaving stray bytes in
    // it.
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_NE(WritePng(Picture(), folder / "empty.png"), "");
}

TEST(PictureSurface, FarAwayAndBrokenCoordinatesDrawOnlyWhatIsInside)
{
    PictureSurface surface(10, 10);
    surface.SetPen({kRed, 1000000, PenStyle::Solid});
    // The line is 4000000000 units long, more than an int can hold.
    surface.MoveTo({-2000000000, 5});
    surface.LineTo({2000000000, 5});
    EXPECT_EQ(surface.GetPixel({0, 5}), kRed);
    EXPECT_EQ(surface.GetPixel({9, 5}), kRed);
    const Picture line = surface.GetPicture();
    // Each of the 10 source pixels is stretched over 400000000 units. Source column 5 and row 5
    // begin at -2000000000 + 5 * 400000000 = 0, so that single red pixel covers the whole surface.
    surface.DrawPicture(line, {-2000000000, -2000000000, 2000000000, 2000000000});
    EXPECT_EQ(CountPixels(surface.GetPicture(), kRed), 100) << "every pixel lies under the picture's red middle";
    // The scale can be inverted and is accepted, but squaring coordinates mapped from 2000000000
    // overflows a double. The two calls that follow have no expected picture; they only have to
    // return.
    ASSERT_TRUE(surface.SetTransform({1e150, 0, 0, 1e150, 0, 0}));
    surface.LineTo({3, 3});
    surface.Ellipse({-2000000000, -2000000000, 2000000000, 2000000000});
    EXPECT_FALSE(surface.SetTransform({NAN, 0, 0, 1, 0, 0}));
}
