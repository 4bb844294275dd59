/*
 * Builds small PDF files in memory and checks what the reader makes of them. The content tests
 * wrap a string of drawing operators in a one-page document and look at the resulting paths, while
 * the structure tests alter the objects, the trailer or the cross-reference data around a simple
 * rectangle. In those, one path generally means that the page contents were found and none that
 * they were not. The last two tests go in through ReadIllustratorFile, once for objects and once
 * for a metafile.
 */
#include "artwork/vector/PdfReader.h"
#include "archive/compression/CompressData.h"
#include "artwork/picture/MetafileRaster.h"
#include "artwork/vector/IllustratorImport.h"
#include "geometry/points/PointKinds.h"
#include "objects/core/Outlines.h"
#include "platform/graphics/ColorRef.h"
#include "support/Environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace corvantia {
namespace {

// Design units per PDF point: a point is 1/72 inch and an inch has 254 tenths of a millimetre. A
// length of 100 points therefore becomes about 352.78 units.
constexpr double kPoint = 254.0 / 72.0;

// The span looks into the string's own storage without copying, so the string must live as long as
// the span is used.
std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Wraps data as a stream object whose length is counted from the data, leaving out the line break
// before endstream. The extra text goes inside the dictionary right behind the number, so it has
// to begin with a space.
std::string Stream(const std::string& data, const std::string& extra = "")
{
    return "<< /Length " + std::to_string(data.size()) + extra + " >>\nstream\n" + data + "\nendstream";
}

/// A document of numbered objects with a cross-reference table that finds them.
struct PdfDocument {
    // Object numbers start at 1, so objects[i] is written as object i + 1 and the page contents,
    // object 4, sit at index 3.
    std::vector<std::string> objects;

    /// The usual three objects before the contents: catalog, page tree, one page whose contents are object 4.
    static PdfDocument OnePage(const std::string& contents)
    {
        PdfDocument document;
        document.objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>", Stream(contents)};
        return document;
    }

