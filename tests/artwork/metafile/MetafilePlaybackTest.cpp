/*
 * Builds metafiles record by record in memory, plays them through CVectorConversion and checks the
 * paths, colours and point kinds that come out. Played is the short way for this: it plays the
 * bytes onto a 1000 by 1000 extent, which matches the bounds that Frame gives the writer, and
 * converts path points back to design units. Later tests load metafiles into a CImage and import
 * them, as a bitmap or as vector objects, and the last one loads Windows metafiles written as raw
 * words to a temporary folder.
 */
#include "artwork/metafile/EmfFormat.h"
#include "artwork/metafile/EmfWriter.h"
#include "artwork/picture/Image.h"
#include "artwork/picture/MetafileRaster.h"
#include "artwork/vector/VectorConversion.h"
#include "geometry/points/PointKinds.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorObject.h"
#include "platform/graphics/Picture.h"
#include "styles/PrjDefaults.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <cmath>
#include <numbers>

namespace corvantia {
namespace {

namespace R = EmfRecordType;

constexpr ColorRef kRed = MakeColorRef(255, 0, 0);
constexpr ColorRef kGreen = MakeColorRef(0, 255, 0);
constexpr ColorRef kBlue = MakeColorRef(0, 0, 255);

/// Plays the metafile laid on a 1000 by 1000 extent and keeps the paths as playback left them.
struct Played {
    CVectorConversion conversion;
    // Tidying joins lines and gathers holes; it is off by default so that a test sees the paths as
    // played.
    explicit Played(const std::vector<std::uint8_t>& bytes, bool tidy = false)
    {
        conversion.PlayMetafile(bytes, {0, 1000, 0, 1000});
        if (tidy)
            conversion.TidyPlayedObjects();
    }
    const CVectorConversion::PathList& Paths() { return conversion.Paths(); }
    /// A point of a path back in design units.
    CPoint2D Design(const ContourPoint& point) const
    {
        const auto frame = conversion.Frame();
        return {point.position.x * frame.scale + frame.origin.x, point.position.y * frame.scale + frame.origin.y};
    }
};

std::vector<CPoint2D> Rect(double left, double top, double right, double bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

std::vector<CPoint2D> Star(CPoint2D centre, double outer, double inner)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i < 10; ++i) {
        // The ten points are 36 degrees apart and alternate between the two radii. With y growing
        // downwards, the minus before the cosine puts point 0 at the top, an outer tip.
        const double angle = std::numbers::pi * i / 5;
        const double r = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + r * std::sin(angle), centre.y - r * std::cos(angle)});
    }
    return points;
}

/// A frame round the whole drawing, so that playback maps logical units one to one onto the extent.
void Frame(EmfWriter& writer)
{
    writer.MoveTo({0, 0});
    writer.MoveTo({1000, 1000});
}

void SolidBrush(EmfWriter& writer, std::uint32_t handle, ColorRef color)
{
    writer.CreateBrush(handle, EmfStyle::BrushSolid, color);
    writer.Select(handle);
}

TEST(MetafilePlayback, EllipseGivesSixtyFivePointsInEitherArcDirection)
{
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        EmfWriter writer;
        Frame(writer);
        if (clockwise)
            writer.Record(R::SetArcDirection, {static_cast<std::int32_t>(kEmfClockwise)});
        // The right and bottom edges are exclusive: the ellipse reaches from 100 to 300 across and
        // 100 to 200 down, so its rightmost point is (300, 150), where the outline starts in both
        // directions.
        writer.Box(R::Ellipse, 100, 100, 301, 201);
        Played played(writer.Finish());
        ASSERT_EQ(played.Paths().size(), 1u);
        const ImportedPath& ellipse = *played.Paths()[0];
        EXPECT_TRUE(ellipse.IsFill());
        ASSERT_EQ(ellipse.points.size(), 65u);
        EXPECT_EQ(ellipse.points.front().kind, PointKind::Corner);
        EXPECT_EQ(ellipse.points.back().kind, PointKind::Corner);
        for (std::size_t i = 1; i + 1 < ellipse.points.size(); ++i)
            EXPECT_EQ(ellipse.points[i].kind, PointKind::Curve);
        EXPECT_EQ(ellipse.points.front().position, ellipse.points.back().position);
        EXPECT_NEAR(played.Design(ellipse.points.front()).x, 300.0, 0.05);
        EXPECT_NEAR(played.Design(ellipse.points.front()).y, 150.0, 0.05);
    }
}

