#pragma once

#include "fillengine/transform/SGTransformation.h"
#include "geometry/transform/ProjectiveTransformation.h"
#include "geometry/transform/RailGrid.h"
#include "stitches/points/DigitizePoint.h"

#include <memory>
#include <vector>

namespace corvantia {

class CDirectionPoints;
class CObject;

/// A stitch effect that bends a fill into a four-corner perspective: the fill is stitched in the plain
/// rectangle and every stitch is carried onto the quadrilateral.
class CPerspectiveTransformation : public CSGTransformation {
public:
    /// Design point to plain space: through the inverse of the perspective.
    void CalcWireframe(double& x, double& y) override;
    /// Plain space to design: through the perspective.
    void CalcStitch(double& x, double& y) override;

    /// The rectangle and the corners from two direction lines: the first line's first and last points, then the
    /// second line's last and first points.
    void SetFromDirectionPoints(
        int left, int top, int right, int bottom, const CDirectionPoints* first, const CDirectionPoints* second);
    CProjectiveTransformation& Projective() { return m_projective; }

private:
    CProjectiveTransformation m_projective;
};

/// A stitch effect that bends a fill into the band between two rails, or into several bands stacked in the
/// plain space, each with its own grid.
class CDoubleCurvedTransformation : public CSGTransformation {
public:
    void CalcWireframe(double& x, double& y) override;
    void CalcStitch(double& x, double& y) override;

    /// Builds the grid from two effect lines (the band between them), or from one line that the object's
    /// rectangle is swept along; the rectangle is widened for the one-line case and written back. Shaped
    /// curves take their rails from the curve-pair builder.
    void Setup(int& left, int& top, int& right, int& bottom, const CDirectionPoints* one, const CDirectionPoints* two,
        bool shaped);
    /// The mean distance between the rails over eleven stations of a 1000 x 1000 rectangle, which the grid
    /// keeps as its rectangle.
    static double AverageRailDistance(CTransformation& grid);

    CTransformation& Grid() { return m_grid; }
    /// The grids of the bands, in order of their ranges of y; not owned.
    std::vector<CTransformation*>& Bands() { return m_bands; }

    bool IsShaped() const { return m_bShaped; }

private:
    void SetupBetween(const CDirectionPoints& one, const CDirectionPoints& two);
    void SetupAlong(int& left, int& top, int& right, int& bottom, const CDirectionPoints& one);

    CTransformation m_grid;
    std::vector<CTransformation*> m_bands;
    bool m_bShaped = false;
};

/// The curve-pair builder of shaped curves: the grid's upper rail follows the first point array and its lower
/// rail the second, over the given source rectangle.
void BuildShapedCurves(
    CTransformation& grid, const DigitizePtArray& upper, const DigitizePtArray& lower, const CRect2D& source);

/// The effect that an object's effect lines define for the effects type: 1 and 2 bend between two lines
/// (a perspective for type 2 with two-point lines), 3 and 4 bulge as a globe round the first line's first
/// point. Null for any other type or unsuitable lines.
std::unique_ptr<CSGTransformation> CreateEffectTransformation(
    const CDirectionPoints* one, const CDirectionPoints* two, int type, int left, int top, int right, int bottom);

/// The effect of the effects type that the first two effect lines of an object's direction list give over the
/// object's rectangle (any orientation); null when the type is 0 or no effect line is there.
std::unique_ptr<CSGTransformation> CreateObjectEffect(
    const std::vector<std::unique_ptr<CObject>>& directionList, int type, const CRect2D& bounds);

} // namespace corvantia
