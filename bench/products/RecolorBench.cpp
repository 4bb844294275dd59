#include "products/GarmentFixtures.h"
#include "products/garment/GarmentTexture.h"

#include <benchmark/benchmark.h>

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
    for (std::uint32_t argb : photo.Pixels())
        view.PixelData.insert(view.PixelData.end(),
            {static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
                static_cast<std::uint8_t>(argb >> 16)});

    Picture target(kSide, kSide);
    CGPColorChangeImageData::RecolorRequest request;
    request.Source = &view.PixelData;
    request.HsvCache = &view.HsvCache;
    for (auto _ : state)
        benchmark::DoNotOptimize(view.Recolor(garment, target, request));
    SetGarmentTextureReader(nullptr);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_RecolorTexturedView2000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
