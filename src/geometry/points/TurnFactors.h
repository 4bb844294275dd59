#pragma once

namespace corvantia {

/// The cosine and sine of a turn by an angle in radians.
struct TurnFactors {
    double cos = 1.0;
    double sin = 0.0;
};

/// The factors of a turn by `angle`. An angle within a few units in the last place of a whole number of right
/// angles is taken as that number of right angles, whose factors are exactly 0 and 1: a straight side turned by
/// a right angle then stays exactly level or upright, as the sweep over outlines needs, instead of leaning by the
/// rounding of pi.
TurnFactors TurnFactorsOf(double angle);

} // namespace corvantia
