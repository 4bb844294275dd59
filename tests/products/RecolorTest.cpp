#include "products/GarmentFixtures.h"

#include "platform/graphics/PngFile.h"
#include "products/garment/GarmentTexture.h"
#include "products/garment/HsvColor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace corvantia::testing {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 160;

/// Textures by the name of the design object that stands for their area.
std::map<std::string, GarmentTexture>& Textures()
{
    static std::map<std::string, GarmentTexture> textures;
    return textures;
}

std::optional<GarmentTexture> TextureOfArea(const COutlines& area)
{
    const auto found = Textures().find(area.GetName());
    if (found == Textures().end())
        return std::nullopt;
    return found->second;
}

/// A checker picture of 10-pixel squares, the right half of every dark square transparent.
Picture Checker(int size)
{
    Picture picture(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool dark = ((x / 10) + (y / 10)) % 2 == 1;
            picture.SetPixel(x, y, dark ? (x % 10 < 5 ? 0xFF202020 : 0x00202020) : 0xFFF0F0F0);
        }
    return picture;
}

std::uint32_t RgbOf(std::uint32_t argb)
{
    return argb & 0xFFFFFF;
}

class RecolorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterGarmentFixtures();
        SetGarmentTextureReader(&TextureOfArea);
        Textures().clear();
        garment = SampleGarment();
        view = garment->Views[0]->ImageData.get();
        UsePicture(GarmentPicture());
    }
    void TearDown() override { SetGarmentTextureReader(nullptr); }

    void UsePicture(const Picture& picture)
    {
        view->PixelData.clear();
        for (std::uint32_t argb : picture.Pixels())
            view->PixelData.insert(view->PixelData.end(),
                {static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
                    static_cast<std::uint8_t>(argb >> 16)});
        view->BuildLayerMask(view->OutlineData, &picture, CAffineTransformation());
    }

    Picture Recolored(const std::string& png = {})
    {
        Picture target(kWidth, kHeight, 0);
        CGPColorChangeImageData::RecolorRequest request;
        request.Source = &view->PixelData;
        request.HsvCache = &view->HsvCache;
        EXPECT_TRUE(view->Recolor(*garment, target, request));
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"); folder && !png.empty())
            WritePng(target, std::filesystem::path(folder) / (png + ".png"));
        return target;
    }

    CGPColorSet& BodySet() { return *garment->Masks[0]->Colors[0]; }

    /// A texture area of the body's chosen set.
    GarmentTexture& AddTexture(const std::string& name, Picture bits)
    {
        static std::map<std::string, Picture> pictures;
        pictures[name] = std::move(bits);
        auto area = std::make_unique<CDesign>();
        area->SetName(name);
        BodySet().TexturePtr = std::move(area);
        GarmentTexture& texture = Textures()[name];
        texture.Bits = &pictures[name];
        texture.HasAlpha = true;
        return texture;
    }

    std::unique_ptr<CGPColorComboData> garment;
    CGPColorChangeImageData* view = nullptr;
};

TEST(HsvColor, ConversionsFollowTheColourModel)
{
    // Red lies at the top of the hue circle: the model counts it as 360.
    const Hsv red = HsvOf(MakeColorRef(255, 0, 0));
    EXPECT_FLOAT_EQ(red.h, 360);
    EXPECT_FLOAT_EQ(red.s, 1);
    EXPECT_EQ(HsvOf(MakeColorRef(90, 90, 90)).h, kUndefinedHue);
    struct Case {
        ColorRef color;
        float hue;
    };
    for (const Case& c : {Case{MakeColorRef(0, 255, 0), 120}, Case{MakeColorRef(0, 0, 255), 240},
             Case{MakeColorRef(255, 0, 255), 300}, Case{MakeColorRef(255, 128, 0), 30.117647f}}) {
        const Hsv hsv = HsvOf(c.color);
        EXPECT_NEAR(hsv.h, c.hue, 1e-3) << std::hex << c.color;
        const Rgb back = HsvToRgb(hsv);
        EXPECT_EQ(MakeColorRef(static_cast<std::uint8_t>(back.r * 255 + 0.5f),
                      static_cast<std::uint8_t>(back.g * 255 + 0.5f), static_cast<std::uint8_t>(back.b * 255 + 0.5f)),
            c.color);
    }
    const ColorChange change = CompareColorsHsv(MakeColorRef(200, 100, 100), MakeColorRef(100, 50, 50));
    EXPECT_EQ(change.saturation, 0);
    EXPECT_EQ(change.value, -50);
    EXPECT_EQ(CompareColorsHsv(MakeColorRef(128, 128, 128), MakeColorRef(255, 0, 0)).saturation, 100);
}

