/*
 * Exports garment views as JPEG files and checks their number, names and clipped size. The fixture
 * writes a sample picture, and tests add views of it with a body and a collar layer, then call
 * ExportJpegs with a target path whose folder receives the pictures. File names join the target's
 * stem, one part per layer and the view name. Further tests cover views with missing files, views
 * built from colour arrays, and the cache of texture pictures.
 */
#include "products/GarmentFixtures.h"

#include "objects/ArchiveHelpers.h"

#include "artwork/picture/Image.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace corvantia::testing {
namespace {

// A directory lists its entries in no fixed order, so the names are sorted to let tests compare
// whole lists and rely on the first one.
std::vector<std::string> JpegNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".jpg")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GarmentExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterGarmentFixtures();
        // Pictures taken at 127 dots per inch, two design units a pixel: previews at 72 dots per inch have
        // 72 / 127 of the pixels.
        CurrentHost().Profile().WriteInt("Options", "DefaultGraphicDPI", 127);
        const auto jpeg = EncodePicture(GarmentPicture(), "image/jpeg", 95);
        ASSERT_TRUE(jpeg);
        std::ofstream(folder / "front.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));
        // The dot in "shirt.v2" checks that the extension is cut from the file name and not from
        // the path. The folder has to exist before an export.
        out = folder.Path() / "shirt.v2" / "export.xml";
        std::filesystem::create_directories(out.parent_path());
    }

    /// A view of the sample picture whose layers are the body and the collar in pixels.
    CGPColorChangeImageData& AddView(const std::string& name, const std::string& file = "front.jpg")
    {
        const std::unique_ptr<CImage> picture = garment.AddView(folder / file, {});
        EXPECT_TRUE(picture);
        // The layers below are placed through toPoints, so the transformations of this picture
        // must be ready first.
        ComputePictureTransforms(*picture, toPixels, toPoints);
        CGPColorChangeImageData& view = *garment.Views.back()->ImageData;
        view.ViewName = name;
        view.OutlineData.push_back(LayerInPixels("Body", 20, 30, 180, 150));
        view.OutlineData.push_back(LayerInPixels("Collar", 60, 10, 140, 40));
        view.ReleasePixels();
        // Refers to data the garment owns; it ends when Views is cleared.
        return view;
    }

    /// A rectangular layer given in pixels of the last view's picture.
    std::unique_ptr<CDesign> LayerInPixels(
        const std::string& name, double left, double top, double right, double bottom)
    {
        CPoint2D first(left, top);
        CPoint2D second(right, bottom);
        toPoints.TransformPoint(first);
        toPoints.TransformPoint(second);
        return RectangleLayer(name, first.x, first.y, second.x, second.y);
    }

    /// Layers of 2 and 3 colour sets without codes.
    void AddLayers()
    {
        CGPColorLayer* body = garment.FindLayer("Body", true);
        CGPColorLayer* collar = garment.FindLayer("Collar", true);
        AddSet(*body, "Red", "", 0x0000C0);
        AddSet(*body, "Green", "", 0x00C000);
        AddSet(*collar, "White", "", 0xFFFFFF);
        AddSet(*collar, "Black", "", 0x101010);
        AddSet(*collar, "Grey", "", 0x808080);
    }

    TempFolder folder;
    std::filesystem::path out;
    CGPColorComboData garment;
    CAffineTransformation toPixels;
    CAffineTransformation toPoints;
};

TEST_F(GarmentExportTest, EveryCombinationOfTheLayersIsWrittenWithTheLastLayerFastest)
{
    AddView("Front");
    AddLayers();
    // Two body sets times three collar sets for one view. Without codes or listed combinations,
    // each name part is the set's position counted from 1.
    EXPECT_EQ(garment.ExportJpegs(out, nullptr, true), 6);
    EXPECT_EQ(JpegNames(out.parent_path()),
        (std::vector<std::string>{"export_1-1_Front.jpg", "export_1-2_Front.jpg", "export_1-3_Front.jpg",
            "export_2-1_Front.jpg", "export_2-2_Front.jpg", "export_2-3_Front.jpg"}))
        << "the dot in the folder name is no extension";
    EXPECT_TRUE(garment.Views[0]->ImageData->PixelData.empty()) << "the view's pixels go after the export";
}

