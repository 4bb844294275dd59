#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchSegment.h"
#include "generator/recognizer/StitchStructure.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr double kAlongRowAngle = 30.0;
constexpr double kNewRowAngle = 50.0;
constexpr std::size_t kMeasuredRows = 5;
constexpr double kDefaultRowDistance = 4.0;
constexpr double kShortSegmentShare = 0.15;
constexpr double kShortSegmentFactor = 0.75;
constexpr double kWideRows = 10.0;
constexpr double kShortInnerStitch = 15.0;
constexpr std::size_t kFewInnerStitches = 5;
constexpr std::size_t kManyInnerStitches = 20;
constexpr double kIrregularStitchDeviation = 6.0;
constexpr std::size_t kRowsForEndShift = 10;
constexpr double kEndShift = 1.0;
constexpr double kNearDuplicate = 1.0;
constexpr double kSharpCornerAngle = 125.0;
constexpr double kShortestCornerEdge = 20.0;
constexpr double kBoundaryTolerance = 2.0;
constexpr double kLongBoundaryEdge = 127.0;
constexpr double kSpikeBase = 20.0;
constexpr double kSpikeRatio = 10.0;

CPoint2D Midpoint(const CPoint2D& a, const CPoint2D& b)
{
    return (a + b).Scale(0.5);
}

void SetCumulativePathLengths(RecognizedPoints& pts)
{
    for (std::size_t k = 0; k < pts.size(); ++k)
        pts[k].pathLength = k == 0 ? 0.0 : pts[k - 1].pathLength + pts[k - 1].Position().Distance(pts[k].Position());
}

/// Sorts the rows by offset as a selection sort does (each position in turn swaps with the first row of the
/// smallest offset at or after it), with the minima kept in a tree so that long fills sort in n log n.
void SortRowsBySelection(std::vector<CFillRow>& rows)
{
    const std::size_t n = rows.size();
    if (n < 2)
        return;
    std::size_t leaves = 1;
    while (leaves < n)
        leaves *= 2;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> tree(2 * leaves, kNone);
    auto better = [&](std::size_t a, std::size_t b) {
        if (a == kNone)
            return b;
        if (b == kNone)
            return a;
        return rows[b].offset < rows[a].offset || (rows[b].offset == rows[a].offset && b < a) ? b : a;
    };
    auto update = [&](std::size_t position, bool present) {
        std::size_t node = leaves + position;
        tree[node] = present ? position : kNone;
        for (node /= 2; node >= 1; node /= 2)
            tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    };
    for (std::size_t i = 0; i < n; ++i)
        tree[leaves + i] = i;
    for (std::size_t node = leaves - 1; node >= 1; --node)
        tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const std::size_t smallest = tree[1];
        if (smallest != i) {
            std::swap(rows[i], rows[smallest]);
            update(smallest, true);
        }
        update(i, false);
    }
}

} // namespace

void CFillRow::AddPoint(const CRecognizedPoint& point)
{
    if (!points.empty() && points.back().x == point.x && points.back().y == point.y)
        return;
    points.push_back(point);
}

double CStitchStructure::FillFrameAngle() const
{
    return DirectionAngle(direction);
}