TEST(MetafilePlayback, ArcsRunFromStartToEndInTheArcDirection)
{
    struct Case {
        bool clockwise;
        std::size_t points;
    };
    // A quarter from the right to the top counter-clockwise, in 16 steps; the three quarters the other way round,
    // whose negative sweep rounds down to 47 steps.
    for (const Case& c : {Case{false, 17}, Case{true, 48}}) {
        EmfWriter writer;
        Frame(writer);
        if (c.clockwise)
            writer.Record(R::SetArcDirection, {static_cast<std::int32_t>(kEmfClockwise)});
        writer.ArcRecord(R::Arc, 0, 0, 201, 201, {200, 100}, {100, 200});
        Played played(writer.Finish());
        ASSERT_EQ(played.Paths().size(), 1u);
        EXPECT_FALSE(played.Paths()[0]->IsFill());
        // There is one point more than there are steps: 17 for 16 and 48 for 47.
        EXPECT_EQ(played.Paths()[0]->points.size(), c.points);
    }
}

TEST(MetafilePlayback, HatchedBrushFillsInThePenColour)
{
    EmfWriter writer;
    Frame(writer);
    writer.CreatePen(1, EmfStyle::PenSolid, 1, kBlue);
    writer.Select(1);
    // The brush has a red of its own, which must not show in the result: the fill takes the pen's
    // blue instead.
    writer.CreateBrush(2, EmfStyle::BrushHatched, kRed, 3);
    writer.Select(2);
    writer.Box(R::Rectangle, 10, 10, 110, 60);
    Played played(writer.Finish());
    ASSERT_EQ(played.Paths().size(), 1u);
    const ImportedPath& rectangle = *played.Paths()[0];
    EXPECT_EQ(rectangle.fillColor, static_cast<int>(kBlue));
    EXPECT_EQ(rectangle.lineColor, static_cast<int>(kBlue));
    // The four corners and the point that closes them.
    EXPECT_EQ(rectangle.points.size(), 5u);
}

TEST(MetafilePlayback, PathFilledThenStrokedIsOneObjectWithBothColours)
{
    EmfWriter writer;
    Frame(writer);
    const auto triangle = std::vector<CPoint2D>{{100, 100}, {300, 100}, {200, 300}};
    writer.CreatePen(1, EmfStyle::PenNull, 0, kBlack);
    writer.Select(1);
    SolidBrush(writer, 2, kGreen);
    for (const std::uint32_t paint : {R::FillPath, R::StrokePath}) {
        // The second pass repeats the same outline with a red pen. Playback adds the line colour
        // to the path already filled instead of keeping a second one; the brush is still selected,
        // but StrokePath does not use it.
        if (paint == R::StrokePath) {
            writer.CreatePen(3, EmfStyle::PenSolid, 1, kRed);
            writer.Select(3);
        }
        writer.Record(R::BeginPath, {});
        writer.Poly(R::Polygon, triangle);
        writer.Record(R::CloseFigure, {});
        writer.Record(R::EndPath, {});
        writer.Record(paint, {0, 0, 0, 0});
    }
    Played played(writer.Finish());
    ASSERT_EQ(played.Paths().size(), 1u);
    EXPECT_EQ(played.Paths()[0]->fillColor, static_cast<int>(kGreen));
    EXPECT_EQ(played.Paths()[0]->lineColor, static_cast<int>(kRed));
}

