/*
 * Exercises a garment document whose views are pictures, whose layers are masks over those
 * pictures and whose colour sets recolour what a mask covers. The fixture writes two JPEG files,
 * and each test starts with MakeGarment, which turns them into two views sharing a Body layer with
 * a red and a green set. The tests then drive the document and check its designs, pixels, written
 * files and undo count. Views are numbered from 0, but colours are chosen from 1, with 0 standing
 * for the picture's own colours.
 */
#include "DocumentFixtures.h"

#include "platform/graphics/PictureFiles.h"
#include "products/GarmentFixtures.h"
#include "products/areas/ApplicationArea.h"
#include "products/areas/TextureElement.h"
#include "products/garment/ColorComboData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia::testing {
namespace {

// Encoding comes first, so a failed encode leaves no file behind. The function returns void
// because ASSERT_TRUE can only be used in such a function.
void WriteJpeg(const std::filesystem::path& path, const Picture& picture)
{
    const auto jpeg = EncodePicture(picture, "image/jpeg", 95);
    ASSERT_TRUE(jpeg);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // picture is complete on disk before anything opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));
}

// The extension is compared whole and with its dot, so ".jpg" does not match a file ending in
// ".jpg2".
std::vector<std::string> FileNames(const std::filesystem::path& folder, const std::string& extension)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == extension)
            names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no specified order, so the names are sorted to compare
    // equal to a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Google Test builds a new fixture for each test, so no garment, undo step or file carries over
// from one test to the next.
class GarmentDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs after the document member is constructed but before a test inserts anything into
        // it.
        RegisterDocumentFixtures();
        RegisterGarmentFixtures();
        WriteJpeg(folder / "front.jpg", GarmentPicture());
        // A flat picture of another size than the front, which is 200 pixels wide, so the bitmap's
        // width tells which view is shown.
        WriteJpeg(folder / "back.jpg", Picture(120, 90, 0xFF3050A0));
    }

    /// Two views, each with a body layer of two colours drawn over the picture's middle.
    void MakeGarment()
    {
        // The view inserted last is the one shown, so tests start on "back", view index 1.
        for (const char* name : {"front", "back"}) {
            CImage* picture = document.InsertGarmentView(folder / (std::string(name) + ".jpg"), name);
            ASSERT_TRUE(picture);
            CRect2D bounds;
            ASSERT_TRUE(picture->GetBoundRect(bounds));
            // A quarter is left free on every side: for bounds from 0 to 120, dx is 30 and the
            // mask runs from 30 to 90. The picture's centre is therefore always inside the mask,
            // and its corners are outside.
            const double dx = (bounds.right - bounds.left) / 4;
            const double dy = (bounds.bottom - bounds.top) / 4;
            document.InsertDesign(false,
                RectangleLayer("Body", bounds.left + dx, bounds.top + dy, bounds.right - dx, bounds.bottom - dy));
        }
        // The layer belongs to the garment and is found by name, so the Body masks of both views
        // share the sets added here once.
        CGPColorLayer* body = document.GetGarment()->FindLayer("Body", true);
        // Set colours keep red in the lowest byte, so 0x0000C0 is a red of 192. Bitmap pixels are
        // laid out the other way, with red in bits 16 to 23.
        AddSet(*body, "Red", "RD", 0x0000C0);
        AddSet(*body, "Green", "GR", 0x00C000);
        document.RefreshGarmentView();
    }

    TempFolder folder;
    COru4Doc document{&prompts};
    RecordingPrompts prompts;
};

