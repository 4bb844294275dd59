#pragma once

namespace corvantia {

class Picture;

/// Where a renderer draws: a frame buffer in some OpenGL context, which the target makes current before any
/// drawing. The off-screen target owns a context of its own; a window's target draws in the window's context.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Makes the target's context current and binds its frame buffer; false when the context is gone.
    virtual bool MakeCurrent() = 0;
    /// Gives the frame buffer a new size; what it held is lost. False when the size cannot be had.
    virtual bool Resize(int width, int height) = 0;
    /// The frame buffer's pixels, rows from the top, with their alpha. The target must be current.
    virtual Picture ReadPicture() const = 0;
};

} // namespace corvantia