TEST(MetafilePlayback, StripsClippedToAShapeComeBackAsTheShapeInTheLargestStripsColour)
{
    EmfWriter writer;
    Frame(writer);
    writer.Record(R::SaveDc, {});
    writer.Record(R::BeginPath, {});
    writer.Poly(R::Polygon, Star({500, 500}, 300, 120));
    writer.Record(R::EndPath, {});
    writer.Record(R::SelectClipPath, {static_cast<std::int32_t>(EmfRegionMode::And)});
    const ColorRef colours[] = {kRed, kGreen, kBlue};
    // The strips stack from 200 down to 800 and differ in height: green, at 300, is the largest
    // and gives the shape its colour.
    const double heights[] = {100, 300, 200};
    double top = 200;
    for (int i = 0; i < 3; ++i) {
        SolidBrush(writer, static_cast<std::uint32_t>(10 + i), colours[i]);
        writer.Poly(R::Polygon, Rect(200, top, 800, top + heights[i]));
        top += heights[i];
    }
    // The -1 returns to the state saved last, which drops the star clip; the next record, a Copy
    // without region data, clears the clip altogether.
    writer.Record(R::RestoreDc, {-1});
    writer.Record(R::ExtSelectClipRgn, {0, static_cast<std::int32_t>(EmfRegionMode::Copy)});
    Played played(writer.Finish());
    ASSERT_EQ(played.Paths().size(), 1u);
    const ImportedPath& star = *played.Paths()[0];
    EXPECT_TRUE(star.IsFill());
    EXPECT_EQ(star.fillColor, static_cast<int>(kGreen));
    // Ten points are the star's own corners: the shape comes from the clip path, not from the
    // strips' edges, and has no repeated closing point.
    EXPECT_EQ(star.points.size(), 10u);
}

TEST(MetafilePlayback, StripsClippedToARectangleStayStripsAndThoseOutsideGo)
{
    EmfWriter writer;
    Frame(writer);
    writer.Record(R::BeginPath, {});
    writer.Box(R::Rectangle, 300, 300, 700, 700);
    writer.Record(R::EndPath, {});
    writer.Record(R::SelectClipPath, {static_cast<std::int32_t>(EmfRegionMode::And)});
    SolidBrush(writer, 1, kRed);
    writer.Poly(R::Polygon, Rect(200, 350, 800, 450)); // across the rectangle
    writer.Poly(R::Polygon, Rect(200, 800, 800, 900)); // wholly below it
    writer.Poly(R::Polygon, Rect(200, 500, 800, 600)); // across it again
    // A line is cut where it leaves the clip rectangle.
    writer.MoveTo({100, 400});
    writer.LineTo({900, 400});
    Played played(writer.Finish());
    // Two strips and the line; the strip from 800 to 900 lies below the clip's edge at 700 and is
    // gone.
    ASSERT_EQ(played.Paths().size(), 3u);
    EXPECT_NEAR(played.Design(played.Paths()[0]->points[0]).y, 350.0, 0.05);
    EXPECT_NEAR(played.Design(played.Paths()[1]->points[0]).y, 500.0, 0.05);
    // Cut to the clip box, which lies a playback unit outside the rectangle.
    const ImportedPath& line = *played.Paths()[2];
    ASSERT_EQ(line.points.size(), 2u);
    // The tolerance of 5.1 design units allows for the wider clip box at either end, and the
    // length check keeps both together below 410, where an exact cut gives 400.
    EXPECT_NEAR(played.Design(line.points[0]).x, 300.0, 5.1);
    EXPECT_NEAR(played.Design(line.points[1]).x, 700.0, 5.1);
    EXPECT_LT(played.Design(line.points[1]).x - played.Design(line.points[0]).x, 410.0);
}

