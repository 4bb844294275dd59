/*
 * Decides which rungs of a curved column are shortened and by how much. Prepare compares the two
 * side lengths and turns shortening on or off, Advance then answers for each rung, and ShortenRung
 * computes the end point for those it picks.
 */
#include "generator/columns/ShortStitcher.h"

#include <algorithm>
#include <array>

namespace corvantia {

namespace {

/// Above this ratio of the shorter to the longer side, every rung is full.
constexpr double kFullRungRatio = 0.667;
constexpr std::size_t kCycleLength = 8;
constexpr std::array<double, kCycleLength> kColumnFractions{0.7, 0.9, 0.75, 0.85, 0.65, 0.8, 0.65, 0.85};
constexpr std::array<double, kCycleLength> kFillColumnFractions{0.87, 0.95, 0.89, 0.93, 0.85, 0.91, 0.85, 0.93};

} // namespace

CShortStitcher::CShortStitcher(bool fillColumn, double shortStitchFactor, double minimumWidth)
    : m_fillColumn(fillColumn), m_minimumWidth(minimumWidth), m_factor(shortStitchFactor)
{
}

void CShortStitcher::Prepare(double lengthA, double lengthB)
{
    m_secondSideLonger = lengthB > lengthA;
    const double longer = std::max(lengthA, lengthB);
    const double shorter = std::min(lengthA, lengthB);
    m_ratio = longer == 0.0 ? 1.0 : shorter / longer;
    // The negated test also makes rungs full when the ratio is not a number. The accumulator is
    // cleared only on switching on, so the rhythm continues across repeated calls.
    if (!(m_ratio <= kFullRungRatio)) {
        m_active = false;
    } else if (!m_active) {
        m_accumulator = 0.0;
        m_active = true;
    }
}

bool CShortStitcher::Advance()
{
    m_accumulator += m_ratio;
    // At ratio 0.5 the limit is just under 0.75: 0.5 is short, 1.0 is full, so rungs alternate. At
    // 0.25 three short rungs precede each full one.
    if (m_accumulator < 0.99999 - m_ratio / 2.0)
        return true;
    m_accumulator = 0.0;
    return false;
}

CPoint2D CShortStitcher::ShortenRung(
    const CPoint2D& a, const CPoint2D& b, const CPoint2D& previousA, const CPoint2D& previousB, bool midpointStart)
{
    const double c = (m_fillColumn ? kFillColumnFractions : kColumnFractions)[static_cast<std::size_t>(m_cycle)];
    m_cycle = (m_cycle + 1) % static_cast<int>(kCycleLength);
    // A factor of 1 keeps c; with c = 0.7, a factor of 0.5 gives 0.55 and a factor of 2 gives 1.
    double f = c + (m_factor - 1.0) * (1.0 - c);
    const double width = a.Distance(b);
    if (m_minimumWidth > 0.0 && width != 0.0) {
        // On a rung 10 wide with a minimum of 8, a fraction of 0.7 is raised to 0.8, never beyond
        // the full rung.
        const double least = m_minimumWidth / width;
        if (f < least)
            f = std::min(least, 1.0);
    }
    CPoint2D start = a;
    if (!(a == previousA && b == previousB))
        start = midpointStart ? (previousA + a) * 0.5 : a + (a - previousA) * 0.5;
    return start + f * (b - start);
}

} // namespace corvantia
