/*
 * Feeds short Illustrator files, built as strings, to ReadIllustratorFile() and checks the forms
 * its result can take: paths left in the context, finished objects and a metafile. Artwork() wraps
 * a body of path operators in the header and setup section that the reader looks for. ReadPaths
 * serves checks on raw paths in points, and ReadObjects checks on objects in design units, centred
 * on the bounding box. The last test takes the same kind of text from disk through CImage.
 */
#include "artwork/vector/IllustratorImport.h"
#include "artwork/metafile/EmfPlayer.h"
#include "artwork/picture/Image.h"
#include "artwork/picture/MetafileRaster.h"
#include "artwork/vector/VectorConversion.h"
#include "geometry/points/PointKinds.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorObject.h"
#include "styles/PrjDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace corvantia {
namespace {

// Design units per point: an inch is 254 units or 72 points, so a point is about 3.53 units.
constexpr double kPoint = 254.0 / 72.0;

std::string Artwork(const std::string& body, const std::string& creator = "Adobe Illustrator(R) 8.0")
{
    // The closing %%EOF follows the body directly, so a body has to end with its own line break.
    // The bounding box of 200 by 100 puts the centre at (100, 50).
    return "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: " + creator
        + "\r\n%%BoundingBox: 0 0 200 100\r\n%%EndComments\r\n%%BeginSetup\r\n%%EndSetup\r\n" + body + "%%EOF\r\n";
}

std::span<const std::uint8_t> Bytes(const std::string& text)
{
    // Only a view, so the string must live until the read is over. A temporary passed to ReadPaths
    // or ReadObjects does.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// Reads the artwork and keeps the paths as the reader leaves them, in points.
struct ReadPaths {
    CVectorConversion context;
    int result = 0;
    explicit ReadPaths(const std::string& text, IllustratorReadOptions options = {})
    {
        // With both output pointers null the paths stay in the context, which is why it is a
        // member and not a local.
        result = ReadIllustratorFile(context, Bytes(text), options, nullptr, nullptr);
    }
    const CVectorConversion::PathList& Paths() { return context.Paths(); }
};

// Takes the options by value so that it can put in its own defaults. The result code is dropped,
// and callers judge by the objects alone.
std::vector<std::unique_ptr<COutlines>> ReadObjects(const std::string& text, IllustratorReadOptions options = {})
{
    static const CPrjDefaults defaults;
    options.defaults = &defaults;
    CVectorConversion context;
    std::vector<std::unique_ptr<COutlines>> objects;
    ReadIllustratorFile(context, Bytes(text), options, &objects, nullptr);
    return objects;
}

int Contours(const ImportedPath& path)
{
    return static_cast<int>(std::count_if(path.points.begin(), path.points.end(),
        [](const ContourPoint& p) { return p.kind == PointKind::OutlineStart; }));
}

// Ends without a paint operator, which each test adds to fill or stroke the path. It spans 90 by
// 80 points.
const std::string kSquare = "10 10 m\r\n100 10 L\r\n100 90 L\r\n10 90 L\r\n";

TEST(IllustratorImport, PathsTakeTheirPaintAndAreCentredOnTheBoundingBox)
{
    const auto objects
        = ReadObjects(Artwork("0 0 0 1 k\r\n" + kSquare + "f\r\n1 0 0 0 K\r\n2 w\r\n20 20 m\r\n180 80 L\r\nS\r\n"));
    ASSERT_EQ(objects.size(), 2u);
    auto* line = dynamic_cast<CVectorObject*>(objects[1].get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetLineColor(), static_cast<int>(MakeColorRef(0, 255, 255)));
    EXPECT_NEAR(line->GetLineWidth(), 2 * kPoint, 1e-9);
    CRect2D bounds;
    // The bounds are kept in whole units.
    line->GetBoundingRect(bounds, 0);
    // The line starts 80 points left of the centre, at about -282 units, and its top end lies 30
    // points above it, at about 106.
    EXPECT_NEAR(std::min(bounds.left, bounds.right), (20 - 100) * kPoint, 1.0);
    EXPECT_NEAR(std::max(bounds.left, bounds.right), (180 - 100) * kPoint, 1.0);
    EXPECT_NEAR(std::max(bounds.top, bounds.bottom), (80 - 50) * kPoint, 1.0);
}

TEST(IllustratorImport, FillRuleFollowsXR)
{
    struct Case {
        std::string rule;
        int expected;
    };
    // Without an XR the rule has the same value as after 1 XR.
    for (const Case& c : {Case{"", 1}, Case{"0 XR\r\n", 0}, Case{"1 XR\r\n", 1}}) {
        SCOPED_TRACE(c.rule);
        ReadPaths read(Artwork(c.rule + kSquare + "f\r\n"));
        ASSERT_EQ(read.Paths().size(), 1u);
        EXPECT_EQ(read.Paths()[0]->fillRule, c.expected);
    }
}

TEST(IllustratorImport, CompoundPathIsOneObjectOfAllItsContours)
{
    std::string body = "*u\r\n";
    for (int i = 0; i < 3; ++i) {
        // The squares span x 10 to 50, 70 to 110 and 130 to 170. They do not touch and each has
        // its own f, so it is the *u and *U around them that make them one object.
        const std::string x = std::to_string(10 + 60 * i);
        const std::string x2 = std::to_string(50 + 60 * i);
        body += x + " 10 m\r\n" + x2 + " 10 L\r\n" + x2 + " 50 L\r\n" + x + " 50 L\r\nf\r\n";
    }
    body += "*U\r\n";
    ReadPaths read(Artwork(body));
    ASSERT_EQ(read.Paths().size(), 1u);
    EXPECT_TRUE(read.Paths()[0]->IsFill());
    EXPECT_EQ(Contours(*read.Paths()[0]), 3);
}

TEST(IllustratorImport, FillThenStrokeOfOnePathIsOneObjectWithBothColours)
{
    // The same points are painted twice, first with f and then with s. The second painting adds
    // its line colour to the first path and makes no path of its own.
    ReadPaths read(Artwork("0 1 0 0 k\r\n" + kSquare + "f\r\n0 0 1 0 K\r\n" + kSquare + "s\r\n"));
    ASSERT_EQ(read.Paths().size(), 1u);
    EXPECT_EQ(read.Paths()[0]->fillColor, static_cast<int>(MakeColorRef(255, 0, 255)));
    EXPECT_EQ(read.Paths()[0]->lineColor, static_cast<int>(MakeColorRef(255, 255, 0)));
}

TEST(IllustratorImport, GradientFillsInTheAverageOfItsStops)
{
    // Written out in full because the gradient has to be defined inside the setup section, which
    // Artwork() leaves empty.
    const std::string text = "%!PS-Adobe-3.0\r\n%%BoundingBox: 0 0 200 100\r\n%%BeginSetup\r\n(Ramp) 0 2 Bd\r\n"
                             "[\r\n1 0 0 0 1 50 100 %_Bs\r\n0 0 1 0 1 50 0 %_Bs\r\nBD\r\n%%EndSetup\r\n"
        + kSquare + "Bb\r\n2 (Ramp) 0 0 0 1 0 0 1 0 0 Bg\r\n0 BB\r\n%%EOF\r\n";
    ReadPaths read(text);
    // Red and blue are each 0 in one stop and 255 in the other, and their mean of 127.5 is cut to
    // 127; green is 255 in both.
    ASSERT_EQ(read.Paths().size(), 1u);
    // Cyan (0, 255, 255) and yellow (255, 255, 0), channel by channel.
    EXPECT_EQ(read.Paths()[0]->fillColor, static_cast<int>(MakeColorRef(127, 255, 127)));
    EXPECT_EQ(read.Paths()[0]->lineColor, ImportedPath::kNoColor);
}

TEST(IllustratorImport, RecordsSitOnThePathBeforeThemAndAColumnsPiecesShareOne)
{
    std::string body;
    for (int i = 0; i < 3; ++i)
        body += kSquare + "f\r\n";
    // A column written as three paths: its record's last byte says so.
    body += "/CorvantiaData (00000001040000271000000003) XT\r\n" + kSquare + "f\r\n"
        + "/CorvantiaExit (0000000112) XT\r\n";
    // The record stands after the three squares, and its closing 03 hands it back to all of them.
    // The fourth square comes later and takes the exit record alone.
    ReadPaths read(Artwork(body), {false, false, true});
    ASSERT_EQ(read.Paths().size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read.Paths()[static_cast<std::size_t>(i)]->record, "00000001040000271000000003");
    EXPECT_EQ(read.Paths()[3]->record, "0000000112");
}

TEST(IllustratorImport, OnlyTheSetupAndWhatFollowsItAreRead)
{
    // The same operators as elsewhere, but with no setup section before them.
    const std::string bare = "%!PS-Adobe-3.0\r\n%%BoundingBox: 0 0 200 100\r\n" + kSquare + "f\r\n%%EOF\r\n";
    EXPECT_TRUE(ReadPaths(bare).Paths().empty());
    // A line of 300 bytes or more is not read either.
    EXPECT_TRUE(ReadPaths(Artwork("10 10 m " + std::string(300, ' ') + " 100 10 L 100 90 L f\r\n")).Paths().empty());
}

TEST(IllustratorImport, EpsOfAnotherCreatorIsNotRead)
{
    IllustratorReadOptions options;
    // The creator matters once eps is set: the same body gives a path under the Illustrator name
    // and nothing under the other.
    options.eps = true;
    ReadPaths other(Artwork(kSquare + "f\r\n", "Some Drawing Program"), options);
    EXPECT_EQ(other.result, kIllustratorNotRead);
    EXPECT_TRUE(other.Paths().empty());
    ReadPaths ours(Artwork(kSquare + "f\r\n"), options);
    EXPECT_EQ(ours.result, kIllustratorRead);
    EXPECT_EQ(ours.Paths().size(), 1u);
}

TEST(IllustratorImport, StringThatRunsPastTheEndFailsTheRead)
{
    // The bracket is never closed, so the %%EOF and the digits after it run on as part of the
    // string. The complete square in front of it is lost too.
    ReadPaths read(Artwork(kSquare + "f\r\n/CorvantiaData (0000") + "\r\n0000");
    EXPECT_EQ(read.result, kIllustratorNotRead);
    EXPECT_TRUE(read.Paths().empty());
}

TEST(IllustratorImport, MetafileModeDrawsThePaintedPaths)
{
    IllustratorReadOptions options;
    options.metafileMode = true;
    CVectorConversion context;
    std::vector<std::uint8_t> metafile;
    const std::string text = Artwork("0 0 0 1 k\r\n" + kSquare + "f\r\n1 0 0 0 K\r\n20 20 m\r\n180 80 L\r\nS\r\n");
    ASSERT_EQ(ReadIllustratorFile(context, Bytes(text), options, nullptr, &metafile), kIllustratorRead);
    // One record for each painted path: the filled square and the stroked line.
    EXPECT_EQ(CountVectorRecords(metafile), 2);
    const MetafileRaster raster = RenderMetafile(metafile);
    ASSERT_FALSE(raster.picture.IsEmpty());
    // The square of 90 by 80 points and the line reach from x 10 to 180: 170 points wide.
    EXPECT_NEAR(raster.picture.Width() * 254.0 / raster.dpiX, 170 * kPoint, 4.0);
    const Picture& p = raster.picture;
    // The square's corner at (10, 10) is the lower left of the drawing, so a pixel 5 in from both
    // edges falls inside it and is opaque black.
    EXPECT_EQ(p.Pixel(5, p.Height() - 5), 0xff000000u);
}

TEST(IllustratorImport, IllustratorFileLoadsAsAVectorPictureWithItsArtwork)
{
    const testing::TempFolder folder;
    const auto path = folder / "art.ai";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(path, std::ios::binary) << Artwork("0 0 0 1 k\r\n" + kSquare + "f\r\n");
    CImage picture;
    ASSERT_TRUE(picture.LoadImageFile(&path, nullptr, true));
    EXPECT_TRUE(picture.IsVectorImage());
    int width = 0, height = 0;
    picture.GetImageSize(width, height, CImage::DesignUnitsPerCm, nullptr, false);
    // The size is that of the square, about 318 by 282 units, and not that of the 200 by 100 point
    // bounding box.
    EXPECT_NEAR(width, 90 * kPoint, 2.0);
    EXPECT_NEAR(height, 80 * kPoint, 2.0);
    picture.BuildVectorList();
    ASSERT_NE(picture.GetVectorList(), nullptr);
    EXPECT_EQ(picture.GetVectorList()->GetChildCount(), 1);
}

} // namespace
} // namespace corvantia
