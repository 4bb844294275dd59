/*
 * Exports small designs as SVG and looks for exact pieces of text in the result. Helpers build
 * lines and stitched runs, write a design into memory and count how often a piece of text occurs.
 * The tests cover the drawing's measurements, its paint, the grouping by thread colour and the
 * compressed form on disk. The final test begins with SVG text instead, importing it and exporting
 * it again.
 */
#include "artwork/vector/SvgExport.h"
#include "archive/compression/CompressData.h"
#include "artwork/vector/VectorConversion.h"
#include "colors/ColorInfo.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace corvantia {
namespace {

std::unique_ptr<CVectorLine> Line(CPoint2D from, CPoint2D to, double width = 1.0)
{
    auto line = std::make_unique<CVectorLine>();
    line->SetLineColor(0x00FF00);
    line->SetLineWidth(width);
    line->MainPoints().Append(from, 2);
    line->MainPoints().Append(to, 2);
    line->CalcWireframeAt({}, 4);
    return line;
}

// Makes a run of two points starting at x, so that several can stand side by side. The colour
// holds red in its lowest byte: 0x0000FF is red.
std::unique_ptr<CWalk> Walk(int colour, double x)
{
    auto walk = std::make_unique<CWalk>();
    walk->MainPoints().Append({x, 0}, 2);
    walk->MainPoints().Append({x + 50, 50}, 2);
    CColorInfo info;
    info.m_nColor = colour;
    walk->SetColorInfo(&info, 0);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

// Without a rectangle the drawing is measured by the design alone; a rectangle passed in can widen
// it.
std::string Exported(CDesign& design, const CRect2D* rect = nullptr)
{
    CMemFile file;
    ExportDesignSVG({&design}, file, rect, true);
    return std::string(file.Bytes().begin(), file.Bytes().end());
}

// Counts occurrences by resuming the search one character after each hit, so overlapping ones
// would count as well.
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(SvgExport, TheViewBoxMeasuresWholeCentimetres)
{
    CDesign design;
    design.AddChild(Line({125, 990}, {2380, -40}));
    const std::string text = Exported(design);
    // The box is widened to whole hundreds, 100 units being a centimetre: x from 125 to 2380
    // becomes 100 to 2400, hence 23cm, and y from -40 to 990 becomes -100 to 1000, hence 11cm.
    EXPECT_NE(text.find("width=\"23cm\" height=\"11cm\" viewBox=\"100 -100 2300 1100\""), std::string::npos);
    // The y axis is turned over within the box, so y becomes -100 + 1000 - y: 990 is written as
    // -90 and -40 as 940.
    EXPECT_NE(text.find("d=\"M125.0000,-90.0000 L2380.0000,940.0000 \""), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the byte order mark and the declaration.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" standalone=\"no\"?>\r\n<!DOCTYPE svg PUBLIC", 0), 0u);

    // A caller's rectangle is covered as well.
    const CRect2D wide(-300, 2500, -40, 990);
    EXPECT_NE(Exported(design, &wide).find("viewBox=\"-300 -100 2800 1100\""), std::string::npos);

    CDesign empty;
    EXPECT_NE(Exported(empty).find("width=\"0cm\" height=\"0cm\" viewBox=\"0 0 0 0\""), std::string::npos);
}

TEST(SvgExport, FillsAndStrokesCarryTheirPaint)
{
    CDesign design;
    auto fill = std::make_unique<CVectorFill>(nullptr);
    fill->SetFillColor(0x0000FF);
    // A line colour of -1 means no line and is written as a stroke of none.
    fill->SetLineColor(-1);
    Contour square;
    for (const CPoint2D p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(100, 100)})
        square.push_back({p, 2, {}, {}});
    fill->SetContours({square});
    fill->m_nFillRule = 1;
    design.AddChild(std::move(fill));
    design.AddChild(Line({0, 0}, {10, 10}, 4.6));
    const std::string text = Exported(design);
    EXPECT_NE(text.find("stroke=\"none\" fill=\"rgb(255,0,0)\" fill-rule=\"evenodd\""), std::string::npos);
    // The width of 4.6 is written as the whole number 5.
    EXPECT_NE(text.find("stroke=\"rgb(0,255,0)\" stroke-width=\"5\" fill=\"none\""), std::string::npos);
}

