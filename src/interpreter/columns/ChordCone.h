#pragma once

#include "interpreter/outline/DPoint.h"

#include <utility>
#include <vector>

namespace corvantia::interpreter {

/// The directions from an origin along which a chord keeps within given distances of the points taken so far, each
/// distance cut by a share to spare for rounding. A chord that points inside the cone (and, measured as a segment,
/// reaches at least as far as the farthest point taken) keeps within every distance, so a straightness test need not
/// measure the points one by one; a chord the cone does not vouch for still has to be measured.
class ChordCone {
public:
    /// How the test being spared measures a point's distance: to the chord as a segment, its foot held on it, or
    /// to the chord's line, through the difference of squares that loses precision far from the origin.
    enum class Measure { kSegment, kLine };

    explicit ChordCone(const CDPoint& origin, Measure measure = Measure::kSegment);

    /// Narrows the cone to the chords that pass within `distance` of p; `id` names p to `Vouches`.
    void Take(const CDPoint& p, double distance, int id = -1);
    /// Whether every chord from the origin to `end` keeps within the distances taken, as the cone can prove. Given
    /// `beyond`, a segment that points inside the cone but falls short of some points is vouched for all the others,
    /// and `beyond` lists the points it falls short of, which still have to be measured.
    bool Vouches(const CDPoint& end, std::vector<int>* beyond = nullptr) const;

private:
    bool Bounded(const CDPoint& p) const;

    double m_x;
    double m_y;
    Measure m_measure;
    /// The coordinates the cone vouches within, and what each distance keeps to spare for rounding at them.
    double m_largest;
    double m_keptShare;
    double m_spare;
    bool m_usable;
    /// Whether a point stands far enough from the origin to bound the directions; their angles are kept relative
    /// to the first such point's, so that the cone never straddles the turn of the angle.
    bool m_aimed = false;
    double m_reference = 0.0;
    double m_low = 0.0;
    double m_high = 0.0;
    /// The points that bound the directions with their distances from the origin, as a heap with the farthest on
    /// top, so that those farther than a chord reaches are found without looking at the others.
    std::vector<std::pair<double, int>> m_reaches;
    /// The heap entries still to look at while the points beyond a chord are gathered.
    mutable std::vector<std::size_t> m_open;
};

} // namespace corvantia::interpreter
