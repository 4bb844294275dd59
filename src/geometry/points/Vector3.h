#pragma once

#include <cmath>

namespace corvantia {

/// A position or normal in space, as the 3-D stitch view takes them.
struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    /// Scales the vector to length 1; a zero vector stays as it is.
    void Normalize()
    {
        const double length = std::sqrt(x * x + y * y + z * z);
        if (length > 0.0) {
            x /= length;
            y /= length;
            z /= length;
        }
    }

    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

} // namespace corvantia
