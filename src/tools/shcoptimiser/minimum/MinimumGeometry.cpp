/*
 * Converts between stitch vectors and whole degrees in integer arithmetic, treating angles as
 * linear within each 45 degree octant. AngleBetween rests on DirectionDegrees, while VectorFrom
 * goes the other way through a table of lines. Divisions drop the fraction, so a vector turned
 * into a direction and back need not come out the same.
 */
#include "tools/shcoptimiser/minimum/MinimumGeometry.h"

#include <array>
#include <cstdlib>

namespace corvantia::shcopt {

namespace {

constexpr int kOctant = 45;
constexpr int kFullTurn = 360;
constexpr int kHalfTurn = 180;

/// 315 times a cosine and sine, linear within each octant: (a + b * degrees, c + d * degrees).
struct OctantLine {
    int a, b, c, d;
};
constexpr std::array<OctantLine, 8> kOctantLines = {{{315, -2, 0, 5}, {450, -5, 135, 2}, {450, -5, 495, -2},
    {45, -2, 900, -5}, {-675, 2, 900, -5}, {-1350, 5, 225, -2}, {-1350, 5, -855, 2}, {-405, 2, -1800, 5}}};
/// The sums are 315 times the cosine and sine: 7 * 45.
constexpr int kLineScaleFactor = 7;

} // namespace

int DirectionDegrees(const StitchVector& v)
{
    const int x = v.x;
    const int y = v.y;
    // With both components zero the larger one, which is the divisor below, would be zero as well.
    if (x == 0 && y == 0)
        return 0;
    const int ax = std::abs(x);
    const int ay = std::abs(y);
    // The nearer axis of each quadrant and the octant's share measured from it.
    const auto share = [](int small, int large) { return kOctant * small / large; };
    int degrees;
    if (x > 0 && y >= 0)
        degrees = ay <= ax ? share(ay, ax) : 90 - share(ax, ay);
    else if (x <= 0 && y > 0)
        degrees = ax <= ay ? 90 + share(ax, ay) : 180 - share(ay, ax);
    else if (x < 0 && y <= 0)
        degrees = ay <= ax ? 180 + share(ay, ax) : 270 - share(ax, ay);
    else
        degrees = ax <= ay ? 270 + share(ax, ay) : 360 - share(ay, ax);
    // A shallow negative y can reach 360 here: (100, -1) has a share of 45 * 1 / 100 = 0, and the
    // remainder turns 360 into 0.
    return degrees % kFullTurn;
}

int AngleBetween(const StitchVector& a, const StitchVector& b)
{
    const int difference = std::abs(DirectionDegrees(a) - DirectionDegrees(b));
    // Takes the shorter way round: directions 350 and 10 differ by 340, which becomes 20.
    return difference >= kHalfTurn ? kFullTurn - difference : difference;
}

std::int16_t NormaliseDegrees(std::int16_t degrees)
{
    int value = degrees;
    while (value >= kFullTurn)
        value -= kFullTurn;
    while (value < 0)
        value += kFullTurn;
    return static_cast<std::int16_t>(value);
}

StitchVector VectorFrom(std::int16_t length, std::uint16_t degrees)
{
    int direction = degrees;
    while (direction >= kFullTurn)
        direction -= kFullTurn;
    const OctantLine& line = kOctantLines[static_cast<std::size_t>(direction / kOctant)];
    const auto component = [&](int base, int slope) {
        const auto sum = static_cast<std::int16_t>(base + slope * direction);
        const std::int32_t product = static_cast<std::int32_t>(length) * sum;
        // Length 100 at 30 degrees uses the first line: 315 - 60 = 255, 25500 / 7 = 3642 and 3642
        // / 45 = 80 for x, and in the same way 47 for y.
        return static_cast<std::int16_t>(product / kLineScaleFactor / kOctant);
    };
    return {component(line.a, line.b), component(line.c, line.d)};
}

} // namespace corvantia::shcopt