void CStitchStructure::BuildFillRowsWithStitches(const std::vector<int>& rowSegments, const CPoint2D& rowDirection)
{
    const double angle = FillFrameAngle();
    auto cross = [angle](const CPoint2D& p) { return p.Rotate(-angle).y; };
    const int total = static_cast<int>(segments.size());
    for (std::size_t g = 0; g < rowSegments.size(); ++g) {
        const int r = rowSegments[g];
        const CStitchSegment& row = *segments[static_cast<std::size_t>(r)];
        const double along = DotProduct(row.ChordVector(), rowDirection);
        auto belongs = [&](int t, bool backwards) {
            const CStitchSegment& other = *segments[static_cast<std::size_t>(t)];
            if (DotProduct(other.ChordVector(), rowDirection) * along < 0.0)
                return false;
            if (spacing > kWideRows && shortSegments) {
                const double shift = backwards
                    ? cross(other.FirstPoint().Position()) - cross(row.FirstPoint().Position())
                    : cross(other.LastPoint().Position()) - cross(row.LastPoint().Position());
                if (std::fabs(shift) > spacing / 4.0)
                    return false;
            }
            return true;
        };
        int from = r;
        while (from - 1 >= 0 && belongs(from - 1, true))
            --from;
        int to = r;
        while (to + 1 < total && belongs(to + 1, false))
            ++to;
        CFillRow fillRow;
        fillRow.rowIndex = static_cast<std::int32_t>(g);
        if (g % 2 == 0) {
            for (int t = from; t <= to; ++t)
                for (const auto& p : segments[static_cast<std::size_t>(t)]->points)
                    fillRow.AddPoint(p);
        } else {
            for (int t = to; t >= from; --t) {
                const auto& pts = segments[static_cast<std::size_t>(t)]->points;
                for (auto it = pts.rbegin(); it != pts.rend(); ++it)
                    fillRow.AddPoint(*it);
            }
        }
        rows.push_back(std::move(fillRow));
    }
}

