#pragma once

#include "render/RenderTarget.h"
#include "render/gl/FrameBuffer.h"

#include <functional>
#include <memory>

namespace corvantia {

/// A renderer's frame buffer inside the OpenGL context of a window. The window makes its context current; the
/// frame buffer keeps the last frame, which the window copies onto itself whenever it paints, so that painting
/// the window never draws the design again.
class WindowTarget final : public RenderTarget {
public:
    /// Makes the window's context current; false when the window has none.
    using MakeWindowCurrent = std::function<bool()>;

    /// A frame buffer of the size in the window's context, or null when the context cannot be made current or the
    /// buffer cannot be had.
    static std::unique_ptr<WindowTarget> Create(MakeWindowCurrent makeCurrent, int width, int height);
    ~WindowTarget() override;
    WindowTarget(const WindowTarget&) = delete;
    WindowTarget& operator=(const WindowTarget&) = delete;

    int Width() const override { return m_buffer.Width(); }
    int Height() const override { return m_buffer.Height(); }
    bool MakeCurrent() override;
    bool Resize(int width, int height) override;
    Picture ReadPicture() const override;

    /// Copies the last frame into the window's own frame buffer of the height, top left on top left. The window's
    /// context must be current, as it is while the window paints.
    void Present(unsigned windowFramebuffer, int windowHeight) const;

private:
    explicit WindowTarget(MakeWindowCurrent makeCurrent) : m_makeCurrent(std::move(makeCurrent)) { }

    MakeWindowCurrent m_makeCurrent;
    FrameBuffer m_buffer;
};

} // namespace corvantia