TEST_F(RecolorTest, NoColourOrThePicturesOwnColourChangesNothing)
{
    const std::uint32_t body = GarmentPicture().Pixel(100, 100);
    for (ColorRef target : {kNoGarmentColor, view->LayerColors[0]}) {
        BodySet().TargetColor = target;
        EXPECT_EQ(Recolored().Pixel(100, 100), body) << std::hex << target;
    }
    BodySet().TargetColor = 0x0000FF;
    garment->Masks[0]->CurrSelected = 0;
    const Picture unchosen = Recolored();
    EXPECT_EQ(unchosen.Pixel(100, 100), body) << "a layer without a chosen set keeps the picture";
    EXPECT_EQ(unchosen.Pixel(5, 5), GarmentPicture().Pixel(5, 5));
}

TEST_F(RecolorTest, AChosenColourRecoloursItsLayerAndBlanksWhatLiesOutsideEveryLayer)
{
    BodySet().TargetColor = MakeColorRef(200, 30, 30);
    const Picture recolored = Recolored("garment-red");
    const Hsv body = HsvOf(ColorOfArgb(recolored.Pixel(100, 100)));
    EXPECT_NEAR(body.h, HsvOf(MakeColorRef(200, 30, 30)).h, 1.5);
    EXPECT_EQ(RgbOf(recolored.Pixel(5, 5)), 0xFFFFFFu) << "outside every layer, with the first layer chosen";
    EXPECT_EQ(recolored.Pixel(100, 20), GarmentPicture().Pixel(100, 20)) << "the collar has no chosen colour";
}

TEST_F(RecolorTest, AGreyTargetMakesTheLayerGrey)
{
    BodySet().TargetColor = MakeColorRef(128, 128, 128);
    const ColorRef pixel = ColorOfArgb(Recolored("garment-grey").Pixel(100, 100));
    EXPECT_EQ(RedOf(pixel), GreenOf(pixel));
    EXPECT_EQ(GreenOf(pixel), BlueOf(pixel));
}

/// A body in two shades of one hue, split at x = 100.
Picture TwoShadeBody(std::uint32_t left, std::uint32_t right)
{
    Picture picture = GarmentPicture();
    for (int y = 30; y < 150; ++y)
        for (int x = 20; x < 180; ++x)
            if (y >= 40 || x < 60 || x > 140)
                picture.SetPixel(x, y, x < 100 ? left : right);
    return picture;
}

TEST_F(RecolorTest, DarkLayersShiftTheirValuesAndPaleOnesScaleThem)
{
    struct Case {
        std::uint32_t left, right;
        ColorRef target;
        bool dark;
    };
    // Both shades are red; the targets are blue, darker or lighter than the layer's average.
    for (const Case& c : {Case{0xFF300000, 0xFF400000, MakeColorRef(0, 0, 0x20), true},
             Case{0xFFA00000, 0xFFC00000, MakeColorRef(0, 0, 0xE0), false}}) {
        UsePicture(TwoShadeBody(c.left, c.right));
        view->EdgeSmooth = 0;
        BodySet().TargetColor = c.target;
        const Picture recolored = Recolored(c.dark ? "garment-dark" : "garment-pale");
        const float before = HsvOf(ColorOfArgb(c.left)).v / HsvOf(ColorOfArgb(c.right)).v;
        const float left = HsvOf(ColorOfArgb(recolored.Pixel(50, 100))).v;
        const float right = HsvOf(ColorOfArgb(recolored.Pixel(150, 100))).v;
        const float shift = HsvOf(ColorOfArgb(c.right)).v - HsvOf(ColorOfArgb(c.left)).v;
        if (c.dark)
            EXPECT_NEAR(right - left, shift, 2.0 / 255) << "the same shift for every pixel";
        else
            EXPECT_NEAR(left / right, before, 0.01) << "the same scale for every pixel";
        EXPECT_NEAR(HsvOf(ColorOfArgb(recolored.Pixel(50, 100))).h, 240, 1);
    }
}

