/*
 * Exports the sample garment as product XML into a temporary folder and compares the text written.
 * One test matches the product file byte for byte, and the others search for single passages. Drop
 * zones reach the exporter through a reader function that the fixture installs: it looks up a
 * design object's name in a map that the tests fill. A zone therefore needs both an object in the
 * view's outlines and an entry in the map, which AddZone makes together, and both must be there
 * before the export runs.
 */
#include "products/GarmentFixtures.h"

#include "products/garment/DropZones.h"
#include "products/xml/ProductXml.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace corvantia::testing {
namespace {

// Binary mode keeps the carriage returns and the byte-order mark, which text mode may change on
// Windows. A file that cannot be opened gives an empty string, so the comparison fails without an
// exception.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Drop zones by the name of the design object that stands for their application area.
std::map<std::string, DropZoneArea>& Zones()
{
    // Built on first use and kept until the program ends, so entries outlive the test that made
    // them unless they are cleared.
    static std::map<std::string, DropZoneArea> zones;
    return zones;
}

// An object whose name is not in the map, such as the sample's own layers, is reported as no area
// at all. The zone is handed back as a copy, so it shows what the map held at the time of the
// call.
std::optional<DropZoneArea> ZoneOf(const COutlines& object)
{
    const auto found = Zones().find(object.GetName());
    return found == Zones().end() ? std::nullopt : std::optional<DropZoneArea>(found->second);
}

// Gives each test a new sample garment and an empty set of zones, with the reader in place for as
// long as the test runs.
class ProductXmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The classes are registered before the sample garment is built. Clearing the zones keeps
        // an area of an earlier test from turning up again under the same name.
        RegisterGarmentFixtures();
        SetDropZoneReader(&ZoneOf);
        Zones().clear();
        garment = SampleGarment();
    }
    // The reader is set for the whole program, so it is taken out again; otherwise later tests in
    // the same run would still be asking this map.
    void TearDown() override { SetDropZoneReader(nullptr); }

    /// An embroidery area on the body layer of the view, in design units.
    DropZoneArea& AddZone(const std::string& name, CRect2D rect, bool embroidery = true, bool printing = false)
    {
        auto area = std::make_unique<CDesign>();
        area->SetName(name);
        // The object carries no shape of its own. It only gives the exporter a name to ask about,
        // and the rectangle comes from the map entry.
        garment->Views[0]->ImageData->OutlineData[0]->AddChild(std::move(area));
        // References into a std::map stay valid while other entries are added, so a caller may go
        // on changing its zone after adding more. Using a name twice would change the first entry
        // instead of making a second.
        DropZoneArea& zone = Zones()[name];
        zone.id = name;
        // The four values are two pairs of lower and upper bounds: {150, 500, 150, 500} is a
        // square with sides of 350.
        zone.rect = rect;
        zone.embroidery = embroidery;
        zone.printing = printing;
        return zone;
    }

    TempFolder folder;
    std::unique_ptr<CGPColorComboData> garment;
};

