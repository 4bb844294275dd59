#pragma once

#include <vector>

namespace corvantia {

class CNeedlePattern;

/// The repeats of an object along the needle bar of a schiffli machine: one copy under every needle
/// that the pattern uses, the needles 270.06 design units apart (4/4 of a French inch).
class CNeedleRepeat {
public:
    static constexpr double NeedleGauge = 270.06;

    /// Takes the used positions of the pattern, relative to the first; none makes the single position 0.
    void Build(const CNeedlePattern* pattern);

    /// The range of repeat indexes that can reach into the view, given both x ranges in design units;
    /// false when there is nothing to repeat.
    bool VisibleRange(bool repeating, double viewLeft, double viewRight, double objectLeft, double objectRight,
        int& first, int& last) const;

    /// Whether repeat index i is drawn; `next` receives the index to try after it.
    bool Draws(int index, int& next) const;

    static double Offset(int index) { return index * NeedleGauge; }
    int GetPositionCount() const { return m_nPositions; }
    int GetFirstUsedPosition() const { return m_nFirstUsed; }

private:
    int m_nPositions = 0;
    int m_nFirstUsed = 0;
    std::vector<int> m_relative;
};

} // namespace corvantia