TEST(MetafilePlayback, LinesThatContinueEachOtherJoin)
{
    EmfWriter writer;
    Frame(writer);
    writer.MoveTo({100, 100});
    writer.LineTo({200, 100});
    writer.LineTo({200, 200});
    Played played(writer.Finish(), true);
    ASSERT_EQ(played.Paths().size(), 1u);
    EXPECT_EQ(played.Paths()[0]->points.size(), 3u);
}

TEST(MetafilePlayback, UnfilledShapesInsideAnUnfilledShapeBecomeItsHoles)
{
    EmfWriter writer;
    Frame(writer);
    // Without a brush the polygons are bare outlines, a case in which tidying looks for holes.
    writer.Select(kEmfStockObject | EmfStock::NullBrush);
    writer.Poly(R::Polygon, Rect(100, 100, 900, 900));
    writer.Poly(R::Polygon, Rect(200, 200, 300, 300));
    writer.Poly(R::Polygon, Rect(950, 950, 990, 990));
    Played played(writer.Finish(), true);
    ASSERT_EQ(played.Paths().size(), 2u);
    const ImportedPath& outer = *played.Paths()[0];
    const auto starts = std::count_if(outer.points.begin(), outer.points.end(),
        [](const ContourPoint& p) { return p.kind == PointKind::OutlineStart; });
    // One start belongs to the outer outline and one to the hole taken into it.
    EXPECT_EQ(starts, 2);
}

TEST(MetafilePlayback, BezierRecordsMarkTheirControlPoints)
{
    EmfWriter writer;
    Frame(writer);
    writer.Poly(R::PolyBezier, std::vector<CPoint2D>{{0, 0}, {10, 50}, {90, 50}, {100, 0}});
    // PolyBezierTo has no start point of its own and goes on from the current position, so the
    // move supplies the first of its four points.
    writer.MoveTo({100, 0});
    writer.Poly(R::PolyBezierTo, std::vector<CPoint2D>{{110, 50}, {190, 50}, {200, 0}});
    Played played(writer.Finish());
    ASSERT_EQ(played.Paths().size(), 2u);
    const std::vector<short> expected{2, 46, 46, 2};
    for (const auto& path : played.Paths()) {
        std::vector<short> kinds;
        for (const ContourPoint& p : path->points)
            kinds.push_back(p.kind);
        EXPECT_EQ(kinds, expected);
    }
}

TEST(MetafilePlayback, WorldTransformAndMetricMappingPlaceThePoints)
{
    // 0.1 mm with y up: a point 10 mm right and 10 mm up of the origin, then moved by the world transformation.
    EmfWriter writer(EmfMapMode::LoMetric);
    writer.SetWorldTransform(1, 0, 0, 1, 100, 0);
    writer.Poly(R::Polyline, std::vector<CPoint2D>{{0, 0}, {100, 100}});
    writer.MoveTo({0, 0});
    writer.MoveTo({200, 100});
    CVectorConversion conversion;
    // The frame is 20 mm by 10 mm; laid on 200 by 100 design units each unit is 0.1 mm.
    conversion.PlayMetafile(writer.Finish(), {0, 200, 0, 100});
    ASSERT_EQ(conversion.Paths().size(), 1u);
    const auto& points = conversion.Paths()[0]->points;
    const auto frame = conversion.Frame();
    const auto design = [&](const CPoint2D& p) {
        return CPoint2D{p.x * frame.scale + frame.origin.x, p.y * frame.scale + frame.origin.y};
    };
    // The shift moves the line from (0, 0)-(100, 100) to (100, 0)-(200, 100). Logical y points up
    // and design y down, so y 0 lands at 100 and y 100 at 0.
    EXPECT_NEAR(design(points[0].position).x, 100.0, 1.5);
    EXPECT_NEAR(design(points[0].position).y, 100.0, 1.5);
    EXPECT_NEAR(design(points[1].position).x, 200.0, 1.5);
    EXPECT_NEAR(design(points[1].position).y, 0.0, 1.5);
}

