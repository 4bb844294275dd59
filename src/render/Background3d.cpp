#include "render/DrawThread3dGL.h"
#include "render/RenderBackground.h"
#include "render/gl/GlHeaders.h"

#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/Picture.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

void CDrawThread3dGL::DrawBackground(
    const RenderScene& scene, COutlineDrawParams& params, const CRect2D& rect, int kind)
{
    params.SetRenderer(this);
    if (kind == RenderBackground::KindNone || !scene.background)
        return;
    RenderBackground& background = *scene.background;
    if (const Picture* fabric = background.Fabric(); fabric && !fabric->IsEmpty())
        DrawFabric(*fabric, rect);
    if (kind == RenderBackground::KindScreen)
        for (const BackgroundPicture& picture : background.Pictures())
            if (picture.picture && !picture.picture->IsEmpty())
                DrawPicture(params, *picture.picture, picture.key, picture.rect, &picture.placement, picture.dimmed);
    glDisable(GL_TEXTURE_2D);
    if (kind != RenderBackground::KindPicture)
        background.DrawGuides(*this, params, m_visibleRect, kind);
}

void CDrawThread3dGL::DrawFabric(const Picture& fabric, const CRect2D& rect)
{
    // The fabric is tiled one pixel a pixel from the lower-left corner of the view, whatever the zoom.
    const int width = fabric.Width();
    const int height = fabric.Height();
    const int columns = m_nViewportWidth / width + 1;
    const int rows = m_nViewportHeight / height + 1;
    // Picture rows run from the top; pixels go up from the bottom.
    std::vector<std::uint32_t> bottomUp(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(fabric.Pixels().data() + static_cast<std::size_t>(height - 1 - y) * width, width,
            bottomUp.data() + static_cast<std::size_t>(y) * width);
    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT);
    glDisable(GL_BLEND);
    glPixelZoom(1, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const double left = std::min(rect.left, rect.right);
    const double bottom = std::min(rect.top, rect.bottom);
    // The raster position starts inside the view, where it is valid, and moves by whole tiles from there.
    glRasterPos2d(left, bottom);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            glDrawPixels(width, height, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
            glBitmap(0, 0, 0, 0, static_cast<GLfloat>(width), 0, nullptr);
        }
        glBitmap(0, 0, 0, 0, -static_cast<GLfloat>(columns * width), static_cast<GLfloat>(height), nullptr);
    }
    glPopAttrib();
}

} // namespace corvantia
