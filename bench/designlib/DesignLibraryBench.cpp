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
#include "support/ZigzagDesign.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
    document.InsertDesign(false, bench::MakeZigzagDesign(kObjects, kStitches));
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

constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 960;
/// The view on the large design: 1260 by 820 design units on the frame, y upwards.
const CRect2D kFrameRect(-20, 1240, 800, -20);

/// A renderer on the large design, with every object drawn once.
struct RenderedDesign {
    CZIVDesignDocument document;
    CDrawThread3dGL renderer;
    PictureSurface sink{1, 1, kWhite};
    RenderScene scene;

    RenderedDesign()
    {
        FillLargeDesign(document);
        renderer.Create(kFrameWidth, kFrameHeight);
        scene = RenderScene{&document.Designs(), document.GetProjectPalette()};
    }
    /// One frame; with an update rectangle in pixels only that part of it.
    void Frame(const CRect2D* update = nullptr)
    {
        COutlineDrawParams params(sink, 100, {});
        params.m_b3D = 1;
        params.m_bRenderAll = 1;
        renderer.Render(scene, params, kFrameRect, kFrameWidth, kFrameHeight, 0, update);
        benchmark::DoNotOptimize(renderer.ReadPicture());
    }
    double SecondsPerFrame(const CRect2D* update, int frames)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i)
            Frame(update);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    }
};

/// Moves every stitch of one object a little, as an edit that regenerates it does, and answers the pixels that
/// the object covered before and after.
CRect2D EditOneObject(COru4Doc& document, int index, double shift)
{
    auto& object = *document.GetDesign(0)->Children()[static_cast<std::size_t>(index)];
    CRect2D before;
    object.GetBoundingRect(before, 0);
    for (CExpandedPoint& stitch : object.m_stitches)
        stitch = CExpandedPoint(stitch.GetFunctionCode(), {stitch.GetX2D() + shift, stitch.GetY2D()});
    CRect2D after;
    object.GetBoundingRect(after, 0);
    const double toPixels = kFrameWidth / (kFrameRect.right - kFrameRect.left);
    const double left = std::min({before.left, before.right, after.left, after.right});
    const double right = std::max({before.left, before.right, after.left, after.right});
    const double top = std::max({before.top, before.bottom, after.top, after.bottom});
    const double bottom = std::min({before.top, before.bottom, after.top, after.bottom});
    return CRect2D((left - kFrameRect.left) * toPixels, (right - kFrameRect.left) * toPixels,
        (kFrameRect.top - top) * toPixels, (kFrameRect.top - bottom) * toPixels);
}

/// Whole frames of 200,000 stitches in 3-D: with the argument 1 drawn from the vertex buffers that the first frame
/// made, with 0 stitch by stitch through the models' lists.
void BM_Render3dOffscreen(benchmark::State& state)
{
    if (!OffscreenContextAvailable()) {
        state.SkipWithError("no off-screen drawing context");
        return;
    }
    RenderedDesign design;
    design.renderer.EnableStitchBuffers(state.range(0) != 0);
    design.Frame();
    for (auto _ : state)
        design.Frame();
    state.counters["frames/s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Render3dOffscreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// After an edit of one object, only the part of the frame it covers is drawn again; x_whole_frame tells how many
/// such frames take the time of one whole frame.
void BM_Render3dAfterOneObjectEdit(benchmark::State& state)
{
    if (!OffscreenContextAvailable()) {
        state.SkipWithError("no off-screen drawing context");
        return;
    }
    RenderedDesign design;
    design.Frame();
    double shift = 1;
    for (auto _ : state) {
        const CRect2D update = EditOneObject(design.document, 105, shift);
        shift = -shift;
        design.Frame(&update);
    }
    state.counters["frames/s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    constexpr int kFrames = 5;
    const double whole = design.SecondsPerFrame(nullptr, kFrames);
    double edited = 0;
    for (int i = 0; i < kFrames; ++i) {
        const CRect2D update = EditOneObject(design.document, 105, shift);
        shift = -shift;
        const auto start = std::chrono::steady_clock::now();
        design.Frame(&update);
        edited += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["x_whole_frame"] = whole / (edited / kFrames);
}
BENCHMARK(BM_Render3dAfterOneObjectEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace corvantia
