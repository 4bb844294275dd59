#include "designlib/garment/GPInterface.h"
#include "designlib/garment/XmlFileStoreArchive.h"

#include "archive/binary/XBinStoreArchive.h"
#include "document/GarmentPreparation.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/serial/File.h"
#include "platform/serial/TextCodec.h"
#include "products/GarmentFixtures.h"
#include "support/Environment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace corvantia::testing {
namespace {

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// The text of a UTF-16 file after its byte-order mark, or "no mark" when it has none.
std::string Utf16Text(const std::filesystem::path& path)
{
    const std::string bytes = FileBytes(path);
    if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE")
        return "no mark";
    std::u16string units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(
            static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
    return Utf16ToUtf8(units);
}

/// An object holding what the archive writes of its values.
class Values : public CXObject {
public:
    bool Serialize(CXArchive& ar) override
    {
        double rounded[] = {2.0004, 2.0006, -1.25, -0.0004};
        for (double& value : rounded)
            ar.Value("Real", value);
        unsigned int all = 4294967295u;
        ar.Value("Unsigned", all);
        std::string text = "Fish & <Chips>";
        ar.Value("Text", text);
        ar.ObjectBegin("Quoted");
        ar.Attribute("Name", text = "say \"hi\"");
        ar.ObjectEnd();
        std::vector<std::uint8_t> block = {1, 2, 3};
        ar.ValueBin("Block", block);
        return true;
    }
};

class Shared : public CXObject {
public:
    bool Serialize(CXArchive& ar) override
    {
        int value = 7;
        ar.Value("Value", value);
        return true;
    }
};

TEST(XmlFileStoreArchive, WritesUtf16WithLineFeedsAndTabs)
{
    TempFolder folder;
    {
        CXmlFileStoreArchive ar;
        ASSERT_TRUE(ar.OpenFile(folder / "empty.xml"));
        ar.WriteHeader();
        ar.ObjectBegin("Views");
        int count = 0;
        ar.Attribute("Count", count);
        ar.ObjectEnd();
    }
    EXPECT_EQ(Utf16Text(folder / "empty.xml"), "<?xml version=\"1.0\"?>\n<Views Count=\"0\"></Views>");

    Values values;
    Shared shared;
    {
        CXmlFileStoreArchive ar;
        ASSERT_TRUE(ar.OpenFile(folder / "values.xml"));
        ar.WriteHeader();
        ar.ObjectBegin("Root");
        ar.Value("Values", values);
        CXObject* pointer = &shared;
        ar.Value("First", pointer);
        ar.Value("Second", pointer);
        ar.ObjectEnd();
        EXPECT_TRUE(ar.Close());
    }
    EXPECT_EQ(Utf16Text(folder / "values.xml"),
        "<?xml "
        "version=\"1.0\"?>\n<Root>\n\t<Values>\n\t\t<Real>2</Real>\n\t\t<Real>2.001</Real>\n\t\t<Real>-1.25</Real>"
        "\n\t\t<Real>0</Real>\n\t\t<Unsigned>-1</Unsigned>\n\t\t<Text>Fish &amp; &lt;Chips&gt;</Text>"
        "\n\t\t<Quoted Name=\"say &quot;hi&quot;\"></Quoted>\n\t\t<Block>\n\t\t\t<Size>3</Size>\n\t\t\t<Data></Data>"
        "\n\t\t</Block>\n\t</Values>\n\t<First ref=\"1\">\n\t\t<Value>7</Value>\n\t</First>\n\t<Second ref=\"1\">"
        "</Second>\n</Root>");
    CXmlFileStoreArchive refused;
    EXPECT_FALSE(refused.OpenFile(folder / "missing" / "file.xml"));
}

TEST(XmlFileStoreArchive, WritesNumbersWithADecimalPointUnderACommaDecimalLocale)
{
    const testing::ScopedLocale locale(testing::kCommaDecimalLocale);
    if (!locale.Active())
        GTEST_SKIP() << testing::kCommaDecimalLocale << " is not installed";
    TempFolder folder;
    {
        CXmlFileStoreArchive ar;
        ASSERT_TRUE(ar.OpenFile(folder / "values.xml"));
        ar.WriteHeader();
        ar.ObjectBegin("Root");
        double value = -1.25;
        ar.Attribute("Scale", value);
        ar.ObjectEnd();
        EXPECT_TRUE(ar.Close());
    }
    EXPECT_EQ(Utf16Text(folder / "values.xml"), "<?xml version=\"1.0\"?>\n<Root Scale=\"-1.25\"></Root>");
}

class GarmentInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterGarmentFixtures();
        garment = SampleGarment();
    }

