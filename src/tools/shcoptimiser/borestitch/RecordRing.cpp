/*
 * Turns displacements into headings and differences of headings into signed turns.
 */
#include "tools/shcoptimiser/borestitch/RecordRing.h"

#include <cmath>
#include <numbers>

namespace corvantia::shcopt {

double DirectionOf(double dx, double dy)
{
    constexpr double pi = std::numbers::pi;
    if (dx == 0.0)
        return dy >= 0.0 ? pi / 2 : 3 * pi / 2;
    double direction = std::atan(dy / dx);
    // atan covers only the right half: (-1, -1) gives pi/4, and adding pi makes 5pi/4.
    if (dx < 0.0)
        direction += pi;
    else if (dy < 0.0)
        direction += 2 * pi;
    return direction;
}

double FoldTurn(double turn)
{
    constexpr double pi = std::numbers::pi;
    while (turn > pi)
        turn -= 2 * pi;
    // -pi itself becomes pi.
    while (turn <= -pi)
        turn += 2 * pi;
    return turn;
}

} // namespace corvantia::shcopt
