/*
 * Times two ways of recolouring a garment: one large textured view recoloured in memory, and a
 * whole export of JPEG pictures. Both build their garment, layers and colour sets before the timed
 * loop, so the loop holds only the recolour or export call. The first supplies its texture through
 * a reader callback that hands out one shared picture, and uninstalls the callback at the end. The
 * second starts from a photograph written to a temporary folder and loaded once for each view.
 */
#include "artwork/picture/Image.h"
#include "platform/graphics/PictureFiles.h"
#include "products/GarmentFixtures.h"
#include "products/garment/GarmentTexture.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace corvantia {
namespace {

constexpr int kSide = 2000;
constexpr int kTextureSide = 110;

Picture TexturePicture()
{
    Picture picture(kTextureSide, kTextureSide);
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x)
            picture.SetPixel(x, y, ((x / 10) + (y / 10)) % 2 ? 0x80303030 : 0xFFE8E8E8);
    return picture;
}

const Picture& Texture()
{
    // Built once and kept for the life of the program, because GarmentTexture::Bits keeps only its
    // address.
    static const Picture texture = TexturePicture();
    return texture;
}

std::optional<GarmentTexture> BenchTexture(const COutlines&)
{
    GarmentTexture texture;
    texture.Bits = &Texture();
    texture.HasAlpha = true;
    return texture;
}

/// A 2000 x 2000 view whose body layer covers most of it, recoloured in red under a repeating texture with a
/// transparent half; borders smoothed over seven pixels.
void BM_RecolorTexturedView2000(benchmark::State& state)
{
    testing::RegisterGarmentFixtures();
    SetGarmentTextureReader(&BenchTexture);
    CGPColorComboData garment;
    CGPColorLayer* body = garment.FindLayer("Body", true);
    CGPColorSet* red = testing::AddSet(*body, "Red", "RD", MakeColorRef(200, 30, 30));
    // BenchTexture ignores the design it is given, so this one can stay empty.
    red->TexturePtr = std::make_unique<CDesign>();
    body->CurrSelected = 1;

    CGPColorChangeImageData view;
    Picture photo(kSide, kSide, 0xFF3050A0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            photo.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>((x + y) % 64) << 16 | 0x50A0);
    std::vector<std::unique_ptr<CDesign>> groups;
    groups.push_back(testing::RectangleLayer("Body", 100, 100, 1900, 1900));
    view.BuildLayerMask(groups, &photo, CAffineTransformation());
    view.ImageWidth = kSide;
    view.ImageHeight = kSide;
    // The view's pixels are three bytes each in the order blue, green, red, without alpha:
    // 0xFF0250A0 becomes A0, 50, 02. The whole view takes 12,000,000 bytes.
    for (std::uint32_t argb : photo.Pixels())
        view.PixelData.insert(view.PixelData.end(),
            {static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
                static_cast<std::uint8_t>(argb >> 16)});

    Picture target(kSide, kSide);
    CGPColorChangeImageData::RecolorRequest request;
    request.Source = &view.PixelData;
    // Every iteration gets the same cache, so whatever an earlier call leaves in it is there for
    // the next.
    request.HsvCache = &view.HsvCache;
    for (auto _ : state)
        benchmark::DoNotOptimize(view.Recolor(garment, target, request));
    // The reader is set for the whole process, so it is taken out before other benchmarks run.
    SetGarmentTextureReader(nullptr);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_RecolorTexturedView2000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

/// Three views of a 1200 x 1000 garment photograph in the six combinations of a body of two colours and a collar
/// of three, written as JPEG previews cut to the layers.
void BM_ExportJpegsOfThreeViewsInSixCombinations(benchmark::State& state)
{
    testing::RegisterGarmentFixtures();
    testing::TempFolder folder;
    Picture photo(1200, 1000, 0xFF3050A0);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1200; ++x)
            photo.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>((x * 7 + y) % 96) << 8 | 0x3000A0);
    const auto jpeg = EncodePicture(photo, "image/jpeg", 90);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before AddView reads it.
    std::ofstream(folder / "view.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));

    CGPColorComboData garment;
    for (int v = 0; v < 3; ++v) {
        const std::unique_ptr<CImage> picture = garment.AddView(folder / "view.jpg", {});
        CAffineTransformation toPixels;
        CAffineTransformation toPoints;
        ComputePictureTransforms(*picture, toPixels, toPoints);
        CGPColorChangeImageData& view = *garment.Views.back()->ImageData;
        view.ViewName = "View" + std::to_string(v);
        for (const auto& [name, rect] : {std::pair<const char*, CRect2D>{"Body", {100, 1100, 200, 950}},
                 std::pair<const char*, CRect2D>{"Collar", {400, 800, 100, 250}}}) {
            // The rectangles are given in picture pixels, while the layers are built in points, so
            // both corners go through toPoints first.
            CPoint2D first(rect.left, rect.top);
            CPoint2D second(rect.right, rect.bottom);
            toPoints.TransformPoint(first);
            toPoints.TransformPoint(second);
            view.OutlineData.push_back(testing::RectangleLayer(name, first.x, first.y, second.x, second.y));
        }
        view.ReleasePixels();
    }
    CGPColorLayer* body = garment.FindLayer("Body", true);
    CGPColorLayer* collar = garment.FindLayer("Collar", true);
    testing::AddSet(*body, "Red", "RD", 0x0000C0);
    testing::AddSet(*body, "Green", "GN", 0x00C000);
    for (const char* code : {"WH", "BK", "GY"})
        testing::AddSet(*collar, code, code, 0x808080);

    int written = 0;
    for (auto _ : state)
        written = garment.ExportJpegs(folder / "shirt.xml", nullptr, true);
    // This multiplies by the count from the last iteration, so it relies on each export writing
    // the same number of pictures.
    state.SetItemsProcessed(state.iterations() * written);
    state.counters["pictures"] = written;
}
BENCHMARK(BM_ExportJpegsOfThreeViewsInSixCombinations)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
