#include "products/GarmentFixtures.h"

#include "artwork/picture/Image.h"
#include "objects/core/ObjectTypes.h"
#include "platform/graphics/PictureFiles.h"
#include "products/garment/GarmentDocument.h"
#include "products/garment/GarmentTexture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia::testing {
namespace {

/// A document that is nothing but the garment state.
class GarmentOnlyDocument : public IGarmentDocument {
public:
    const std::vector<std::unique_ptr<CDesign>>& GarmentLayerGroups() const override { return groups; }
    // Moving from the vector leaves it empty, so the document holds no groups once they are taken.
    std::vector<std::unique_ptr<CDesign>> TakeGarmentLayerGroups() override { return std::move(groups); }
    void SetGarmentLayerGroups(std::vector<std::unique_ptr<CDesign>> replacement) override
    {
        groups = std::move(replacement);
    }
    // The document stays the owner; the pointer is good until the next SetGarmentPicture.
    CImage* GarmentPicture() const override { return picture.get(); }
    void SetGarmentPicture(std::unique_ptr<CImage> replacement) override { picture = std::move(replacement); }
    void SetGarmentTitle(const std::string& text) override { title = text; }
    int GetGarmentViewIndex() const override { return viewIndex; }
    void SetGarmentViewIndex(int index) override { viewIndex = index; }

    std::vector<std::unique_ptr<CDesign>> groups;
    std::unique_ptr<CImage> picture;
    std::string title;
    // Lies before the first view, so activating view 0 is also a visible change.
    int viewIndex = -1;
};

/// An object that stands for a texture area; its name tells how it lies.
class TextureStandIn : public CDesign {
public:
    explicit TextureStandIn(const std::string& name) { SetName(name); }
    // The type code of an area with a picture is what makes the garment treat a child as a texture
    // area; no real picture is needed.
    int ObjectType() const override { return ObjectTypeCode::kApplicationAreaFlagged; }
};

// Installed as the texture reader. Names that begin with "once" lie once and all others repeat, so
// a test chooses the tiling by the name it gives.
std::optional<GarmentTexture> TextureOfStandIn(const COutlines& area)
{
    GarmentTexture texture;
    texture.Tile = area.GetName().starts_with("once") ? GarmentTexture::kOnce : GarmentTexture::kRepeat;
    return texture;
}

std::vector<std::string> ChildNames(const CDesign& group)
{
    std::vector<std::string> names;
    for (const auto& child : group.Children())
        names.push_back(child->GetName());
    return names;
}

class GarmentActivationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterGarmentFixtures();
        // The reader is shared beyond this fixture, so TearDown has to set it back.
        SetGarmentTextureReader(&TextureOfStandIn);
        garment = SampleGarment();
        const auto jpeg = EncodePicture(GarmentPicture(), "image/jpeg", 95);
        ASSERT_TRUE(jpeg);
        std::ofstream(folder / "front.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));
        // The sample keeps its layers, colour sets and combinations; just its views are replaced
        // by two whose pixel positions the tests know.
        garment->Views.clear();
        for (const char* name : {"Front", "Back"}) {
            const std::unique_ptr<CImage> picture = garment->AddView(folder / "front.jpg", {});
            ASSERT_TRUE(picture);
            // LayerInPixels depends on these transformations, so they must be computed before the
            // layers are added. Both views show the same file, so one pair serves both.
            ComputePictureTransforms(*picture, toPixels, toPoints);
            CGPColorChangeImageData& view = *garment->Views.back()->ImageData;
            view.ViewName = name;
            // Leaves the view as an inactive one is kept, without pixels, so that activation has
            // to produce them.
            view.ReleasePixels();
            view.OutlineData.push_back(LayerInPixels("Body", 20, 30, 180, 150));
            view.OutlineData.push_back(LayerInPixels("Collar", 60, 10, 140, 40));
        }
    }
    // Runs even when an assertion in SetUp stops the test, so the replaced reader does not reach
    // later tests.
    void TearDown() override { SetGarmentTextureReader(nullptr); }

