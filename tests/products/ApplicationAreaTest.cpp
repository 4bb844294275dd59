/*
 * Checks the application area: how its outputs map to pen colours, how two corners or a picture
 * give its bounds, and what survives archiving and property editing. Most tests build a rectangle
 * from two corners and may hang a small picture on it, then change or copy the area and compare
 * its fields. Copies go through a keyed archive, as XML or binary, or through the class archive.
 * None of these carries the pixels, so a copy holds just the file name until the picture is
 * restored through a garment's image cache. The property tests run one exchange function twice,
 * first defining the properties and then storing an edit.
 */
#include "products/GarmentFixtures.h"

#include "artwork/picture/Image.h"
#include "objects/ArchiveHelpers.h"
#include "objects/RecordingRenderer.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/RecordingSurface.h"
#include "products/areas/ApplicationArea.h"
#include "products/garment/GarmentTexture.h"
#include "properties/store/PropManagerBase.h"
#include "properties/store/PropertyGroup.h"
#include "properties/values/ValueDef.h"
#include "styles/PrjDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace corvantia::testing {
namespace {

class ApplicationAreaTest : public ::testing::Test {
protected:
    // Runs before each test, those of the derived parameterized fixture included, so a test can
    // create or archive areas at once.
    void SetUp() override { RegisterGarmentFixtures(); }

    // The corners are plain fields, and setting them does not touch the outline. CalcWireframeAt
    // builds the outline points from them, so it has to come last; tests that read MainPoints rely
    // on it.
    static std::unique_ptr<CApplicationArea> Area(CPoint2D a, CPoint2D b)
    {
        auto area = std::make_unique<CApplicationArea>();
        area->Point1 = a;
        area->Point2 = b;
        area->CalcWireframeAt({}, 0);
        return area;
    }