TEST_F(GarmentDocumentTest, EachViewIsTheDocumentsContentInTurn)
{
    MakeGarment();
    ASSERT_TRUE(document.HoldsProductData());
    EXPECT_EQ(document.GetGarmentViewIndex(), 1);
    EXPECT_EQ(document.GetTitle(), "back");
    // The garment has two views, but the document holds the design and picture of the shown one
    // only.
    ASSERT_EQ(document.GetDesignCount(), 1);
    EXPECT_EQ(document.Pictures().size(), 1u);

    EXPECT_TRUE(document.ShowGarmentView(0));
    EXPECT_FALSE(document.ShowGarmentView(0)) << "already shown";
    // Index 2 is one past the last view; the call is refused and the front stays shown.
    EXPECT_FALSE(document.ShowGarmentView(2));
    EXPECT_EQ(document.GetTitle(), "front");
    ASSERT_EQ(document.GetDesignCount(), 1) << "the front's own body layer";
    EXPECT_EQ(document.GetDesign(0)->GetName(), "Body");
    EXPECT_EQ(document.Pictures()[0]->GetBitmap()->Width(), 200);

    // Sampled before a colour is chosen, as the reference for the recoloured pixel at the same
    // place.
    const std::uint32_t plain = document.Pictures()[0]->GetBitmap()->Pixel(100, 80);
    EXPECT_TRUE(document.SelectGarmentColor("Body", 1));
    const std::uint32_t red = document.Pictures()[0]->GetBitmap()->Pixel(100, 80);
    EXPECT_NE(red, plain);
    EXPECT_GT(red >> 16 & 0xFF, (red & 0xFF) + 40) << "the body is shown red";

    // Deletes the view on show, here the front at index 0, so the document has to switch to the
    // remaining one.
    EXPECT_TRUE(document.DeleteGarmentView());
    EXPECT_EQ(document.GetGarment()->Views.size(), 1u);
    EXPECT_EQ(document.GetTitle(), "back") << "the one left is shown";
}

TEST_F(GarmentDocumentTest, PreviewsAndProductFilesAreWrittenBesideTheChosenFile)
{
    MakeGarment();
    // The folder's own name has a dot in it, so a base name cut at the wrong dot would send the
    // files elsewhere.
    const std::filesystem::path out = folder.Path() / "shop.v1";
    std::filesystem::create_directories(out);
    // Two colours times two views make four pictures; the two XML files are not part of the count.
    // The extension typed is replaced, so "shirt.jpg2" still gives ".jpg" files.
    EXPECT_EQ(document.SaveGarmentOutput(out / "shirt.jpg2", COru4Doc::GarmentOutput::AllCombinations), 4);
    EXPECT_EQ(FileNames(out, ".jpg"),
        (std::vector<std::string>{
            "shirt_GR_back.jpg", "shirt_GR_front.jpg", "shirt_RD_back.jpg", "shirt_RD_front.jpg"}));
    EXPECT_EQ(FileNames(out, ".xml"), (std::vector<std::string>{"shirt-productdata.xml", "shirt-view.xml"}));
    EXPECT_EQ(document.GetGarment()->Name, "shirt");
    EXPECT_EQ(document.GetDesignCount(), 1) << "the view being edited keeps its layer";

    EXPECT_EQ(document.SaveGarmentOutput(out / "one.jpg", COru4Doc::GarmentOutput::SinglePicture), 1);
    EXPECT_TRUE(std::filesystem::exists(out / "one.jpg"));
    // One picture for each view in the colours now chosen, hence two rather than four.
    EXPECT_EQ(document.SaveGarmentOutput(out / "now.jpg", COru4Doc::GarmentOutput::CurrentColors), 2);
}

TEST_F(GarmentDocumentTest, AGarmentFileOpensWithItsViewsLayersAndColours)
{
    MakeGarment();
    document.SetNote("Summer range");
    // The file is saved with green chosen and the back view shown, and both have to be there again
    // after opening.
    document.SelectGarmentColor("Body", 2);
    const std::filesystem::path path = folder / "shirt.gfm";
    ASSERT_TRUE(document.SaveDesignFile(path));

    // A second document is used so that what is checked can only have come from the file.
    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    ASSERT_TRUE(reopened.HoldsProductData());
    EXPECT_EQ(reopened.GetGarment()->Views.size(), 2u);
    EXPECT_EQ(reopened.GetGarmentViewIndex(), 1);
    EXPECT_EQ(reopened.GetTitle(), "back");
    EXPECT_EQ(reopened.GetNote(), "Summer range");
    ASSERT_EQ(reopened.GetDesignCount(), 1);
    EXPECT_EQ(reopened.GetGarment()->GetLayerSelection("Body"), 2);
    // This is the centre of the 120 by 90 back picture, inside the mask. The plain picture has
    // green 0x50 and red 0x30, about 32 apart, so the margin of 40 is reached only when the green
    // set has been applied.
    const std::uint32_t green = reopened.Pictures()[0]->GetBitmap()->Pixel(60, 45);
    EXPECT_GT(green >> 8 & 0xFF, (green >> 16 & 0xFF) + 40) << "shown in the colours it was saved in";

    // An auto-save of a garment document is a garment file too.
    reopened.AutoSave(folder / "autosave");
    EXPECT_EQ(reopened.GetAutosaveFileName().extension(), ".gfm");

    std::ofstream(folder / "broken.gfm") << "no garment";
    COru4Doc failed(&prompts);
    EXPECT_EQ(failed.OnOpenDocument(folder / "broken.gfm"), OpenResult::Failed);
    EXPECT_FALSE(failed.HoldsProductData());
}