    // Takes the corners in pixels and maps them to design units, so that a test can tell from
    // pixel positions which layer covers a pixel.
    std::unique_ptr<CDesign> LayerInPixels(
        const std::string& name, double left, double top, double right, double bottom)
    {
        CPoint2D first(left, top);
        CPoint2D second(right, bottom);
        toPoints.TransformPoint(first);
        toPoints.TransformPoint(second);
        return RectangleLayer(name, first.x, first.y, second.x, second.y);
    }

    CGPColorChangeImageData& View(int index) { return *garment->Views[static_cast<std::size_t>(index)]->ImageData; }
    // Counts from 0, while CurrSelected and SelectColorSet count from 1 and use 0 for no choice:
    // BodySet(0) is choice 1.
    CGPColorSet& BodySet(int index) { return *garment->FindLayer("Body")->Colors[static_cast<std::size_t>(index)]; }

    TempFolder folder;
    std::unique_ptr<CGPColorComboData> garment;
    GarmentOnlyDocument document;
    CAffineTransformation toPixels;
    CAffineTransformation toPoints;
};

TEST_F(GarmentActivationTest, AnActiveViewIsTheDocumentsContentUntilItIsDeactivated)
{
    // Set before the activation, which hands the number on to the layer's group.
    garment->FindLayer("Collar", false)->ColorNumber = 2;
    EXPECT_FALSE(garment->ActivateViewAt(document, 5)) << "no such view";
    CImage* picture = garment->ActivateViewAt(document, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(document.picture.get(), picture);
    EXPECT_TRUE(picture->IsShown());
    EXPECT_EQ(document.viewIndex, 1);
    EXPECT_EQ(document.title, "Back");
    ASSERT_EQ(document.groups.size(), 2u);
    EXPECT_EQ(document.groups[1]->GetColorNumber(), 2) << "the group takes its layer's colour number";
    // The groups were moved and not copied, so the view is empty while the document shows it.
    EXPECT_TRUE(View(1).OutlineData.empty());
    // Three bytes for each of the 200 by 160 pixels, 96000 in all.
    EXPECT_EQ(View(1).PixelData.size(), 200u * 160u * 3u);
    // The mask holds one entry per pixel, row by row. Row 100, column 100 lies in the body, which
    // spans rows 30 to 150, and below the collar, which ends at row 40.
    EXPECT_EQ(View(1).LayerMask[100 * 200 + 100], 1) << "the body's mask is built";
    EXPECT_EQ(garment->ActiveView(document), &View(1));

    // A change made in the document has to survive the return: deactivation copies the group's
    // number into the layer before the view takes the group back.
    document.groups[0]->SetColorNumber(1);
    garment->DeactivateViewAt(document, 1, true);
    EXPECT_TRUE(document.groups.empty());
    ASSERT_EQ(View(1).OutlineData.size(), 2u);
    EXPECT_EQ(garment->FindLayer("Body")->ColorNumber, 1) << "the layer takes the group's colour number";
    EXPECT_TRUE(View(1).PixelData.empty() && View(1).LayerMask.empty());
}

TEST_F(GarmentActivationTest, ChoosingAColourRecoloursTheActivePicture)
{
    CImage* picture = garment->ActivateViewAt(document, 0);
    ASSERT_TRUE(picture);
    garment->FindLayer("Body", false)->CurrSelected = 0;
    const std::uint32_t before = picture->GetBitmap()->Pixel(100, 100);
    // The result tells whether texture areas changed place, not whether the colour changed.
    // Recolouring is a separate call, and the caller must make it.
    EXPECT_FALSE(garment->SelectColorSet("Body", 1, document)) << "no texture areas moved";
    EXPECT_FALSE(garment->SelectColorSet("Body", 1, document)) << "the same choice again";
    ASSERT_TRUE(garment->RecolorActiveView(document));
    const std::uint32_t red = picture->GetBitmap()->Pixel(100, 100);
    EXPECT_NE(red, before);
    // Bitmap pixels are ARGB, so red is in bits 16 to 23 and blue in the lowest byte. The margin
    // of 40 leaves room for shading and JPEG loss.
    EXPECT_GT(red >> 16 & 0xFF, (red & 0xFF) + 40) << "the body turns red";

    // Applies a whole combination and recolours the picture itself, so no RecolorActiveView call
    // is needed after it.
    garment->ApplyValidColor(document, *garment->ValidColors[1]);
    EXPECT_EQ(garment->FindLayer("Body")->CurrSelected, 2);
    const std::uint32_t blue = picture->GetBitmap()->Pixel(100, 100);
    EXPECT_GT(blue & 0xFF, (blue >> 16 & 0xFF) + 40) << "the combination's blue body";
}

TEST_F(GarmentActivationTest, TextureAreasFollowTheChosenColourSetAndHaveOneOwner)
{
    garment->ActivateViewAt(document, 0);
    // Makes the first set the current one, so the areas added below belong to it when the choice
    // changes.
    garment->FindLayer("Body", false)->CurrSelected = 1;
    CDesign& body = *document.groups[0];
    body.AddChild(std::make_unique<TextureStandIn>("tiled"));
    body.AddChild(std::make_unique<TextureStandIn>("once"));
    body.AddChild(std::make_unique<TextureStandIn>("tiled again"));

    EXPECT_TRUE(garment->SelectColorSet("Body", 2, document));
    EXPECT_EQ(ChildNames(body), std::vector<std::string>{"Vector Fill"}) << "the areas went with the first set";
    // The first repeating area becomes the set's main texture. The other two are kept under the
    // name of the view they lay in, as another view may have different ones.
    ASSERT_TRUE(BodySet(0).TexturePtr);
    EXPECT_EQ(BodySet(0).TexturePtr->GetName(), "tiled");
    ASSERT_EQ(BodySet(0).ViewGraphics.size(), 1u);
    EXPECT_EQ(BodySet(0).ViewGraphics[0]->ViewName, "Front");
    EXPECT_EQ(BodySet(0).ViewGraphics[0]->Outlines.size(), 2u);

    EXPECT_TRUE(garment->SelectColorSet("Body", 1, document));
    // On return the repeating areas come before those that lie once, so the order is not the one
    // in which they were added: "tiled again" now precedes "once".
    EXPECT_EQ(ChildNames(body), (std::vector<std::string>{"Vector Fill", "tiled", "tiled again", "once"}));
    // The set gives its area up when the group receives it; keeping both would mean two owners.
    EXPECT_FALSE(BodySet(0).TexturePtr);

    // An inactive view keeps the areas in its sets, where its previews find them.
    garment->DeactivateViewAt(document, 0, true);
    EXPECT_TRUE(BodySet(0).TexturePtr);
    garment->ActivateViewAt(document, 0);
    // The group is looked up again, since deactivation took the document's groups and the earlier
    // reference need not name the current one. Four children are the fill and the three areas.
    EXPECT_EQ(ChildNames(*document.groups[0]).size(), 4u) << "activation brings them back";
}

TEST_F(GarmentActivationTest, RecolouringLeavesTheTextureAreasWhereTheyLieInTheirLayer)
{
    garment->ActivateViewAt(document, 0);
    CDesign& body = *document.groups[0];
    body.AddChild(std::make_unique<TextureStandIn>("tiled"));
    body.AddChild(std::make_unique<TextureStandIn>("once"));
    // A plain child behind the areas makes the order matter: if recolouring took the areas out and
    // appended them, they would end up after "outline".
    auto outline = std::make_unique<CDesign>();
    outline->SetName("outline");
    body.AddChild(std::move(outline));
    const std::vector<std::string> before = ChildNames(body);
    ASSERT_TRUE(garment->RecolorActiveView(document));
    EXPECT_EQ(ChildNames(body), before);
}

} // namespace
} // namespace corvantia::testing
