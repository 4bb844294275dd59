/*
 * Sews one cell as a plain, upright or star cross, from the point where the walk comes in to the
 * point where it goes out. The shape methods work in position codes, turn them into points about
 * the cell's centre and hand these to StitchTo, or to StitchLeg for a whole leg. With both codes
 * given, m_travel makes them only cross the cell between the two points instead of sewing the
 * shape. Codes that do not belong to the shape end the method early, with the rest of the cell
 * left unsewn.
 */
#include "generator/cross/CrossWalkGenerator.h"

#include "generator/params/CrossStitchParams.h"

#include <array>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kRingSize = 8;

bool IsCorner(int code)
{
    return code >= CellPoint::kUpperLeft && code <= CellPoint::kLowerRight;
}

bool IsMidpoint(int code)
{
    return code >= CellPoint::kLeft && code <= CellPoint::kBottom;
}

/// The other end of a diagonal: 0 and 3, 1 and 2.
int OppositeCorner(int code)
{
    return 3 - code;
}

/// The other end of a side pair: 4 and 5, 6 and 7.
int OppositeMidpoint(int code)
{
    return code ^ 1;
}

bool OnDiagonalOf(int corner, int other)
{
    return other == corner || other == OppositeCorner(corner);
}

bool InPairOf(int midpoint, int other)
{
    return other == midpoint || other == OppositeMidpoint(midpoint);
}

bool OnFirstDiagonal(int corner)
{
    return corner == CellPoint::kUpperLeft || corner == CellPoint::kLowerRight;
}

bool IsVertical(int midpoint)
{
    return midpoint == CellPoint::kTop || midpoint == CellPoint::kBottom;
}

/// Index on the star's ring of a corner code; -1 for any other code.
int RingIndexOf(int code)
{
    // The table must agree with the ring built in StitchStarCross: code 1 gives 6, the place of
    // the upper right corner there.
    constexpr std::array<int, 4> kIndex = {0, 6, 2, 4};
    return IsCorner(code) ? kIndex[code] : -1;
}

int Wrapped(int index)
{
    // In C++ the remainder keeps the sign, so -1 stays -1 until the ring size is added; the result
    // here is 7, a valid index.
    return ((index % kRingSize) + kRingSize) % kRingSize;
}

} // namespace

void CCrossWalkGenerator::StitchLeg(CPoint2D a, CPoint2D b)
{
    // Equal ends have no direction and a length of 0 to divide by, so they stay as they are.
    // Otherwise both ends move outwards along one unit vector: (0,0) to (3,4) with an overshoot of
    // 1 becomes (-0.6,-0.8) to (3.6,4.8).
    if (m_overshoot != 0 && a != b) {
        const CPoint2D delta = b - a;
        const CPoint2D unit = delta.Scale(1.0 / std::hypot(delta.x, delta.y));
        b = b + unit.Scale(m_overshoot);
        a = a - unit.Scale(m_overshoot);
    }
    const int times = m_travel ? 1 : m_repeat;
    // Each pass starts at a again, so a repeat of 2 sews a, b, a, b and still ends at b.
    for (int i = 0; i < times; ++i) {
        StitchTo(a);
        StitchTo(b);
    }
}

void CCrossWalkGenerator::StitchPlainCross(int entry, int exit, CPoint2D centre, bool leadIn)
{
    if (m_travel && entry == exit)
        return;
    const CPoint2D middle = CellCodePoint(-1, centre);
    if (leadIn)
        StitchTo(middle);
    if (!IsCorner(entry))
        return;
    if (!(leadIn && OnFirstDiagonal(entry)))
        StitchTo(CellCodePoint(entry, centre));
    if (!IsCorner(exit))
        return;
    if (m_travel) {
        if (!OnDiagonalOf(entry, exit))
            StitchTo(middle);
        StitchTo(CellCodePoint(exit, centre));
        return;
    }
    // The last leg has to end at the exit. When both corners share a diagonal, the other diagonal
    // is sewn first: entry 0 and exit 3 give 0, middle, 2 to 1, middle, 0 to 3. Otherwise the
    // entry's own diagonal goes first: entry 0 and exit 1 give 0 to 3, middle, 2 to 1.
    if (OnDiagonalOf(entry, exit)) {
        StitchTo(middle);
        if (OnFirstDiagonal(entry))
            StitchLeg(CellCodePoint(CellPoint::kLowerLeft, centre), CellCodePoint(CellPoint::kUpperRight, centre));
        else
            StitchLeg(CellCodePoint(CellPoint::kUpperLeft, centre), CellCodePoint(CellPoint::kLowerRight, centre));
    } else {
        StitchLeg(CellCodePoint(entry, centre), CellCodePoint(OppositeCorner(entry), centre));
    }
    StitchTo(middle);
    StitchLeg(CellCodePoint(OppositeCorner(exit), centre), CellCodePoint(exit, centre));
}