TEST_F(GarmentDocumentTest, ATextureElementJoinsAColourOfTheMasksLayerAndFollowsIt)
{
    MakeGarment();
    const auto png = EncodePicture(Picture(16, 16, 0xFFFFFFFF), "image/png");
    ASSERT_TRUE(png);
    std::ofstream(folder / "weave.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    CGPColorLayer& body = *document.GetGarment()->FindLayer("Body", true);
    ASSERT_EQ(document.GetCurrentDesign()->GetName(), "Body");

    TextureElementChoice unreadable;
    unreadable.FileName = folder / "missing.png";
    // A picture that cannot be read is refused before the layer gains a colour.
    EXPECT_FALSE(document.AddGarmentTexture(unreadable));
    EXPECT_EQ(body.Colors.size(), 2u);

    // The layer has chosen no colour yet, so the texture makes a colour of its own.
    TextureElementChoice choice;
    choice.FileName = folder / "weave.png";
    ASSERT_TRUE(document.AddGarmentTexture(choice));
    ASSERT_EQ(body.Colors.size(), 3u);
    // The new set goes to the end of the list: position 2 in Colors, which is colour number 3.
    EXPECT_EQ(body.CurrSelected, 3);
    EXPECT_EQ(body.Colors[2]->TargetColor, 0xFFFFFFu) << "the picture's average colour";
    const auto& children = document.GetCurrentDesign()->Children();
    ASSERT_EQ(children.size(), 2u);
    // The mask's rectangle is the first child and the texture area is added after it. The cast
    // gives null for another type, which the next check tests before using the pointer.
    auto* area = dynamic_cast<CApplicationArea*>(children.back().get());
    ASSERT_TRUE(area && area->GetGraphicsObject() && area->GetGraphicsObject()->GetPicture());
    EXPECT_EQ(area->ObjectType(), 0x11000080);

    // Away from the view the colour set holds the area; back in it the mask does.
    ASSERT_TRUE(document.ShowGarmentView(0));
    ASSERT_TRUE(document.ShowGarmentView(1));
    EXPECT_FALSE(body.Colors[2]->TexturePtr);
    ASSERT_EQ(document.GetCurrentDesign()->Children().size(), 2u);

    // A selected area takes a further picture instead of a new area, in the colour asked for.
    document.SelectGarmentMask(0);
    document.ClearSelection();
    // The area has to be the only thing selected, since the selection decides whether it is reused
    // or a new one is made.
    document.Selection().push_back(document.GetCurrentDesign()->Children().back().get());
    choice.ColorIndex = 1;
    ASSERT_TRUE(document.AddGarmentTexture(choice));
    EXPECT_EQ(body.Colors.size(), 3u);
    EXPECT_EQ(body.CurrSelected, 1);
    EXPECT_EQ(document.GetCurrentDesign()->Children().size(), 2u) << "the area moved with the colour it joined";
}

// Deleting a colour takes it and the combinations that use it away in one undo step, its texture area with it; the
// layer keeps showing the colour it had chosen, and undoing brings back the same sets in their places.
TEST_F(GarmentDocumentTest, DeletingAColourIsOneUndoStepThatPutsEverythingBack)
{
    MakeGarment();
    CGPColorComboData& garment = *document.GetGarment();
    CGPColorLayer& body = *garment.FindLayer("Body", true);
    // The plain pointers are kept to show later that undo returns the very same sets, not equal
    // copies.
    CGPColorSet* red = body.Colors[0].get();
    CGPColorSet* green = body.Colors[1].get();
    // Each set gets a combination of its own, so deleting red must remove exactly one of the two.
    for (CGPColorSet* set : {red, green}) {
        auto combination = std::make_unique<CGPValidColor>();
        combination->Colors.push_back(set);
        garment.ValidColors.push_back(std::move(combination));
    }
    ASSERT_TRUE(document.SelectGarmentColor("Body", 2));
    const int steps = document.GetUndoCount();

    // The layer has two colours, so number 3 does not exist, and neither does a layer called
    // Sleeve. The undo count checked further down also shows that these refused calls recorded no
    // step.
    EXPECT_FALSE(document.DeleteGarmentColor("Body", 3));
    EXPECT_FALSE(document.DeleteGarmentColor("Sleeve", 1));
    ASSERT_TRUE(document.DeleteGarmentColor("Body", 1));
    ASSERT_EQ(body.Colors.size(), 1u);
    EXPECT_EQ(body.Colors[0].get(), green);
    // Green was number 2 and moves up to 1 when red goes, so the chosen number has to shift with
    // it; left at 2 it would point past the end.
    EXPECT_EQ(body.CurrSelected, 1) << "green is still shown";
    ASSERT_EQ(garment.ValidColors.size(), 1u);
    EXPECT_EQ(garment.ValidColors[0]->Colors[0], green);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);

    document.Undo();
    ASSERT_EQ(body.Colors.size(), 2u);
    EXPECT_EQ(body.Colors[0].get(), red);
    EXPECT_EQ(body.CurrSelected, 2);
    ASSERT_EQ(garment.ValidColors.size(), 2u);
    EXPECT_EQ(garment.ValidColors[0]->Colors[0], red);

    // The chosen colour's texture area leaves the mask with it and comes back on undo.
    const auto png = EncodePicture(Picture(16, 16, 0xFFFFFFFF), "image/png");
    ASSERT_TRUE(png);
    std::ofstream(folder / "weave.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    TextureElementChoice choice;
    choice.FileName = folder / "weave.png";
    // Naming a colour attaches the texture to the existing green set, so the layer still has two
    // colours afterwards.
    choice.ColorIndex = 2;
    ASSERT_TRUE(document.AddGarmentTexture(choice));
    ASSERT_EQ(document.GetCurrentDesign()->Children().size(), 2u);
    ASSERT_FALSE(document.Selection().empty());
    // Removes all the sets in one call, and the single Undo below has to restore them together
    // with the chosen number and the area.
    ASSERT_TRUE(document.DeleteGarmentColor("Body", CGPColorComboData::kAllColorSets));
    EXPECT_TRUE(body.Colors.empty());
    EXPECT_EQ(body.CurrSelected, 0) << "the picture's own colours";
    EXPECT_TRUE(garment.ValidColors.empty());
    EXPECT_EQ(document.GetCurrentDesign()->Children().size(), 1u) << "the texture area went with its colour";
    // The selection holds pointers to children, so it may not keep one to an area that has left
    // the mask.
    EXPECT_TRUE(document.Selection().empty());
    document.Undo();
    EXPECT_EQ(body.Colors.size(), 2u);
    EXPECT_EQ(body.CurrSelected, 2);
    EXPECT_EQ(document.GetCurrentDesign()->Children().size(), 2u);
    document.Redo();
    EXPECT_TRUE(body.Colors.empty());
}

TEST_F(GarmentDocumentTest, DeletingALayerIsOneUndoStepThatPutsItsMaskColoursAndCombinationsBack)
{
    MakeGarment();
    CGPColorComboData& garment = *document.GetGarment();
    CRect2D bounds;
    ASSERT_TRUE(document.GarmentPicture()->GetBoundRect(bounds));
    document.InsertDesign(false, RectangleLayer("Collar", bounds.left, bounds.top, bounds.right, bounds.top + 10));
    CDesign* collarGroup = document.GetDesign(1);
    ASSERT_EQ(collarGroup->GetName(), "Collar");
    CGPColorLayer* collar = garment.FindLayer("Collar", true);
    AddSet(*collar, "White", "WH", 0xF0F0F0);
    CGPColorSet* white = collar->Colors[0].get();
    CGPColorSet* red = garment.FindLayer("Body", false)->Colors[0].get();
    auto combination = std::make_unique<CGPValidColor>();
    // The combination spans both layers, so deleting Collar has to take out white and leave red.
    combination->Colors = {red, white};
    garment.ValidColors.push_back(std::move(combination));
    ASSERT_TRUE(document.SelectGarmentColor("Collar", 1));
    const std::vector<std::string> order = garment.ColorOrder;
    const int steps = document.GetUndoCount();
    // The view itself is never deleted here, so this reference stays valid and shows its layer
    // names change with each step.
    const CGPColorChangeImageData& view = *garment.ActiveView(document);

    EXPECT_FALSE(document.DeleteGarmentLayer("Sleeve"));
    // The second round deletes again after an undo, a redo and another undo, to show that the
    // restored state is complete enough to start over.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(document.DeleteGarmentLayer("Collar"));
        ASSERT_EQ(document.GetDesignCount(), 1);
        EXPECT_EQ(garment.FindLayer("Collar", false), nullptr);
        // Deleting a layer shortens the combination, whereas deleting a colour removes the
        // combinations that use it.
        EXPECT_EQ(garment.ValidColors[0]->Colors, (std::vector<CGPColorSet*>{red}));
        EXPECT_EQ(view.LayerNames, (std::vector<std::string>{"Body"}));
        // In the second round the earlier deletion has been undone, so the new one takes its place
        // and the count does not grow to steps + 2.
        ASSERT_EQ(document.GetUndoCount(), steps + 1);

        document.Undo();
        ASSERT_EQ(document.GetDesignCount(), 2);
        EXPECT_EQ(document.GetDesign(1), collarGroup) << "the same group, in its place";
        // Compared by address: the layer taken away is the object put back, so pointers to it and
        // its sets still match.
        ASSERT_EQ(garment.FindLayer("Collar", false), collar);
        EXPECT_EQ(collar->Colors[0].get(), white);
        EXPECT_EQ(collar->CurrSelected, 1);
        EXPECT_EQ(garment.ValidColors[0]->Colors, (std::vector<CGPColorSet*>{red, white}));
        EXPECT_EQ(garment.ColorOrder, order);
        EXPECT_EQ(view.LayerNames, (std::vector<std::string>{"Body", "Collar"}));

        document.Redo();
        EXPECT_EQ(document.GetDesignCount(), 1);
        EXPECT_EQ(garment.FindLayer("Collar", false), nullptr);
        document.Undo();
        ASSERT_EQ(document.GetDesign(1), collarGroup);
    }
}