    /// Saves the garment as a garment preparation file and opens it.
    void OpenPreparation()
    {
        CMemFile file;
        {
            CXBinStoreArchive ar;
            ar.OpenStream(&file);
            ar.WriteHeader();
            ar.ObjectBegin("GarmentPrep");
            CXObject* views = garment.get();
            ar.Value("Views", views);
            int selection = 2;
            ar.Value("CurrGarmentSel", selection);
            ar.ObjectEnd();
            ar.Finalize();
        }
        const auto bytes = file.Detach();
        std::ofstream(folder / "shirt.gfm", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_EQ(gp.Open(Utf8ToUtf16((folder / "shirt.gfm").string())), 1);
    }

    std::u16string Path(const std::string& name) { return Utf8ToUtf16((folder / name).string()); }

    TempFolder folder;
    std::unique_ptr<CGPColorComboData> garment;
    CGPInterface gp;
};

TEST_F(GarmentInterfaceTest, APreparationOpensWithItsGarmentAndSelection)
{
    EXPECT_EQ(gp.Open(Path("missing.gfm")), 0);
    EXPECT_EQ(gp.GetNumSaveJpegs(), 0);
    EXPECT_EQ(gp.OutputViewDataXML(Path("none.xml")), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "none.xml"));

    OpenPreparation();
    ASSERT_TRUE(gp.Garment());
    EXPECT_EQ(gp.GarmentSelection(), 2);
    EXPECT_EQ(gp.Garment()->Masks.size(), 2u);
    EXPECT_EQ(gp.GetNumSaveJpegs(), 2) << "one view in two combinations";
    gp.Close();
    EXPECT_FALSE(gp.Garment());
}

TEST_F(GarmentInterfaceTest, TheProductFileIsUtf16AndMarksTheFlaggedSize)
{
    garment->ProductMaster->Supplier = "A&B";
    OpenPreparation();
    ASSERT_EQ(gp.OutputProductDataXML(Path("product.xml")), 1);
    const std::string text = Utf16Text(folder / "product.xml");
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n<Product>\n\t<Supplier>A&amp;B</Supplier>\n", 0), 0u) << text;
    EXPECT_NE(text.find("<Name>Medium</Name>\n\t\t\t<Code>M</Code>\n\t\t\t<Weight>0.2</Weight>\n\t\t\t<Price>0</Price>"
                        "\n\t\t\t<DefaultSize>1</DefaultSize>"),
        std::string::npos);
    EXPECT_EQ(text.find("<DefaultSize>"), text.rfind("<DefaultSize>")) << "only the flagged size";
    EXPECT_NE(
        text.find("<Name>Red-White</Name>\n\t\t\t<Code>RD-WH</Code>\n\t\t\t<ColorValues>\n\t\t\t\t<RGB>192,0,0</RGB>"),
        std::string::npos);
    EXPECT_NE(text.find("<Items Count=\"4\">"), std::string::npos) << "the items read with the preparation";

    ASSERT_EQ(gp.OutputViewDataXML(Path("views.xml")), 1);
    EXPECT_EQ(Utf16Text(folder / "views.xml"),
        "<?xml version=\"1.0\"?>\n<Views "
        "Count=\"1\">\n\t<View>\n\t\t<DefaultView>1</DefaultView>\n\t\t<Name>Front</Name>"
        "\n\t\t<SizePixels X=\"50\" Y=\"44\"></SizePixels>\n\t\t<SizeMM X=\"18\" Y=\"15.9\"></SizeMM>"
        "\n\t\t<DropZones Count=\"0\"></DropZones>\n\t</View>\n</Views>");
}

