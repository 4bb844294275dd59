/*
 * Checks what whole SVG documents turn into: where objects lie, their kinds, colours, widths and
 * point counts, and what is left out or refused. Most tests wrap a fragment of markup in a root
 * element, import it into a new design and look at its children. Others go through files or memory
 * with the exporter as the source, to test compression, damage and the round trip. Design
 * coordinates run at ten units to the millimetre with y pointing up, so expected y values are
 * mirrored against those in the markup.
 */
#include "artwork/vector/SvgExport.h"
#include "artwork/vector/VectorConversion.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace corvantia {
namespace {

// The import's outcome isn't reported here: a drawing that is refused shows as a design without
// children. Converter and defaults are gone on return, and the caller owns the design.
std::unique_ptr<CVectorDesign> Imported(const std::string& svg)
{
    CPrjDefaults defaults;
    auto design = std::make_unique<CVectorDesign>();
    CVectorConversion conversion;
    conversion.ImportSVG(std::vector<std::uint8_t>(svg.begin(), svg.end()), *design, defaults);
    return design;
}

// Both arguments are pasted in unescaped, so callers supply complete, quoted markup.
std::string Svg(const std::string& attributes, const std::string& body)
{
    return "<svg " + attributes + " xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>";
}

/// Size and view box that make one user unit one design unit, y mirrored in the band 0 to 1000.
std::string UnitSvg(const std::string& body)
{
    // 100 mm are 1000 design units, spread over 1000 user units, hence the scale of one; a y of 2
    // lands at 1000 - 2 = 998.
    return Svg("width=\"100mm\" height=\"100mm\" viewBox=\"0 0 1000 1000\"", body);
}

// Gives null when the child is of another kind, so a test can check for a line before reading from
// it.
CVectorLine* LineAt(const CDesign& design, int index)
{
    return dynamic_cast<CVectorLine*>(design.GetChild(index));
}

CPoint2D FirstPoint(const CDesign& design, int index = 0)
{
    const CVectorLine* line = LineAt(design, index);
    // The far-off point makes a missing or empty line fail the comparison instead of being
    // dereferenced.
    return line && !line->MainPoints().empty() ? line->MainPoints().front()->GetPoint() : CPoint2D(-1e9, -1e9);
}

void ExpectNear(const CPoint2D& actual, const CPoint2D& expected, double tolerance = 1e-3)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The blanks at both ends let it stand directly between an element's name and its next attribute.
// With fill set to none, the shape becomes a line and not a fill group.
constexpr const char* kStroke = " fill=\"none\" stroke=\"black\" ";

TEST(SvgImport, TheRootSizePlacesTheDrawing)
{
    const std::string path = std::string("<path") + kStroke + "d=\"M20 10 L40 10 L40 30\"/>";
    // 100 mm over 200 user units makes 5 design units each: x = 20 * 5 = 100, and y = 500 - 10 * 5
    // = 450.
    ExpectNear(FirstPoint(*Imported(Svg("width=\"100mm\" height=\"50mm\" viewBox=\"0 0 200 100\"", path))), {100, 450});
    // Without a size a user unit is a pixel, and the drawing is centred on the origin.
    const std::string square = std::string("<path") + kStroke + "d=\"M0 0 L10 0 L10 10\"/>";
    // The square's centre is (5, 5), so its first corner lies five pixels to the left and, with y
    // mirrored, five above the origin.
    ExpectNear(FirstPoint(*Imported(Svg("", square))), {-5 * 2.822222, 5 * 2.822222});
    // A size without a view box fits the drawing's bounds, keeping its proportions.
    const auto fitted = Imported(Svg("width=\"10cm\" height=\"5cm\"", square));
    CRect2D bounds;
    fitted->GetChild(0)->GetBoundingRect(bounds, 0);
    // The size allows 1000 by 500 units for a square, so the height decides: 500 / 10 = 50 per
    // user unit. The absolute value makes the check independent of which edge has the larger y.
    EXPECT_NEAR(std::fabs(bounds.bottom - bounds.top), 500.0, 1e-6);
    // A drawing of no extent keeps a pixel's size.
    const std::string dot = std::string("<line") + kStroke + "x1=\"3\" y1=\"3\" x2=\"3\" y2=\"3.0000001\"/>";
    EXPECT_EQ(Imported(Svg("width=\"10cm\" height=\"5cm\"", dot))->GetChildCount(), 1);
}

TEST(SvgImport, StrokeWidthsScaleWithTheDrawing)
{
    // At 5 design units per user unit a width of 2 becomes 10. At half a unit, 1.5 would become
    // 0.75 and is raised to 1. Widths of 1 and 0.1 stay as written although the drawing is scaled
    // by 5.
    const struct {
        std::string attributes;
        std::string width;
        double expected;
    } cases[] = {
        {"width=\"100mm\" height=\"50mm\" viewBox=\"0 0 200 100\"", "2", 10.0},
        {"width=\"100mm\" height=\"50mm\" viewBox=\"0 0 2000 1000\"", "1.5", 1.0},
        {"width=\"100mm\" height=\"50mm\" viewBox=\"0 0 200 100\"", "1", 1.0},
        {"width=\"100mm\" height=\"50mm\" viewBox=\"0 0 200 100\"", "0.1", 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto design = Imported(
            Svg(c.attributes, std::string("<path") + kStroke + "stroke-width=\"" + c.width + "\" d=\"M0 0 L9 9\"/>"));
        ASSERT_NE(LineAt(*design, 0), nullptr);
        EXPECT_NEAR(LineAt(*design, 0)->GetLineWidth(), c.expected, 1e-9);
    }
}

TEST(SvgImport, FilledShapesBecomeFillGroupsAndStrokesLines)
{
    const auto design = Imported(UnitSvg("<path fill=\"red\" d=\"M0 0 L100 0 L100 100 Z\"/>"
                                         "<path fill=\"red\" fill-rule=\"nonzero\" d=\"M0 0 L100 0 L100 100 Z\"/>"
                                         "<path fill=\"none\" stroke=\"red\" d=\"M0 0 L100 0\"/>"
                                         "<polyline fill=\"red\" stroke=\"red\" points=\"0 0 50 50 100 0\"/>"
                                         "<polygon fill=\"red\" points=\"0 0 50 50 100 0\"/>"));
    // Stops the test before the loop asks for children that don't exist.
    ASSERT_EQ(design->GetChildCount(), 5);
    // A polyline becomes a line even though it has a fill, while the polygon with the same points
    // becomes a fill group.
    const int expected[] = {ObjectTypeCode::kOutlineGroup, ObjectTypeCode::kOutlineGroup, ObjectTypeCode::kVectorLine,
        ObjectTypeCode::kVectorLine, ObjectTypeCode::kOutlineGroup};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(design->GetChild(i)->ObjectType(), expected[i]) << i;
    // A path that names no fill rule is expected to be odd-even; nonzero has to be asked for.
    EXPECT_EQ(static_cast<COutlineGroup*>(design->GetChild(0))->GetFillRule(), COutlineGroup::kOddEvenRule);
    EXPECT_EQ(static_cast<COutlineGroup*>(design->GetChild(1))->GetFillRule(), COutlineGroup::kNonZeroRule);
}

TEST(SvgImport, StylesCascadeFromSheetClassIdStyleAndAttributes)
{
    // Expected colours have blue in the high byte and red in the low one, so 0x0000FF is the red
    // of "#ff0000", not the blue of "#0000ff". In the class and id case this means that the id's
    // red wins over the class's blue.
    const struct {
        std::string name;
        std::string body;
        int stroke;
    } cases[] = {
        {"presentation attribute over the style attribute",
            "<path fill=\"none\" stroke=\"#ff0000\" style=\"stroke:#0000ff\" d=\"M0 0 L9 0\"/>", 0x0000FF},
        {"later sheet rule wins",
            "<style type=\"text/css\">path{stroke:#0000ff} path{stroke:#00ff00;fill:none}</style>"
            "<path d=\"M0 0 L9 0\"/>",
            0x00FF00},
        {"class and id rules",
            "<style type=\"text/css\">.a{stroke:#0000ff;fill:none} #b{stroke:#ff0000}</style>"
            "<path class=\"a\" id=\"b\" d=\"M0 0 L9 0\"/>",
            0x0000FF},
        {"a sheet without its type is ignored",
            "<style>path{stroke:#0000ff}</style>"
            "<path fill=\"none\" stroke=\"#ff0000\" d=\"M0 0 L9 0\"/>",
            0x0000FF},
        {"a group hands its style down", "<g stroke=\"#00ff00\" fill=\"none\"><path d=\"M0 0 L9 0\"/></g>", 0x00FF00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto design = Imported(UnitSvg(c.body));
        ASSERT_NE(LineAt(*design, 0), nullptr);
        EXPECT_EQ(LineAt(*design, 0)->GetLineColor(), c.stroke);
    }
}

TEST(SvgImport, TransformsNestAndDefinitionsAreUsed)
{
    const auto nested = Imported(UnitSvg(std::string("<g transform=\"translate(10,0)\"><path") + kStroke
        + "transform=\"scale(2)\" d=\"M1 1 L5 1\"/></g>"));
    // The inner transform applies first: (1, 1) doubles to (2, 2), moves to (12, 2), and mirroring
    // gives 1000 - 2 = 998.
    ExpectNear(FirstPoint(*nested), {12, 998});

    // The definition has no fill of its own, so the red must come from the group around its use.
    // The count of one shows that the definition itself isn't drawn.
    const auto used = Imported(UnitSvg("<defs><path id=\"p\" d=\"M0 0 L100 0 L100 100 Z\"/></defs>"
                                       "<g fill=\"red\"><use xlink:href=\"#p\"/></g>"));
    ASSERT_EQ(used->GetChildCount(), 1);
    EXPECT_EQ(used->GetChild(0)->ObjectType(), ObjectTypeCode::kOutlineGroup);

    const std::string path = std::string("<path") + kStroke + "d=\"M0 0 L9 0\"/>";
    // A use finds only what an earlier defs block holds: the first case refers ahead, the second
    // to a path outside defs. Content of a nested svg, a link, a switch or a symbol is passed
    // over, as are text and round shapes without their radii.
    const std::string ignored[] = {
        "<use xlink:href=\"#q\"/><defs><path id=\"q\"" + std::string(kStroke) + "d=\"M0 0 L9 0\"/></defs>",
        "<path id=\"r\"" + std::string(kStroke) + "d=\"M0 0 L9 0\"/><use xlink:href=\"#r\"/>",
        "<svg>" + path + "</svg>",
        "<a>" + path + "</a>",
        "<switch>" + path + "</switch>",
        "<defs><symbol id=\"s\">" + path + "</symbol></defs><use xlink:href=\"#s\"/>",
        "<circle cx=\"5\" cy=\"5\"/>",
        "<ellipse rx=\"5\"/>",
        "<text x=\"1\" y=\"1\">A</text>",
    };
    // Runs parallel to the list above, so a new case needs its count at the same place. The single
    // 1 is the path "r", drawn for itself and not again by its use.
    const int counts[] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < std::size(ignored); ++i) {
        SCOPED_TRACE(ignored[i]);
        EXPECT_EQ(Imported(UnitSvg(ignored[i]))->GetChildCount(), counts[i]);
    }
}

TEST(SvgImport, ShapesKeepTheirCorners)
{
    const auto design = Imported(UnitSvg(std::string("<rect") + kStroke
        + "x=\"10\" y=\"10\" width=\"100\" height=\"50\" rx=\"5\"/><circle" + kStroke + "cx=\"0\" cy=\"0\" r=\"5\"/>"));
    ASSERT_EQ(design->GetChildCount(), 2);
    // The corner radius is dropped: four points remain, and closing is a flag, not a repeated
    // first point.
    EXPECT_EQ(LineAt(*design, 0)->MainPoints().size(), 4u);
    EXPECT_TRUE(LineAt(*design, 0)->IsClosed());
    CRect2D bounds;
    design->GetChild(1)->GetBoundingRect(bounds, 0);
    // A radius of 5 gives a width of 10; the tolerance leaves room for a circle approximated by
    // curves.
    EXPECT_NEAR(bounds.right - bounds.left, 10.0, 0.05);
}

TEST(SvgImport, StraightRunsAndClosingOvershootsAreTidied)
{
    // The first path keeps only its ends and its real corner, (0, 0), (40, 0) and (40, 30). The
    // second must lose one of its four points; the test checks the count, not which one goes.
    const auto design = Imported(UnitSvg(std::string("<path") + kStroke + "d=\"M0 0 L10 0 L20 0 L30 0 L40 0 L40 30\"/>"
        + "<path" + kStroke + "d=\"M0 0 L10 0.5 L20 2 L30 0\"/>"));
    ASSERT_EQ(design->GetChildCount(), 2);
    EXPECT_EQ(LineAt(*design, 0)->MainPoints().size(), 3u);
    EXPECT_EQ(LineAt(*design, 1)->MainPoints().size(), 3u);
}

TEST(SvgImport, AWideOutlineOfAnotherColourBecomesALine)
{
    // One user unit is one design unit here, so the widths compare unscaled: 8 yields a separate
    // line beside the fill and 6.9 doesn't. The limit lies somewhere between.
    for (const auto& [width, children] : {std::pair{"8", 2}, std::pair{"6.9", 1}}) {
        SCOPED_TRACE(width);
        const auto design = Imported(UnitSvg(std::string("<path fill=\"yellow\" stroke=\"red\" stroke-width=\"") + width
            + "\" d=\"M0 0 L100 0 L100 100 L0 100 Z\"/>"));
        ASSERT_EQ(design->GetChildCount(), children);
        EXPECT_EQ(design->GetChild(0)->ObjectType(), ObjectTypeCode::kOutlineGroup);
        // The line follows its fill among the children, and takes the stroke's red.
        if (children == 2)
            EXPECT_EQ(LineAt(*design, 1)->GetLineColor(), 0x0000FF);
    }
}

TEST(SvgImport, CompressedFilesInflateAndDamagedOnesImportNothing)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "svgz-import";
    std::filesystem::create_directories(folder);
    CVectorDesign source;
    auto line = std::make_unique<CVectorLine>();
    line->SetLineColor(0x0000FF);
    line->MainPoints().Append({100, 100}, 2);
    line->MainPoints().Append({400, 300}, 2);
    line->CalcWireframeAt({}, 4);
    source.AddChild(std::move(line));
    // The upper-case extension passes through both export and import; the damaged copy below has
    // the lower-case one.
    const std::filesystem::path packed = folder / "drawing.SVGZ";
    // An empty text means success; anything else is shown by the failing assertion.
    ASSERT_EQ(ExportSvgFile({&source}, packed), "");

    CPrjDefaults defaults;
    CVectorDesign read;
    ASSERT_TRUE(ImportSvgFile(packed, read, defaults));
    EXPECT_EQ(read.GetChildCount(), 1);

    std::ifstream in(packed, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A gzip stream ends with four bytes of CRC and four of length, so the sixth byte from the end
    // belongs to the CRC. The packed data stays intact, and only a reader that compares the
    // checksum notices the change.
    bytes[bytes.size() - 6] ^= 0x55; // the stored CRC no longer matches
    const std::filesystem::path damaged = folder / "damaged.svgz";
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the import opens the file.
    std::ofstream(damaged, std::ios::binary) << bytes;
    CVectorDesign none;
    EXPECT_FALSE(ImportSvgFile(damaged, none, defaults));
    EXPECT_FALSE(ImportSvgFile(folder / "missing.svg", none, defaults));
    // Both failed imports were given this same design, and neither may leave anything in it.
    EXPECT_EQ(none.GetChildCount(), 0);
}

TEST(SvgImport, AReimportedExportLiesWhereItWasDrawn)
{
    CVectorDesign source;
    auto line = std::make_unique<CVectorLine>();
    line->SetLineColor(0x0000FF);
    // The points reach below zero and past 2000, so the round trip also covers negative
    // coordinates.
    line->MainPoints().Append({125, 990}, 2);
    line->MainPoints().Append({2380, -40}, 2);
    line->CalcWireframeAt({}, 4);
    source.AddChild(std::move(line));
    CMemFile text;
    ExportDesignSVG({&source}, text, nullptr, true);
    CPrjDefaults defaults;
    CVectorDesign read;
    CVectorConversion conversion;
    // The exported bytes go straight from memory to the reader, with no file between.
    conversion.ImportSVG(text.Bytes(), read, defaults);
    // The page runs from -100 to 1000, wider than the drawing from -40 to 990: the reader mirrors inside the
    // page, and so does the writer.
    ExpectNear(FirstPoint(read), {125, 990});
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// Groups nest as deep as the XML reader takes them; a deeper drawing is refused whole, never read past the stack.
TEST(SvgImport, DeepNestingIsReadOrRefusedWhole)
{
    // 500 levels are read and 5000 are not; the limit lies between, and the root element counts as
    // a level too.
    for (const auto& [depth, children] : {std::pair{500, 1}, std::pair{5000, 0}}) {
        SCOPED_TRACE(depth);
        std::string body;
        for (int i = 0; i < depth; ++i)
            body += "<g>";
        body += "<path fill=\"none\" stroke=\"black\" d=\"M0 0 L9 9\"/>";
        // Each group is closed again, so the markup is well formed and depth alone can be the
        // reason for refusing it.
        for (int i = 0; i < depth; ++i)
            body += "</g>";
        EXPECT_EQ(Imported(UnitSvg(body))->GetChildCount(), children);
    }
}

} // namespace
} // namespace corvantia