TEST_F(GarmentDocumentTest, DeletingAViewIsOneUndoStepThatShowsItAgainWithItsLayers)
{
    MakeGarment();
    CGPColorComboData& garment = *document.GetGarment();
    ASSERT_TRUE(document.ShowGarmentView(0));
    const CGPGarmentImage* front = garment.Views[0].get();
    const CDesign* body = document.GetDesign(0);
    ASSERT_TRUE(document.SelectGarmentColor("Body", 1));
    const std::uint32_t red = document.GarmentPicture()->GetBitmap()->Pixel(100, 80);

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(document.DeleteGarmentView());
        ASSERT_EQ(garment.Views.size(), 1u);
        EXPECT_EQ(document.GetTitle(), "back");
        ASSERT_EQ(document.GetUndoCount(), 1);

        document.Undo();
        ASSERT_EQ(garment.Views.size(), 2u);
        EXPECT_EQ(garment.Views[0].get(), front);
        // The back was shown while the front was gone; undo must also switch the document back to
        // the restored view.
        EXPECT_EQ(document.GetGarmentViewIndex(), 0);
        EXPECT_EQ(document.GetTitle(), "front");
        ASSERT_EQ(document.GetDesignCount(), 1);
        EXPECT_EQ(document.GetDesign(0), body) << "the view's own layer group";
        EXPECT_EQ(document.GarmentPicture()->GetBitmap()->Pixel(100, 80), red) << "the body is red again";

        document.Redo();
        EXPECT_EQ(garment.Views.size(), 1u);
        EXPECT_EQ(document.GetTitle(), "back");
        // Leaves the front in place and shown, which the next round's deletion relies on.
        document.Undo();
        ASSERT_EQ(garment.Views[0].get(), front);
    }
}

TEST_F(GarmentDocumentTest, RebuildingTheMaskWhileAColourShowsTakesTheLayersColourFromThePicturesOwnPixels)
{
    MakeGarment();
    ASSERT_TRUE(document.ShowGarmentView(0));
    ASSERT_TRUE(document.SelectGarmentColor("Body", 1));
    const CGPColorChangeImageData& view = *document.GetGarment()->ActiveView(document);
    // A copy, because view refers to the live data that refreshing rebuilds.
    const std::vector<ColorRef> own = view.LayerColors;
    const std::uint32_t red = document.GarmentPicture()->GetBitmap()->Pixel(100, 80);
    // If the layer's colour were taken from the recoloured bitmap, it would move towards red with
    // each refresh; a second pass would show the shift building up.
    for (int edit = 0; edit < 2; ++edit) {
        document.RefreshGarmentView();
        EXPECT_EQ(view.LayerColors, own);
        EXPECT_EQ(document.GarmentPicture()->GetBitmap()->Pixel(100, 80), red) << "no colour applied twice";
    }
}

} // namespace
} // namespace corvantia::testing
