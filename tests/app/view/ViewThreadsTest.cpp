#include "../AppTesting.h"

#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "render/OffscreenContext.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

namespace corvantia::testing {
namespace {

/// A satin-like zigzag 60 units wide along a band, in one colour.
std::unique_ptr<CExpStitch> Satin(double y, std::int32_t colour)
{
    auto object = std::make_unique<CExpStitch>();
    CColorInfo info;
    info.m_nColor = colour;
    object->SetColorInfo(&info, 0);
    for (int i = 0; i < 120; ++i)
        object->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(-300.0 + i * 5.0, y + (i % 2) * 60.0));
    return object;
}

/// Counts the pixels that are not the background and the distinct shades among them.
std::pair<int, int> DrawnPixelsAndShades(const QImage& picture)
{
    int drawn = 0;
    std::set<QRgb> shades;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y) | 0xff000000u;
            if (pixel == 0xffffffffu)
                continue;
            ++drawn;
            shades.insert(pixel);
        }
    }
    return {drawn, static_cast<int>(shades.size())};
}

TEST(ViewThreads, StitchesShownIn3DAreShadedWithOrWithoutARenderer)
{
    TestApplication();
    COru4Doc document;
    document.SetProjectSize(1000, 1000);
    CDesign* design = document.InsertDesign(false);
    design->AddChild(Satin(-150, 0x2020d0));
    design->AddChild(Satin(50, 0xd04020));
    COru4View view(document);
    view.resize(640, 480);
    view.show();
    QCoreApplication::processEvents();
    view.SetZoom(300);
    view.DrawAll();
    const auto flat = DrawnPixelsAndShades(view.RetainedPicture());

    document.GetPrjDefaults().ShowIn3D = 1;
    view.InvalidateDevice(nullptr);
    view.DrawAll();
    const auto threads = DrawnPixelsAndShades(view.RetainedPicture());
    const char* name = OffscreenContextAvailable() ? "corvantia-view-threads.png" : "corvantia-view-shaded-pens.png";
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    view.grab().save(QString::fromStdString(path.string()));
    std::printf("screenshot: %s\n", path.c_str());

    // Threads are wider than lines and shaded in many tones of their two colours.
    EXPECT_GT(threads.first, 2 * flat.first);
    EXPECT_GT(threads.second, 4 * flat.second);
}

} // namespace
} // namespace corvantia::testing