/// What the sample garment's product file holds, after its byte-order mark.
const std::string kSampleProductFile = "<?xml version=\"1.0\"?>\r\n"
                                       "<Product>\r\n"
                                       "\t<Supplier>Acme</Supplier>\r\n"
                                       "\t<SupplierCode>AC</SupplierCode>\r\n"
                                       "\t<Mill></Mill>\r\n"
                                       "\t<MillCode>M1</MillCode>\r\n"
                                       "\t<Product>T-Shirt</Product>\r\n"
                                       "\t<ProductCode>TS</ProductCode>\r\n"
                                       "\t<Description></Description>\r\n"
                                       "\t<Sizes Count=\"2\">\r\n"
                                       "\t\t<Size>\r\n"
                                       "\t\t\t<Name>Large</Name>\r\n"
                                       "\t\t\t<Code>L</Code>\r\n"
                                       "\t\t\t<Weight>0</Weight>\r\n"
                                       "\t\t\t<Price>12.5</Price>\r\n"
                                       "\t\t</Size>\r\n"
                                       "\t\t<Size>\r\n"
                                       "\t\t\t<Name>Medium</Name>\r\n"
                                       "\t\t\t<Code>M</Code>\r\n"
                                       "\t\t\t<Weight>0.2</Weight>\r\n"
                                       "\t\t\t<Price>0</Price>\r\n"
                                       "\t\t\t<DefaultSize>1</DefaultSize>\r\n"
                                       "\t\t</Size>\r\n"
                                       "\t</Sizes>\r\n"
                                       "\t<Colors Count=\"2\">\r\n"
                                       "\t\t<Color>\r\n"
                                       "\t\t\t<Name>Red-White</Name>\r\n"
                                       "\t\t\t<Code>RD-WH</Code>\r\n"
                                       "\t\t\t<ColorValues>\r\n"
                                       "\t\t\t\t<RGB>192,0,0</RGB>\r\n"
                                       "\t\t\t\t<RGB>255,255,255</RGB>\r\n"
                                       "\t\t\t</ColorValues>\r\n"
                                       "\t\t\t<ValidSizes Count=\"2\">\r\n"
                                       "\t\t\t\t<SizeCode>L</SizeCode>\r\n"
                                       "\t\t\t\t<SizeCode>M</SizeCode>\r\n"
                                       "\t\t\t</ValidSizes>\r\n"
                                       "\t\t\t<DefaultColor>1</DefaultColor>\r\n"
                                       "\t\t</Color>\r\n"
                                       "\t\t<Color>\r\n"
                                       "\t\t\t<Name>Blue-White</Name>\r\n"
                                       "\t\t\t<Code>BL-WH</Code>\r\n"
                                       "\t\t\t<ColorValues>\r\n"
                                       "\t\t\t\t<RGB>0,0,192</RGB>\r\n"
                                       "\t\t\t\t<RGB>255,255,255</RGB>\r\n"
                                       "\t\t\t</ColorValues>\r\n"
                                       "\t\t\t<ValidSizes Count=\"2\">\r\n"
                                       "\t\t\t\t<SizeCode>L</SizeCode>\r\n"
                                       "\t\t\t\t<SizeCode>M</SizeCode>\r\n"
                                       "\t\t\t</ValidSizes>\r\n"
                                       "\t\t</Color>\r\n"
                                       "\t</Colors>\r\n"
                                       "\t<Items Count=\"4\">\r\n"
                                       "\t\t<Item>\r\n"
                                       "\t\t\t<Code>AC-M1TSRD-WHL</Code>\r\n"
                                       "\t\t\t<Description>TS RD-WH Large</Description>\r\n"
                                       "\t\t\t<SizeCode>L</SizeCode>\r\n"
                                       "\t\t\t<ColorCode>RD-WH</ColorCode>\r\n"
                                       "\t\t</Item>\r\n"
                                       "\t\t<Item>\r\n"
                                       "\t\t\t<Code>AC-M1TSRD-WHM</Code>\r\n"
                                       "\t\t\t<Description>TS RD-WH Medium</Description>\r\n"
                                       "\t\t\t<SizeCode>M</SizeCode>\r\n"
                                       "\t\t\t<ColorCode>RD-WH</ColorCode>\r\n"
                                       "\t\t</Item>\r\n"
                                       "\t\t<Item>\r\n"
                                       "\t\t\t<Code>AC-M1TSBL-WHL</Code>\r\n"
                                       "\t\t\t<Description>TS BL-WH Large</Description>\r\n"
                                       "\t\t\t<SizeCode>L</SizeCode>\r\n"
                                       "\t\t\t<ColorCode>BL-WH</ColorCode>\r\n"
                                       "\t\t</Item>\r\n"
                                       "\t\t<Item>\r\n"
                                       "\t\t\t<Code>AC-M1TSBL-WHM</Code>\r\n"
                                       "\t\t\t<Description>TS BL-WH Medium</Description>\r\n"
                                       "\t\t\t<SizeCode>M</SizeCode>\r\n"
                                       "\t\t\t<ColorCode>BL-WH</ColorCode>\r\n"
                                       "\t\t</Item>\r\n"
                                       "\t</Items>\r\n"
                                       "</Product>\r\n";

TEST_F(ProductXmlTest, TheProductFileListsSizesCombinationsAndItems)
{
    // The folder's dot is no extension: the files go beside the chosen file, named from its stem.
    std::filesystem::create_directories(folder / "shop.v1");
    ExportProductXml(garment.get(), folder / "shop.v1" / "tee.jpg2");
    // The four items are in the file although the test never builds them, so the export does that
    // itself from two combinations in two sizes. Colours keep red in their lowest byte, so the
    // sample's 0x0000C0 is written as 192,0,0. Any change to indentation, order or line ends fails
    // here.
    EXPECT_EQ(FileText(folder / "shop.v1" / "tee-productdata.xml"), "\xEF\xBB\xBF" + kSampleProductFile);
    EXPECT_TRUE(std::filesystem::exists(folder / "shop.v1" / "tee-view.xml"));
}

