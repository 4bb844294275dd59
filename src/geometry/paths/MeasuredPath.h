#pragma once

#include "geometry/points/PointKinds.h"

#include <span>
#include <vector>

namespace corvantia {

/// A polyline that knows the arc length at every vertex, the point kind of every vertex and which vertices are
/// key vertices. The key vertices divide the path into sections (between two corners, or between a column rail's
/// matching points); a position is an arc length, or a section and a fraction of it.
///
/// Segment i runs from vertex i to vertex i + 1; section s from vertex key s to vertex key s + 1. An index
/// outside its array throws std::out_of_range. Searches start from the segment found last, so walking along the
/// path in small steps costs little per step.
class CMeasuredPath {
public:
    CMeasuredPath() = default;
    /// Build (points, not negated).
    explicit CMeasuredPath(std::span<const TypedPoint> points);

    /// Takes the positions and kinds. Key vertices are the ends, the corner group, curve points and arc points;
    /// with `negated` the kinds are read as the negative kinds of a column's other side.
    void Build(std::span<const TypedPoint> points, bool negated);
    /// Takes the positions and kinds with key vertices at the corner group and curve points only; the ends are
    /// not forced.
    void BuildAtNodes(std::span<const TypedPoint> points);
    /// Rebuilds the keys (corner group and curve points) and lengths from the points and kinds; answers the
    /// number of segments.
    int Recompute();
    void Clear();

    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    int GetKeyCount() const { return static_cast<int>(m_keys.size()); }
    /// Number of sections: one less than the key vertices.
    int GetSectionCount() const { return m_keys.empty() ? 0 : GetKeyCount() - 1; }
    CPoint2D GetPoint(int vertex) const { return m_points.at(vertex); }
    double GetLength(int vertex) const { return m_lengths.at(vertex); }
    int GetType(int vertex) const { return m_types.at(vertex); }
    void SetType(int vertex, int type) { m_types.at(vertex) = type; }
    int GetKeyIndex(int key) const { return m_keys.at(key); }
    bool IsKeyVertex(int vertex) const;
    double GetSectionLength(int section) const;
    double GetTotalLength() const { return m_lengths.empty() ? 0.0 : m_lengths.back(); }
    CPoint2D GetFirstPoint() const { return m_points.at(0); }
    CPoint2D GetLastPoint() const { return m_points.at(m_points.size() - 1); }
    /// At least two vertices, and the last equals the first exactly.
    bool IsClosed() const;
    const std::vector<CPoint2D>& Points() const { return m_points; }
    int GetCachedSegment() const { return m_cachedSegment; }

    /// The segment i with lengths[i] <= d < lengths[i + 1] (-1 before the first vertex, the last vertex at or
    /// after the end), searched outwards from the hint; becomes the cached segment.
    int FindSegment(double distance, int hint) const;
    /// The point at the arc length on segment i; the first vertex for -1, the vertex itself for the last.
    CPoint2D PointInSegment(int segment, double distance) const;
    CPoint2D GetPointAtDistance(double distance, int hint, int* segment = nullptr) const;

    /// Section and fraction of the point at relative position f (0 to 1) of the total length.
    void SectionOfPosition(double f, int& section, double& fraction) const;
    /// Section and fraction of a vertex.
    void SectionOfVertex(int vertex, int& section, double& fraction) const;
    /// The point at the fraction of a section; `vertex` receives its segment (the section's own key vertices
    /// at fractions 0 and 1), `distance` its arc length.
    CPoint2D PointAtSectionFraction(
        int section, double fraction, int* vertex = nullptr, double* distance = nullptr) const;

    /// The path's point nearest to `query`. With a section hint (>= 0) and a positive limit the hint's section
    /// is searched first and kept when its best distance is below the limit. With `wantSection` the answer's
    /// section and fraction snap to section ends within 0.3 units; otherwise section is 0 and fraction the
    /// relative position on the whole path.
    CPoint2D PointAt(const CPoint2D& query, int& section, double& fraction, bool wantSection,
        double* distance = nullptr, double limit = 0.0) const;
    /// The first crossing of the segment a-b with the path beyond the given position plus the margin (5 when
    /// negative); section -1 and (0, 0) when there is none.
    CPoint2D IntersectLine(
        const CPoint2D& a, const CPoint2D& b, double margin, int& section, double& fraction, bool wantSection) const;
    /// The next point along the path from arc length `start` whose chord from `reference` stays within the
    /// tolerance of the vertices passed; `result` receives its arc length.
    CPoint2D AdvanceAlongChord(const CPoint2D& reference, double start, double firstAdvance, double maxAdvance,
        double tolerance, double end, double& result) const;
    /// The furthest vertex up to `end` that a straight step from `start` may reach, its halfway vertex staying
    /// within 1.5 units of the chord on the whole-unit grid.
    int SimplifyStep(int start, int end) const;

    /// Inserts the point at the fraction of a section as a new vertex (kind -1 becomes a corner); answers its index.
    int InsertPoint(int section, double fraction, bool addKey, int type);
    /// Copies the part of `source` before (forward) or after (backward) a cut into `target`: the cut is at the
    /// fraction of a section, or at a relative position of the whole path. With `reverse` the part is turned round.
    static void ExtractPart(CMeasuredPath& target, const CMeasuredPath& source, bool forward, int section,
        double fraction, bool bySection, bool reverse);
    /// Builds the line between two paths that pairs their points by relative arc length (section by section, or
    /// over the whole paths): at the fraction between them (the middle when none), moved by the offset. Answers
    /// the smallest distance between paired points, -1 when a path is empty or shorter than 1.
    double BuildBlend(const CMeasuredPath& a, const CMeasuredPath& b, bool bySection, const double* fraction = nullptr,
        const double* offset = nullptr);

private:
    struct Nearest {
        double distance;
        int segment;
        CPoint2D foot;
        double arcLength;
    };

    void TakePoints(std::span<const TypedPoint> points);
    void RecomputeLengths();
    /// The nearest foot over segments [first, last).
    Nearest NearestInSegments(const CPoint2D& query, int first, int last) const;
    /// The last section below the last key whose key vertex is at or before the vertex.
    int SectionAtOrBefore(int vertex) const;
    /// Section and fraction of an arc length in a section, snapped to the ends within `snap` units.
    void SnapToSection(double arcLength, int& section, double& fraction, double snap, bool testShort) const;
    bool ChordFits(const CPoint2D& reference, int startSegment, double distance, double tolerance) const;
    bool StepFits(int start, int candidate) const;
    /// Relative position of a vertex in a piece of the path.
    double RelativePosition(int vertex, double pieceStart, double pieceLength) const;

    mutable int m_cachedSegment = 0;
    std::vector<CPoint2D> m_points;
    std::vector<double> m_lengths;
    std::vector<int> m_keys;
    std::vector<int> m_types;
};

} // namespace corvantia