TEST_F(GarmentExportTest, CombinationsNameTheirFilesByColourCodes)
{
    for (const char* name : {"Front", "Back", "Side"})
        AddView(name);
    AddLayers();
    garment.Masks[0]->Colors[0]->ColorCode = "RD/2";
    garment.Masks[1]->Colors[1]->ColorCode = "BK";
    // Takes two of the three collar sets, so the garment lists four combinations and not all six.
    // With a list present, the export writes just those.
    for (int body = 0; body < 2; ++body)
        for (int collar = 0; collar < 2; ++collar) {
            auto combination = std::make_unique<CGPValidColor>();
            // A combination points at sets that stay owned by their layers, in the order of the
            // layers.
            combination->Colors = {garment.Masks[0]->Colors[body].get(), garment.Masks[1]->Colors[collar].get()};
            garment.ValidColors.push_back(std::move(combination));
        }
    EXPECT_EQ(garment.ExportJpegs(out, nullptr, true), 12) << "three views in four combinations";
    const auto names = JpegNames(out.parent_path());
    ASSERT_EQ(names.size(), 12u);
    // A set without a code gives its name, here Green. Characters that a file name cannot hold are
    // dropped, so RD/2 becomes RD2.
    EXPECT_EQ(names[0], "export_Green-BK_Back.jpg");
    EXPECT_TRUE(std::find(names.begin(), names.end(), "export_RD2-White_Front.jpg") != names.end());
    // With the variable set, one exported picture is copied out for viewing; the checks do not
    // depend on it.
    if (const char* render = std::getenv("CORVANTIA_RENDER_DIR"))
        std::filesystem::copy_file(out.parent_path() / names[0], std::filesystem::path(render) / names[0],
            std::filesystem::copy_options::overwrite_existing);

    // Without the all flag the current choices name the one picture of each view.
    std::filesystem::remove_all(out.parent_path());
    // The folder starts empty again, so the names found come from the second export alone.
    std::filesystem::create_directories(out.parent_path());
    garment.Masks[0]->CurrSelected = 1;
    garment.Masks[1]->CurrSelected = 0;
    EXPECT_EQ(garment.ExportJpegs(out, nullptr, false), 3);
    // The chosen body set gives its code, while a layer without a choice gives 0.
    EXPECT_EQ(JpegNames(out.parent_path())[0], "export_RD2-0_Back.jpg");
}