    /// A picture area with a 4 x 2 picture of one colour, named as a file.
    static std::unique_ptr<CApplicationArea> TextureArea(ColorRef argb)
    {
        // The corners span 100 by 50 while the picture is 4 by 2 pixels. With a picture set, the
        // bounds and Transform follow the picture and not these corners.
        auto area = Area({0, 0}, {100, 50});
        auto graphics = std::make_unique<CApplicationArea::CGraphicsObject>();
        auto picture = std::make_unique<CImage>();
        picture->SetBitmap(Picture(4, 2, argb));
        graphics->SetPicture(std::move(picture));
        graphics->FileName = "/textures/checker.png";
        graphics->Blend = 1;
        graphics->Tile = 1;
        // A value that no picture colour used here averages to. A test can thus tell a stored
        // SrcColor from one computed from the pixels.
        graphics->SrcColor = 0x123456;
        // The area takes ownership, so tests reach the picture block through GetGraphicsObject
        // from here on.
        area->SetGraphicsObject(std::move(graphics));
        return area;
    }
};

/// An area written to a keyed archive with the options and read back.
void KeyedCopy(CXObject& original, CXObject& copy, KeyedForm form, int options)
{
    // Both forms write into this memory file, detach its bytes and read those with a fresh
    // archive. The same options must be set on both sides, before anything is written or read,
    // since they select the layout.
    CMemFile file;
    if (form == KeyedForm::Xml) {
        {
            // The inner scope ends the life of both writers before the bytes are detached.
            // Finalize completes the XML first, then Flush moves what the archive still buffers
            // into the file; in another order the detached bytes could be cut short.
            CArchive target(&file, CArchive::store);
            CXmlStoreArchive xml(&target, true);
            xml.SetOptions(options);
            xml.WriteHeader();
            xml.ObjectBegin("Object");
            original.Serialize(static_cast<CXArchive&>(xml));
            xml.ObjectEnd();
            xml.Finalize();
            target.Flush();
        }
        const auto bytes = file.Detach();
        CXmlReadArchive xml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        xml.SetOptions(options);
        // If the object is not found, the copy keeps its initial state and the helper reports
        // nothing; the comparisons in the calling test then fail.
        if (xml.ObjectBegin("Object"))
            copy.Serialize(static_cast<CXArchive&>(xml));
        return;
    }
    {
        // The binary archive is scoped like the XML one, so it is finished and gone before Detach
        // takes the bytes.
        CXBinStoreArchive ar;
        ar.SetOptions(options);
        ar.OpenStream(&file);
        ar.WriteHeader();
        ar.ObjectBegin("Object");
        original.Serialize(static_cast<CXArchive&>(ar));
        ar.ObjectEnd();
        ar.Finalize();
    }
    const auto bytes = file.Detach();
    CXBinReadArchive ar;
    ar.SetOptions(options);
    // The buffer has to open before an object can be looked for; the short circuit keeps
    // ObjectBegin from running on an archive without data.
    if (ar.OpenBuffer(bytes) && ar.ObjectBegin("Object"))
        copy.Serialize(static_cast<CXArchive&>(ar));
}

TEST_F(ApplicationAreaTest, ANewAreaIsADottedOutlineWithoutFillNamedForItsKind)
{
    CApplicationArea area;
    EXPECT_EQ(area.GetName(), "Application Area");
    EXPECT_EQ(area.m_pen.style, VectorPen::kDotted);
    EXPECT_EQ(area.GetFillColor(), -1);
    EXPECT_EQ(area.ObjectType(), ObjectTypeCode::kApplicationArea);
    // The shift binds tighter than the mask, so this tests bit 6 of the upper half, which is bit
    // 38 of the whole capability word.
    EXPECT_EQ(area.GetCapabilities() >> 32 & 0x40, 0x40u);
    // An empty graphics object is enough to change the type code: what counts is that the block
    // exists, not that it holds a picture.
    area.SetGraphicsObject(std::make_unique<CApplicationArea::CGraphicsObject>());
    EXPECT_EQ(area.ObjectType(), ObjectTypeCode::kApplicationAreaFlagged);
}

TEST_F(ApplicationAreaTest, SizesScaleTheCornersAboutTheOriginAndZeroChangesNothing)
{
    // The width is 200, so asking for 300 scales x by 1.5: -100 becomes -150 and 100 becomes 150.
    // The y values stay. A corner that is not at x = 0 therefore moves, as the scaling is about
    // the origin and not about the area's centre.
    auto area = Area({-100, 0}, {100, 50});
    area->SetWidth(300);
    EXPECT_EQ(area->Point1, CPoint2D(-150, 0));
    EXPECT_EQ(area->Point2, CPoint2D(150, 50));
    area->SetHeight(0);
    EXPECT_DOUBLE_EQ(area->GetHeight(), 50);
    // Both corners share x = 5, so the factor would be 40 / 0. The call has to leave the corners,
    // and the height of 20 - 7 = 13, as they were.
    auto flat = Area({5, 7}, {5, 20});
    flat->SetWidth(40);
    EXPECT_EQ(flat->Point1, CPoint2D(5, 7)) << "a width of 0 cannot be scaled";
    EXPECT_DOUBLE_EQ(flat->GetHeight(), 13);
}

TEST_F(ApplicationAreaTest, TheOutputsShowInThePenAndAreReadBackFromIt)
{
    // The first two numbers go into the parameters, the third is the expected pen colour and the
    // last two are the outputs as read back. Any nonzero value counts as on, so an embroidery
    // value of 5 comes back as 1.
    struct Case {
        int embroidery, printing, pen, readEmbroidery, readPrinting;
    };
    // Both outputs give 0, embroidery alone 0x0000FF, printing alone 0x00FF00 and neither gives
    // -1. The four colours differ, which is what lets the outputs be recovered from the pen.
    for (const Case c :
        {Case{1, 1, 0, 1, 1}, Case{5, 0, 0x0000FF, 1, 0}, Case{0, 2, 0x00FF00, 0, 1}, Case{0, 0, -1, 0, 0}}) {
        CApplicationArea area;
        area.Params.IsEmbroidery = c.embroidery;
        area.Params.IsPrint = c.printing;
        // -7 is no valid answer, so an output that GetOutputs leaves unwritten shows up as a
        // failure.
        int embroidery = -7;
        int printing = -7;
        area.GetOutputs(embroidery, printing);
        EXPECT_EQ(area.GetLineColor(), c.pen) << c.embroidery << "," << c.printing;
        EXPECT_EQ(embroidery, c.readEmbroidery);
        EXPECT_EQ(printing, c.readPrinting);
    }
}

TEST_F(ApplicationAreaTest, TheRectangleIsItsOutlineBoundsAndTransformation)
{
    auto area = Area({10, 20}, {110, 70});
    // Points 1 and 3 are the two corners that mix the coordinates of Point1 and Point2. The
    // outline thus leaves Point1 along y first, from (10, 20) to (10, 70).
    ASSERT_EQ(area->MainPoints().size(), 5u);
    EXPECT_EQ(area->MainPoints()[1]->GetPoint(), CPoint2D(10, 70));
    EXPECT_EQ(area->MainPoints()[3]->GetPoint(), CPoint2D(110, 20));
    CRect2D rect;
    EXPECT_EQ(area->GetBoundingRect(rect, 0), 1);
    // The arguments run left, right, top, bottom, with top the larger y: x from 10 to 110 and y
    // from 20 to 70. The pen width adds nothing.
    EXPECT_EQ(rect, CRect2D(10, 110, 70, 20));
    CAffineTransformation shift;
    shift.Translate(5, -5);
    // Without a picture the corners themselves move: (110, 70) shifted by (5, -5) is (115, 65),
    // and the bounds follow.
    area->Transform(shift, 0);
    EXPECT_EQ(area->Point2, CPoint2D(115, 65));
    area->GetBoundingRect(rect, 0);
    EXPECT_EQ(rect, CRect2D(15, 115, 65, 15));
}

TEST_F(ApplicationAreaTest, OnlyTheThreeDimensionalViewDrawsTheStippledRectangle)
{
    RecordingSurface surface;
    // The same parameters serve both views. Setting a renderer on them is what switches Draw to
    // the three-dimensional one.
    COutlineDrawParams params(surface, 100, {});
    CallRecorder renderer;
    auto embroideryOnly = Area({0, 0}, {40, 30});
    embroideryOnly->SetOutputs(1, 0);
    EXPECT_EQ(embroideryOnly->Draw(params), 1);
    EXPECT_TRUE(renderer.rects.empty());
    params.SetRenderer(&renderer);
    embroideryOnly->Draw(params);
    // The rectangle takes the pen colour of the outputs, here the one for embroidery alone, and is
    // drawn as an outline.
    ASSERT_EQ(renderer.rects.size(), 1u);
    EXPECT_EQ(renderer.rects[0].colour, 0x0000FF);
    EXPECT_FALSE(renderer.rects[0].filled);
    auto none = Area({0, 0}, {40, 30});
    none->SetOutputs(0, 0);
    none->Draw(params);
    // The recorder keeps the call from the area before, so a count that stays at 1 means this area
    // added none.
    EXPECT_EQ(renderer.rects.size(), 1u) << "an area for neither output is not drawn";
}

TEST_F(ApplicationAreaTest, APictureStandsForTheRectangleInBoundsAndTransformation)
{
    auto area = TextureArea(0xFF204060);
    CRect2D before;
    area->GetBoundingRect(before, 0);
    CAffineTransformation shift;
    shift.Translate(30, 0);
    // With a picture the transformation goes to the picture alone. Bounds move by 30 while Point2
    // stays at (100, 50), so code that needs the position of a textured area must ask for its
    // bounds and not its corners.
    area->Transform(shift, 0);
    CRect2D after;
    area->GetBoundingRect(after, 0);
    EXPECT_DOUBLE_EQ(after.left, before.left + 30);
    EXPECT_EQ(area->Point2, CPoint2D(100, 50)) << "the corners stay";
    area->GetGraphicsObject()->ComputeAverageColor();
    // The picture is one colour, so the average is that colour with its bytes in the other order:
    // ARGB has red 20, green 40, blue 60, and a ColorRef keeps red in the lowest byte, which gives
    // 0x604020.
    EXPECT_EQ(area->GetGraphicsObject()->SrcColor, 0x604020u);
}

// Runs its tests for pairs of archive form and option value; the suite below combines two of each
// into four runs.
class ApplicationAreaKeyedTest : public ApplicationAreaTest,
                                 public ::testing::WithParamInterface<std::tuple<KeyedForm, int>> { };

TEST_P(ApplicationAreaKeyedTest, AreasComeBackWithTheirParametersAndPicture)
{
    const auto [form, options] = GetParam();
    auto area = TextureArea(0xFF808080);
    // Changed after the outline was built and without building it again, so the copy's corner has
    // to come from the Point1 field.
    area->Point1 = {-20, 10};
    area->SetAreaName("Left chest");
    area->Params.MaxDesignWidthPrinting = 800;
    area->Params.SpecifyMaxDimensionsPrint = 1;
    area->SetOutputs(0, 1);
    CApplicationArea copy;
    KeyedCopy(*area, copy, form, options);
    EXPECT_EQ(copy.Point1, CPoint2D(-20, 10));
    EXPECT_EQ(copy.Point2, CPoint2D(100, 50));
    EXPECT_EQ(copy.GetAreaName(), "Left chest");
    EXPECT_DOUBLE_EQ(copy.Params.MaxDesignWidthPrinting, 800);
    EXPECT_EQ(copy.Params.SpecifyMaxDimensionsPrint, 1);
    // The outputs were set to printing alone before writing, and the copy shows them in its pen.
    EXPECT_EQ(copy.GetLineColor(), 0x00FF00);
    ASSERT_TRUE(copy.GetGraphicsObject());
    EXPECT_EQ(copy.GetGraphicsObject()->FileName, "/textures/checker.png");
    // Still the marker set by TextureArea and not the grey of the picture: writing and reading do
    // not compute the average again.
    EXPECT_EQ(copy.GetGraphicsObject()->SrcColor, 0x123456u);
    EXPECT_EQ(copy.GetGraphicsObject()->Tile, 1);
    // The keyed form stores the file name but no pixels, so a copy has a picture block without a
    // picture.
    EXPECT_FALSE(copy.GetGraphicsObject()->GetPicture());

    CApplicationArea plain;
    CApplicationArea plainCopy;
    KeyedCopy(plain, plainCopy, form, options);
    EXPECT_FALSE(plainCopy.GetGraphicsObject()) << "an area without a picture gets none";
}

INSTANTIATE_TEST_SUITE_P(Forms, ApplicationAreaKeyedTest,
    ::testing::Combine(::testing::Values(KeyedForm::Xml, KeyedForm::Binary),
        ::testing::Values(0, CApplicationArea::kFlatArchiveOption)));

TEST_F(ApplicationAreaTest, AMissingSpecifyFlagReadsAsOff)
{
    CApplicationArea written;
    written.Params.SpecifyMaxDimensionsPrint = 1;
    const std::string xml = KeyedXml(written);
    const std::string key = "<SpecifyMaxDimensionsPrint>1</SpecifyMaxDimensionsPrint>";
    std::string without = xml;
    const auto at = without.find(key);
    // Guards the erase below, which would throw for a position of npos. The XML is printed to show
    // how the key was written instead.
    ASSERT_NE(at, std::string::npos) << xml;
    without.erase(at, key.size());
    CApplicationArea copy;
    // Both flags start at 1, the opposite of what is expected, so a 0 can come only from reading.
    // The removed key must reset its flag and not leave the old value, while IsDefault shows that
    // a key still present is read too.
    copy.Params.SpecifyMaxDimensionsPrint = 1;
    copy.Params.IsDefault = 1;
    ReadKeyedXml(without, copy);
    EXPECT_EQ(copy.Params.SpecifyMaxDimensionsPrint, 0);
    EXPECT_EQ(copy.Params.IsDefault, 0) << "keys present are read";
}

TEST_F(ApplicationAreaTest, TheClassArchiveKeepsThePictureBlockWithoutItsPixels)
{
    auto area = TextureArea(0xFF808080);
    area->SetAreaName("Back");
    area->Params.MaxDesignHeight = 600;
    // RoundTrip sends the area through the class archive, a separate path from the keyed forms
    // above, so new fields need support in both.
    auto copy = RoundTrip(*area);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Point2, CPoint2D(100, 50));
    EXPECT_EQ(copy->GetAreaName(), "Back");
    EXPECT_DOUBLE_EQ(copy->Params.MaxDesignHeight, 600);
    ASSERT_TRUE(copy->GetGraphicsObject());
    EXPECT_EQ(copy->GetGraphicsObject()->FileName, "/textures/checker.png");
    EXPECT_FALSE(copy->GetGraphicsObject()->GetPicture());
    // The test does not call CalcWireframeAt on the copy, so loading alone must leave the outline
    // complete.
    EXPECT_EQ(copy->MainPoints().size(), 5u);

