#include "app/view/Oru4View.h"

#include "app/view/CrosshairCursor.h"
#include "app/view/OnScreenRuler.h"
#include "app/view/QtInputSource.h"
#include "app/view/QtSurface.h"
#include "app/view/ViewGlWindow.h"
#include "app/view/ViewRenderer.h"
#include "document/Oru4Doc.h"
#include "document/analysis/ExpandedAnalyzer.h"
#include "styles/PrjDefaults.h"

#include <QPainter>

namespace corvantia {

void COru4View::ConfigureViewport()
{
    // The view paints its whole client area itself from the retained picture.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setFocusProxy(this);
    viewport()->setMouseTracking(true);
}

void COru4View::SetShow3D(bool show)
{
    m_document.GetPrjDefaults().ShowIn3D = show ? 1 : 0;
    ResetDrawPass();
    InvalidateDevice(nullptr);
}

bool COru4View::Shows3D() const
{
    return m_document.GetPrjDefaults().ShowIn3D != 0;
}

const QImage& COru4View::RetainedPicture() const
{
    if (m_bFrameOnWindow && m_bPictureStale && m_pRenderer) {
        const QImage frame = m_pRenderer->ReadFrame();
        if (frame.size() == m_picture.size())
            m_picture = frame;
        m_bPictureStale = false;
    }
    return m_picture;
}

void COru4View::FrameMarked()
{
    m_bPictureStale = true;
    viewport()->update();
}

bool COru4View::HasFeedback() const
{
    // A crosshair drawn over the frame itself needs no painting over it.
    const bool crosshair = m_pCrosshair && m_pCrosshair->IsDrawn() && !m_pCrosshair->IsOnFrame();
    return !m_rubberBand.isNull() || m_pCreate || crosshair || !m_document.Selection().empty()
        || HasUnselectedOverlays() || m_document.GetStartPoint().has_value() || StitchMarkerPosition().has_value();
}

void COru4View::PaintGlWindow(QPainter& painter, const QRect& area)
{
    if (m_bFrameOnWindow && m_pRenderer && !HasFeedback()) {
        painter.beginNativePainting();
        m_pRenderer->Present(viewport()->height());
        painter.endNativePainting();
        return;
    }
    // The window's paint engine has no raster operations, which the feedback uses: it is drawn over a copy of
    // the picture instead.
    QImage composed = RetainedPicture().copy();
    QPainter over(&composed);
    DrawEditFeedback(over);
    DrawStartMarker(over);
    DrawStitchMarker(over);
    DrawDigitizeFeedback(over);
    DrawOutlineFeedback(over);
    if (m_pActiveRuler)
        m_pActiveRuler->Paint(over);
    if (m_pCrosshair)
        m_pCrosshair->Paint(over);
    over.end();
    painter.drawImage(area, composed, area);
}

bool COru4View::DrawThreadsStep()
{
    if (!CViewRenderer::ShowsThreads(m_document))
        return false;
    ChooseRenderer();
    if (!m_pRenderer)
        return false;
    // The frame keeps what it showed: the pass's area alone is drawn again.
    const QRect changed = m_rcPass;
    if (!m_pRenderer->Draw(m_document, this, m_mapping, m_picture, changed.isEmpty() ? nullptr : &changed)) {
        // A renderer that cannot draw gives way to the surface for good.
        m_pRenderer.reset();
        m_bFrameOnWindow = false;
        return false;
    }
    m_bFrameOnWindow = m_pRenderer->OnWindow();
    m_bPictureStale = m_bFrameOnWindow;
    if (!m_bFrameOnWindow)
        DrawProximityPixels();
    ResetDrawPass();
    viewport()->update();
    return true;
}

void COru4View::DrawProximityPixels()
{
    const CExpandedAnalyzer* analyzer = m_document.GetExpandedAnalyzer();
    if (!analyzer || !analyzer->HasPlot())
        return;
    QPainter painter(&m_picture);
    m_surface->Begin(painter, m_picture);
    ApplyDesignTransform(*m_surface);
    analyzer->DrawPixels(*m_surface, m_mapping.Zoom());
    m_surface->End();
}

void COru4View::ChooseRenderer()
{
    if (m_bRendererChosen)
        return;
    m_bRendererChosen = true;
    if (!CViewRenderer::OpenGLWanted())
        return;
    // Where windows have contexts, the threads are drawn on the window; an off-screen context beside them would
    // compete for the thread's current context. Until the window's context exists the surface draws.
    if (CViewGlWindow::ContextAvailable())
        InstallGlWindow();
    else
        m_pRenderer = CViewRenderer::CreateOffscreen();
}

void COru4View::InstallGlWindow()
{
    // The context may be made at once, while the window becomes the client area.
    m_glWindow = new CViewGlWindow([this] { OnGlWindowReady(); });
    // The tracking source listens to the client area, which is about to be replaced.
    m_qtInput.reset();
    setViewport(m_glWindow);
    ConfigureViewport();
    m_glWindow->show();
}

void COru4View::OnGlWindowReady()
{
    m_pRenderer = CViewRenderer::CreateOnWindow(*m_glWindow);
    ResetDrawPass();
    InvalidateDevice(nullptr);
}

} // namespace corvantia
