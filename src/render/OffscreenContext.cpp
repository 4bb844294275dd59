#include "render/OffscreenContext.h"

#include "platform/graphics/Picture.h"

#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <mutex>
#include <vector>

namespace corvantia {

namespace {

/// The largest frame buffer side asked for; larger pictures are refused rather than left to the driver.
constexpr int kMaxSide = 16384;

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
    eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(shared.display, shared.context);
    shared.context = EGL_NO_CONTEXT;
}

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !EnsureContext())
        return nullptr;
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget(width, height));
    SharedContext& shared = Shared();
    ++shared.targets;
    if (!eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, shared.context))
        return nullptr;
    glGenFramebuffers(1, &target->m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target->m_framebuffer);
    glGenRenderbuffers(1, &target->m_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, target->m_colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->m_colorBuffer);
    glGenRenderbuffers(1, &target->m_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, target->m_depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target->m_depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return nullptr;
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return target;
}

OffscreenTarget::~OffscreenTarget()
{
    SharedContext& shared = Shared();
    --shared.targets;
    if (shared.context == EGL_NO_CONTEXT
        || !eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, shared.context))
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (m_depthBuffer)
        glDeleteRenderbuffers(1, &m_depthBuffer);
    if (m_colorBuffer)
        glDeleteRenderbuffers(1, &m_colorBuffer);
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
}

bool OffscreenTarget::MakeCurrent()
{
    SharedContext& shared = Shared();
    if (shared.context == EGL_NO_CONTEXT
        || !eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, shared.context))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_width, m_height);
    return true;
}

Picture OffscreenTarget::ReadPicture() const
{
    Picture picture(m_width, m_height, 0);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(m_width) * m_height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL's rows run from the bottom.
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(m_height - 1 - y) * m_width * 4;
        for (int x = 0; x < m_width; ++x) {
            const std::uint8_t* p = row + x * 4;
            picture.SetPixel(x, y,
                (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16)
                    | (static_cast<std::uint32_t>(p[1]) << 8) | p[2]);
        }
    }
    return picture;
}

} // namespace corvantia
