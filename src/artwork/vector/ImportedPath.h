#pragma once

#include "geometry/points/Point2D.h"
#include "objects/vectors/VectorContours.h"

#include <limits>
#include <string>
#include <vector>

namespace corvantia {

class CGeneralTransformation;
struct CRect2D;

/// A path as an artwork reader leaves it before it becomes a design object: its points in the reader's own
/// units, each with the Bezier handles it was given, and the look it is drawn with.
struct ImportedPath {
    enum class Kind { Line, Fill };
    /// A colour that a definition leaves to the element that uses it.
    static constexpr int kColorNotSet = -2;
    static constexpr int kNoColor = -1;
    /// A stroke width that a definition leaves to the element that uses it.
    static constexpr double kWidthNotSet = std::numeric_limits<double>::max();

    Kind kind = Kind::Line;
    /// The points in order; in a fill every contour starts with a part start, the first the outer boundary.
    std::vector<ContourPoint> points;
    int fillColor = kNoColor;
    int lineColor = kNoColor;
    double lineWidth = 1.0;
    /// 1 even-odd, 0 non-zero.
    int fillRule = 1;
    /// The reader's grouping of paths, such as a drawing's layer.
    int group = 0;
    /// The object record that exported artwork carries on the path; empty for plain artwork.
    std::string record;
    bool closed = false;

    bool IsFill() const { return kind == Kind::Fill; }
    /// Moves every point and handle through the transformation.
    void Transform(const CGeneralTransformation& transformation);
    /// Each contour (a line's sub-paths, a fill's parts) as a polyline, its curves followed in short steps.
    std::vector<std::vector<CPoint2D>> Polylines() const;
    /// Widens the rectangle (y growing downward, left <= right, top <= bottom) to hold the path's curves; `empty`
    /// says whether the rectangle held nothing yet and is cleared once it does.
    void UniteBounds(CRect2D& rect, bool& empty) const;
};

/// Collects the points of one path as a reader sends them: corners and curve ends, with the control points of
/// a cubic between them as points of their own (the Bezier handle kind) that become the handles of the points
/// on either side.
/// Turns control points kept as points of their own (the Bezier handle kind) into the handles of the points on
/// either side, as `ImportedPathBuilder` collects them.
void FoldControlPoints(ImportedPath& path);

class ImportedPathBuilder {
public:
    explicit ImportedPathBuilder(ImportedPath& path) : m_path(&path) { }
    /// Sends the rest of the path to another one.
    void Retarget(ImportedPath& path);
    void Add(const CPoint2D& point, int kind);
    ImportedPath& Path() const { return *m_path; }

private:
    ImportedPath* m_path;
    std::vector<CPoint2D> m_controls;
};

} // namespace corvantia
