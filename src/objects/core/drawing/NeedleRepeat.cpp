/*
 * Turns a needle pattern into repeat indexes that a caller can step through. Build stores the used
 * positions relative to the first and has to run before the queries reflect a pattern.
 * VisibleRange then bounds the indexes for a view, and Draws decides on one index and names the
 * next to try.
 */
#include "objects/core/drawing/NeedleRepeat.h"

#include "colors/NeedlePattern.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

void CNeedleRepeat::Build(const CNeedlePattern* pattern)
{
    m_relative.clear();
    m_nFirstUsed = 0;
    m_nPositions = pattern ? pattern->GetLength() : 0;
    std::vector<int> used;
    for (int position = 0; position < m_nPositions; ++position)
        if (pattern->IsNeedleSet(position))
            used.push_back(position);
    if (used.empty()) {
        m_relative = {0};
        return;
    }
    m_nFirstUsed = used.front();
    // The offsets ascend from 0, as the binary search in Draws requires.
    for (int position : used)
        m_relative.push_back(position - m_nFirstUsed);
}

bool CNeedleRepeat::VisibleRange(bool repeating, double viewLeft, double viewRight, double objectLeft,
    double objectRight, int& first, int& last) const
{
    if (!repeating || m_nPositions <= 0)
        return false;
    // For a view of 0 to 1000 and an object of 0 to 100, first is -2 and last is 5, one index
    // wider at each end than the rounded quotients.
    first = static_cast<int>(std::floor((objectRight - viewLeft) / -NeedleGauge)) - 1;
    last = static_cast<int>(std::ceil((viewRight - objectLeft) / NeedleGauge)) + 1;
    if (m_relative.size() == 1) {
        // A single used needle repeats once per pattern: start on a whole pattern.
        const int remainder = ((first % m_nPositions) + m_nPositions) % m_nPositions;
        const int shift = remainder == 0 ? 0 : m_nPositions - remainder;
        first += shift;
        last += shift;
    }
    return true;
}

bool CNeedleRepeat::Draws(int index, int& next) const
{
    if (m_nPositions <= 0) {
        next = index + 1;
        return index == 0;
    }
    const int r = ((index % m_nPositions) + m_nPositions) % m_nPositions;
    const int base = index - r;
    const auto at = std::lower_bound(m_relative.begin(), m_relative.end(), r);
    const bool hit = at != m_relative.end() && *at == r;
    const auto following = hit ? at + 1 : at;
    // With 4 positions and offsets 0 and 2, index 5 misses and leads to 6; index 6 hits and leads
    // to 8, the next pattern's start.
    next = following == m_relative.end() ? base + m_nPositions : base + *following;
    return hit;
}

} // namespace corvantia
