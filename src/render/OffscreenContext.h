#pragma once

#include <memory>

namespace corvantia {

class Picture;

/// An OpenGL context (compatibility profile) without any window or display, through EGL's surfaceless platform,
/// drawing into a frame buffer of its own size. One context is shared by the process and made on first use.
class OffscreenTarget {
public:
    /// A frame buffer of the size, or null when no context can be had here.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Makes the shared context current and binds this frame buffer.
    bool MakeCurrent();
    /// The frame buffer's pixels, rows from the top, with their alpha.
    Picture ReadPicture() const;

private:
    OffscreenTarget(int width, int height) : m_width(width), m_height(height) { }

    int m_width;
    int m_height;
    unsigned m_framebuffer = 0;
    unsigned m_colorBuffer = 0;
    unsigned m_depthBuffer = 0;
};

/// Whether an off-screen context can be had on this machine; tried once per process.
bool OffscreenContextAvailable();

/// Gives the shared context back once no frame buffer uses it; the next target makes a new one.
void ReleaseSharedOffscreenContext();

} // namespace corvantia