TEST(SvgExport, StitchObjectsAreGroupedByThreadColour)
{
    CDesign design;
    design.AddChild(Walk(0x0000FF, 0));
    design.AddChild(Walk(0x0000FF, 100));
    design.AddChild(Walk(0x0000FF, 200));
    design.AddChild(Walk(0x00FF00, 300));
    const std::string text = Exported(design);
    // The design's group and two colour groups.
    EXPECT_EQ(Count(text, "<g>"), 3u);
    EXPECT_EQ(Count(text, "<path"), 4u);

    // The line comes between the first red run and the other two and splits their group. With the
    // design's own group that makes red, red and green plus one, and the line itself adds none.
    design.InsertChild(1, Line({0, 0}, {5, 5}));
    EXPECT_EQ(Count(Exported(design), "<g>"), 4u);
}

TEST(SvgExport, ACompressedDrawingIsOneGzipMemberOfTheText)
{
    CDesign design;
    design.AddChild(Line({0, 0}, {300, 200}));
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "svg-export";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(ExportSvgFile({&design}, folder / "a.svg"), "");
    // The ending in capitals must select compression just as a lower-case one would. An empty
    // answer means success.
    ASSERT_EQ(ExportSvgFile({&design}, folder / "a.SVGZ"), "");
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::vector<std::uint8_t> plain = read(folder / "a.svg");
    const std::vector<std::uint8_t> packed = read(folder / "a.SVGZ");
    GzipMember member;
    // The member's header and trailer are read first, for the size of the output buffer and the
    // checksum that the decompression is given.
    ASSERT_TRUE(CDecompressData::DecompressGZ(packed.data(), packed.size(), member));
    ASSERT_EQ(member.uncompressedSize, plain.size());
    std::vector<std::uint8_t> inflated(plain.size());
    EXPECT_EQ(
        CDecompressData::Decompress(packed.data(), packed.size(), inflated.data(), inflated.size(), member.crc, true),
        CDecompressData::ok);
    EXPECT_EQ(inflated, plain);

    // A file that cannot be written is reported.
    std::ofstream(folder / "file") << "x";
    EXPECT_NE(ExportSvgFile({&design}, folder / "file" / "b.svg"), "");
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// Artwork read in and written out again keeps its shapes: with CORVANTIA_RENDER_DIR set, the drawing is left there
// to be looked at.
TEST(SvgExport, ImportedArtworkIsWrittenBackAsItWasDrawn)
{
    const std::string svg
        = "<svg width=\"100mm\" height=\"60mm\" viewBox=\"0 0 200 120\" xmlns=\"http://www.w3.org/2000/svg\">"
          "<path fill=\"#3a6\" fill-rule=\"evenodd\" d=\"M10 10 h80 v80 h-80 z M30 30 h40 v40 h-40 z\"/>"
          "<circle cx=\"140\" cy=\"40\" r=\"30\" fill=\"#f80\" stroke=\"#036\" stroke-width=\"4\"/>"
          "<path fill=\"none\" stroke=\"#a0a\" stroke-width=\"2\" d=\"M100 100 C120 60 160 140 190 100\"/>"
          "<polyline fill=\"none\" stroke=\"black\" points=\"10 110 30 95 50 110 70 95 90 110\"/></svg>";
    CPrjDefaults defaults;
    CVectorDesign design;
    CVectorConversion conversion;
    conversion.ImportSVG(std::vector<std::uint8_t>(svg.begin(), svg.end()), design, defaults);
    // The circle's wide outline of another colour became a line of its own.
    ASSERT_EQ(design.GetChildCount(), 5);
    const std::string text = Exported(design);
    EXPECT_EQ(Count(text, "<path"), 5u);
    // The short colour #3a6 stands for #33aa66, which is 51, 170 and 102.
    EXPECT_NE(text.find("fill=\"rgb(51,170,102)\" fill-rule=\"evenodd\""), std::string::npos);
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        std::ofstream(std::filesystem::path(folder) / "svg-export.svg", std::ios::binary) << text;
}

} // namespace
} // namespace corvantia
