/*
 * Finds out whether OpenGL contexts work here and reports when the widget's own context is ready.
 */
#include "app/view/ViewGlWindow.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <utility>

namespace corvantia {

CViewGlWindow::CViewGlWindow(std::function<void()> ready, QWidget* parent)
    : QOpenGLWidget(parent), m_ready(std::move(ready))
{
}

bool CViewGlWindow::ContextAvailable()
{
    // The answer is kept for the whole process, so the first call must come after the
    // QGuiApplication exists.
    static const bool available = [] {
        // The windowless platforms have no windows of their own to draw on, even where they make contexts.
        const QString platform = QGuiApplication::platformName();
        if (platform == "offscreen" || platform == "minimal")
            return false;
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        // Creating a context is not proof enough; it must also become current on a surface.
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return false;
        context.doneCurrent();
        return true;
    }();
    return available;
}

void CViewGlWindow::initializeGL()
{
    // The callback is emptied before it runs, so a later initializeGL, as after reparenting to
    // another window, does not repeat it.
    if (m_ready)
        std::exchange(m_ready, nullptr)();
}

} // namespace corvantia