    // An area without a picture must come back without a picture block, or its type code would
    // change to the flagged one.
    auto plain = RoundTrip(*Area({1, 2}, {3, 4}));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetGraphicsObject());
    EXPECT_EQ(plain->Point2, CPoint2D(3, 4));
}

TEST_F(ApplicationAreaTest, AGarmentTextureIsThePictureAndComesBackFromTheCache)
{
    // The alpha of 0x80 makes the picture half transparent, which HasAlpha has to report. Blend
    // and Tile come from the graphics object.
    auto area = TextureArea(0x80FF0000);
    const std::optional<GarmentTexture> texture = ReadGarmentTexture(*area);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Blend, 1);
    EXPECT_EQ(texture->Tile, 1);
    EXPECT_TRUE(texture->HasAlpha);
    // An area without a picture yields no texture at all, not an empty one.
    EXPECT_FALSE(ReadGarmentTexture(*Area({0, 0}, {1, 1})));

    TempFolder folder;
    const std::filesystem::path file = folder / "texture.png";
    const auto png = EncodePicture(Picture(12, 8, 0xFF00FF00), "image/png");
    ASSERT_TRUE(png);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // The round trip drops the pixels, which sets up the state after loading: a file name and no
    // picture. The name is then pointed at the file just written.
    auto restored = RoundTrip(*area);
    restored->GetGraphicsObject()->FileName = file.string();
    CGPColorComboData garment;
    RestoreGarmentTexturePicture(*restored, garment);
    ASSERT_TRUE(restored->GetGraphicsObject()->GetPicture());
    EXPECT_EQ(garment.StoredImages.size(), 1u);

    // Uses the garment that already caches one image, so the count of 1 shows that the failed read
    // left no entry behind.
    auto missing = RoundTrip(*area);
    missing->GetGraphicsObject()->FileName = (folder / "no-such-texture.png").string();
    RestoreGarmentTexturePicture(*missing, garment);
    EXPECT_FALSE(missing->GetGraphicsObject()->GetPicture()) << "an unreadable texture adds nothing";
    EXPECT_EQ(garment.StoredImages.size(), 1u);
}