    // Writes the objects in order and notes where each one starts, then lists those offsets in the
    // table. The trailer text is placed inside the trailer dictionary after the size and needs a
    // leading space. Without withSize the reader has to work out the number of objects itself.
    std::string Build(const std::string& trailer = "", bool withSize = true) const
    {
        std::string out = "%PDF-1.4\n";
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // The offset is taken before the object is appended, so it points at the object's
            // number.
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const std::size_t xref = out.size();
        // The count is one higher than the number of objects because entry 0, the head of the free
        // list, is listed too.
        out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f\r\n";
        for (const std::size_t offset : offsets) {
            char entry[32];
            // A table entry has a fixed length of 20 bytes: ten digits, a space, five digits, a
            // space, the letter and a two-byte line end. With the closing zero that fits the
            // buffer.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offset);
            out += entry;
        }
        out += "trailer\n<< /Root 1 0 R " + (withSize ? "/Size " + std::to_string(objects.size() + 1) : "") + trailer
            + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }
};

struct ReadPdf {
    CVectorConversion::PathList paths;
    int result = 0;
    // Reading finishes inside the constructor, so a temporary string may be passed in; paths and
    // result do not depend on it afterwards.
    explicit ReadPdf(const std::string& file) { result = ReadPdfArtwork(Bytes(file), nullptr, paths); }
};

ReadPdf Page(const std::string& contents)
{
    return ReadPdf(PdfDocument::OnePage(contents).Build());
}

TEST(PdfContent, StrokedPathIsOneLineOfItsPointsInDesignUnits)
{
    const ReadPdf read = Page("0 0 m 100 0 l 100 100 l h S");
    ASSERT_EQ(read.paths.size(), 1u);
    const ImportedPath& line = *read.paths[0];
    EXPECT_FALSE(line.IsFill());
    // Three points are drawn, and the closing operator adds the first one again as the fourth.
    ASSERT_EQ(line.points.size(), 4u);
    // Positions are compared relative to the first point, because the reader shifts the drawing to
    // centre it.
    const CPoint2D origin = line.points[0].position;
    const CPoint2D expected[] = {{0, 0}, {100, 0}, {100, 100}, {0, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(line.points[i].position.x - origin.x, expected[i].x * kPoint, 1e-9);
        EXPECT_NEAR(line.points[i].position.y - origin.y, expected[i].y * kPoint, 1e-9);
    }
    // Centred on the origin: the square's corners lie half its size out.
    EXPECT_NEAR(origin.x, -176.0, 0.5);
}

TEST(PdfContent, RectangleFillsWithItsCornersAndClosingPoint)
{
    const ReadPdf read = Page("10 10 50 50 re f");
    ASSERT_EQ(read.paths.size(), 1u);
    const ImportedPath& fill = *read.paths[0];
    EXPECT_TRUE(fill.IsFill());
    EXPECT_EQ(fill.fillRule, 0);
    ASSERT_EQ(fill.points.size(), 5u);
    EXPECT_EQ(fill.points.front().kind, PointKind::OutlineStart);
    EXPECT_EQ(fill.points.front().position, fill.points.back().position);
}

TEST(PdfContent, ColourOperatorsGiveTheirColours)
{
    struct Case {
        std::string operators;
        ColorRef color;
    };
    // A grey of 0.5 gives 127.5, rounded up to 128, and 0.2 gives 51. In the last case the grey is
    // set after the pattern space was chosen, and naming a pattern must not disturb it.
    for (const Case& c : {Case{"0.5 g", MakeColorRef(128, 128, 128)}, Case{"0 0 0 1 k", MakeColorRef(0, 0, 0)},
             Case{"1 0 0 rg", MakeColorRef(255, 0, 0)}, Case{"/DeviceCMYK cs 0 1 1 0 sc", MakeColorRef(255, 0, 0)},
             Case{"/Pattern cs 0.2 g /P1 scn", MakeColorRef(51, 51, 51)}}) {
        SCOPED_TRACE(c.operators);
        const ReadPdf read = Page(c.operators + " 0 0 10 10 re f");
        ASSERT_EQ(read.paths.size(), 1u);
        EXPECT_EQ(read.paths[0]->fillColor, static_cast<int>(c.color));
    }
}

// The C library's number parsing follows the locale, and with a decimal comma it would stop at the
// point and read 10.5 as 10. Both a coordinate and a colour with a fraction are tried. Where the
// locale is not installed the test is skipped, as it would prove nothing.
TEST(PdfContent, NumbersWithAFractionReadTheSameUnderACommaDecimalLocale)
{
    const testing::ScopedLocale locale(testing::kCommaDecimalLocale);
    if (!locale.Active())
        GTEST_SKIP() << testing::kCommaDecimalLocale << " is not installed";
    const ReadPdf read = Page("0.5 G 0 0 m 10.5 0 l S");
    ASSERT_EQ(read.paths.size(), 1u);
    const ImportedPath& line = *read.paths[0];
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_NEAR(line.points[1].position.x - line.points[0].position.x, 10.5 * kPoint, 1e-9);
    EXPECT_EQ(line.lineColor, static_cast<int>(MakeColorRef(128, 128, 128)));
}

TEST(PdfContent, TransformationChangesOnlyThePathsInsideItsState)
{
    const ReadPdf read = Page("q 2 0 0 2 0 0 cm 0 0 10 10 re f Q 0 0 10 10 re f");
    ASSERT_EQ(read.paths.size(), 2u);
    // A rectangle is drawn along x first, so its first two points span its width.
    const auto width = [](const ImportedPath& path) { return path.points[1].position.x - path.points[0].position.x; };
    // The scale of 2 applies between q and Q, making the first rectangle 20 points wide; the
    // second is back at 10.
    EXPECT_NEAR(width(*read.paths[0]), 20 * kPoint, 1e-9);
    EXPECT_NEAR(width(*read.paths[1]), 10 * kPoint, 1e-9);
}

TEST(PdfContent, LayersCountTheirMarkedContent)
{
    const ReadPdf read = Page("0 0 5 5 re f /Layer /L1 BDC 0 0 5 5 re f EMC /Layer /L2 BDC 0 0 5 5 re f EMC");
    ASSERT_EQ(read.paths.size(), 3u);
    // Content ahead of the first layer has group 0, and each layer begun after it takes the next
    // number.
    EXPECT_EQ(read.paths[0]->group, 0);
    EXPECT_EQ(read.paths[1]->group, 1);
    EXPECT_EQ(read.paths[2]->group, 2);
}

// The operator B gives a fill without a line colour followed by a separate line. The operator b,
// which also closes the path, gives one object that carries the line colour itself.
TEST(PdfContent, FillAndStrokeAsTwoPaintingsOrOne)
{
    const ReadPdf two = Page("0 0 m 10 0 l 10 10 l B");
    ASSERT_EQ(two.paths.size(), 2u);
    EXPECT_TRUE(two.paths[0]->IsFill());
    EXPECT_EQ(two.paths[0]->lineColor, ImportedPath::kNoColor);
    EXPECT_FALSE(two.paths[1]->IsFill());
    const ReadPdf one = Page("1 0 0 RG 0 0 m 10 0 l 10 10 l b");
    ASSERT_EQ(one.paths.size(), 1u);
    EXPECT_EQ(one.paths[0]->lineColor, static_cast<int>(MakeColorRef(255, 0, 0)));
}

TEST(PdfContent, PaintingAnEmptyPathStillMakesAnObject)
{
    const ReadPdf read = Page("f");
    ASSERT_EQ(read.paths.size(), 1u);
    EXPECT_TRUE(read.paths[0]->points.empty());
}

TEST(PdfStructure, StartxrefMustLieInTheLastHundredBytes)
{
    // The added 120 line breaks leave the offsets valid but push startxref out of the range that
    // is searched, so the result is 0 and no path is made.
    const std::string file = PdfDocument::OnePage("0 0 10 10 re f").Build() + std::string(120, '\n');
    const ReadPdf read(file);
    EXPECT_EQ(read.result, 0);
    EXPECT_TRUE(read.paths.empty());
}

TEST(PdfStructure, NewestSectionWinsOverTheOneItsPrevNames)
{
    const std::string first = PdfDocument::OnePage("0 0 10 10 re f").Build();
    // The keyword and its line break take 10 characters, and the conversion stops at the first
    // character after the digits.
    const std::size_t previous = std::stoul(first.substr(first.rfind("startxref") + 10));
    // An update replaces the contents with a wider rectangle.
    std::string file = first;
    // Offsets count from the start of the file, so appending leaves those of the first section
    // correct.
    const std::size_t offset = file.size();
    file += "4 0 obj\n" + Stream("0 0 40 10 re f") + "\nendobj\n";
    const std::size_t xref = file.size();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offset);
    // The new section lists object 4 alone. The catalog, the page tree and the page must still be
    // found through the older section, while the contents must come from here: a width of 40 and
    // not 10.
    file += "xref\n4 1\n" + std::string(entry) + "trailer\n<< /Root 1 0 R /Size 5 /Prev " + std::to_string(previous)
        + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    const ReadPdf read(file);
    ASSERT_EQ(read.paths.size(), 1u);
    EXPECT_NEAR(read.paths[0]->points[1].position.x - read.paths[0]->points[0].position.x, 40 * kPoint, 1e-9);
}

TEST(PdfStructure, PrevThatLeadsBackEnds)
{
    std::string file = PdfDocument::OnePage("0 0 10 10 re f").Build();
    const std::size_t xref = std::stoul(file.substr(file.rfind("startxref") + 10));
    // The section names itself as its predecessor. The trailer stands behind the objects and the
    // table, so lengthening it moves none of the offsets, and the reader must stop after one
    // visit.
    file.replace(file.find("/Size 5"), 7, "/Size 5 /Prev " + std::to_string(xref));
    const ReadPdf read(file);
    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(read.paths.size(), 1u);
}

TEST(PdfStructure, TrailerWithoutSizeHoldsTheHighestObject)
{
    PdfDocument document = PdfDocument::OnePage("");
    // Objects 5 to 39 are mere fillers. The page contents become an array pointing to object 40,
    // which is found only if the table reaches that far without a size to tell it.
    document.objects.resize(40, "null");
    document.objects[3] = "[40 0 R]";
    document.objects[39] = Stream("0 0 10 10 re f");
    const ReadPdf read(document.Build("", false));
    EXPECT_EQ(read.paths.size(), 1u);
}

TEST(PdfStructure, OversizedTableIsNotTaken)
{
    const std::string file = PdfDocument::OnePage("0 0 10 10 re f").Build();
    std::string huge = file;
    // Replacing text in the trailer keeps the offsets in front of it valid, so the size is the one
    // thing that differs from a readable file.
    huge.replace(huge.find("/Size 5"), 7, "/Size 2000000000");
    // The table is sized by the objects the section lists instead.
    EXPECT_EQ(ReadPdf(huge).paths.size(), 1u);
}

TEST(PdfStructure, ObjectsParseAsTheSyntaxSays)
{
    PdfDocument document = PdfDocument::OnePage("0 0 10 10 re f");
    // A false value keeps the pairs after it, and a name's number signs stand for bytes.
    document.objects[2] = "<< /Hidden false /Type /P#61ge /Note (a \\(b\\) \\101) /Id <4142 4> /Contents 4 0 R >>";
    EXPECT_EQ(ReadPdf(document.Build()).paths.size(), 1u);
    // A stream without length, or whose length runs past the file, has no data.
    for (const std::string length : {"0", "100000"}) {
        document.objects[3] = "<< /Length " + length + " >>\nstream\n0 0 10 10 re f\nendstream";
        EXPECT_TRUE(ReadPdf(document.Build()).paths.empty());
    }
}

TEST(PdfStructure, StreamsAreDecodedByTheirFilters)
{
    const std::string plain = "0 0 10 10 re f";
    CCompressData compressor;
    ASSERT_TRUE(compressor.Compress(plain.data(), plain.size()));
    // The length is passed along because compressed data may contain zero bytes, which would
    // otherwise end the string early.
    const std::string flate(
        reinterpret_cast<const char*>(compressor.GetCompressedBuffer()), compressor.GetCompressedLength());
    PdfDocument document = PdfDocument::OnePage("");
    document.objects[3] = Stream(flate, " /Filter /FlateDecode");
    EXPECT_EQ(ReadPdf(document.Build()).paths.size(), 1u);
    // The filter is given as an array here and as a plain name above; both forms have to work. The
    // closing angle bracket marks the end of the hexadecimal data.
    document.objects[3] = Stream("30203020313020313020726520660a>", " /Filter [/ASCIIHexDecode]");
    EXPECT_EQ(ReadPdf(document.Build()).paths.size(), 1u);
    // Data that are not decoded are read as they stand: here no operators at all.
    document.objects[3] = Stream(flate, " /Filter /DCTDecode");
    EXPECT_TRUE(ReadPdf(document.Build()).paths.empty());
}

TEST(PdfStructure, FirstPageWithContentsIsPlayedAlone)
{
    PdfDocument document;
    // The first page has no contents and is passed over. The next two share object 6, so playing
    // both would give two paths.
    document.objects
        = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] >>", "<< /Type /Page >>",
            "<< /Type /Page /Contents 6 0 R >>", "<< /Type /Page /Contents 6 0 R >>", Stream("0 0 10 10 re f")};
    EXPECT_EQ(ReadPdf(document.Build()).paths.size(), 1u);
    // A page tree whose kids lead back to it ends.
    document.objects[1] = "<< /Type /Pages /Kids [2 0 R 2 0 R 4 0 R] >>";
    EXPECT_EQ(ReadPdf(document.Build()).paths.size(), 1u);
}

