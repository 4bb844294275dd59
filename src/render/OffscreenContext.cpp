/*
 * Keeps one EGL context for the process and lets several frame buffers draw in it without a
 * window. Creating a target brings the context up if needed, makes it current and allocates the
 * frame buffer there. The count of living targets decides when the context may be released. As
 * targets share the context, one must be made current again after another was used.
 */
#include "render/OffscreenContext.h"

#include "platform/graphics/Picture.h"

#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <mutex>

namespace corvantia {

namespace {

// When tried is set and available is not, an earlier attempt failed and no further one is made. A
// release leaves available true, so the context can be made again.
struct SharedContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    bool tried = false;
    bool available = false;
    /// Frame buffers alive in the context; it is given back only when none is left.
    int targets = 0;
};

SharedContext& Shared()
{
    static SharedContext shared;
    return shared;
}

EGLDisplay SurfacelessDisplay()
{
    auto getPlatformDisplay
        = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

bool EnsureContext()
{
    SharedContext& shared = Shared();
    if (shared.context != EGL_NO_CONTEXT)
        return true;
    if (shared.tried && !shared.available)
        return false;
    shared.tried = true;
    shared.display = SurfacelessDisplay();
    EGLint major = 0;
    EGLint minor = 0;
    if (shared.display == EGL_NO_DISPLAY || !eglInitialize(shared.display, &major, &minor))
        return false;
    // EGL starts out with OpenGL ES as its API, so desktop OpenGL must be bound before the context
    // is created.
    if (!eglBindAPI(EGL_OPENGL_API))
        return false;
    // No attributes: the default context of the desktop API is a compatibility profile, which the fixed
    // pipeline calls need.
    shared.context = eglCreateContext(shared.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (shared.context == EGL_NO_CONTEXT)
        return false;
    shared.available = true;
    return true;
}

} // namespace

bool OffscreenContextAvailable()
{
    return EnsureContext();
}

void ReleaseSharedOffscreenContext()
{
    SharedContext& shared = Shared();
    if (shared.context == EGL_NO_CONTEXT || shared.targets > 0)
        return;
    // A context that is still current would only be marked for destruction, so it is unbound
    // first.
    eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(shared.display, shared.context);
    shared.context = EGL_NO_CONTEXT;
}

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > FrameBuffer::kMaxSide || height > FrameBuffer::kMaxSide
        || !EnsureContext())
        return nullptr;
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget);
    SharedContext& shared = Shared();
    // Counted before anything can fail, because the destructor counts down on the failure returns
    // too.
    ++shared.targets;
    if (!eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, shared.context)
        || !target->m_buffer.Create(width, height))
        return nullptr;
    return target;
}

OffscreenTarget::~OffscreenTarget()
{
    SharedContext& shared = Shared();
    --shared.targets;
    // The frame buffer can only be deleted with its context current.
    if (shared.context == EGL_NO_CONTEXT
        || !eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, shared.context))
        return;
    m_buffer.Delete();
}

bool OffscreenTarget::MakeCurrent()
{
    SharedContext& shared = Shared();
    if (shared.context == EGL_NO_CONTEXT
        || !eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, shared.context))
        return false;
    m_buffer.Bind();
    return true;
}

bool OffscreenTarget::Resize(int width, int height)
{
    return MakeCurrent() && m_buffer.Resize(width, height);
}

Picture OffscreenTarget::ReadPicture() const
{
    return m_buffer.Read();
}

} // namespace corvantia