Picture Checkerboard()
{
    Picture picture(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.SetPixel(x, y, (x + y) % 2 ? 0xffff0000u : 0xff0000ffu);
    return picture;
}

TEST(MetafilePlayback, MetafileOfABitmapAloneBecomesABitmapPicture)
{
    EmfWriter writer;
    writer.StretchPicture(Checkerboard(), 0, 0, 400, 400);
    const std::vector<std::uint8_t> bytes = writer.Finish();
    // A stretched bitmap does not count as a vector record, so this drawing has none.
    EXPECT_EQ(CountVectorRecords(bytes), 0);

    CImage picture;
    picture.SetMetafile(bytes);
    ASSERT_TRUE(picture.HasImage());
    EXPECT_FALSE(picture.IsVectorImage());
    const Picture shown = *picture.GetDisplayPicture();
    EXPECT_EQ(shown.Pixel(10, 10), 0xff0000ffu);
    // Each of the four cells across is a quarter of the width; ten pixels past the first quarter
    // lies in the second cell, which is red.
    EXPECT_EQ(shown.Pixel(shown.Width() / 4 + 10, 10), 0xffff0000u);

    CVectorDesign target;
    EXPECT_EQ(ImportMetafilePicture(picture, target, CPrjDefaults()), PictureImport::BitmapPicture);
    ASSERT_NE(picture.GetBitmap(), nullptr);
    EXPECT_EQ(picture.GetBitmap()->Width(), shown.Width());
    EXPECT_EQ(target.GetChildCount(), 0);
}

TEST(MetafilePlayback, VectorPictureBecomesVectorObjectsWhereThePictureLies)
{
    EmfWriter writer;
    SolidBrush(writer, 1, kRed);
    writer.Poly(R::Polygon, Rect(0, 0, 400, 200));
    writer.Record(R::BeginPath, {});
    writer.Box(R::Ellipse, 100, 50, 300, 150);
    writer.Record(R::EndPath, {});
    writer.Record(R::StrokePath, {0, 0, 0, 0});
    const std::vector<std::uint8_t> bytes = writer.Finish();
    EXPECT_EQ(CountVectorRecords(bytes), 2);

    CImage picture;
    picture.SetMetafile(bytes);
    EXPECT_TRUE(picture.IsVectorImage());
    CRect2D bounds;
    ASSERT_TRUE(picture.GetBoundRect(bounds));
    CVectorDesign target;
    ASSERT_EQ(ImportMetafilePicture(picture, target, CPrjDefaults()), PictureImport::Objects);
    ASSERT_EQ(target.GetChildCount(), 2);
    CRect2D fill;
    target.GetChild(0)->GetBoundingRect(fill, 0);
    // There is no Frame here, so the red rectangle is as large as the drawing and must fill the
    // picture's bounds. Minimum and maximum make the check independent of which side is called
    // left.
    EXPECT_NEAR(fill.left, std::min(bounds.left, bounds.right), 3.0);
    EXPECT_NEAR(fill.right, std::max(bounds.left, bounds.right), 3.0);
    EXPECT_NEAR(std::abs(fill.top - fill.bottom), std::abs(bounds.top - bounds.bottom), 6.0);
}

TEST(MetafilePlayback, DamagedRecordsEndPlaybackQuietly)
{
    EmfWriter writer;
    Frame(writer);
    writer.Poly(R::Polygon, Rect(0, 0, 10, 10));
    std::vector<std::uint8_t> bytes = writer.Finish();
    // The polygon's point count now claims far more points than the record holds.
    const std::size_t count = kEmfHeaderBytes + 2 * 16 + 8 + 16;
    // This is the highest byte of the count, which is stored low byte first, so the count becomes
    // more than two thousand million. The offset passes the header, the two 16-byte moves of
    // Frame, and then the polygon's type, size and bounds.
    bytes[count + 3] = 0x7f;
    Played played(bytes);
    EXPECT_TRUE(played.Paths().empty());
    // One byte short of a header, the call itself reports failure.
    bytes.resize(kEmfHeaderBytes - 1);
    EXPECT_FALSE(CVectorConversion().PlayMetafile(bytes, {0, 10, 0, 10}));
}

/// A Windows metafile: a red rectangle with a green ellipse inside, on a window of 1000 by 500 units; with a
/// placeable header that makes 1000 units an inch.
std::vector<std::uint8_t> WindowsMetafile(bool placeable)
{
    std::vector<std::uint8_t> records;
    const auto word = [&records](int v) {
        records.push_back(static_cast<std::uint8_t>(v));
        records.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto record = [&](int function, std::initializer_list<int> params) {
        // A record opens with three words, its size in words as two of them and then its function;
        // the size counts these too, so a record with two parameters says 5.
        const int words = 3 + static_cast<int>(params.size());
        word(words);
        word(0);
        word(function);
        for (const int p : params)
            word(p);
    };
    record(0x020B, {0, 0});
    // Parameters go in reverse, y before x: this window is 1000 wide and 500 high, and the
    // rectangle below is given as bottom, right, top, left.
    record(0x020C, {500, 1000});
    record(0x02FC, {0, 0x00ff, 0, 0});
    record(0x012D, {0});
    record(0x041B, {500, 1000, 0, 0});
    record(0x02FC, {0, 0xff00, 0, 0});
    record(0x012D, {1});
    record(0x0418, {400, 800, 100, 200});
    record(0, {});
    std::vector<std::uint8_t> file;
    const auto put = [&file](int v) {
        file.push_back(static_cast<std::uint8_t>(v));
        file.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    if (placeable) {
        // These eleven words go in front of the ordinary header and are not counted in its size.
        for (const int v : {0xCDD7, 0x9AC6, 0, 0, 0, 1000, 500, 1000, 0, 0, 0})
            put(v);
    }
    // The size is given in words: nine for the header and 49 for the records make 58.
    const int words = 9 + static_cast<int>(records.size() / 2);
    for (const int v : {1, 9, 0x300, words, 0, 2, 6, 0, 0})
        put(v);
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

TEST(MetafilePlayback, WindowsMetafilePlaysAsItsEnhancedForm)
{
    const testing::TempFolder folder;
    for (const bool placeable : {true, false}) {
        SCOPED_TRACE(placeable);
        const auto path = folder / (placeable ? "placeable.wmf" : "plain.wmf");
        const std::vector<std::uint8_t> bytes = WindowsMetafile(placeable);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        CImage picture;
        ASSERT_TRUE(picture.LoadImageFile(&path, nullptr, true));
        EXPECT_TRUE(picture.IsVectorImage());
        EXPECT_EQ(CountVectorRecords(picture.GetMetafile()), 2);
        const Picture& shown = *picture.GetDisplayPicture();
        EXPECT_EQ(shown.Pixel(shown.Width() / 2, shown.Height() / 2), ArgbOf(kGreen));
        // The ellipse begins a fifth of the way in, so three pixels from the left edge the
        // rectangle still shows.
        EXPECT_EQ(shown.Pixel(3, shown.Height() / 2), ArgbOf(kRed));
        if (placeable) {
            int width = 0, height = 0;
            picture.GetImageSize(width, height, CImage::DesignUnitsPerCm, nullptr, false);
            // 1000 by 500 units at 1000 an inch are 25.4 by 12.7 mm, which is 254 by 127 in design
            // units of a tenth of a millimetre. Without the placeable header the file states no
            // such physical size, so it is not checked.
            EXPECT_NEAR(width, 254, 2);
            EXPECT_NEAR(height, 127, 2);
        }
    }
}

} // namespace
} // namespace corvantia
