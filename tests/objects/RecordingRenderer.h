#pragma once

#include "objects/core/OutlineDrawParams.h"
#include "objects/core/drawing/Renderer3d.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvantia::testing {

/// Writes down, in order, what a drawing asks of the renderer.
class CallRecorder final : public CRenderer3d {
public:
    std::vector<std::string> calls;
    std::vector<std::pair<CPoint2D, CPoint2D>> lines;
    int raster = RasterNotXor;

    int GetRenderMode() const override { return ModePlane; }
    int DrawStitch3d(COutlineDrawParams&, const CPoint2D&, const CPoint2D&) override
    {
        calls.push_back("stitch");
        return 1;
    }
    int DrawStitch3dOnSurface(
        COutlineDrawParams&, const Vector3&, const Vector3&, const Vector3&, const Vector3&, double, bool) override
    {
        return 1;
    }
    void DrawSymbol(const COutlineDrawParams&, const CPoint2D&, int, int) override { }
    void SelectColor(std::int32_t colour, const COutlineDrawParams&, int kind) override
    {
        calls.push_back("colour " + std::to_string(colour) + " kind " + std::to_string(kind));
    }
    void BeginLines() override { }
    void EndLines() override { }
    void DrawLine(const COutlineDrawParams&, const CPoint2D& from, const CPoint2D& to, std::int32_t colour, int stipple,
        bool) override
    {
        calls.push_back("line " + std::to_string(colour) + " " + std::to_string(stipple));
        lines.emplace_back(from, to);
    }
    /// The ellipses and rectangles drawn, by their bounds.
    struct Shape {
        CRect2D bounds;
        std::int32_t colour = 0;
        bool filled = false;
    };
    std::vector<Shape> ellipses;
    std::vector<Shape> rects;
    void DrawRect(double x0, double x1, double y0, double y1, const COutlineDrawParams&, std::int32_t colour, int,
        bool filled) override
    {
        rects.push_back({CRect2D(x0, x1, y1, y0), colour, filled});
    }
    void DrawEllipse(const CRect2D& bounds, const COutlineDrawParams&, std::int32_t colour, int, bool filled) override
    {
        ellipses.push_back({bounds, colour, filled});
    }
    void DrawPolygon(const CPoint2D*, int, const COutlineDrawParams&, std::int32_t, int, bool) override { }
    /// The polylines drawn, each with its colour and its vertices.
    struct Polyline {
        std::int32_t colour = 0;
        std::vector<CPoint2D> vertices;
    };
    std::vector<Polyline> polylines;
    void BeginPolyline(const COutlineDrawParams&, std::int32_t colour, int, bool) override
    {
        polylines.push_back({colour, {}});
    }
    void AddVertex(const CPoint2D& point) override
    {
        if (!polylines.empty())
            polylines.back().vertices.push_back(point);
    }
    void EndPolyline(int) override { }
    int IsXorDrawing() const override { return 0; }
    void DrawNumberLabel(const COutlineDrawParams&, const CPoint2D&, int) override { }
    int SetRasterCode(int rasterCode) override
    {
        calls.push_back("raster " + std::to_string(rasterCode));
        const int before = raster;
        raster = rasterCode;
        return before;
    }
    void SetScale(double) override { }
    void SetLineWidth(double width) override { calls.push_back("width " + std::to_string(width)); }
    double LogicalUnitsPerPixel(int) const override { return 1.0; }
    CRect2D VisibleRect() const override { return {}; }
    /// The line colour of every outline drawn, in order.
    std::vector<std::int32_t> outlineColours;
    void DrawOutline3d(COutlineDrawParams&, std::int32_t colour, std::int32_t, double, const std::vector<DigitizePt>&,
        COutlines*, int, const Picture*, const CGeneralTransformation*, bool) override
    {
        outlineColours.push_back(colour);
    }
};

} // namespace corvantia::testing