void CStitchStructure::AnalyseFillRows(RecognizedPoints& left, RecognizedPoints& right, RecognizedPoints& boundary,
    double& fillStitchLength, double& rowSpacing, double& deviation, int mode)
{
    rows.clear();
    shortSegments = 0;
    rowsAscending = 0;
    if (segments.empty())
        return;
    auto chord = [&](int s) { return segments[static_cast<std::size_t>(s)]->ChordVector(); };
    auto chordLength = [&](int s) { return segments[static_cast<std::size_t>(s)]->ChordLength(); };
    auto first = [&](int s) { return segments[static_cast<std::size_t>(s)]->FirstPoint().Position(); };
    auto last = [&](int s) { return segments[static_cast<std::size_t>(s)]->LastPoint().Position(); };

    CPoint2D h = direction;
    if (VectorAngleDegrees(h, chord(0)) > 90.0)
        h = -h;
    const CPoint2D rowDirection = h;
    std::vector<int> rowSegments{0};
    std::vector<double> distances;
    const int total = static_cast<int>(segments.size());
    for (int s = 0; s < total; ++s) {
        bool started = false;
        if (VectorAngleDegrees(chord(s), h) >= kAlongRowAngle) {
            if (VectorAngleDegrees(chord(s), -h) >= kNewRowAngle)
                continue;
            rowSegments.push_back(s);
            h = -h;
            started = true;
        } else if (chordLength(s) > chordLength(rowSegments.back())) {
            rowSegments.back() = s;
        } else {
            continue;
        }
        const std::size_t measured = std::min(kMeasuredRows, rowSegments.size());
        if (measured < 2)
            continue;
        const std::size_t oldest = rowSegments.size() - measured;
        const int oldestSegment = rowSegments[oldest];
        const CPoint2D m = Midpoint(first(oldestSegment), last(oldestSegment));
        auto offsetOf = [&](std::size_t row) {
            if (row == 0)
                return 0.0;
            const int seg = rowSegments[row];
            return (SignedOffset(m, h, first(seg)) + SignedOffset(m, h, last(seg))) / 2.0;
        };
        const std::size_t newest = rowSegments.size() - 1;
        const double distance = std::fabs(offsetOf(newest) - offsetOf(newest - 1));
        if (started || distances.empty())
            distances.push_back(distance);
        else
            distances.back() = distance;
    }

    stitchCount = static_cast<std::int32_t>(rowSegments.size());
    rowSpacing = distances.empty() ? kDefaultRowDistance : 2.0 * SortedElement(distances, distances.size() / 2);
    deviation = StandardDeviation(distances);
    spacing = rowSpacing;

    int shortChords = 0;
    for (int s = 0; s < total; ++s)
        if (chordLength(s) < kShortSegmentFactor * rowSpacing)
            ++shortChords;
    shortSegments = shortChords >= kShortSegmentShare * total ? 1 : 0;

    BuildFillRowsWithStitches(rowSegments, rowDirection);

    // Straighten every row onto the median of its cross coordinates.
    const double angle = FillFrameAngle();
    for (CFillRow& row : rows) {
        std::vector<double> ys;
        for (const auto& p : row.points)
            ys.push_back(p.Position().Rotate(-angle).y);
        row.offset = SortedElement(ys, ys.size() / 2);
        for (auto& p : row.points) {
            CPoint2D frame = p.Position().Rotate(-angle);
            frame.y = row.offset;
            p.SetPosition(frame.Rotate(angle));
        }
    }

    std::vector<double> all;
    std::vector<double> inner;
    for (const CFillRow& row : rows) {
        const std::size_t count = row.points.size();
        std::vector<double> lengths;
        for (std::size_t k = 1; k < count; ++k)
            lengths.push_back(row.points[k - 1].Position().Distance(row.points[k].Position()));
        if (count == 3)
            lengths.assign(2, std::max(lengths[0], lengths[1]));
        all.insert(all.end(), lengths.begin(), lengths.end());
        for (std::size_t k = 1; k + 1 < lengths.size(); ++k)
            inner.push_back(lengths[k]);
    }
    hasOffsetPattern = 1;
    groupIndex = -1;
    if (inner.size() < kFewInnerStitches) {
        fillStitchLength = SortedElement(all, 3 * all.size() / 4);
    } else {
        fillStitchLength = SortedElement(inner, inner.size() / 2);
        if (fillStitchLength < kShortInnerStitch)
            fillStitchLength = SortedElement(inner, 3 * inner.size() / 4);
        if (inner.size() >= kManyInnerStitches && inner.size() >= 2 * rows.size()
            && StandardDeviation(inner) > kIrregularStitchDeviation)
            hasOffsetPattern = 0;
    }
    stitchLength = fillStitchLength;

    if (rows.empty())
        return;
    rowsAscending = rows.back().offset > rows.front().offset ? 1 : 0;
    if (mode == 0) {
        SortRowsBySelection(rows);
    } else if (rows.back().offset < rows.front().offset) {
        std::reverse(rows.begin(), rows.end());
    }

    if (rows.size() >= kRowsForEndShift) {
        auto shift = [angle](CRecognizedPoint& p, double amount) {
            CPoint2D frame = p.Position().Rotate(-angle);
            frame.y += amount;
            p.SetPosition(frame.Rotate(angle));
        };
        for (CRecognizedPoint* p : {&rows.front().points.front(), &rows.front().points.back()})
            shift(*p, -kEndShift);
        for (CRecognizedPoint* p : {&rows.back().points.front(), &rows.back().points.back()})
            shift(*p, kEndShift);
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r].crossDistance
            = r == 0 ? 0.0 : rows[r - 1].crossDistance + std::fabs(rows[r].offset - rows[r - 1].offset);

    for (const CFillRow& row : rows) {
        left.push_back(row.points.front());
        right.push_back(row.points.back());
    }
    if (rows.size() >= 2) {
        rowSpacing = 2.0 * std::fabs(rows.front().offset - rows.back().offset) / static_cast<double>(rows.size() - 1);
        spacing = rowSpacing;
    }
    CleanFillBoundary(left, right, boundary);
    AnalyseFillPattern();
    for (auto* list : {&boundary, &left, &right})
        for (auto& p : *list)
            p.type = RecognizedType::kCorner;
}

