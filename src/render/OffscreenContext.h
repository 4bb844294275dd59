#pragma once

#include "render/RenderTarget.h"
#include "render/gl/FrameBuffer.h"

#include <memory>

namespace corvantia {

/// An OpenGL context (compatibility profile) without any window or display, through EGL's surfaceless platform,
/// drawing into a frame buffer of its own size. One context is shared by the process and made on first use.
class OffscreenTarget final : public RenderTarget {
public:
    /// A frame buffer of the size, or null when no context can be had here.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height);
    ~OffscreenTarget() override;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    int Width() const override { return m_buffer.Width(); }
    int Height() const override { return m_buffer.Height(); }
    /// Makes the shared context current and binds this frame buffer.
    bool MakeCurrent() override;
    bool Resize(int width, int height) override;
    Picture ReadPicture() const override;

private:
    OffscreenTarget() = default;

    FrameBuffer m_buffer;
};

/// Whether an off-screen context can be had on this machine; tried once per process.
bool OffscreenContextAvailable();

/// Gives the shared context back once no frame buffer uses it; the next target makes a new one.
void ReleaseSharedOffscreenContext();

} // namespace corvantia
