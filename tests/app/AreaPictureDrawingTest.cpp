#include "app/view/QtSurface.h"
#include "artwork/picture/Image.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/Picture.h"
#include "products/areas/ApplicationArea.h"
#include "products/garment/ColorComboData.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvantia {
namespace {

/// A texture area whose picture is 8 by 8 design units of one colour, centred on the origin.
std::unique_ptr<CApplicationArea> TextureArea(std::uint32_t argb)
{
    auto area = std::make_unique<CApplicationArea>();
    auto graphics = std::make_unique<CApplicationArea::CGraphicsObject>();
    auto picture = std::make_unique<CImage>();
    picture->SetBitmap(Picture(8, 8, argb));
    graphics->SetPicture(std::move(picture));
    area->SetGraphicsObject(std::move(graphics));
    return area;
}

// The garment's layers are drawn inverted over the view; a texture area drawn after them shows its picture as a
// picture, blended by its transparency, as it does on every other surface.
TEST(AreaPictureOnTheView, HalfTransparentPixelsBlendWhateverTheRasterMode)
{
    RegisterDesignCoreClasses();
    RegisterProductClasses();
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtSurface surface;
    surface.Begin(painter, image);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, 1, 20, 20});
    surface.SetRasterMode(RasterMode::NotXor);
    COutlineDrawParams params(surface, 100, {});
    for (const std::uint32_t argb : {0x80202020u, 0xFF204080u}) {
        auto area = TextureArea(argb);
        area->Draw(params);
        const QRgb shown = image.pixel(20, 20);
        const int alpha = static_cast<int>(argb >> 24);
        const auto expected = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
        EXPECT_NEAR(qRed(shown), expected(static_cast<int>((argb >> 16) & 0xFF)), 2) << std::hex << argb;
        EXPECT_NEAR(qGreen(shown), expected(static_cast<int>((argb >> 8) & 0xFF)), 2) << std::hex << argb;
        EXPECT_NEAR(qBlue(shown), expected(static_cast<int>(argb & 0xFF)), 2) << std::hex << argb;
        EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255)) << "the picture stays in its place";
        image.fill(Qt::white);
    }
    EXPECT_EQ(surface.SetRasterMode(RasterMode::Copy), RasterMode::NotXor) << "the surface keeps its mode";
    surface.End();
}

} // namespace
} // namespace corvantia
