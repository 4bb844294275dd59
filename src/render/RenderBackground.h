#pragma once

#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"

#include <string>
#include <vector>

namespace corvantia {

class CDrawThread3dGL;
class COutlineDrawParams;
class Picture;

/// A picture shown behind the designs: its pixels, the key its textures are kept under, its rectangle with y
/// upward and the placement that takes the rectangle into the design.
struct BackgroundPicture {
    const Picture* picture = nullptr;
    std::string key;
    CRect2D rect;
    CAffineTransformation placement;
    bool dimmed = false;
};

/// What a scene shows behind its designs besides the background colour, answered by whoever owns the scene. The
/// renderer draws the fabric first, then the pictures, then the guides.
class RenderBackground {
public:
    /// Where a background is drawn: on screen, or in a picture of the design with or without its guides.
    static constexpr int KindNone = 0;
    static constexpr int KindScreen = 1;
    static constexpr int KindPicture = 2;
    static constexpr int KindPictureWithGuides = 3;

    virtual ~RenderBackground() = default;
    /// A fabric picture tiled across the view at one pixel a pixel; null when the design has none.
    virtual const Picture* Fabric() const = 0;
    /// The shown pictures, in the order they are drawn.
    virtual std::vector<BackgroundPicture> Pictures() const = 0;
    /// Draws the guides (grid, axes, centre marker, hoop) through the renderer's primitives.
    virtual void DrawGuides(CDrawThread3dGL& renderer, COutlineDrawParams& params, const CRect2D& visible, int kind)
        = 0;
};

} // namespace corvantia