TEST_F(ProductXmlTest, WithoutCombinationsColoursAndItemsAreEmptyAndTheFirstSizeIsTheDefault)
{
    // Clearing the combinations leaves the colour sets in their layers, so the empty Colors list
    // shows that the file counts combinations and not sets.
    garment->ValidColors.clear();
    for (CProductSizeData& size : garment->ProductMaster->SizeData)
        size.Default = 0;
    ExportProductXml(garment.get(), folder / "tee.xml");
    const std::string text = FileText(folder / "tee-productdata.xml");
    // Empty lists are still written, as closed elements with a count of 0, and follow each other
    // directly.
    EXPECT_NE(text.find("\t<Colors Count=\"0\"/>\r\n\t<Items Count=\"0\"/>\r\n"), std::string::npos);
    // The price of 12.5 belongs to Large, the first size. It gets the default mark although no
    // size is flagged now.
    EXPECT_NE(text.find("<Price>12.5</Price>\r\n\t\t\t<DefaultSize>1</DefaultSize>"), std::string::npos);
    // Without a garment the call must return quietly and leave no view file behind.
    ExportProductXml(nullptr, folder / "none.xml");
    EXPECT_FALSE(std::filesystem::exists(folder / "none-view.xml"));
}

TEST_F(ProductXmlTest, NestedAreasOfOneServiceAreSuggestedInsideTheirZone)
{
    // These bounds enclose both Pocket and Print, so what sets those two apart below is their
    // service and not their place.
    AddZone("Chest", {100, 900, 100, 900});
    AddZone("Pocket", {200, 400, 200, 400});
    AddZone("Print", {150, 500, 150, 500}, false, true);
    // Its first pair of bounds starts at 1000, past the chest's 900, so it cannot be nested there
    // although both offer embroidery.
    DropZoneArea& back = AddZone("Back", {1000, 1500, 100, 600});
    back.isDefault = true;
    back.limitsEmbroidery = true;
    back.maxEmbroideryWidth = 300;
    back.maxEmbroideryHeight = 250;
    AddZone("Nothing", {0, 50, 0, 50}, false, false);
    ExportProductXml(garment.get(), folder / "tee.xml");
    const std::string text = FileText(folder / "tee-view.xml");
    // Gives the place of the first match, or npos. As npos is the largest value of its type, a
    // result below it means that the text was found.
    const auto at = [&](const std::string& part) { return text.find(part); };
    // Five areas were added. Pocket becomes a suggestion within Chest and Nothing is dropped,
    // which leaves Chest, Print and Back.
    EXPECT_NE(at("<DropZones Count=\"3\">"), std::string::npos) << text;
    EXPECT_EQ(at("<Name>Nothing</Name>"), std::string::npos) << "an area without services is no zone";
    // The pocket lies in the chest, which it shares its service with; the print area is a zone of its own.
    EXPECT_NE(at("<SuggestedApplicationAreas Count=\"1\">\r\n\t\t\t\t\t<SuggestedApplicationArea>\r\n"
                 "\t\t\t\t\t\t<Name>Pocket</Name>\r\n\t\t\t\t\t\t<OriginX>19</OriginX>"),
        std::string::npos)
        << text;
    // Pocket is the single suggestion in its zone, and it is marked as the default although the
    // test flags only Back.
    EXPECT_NE(at("<DefaultSAA>1</DefaultSAA>"), std::string::npos);
    // The flagged zone carries the embroidery default, with its own limits; the printing default goes to the only
    // printing zone.
    EXPECT_LT(at("<Name>Back</Name>"), at("<MaxDesignWidth>30</MaxDesignWidth>"));
    // Design units are written divided by ten, so the limits of 300 and 250 appear as 30 and 25.
    // The text runs on into the default mark, which ties that mark to the service with these
    // limits.
    EXPECT_LT(at("<MaxDesignHeight>25</MaxDesignHeight>\r\n\t\t\t\t\t\t<DefaultForService>1</DefaultForService>"),
        std::string::npos);
    // The chest, first of the embroidery zones, is not the default: the flagged back is.
    EXPECT_GT(at("<DefaultForService>"), at("<Name>Print</Name>"));
    // The search starts at Back because Print comes earlier in the file with a mark of its own,
    // which would otherwise be found first.
    EXPECT_NE(text.find("<DefaultForService>", at("<Name>Back</Name>")), std::string::npos);
    // Print has no limits, so its own width counts: 500 less 150 is 350 units, written as 35.
    EXPECT_NE(at("<Printing>\r\n\t\t\t\t\t\t<MaxDesignWidth>35</MaxDesignWidth>"), std::string::npos)
        << "without limits a service takes the zone's size";
}

} // namespace
} // namespace corvantia::testing