TEST_F(RecolorTest, BordersAreSmoothedOverTheEdgeSmoothWidth)
{
    BodySet().TargetColor = MakeColorRef(200, 30, 30);
    garment->Masks[1]->CurrSelected = 1;
    // The body's left border runs down x = 20: smoothing reaches three pixels on either side of it.
    view->EdgeSmooth = 0;
    const Picture sharp = Recolored("garment-sharp");
    view->EdgeSmooth = 7;
    const Picture smooth = Recolored("garment-smooth");
    EXPECT_EQ(RgbOf(sharp.Pixel(19, 100)), 0xFFFFFFu);
    EXPECT_NE(RgbOf(smooth.Pixel(19, 100)), 0xFFFFFFu);
    EXPECT_NE(smooth.Pixel(21, 100), sharp.Pixel(21, 100));
    EXPECT_EQ(smooth.Pixel(12, 100), sharp.Pixel(12, 100));
    EXPECT_EQ(smooth.Pixel(100, 100), sharp.Pixel(100, 100)) << "far from borders nothing changes";
}

TEST_F(RecolorTest, ATextureLaidOnceCoversOnlyItsPicture)
{
    BodySet().TargetColor = view->LayerColors[0];
    GarmentTexture& texture = AddTexture("patch", Picture(50, 40, 0xFFFF0000));
    texture.Tile = GarmentTexture::kOnce;
    texture.Blend = GarmentTexture::kReplace;
    const Picture recolored = Recolored("garment-patch");
    EXPECT_EQ(RgbOf(recolored.Pixel(30, 35)), 0xFF0000u) << "inside the layer";
    EXPECT_EQ(RgbOf(recolored.Pixel(10, 10)), 0xFF0000u) << "a texture laid once reaches outside its layer";
    EXPECT_EQ(recolored.Pixel(60, 100), GarmentPicture().Pixel(60, 100));
}

TEST_F(RecolorTest, ARepeatedTextureTilesEveryHundredPixelsWithFadedSeams)
{
    BodySet().TargetColor = view->LayerColors[0];
    // The ten columns beyond the tile are red, so the seam shows how they fade into the tile's first columns.
    Picture checker = Checker(110);
    for (int y = 0; y < 110; ++y)
        for (int x = 100; x < 110; ++x)
            checker.SetPixel(x, y, 0xFFFF0000);
    GarmentTexture& texture = AddTexture("checker", std::move(checker));
    texture.Blend = GarmentTexture::kReplace;
    const Picture recolored = Recolored("garment-checker");
    for (int x = 30; x < 73; x += 7)
        EXPECT_EQ(recolored.Pixel(x, 55), recolored.Pixel(x + 100, 55)) << x;
    EXPECT_EQ(RgbOf(recolored.Pixel(10, 10)), 0xFFFFFFu) << "outside the layer nothing repeats";
    const ColorRef first = ColorOfArgb(recolored.Pixel(100, 115));
    const ColorRef last = ColorOfArgb(recolored.Pixel(109, 115));
    EXPECT_GT(RedOf(first), 200) << "the first seam column is mostly the column a tile on";
    EXPECT_LT(GreenOf(first), 10);
    EXPECT_LT(RedOf(last), 60) << "the last seam column is mostly its own";
    // Transparent texels leave the pixel as the layer made it.
    EXPECT_EQ(recolored.Pixel(47, 35), GarmentPicture().Pixel(47, 35));
}

TEST_F(RecolorTest, ALayerWithoutAnAverageColourIsLeftAsThePictureShowsIt)
{
    BodySet().TargetColor = MakeColorRef(200, 30, 30);
    garment->Masks[1]->CurrSelected = 1;
    garment->Masks[1]->Colors[0]->TargetColor = MakeColorRef(20, 200, 20);
    view->LayerColors.pop_back();
    const Picture recolored = Recolored();
    EXPECT_EQ(recolored.Pixel(100, 20), GarmentPicture().Pixel(100, 20)) << "the collar has no average colour";
    EXPECT_NE(recolored.Pixel(100, 100), GarmentPicture().Pixel(100, 100)) << "the body is still recoloured";
}

TEST_F(RecolorTest, AShadingTextureWithABlackReferenceColourScalesNothing)
{
    BodySet().TargetColor = view->LayerColors[0];
    GarmentTexture& texture = AddTexture("white", Picture(200, 160, 0xFFFFFFFF));
    texture.Tile = GarmentTexture::kOnce;
    texture.SrcColor = 0;
    const std::uint32_t before = GarmentPicture().Pixel(100, 100);
    const std::uint32_t after = Recolored().Pixel(100, 100);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((after >> shift) & 0xFF), static_cast<int>((before >> shift) & 0xFF), 1) << shift;
}

} // namespace
} // namespace corvantia::testing
