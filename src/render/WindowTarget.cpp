/*
 * Ties a frame buffer to a window's OpenGL context, making that context current before the buffer
 * is created, bound, resized or deleted.
 */
#include "render/WindowTarget.h"

#include "platform/graphics/Picture.h"

namespace corvantia {

std::unique_ptr<WindowTarget> WindowTarget::Create(MakeWindowCurrent makeCurrent, int width, int height)
{
    if (!makeCurrent)
        return nullptr;
    std::unique_ptr<WindowTarget> target(new WindowTarget(std::move(makeCurrent)));
    // The context comes first because the buffer's names are made in it. On failure the destructor
    // cleans up.
    if (!target->m_makeCurrent() || !target->m_buffer.Create(width, height))
        return nullptr;
    return target;
}

WindowTarget::~WindowTarget()
{
    // Without the context no GL call is made.
    if (m_makeCurrent())
        m_buffer.Delete();
}

bool WindowTarget::MakeCurrent()
{
    if (!m_makeCurrent())
        return false;
    m_buffer.Bind();
    return true;
}

bool WindowTarget::Resize(int width, int height)
{
    return MakeCurrent() && m_buffer.Resize(width, height);
}

Picture WindowTarget::ReadPicture() const
{
    return m_buffer.Read();
}

void WindowTarget::Present(unsigned windowFramebuffer, int windowHeight) const
{
    m_buffer.CopyTo(windowFramebuffer, windowHeight);
}

} // namespace corvantia
