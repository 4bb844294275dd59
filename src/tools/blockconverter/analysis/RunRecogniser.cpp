// Runs: stretches of plain stitches that go on in roughly one direction with stitches of similar length.
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include "tools/blockconverter/records/Rounding.h"

#include <cmath>

namespace corvantia::kestrol {

namespace {

/// A stitch longer than this ends a run.
constexpr double kLongestRunStitch = 300.0;
/// Neighbouring stitches of a run differ in length by at most this factor.
constexpr double kRunLengthFactor = 4.0;
/// A run ends where it turns by more than 60 degrees (the angle at a stitch below 120 degrees).
constexpr double kRunTurn = 2.0943951026666667;
/// A run has at least six stitches.
constexpr int kShortestRunSpan = 4;

tools::PlanePoint PlaneOf(const StitchPoint& s)
{
    return {s.x, s.y};
}

} // namespace

int StitchAnalyser::FindRun(int start, int& end, RunPointList& points) const
{
    const int n = int(stitches.size());
    const PointList& s = stitches;
    points.clear();
    end = start;
    for (int i = start; i < n - 2; ++i) {
        const StitchPoint &a = s[i], &b = s[i + 1], &c = s[i + 2];
        if (!IsPlainStitch(a)) {
            end = i > 0 ? i - 1 : i;
            break;
        }
        if (!IsPlainStitch(b)) {
            end = i;
            break;
        }
        if (!IsPlainStitch(c)) {
            end = i + 1;
            break;
        }
        const double l1 = StitchDistance(a, b), l2 = StitchDistance(b, c);
        const double turn = std::fabs(tools::VertexAngle(PlaneOf(a), PlaneOf(b), PlaneOf(c)));
        if (l1 > kLongestRunStitch) {
            end = i;
            break;
        }
        if (l2 > kLongestRunStitch || !tools::LengthsAlike(l1, l2, kRunLengthFactor) || turn < kRunTurn) {
            end = i + 1;
            break;
        }
        if (i >= n - 3) {
            end = i + 2;
            break;
        }
    }
    if (end - start <= kShortestRunSpan)
        return 0;
    for (int i = start; i <= end; ++i) {
        RunPoint point;
        point.x = RoundToShort(s[i].x);
        point.y = RoundToShort(s[i].y);
        if (!points.empty()) {
            const RunPoint& previous = points.back();
            if (std::hypot(double(point.x) - previous.x, double(point.y) - previous.y) > kLongestRunStitch) {
                end = i - 1;
                break;
            }
        }
        points.push_back(point);
    }
    return 1;
}

int StitchAnalyser::BuildRunBlock(const RunPointList& points, int count)
{
    if (count < 2 || std::size_t(count) > points.size())
        return 0;
    auto block = std::make_unique<AnalysedBlock>();
    block->SetKind(AnalysedBlock::kRun);
    BlockGeometry& g = *block->geometry;
    for (int i = 0; i < count; ++i)
        g.points.push_back({float(points[i].x), float(points[i].y), points[i].mark, 0});
    g.contourSizes.push_back(count);
    if (points.size() > 2 && !block->Validate())
        return 0;
    g.entryPoint = {g.points.front().x, g.points.front().y};
    g.exitPoint = {g.points.back().x, g.points.back().y};
    block->params->SetLength(spacing);
    block->params->SetStitchKind(StitchParams::kRunOrColumn);
    AppendEntry(std::move(block));
    return 1;
}

} // namespace corvantia::kestrol