/// The non-default mark of a key that the exchange defined.
int MarkOf(CPropManagerBase& manager, const std::string& key)
{
    // The group exists only after an exchange in the defining mode. A missing group and a missing
    // key both end in the failure below, and -1 equals neither mark the tests expect.
    const PropertyGroup* group = manager.FindGroup("Main::Application Area");
    if (group)
        for (const CValueDef* definition : group->definitions)
            if (definition->Key() == key)
                return definition->flags;
    ADD_FAILURE() << "no key " << key;
    return -1;
}

TEST_F(ApplicationAreaTest, PropertiesShowTheAreaAndStoreEditsBack)
{
    CPrjDefaults defaults;
    auto area = Area({0, 0}, {0, 80});
    area->SetAreaName("Sleeve");
    CPropManager manager;
    // The mode decides what the exchange does: while defining it creates the properties and fills
    // in the area's values, and with it off it writes edits back to the area.
    manager.SetDefining(true);
    manager.BeginObject();
    ExchangeApplicationAreaProperties(manager, area.get(), &defaults, nullptr);
    EXPECT_EQ(MarkOf(manager, "Width"), 0) << "a width of 0 is the default";
    // The corners are (0, 0) and (0, 80), so the height of 80 is marked as changed while the width
    // of 0 is not.
    EXPECT_EQ(MarkOf(manager, "Height"), kDiffersFromReference);
    EXPECT_EQ(MarkOf(manager, "Name"), kDiffersFromReference);
    EXPECT_EQ(MarkOf(manager, "Locked"), 0);
    EXPECT_EQ(manager.GetString("Name"), "Sleeve");
    EXPECT_EQ(manager.GetDouble("Height"), 80);

    // Asking for size limits starts them at the area's size.
    area->Point2.x = 120;
    area->Params.SpecifyMaxDimensionsEmbroidery = 1;
    manager.SetInt("EmbroiderySpecifyMaxDimensions", 1);
    // Names the property the user changed, with its group. The exchange needs it to tell a limit
    // just switched on, which starts at the current size, from one that was on before.
    manager.SetEditedKey("EmbroiderySpecifyMaxDimensions", "Main::Application Area");
    manager.SetDefining(false);
    ExchangeApplicationAreaProperties(manager, area.get(), &defaults, nullptr);
    // Point2.x was moved to 120, so the limits become 120 - 0 and 80 - 0.
    EXPECT_DOUBLE_EQ(area->Params.MaxDesignWidth, 120);
    EXPECT_DOUBLE_EQ(area->Params.MaxDesignHeight, 80);
}

TEST_F(ApplicationAreaTest, TheDefaultsRecordIsComparedWithTheReference)
{
    CPrjDefaults defaults;
    CPrjDefaults reference;
    defaults.ApplicationAreaParams.IsPrint = 0;
    CPropManager manager;
    manager.SetDefining(true);
    manager.BeginObject();
    // Without an area the exchange shows the defaults record, and marks come from comparing it
    // with the reference. Only IsPrint differs between the two, so Printing is marked and
    // Embroidery is not.
    ExchangeApplicationAreaProperties(manager, nullptr, &defaults, &reference);
    EXPECT_EQ(MarkOf(manager, "Printing"), kDiffersFromReference);
    EXPECT_EQ(MarkOf(manager, "Embroidery"), 0);
    // Adding or removing a property in this group changes the count, so this number has to follow.
    EXPECT_EQ(manager.FindGroup("Main::Application Area")->definitions.size(), 6u)
        << "no size without an area; no printing limits while printing is off";
}

} // namespace
} // namespace corvantia::testing
