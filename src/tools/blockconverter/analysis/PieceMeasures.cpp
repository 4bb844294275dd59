// Measures of a recognised piece (spacing, stitch length, short stitches) and the corner marks of its block.
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include "tools/blockconverter/records/Rounding.h"

#include <algorithm>
#include <cmath>

namespace corvantia::kestrol {

namespace {

/// How far the ends of a column move outwards before it becomes an outline.
constexpr double kEndExtension = 5.0;
// Stored as the spacing when a piece has three points or fewer.
constexpr float kRestSpacing = 5.0f;
// Stored instead of a mean when a piece has fewer than three points, so a single stitch never sets
// its own length.
constexpr float kRestStitchLength = 25.0f;
/// Stitches of a satin all shorter than this are never short-stitch candidates.
constexpr double kShortCandidate = 10.0;
// Strokes within this factor count as equally long: 29 beside 30 does (ratio 1.03), 20 beside 30
// does not.
constexpr double kSimilarFactor = 1.08;
constexpr int kFewestShortPairs = 3;
/// A chain or rail point is a corner where it turns by more than 15 degrees or its spacing jumps.
constexpr double kSmoothAngle = 2.879793266166667;
constexpr double kSpacingRatioLow = 0.5;
constexpr double kSpacingRatioHigh = 2.0;
// An angle times this is twice its size in degrees, so a spikeAngle of 30 drops points whose angle
// is under 15 degrees.
constexpr double kDegreesPerRadianPair = 360.0 / tools::kHalfTurn;

tools::PlanePoint PlaneOf(const RunPoint& p)
{
    return {double(p.x), double(p.y)};
}

tools::PlanePoint PlaneOf(const StitchPoint& p)
{
    return {p.x, p.y};
}

tools::PlanePoint PlaneOf(const IntPoint& p)
{
    return {double(p.x), double(p.y)};
}

double Distance(tools::PlanePoint a, tools::PlanePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

/// Moves a 5.0 further from b, on the line from b through a.
void MoveAway(RunPoint& a, const RunPoint& b)
{
    double d = Distance(PlaneOf(a), PlaneOf(b));
    // Coincident points give no direction; the 1.0 keeps the division below finite.
    if (d < tools::kCoincidence)
        d = 1.0;
    a.x = RoundToShort(a.x + kEndExtension * (a.x - b.x) / d);
    // d was measured before a.x changed, so both coordinates use the same length. With a at (10,
    // 0) and b at (0, 0), a lands on (15, 0).
    a.y = RoundToShort(a.y + kEndExtension * (a.y - b.y) / d);
}

bool Cornered(tools::PlanePoint before, tools::PlanePoint at, tools::PlanePoint after)
{
    const double angle = std::fabs(tools::VertexAngle(before, at, after));
    double divisor = Distance(at, after);
    if (divisor < tools::kCoincidence)
        divisor = 1.0;
    // Spacing before the point over spacing after it: 10 and 4 give 2.5, a corner even on a
    // straight line, while exactly 2.0 is not.
    const double ratio = Distance(at, before) / divisor;
    return angle < kSmoothAngle || ratio < kSpacingRatioLow || ratio > kSpacingRatioHigh;
}

/// Keeps point 0, then every point whose angle is no spike, then repeats the last point.
template <typename Point, typename Plane>
std::vector<Point> WithoutSpikes(const std::vector<Point>& points, std::size_t n, double spikeAngle, Plane plane)
{
    std::vector<Point> kept;
    if (n == 0)
        return kept;
    kept.push_back(points[0]);
    for (std::size_t i = 1; i < n; ++i) {
        // The last point has no successor, so its angle is taken towards point 0, as in a closed
        // outline.
        const std::size_t next = i + 1 < n ? i + 1 : 0;
        // Neighbours come from the input list, so a dropped spike still counts when the next point
        // is judged.
        const double angle = std::fabs(tools::VertexAngle(plane(points[i - 1]), plane(points[i]), plane(points[next])));
        if (angle * kDegreesPerRadianPair >= spikeAngle)
            kept.push_back(points[i]);
    }
    // Added whatever its angle, so a last point that passed the test appears twice, and a single
    // point comes back as two.
    kept.push_back(points[n - 1]);
    return kept;
}

} // namespace

// Points alternate between the two sides of the column, so each end point is pushed away from the
// point two places on, which lies on its own side.
void StitchAnalyser::ExtendColumnEnds(RunPointList& p) const
{
    const std::size_t n = p.size();
    if (n < 4)
        return;
    MoveAway(p[0], p[2]);
    MoveAway(p[1], p[3]);
    MoveAway(p[n - 1], p[n - 3]);
    MoveAway(p[n - 2], p[n - 4]);
}

// Averages the distance of a point from the line through the next two and leaves it in `spacing`,
// the member MeanStitchLength also overwrites.
void StitchAnalyser::ZigzagSpacing(const RunPointList& p)
{
    spacing = kRestSpacing;
    const int n = int(p.size());
    if (n <= 3)
        return;
    double sum = 0.0;
    int terms = 0;
    auto add = [&](int i) {
        sum += tools::PointLineDistance(PlaneOf(p[i]), PlaneOf(p[i + 1]), PlaneOf(p[i + 2]));
        ++terms;
    };
    for (int i = 0; i < n - 2; i += 2)
        add(i);
    // Odd starts stop one earlier: six points measure triples 0, 2 and 1, but not 3.
    for (int i = 1; i < n - 3; i += 2)
        add(i);
    spacing = float(sum / terms);
}

// Leaves its result in `spacing`, which BuildRunBlock reads as the stitch length, so no other
// measure may run between the two.
void StitchAnalyser::MeanStitchLength(const RunPointList& p)
{
    const std::size_t n = p.size();
    if (n < 3) {
        spacing = kRestStitchLength;
        return;
    }
    double sum = 0.0;
    for (std::size_t i = 1; i < n; ++i)
        sum += Distance(PlaneOf(p[i - 1]), PlaneOf(p[i]));
    spacing = float(tools::SnapTiny(sum / double(n - 1)));
}

// Compares every second stroke, p[k] to p[k+1], with the strokes two before and two after it. The
// first and last have only one such neighbour and are not tested, so fewer than six points mark
// nothing.
int StitchAnalyser::MarkShortStitches(RunPointList& p) const
{
    const int n = int(p.size());
    if (n < 3)
        return 0;
    auto length = [&](int i) { return Distance(PlaneOf(p[i]), PlaneOf(p[i + 1])); };
    int marked = 0;
    for (int k = 2; k < n - 3; k += 2) {
        const double s1 = length(k - 2), s2 = length(k), s3 = length(k + 2);
        if (s1 < kShortCandidate && s2 < kShortCandidate && s3 < kShortCandidate)
            continue;
        // A stroke that crosses the one two before it is marked whatever its length.
        const bool crossing
            = tools::SegmentsIntersect(PlaneOf(p[k - 2]), PlaneOf(p[k - 1]), PlaneOf(p[k]), PlaneOf(p[k + 1]));
        const bool shorterThanBoth = !tools::LengthsAlike(s2, s1, kSimilarFactor) && s2 < s1
            && !tools::LengthsAlike(s2, s3, kSimilarFactor) && s2 < s3;
        if (crossing || shorterThanBoth) {
            p[k].mark |= kShortStitchMark;
            p[k + 1].mark |= kShortStitchMark;
            ++marked;
        }
    }
    // One or two hits are taken back below, on all points, including short-stitch bits set before
    // the call; other mark bits survive.
    if (marked >= kFewestShortPairs)
        return 1;
    for (RunPoint& point : p)
        point.mark &= std::uint8_t(~kShortStitchMark);
    return 0;
}

// Treats the chain as closed and tests the joint at point 0. If both ends coincide the spacing
// ratio is 0, so they are always marked.
void StitchAnalyser::MarkChainEnds(AnalysedBlock& block) const
{
    if (!block.geometry || block.geometry->points.size() < 2)
        return;
    PointList& q = block.geometry->points;
    const std::size_t last = q.size() - 1;
    if (Cornered(PlaneOf(q[last]), PlaneOf(q[0]), PlaneOf(q[1]))) {
        q[0].flag |= kCornerMark;
        q[last].flag |= kCornerMark;
    }
}

void StitchAnalyser::MarkColumnCorners(AnalysedBlock& block) const
{
    if (!block.geometry)
        return;
    std::vector<Rung>& rungs = block.geometry->rungs;
    // With one or two rungs there is no inner rung to test, so all are corners. Longer columns get
    // no marks here on their end rungs.
    if (rungs.size() < 3) {
        for (Rung& rung : rungs) {
            rung.leftMark |= kCornerMark;
            rung.rightMark |= kCornerMark;
        }
        return;
    }
    auto left = [](const Rung& r) { return tools::PlanePoint{r.leftX, r.leftY}; };
    auto right = [](const Rung& r) { return tools::PlanePoint{r.rightX, r.rightY}; };
    for (std::size_t i = 1; i + 1 < rungs.size(); ++i) {
        // The sides are judged separately, so a rung can be a corner on one side only.
        if (Cornered(left(rungs[i - 1]), left(rungs[i]), left(rungs[i + 1])))
            rungs[i].leftMark |= kCornerMark;
        if (Cornered(right(rungs[i - 1]), right(rungs[i]), right(rungs[i + 1])))
            rungs[i].rightMark |= kCornerMark;
    }
}

void StitchAnalyser::RemoveSpikes(Polygon& polygon) const
{
    polygon = WithoutSpikes(polygon, polygon.size(), spikeAngle, [](const IntPoint& p) { return PlaneOf(p); });
}

void StitchAnalyser::RemoveSpikePoints(RunPointList& points) const
{
    points = WithoutSpikes(points, points.size(), spikeAngle, [](const RunPoint& p) { return PlaneOf(p); });
}

void StitchAnalyser::RemoveSpikeStitchPoints(PointList& points, int n) const
{
    // A negative n counts as 0 and one beyond the list as its size. Points from n on are dropped:
    // ten points with n = 6 keep at most the first six and the repeated last.
    const std::size_t count = std::min(points.size(), std::size_t(std::max(n, 0)));
    points = WithoutSpikes(points, count, spikeAngle, [](const StitchPoint& p) { return PlaneOf(p); });
}

int StitchAnalyser::FindIndex(const std::vector<int>& values, int count, int value, int& index)
{
    // A miss also leaves 0 here, so only the return value tells it from a match at position 0.
    index = 0;
    for (int i = 0; i < count && std::size_t(i) < values.size(); ++i)
        if (values[std::size_t(i)] == value) {
            index = i;
            return 1;
        }
    return 0;
}

} // namespace corvantia::kestrol
