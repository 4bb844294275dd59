/*
 * Gives a fill the direction lines taken from a list of candidate objects, keeping just the
 * candidates that run across its filled area. Each candidate's wireframe is cut against the
 * group's main wireframes, and neighbouring crossings are tested in pairs for fill between them. A
 * candidate that passes is either referenced or duplicated into the group's own list. A checksum
 * over the referenced lines then decides whether wireframe and stitches are rebuilt.
 */
#include "geometry/points/SegmentIntersection.h"
#include "geometry/points/VectorMath.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/vectors/OutlineTests.h"
#include "objects/vectors/VectorLine.h"

#include <algorithm>

namespace corvantia {

namespace {

/// A straight direction line reaches this far beyond its outermost crossing with the fill.
constexpr double kDirectionOvershoot = 100.0;

/// Distances along the line's wireframe at which it crosses the wireframes, in order along the line.
std::vector<CPoint2D> CrossingsAlong(const DigitizePtArray& line, const std::vector<AttachableWireframe>& wireframes)
{
    struct Crossing {
        double along;
        CPoint2D position;
    };
    std::vector<Crossing> found;
    double start = 0.0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const CPoint2D& a = line[i].GetPoint();
        const CPoint2D& b = line[i + 1].GetPoint();
        for (const AttachableWireframe& wireframe : wireframes)
            for (int k = 0; k + 1 < wireframe.path.GetPointCount(); ++k) {
                CPoint2D crossing;
                double t1 = 0.0;
                double t2 = 0.0;
                if (IntersectSegments(
                        a, b, wireframe.path.GetPoint(k), wireframe.path.GetPoint(k + 1), crossing, t1, t2))
                    found.push_back({start + a.Distance(crossing), crossing});
            }
        start += a.Distance(b);
    }
    // Crossings are found wireframe by wireframe within a segment, so they must be sorted before
    // neighbours can be paired. Equal distances keep the order in which they were found, and
    // duplicates stay.
    std::stable_sort(
        found.begin(), found.end(), [](const Crossing& x, const Crossing& y) { return x.along < y.along; });
    std::vector<CPoint2D> positions;
    for (const Crossing& c : found)
        positions.push_back(c.position);
    return positions;
}

/// A straight line from a to b cut back to the overshoot beyond the first and last crossing.
std::pair<CPoint2D, CPoint2D> TrimmedEnds(const CPoint2D& a, const CPoint2D& b, const CPoint2D& c, const CPoint2D& d)
{
    CPoint2D u = b - a;
    NormalizeVector(u);
    // With a at (0,0), b at (1000,0) and crossings at (300,0) and (600,0), the result runs from
    // (200,0) to (700,0). An end less than 100 from its crossing stays where it is, so the line is
    // never lengthened.
    const CPoint2D start = c.Distance(a) < kDirectionOvershoot ? a : c - u.Scale(kDirectionOvershoot);
    const CPoint2D end = d.Distance(b) < kDirectionOvershoot ? b : d + u.Scale(kDirectionOvershoot);
    return {start, end};
}

} // namespace

void COutlineGroup::AssignDirectionLines(const std::vector<COutlines*>& lines, bool copy)
{
    if (lines.empty() && !(!m_AuxDirectionLines.empty() && !copy) && !(copy && HasDirectionLines()))
        return;
    m_AuxDirectionLines.clear();
    const std::vector<AttachableWireframe> wireframes = AttachableWireframes(*this, SpliceLists::Main);
    ChecksumSums sums;
    for (COutlines* line : lines) {
        if (!line)
            continue;
        const std::vector<CPoint2D> crossings = CrossingsAlong(DirectionWireframe(*line), wireframes);
        bool reaches = false;
        // Fewer than two crossings leave this false, so every line that gets past the check has a
        // first and a last crossing for the trimming below.
        for (std::size_t k = 1; k < crossings.size() && !reaches; ++k)
            reaches = IsFillInterval(crossings[k - 1], crossings[k]);
        if (!reaches)
            continue;
        if (!copy) {
            m_AuxDirectionLines.push_back(line);
            ComputeOutlineChecksum(false, line->MainPoints(), &sums, ChecksumMode::Additive, line, nullptr);
            continue;
        }
        auto copied = std::make_unique<CVectorLine>();
        const DigitizePointList& points = line->MainPoints();
        if (points.size() == 2) {
            const auto [start, end]
                = TrimmedEnds(points[0]->GetPoint(), points[1]->GetPoint(), crossings.front(), crossings.back());
            copied->MainPoints().Append(start, PointKind::DirectionStart);
            copied->MainPoints().Append(end, PointKind::DirectionEnd);
        } else {
            // Lines with other than two points are copied untrimmed, with the curve handles of
            // each point carried over.
            for (DigitizePoint* point : points) {
                DigitizePoint* added = copied->MainPoints().Append(point->GetPoint(), point->GetType());
                DigitizePoint* in = nullptr;
                DigitizePoint* out = nullptr;
                if (line->FindAttachedAtPoint(point, &in, &out))
                    copied->AttachAtPoint(added, in, out);
            }
        }
        copied->CalcWireframeAt({}, 4);
        m_auxList.push_back(std::move(copied));
    }
    // The first sum fills the upper 16 bits and the second the lower: 0x12 and 0x34 give
    // 0x00120034. Copying adds nothing to the sums, so an equal stamp ends the call only when
    // lines are referenced.
    const std::uint32_t stamp = (static_cast<std::uint32_t>(sums.sum1) << 16) | sums.sum2;
    if (stamp == m_nDirectionLinesStamp && !copy)
        return;
    m_nDirectionLinesStamp = stamp;
    CalcWireframeAt({}, 4);
    GenerateStitches(1);
}

} // namespace corvantia
