#pragma once

#include "geometry/points/Point2D.h"

#include <span>
#include <vector>

namespace corvantia {

class CGeneratorContext;
class DigitizePt;
struct TypedPoint;

/// Key types of sharp corners: a walk lands exactly on such a key point, and a column section between two of
/// them may be sewn as a corner.
bool IsCornerKeyType(int type);

/// Point type that path operations give to the points they insert, and the corner type of key points.
inline constexpr int kPathCornerType = 2;
/// Key type of a gap between the sections of a column.
inline constexpr int kPathGapType = 9;

/// A polyline with the arc length up to every point and the key points that cut it into sections.
///
/// Walks and columns work on it: section i runs from key point i to key point i + 1, distance is the arc
/// length from the first point. Consecutive queries at growing distances start their search at the segment
/// the previous one found, so a walk along the path costs a constant number of comparisons per point.
class CStitchPath {
public:
    CStitchPath() = default;

    /// Builds the path from a digitised point list; with `skipInnerType3`, curve points other than the last
    /// are not key points. Expects an empty path.
    void BuildFromDigitizePts(const std::vector<DigitizePt>& points, bool skipInnerType3);
    void BuildFromPoints(std::span<const TypedPoint> points, bool skipInnerType3);
    /// Plain points, no lengths and no key points, as the built-in motifs are loaded.
    void AssignPointsOnly(std::span<const CPoint2D> points);

    /// Makes every point of the next build a key point of its own type.
    void SetAllPointsAreKeys(bool on) { m_allPointsAreKeys = on; }

    double GetTotalLength() const;
    double GetSectionLength(int section) const;
    /// The cumulative length at key point `key`.
    double GetKeyDistance(int key) const;
    int FindSegment(int hint, double distance) const;
    CPoint2D InterpolateInSegment(int segment, double distance) const;
    CPoint2D GetPointAtDistance(double distance, int hint = -1) const;

    /// Fills this empty path with the stretch of `source` from one end to a stop distance; see the column
    /// generators for the meaning of the flags.
    void ExtractPart(
        const CStitchPath& source, bool forward, int section, double fraction, bool bySection, bool reverse);
    /// Makes the path start at the given position; a closed ring is opened there and runs once around.
    void CutAtDistance(int section, double fraction, bool bySection);
    void RemoveAll();

    /// Builds the line between two rails at a fraction across (the middle when null); see the rail geometry.
    double BuildLineBetweenRails(const CStitchPath& railA, const CStitchPath& railB, bool bySection,
        const double* fraction, const CGeneratorContext* context, int sectionFilter, bool measureOnly);
    double FindNearestRung(const CPoint2D& point, int& section, double& fraction, bool bySection, double& totalFraction,
        const CStitchPath* otherRail, int* nearOtherRail, double* width) const;
    CPoint2D FindNextPoint(const CPoint2D& current, double startDistance, double minStep, double step, double tolerance,
        double endDistance, double& nextDistance) const;

    int KeyPointCount() const { return static_cast<int>(m_keyIndices.size()); }
    int PointCount() const { return static_cast<int>(m_points.size()); }
    bool Empty() const { return m_points.empty(); }
    const CPoint2D& Point(int index) const { return m_points[static_cast<std::size_t>(index)]; }
    CPoint2D& Point(int index) { return m_points[static_cast<std::size_t>(index)]; }
    const CPoint2D& FirstPoint() const { return m_points.front(); }
    const CPoint2D& LastPoint() const { return m_points.back(); }
    double CumulativeLength(int index) const { return m_lengths[static_cast<std::size_t>(index)]; }
    int KeyIndex(int key) const { return m_keyIndices[static_cast<std::size_t>(key)]; }
    int KeyType(int key) const { return m_keyTypes[static_cast<std::size_t>(key)]; }
    /// True when point `index` is key point `key`.
    bool IsKeyAt(int key, int index) const { return key < KeyPointCount() && KeyIndex(key) == index; }
    /// The fraction interpolated by the last point query on a line built between rails; 1 otherwise.
    double CurrentValue() const { return m_currentValue; }

private:
    struct Entry {
        CPoint2D point;
        int type = 0;
    };

    void AppendKey(int index, int type);
    void RebuildLengths();
    void RebuildFromEntries(const std::vector<Entry>& entries);
    double StartLengthOfSection(int section, bool bySection) const;
    double LengthOfSection(int section, bool bySection) const;
    /// The facing point of a rail at a fraction of a section (or of the whole rail).
    CPoint2D FacingPoint(int section, double fraction, bool bySection) const;

    std::vector<CPoint2D> m_points;
    std::vector<double> m_lengths;
    std::vector<double> m_fractions;
    std::vector<int> m_keyIndices;
    std::vector<int> m_keyTypes;
    // Query caches: the fraction of the last interpolation and the segment where the next search starts.
    mutable double m_currentValue = 1.0;
    mutable int m_lastSegment = 0;
    bool m_allPointsAreKeys = false;
};

} // namespace corvantia
