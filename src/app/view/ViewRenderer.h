#pragma once

#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <set>
#include <string>

class QImage;

namespace corvantia {

class CDrawThread3dGL;
class COru4Doc;
class COutlineDrawParams;
class COru4ViewInterface;
class CViewGlWindow;
class CViewMapping;
class RenderBackground;
struct RenderScene;
class WindowTarget;

/// Draws the design view's picture through the OpenGL renderer, with the stitches as lit threads. On a window
/// that has an OpenGL context the frame stays in the window's context and is copied onto the window when it
/// paints; without such a window it is drawn off screen and copied into the view's picture. A view has no
/// renderer when neither context can be had, and then draws on its surface alone.
class CViewRenderer {
public:
    /// A renderer in the window's context, which must exist and be current; null when it cannot draw there.
    static std::unique_ptr<CViewRenderer> CreateOnWindow(CViewGlWindow& window);
    /// A renderer drawing off screen; null when OpenGL is not to be used or no context can be had.
    static std::unique_ptr<CViewRenderer> CreateOffscreen();
    ~CViewRenderer();
    CViewRenderer(const CViewRenderer&) = delete;
    CViewRenderer& operator=(const CViewRenderer&) = delete;

    /// Whether OpenGL is to be used at all, as the renderer's options say.
    static bool OpenGLWanted();
    /// Whether the document's designs are shown in 3-D, as threads: then the renderer draws them.
    static bool ShowsThreads(COru4Doc& document);

    bool OnWindow() const { return m_window != nullptr; }
    /// The renderer itself, whose options the 3D settings edit.
    CDrawThread3dGL& Renderer() const { return *m_renderer; }
    /// Draws the part of the document that the mapping shows, on a frame the size of the picture. Off screen the
    /// frame is copied into the picture; on a window it stays there for `Present`. False when the renderer could
    /// not draw, and the caller then draws the picture itself. With an area (pixels of the picture) that changed
    /// while the view stayed where it was, only that area is drawn again.
    bool Draw(COru4Doc& document, COru4ViewInterface* view, const CViewMapping& mapping, QImage& picture,
        const QRect* changed = nullptr);
    /// Copies the last frame onto the window while it paints (its context is current then).
    void Present(int windowHeight) const;
    /// The last frame drawn on the window, as a picture of its size.
    QImage ReadFrame() const;
    /// Draws reversible marks over the last frame on the window, inside the renderer's overlay, in the frame's
    /// design units: `draw` gets parameters whose renderer is this one, at the zoom. False, with nothing drawn,
    /// when the frame is not on a window or its context cannot be made current.
    bool DrawOverFrame(int zoom, const std::function<void(COutlineDrawParams&)>& draw);
    /// Counts the frames drawn: marks drawn over one frame can only be taken away again while it stands.
    unsigned FrameSerial() const { return m_frameSerial; }

private:
    CViewRenderer();

    /// Frees what the last frame left behind: the fills of objects that are gone and the textures of pictures
    /// that are no longer shown.
    void CollectUnused(const RenderScene& scene, const RenderBackground& background);

    std::unique_ptr<CDrawThread3dGL> m_renderer;
    /// The texture keys of the pictures the last frame showed.
    std::set<std::string> m_shownPictures;
    CViewGlWindow* m_window = nullptr;
    WindowTarget* m_windowTarget = nullptr;
    QSize m_size;
    unsigned m_frameSerial = 0;
};

} // namespace corvantia
