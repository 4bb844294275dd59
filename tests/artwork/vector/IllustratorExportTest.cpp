/*
 * Writes small designs with WriteIllustratorFile() and checks both the text and what the
 * Illustrator reader makes of it. Exported holds a design, its palette and the text of the last
 * write, so a test adds objects, calls Write() and then searches the text or passes it to
 * ReadBack(). Text checks cover layers, embroidery records and paint operators; reading back
 * covers geometry, colours and the number of contours. The colour conversion is also tested on its
 * own.
 */
#include "artwork/vector/IllustratorExport.h"
#include "artwork/vector/IllustratorImport.h"
#include "artwork/vector/ObjectRecord.h"
#include "artwork/vector/VectorConversion.h"
#include "colors/ColorInfo.h"
#include "colors/Oru4Palette.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace corvantia {
namespace {

// Red sits in the lowest byte and blue in the highest, the order of a Windows COLORREF.
constexpr int kRed = 0x0000FF;
constexpr int kBlue = 0xFF0000;

// Built without project defaults, so the values that the record checks rely on are set here: the
// length 25.0 appears in a record as 2500, or 9c4 in hexadecimal.
std::unique_ptr<CWalk> Walk(int colour, int kind)
{
    auto walk = std::make_unique<CWalk>();
    walk->MainPoints().Append({-100, -50}, 2);
    walk->MainPoints().Append({120, 40}, 2);
    walk->MainPoints().Append({200, 300}, 2);
    CColorInfo info;
    info.m_nColor = colour;
    walk->SetColorInfo(&info, 0);
    walk->StitchParam().m_nStitchKind = kind;
    walk->StitchParam().m_dStitchLength = 25.0;
    walk->CalcWireframeAt({}, 4);
    return walk;
}

std::unique_ptr<CVectorFill> Square()
{
    auto fill = std::make_unique<CVectorFill>();
    fill->SetContours({{{{0, 0}, PointKind::OutlineStart}, {{400, 0}}, {{400, 300}}, {{0, 300}}}});
    fill->SetFillColor(kBlue);
    // No line colour, so the square is a plain fill until a test gives it a pen.
    fill->SetLineColor(-1);
    fill->CalcWireframeAt({}, 4);
    return fill;
}

struct Exported {
    CDesign design;
    COru4Palette palette;
    std::string text;

