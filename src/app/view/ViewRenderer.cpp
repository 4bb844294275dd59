#include "app/view/ViewRenderer.h"

#include "app/view/DesignDrawPass.h"
#include "app/view/ViewMapping.h"
#include "document/Oru4Doc.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/host/Host.h"
#include "render/DrawThread3dGL.h"
#include "render/OffscreenContext.h"
#include "styles/PrjDefaults.h"

#include <QImage>
#include <cstring>

namespace corvantia {

namespace {

/// The view's own background: drawn by the renderer's scene.
constexpr int kViewBackground = 1;

} // namespace

CViewRenderer::CViewRenderer() : m_renderer(std::make_unique<CDrawThread3dGL>())
{
}

CViewRenderer::~CViewRenderer() = default;

std::unique_ptr<CViewRenderer> CViewRenderer::CreateIfAvailable()
{
    std::unique_ptr<CViewRenderer> renderer(new CViewRenderer);
    renderer->m_renderer->LoadOptions(CurrentHost().Profile());
    if (!renderer->m_renderer->Options().m_bUseOpenGL || !OffscreenContextAvailable())
        return nullptr;
    return renderer;
}

bool CViewRenderer::ShowsThreads(COru4Doc& document)
{
    return document.GetPrjDefaults().ShowIn3D != 0;
}

bool CViewRenderer::Draw(COru4Doc& document, COru4ViewInterface* view, const CViewMapping& mapping, QImage& picture)
{
    const QSize size = picture.size();
    if (size.isEmpty())
        return false;
    if (size != m_size || !m_renderer->HasContext()) {
        if (!m_renderer->Create(size.width(), size.height(), false))
            return false;
        m_size = size;
    }
    const CPoint2D topLeft = mapping.DesignFromDevice({0, 0});
    const CPoint2D bottomRight = mapping.DesignFromDevice({size.width(), size.height()});
    const CRect2D rect(topLeft.x, bottomRight.x, topLeft.y, bottomRight.y);

    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, mapping.Zoom(), PaletteColors(document));
    params.m_pView = view;
    params.m_pDocument = &document;
    params.SetColor(params.m_palette.front());
    params.m_b3D = 1;
    params.m_bRenderAll = 1;
    const RenderScene scene{&document.Designs(), document.GetProjectPalette()};
    if (!m_renderer->Render(scene, params, rect, size.width(), size.height(), kViewBackground))
        return false;
    const Picture drawn = m_renderer->ReadPicture();
    if (drawn.Width() != size.width() || drawn.Height() != size.height())
        return false;
    // Both keep 32-bit 0xAARRGGBB words row by row from the top.
    QImage image(reinterpret_cast<const uchar*>(drawn.Pixels().data()), size.width(), size.height(), size.width() * 4,
        QImage::Format_RGB32);
    picture = image.copy();
    return true;
}

} // namespace corvantia