// The text is handed to the Illustrator reader with default options, and the fill and the line
// arrive as two objects.
TEST(PdfStructure, IllustratorFileInPdfFormIsReadByThePdfReader)
{
    const std::string file = PdfDocument::OnePage("0 0 10 10 re f 0 0 m 20 0 l S").Build();
    CVectorConversion context;
    std::vector<std::unique_ptr<COutlines>> objects;
    ReadIllustratorFile(context, Bytes(file), {}, &objects, nullptr);
    EXPECT_EQ(objects.size(), 2u);
}

TEST(PdfContent, DrawingModePaintsIntoTheMetafile)
{
    const std::string file = PdfDocument::OnePage("1 0 0 rg 0 0 100 50 re f 0 0 1 RG 4 w 0 0 m 100 50 l S").Build();
    CVectorConversion context;
    IllustratorReadOptions options;
    // In this mode the result goes into the metafile, so no object list is passed.
    options.metafileMode = true;
    std::vector<std::uint8_t> metafile;
    ASSERT_EQ(ReadIllustratorFile(context, Bytes(file), options, nullptr, &metafile), 1);
    // One record for the rectangle and one for the line, painted in that order so that the line
    // lies on top.
    EXPECT_EQ(CountVectorRecords(metafile), 2);
    const MetafileRaster raster = RenderMetafile(metafile);
    ASSERT_FALSE(raster.picture.IsEmpty());
    // Pixels divided by the resolution give inches, and 254 units make an inch, so the width
    // should come to about 352.8 units. The tolerance leaves room for whole pixels and the width
    // of the line.
    EXPECT_NEAR(raster.picture.Width() * 254.0 / raster.dpiX, 100 * kPoint, 3.0);
    // The red rectangle fills the picture and the blue line ends at its top right: y runs up in the page.
    EXPECT_EQ(raster.picture.Pixel(3, 3), 0xffff0000u);
    EXPECT_EQ(raster.picture.Pixel(raster.picture.Width() - 3, 3), 0xff0000ffu);
}

} // namespace
} // namespace corvantia
