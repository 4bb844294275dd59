#include "geometry/points/Point2D.h"
#include "geometry/points/TurnFactors.h"

#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace corvantia {

namespace {

/// The angle conversion keeps the nine-decimal pi that stored angles were computed with.
constexpr double kDegreesPi = 3.141592654;

/// How many units in the last place an angle may lie from a whole number of right angles and still count as one.
constexpr double kRightAngleUlps = 4.0;

/// The factors of a turn, worked out afresh.
TurnFactors ComputeTurnFactors(double angle)
{
    constexpr double kRightAngle = std::numbers::pi / 2.0;
    const double quarters = std::nearbyint(angle / kRightAngle);
    const double tolerance = kRightAngleUlps * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(angle));
    if (!std::isfinite(quarters) || std::abs(angle - quarters * kRightAngle) > tolerance)
        return {std::cos(angle), std::sin(angle)};
    static constexpr TurnFactors kQuarterTurns[] = {{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}};
    const auto quarter = static_cast<long long>(std::fmod(quarters, 4.0) + 4.0) % 4;
    return kQuarterTurns[quarter];
}

} // namespace

TurnFactors TurnFactorsOf(double angle)
{
    // Mapping a fill turns every point by the same angle, so the factors of the last angle are kept; the angle's
    // bits are compared, so that only the very same angle shares them.
    struct LastTurn {
        std::uint64_t angleBits = 0; // +0.0, whose turn changes nothing
        TurnFactors factors;
    };
    thread_local LastTurn last;
    const auto bits = std::bit_cast<std::uint64_t>(angle);
    if (bits != last.angleBits)
        last = {bits, ComputeTurnFactors(angle)};
    return last.factors;
}

double CPoint2D::Distance(const CPoint2D& other) const
{
    const double dx = x - other.x;
    const double dy = y - other.y;
    return std::sqrt(dx * dx + dy * dy);
}

CPoint2D CPoint2D::Rotate(double angle) const
{
    const auto [c, s] = TurnFactorsOf(angle);
    return {x * c - y * s, x * s + y * c};
}

IntPoint CPoint2D::GetPoint() const
{
    return {RoundToInt(x), RoundToInt(y)};
}

void Vector2::Rotate(double angle)
{
    *this = RotatedCopy(angle);
}

Vector2 Vector2::RotatedCopy(double angle) const
{
    const auto [c, s] = TurnFactorsOf(angle);
    return {x * c - y * s, x * s + y * c};
}

double Vector2::AngleTo(const Vector2& other) const
{
    const double lengths = std::sqrt(x * x + y * y) * std::sqrt(other.x * other.x + other.y * other.y);
    const double cosine = std::clamp((x * other.x + y * other.y) / lengths, -1.0, 1.0);
    return std::acos(cosine);
}

double Vector2::AngleDegrees(Vector2 other) const
{
    return AngleTo(other) * 180.0 / kDegreesPi;
}

Vector2 Vector2::ProjectVector(const Vector2& onto) const
{
    const double squared = onto.x * onto.x + onto.y * onto.y;
    if (squared == 0.0)
        return {};
    const double factor = (x * onto.x + y * onto.y) / squared;
    return {onto.x * factor, onto.y * factor};
}

} // namespace corvantia
