/*
 * Imports eight drawings and compares a plain-text digest of the resulting objects, byte for byte,
 * with a recorded one. Two drawings are built in memory, the others read from the source tree.
 * Each parameter goes through the same path: get the bytes, import them into a fresh design,
 * describe its objects depth first, then either compare with the record or rewrite it. A drawing's
 * name selects its generator, its record and its test name, so renaming one also means renaming
 * its record.
 */
#include "artwork/vector/VectorConversion.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorObject.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvantia {
namespace {

/// Imported drawings are compared with digests kept beside the test data; setting this variable rewrites them.
constexpr const char* kRecordVariable = "CORVANTIA_RECORD_SVG_DIGESTS";

// Three fixed decimals keep floating-point noise below a thousandth of a unit out of most digests.
std::string Coordinate(double value)
{
    char text[32];
    // Negative zero compares equal to 0.0 and is replaced by it; otherwise it would print as
    // "-0.000" and differ from a record holding "0.000".
    std::snprintf(text, sizeof text, "%.3f", value == 0.0 ? 0.0 : value);
    return text;
}

/// One line per object (its kind, colours, width and points), its children indented below it.
void Describe(const COutlines& object, int depth, std::ostringstream& out)
{
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << object.GetKindName() << " type "
        << object.ObjectType();
    // Colours, width and curve size exist on vector objects alone; other kinds go straight on to
    // their points.
    if (const auto* vector = dynamic_cast<const CVectorObject*>(&object)) {
        out << " fill " << vector->GetFillColor() << " line " << vector->GetLineColor() << " width "
            << Coordinate(vector->GetLineWidth()) << " closed " << vector->IsClosed() << " curve "
            << vector->CurvePoints().size();
    }
    out << " points";
    for (const auto& point : object.MainPoints())
        out << ' ' << point->GetType() << ':' << Coordinate(point->GetPoint().x) << ','
            << Coordinate(point->GetPoint().y);
    out << '\n';
    // Parents come before their children, in child order, so a changed drawing order changes the
    // digest too.
    if (const auto* group = dynamic_cast<const CDesign*>(&object))
        for (int i = 0; i < group->GetChildCount(); ++i)
            Describe(*group->GetChild(i), depth + 1, out);
}

// Defaults, design and converter are new for each call, so no drawing depends on one imported
// earlier. A design that stays without children gives an empty string, which the test rejects.
std::string DigestOf(const std::vector<std::uint8_t>& bytes)
{
    const CPrjDefaults defaults;
    CVectorDesign design;
    CVectorConversion conversion;
    conversion.ImportSVG(bytes, design, defaults);
    std::ostringstream out;
    for (int i = 0; i < design.GetChildCount(); ++i)
        Describe(*design.GetChild(i), 0, out);
    return out.str();
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    // A path that can't be opened yields no bytes, which the test's first assertion catches.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Blobs and zigzags that overlap and touch, as a busy drawing has them.
std::vector<std::uint8_t> CrowdedDrawing()
{
    std::string svg = "<svg width=\"60mm\" height=\"60mm\" viewBox=\"0 0 600 600\" "
                      "xmlns=\"http://www.w3.org/2000/svg\">";
    for (int i = 0; i < 80; ++i) {
        // The remainders spread the starts over 0 to 559 without any randomness, so each run gets
        // the same drawing. For i = 16 the start is 592 % 560 = 32 and 848 % 560 = 288.
        const std::string at = std::to_string((i * 37) % 560) + " " + std::to_string((i * 53) % 560);
        if (i % 2 == 0)
            svg += "<path fill=\"#3a6\" d=\"M" + at + " c10 -10 30 -10 40 0 s10 30 0 40 l-40 0 z\"/>";
        else
            svg += "<path fill=\"none\" stroke=\"#a36\" stroke-width=\"3\" d=\"M" + at
                + " l10 10 10 -10 10 10 10 -10\"/>";
    }
    svg += "</svg>";
    return {svg.begin(), svg.end()};
}

/// Fills of one, two and four parts: the parts of the last lie apart, so none merges.
std::vector<std::uint8_t> PartedDrawing()
{
    std::string squares;
    // Squares 20 wide start at 0, 30, 60 and 90, which leaves gaps of 10 between them.
    for (int i = 0; i < 4; ++i) {
        const std::string left = std::to_string(i * 30);
        squares += "M" + left + " 0 h20 v20 h-20 z ";
    }
    // The four squares come first, then a square with a smaller one inside it, then a single
    // curved blob; the digest lists its objects in the order the import gives them.
    const std::string svg = "<svg width=\"20mm\" height=\"20mm\" viewBox=\"0 0 200 200\" "
                            "xmlns=\"http://www.w3.org/2000/svg\">"
                            "<path fill=\"#246\" d=\""
        + squares
        + "\"/><path fill=\"#642\" d=\"M100 100 h50 v50 h-50 z M110 110 h10 v10 h-10 z\"/>"
          "<path fill=\"#426\" d=\"M20 150 c10 -10 30 -10 40 0 s10 30 0 40 l-40 0 z\"/></svg>";
    return {svg.begin(), svg.end()};
}

struct Drawing {
    const char* name;
    // Empty for a drawing that is generated in memory.
    std::filesystem::path file;
};

class SvgImportDigest : public testing::TestWithParam<Drawing> { };

TEST_P(SvgImportDigest, ImportsTheSameObjectsAsRecorded)
{
    const Drawing& drawing = GetParam();
    // Without a path, "parted" picks its own generator and any other name gets the crowded
    // drawing.
    const std::vector<std::uint8_t> bytes = drawing.file.empty()
        ? (std::string_view(drawing.name) == "parted" ? PartedDrawing() : CrowdedDrawing())
        : FileBytes(drawing.file);
    ASSERT_FALSE(bytes.empty());
    const std::string digest = DigestOf(bytes);
    ASSERT_FALSE(digest.empty());
    const std::filesystem::path recorded
        = std::filesystem::path(CORVANTIA_TEST_DATA) / "artwork" / "svg-import" / (std::string(drawing.name) + ".txt");
    // The variable's presence counts, not its value. Both assertions above have passed by now, so
    // an empty digest is never recorded, and the test ends here without comparing.
    if (std::getenv(kRecordVariable)) {
        std::ofstream(recorded, std::ios::binary) << digest;
        return;
    }
    // Read in binary, as it was written, so that line ends aren't translated on any platform.
    std::ifstream file(recorded, std::ios::binary);
    ASSERT_TRUE(file) << recorded;
    const std::string expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(digest, expected);
}

const std::filesystem::path kSource = std::filesystem::path(CORVANTIA_DATA).parent_path();

INSTANTIATE_TEST_SUITE_P(Drawings, SvgImportDigest,
    testing::Values(Drawing{"crowded", {}}, Drawing{"parted", {}},
        Drawing{"program-icon", kSource / "src/app/program/corvantia.svg"},
        Drawing{"shapes", kSource / "fuzz/corpus/svg_reader/shapes.svg"},
        Drawing{"complex-fill", kSource / "data/icons/complex-fill.svg"},
        Drawing{"grid", kSource / "data/icons/grid.svg"}, Drawing{"lettering", kSource / "data/icons/lettering.svg"},
        Drawing{"ruler", kSource / "data/icons/ruler.svg"}),
    [](const testing::TestParamInfo<Drawing>& info) {
        std::string name = info.param.name;
        // GoogleTest takes only letters, digits and underscores in these names: "complex-fill"
        // becomes "complex_fill" here, while its record keeps the hyphen.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
} // namespace corvantia
