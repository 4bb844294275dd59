/*
 * Keeps an off-screen colour and depth-stencil buffer, reads it back as a picture and copies it to
 * another frame buffer. Create makes the GL names once, and Allocate gives them storage, both then
 * and on each Resize. The other methods use the size Allocate recorded last.
 */
#include "render/gl/FrameBuffer.h"

#include "platform/graphics/Picture.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace corvantia {

namespace {

bool AcceptableSize(int width, int height)
{
    return width > 0 && height > 0 && width <= FrameBuffer::kMaxSide && height <= FrameBuffer::kMaxSide;
}

} // namespace

// When Allocate fails the names stay set, so Delete can still release them.
bool FrameBuffer::Create(int width, int height)
{
    if (!AcceptableSize(width, height))
        return false;
    glGenFramebuffers(1, &m_framebuffer);
    glGenRenderbuffers(1, &m_colorBuffer);
    glGenRenderbuffers(1, &m_depthBuffer);
    return Allocate(width, height);
}

bool FrameBuffer::Resize(int width, int height)
{
    if (!m_framebuffer || !AcceptableSize(width, height))
        return false;
    return Allocate(width, height);
}

// Leaves the frame buffer bound, with the viewport covering all of it.
bool FrameBuffer::Allocate(int width, int height)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return false;
    // Recorded only after the completeness check, so a refused set of buffers never reports its
    // size.
    m_width = width;
    m_height = height;
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, width, height);
    return true;
}

// Does nothing before Create or on a second call, since the names are reset to 0.
void FrameBuffer::Delete()
{
    if (!m_framebuffer)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &m_depthBuffer);
    glDeleteRenderbuffers(1, &m_colorBuffer);
    glDeleteFramebuffers(1, &m_framebuffer);
    m_framebuffer = m_colorBuffer = m_depthBuffer = 0;
    m_width = m_height = 0;
}

void FrameBuffer::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, m_width, m_height);
}

Picture FrameBuffer::Read() const
{
    Picture picture(m_width, m_height, 0);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(m_width) * m_height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glFinish();
    // Rows are packed without padding, which the row arithmetic below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL's rows run from the bottom.
    for (int y = 0; y < m_height; ++y) {
        // In a buffer 600 high, picture row 0 comes from OpenGL row 599.
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(m_height - 1 - y) * m_width * 4;
        for (int x = 0; x < m_width; ++x) {
            const std::uint8_t* p = row + x * 4;
            // Bytes arrive as red, green, blue, alpha: 10, 20, 30, 255 becomes 0xFF0A141E.
            picture.SetPixel(x, y,
                (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16)
                    | (static_cast<std::uint32_t>(p[1]) << 8) | p[2]);
        }
    }
    return picture;
}

void FrameBuffer::CopyTo(unsigned target, int targetHeight) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // The picture keeps its place at the top left when the window is taller than the buffer.
    const int top = targetHeight - m_height;
    // Rows count from the bottom: a window 900 high and a buffer 600 high give top = 300, filling
    // rows 300 to 900. In a window 500 high top is -100, and the lowest 100 rows are cut off.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, top, m_width, top + m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the target for reading as well, so the caller does not go on reading from this buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

} // namespace corvantia
