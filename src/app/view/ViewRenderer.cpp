/*
 * Runs the OpenGL renderer for a view, either in a window's own context or off screen. A factory
 * chooses between the two, and later calls tell them apart by whether a window and its target were
 * stored. `Draw` brings the target to the picture's size, renders the mapped part of the design,
 * frees what the frame no longer uses and, off screen, copies the pixels out. `Present`,
 * `DrawOverFrame` and `ReadFrame` work on the frame left in the window's target, so they do
 * nothing useful off screen.
 */
#include "app/view/ViewRenderer.h"

#include "app/view/DesignDrawPass.h"
#include "app/view/ViewBackground.h"
#include "app/view/ViewGlWindow.h"
#include "app/view/ViewMapping.h"
#include "document/Oru4Doc.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/host/Host.h"
#include "render/DrawThread3dGL.h"
#include "render/OffscreenContext.h"
#include "render/WindowTarget.h"
#include "styles/PrjDefaults.h"

#include <QImage>
#include <QOpenGLContext>

namespace corvantia {

namespace {

/// The view's own background: drawn by the renderer's scene.
constexpr int kViewBackground = 1;

QImage ToImage(const Picture& drawn)
{
    // Both keep 32-bit 0xAARRGGBB words row by row from the top.
    const QImage image(reinterpret_cast<const uchar*>(drawn.Pixels().data()), drawn.Width(), drawn.Height(),
        drawn.Width() * 4, QImage::Format_RGB32);
    // The first `QImage` only borrows the pixels of `drawn`; the deep copy lets the result outlive
    // that picture.
    return image.copy();
}

} // namespace

CViewRenderer::CViewRenderer() : m_renderer(std::make_unique<CDrawThread3dGL>())
{
    m_renderer->LoadOptions(CurrentHost().Profile());
}

CViewRenderer::~CViewRenderer() = default;

bool CViewRenderer::OpenGLWanted()
{
    // A temporary renderer is used just to read the options, so the question can be asked before a
    // view has a renderer.
    CDrawThread3dGL renderer;
    renderer.LoadOptions(CurrentHost().Profile());
    return renderer.Options().m_bUseOpenGL != 0;
}

std::unique_ptr<CViewRenderer> CViewRenderer::CreateOnWindow(CViewGlWindow& window)
{
    if (!OpenGLWanted())
        return nullptr;
    std::unique_ptr<CViewRenderer> renderer(new CViewRenderer);
    // A window not yet laid out may have no area; 0 x 300 becomes 1 x 300, so the target has at
    // least one pixel each way.
    const QSize size = window.size().expandedTo(QSize(1, 1));
    // The callback keeps this plain pointer, so the window must outlive the renderer.
    CViewGlWindow* on = &window;
    auto target = WindowTarget::Create(
        [on] {
            on->makeCurrent();
            return on->context() != nullptr && on->context()->isValid();
        },
        size.width(), size.height());
    // Taken before the move below, which hands the target's ownership to the renderer and leaves
    // `target` null. The stored pointer is therefore valid only as long as the renderer keeps that
    // target.
    WindowTarget* windowTarget = target.get();
    if (!target || !renderer->m_renderer->Create(std::move(target), false))
        return nullptr;
    renderer->m_window = on;
    renderer->m_windowTarget = windowTarget;
    renderer->m_size = size;
    return renderer;
}

std::unique_ptr<CViewRenderer> CViewRenderer::CreateOffscreen()
{
    if (!OpenGLWanted() || !OffscreenContextAvailable())
        return nullptr;
    // No context is made yet: the first `Draw` creates it, when the picture's size is known.
    return std::unique_ptr<CViewRenderer>(new CViewRenderer);
}

bool CViewRenderer::ShowsThreads(COru4Doc& document)
{
    return document.GetPrjDefaults().ShowIn3D != 0;
}

bool CViewRenderer::Draw(
    COru4Doc& document, COru4ViewInterface* view, const CViewMapping& mapping, QImage& picture, const QRect* changed)
{
    const QSize size = picture.size();
    if (size.isEmpty())
        return false;
    // A frame of the same size with a live context reuses the target as it is.
    if (size != m_size || !m_renderer->HasContext()) {
        // A lost context is created again only off screen. On a window this yields false, since a
        // new off-screen context could not feed the window's target.
        const bool ready = m_renderer->HasContext()
            ? m_renderer->ResizeTarget(size.width(), size.height())
            : !OnWindow() && m_renderer->Create(size.width(), size.height(), false);
        if (!ready)
            return false;
        m_size = size;
    }
    // The two opposite corners of the picture, taken back through the mapping, bound the design
    // area to render.
    const CPoint2D topLeft = mapping.DesignFromDevice({0, 0});
    const CPoint2D bottomRight
        = mapping.DesignFromDevice({static_cast<double>(size.width()), static_cast<double>(size.height())});
    const CRect2D rect(topLeft.x, bottomRight.x, topLeft.y, bottomRight.y);

    // The parameters need a surface to be built on; this one-pixel picture fills that place and
    // its content is not read.
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, mapping.Zoom(), PaletteColors(document));
    params.m_pView = view;
    params.m_pDocument = &document;
    params.SetColor(params.m_palette.front());
    params.m_b3D = 1;
    params.m_bRenderAll = 1;
    CViewBackground background(document);
    const RenderScene scene{&document.Designs(), document.GetProjectPalette(), &background};
    // The edges run one past the last pixel: x 10 with width 20 gives 10 to 30.
    const CRect2D update = changed
        ? CRect2D(changed->x(), changed->x() + changed->width(), changed->y(), changed->y() + changed->height())
        : CRect2D();
    // Counted before rendering, so a failed attempt also ends the life of marks drawn over the
    // former frame.
    ++m_frameSerial;
    if (!m_renderer->Render(
            scene, params, rect, size.width(), size.height(), kViewBackground, changed ? &update : nullptr))
        return false;
    CollectUnused(scene, background);
    if (OnWindow())
        return true;
    const Picture drawn = m_renderer->ReadPicture();
    // A read-back of another size counts as a failure and leaves the caller's picture untouched.
    if (drawn.Width() != size.width() || drawn.Height() != size.height())
        return false;
    picture = ToImage(drawn);
    return true;
}

