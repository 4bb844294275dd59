#pragma once

#include <cstdint>

namespace corvantia {

/// A point with whole-number coordinates, as pixels and older file fields hold them.
struct IntPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

/// The common point and 2-D vector of design coordinates (0.1 mm, y up).
/// A plain value: comparison is exact, with no tolerance.
class CPoint2D {
public:
    double x = 0.0;
    double y = 0.0;

    constexpr CPoint2D() = default;
    constexpr CPoint2D(double px, double py) : x(px), y(py) { }
    /// Unpacks a 32-bit word: x from the low 16 bits, y from the high 16 bits, both unsigned.
    constexpr explicit CPoint2D(std::uint32_t packed)
        : x(static_cast<double>(packed & 0xFFFFu)), y(static_cast<double>(packed >> 16))
    {
    }

    constexpr CPoint2D operator+(const CPoint2D& other) const { return {x + other.x, y + other.y}; }
    constexpr CPoint2D operator-(const CPoint2D& other) const { return {x - other.x, y - other.y}; }
    constexpr CPoint2D operator-() const { return {-x, -y}; }
    constexpr CPoint2D Scale(double factor) const { return {x * factor, y * factor}; }

    /// Adds the other point in place and answers the result.
    CPoint2D Offset(const CPoint2D& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }

    constexpr bool operator==(const CPoint2D& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const CPoint2D& other) const { return !(*this == other); }

    double Distance(const CPoint2D& other) const;
    /// A copy turned about the origin by the angle in radians (counter-clockwise with y up).
    CPoint2D Rotate(double angle) const;
    /// Whole-unit point, each coordinate rounded as floor(v + 0.5).
    IntPoint GetPoint() const;
};

constexpr CPoint2D operator*(double factor, const CPoint2D& p)
{
    return p.Scale(factor);
}
constexpr CPoint2D operator*(const CPoint2D& p, double factor)
{
    return p.Scale(factor);
}

/// Two doubles used for direction arithmetic in place: rotations, projections and angles.
struct Vector2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vector2() = default;
    constexpr Vector2(double vx, double vy) : x(vx), y(vy) { }
    constexpr explicit Vector2(const CPoint2D& p) : x(p.x), y(p.y) { }
    constexpr CPoint2D ToPoint() const { return {x, y}; }

    /// Turns this vector about the origin by the angle in radians.
    void Rotate(double angle);
    Vector2 RotatedCopy(double angle) const;
    /// Unsigned angle to the other vector, 0 to pi; the cosine is clamped so parallel vectors give exactly 0 or pi.
    double AngleTo(const Vector2& other) const;
    /// AngleTo in degrees, converted with the program's nine-decimal value of pi.
    double AngleDegrees(Vector2 other) const;
    /// Projection of this vector onto another; the zero vector when `onto` is zero.
    Vector2 ProjectVector(const Vector2& onto) const;
};

} // namespace corvantia
