#pragma once

namespace corvantia {

/// A position or normal in space, as the 3-D stitch view takes them.
struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

} // namespace corvantia