void CViewRenderer::CollectUnused(const RenderScene& scene, const RenderBackground& background)
{
    m_renderer->CollectUnusedLists(scene);
    std::set<std::string> shown;
    for (const BackgroundPicture& picture : background.Pictures())
        shown.insert(picture.key);
    // Only keys from the last frame that are missing now are freed: after A and B, a frame with B
    // and C removes A.
    for (const std::string& key : m_shownPictures)
        if (!shown.count(key))
            m_renderer->RemoveObjectLists(key);
    m_shownPictures = std::move(shown);
}

void CViewRenderer::Present(int windowHeight) const
{
    if (m_windowTarget)
        m_windowTarget->Present(m_window->defaultFramebufferObject(), windowHeight);
}

bool CViewRenderer::DrawOverFrame(int zoom, const std::function<void(COutlineDrawParams&)>& draw)
{
    // The overlay must be drawn in the window target's context, so that is made current before any
    // drawing starts.
    if (!m_windowTarget || !m_renderer->HasContext() || !m_windowTarget->MakeCurrent())
        return false;
    PictureSurface sink(1, 1, kWhite);
    COutlineDrawParams params(sink, zoom, {});
    params.SetRenderer(m_renderer.get());
    constexpr int kReversibleOverlay = 1;
    m_renderer->BeginOverlay(kReversibleOverlay);
    draw(params);
    m_renderer->EndOverlay(kReversibleOverlay);
    return true;
}

QImage CViewRenderer::ReadFrame() const
{
    if (!m_windowTarget || !m_windowTarget->MakeCurrent())
        return QImage();
    return ToImage(m_windowTarget->ReadPicture());
}

} // namespace corvantia
