#pragma once

#include <cstdint>
#include <vector>

namespace corvantia {

class CGeneralTransformation;
class COutlineDrawParams;
class COutlines;
class CPoint2D;
class DigitizePt;
class Picture;

/// What design objects draw through when a pass renders with OpenGL instead of a surface: the renderer stores
/// itself in the draw parameters for the pass, and every stitch of a stitch-producing object goes to it.
class CRenderer3d {
public:
    virtual ~CRenderer3d() = default;

    /// One stitch from one needle point to the next, in design units; 1 when drawn, 0 when it lay outside
    /// what the pass shows.
    virtual int DrawStitch3d(COutlineDrawParams& params, const CPoint2D& from, const CPoint2D& to) = 0;

    /// One filled and outlined shape through digitised points, a point of kind 30 starting each further contour;
    /// -1 for no fill or no pen. The object, when given, culls the shape by its bounds and lets the renderer keep
    /// the tessellated fill of vector objects, outline groups and appliques.
    virtual void DrawOutline3d(COutlineDrawParams& params, std::int32_t penColour, std::int32_t fillColour,
        double penWidth, const std::vector<DigitizePt>& points, COutlines* object, int style, const Picture* picture,
        const CGeneralTransformation* transformation, bool textured)
        = 0;
};

} // namespace corvantia