TEST_F(GarmentExportTest, TheClipRectangleIsCutOutAtScreenResolution)
{
    CGPColorChangeImageData& view = AddView("Front");
    AddLayers();
    // No set is chosen in either layer, so the view gives one picture, named 0-0.
    EXPECT_EQ(garment.ExportJpegs(out, nullptr, false), 1);
    // The layers reach from (20, 10) to (180, 149): ten pixels more on each side, within the picture, of which
    // the preview shows one pixel less each way.
    EXPECT_EQ(view.ClipRect, (PixelRect{10, 0, 190, 159}));
    const auto written = ReadPictureFile(out.parent_path() / "export_0-0_Front.jpg");
    ASSERT_TRUE(written);
    // The clip is 190 - 10 = 180 pixels wide, of which 179 are shown: 179 * 72 / 127 = 101.5, cut
    // down to 101. In height 158 * 72 / 127 = 89.6 gives 89.
    EXPECT_EQ(written->Width(), 101) << "179 pixels";
    EXPECT_EQ(written->Height(), 89) << "158 pixels";

    // A clip rectangle of 200 by 200 pixels gives one pixel less each way.
    const auto bigger = EncodePicture(Picture(400, 300, 0xFF808080), "image/jpeg", 90);
    std::ofstream(folder / "large.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(bigger->data()), static_cast<std::streamsize>(bigger->size()));
    // Ends the first view, so the reference to it must not be used from here on.
    garment.Views.clear();
    CGPColorChangeImageData& large = AddView("Large", "large.jpg");
    // AddView has placed a body and a collar, which would widen the clip; one layer of known size
    // replaces them.
    large.OutlineData.clear();
    large.OutlineData.push_back(LayerInPixels("Body", 110, 60, 290, 241));
    std::filesystem::remove_all(out.parent_path());
    std::filesystem::create_directories(out.parent_path());
    EXPECT_EQ(garment.ExportJpegs(out, nullptr, false), 1);
    // The layer's lower edge of 241 counts as 240, as 150 counted as 149 above. Ten pixels on each
    // side then give 100 to 300 and 50 to 250, and 199 * 72 / 127 = 112.8 is cut to 112.
    EXPECT_EQ(large.ClipRect, (PixelRect{100, 50, 300, 250}));
    const auto region = ReadPictureFile(out.parent_path() / "export_0-0_Large.jpg");
    ASSERT_TRUE(region);
    EXPECT_EQ(region->Width(), 112) << "199 pixels";
    EXPECT_EQ(region->Height(), 112) << "199 pixels";
}

TEST_F(GarmentExportTest, AViewReadWithThePictureOfItsFileIsNotTakenForTheOneBeingEdited)
{
    // The class archive form names the picture file when it holds no picture bytes of its own.
    CGPColorChangeImageData& view = AddView("Front");
    // With no bytes of its own the view is written with the file name instead, which is the path
    // this test needs.
    view.JpegData.clear();
    view.JpegFileName = (folder / "front.jpg").string();
    const auto bytes = Store([&](CArchive& ar) { view.Serialize(ar); });
    CGPColorChangeImageData copy;
    Load(bytes, [&](CArchive& ar) { copy.Serialize(ar); });
    EXPECT_FALSE(copy.JpegData.empty()) << "the picture is read from its file";
    EXPECT_TRUE(copy.PixelData.empty()) << "only the view being edited holds pixels";
}

TEST_F(GarmentExportTest, AViewOfAMissingFileHasNoPicture)
{
    // Calls the garment directly, as the fixture's AddView goes on to use the picture. The view is
    // added although its file is missing, and the export then skips it and counts 0.
    EXPECT_FALSE(garment.AddView(folder / "missing.jpg", {}));
    ASSERT_EQ(garment.Views.size(), 1u);
    EXPECT_TRUE(garment.Views[0]->ImageData->JpegData.empty());
    EXPECT_EQ(garment.ExportJpegs(out, nullptr, true), 0);
}

TEST_F(GarmentExportTest, AViewFromColourArraysGetsALayerGroupPerPosition)
{
    // Each array is one picture's colours by layer position. Position 1 has 0x0000FF twice and so
    // one set, position 2 has two different colours, and position 3 exists in the second array
    // alone. The longest array sets the number of groups.
    garment.ColorArrays = {{0x0000FF, 0x00FF00}, {0x0000FF, 0xFF0000, 0x123456}};
    std::vector<std::unique_ptr<CDesign>> groups;
    // The callback becomes the owner of each new group; the picture returned is not needed here.
    garment.AddView(folder / "front.jpg", [&](std::unique_ptr<CDesign> group) { groups.push_back(std::move(group)); });
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[2]->GetName(), "Layer 3");
    EXPECT_EQ(garment.GetLayerColorCount("Layer 1"), 1) << "a colour repeated at a position gives one set";
    EXPECT_EQ(garment.GetLayerColorCount("Layer 2"), 2);
    // Finding the text at position 0 means the name begins with the hex digits of the colour and a
    // space.
    EXPECT_EQ(garment.FindLayer("Layer 3")->Colors[0]->ColorName.rfind("123456 ", 0), 0u);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(GarmentStoredImages, ATexturePictureIsReadOnceAndServedFromTheCache)
{
    RegisterGarmentFixtures();
    TempFolder folder;
    const auto png = EncodePicture(Picture(12, 8, 0xFF00FF00), "image/png");
    ASSERT_TRUE(png);
    std::ofstream(folder / "texture.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    CGPColorComboData garment;
    const std::unique_ptr<CImage> first = garment.GetStoredImage(folder / "texture.png");
    ASSERT_TRUE(first && first->GetBitmap());
    EXPECT_EQ(first->GetBitmap()->Width(), 12);
    // With the file gone, the second call can succeed only from the bytes kept by the first.
    std::filesystem::remove(folder / "texture.png");
    const std::unique_ptr<CImage> second = garment.GetStoredImage(folder / "texture.png");
    ASSERT_TRUE(second && second->GetBitmap()) << "the cached bytes serve once the file is gone";
    ASSERT_EQ(garment.StoredImages.size(), 1u);
    // Two requests for one path share an entry and count as two uses.
    EXPECT_EQ(garment.StoredImages[0]->RefCount, 2);
    // A file that is neither cached nor readable makes the call throw instead of returning null,
    // so callers have to catch.
    EXPECT_THROW(garment.GetStoredImage(folder / "missing.png"), std::exception);
    EXPECT_EQ(garment.StoredImages.size(), 1u) << "an unreadable picture adds nothing";
}

} // namespace
} // namespace corvantia::testing
