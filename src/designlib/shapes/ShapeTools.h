#pragma once

#include "designlib/shapes/ShapeTool.h"

#include <array>

namespace corvantia {

/// A circle round the anchor through the current point, shown with its radius line.
class CCircleShapeTool final : public CShapeTool {
public:
    using CShapeTool::CShapeTool;
    void DrawPreview() override;
    bool CreateShape() override;
    /// Twice the radius.
    int GetHeight() override;
    int GetWidth() override;
    void FinishComplexFill() override;
};

/// An ellipse in the box of the two points.
class CEllipseShapeTool final : public CShapeTool {
public:
    using CShapeTool::CShapeTool;
    void DrawPreview() override;
    bool CreateShape() override;
    void FinishComplexFill() override;
    /// The points on the rim: more for larger ellipses.
    static int RimPointCount(int width, int height);
};

/// A rectangle in the box of the two points; its outline starts and ends beside the middle of its top.
class CRectangleShapeTool : public CShapeTool {
public:
    using CShapeTool::CShapeTool;
    void DrawPreview() override;
    bool CreateShape() override;
};

/// A square: the current point is kept on the diagonal through the anchor, at the shorter of its two offsets.
class CSquareShapeTool final : public CRectangleShapeTool {
public:
    using CRectangleShapeTool::CRectangleShapeTool;
    void DrawPreview() override;
    void MakeSquare();
};

/// A five-pointed star round the anchor, its outer radius the distance to the current point, one point always
/// straight up.
class CStarShapeTool final : public CShapeTool {
public:
    static constexpr double kInnerRadius = 0.382;

    using CShapeTool::CShapeTool;
    void DrawPreview() override;
    bool CreateShape() override;
    int GetHeight() override;
    int GetWidth() override;
    void FinishComplexFill() override;
    /// The ten vertices in drawing order, then the centre.
    void CalcStarPoints();
    const std::array<IntPoint, 11>& StarPoints() const { return m_star; }

private:
    std::array<IntPoint, 11> m_star{};
};

} // namespace corvantia
