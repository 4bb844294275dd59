#pragma once

#include "geometry/points/Rect2D.h"

#include <cstdint>
#include <vector>

namespace corvantia {

class CAffineTransformation;
class CGeneralTransformation;
class COutlineDrawParams;
class COutlines;
class DigitizePt;
class Picture;
struct Vector3;

/// What a three-dimensional application area hands the renderer to have its contents drawn on its surface: the
/// focal distance the surface is seen from, the map from the picture it was seen in to design units, the least
/// and greatest depth of the surface, design units per unit of space, and how much wider than long a stitch
/// across the surface comes out.
struct AreaProjection {
    double distance = 0.0;
    const CAffineTransformation* fromPixels = nullptr;
    double nearDepth = 0.0;
    double farDepth = 0.0;
    double lengthFactor = 1.0;
    double widthFactor = 1.0;
};

/// What design objects draw through when a pass renders with OpenGL instead of a surface: the renderer stores
/// itself in the draw parameters for the pass, and every stitch of a stitch-producing object goes to it.
class CRenderer3d {
public:
    /// Colour kinds of SelectColor.
    static constexpr int KindStitch = 0;
    static constexpr int KindFlat = 1;
    static constexpr int KindTexturedFill = 2;
    static constexpr int KindPattern = 3;
    static constexpr int KindBlended = 4;
    static constexpr int KindPlain = 20;
    /// A colour that makes the renderer forget the colour it selected last, so that the next stitch selects again.
    static constexpr std::int32_t ForgetColor = -1;

    /// Stipples of the primitives.
    static constexpr int StippleNone = 0;
    static constexpr int StippleDash = 1;
    static constexpr int StippleDot = 2;

    /// Raster codes shared with the flat drawing: invert, not-xor (equivalence) and copy.
    static constexpr int RasterNot = 6;
    static constexpr int RasterNotXor = 10;
    static constexpr int RasterCopy = 13;

    /// Drawing modes: stitches on the plane, or on a surface in space that a transformation maps the design onto.
    static constexpr int ModePlane = 0;
    static constexpr int ModeSurface = 2;

    /// Symbols the renderer draws at a fixed pixel size: the entry point (a ring) and the exit point (an X).
    static constexpr int SymbolEntry = 0x400;
    static constexpr int SymbolExit = 0x401;

    virtual ~CRenderer3d() = default;

    virtual int GetRenderMode() const = 0;

    /// One stitch from one needle point to the next, in design units; 1 when drawn, 0 when it lay outside
    /// what the pass shows.
    virtual int DrawStitch3d(COutlineDrawParams& params, const CPoint2D& from, const CPoint2D& to) = 0;

    /// One stitch on the surface, between two positions in space with their surface normals; the angle is that of
    /// the stitch in the plane before mapping, and the full-width flag keeps column and fill stitches at their whole
    /// width where others are drawn thinner. Answers 1.
    virtual int DrawStitch3dOnSurface(COutlineDrawParams& params, const Vector3& from, const Vector3& to,
        const Vector3& fromNormal, const Vector3& toNormal, double angle, bool fullWidth)
        = 0;

    /// Begins drawing on an area's surface in perspective: until `EndAreaProjection`, the renderer is in surface
    /// mode and stitches handed over as positions in space are seen as the surface shows them. False when the
    /// renderer cannot, and contents are then drawn on the plane.
    virtual bool BeginAreaProjection(const AreaProjection& /*projection*/) { return false; }
    virtual void EndAreaProjection() { }

    /// A symbol centred on a position in the model's units (design units unless the model is scaled), black, its
    /// size in pixels whatever the zoom and the scale.
    virtual void DrawSymbol(const COutlineDrawParams& params, const CPoint2D& centre, int symbol, int sizePixels) = 0;

    /// Selects a colour of a kind for what is drawn next.
    virtual void SelectColor(std::int32_t colour, const COutlineDrawParams& params, int kind) = 0;
    /// Lines drawn between these two calls go to the renderer as one batch.
    virtual void BeginLines() = 0;
    virtual void EndLines() = 0;
    virtual void DrawLine(const COutlineDrawParams& params, const CPoint2D& from, const CPoint2D& to,
        std::int32_t colour, int stipple, bool smooth)
        = 0;
    virtual void DrawRect(double x0, double x1, double y0, double y1, const COutlineDrawParams& params,
        std::int32_t colour, int stipple, bool filled)
        = 0;
    virtual void DrawEllipse(
        const CRect2D& bounds, const COutlineDrawParams& params, std::int32_t colour, int stipple, bool filled)
        = 0;
    virtual void DrawPolygon(const CPoint2D* points, int count, const COutlineDrawParams& params, std::int32_t colour,
        int stipple, bool filled)
        = 0;
    /// A line strip: begun in a colour, dotted or dashed by the stipple and smoothed on request, then its vertices
    /// in design units, then ended with the stipple it was begun with.
    virtual void BeginPolyline(const COutlineDrawParams& params, std::int32_t colour, int stipple, bool smooth) = 0;
    virtual void AddVertex(const CPoint2D& point) = 0;
    virtual void EndPolyline(int stipple) = 0;
    /// Non-zero while the renderer inverts what it draws (not-xor), as it does for feedback drawn twice.
    virtual int IsXorDrawing() const = 0;
    /// A numbered marker beside a position.
    virtual void DrawNumberLabel(const COutlineDrawParams& params, const CPoint2D& position, int number) = 0;
    /// Sets the raster operation; answers the one before.
    virtual int SetRasterCode(int rasterCode) = 0;
    /// Scales the model about the origin, so that shapes sized in pixels at a zoom land in design units.
    virtual void SetScale(double factor) = 0;
    virtual void SetLineWidth(double width) = 0;
    /// Design units covered by one pixel of the frame at a zoom.
    virtual double LogicalUnitsPerPixel(int zoom) const = 0;
    /// The part of the design that the last frame shows, in design units; empty before the first frame.
    virtual CRect2D VisibleRect() const = 0;

    /// One filled and outlined shape through digitised points, a point of kind 30 starting each further contour;
    /// -1 for no fill or no pen. The object, when given, culls the shape by its bounds and lets the renderer keep
    /// the tessellated fill of vector objects, outline groups and appliques.
    virtual void DrawOutline3d(COutlineDrawParams& params, std::int32_t penColour, std::int32_t fillColour,
        double penWidth, const std::vector<DigitizePt>& points, COutlines* object, int style, const Picture* picture,
        const CGeneralTransformation* transformation, bool textured)
        = 0;
};

} // namespace corvantia
