/*
 * Times the building of a layout file by ProcessXML. The setup writes an alphabet, a style, a
 * stitch design and a layout into one temporary folder; the benchmark then passes the layout's
 * path and that folder to ProcessXML in each round. The folder object must outlive the loop, since
 * the files are in it.
 */
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include "designlib/CorvantiaDLL.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/serial/TextCodec.h"
#include "styles/LetteringStyleFiles.h"
#include "styles/PrjDefaults.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace corvantia {
namespace {

constexpr int kLayoutDesigns = 10;
constexpr int kDesignStitches = 2000;

/// A folder with the fixture alphabet and its style, a design file of 2,000 stitches and a layout that places it
/// ten times, each with a lettering, writing a native project and a Tajima file.
std::filesystem::path WriteLayoutFolder(const testing::TempFolder& folder)
{
    RegisterDocumentClasses();
    CPrjDefaults defaults;
    testing::WriteFixtureAlphabet(folder / "Fixture.ofa", defaults);
    // The name has to agree with the alphabet file written above, the style file saved below and
    // the ALPNAME in the layout.
    defaults.LetteringParams.LetterParams.Alphabet.AlphabetName = "Fixture";
    defaults.LetteringParams.LetterParams.Alphabet.AlphabetType = CAlphabetMap::ofaType;
    std::filesystem::create_directories(folder / "STYLES");
    CLetteringStyleFolder(folder / "STYLES").SaveStyleFile("Fixture", defaults);

    CZIVDesignDocument document;
    auto design = std::make_unique<CDesign>(0);
    auto stitches = std::make_unique<CExpStitch>();
    // Two thousand stitches swing 40 units across and climb half a unit each; the last is at (40,
    // 999.5).
    for (int i = 0; i < kDesignStitches; ++i)
        stitches->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D((i % 2) * 40.0, i * 0.5));
    design->AddChild(std::move(stitches));
    document.InsertDesign(false, std::move(design));
    document.ExportDesignFile(folder / "zigzag.dst");

    const auto layout = folder / "job.xml";
    // The stream is closed when the function returns, which flushes the text before the caller
    // uses the path.
    std::ofstream out(layout);
    out << "<OUTPUTPATH>" << layout.string() << "</OUTPUTPATH>\n<GENERATEFILES>1</GENERATEFILES>\n"
        << "<EXPANDEDFILE>1</EXPANDEDFILE>\n";
    // Design and lettering of one entry share their x offset: entry 3 has 900 for both, with the
    // lettering at -300 in y.
    for (int i = 0; i < kLayoutDesigns; ++i)
        out << "<DESIGN>\n<DESIGNPATH>" << (folder / "zigzag.dst").string() << "</DESIGNPATH>\n<XOFF>" << i * 300
            << "</XOFF>\n<LETTERING>\n<ALPTYPE>2</ALPTYPE>\n<ALPNAME>Fixture</ALPNAME>\n<TEXT>HEAD</TEXT>\n"
            << "<YOFFSET>-300</YOFFSET>\n<XOFFSET>" << i * 300 << "</XOFFSET>\n</LETTERING>\n</DESIGN>\n";
    return layout;
}

void BM_BuildLayoutOfTenDesignsAndTenLetterings(benchmark::State& state)
{
    testing::TempFolder folder;
    const std::u16string layout = Utf8ToUtf16(WriteLayoutFolder(folder).string());
    const std::u16string data = Utf8ToUtf16(folder.Path().string());
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessXML(layout.c_str(), data.c_str(), nullptr, CORV_FORMAT_DST, 72, 0));
}
BENCHMARK(BM_BuildLayoutOfTenDesignsAndTenLetterings)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
