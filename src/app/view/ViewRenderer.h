#pragma once

#include <QSize>
#include <memory>

class QImage;

namespace corvantia {

class CDrawThread3dGL;
class COru4Doc;
class COru4ViewInterface;
class CViewMapping;

/// Draws the design view's picture through the OpenGL renderer, with the stitches as lit threads. A view has one
/// when a drawing context can be had; otherwise it draws on its surface alone.
class CViewRenderer {
public:
    /// A renderer when OpenGL is to be used and a context can be had here; null otherwise.
    static std::unique_ptr<CViewRenderer> CreateIfAvailable();
    ~CViewRenderer();
    CViewRenderer(const CViewRenderer&) = delete;
    CViewRenderer& operator=(const CViewRenderer&) = delete;

    /// Whether the document's designs are shown in 3-D, as threads: then the renderer draws them.
    static bool ShowsThreads(COru4Doc& document);

    /// Draws the part of the document that the mapping shows into the whole picture; false when the renderer
    /// could not draw, and the caller then draws the picture itself.
    bool Draw(COru4Doc& document, COru4ViewInterface* view, const CViewMapping& mapping, QImage& picture);

private:
    CViewRenderer();

    std::unique_ptr<CDrawThread3dGL> m_renderer;
    QSize m_size;
};

} // namespace corvantia
