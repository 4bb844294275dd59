#pragma once

namespace corvantia {

class COutlineDrawParams;
class CPoint2D;

/// What design objects draw through when a pass renders with OpenGL instead of a surface: the renderer stores
/// itself in the draw parameters for the pass, and every stitch of a stitch-producing object goes to it.
class CRenderer3d {
public:
    virtual ~CRenderer3d() = default;

    /// One stitch from one needle point to the next, in design units; 1 when drawn, 0 when it lay outside
    /// what the pass shows.
    virtual int DrawStitch3d(COutlineDrawParams& params, const CPoint2D& from, const CPoint2D& to) = 0;
};

} // namespace corvantia
