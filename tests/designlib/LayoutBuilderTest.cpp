#include "LayoutFixtures.h"

#include "designlib/DesignHandle.h"
#include "designlib/TraceLog.h"
#include "geometry/points/Rect2D.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ObjectTypes.h"
#include "objects/vectors/VectorObject.h"
#include "platform/graphics/PictureFiles.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/stat.h>

namespace corvantia::testing {
namespace {

struct Extent {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
};

Extent ExtentOf(void* handle)
{
    Extent e;
    GetDesignRect(handle, &e.left, &e.right, &e.top, &e.bottom);
    return e;
}

COru4Doc& DocumentOf(void* handle)
{
    return *DesignHandle::From(handle)->document;
}

/// The handle of a layout built from the bytes; fails the test when the build reports a fault.
void* BuildLayout(const LayoutFolder& folder, const std::string& layout, StyleList* styles = nullptr)
{
    const auto bytes = LayoutBytes(layout);
    const std::u16string data = folder.FolderText();
    int error = 1;
    void* handle = GetDesignHandleFromXMLLayoutFileBuffer(const_cast<unsigned char*>(bytes.data()),
        static_cast<int>(bytes.size()), data.c_str(), nullptr, nullptr, styles, &error);
    EXPECT_EQ(error, CORV_OK);
    EXPECT_NE(handle, nullptr);
    return handle;
}

std::string DesignBlock(const LayoutFolder& folder, const std::string& more = "")
{
    return "<DESIGN>\n<DESIGNPATH>" + folder.DesignPath().string() + "</DESIGNPATH>\n" + more + "</DESIGN>\n";
}

CLettering* FirstLetteringOf(COru4Doc& document)
{
    for (const auto& design : document.Designs())
        for (const auto& object : design->Children())
            if (object->ObjectType() == ObjectTypeCode::kLettering)
                return dynamic_cast<CLettering*>(object.get());
    return nullptr;
}

int CountLines(const std::filesystem::path& log, const std::string& text)
{
    std::ifstream in(log);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.rfind(text, 0) == 0;
    return count;
}

TEST_F(LayoutTest, ALayoutWritesItsProjectItsMachineFileAndAPictureOfEachLettering)
{
    LayoutFolder folder;
    const auto layoutPath = folder / "job.xml";
    std::ofstream(layoutPath) << "<OUTPUTPATH>" << (folder / "job.xml").string() << "</OUTPUTPATH>\n"
                              << "<GENERATEFILES>1</GENERATEFILES>\n<EXPANDEDFILE>1</EXPANDEDFILE>\n"
                              << DesignBlock(folder, LetteringBlock("ABC", "<YOFFSET>-150</YOFFSET>\n"))
                              << LetteringBlock("HEAD");
    const std::u16string path = Text(layoutPath);
    const std::u16string data = folder.FolderText();

    const int stitches = ProcessXML(path.c_str(), data.c_str(), nullptr, CORV_FORMAT_DST, 72, 0);
    EXPECT_GT(stitches, 5);
    EXPECT_EQ(GetProjectStitchCount(path.c_str(), data.c_str(), nullptr, CORV_FORMAT_DST), stitches);
    for (const char* name : {"job.ziv", "job.dst", "job_text_1.png"})
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;

    // The project opens again with the placed design and both letterings.
    int error = -1;
    void* project = GetDesignHandleFromFile(Text(folder / "job.ziv").c_str(), nullptr, &error);
    ASSERT_EQ(error, CORV_OK);
    EXPECT_EQ(GetDesignCount(project), 3);
    EXPECT_EQ(GetNumLetteringObjects(project), 2);
    FreeDesignHandle(project);

    const auto picture = ReadPictureFile(folder / "job_text_1.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->Width(), picture->Height()) << "letters side by side";
}

TEST_F(LayoutTest, DesignsTurnClockwiseAndLetteringsCounterClockwiseAboutTheirCentres)
{
    LayoutFolder folder;
    // The L's centre lands on the offsets; its first stitch, left of the centre, goes up when turned clockwise.
    void* turned = BuildLayout(folder, DesignBlock(folder, "<DEG>90</DEG>\n<XOFF>1000</XOFF>\n<YOFF>500</YOFF>\n"));
    const Extent extent = ExtentOf(turned);
    EXPECT_NEAR(extent.Width(), 100, 1);
    EXPECT_NEAR(extent.Height(), 200, 1);
    EXPECT_NEAR((extent.left + extent.right) / 2, 1000, 1);
    EXPECT_NEAR((extent.top + extent.bottom) / 2, 500, 1);
    const CPoint2D first = DocumentOf(turned).GetDesign(0)->GetChild(0)->Stitches().front().GetPoint2D();
    EXPECT_NEAR(first.x, 950, 1);
    EXPECT_NEAR(first.y, 600, 1);
    FreeDesignHandle(turned);

    // The first letter, on the left of the line, goes down when the line turns counter-clockwise.
    for (const int angle : {0, 90}) {
        SCOPED_TRACE(angle);
        void* handle = BuildLayout(folder, LetteringBlock("HEAD", "<ROTANG>" + std::to_string(angle) + "</ROTANG>\n"));
        CLettering* lettering = FirstLetteringOf(DocumentOf(handle));
        ASSERT_NE(lettering, nullptr);
        std::vector<CLetter*> letters;
        lettering->GetLetters(letters);
        ASSERT_EQ(letters.size(), 4u);
        const CPoint2D from = letters.front()->GetReferencePoint();
        const CPoint2D to = letters.back()->GetReferencePoint();
        const Extent e = ExtentOf(handle);
        if (angle == 0) {
            EXPECT_GT(e.Width(), e.Height());
            EXPECT_LT(from.x, to.x - 100);
        } else {
            EXPECT_GT(e.Height(), e.Width());
            EXPECT_LT(from.y, to.y - 100);
            EXPECT_NEAR(from.x, to.x, 1);
        }
        FreeDesignHandle(handle);
    }
}

TEST_F(LayoutTest, MirrorsScaleAndTheColourOfALetteringTakeTheirPlace)
{
    LayoutFolder folder;
    struct Case {
        const char* elements;
        double firstX, firstY, width, height;
    } cases[] = {
        {"", -100, -50, 200, 100},
        {"<HORIENT>1</HORIENT>\n", 100, -50, 200, 100},
        {"<VORIENT>1</VORIENT>\n", -100, 50, 200, 100},
        {"<SIZEX>2</SIZEX>\n<SIZEY>0.5</SIZEY>\n", -200, -25, 400, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        void* handle = BuildLayout(folder, DesignBlock(folder, c.elements));
        const CPoint2D first = DocumentOf(handle).GetDesign(0)->GetChild(0)->Stitches().front().GetPoint2D();
        EXPECT_NEAR(first.x, c.firstX, 1);
        EXPECT_NEAR(first.y, c.firstY, 1);
        EXPECT_NEAR(ExtentOf(handle).Width(), c.width, 1);
        EXPECT_NEAR(ExtentOf(handle).Height(), c.height, 1);
        FreeDesignHandle(handle);
    }

    // A lettering after a design starts with a colour change and takes the layout's colour in its entry.
    void* handle = BuildLayout(folder,
        DesignBlock(folder, LetteringBlock("AB", "<COLORR>10</COLORR>\n<COLORG>200</COLORG>\n<COLORB>30</COLORB>\n")));
    EXPECT_EQ(GetDesignCount(handle), 2);
    EXPECT_EQ(IsLetteringDesign(handle, 1), 1);
    const ThreadColor colour = GetDesignColor(handle, 1);
    EXPECT_EQ(colour.red, 10);
    EXPECT_EQ(colour.green, 200);
    EXPECT_EQ(colour.blue, 30);
    FreeDesignHandle(handle);
}

TEST_F(LayoutTest, ALetteringTakesTheChartThreadNearestItsColour)
{
    LayoutFolder folder;
    const auto chart = folder / "Silks.tch";
    std::ofstream(chart) << "1001\tPoppy\t220\t20\t30\n1002\tMoss\t40\t120\t40\n";
    const std::string red = "<COLORR>200</COLORR>\n<COLORG>0</COLORG>\n<COLORB>0</COLORB>\n";
    const auto bytes = LayoutBytes(LetteringBlock("AB", red));
    const std::u16string data = folder.FolderText();
    for (const auto& [chartPath, expected] :
        {std::pair{Text(chart), 220}, std::pair{Text(folder / "none.tch"), 200}, std::pair{std::u16string(), 200}}) {
        SCOPED_TRACE(Utf16ToUtf8(chartPath));
        int error = -1;
        void* handle = GetDesignHandleFromXMLLayoutFileBuffer(const_cast<unsigned char*>(bytes.data()),
            static_cast<int>(bytes.size()), data.c_str(), chartPath.empty() ? nullptr : chartPath.c_str(), nullptr,
            nullptr, &error);
        ASSERT_EQ(error, CORV_OK);
        EXPECT_EQ(GetDesignColor(handle, 0).red, expected);
        const CPaletteColor& entry = DocumentOf(handle).Project().palette.Entry(0);
        EXPECT_EQ(entry.m_strName, expected == 220 ? "Poppy" : "");
        EXPECT_EQ(entry.m_nCode, expected == 220 ? 1001 : 0);
        FreeDesignHandle(handle);
    }
}

TEST_F(LayoutTest, FontLetteringsNeedNoStyleAndTypeFourBecomesVectorArtInItsColour)
{
    LayoutFolder folder;
    const std::string font = "<ALPNAME>DejaVu Sans</ALPNAME>\n<TEXT>Hi</TEXT>\n<HEIGHT>200</HEIGHT>\n"
                             "<COLORR>0</COLORR>\n<COLORG>0</COLORG>\n<COLORB>255</COLORB>\n";
    void* lettering = BuildLayout(folder, "<LETTERING>\n<ALPTYPE>1</ALPTYPE>\n" + font + "</LETTERING>\n");
    EXPECT_EQ(GetNumLetteringObjects(lettering), 1);
    EXPECT_NEAR(ExtentOf(lettering).Height(), 200, 40);
    FreeDesignHandle(lettering);

    void* art = BuildLayout(folder, "<LETTERING>\n<ALPTYPE>4</ALPTYPE>\n" + font + "</LETTERING>\n");
    EXPECT_EQ(GetNumLetteringObjects(art), 0);
    EXPECT_EQ(IsVectorDesign(art), 1);
    const CDesign& design = *DocumentOf(art).GetDesign(0);
    ASSERT_GE(design.GetChildCount(), 2) << "the shapes of two letters";
    for (const auto& object : design.Children()) {
        const auto* vector = dynamic_cast<const CVectorObject*>(object.get());
        ASSERT_NE(vector, nullptr);
        EXPECT_EQ(vector->GetFillColor(), 0xFF0000);
    }
    FreeDesignHandle(art);
}

TEST_F(LayoutTest, AStyleIsFoundByItsAlphabetsNameInTheListOrTheFolder)
{
    LayoutFolder folder;
    std::ifstream in(folder / "STYLES" / "Fixture.ST2", std::ios::binary);
    const std::vector<char> style((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::u16string listed = u"FIXTURE";
    StyleList styles{listed.c_str(), style.data(), static_cast<int>(style.size()), nullptr};
    void* fromList = BuildLayout(folder, LetteringBlock("AB"), &styles);
    EXPECT_EQ(GetNumLetteringObjects(fromList), 1);
    FreeDesignHandle(fromList);

    // A style the list or the folder lacks ends the build after what came before it; so does a name that would
    // reach out of the styles folder.
    const std::u16string data = folder.FolderText();
    for (const std::string name : {"Missing", "../STYLES/Fixture", "/Fixture"}) {
        SCOPED_TRACE(name);
        const auto layoutPath = folder / "broken.xml";
        std::ofstream(layoutPath) << DesignBlock(folder) << "<LETTERING>\n<ALPNAME>" << name
                                  << "</ALPNAME>\n<TEXT>AB</TEXT>\n</LETTERING>\n"
                                  << DesignBlock(folder);
        int error = 0;
        void* handle = GetDesignHandleFromXMLLayoutFile(
            Text(layoutPath).c_str(), data.c_str(), nullptr, nullptr, name == "Missing" ? &styles : nullptr, &error);
        EXPECT_EQ(error, CORV_STYLE_NOT_FOUND);
        ASSERT_NE(handle, nullptr) << "the file form hands back what was built";
        EXPECT_EQ(GetDesignCount(handle), 2) << "the first design and the lettering's own";
        FreeDesignHandle(handle);

        const auto bytes
            = LayoutBytes(DesignBlock(folder) + "<LETTERING>\n<ALPNAME>" + name + "</ALPNAME>\n</LETTERING>\n");
        error = 0;
        EXPECT_EQ(GetDesignHandleFromXMLLayoutFileBuffer(const_cast<unsigned char*>(bytes.data()),
                      static_cast<int>(bytes.size()), data.c_str(), nullptr, nullptr, nullptr, &error),
            nullptr);
        EXPECT_EQ(error, CORV_STYLE_NOT_FOUND);
    }

    const auto bytes
        = LayoutBytes("<DESIGN>\n<DESIGNPATH>" + (folder / "none.dst").string() + "</DESIGNPATH>\n</DESIGN>\n");
    int error = 0;
    EXPECT_EQ(GetDesignHandleFromXMLLayoutFileBuffer(const_cast<unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()), data.c_str(), nullptr, nullptr, nullptr, &error),
        nullptr);
    EXPECT_EQ(error, CORV_DESIGN_NOT_OPENED);
}

TEST_F(LayoutTest, AlphabetsAndStylesHandedInAsListsNeedNoFolder)
{
    LayoutFolder folder;
    const auto bytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::vector<char> alphabet = bytes(folder / "Fixture.ofa");
    const std::vector<char> style = bytes(folder / "STYLES" / "Fixture.ST2");
    std::filesystem::remove(folder / "Fixture.ofa");
    const std::u16string alphabetName = u"fixture.OFA";
    const std::u16string styleName = u"Fixture";
    AlphabetList alphabets{alphabetName.c_str(), alphabet.data(), static_cast<int>(alphabet.size()), nullptr};
    StyleList styles{styleName.c_str(), style.data(), static_cast<int>(style.size()), nullptr};

    // The first call hands the lists over without a layout; the next ones letter in them.
    int error = 5;
    EXPECT_EQ(
        GetDesignHandleFromXMLLayoutFileBuffer(nullptr, 0, nullptr, nullptr, &alphabets, nullptr, &error), nullptr);
    EXPECT_EQ(error, 5);
    const auto layout = LayoutBytes(LetteringBlock("HEAD"));
    void* handle = GetDesignHandleFromXMLLayoutFileBuffer(const_cast<unsigned char*>(layout.data()),
        static_cast<int>(layout.size()), nullptr, nullptr, nullptr, &styles, &error);
    ASSERT_EQ(error, CORV_OK);
    EXPECT_GT(ExtentOf(handle).Width(), 200) << "four letters from the alphabet in memory";
    FreeDesignHandle(handle);
}

TEST_F(LayoutTest, TheSameLayoutIsBuiltOnceAndAnotherOneReplacesIt)
{
    LayoutFolder folder;
    const auto log = folder / "trace.log";
    EnableLogging(Text(log).c_str());
    const std::u16string data = folder.FolderText();
    auto first = LayoutBytes(LetteringBlock("AB"));
    auto second = LayoutBytes(LetteringBlock("ABCD"));

    RetDataStruct request{};
    const int built = GetXMLLayoutInfo(
        first.data(), static_cast<int>(first.size()), data.c_str(), nullptr, nullptr, nullptr, &request);
    EXPECT_GT(built, 0);
    EXPECT_EQ(request.stitchCount, built);
    RetDataStruct again{};
    EXPECT_EQ(
        GetXMLLayoutInfo(first.data(), static_cast<int>(first.size()), data.c_str(), nullptr, nullptr, nullptr, &again),
        0);
    EXPECT_EQ(again.stitchCount, built);
    EXPECT_EQ(CountLines(log, "Begin Process VRS Project"), 1);

    RetDataStruct processed{};
    EXPECT_EQ(ProcessXMLLayoutFile(
                  second.data(), static_cast<int>(second.size()), data.c_str(), nullptr, nullptr, nullptr, &processed),
        0);
    EXPECT_GT(processed.stitchCount, built) << "four letters";
    EXPECT_EQ(CountLines(log, "Begin Process VRS Project"), 2);
    EnableLogging(nullptr);

    RetDataStruct nothing{};
    EXPECT_EQ(
        GetXMLLayoutInfo(nullptr, 0, data.c_str(), nullptr, nullptr, nullptr, &nothing), CORV_LAYOUT_WITHOUT_DATA);
}

TEST_F(LayoutTest, APipeNamedAsADesignIsNotReadFrom)
{
    LayoutFolder folder;
    const auto pipe = folder / "waiting.dst";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::u16string data = folder.FolderText();
    // Nothing ever writes into the pipe: a read from it would wait for ever.
    int error = 0;
    void* handle = GetDesignHandleFromFile(Text(pipe).c_str(), nullptr, &error);
    EXPECT_EQ(error, CORV_DESIGN_NOT_OPENED);
    FreeDesignHandle(handle);

    // A layout naming the pipe is answered as one naming a missing file is.
    const auto errorOfLayoutNaming = [&](const std::filesystem::path& path) {
        auto layout = LayoutBytes(
            DesignBlock(folder) + "<DESIGN>\n<DESIGNPATH>" + path.string() + "</DESIGNPATH>\n</DESIGN>\n");
        int layoutError = 0;
        FreeDesignHandle(GetDesignHandleFromXMLLayoutFileBuffer(layout.data(), static_cast<int>(layout.size()),
            data.c_str(), data.c_str(), nullptr, nullptr, &layoutError));
        return layoutError;
    };
    EXPECT_EQ(errorOfLayoutNaming(pipe), errorOfLayoutNaming(folder / "missing.dst"));
}

TEST_F(LayoutTest, AnotherLayoutWithTheSameChecksumIsBuiltAnew)
{
    LayoutFolder folder;
    const auto log = folder / "trace.log";
    EnableLogging(Text(log).c_str());
    const std::u16string data = folder.FolderText();
    // Swapping the texts of two letterings keeps both sums of the bytes.
    auto first = LayoutBytes(LetteringBlock("AB") + LetteringBlock("BA"));
    auto second = LayoutBytes(LetteringBlock("BA") + LetteringBlock("AB"));
    ASSERT_NE(first, second);
    ASSERT_EQ(LayoutChecksum(first), LayoutChecksum(second));

    RetDataStruct request{};
    EXPECT_GT(GetXMLLayoutInfo(
                  first.data(), static_cast<int>(first.size()), data.c_str(), nullptr, nullptr, nullptr, &request),
        0);
    EXPECT_GT(GetXMLLayoutInfo(
                  second.data(), static_cast<int>(second.size()), data.c_str(), nullptr, nullptr, nullptr, &request),
        0);
    EXPECT_EQ(CountLines(log, "Begin Process VRS Project"), 2);
    EnableLogging(nullptr);
}

TEST_F(LayoutTest, TheOlderBuildSizesDesignsAndPlacesThemFromTheFirstOnesCentre)
{
    LayoutFolder folder;
    const auto layoutPath = folder / "older.xml";
    const std::string sizes = "<SIZEX>400</SIZEX>\n<SIZEY>200</SIZEY>\n";
    std::ofstream(layoutPath) << "<OUTPUTPATH>" << (folder / "older.xml").string() << "</OUTPUTPATH>\n"
                              << "<GENERATEFILES>1</GENERATEFILES>\n"
                              << DesignBlock(folder, sizes + "<XOFF>300</XOFF>\n")
                              << DesignBlock(folder,
                                     sizes + "<XOFF>1000</XOFF>\n<YOFF>0</YOFF>\n"
                                         + "<LETTERING>\n<ALPNAME>Block</ALPNAME>\n<TEXT>AB</TEXT>\n</LETTERING>\n");
    const std::u16string data = folder.FolderText();
    EXPECT_EQ(BuildVrsProject(Text(layoutPath).c_str(), data.c_str(), nullptr, -1), 1);

    int error = -1;
    void* project = GetDesignHandleFromFile(Text(folder / "older.ziv").c_str(), nullptr, &error);
    ASSERT_EQ(error, CORV_OK);
    ASSERT_EQ(GetDesignCount(project), 2);
    void* second = ExtractDesign(project, 1);
    const Extent first = ExtentOf(project);
    EXPECT_NEAR(first.Width(), 400, 1);
    EXPECT_NEAR(first.Height(), 200, 1);
    EXPECT_NEAR(first.left + first.right, 0, 1) << "the first design is not moved by its offset";
    EXPECT_NEAR(first.top + first.bottom, 0, 1);

    // The second design's extent holds its lettering too: its design part is found by its first stitch.
    const CPoint2D start = DocumentOf(second).GetDesign(0)->GetChild(0)->Stitches().front().GetPoint2D();
    EXPECT_NEAR(start.x, 1000 - 200, 1);
    EXPECT_NEAR(start.y, -100, 1);
    CLettering* lettering = FirstLetteringOf(DocumentOf(second));
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->Params().LetterParams.Alphabet.AlphabetName, "BLOCK" + std::string(11, ' '));
    FreeDesignHandle(second);
    FreeDesignHandle(project);
}

} // namespace
} // namespace corvantia::testing