// The boundary runs along the first points of the rows and back along their last points; near duplicates and
// shallow inward corners are dropped, but never the four corners where the two parts meet.
void CStitchStructure::CleanFillBoundary(RecognizedPoints& left, RecognizedPoints& right, RecognizedPoints& boundary)
{
    SetCumulativePathLengths(left);
    SetCumulativePathLengths(right);
    boundary = left;
    boundary.insert(boundary.end(), right.rbegin(), right.rend());
    for (auto& p : boundary)
        p.type = RecognizedType::kCorner;
    SetCumulativePathLengths(boundary);

    CPoint2D sum;
    for (const auto& p : boundary)
        sum = sum + p.Position();
    centre = sum.Scale(1.0 / static_cast<double>(boundary.size()));
    const double signedArea = PolygonArea(boundary);

    // Both passes walk the boundary once: a removed point hands its place to its successor, which is compared
    // with the same neighbours, so every point meets its original successor and the last point kept before it.
    const std::size_t n = boundary.size();
    const std::size_t l = left.size();
    auto isCorner = [&](std::size_t k) { return k == 0 || k + 1 == l || k == l || k + 1 == n; };
    std::vector<bool> kept(n, true);
    for (std::size_t k = 0; k < n; ++k) {
        const CPoint2D next = boundary[(k + 1) % n].Position();
        if (!isCorner(k) && boundary[k].Position().Distance(next) < kNearDuplicate)
            kept[k] = false;
    }
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < n; ++k)
        if (kept[k])
            order.push_back(k);
    std::vector<std::size_t> remaining;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t current = order.size() - i + remaining.size();
        const std::size_t k = order[i];
        if (current <= 3 || isCorner(k)) {
            remaining.push_back(k);
            continue;
        }
        const CPoint2D before = boundary[remaining.empty() ? order.back() : remaining.back()].Position();
        const CPoint2D p = boundary[k].Position();
        const CPoint2D after = boundary[i + 1 < order.size() ? order[i + 1] : remaining.front()].Position();
        const double c = (p.y - before.y) * (after.x - p.x) - (p.x - before.x) * (after.y - p.y);
        const bool considered = (signedArea > 0.0 && c >= 0.0) || (signedArea < 0.0 && c <= 0.0);
        const double edge = before.Distance(p);
        const bool keeps = VectorAngleDegrees(after - p, p - before) <= kSharpCornerAngle && edge >= 2.0 * spacing
            && edge >= kShortestCornerEdge;
        if (considered && !keeps)
            kept[k] = false;
        else
            remaining.push_back(k);
    }
    RecognizedPoints keptBoundary;
    RecognizedPoints keptLeft;
    RecognizedPoints keptRight;
    for (std::size_t k = 0; k < n; ++k) {
        if (!kept[k])
            continue;
        keptBoundary.push_back(boundary[k]);
        if (k < l)
            keptLeft.push_back(left[k]);
    }
    for (std::size_t r = 0; r < right.size(); ++r)
        if (kept[n - 1 - r])
            keptRight.push_back(right[r]);
    boundary = std::move(keptBoundary);
    left = std::move(keptLeft);
    right = std::move(keptRight);
}

void CStitchStructure::PrepareFill(
    RecognizedPoints& boundaryOut, double& fillStitchLength, double& rowSpacing, double& deviation, int mode)
{
    boundaryOut.clear();
    if (segments.empty())
        return;
    RecognizedPoints left;
    RecognizedPoints right;
    RecognizedPoints boundary;
    AnalyseFillRows(left, right, boundary, fillStitchLength, rowSpacing, deviation, mode);
    if (left.empty() || right.empty() || boundary.empty())
        return;
    SimplifyPolyline(boundary, boundaryOut, kBoundaryTolerance, kLongBoundaryEdge);
    for (std::size_t k = 0; k < boundaryOut.size() && boundaryOut.size() > 3;) {
        const std::size_t n = boundaryOut.size();
        const CPoint2D before = boundaryOut[(k + n - 1) % n].Position();
        const CPoint2D p = boundaryOut[k].Position();
        const CPoint2D after = boundaryOut[(k + 1) % n].Position();
        const double base = before.Distance(after);
        if (base < kSpikeBase && p.Distance(before) > kSpikeRatio * base)
            boundaryOut.erase(boundaryOut.begin() + static_cast<std::ptrdiff_t>(k));
        else
            ++k;
    }
    MarkCurvePoints(boundaryOut);
}

} // namespace corvantia