    void Write(const IllustratorExportOptions& options = {})
    {
        CMemFile file;
        // A failed ASSERT leaves Write() but not the calling test, which goes on with the text as
        // it was before.
        ASSERT_TRUE(WriteIllustratorFile({&design}, palette, file, options));
        text.assign(file.Bytes().begin(), file.Bytes().end());
    }
    std::size_t Count(const std::string& part) const
    {
        std::size_t count = 0;
        // Moves on by one character after a match, so matches may overlap. Two b operators on
        // successive lines share a line break in the searched pattern, and stepping over the whole
        // match would miss the second.
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

std::vector<std::unique_ptr<COutlines>> ReadBack(const std::string& text)
{
    // Static, so that the defaults are still there for the returned objects after this call.
    static const CPrjDefaults defaults;
    IllustratorReadOptions options;
    options.defaults = &defaults;
    // With eps set the reader turns down files of another creator, so reading back also tests the
    // creator line that was written.
    options.eps = true;
    CVectorConversion context;
    std::vector<std::unique_ptr<COutlines>> objects;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_EQ(ReadIllustratorFile(context, bytes, options, &objects, nullptr), kIllustratorRead);
    return objects;
}

TEST(IllustratorExport, OneLayerPerColourWithItsThreadInTheName)
{
    Exported out;
    // Both walks are red: the second layer comes from the colour change between them and not from
    // a different colour.
    out.design.AddChild(Walk(kRed, WalkKind::kNormal));
    out.design.AddChild(std::make_unique<CColorChange>());
    out.design.AddChild(Walk(kRed, WalkKind::kNormal));
    out.Write();
    // Searching backwards from position 0 can match only at the very start, so the header must be
    // the first thing in the text.
    EXPECT_EQ(out.text.rfind("%!PS-Adobe-3.0 EPSF-3.0\r\n", 0), 0u);
    EXPECT_NE(out.text.find("%AI5_NumLayers: 2\r\n"), std::string::npos);
    EXPECT_EQ(out.Count("%%AI5_BeginLayer\r\n"), 2u);
    EXPECT_EQ(out.Count("%%AI5_EndLayer\r\n"), 2u);
    EXPECT_NE(out.text.find(") Ln\r\n"), std::string::npos);
    EXPECT_NE(out.text.find("(Color 2 ("), std::string::npos);
    EXPECT_EQ(out.text.find("xxxx"), std::string::npos);
    EXPECT_NE(out.text.find("%%EOF"), std::string::npos);
}

TEST(IllustratorExport, RecordsOnlyWithTheEmbroideryOption)
{
    Exported out;
    out.design.AddChild(Walk(kRed, WalkKind::kBean));
    out.Write();
    // Kind 3 names the bean walk; its stitch length 2.5 mm is 2500 hundredths, type 105, no retrace.
    EXPECT_NE(out.text.find("03000009c4690000) XT"), std::string::npos) << out.text.substr(out.text.size() - 2000);
    Exported plain;
    // The same walk as before, so the absence of records is due to the option alone.
    plain.design.AddChild(Walk(kRed, WalkKind::kBean));
    IllustratorExportOptions options;
    options.embroidery = false;
    plain.Write(options);
    EXPECT_EQ(plain.Count("/Corvantia"), 0u);
}

TEST(IllustratorExport, PathsAndColoursComeBackThroughTheReader)
{
    Exported out;
    out.design.AddChild(Walk(kRed, WalkKind::kNormal));
    out.design.AddChild(Square());
    out.Write();
    const auto objects = ReadBack(out.text);
    ASSERT_EQ(objects.size(), 2u);
    // These repeat the points set in Walk() and have to change along with them.
    const std::vector<CPoint2D> walk{{-100, -50}, {120, 40}, {200, 300}};
    const auto& line = objects[0]->MainPoints();
    ASSERT_EQ(line.size(), walk.size());
    for (std::size_t i = 0; i < walk.size(); ++i) {
        EXPECT_NEAR(line[i]->GetPoint().x, walk[i].x, 0.01);
        EXPECT_NEAR(line[i]->GetPoint().y, walk[i].y, 0.01);
    }
    CRect2D bounds;
    ASSERT_TRUE(objects[1]->GetBoundingRect(bounds, 0));
    // Taking the smaller or larger of two edges keeps the check independent of which way round the
    // rectangle stores them.
    EXPECT_NEAR(std::min(bounds.left, bounds.right), 0, 0.01);
    EXPECT_NEAR(std::max(bounds.left, bounds.right), 400, 0.01);
    EXPECT_NEAR(std::max(bounds.top, bounds.bottom), 300, 0.01);
    // CMYK written to four places and truncated back can lose one step of a channel.
    const auto near = [](int a, int b) {
        // Compares the channels one by one; as whole numbers, one step of blue would be a
        // difference of 65536.
        for (int shift : {0, 8, 16})
            if (std::abs(((a >> shift) & 0xff) - ((b >> shift) & 0xff)) > 1)
                return false;
        return true;
    };
    EXPECT_TRUE(near(objects[0]->GetColorInfoCopy().m_nColor, kRed));
    EXPECT_TRUE(near(objects[1]->GetColorInfoCopy().m_nColor, kBlue));
}

TEST(IllustratorExport, AFillWithAnOutlinePenComesBackWithEachContourOnce)
{
    const std::vector<Contour> ring{
        {{{0, 0}, PointKind::OutlineStart}, {{400, 0}}, {{400, 300}}, {{0, 300}}},
        {{{100, 100}, PointKind::OutlineStart}, {{300, 100}}, {{300, 200}}, {{100, 200}}},
    };
    for (std::size_t contours : {1u, 2u}) {
        SCOPED_TRACE(contours);
        Exported out;
        auto fill = Square();
        // Takes the outer contour alone in the first round and both in the second, where the
        // smaller rectangle lies inside the larger.
        fill->SetContours({ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(contours)});
        fill->SetLineColor(kRed);
        fill->CalcWireframeAt({}, 4);
        out.design.AddChild(std::move(fill));
        out.Write();
        // One figure, filled and stroked at once.
        EXPECT_EQ(out.Count("\r\nb\r\n"), contours);
        // An S would mean that the pen had been written as a separate stroked path, which would
        // come back as a contour too many.
        EXPECT_EQ(out.Count("\r\nS\r\n"), 0u);
        const auto objects = ReadBack(out.text);
        ASSERT_EQ(objects.size(), 1u);
        // The reader builds a filled path as a vector outline group, one child per contour.
        auto* back = dynamic_cast<COutlineGroup*>(objects[0].get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetChildCount(), static_cast<int>(contours));
        EXPECT_NE(back->m_vectorFillColor.m_nColor, CColorInfo::NoColor);
        EXPECT_NE(back->m_vectorLineColor.m_nColor, CColorInfo::NoColor);
    }
}

TEST(IllustratorExport, AnAppliqueIsItsFabricFilledAndOutlinedOnce)
{
    static const CPrjDefaults defaults;
    Exported out;
    // Fresh from the defaults, its colour list not yet filled for its passes.
    auto applique = std::make_unique<CApplique>(&defaults);
    applique->SetContours({{{{0, 0}, PointKind::OutlineStart}, {{400, 0}}, {{400, 300}}, {{0, 300}}}});
    // Pure blue is full cyan and magenta without yellow or black, which gives the 1 1 0 0 searched
    // for below.
    applique->m_BrushColor = kBlue;
    applique->CalcWireframeAt({}, 4);
    out.design.AddChild(std::move(applique));
    out.Write();
    EXPECT_EQ(out.Count("\r\nb\r\n"), 1u);
    EXPECT_EQ(out.Count("\r\nS\r\n"), 0u);
    // A *u would open a compound path, which a single contour does not need.
    EXPECT_EQ(out.Count("*u\r\n"), 0u);
    // The fabric colour fills it.
    EXPECT_NE(out.text.find("1.0000 1.0000 0.0000 0.0000 k\r\n"), std::string::npos);
    const auto objects = ReadBack(out.text);
    ASSERT_EQ(objects.size(), 1u);
    auto* back = dynamic_cast<COutlineGroup*>(objects[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetChildCount(), 1);
}

TEST(IllustratorExport, ASelectionIsWrittenInTheLayerOfItsColour)
{
    Exported out;
    out.design.AddChild(Walk(kRed, WalkKind::kNormal));
    out.design.AddChild(std::make_unique<CColorChange>());
    out.design.AddChild(Walk(kBlue, WalkKind::kNormal));
    CDesign other;
    other.AddChild(Walk(kRed, WalkKind::kNormal));
    // Child 2 is the blue walk, since the colour change between the walks is a child as well.
    const std::vector<COutlines*> selected{out.design.GetChild(2)};
    IllustratorExportOptions options;
    options.selectionDesign = &out.design;
    // The options keep only a pointer, so the vector must live until the write is done.
    options.selection = &selected;
    CMemFile file;
    ASSERT_TRUE(WriteIllustratorFile({&other, &out.design}, out.palette, file, options));
    out.text.assign(file.Bytes().begin(), file.Bytes().end());
    EXPECT_EQ(out.Count("/CorvantiaData"), 1u);
    // The first layer has no selected object in it but is still counted and written.
    EXPECT_NE(out.text.find("%AI5_NumLayers: 2\r\n"), std::string::npos);
    EXPECT_EQ(out.Count("%%AI5_BeginLayer\r\n"), 2u);
    // The walk sits in the second layer, named after the second thread.
    EXPECT_LT(out.text.find("(Color 2 ("), out.text.find("/CorvantiaData"));
    ASSERT_EQ(ReadBack(out.text).size(), 1u);

    // Nothing selected: the whole current design, and nothing of the other one.
    const std::vector<COutlines*> none;
    options.selection = &none;
    // A fresh file, so that the output of the first write does not take part in the counts.
    CMemFile whole;
    ASSERT_TRUE(WriteIllustratorFile({&other, &out.design}, out.palette, whole, options));
    out.text.assign(whole.Bytes().begin(), whole.Bytes().end());
    // The two walks of the current design; the walk of the other design would make it three.
    EXPECT_EQ(out.Count("/CorvantiaData"), 2u);
    EXPECT_NE(out.text.find("%AI5_NumLayers: 2\r\n"), std::string::npos);
}

TEST(IllustratorExport, RgbToCmykTakesBlackOut)
{
    struct Case {
        int rgb;
        double c, m, y, k;
    };
    // 0x0000FF is red, hence magenta and yellow. The grey has equal channels and becomes black ink
    // alone, 1 - 128/255 or about 0.498. Black must give zero for the other inks, although nothing
    // is left to scale them by once K is 1.
    for (const Case& test : {Case{0x000000, 0, 0, 0, 1}, Case{0xFFFFFF, 0, 0, 0, 0}, Case{0x0000FF, 0, 1, 1, 0},
             Case{0x808080, 0, 0, 0, 1 - 128 / 255.0}}) {
        double c = 0, m = 0, y = 0, k = 0;
        RgbToCmyk(test.rgb, c, m, y, k);
        EXPECT_NEAR(c, test.c, 1e-9);
        EXPECT_NEAR(m, test.m, 1e-9);
        EXPECT_NEAR(y, test.y, 1e-9);
        EXPECT_NEAR(k, test.k, 1e-9);
    }
}

} // namespace
} // namespace corvantia
