#pragma once

namespace corvantia {

class Picture;

/// A frame buffer object with a colour and a depth-and-stencil buffer, in the context current when it is made.
/// Its GL names belong to that context, which must be current for every call.
class FrameBuffer {
public:
    /// The largest side asked for; larger buffers are refused rather than left to the driver.
    static constexpr int kMaxSide = 16384;

    /// Makes the buffers of the size; false when the size is refused or the buffer is incomplete.
    bool Create(int width, int height);
    /// New storage of the size for the same buffers.
    bool Resize(int width, int height);
    void Delete();
    /// Binds the buffer for drawing and reading and sets the viewport to the whole of it.
    void Bind() const;
    /// The pixels, rows from the top, as 0xAARRGGBB words.
    Picture Read() const;
    /// Copies the whole buffer into the frame buffer `target`, whose height is given, at its top left corner.
    void CopyTo(unsigned target, int targetHeight) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    bool Allocate(int width, int height);

    int m_width = 0;
    int m_height = 0;
    unsigned m_framebuffer = 0;
    unsigned m_colorBuffer = 0;
    unsigned m_depthBuffer = 0;
};

} // namespace corvantia