TEST_F(GarmentInterfaceTest, WithoutFlagsTheDefaultItemsSizeIsTheDefault)
{
    for (CProductSizeData& size : garment->ProductMaster->SizeData)
        size.Default = 0;
    garment->ProductMaster->SizeData.push_back(garment->ProductMaster->SizeData[1]);
    OpenPreparation();
    auto& items = const_cast<CGPColorComboData*>(gp.Garment())->ProductMaster->Items;
    ASSERT_EQ(items.size(), 6u);
    items[1].DefaultItem = 1;
    ASSERT_EQ(gp.OutputProductDataXML(Path("product.xml")), 1);
    const std::string text = Utf16Text(folder / "product.xml");
    const std::size_t first = text.find("<DefaultSize>");
    ASSERT_NE(first, std::string::npos);
    EXPECT_GT(first, text.find("<Name>Medium</Name>"));
    EXPECT_GT(text.find("<DefaultSize>", first + 1), text.rfind("<Name>Medium</Name>", text.find("<Colors")))
        << "both sizes coded M";
}

TEST_F(GarmentInterfaceTest, EveryViewIsWrittenInEveryCombinationUnderTheFolderAndPrefix)
{
    const auto jpeg = EncodePicture(GarmentPicture(), "image/jpeg", 90);
    ASSERT_TRUE(jpeg);
    garment->Views[0]->ImageData->JpegData = *jpeg;
    for (const char* name : {"Back", "Side"}) {
        auto& view = garment->Views.emplace_back(std::make_unique<CGPGarmentImage>());
        view->ImageData = std::make_unique<CGPColorChangeImageData>();
        view->ImageData->ViewName = name;
        view->ImageData->JpegData = *jpeg;
    }
    for (const auto& set : garment->Masks[0]->Colors) {
        auto& combination = garment->ValidColors.emplace_back(std::make_unique<CGPValidColor>());
        combination->Colors = {set.get()};
    }
    OpenPreparation();
    EXPECT_EQ(gp.GetNumSaveJpegs(), 12) << "three views in four combinations";

    const auto written = [&](const std::string& name) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder / name))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    };
    std::filesystem::create_directories(folder / "plain");
    std::filesystem::create_directories(folder / "slashed");
    EXPECT_EQ(gp.SaveAllJpegs(Path("plain"), u"shirt"), 1);
    EXPECT_EQ(gp.SaveAllJpegs(Path("slashed") + u"/", u"shirt"), 1);
    const std::vector<std::string> files = written("plain");
    EXPECT_EQ(files.size(), 12u);
    EXPECT_EQ(files, written("slashed")) << "a folder given with its separator names the same files";
    EXPECT_NE(std::find(files.begin(), files.end(), "shirt_RD-WH_Front.jpg"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "shirt_BL_Side.jpg"), files.end());
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(GarmentPreparationFile, APreparationThatTheProgramSavesOpensInTheInterface)
{
    RegisterGarmentFixtures();
    TempFolder folder;
    const std::unique_ptr<CGPColorComboData> garment = SampleGarment();
    const std::vector<std::uint8_t> bytes = WriteGarmentPreparation(*garment, 0, "notes");
    std::ofstream(folder / "saved.gfm", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    CGPInterface gp;
    ASSERT_EQ(gp.Open(Utf8ToUtf16((folder / "saved.gfm").string())), 1);
    ASSERT_NE(gp.Garment(), nullptr);
    EXPECT_EQ(gp.Garment()->Views.size(), 1u);
    EXPECT_EQ(gp.Garment()->ValidColors.size(), 2u);
    EXPECT_EQ(gp.GetNumSaveJpegs(), 2);
    // A preparation saved from one that was opened opens and saves to the same bytes again.
    const std::vector<std::uint8_t> saved = WriteGarmentPreparation(*gp.Garment(), 0, "notes");
    std::ofstream(folder / "again.gfm", std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
    CGPInterface reopened;
    ASSERT_EQ(reopened.Open(Utf8ToUtf16((folder / "again.gfm").string())), 1);
    EXPECT_EQ(WriteGarmentPreparation(*reopened.Garment(), 0, "notes"), saved);
}

} // namespace
} // namespace corvantia::testing
