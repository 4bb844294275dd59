// Key points: the points of an outline, run or rail that an editable block keeps, with their corners marked.
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include <cmath>

namespace corvantia::kestrol {

namespace {

/// A kept point is a corner where the outline turns by more than 15 degrees (its angle below 165 degrees) ...
constexpr double kCornerAngle = 2.879793266166667;
/// ... or where the gap to the next point is less than half or more than twice the gap to the previous one.
constexpr double kSpacingRatioLow = 0.5;
constexpr double kSpacingRatioHigh = 2.0;

tools::IntPoint IntOf(const RunPoint& p)
{
    return {p.x, p.y};
}

tools::PlanePoint PlaneOf(const RunPoint& p)
{
    return {double(p.x), double(p.y)};
}

} // namespace

int StitchAnalyser::SelectKeyPoints(
    RunPointList& points, int n, std::vector<int>& indices, std::int32_t tolerance) const
{
    if (n <= 2 || std::size_t(n) > points.size())
        return 0;
    for (int i = 0; i < n; ++i)
        points[i].spare = std::uint16_t(i);
    RunPointList w;
    for (int i = 0; i < n; ++i)
        if ((points[i].mark & kShortStitchMark) == 0 || i == n - 1)
            w.push_back(points[i]);

    // Thinning rounds: drop every second point of a stretch that lies on the line through its neighbours.
    for (bool removed = true; removed && !w.empty();) {
        removed = false;
        std::vector<bool> drop(w.size(), false);
        const std::size_t size = w.size();
        for (std::size_t j = 1; j + 1 < size; ++j) {
            const double d = tools::PointLineDistance(IntOf(w[j]), IntOf(w[j - 1]), IntOf(w[j + 1]));
            if (d < tolerance) {
                drop[j] = true;
                removed = true;
                ++j;
            }
        }
        RunPointList kept;
        for (std::size_t j = 0; j < size; ++j)
            if (!drop[j])
                kept.push_back(w[j]);
        w = std::move(kept);
    }
    if (w.empty())
        return 0;

    indices.assign(w.size() + 1, 0);
    indices[0] = w[0].spare;
    int k = 1;
    for (std::size_t j = 1; j + 1 < w.size(); ++j) {
        if (std::fabs(tools::VertexAngle(PlaneOf(w[j - 1]), PlaneOf(w[j]), PlaneOf(w[j + 1]))) < kCornerAngle)
            points[w[j].spare].mark |= kCornerMark;
        indices[std::size_t(k++)] = w[j].spare;
    }
    for (int j = 1; j <= k - 2; ++j) {
        const double a = std::hypot(double(w[j].x) - w[j - 1].x, double(w[j].y) - w[j - 1].y);
        double b = std::hypot(double(w[j].x) - w[j + 1].x, double(w[j].y) - w[j + 1].y);
        if (b < tools::kCoincidence)
            b = 1.0;
        const double ratio = a / b;
        if (ratio < kSpacingRatioLow || ratio > kSpacingRatioHigh)
            points[w[j].spare].mark |= kCornerMark;
    }
    points[std::size_t(n - 1)].mark = w[std::size_t(k - 1)].mark;
    indices[std::size_t(k)] = n - 1;
    indices.resize(std::size_t(k + 1));
    return k + 1;
}

} // namespace corvantia::kestrol
