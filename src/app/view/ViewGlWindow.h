#pragma once

#include <QOpenGLWidget>

#include <functional>

namespace corvantia {

/// The client area of a design view when its picture is drawn with OpenGL on the window itself: a widget with an
/// OpenGL context of its own, which tells the view once the context exists. The view paints it as it paints any
/// client area; the drawn frame is copied onto it from the renderer's frame buffer.
class CViewGlWindow final : public QOpenGLWidget {
public:
    /// `ready` runs once, with the context current, when the context has been made.
    explicit CViewGlWindow(std::function<void()> ready, QWidget* parent = nullptr);

    /// Whether a window here can have an OpenGL context: asked of the windowing system once per process.
    static bool ContextAvailable();

protected:
    void initializeGL() override;

private:
    std::function<void()> m_ready;
};

} // namespace corvantia
