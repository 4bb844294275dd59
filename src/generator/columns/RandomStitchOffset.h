#pragma once

#include "geometry/points/Point2D.h"

#include <array>

namespace corvantia {

/// Random displacement of rung ends along the rung, so that the edges of a satin look hand-made.
class CRandomStitchOffset {
public:
    enum Kind { kNone = -1, kFirstPoint = 0, kSecondPoint = 1, kBothPoints = 2 };

    /// False for `kNone`, changing nothing.
    bool Init(int kind, double amount);
    /// A shuffled draw of the calling thread's 15-bit generator, in [0, 1).
    double NextRandom();
    /// Moves the ends of the rung p-q in place.
    void Apply(CPoint2D& p, CPoint2D& q);

private:
    static constexpr int kTableSize = 98;

    int m_kind = kBothPoints;
    double m_amount = 1.0;
    bool m_seeded = false;
    double m_current = 0.0;
    std::array<double, kTableSize> m_table{};
};

} // namespace corvantia
