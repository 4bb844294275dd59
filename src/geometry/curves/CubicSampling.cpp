#include "geometry/curves/CubicSampling.h"

#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <numbers>

namespace corvantia {

const double kBezierBasis[16] = {
    -1.0, 3.0, -3.0, 1.0, //
    3.0, -6.0, 3.0, 0.0, //
    -3.0, 3.0, 0.0, 0.0, //
    1.0, 0.0, 0.0, 0.0, //
};

const double kCatmullRomBasis[16] = {
    -0.5, 1.5, -1.5, 0.5, //
    1.0, -2.5, 2.0, -0.5, //
    -0.5, 0.0, 0.5, 0.0, //
    0.0, 1.0, 0.0, 0.0, //
};

namespace {

constexpr double kGentleBend = 2.9670597283903604; // 170 degrees
constexpr double kSharpBend = 2.6179938779914944; // 150 degrees

/// The smallest angle the sampled polyline makes at an inner sample; pi for a straight one.
double SharpestBend(const std::vector<CPoint2D>& samples, int n)
{
    double sharpest = std::numbers::pi;
    for (int k = 1; k + 1 < n; ++k)
        sharpest
            = std::min(sharpest, Vector2(samples[k - 1] - samples[k]).AngleTo(Vector2(samples[k + 1] - samples[k])));
    return sharpest;
}

/// A piece longer than the limit needs more samples, as does one over a quarter of it where the curve bends
/// past 170 degrees and one over a sixteenth where it bends past 150. Every test grows with the longest piece, so
/// that decides alone except between a sixteenth and the whole limit, where the bend is measured.
bool NeedsMoreSamples(const std::vector<CPoint2D>& samples, int n, double maxSquared)
{
    double longest = 0.0;
    for (int k = 1; k < n; ++k)
        longest = std::max(longest, SquaredLength(samples[k] - samples[k - 1]));
    if (longest > maxSquared)
        return true;
    if (!(longest > maxSquared / 16.0))
        return false;
    const double sharpest = SharpestBend(samples, n);
    return (longest > maxSquared / 4.0 && sharpest < kGentleBend) || sharpest < kSharpBend;
}

} // namespace

std::vector<CPoint2D> SampleCubicSegment(
    const double X[4], const double Y[4], int& count, double maxSquared, const double basis[16])
{
    double cx[4] = {};
    double cy[4] = {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            cx[i] += X[j] * basis[i * 4 + j];
            cy[i] += Y[j] * basis[i * 4 + j];
        }
    }
    int n = std::max(1, count);
    std::vector<CPoint2D> samples;
    for (;;) {
        samples.assign(static_cast<std::size_t>(n) + 1, CPoint2D());
        for (int k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / n;
            samples[k] = {((cx[0] * t + cx[1]) * t + cx[2]) * t + cx[3], ((cy[0] * t + cy[1]) * t + cy[2]) * t + cy[3]};
        }
        if (n >= kMaxCubicSamples || !NeedsMoreSamples(samples, n, maxSquared))
            break;
        n *= 2;
    }
    count = n;
    return samples;
}

} // namespace corvantia
