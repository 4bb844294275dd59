#include "designlib/CorvantiaDLL.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/serial/TextCodec.h"
#include "render/DrawThread3dGL.h"
#include "render/OffscreenContext.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace corvantia {
namespace {

constexpr int kObjects = 200;
constexpr int kStitches = 200'000;

/// 200 expanded-stitch objects of satin-like zigzags in five colours, 200,000 stitches in all.
void FillLargeDesign(COru4Doc& document)
{
    RegisterDocumentClasses();
    auto design = std::make_unique<CDesign>(0);
    const int perObject = kStitches / kObjects;
    for (int i = 0; i < kObjects; ++i) {
        auto object = std::make_unique<CExpStitch>();
        CColorInfo colour;
        colour.m_nColor = 0x203040 * (1 + i / 40);
        object->SetColorInfo(&colour, 0);
        for (int k = 0; k < perObject; ++k)
            object->m_stitches.emplace_back(
                ExpandedFunction::Stitch, CPoint2D((i % 20) * 60.0 + (k % 2) * 50.0, (i / 20) * 120.0 + k * 0.1));
        design->AddChild(std::move(object));
    }
    document.InsertDesign(false, std::move(design));
}

void BM_LibraryOpenAndThumbnail(benchmark::State& state)
{
    const auto path
        = std::filesystem::temp_directory_path() / ("corvantia-bench-" + std::to_string(::getpid()) + ".ziv");
    {
        CZIVDesignDocument document;
        FillLargeDesign(document);
        document.SaveToPath(path, true);
    }
    const std::u16string text = Utf8ToUtf16(path.string());
    std::vector<BGRAQuad> pixels(256 * 256);
    for (auto _ : state) {
        int error = 0;
        void* handle = GetDesignHandleFromFile(text.c_str(), nullptr, &error);
        WriteDesignToThumbnailBitmap(handle, pixels.data(), 256);
        FreeDesignHandle(handle);
    }
    std::filesystem::remove(path);
}
// Software drawing runs on threads of its own, so only the wall clock shows what a caller waits.
BENCHMARK(BM_LibraryOpenAndThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Render3dOffscreen(benchmark::State& state)
{
    if (!OffscreenContextAvailable()) {
        state.SkipWithError("no off-screen drawing context");
        return;
    }
    CZIVDesignDocument document;
    FillLargeDesign(document);
    CDrawThread3dGL renderer;
    constexpr int kWidth = 1280;
    constexpr int kHeight = 960;
    renderer.Create(kWidth, kHeight);
    PictureSurface sink(1, 1, kWhite);
    const RenderScene scene{&document.Designs(), document.GetProjectPalette()};
    for (auto _ : state) {
        COutlineDrawParams params(sink, 100, {});
        params.m_b3D = 1;
        params.m_bRenderAll = 1;
        renderer.Render(scene, params, CRect2D(-20, 1240, 800, -20), kWidth, kHeight, 0);
        benchmark::DoNotOptimize(renderer.ReadPicture());
    }
    state.counters["frames/s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Render3dOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace corvantia