void CCrossWalkGenerator::StitchUprightCross(std::optional<int> entry, std::optional<int> exit, CPoint2D centre)
{
    if (m_travel && entry && exit && *entry == *exit)
        return;
    const CPoint2D middle = CellCodePoint(-1, centre);
    // Without an entry the exit is ignored and both legs are sewn in a fixed order, in travel mode
    // too.
    if (!entry) {
        StitchTo(middle);
        StitchLeg(CellCodePoint(CellPoint::kTop, centre), CellCodePoint(CellPoint::kBottom, centre));
        StitchTo(middle);
        StitchLeg(CellCodePoint(CellPoint::kLeft, centre), CellCodePoint(CellPoint::kRight, centre));
        return;
    }
    const int e = *entry;
    if (!IsMidpoint(e))
        return;
    StitchTo(CellCodePoint(e, centre));
    if (!exit || !IsMidpoint(*exit))
        return;
    const int x = *exit;
    if (m_travel) {
        if (!InPairOf(e, x))
            StitchTo(middle);
        StitchTo(CellCodePoint(x, centre));
        return;
    }
    if (InPairOf(e, x)) {
        StitchTo(middle);
        if (IsVertical(e))
            StitchLeg(CellCodePoint(CellPoint::kLeft, centre), CellCodePoint(CellPoint::kRight, centre));
        else
            StitchLeg(CellCodePoint(CellPoint::kTop, centre), CellCodePoint(CellPoint::kBottom, centre));
    } else {
        StitchLeg(CellCodePoint(e, centre), CellCodePoint(OppositeMidpoint(e), centre));
    }
    StitchTo(middle);
    StitchLeg(CellCodePoint(OppositeMidpoint(x), centre), CellCodePoint(x, centre));
}

void CCrossWalkGenerator::StitchStarCross(int entry, int exit, CPoint2D centre)
{
    if (m_travel && entry == exit)
        return;
    // Joining each point of this ring to the next draws the eight-point star.
    const std::array<CPoint2D, kRingSize> ring
        = {CellCodePoint(CellPoint::kUpperLeft, centre), CellCodePoint(CellPoint::kRight, centre),
            CellCodePoint(CellPoint::kLowerLeft, centre), CellCodePoint(CellPoint::kTop, centre),
            CellCodePoint(CellPoint::kLowerRight, centre), CellCodePoint(CellPoint::kLeft, centre),
            CellCodePoint(CellPoint::kUpperRight, centre), CellCodePoint(CellPoint::kBottom, centre)};
    const int from = RingIndexOf(entry);
    const int to = RingIndexOf(exit);
    if (from < 0 || to < 0)
        return;
    // Takes the shorter way round, forwards when both are equal. From place 0 to place 6 the
    // difference is 6, more than 4, so the walk goes back over 0 and 7; the star's eight legs then
    // start at 6, run on in the same direction and close at 6.
    const int step = Wrapped(to - from) > kRingSize / 2 ? -1 : 1;
    for (int i = from; i != to; i = Wrapped(i + step))
        StitchTo(ring[i]);
    if (m_travel) {
        StitchTo(ring[to]);
        return;
    }
    for (int k = 0; k < kRingSize; ++k)
        StitchLeg(ring[Wrapped(to + k * step)], ring[Wrapped(to + (k + 1) * step)]);
}

} // namespace corvantia
