#pragma once

#include "geometry/paths/MeasuredPath.h"
#include "stitches/points/DigitizePoint.h"

#include <optional>
#include <vector>

namespace corvantia {

/// The column core's view of one rail while its corners are treated: the rail copy being changed, the
/// measured path of the rail as it was before the walk (or before the closing corner), and the number of
/// points inserted minus removed before the corner being worked on.
struct CornerRail {
    DigitizePtArray* points = nullptr;
    CMeasuredPath path{};
    int offset = 0;

    void Measure();
};

/// Where one corner lies on one rail: key indices of the path (previous key, corner, start of the section
/// after the corner, next key) and the corner's neighbours.
struct RailFrame {
    int previous = 0;
    int corner = 0;
    int start = 0;
    int next = 0;
    CPoint2D before;
    CPoint2D at;
    CPoint2D after;
};

/// The corner seen from its inside: the inner and the outer rail with their frames, the two corner angles
/// in radians (0 a hairpin, pi no turn) and whether this is the closing corner of a closed column.
struct CornerFrame {
    CornerRail* inner = nullptr;
    CornerRail* outer = nullptr;
    RailFrame in;
    RailFrame out;
    double angleFirst = 0.0;
    double angleSecond = 0.0;
    bool closing = false;
};

/// Where the legs of a cut column meet, one entry for each split mark in the order they were set; empty for a
/// type 2 miter, whose pieces find their joint themselves.
using CornerJoints = std::vector<std::optional<CPoint2D>>;

/// What the treatments leave for the cutting.
struct CornerCuts {
    CornerJoints joints;
    bool split = false;
};

/// Insertions and removals on one rail during one treatment, addressed by the vertices of the rail's path.
/// A point inserted after vertex j lands after every point already inserted after vertices up to j.
class RailEdit {
public:
    explicit RailEdit(CornerRail& rail) : m_rail(rail) { }
    ~RailEdit() { m_rail.offset += static_cast<int>(m_anchors.size()) - static_cast<int>(m_removed.size()); }
    RailEdit(const RailEdit&) = delete;
    RailEdit& operator=(const RailEdit&) = delete;

    /// The index in the rail copy of path vertex `vertex`.
    int IndexOf(int vertex) const;
    /// Inserts after path vertex `vertex`; -1 inserts at the front. Answers the index of the new point.
    int InsertAfter(int vertex, const CPoint2D& position, int kind);
    void Remove(int vertex);
    void SetKind(int vertex, int kind);
    /// Drops every point of the rail copy after the given index.
    void TruncateAfter(int index);

private:
    CornerRail& m_rail;
    std::vector<int> m_anchors;
    std::vector<int> m_removed;
};

/// Directions of a segment search.
inline constexpr int kForward = 1;
inline constexpr int kBackward = -1;

/// The first crossing of the line through `origin` along `direction` with the path's segments from `from`
/// towards `to`: forward while j < to, backward while j >= to. The segment's start index goes to `segment`.
std::optional<CPoint2D> FindCrossing(const CMeasuredPath& path, const CPoint2D& origin, const CPoint2D& direction,
    int from, int to, int step, int& segment);
/// The point of segments [first, last) of the path nearest to `query`; the first of equal ones wins.
CPoint2D NearestOnSegments(const CMeasuredPath& path, const CPoint2D& query, int first, int last, int& segment);

/// The treatments: each changes both rails, or nothing and answers false.
bool ApplyCap(const CornerFrame& corner, double maxSpan, CornerCuts& cuts);
bool ApplyMiterType1(const CornerFrame& corner, double overlap);
bool ApplyMiterType2(const CornerFrame& corner, double miterLimit, CornerCuts& cuts);
bool ApplySmooth(const CornerFrame& corner);

} // namespace corvantia
