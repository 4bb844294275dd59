#pragma once

#include "geometry/points/Point2D.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace corvantia {

/// The shortest open link between groups of rings, found without triangulating the rings.
///
/// The rings are cut into groups; a group is reached or not, and a link is open when it runs from a point of a
/// group not yet reached to a point of a reached one. The shortest open link over the points' Delaunay links is
/// the shortest over all pairs of such points: no other point lies in or on the circle over the nearest pair of
/// two kinds of points, else one of them would lie nearer a point of the other kind. So the nearest pair is found
/// between the groups directly, nearest groups first. Of equal links the triangulation's search takes the one met
/// first point by point, and of those from one point the one its triangulation happened to list first; where that
/// choice arises the search answers that the triangulation must decide.
///
/// The rings' points are given as the triangulation takes them, cleaned and snapped (`PreparedRingSites`); of
/// points at one position only the first, point by point, takes part, as in the triangulation.
class CRingLinkSearch {
public:
    /// The points of each ring, ring by ring.
    using RingSites = std::vector<std::vector<CPoint2D>>;

    /// `groupOfRing` names the group of each ring; a negative group takes no part.
    CRingLinkSearch(const RingSites& rings, const std::vector<int>& groupOfRing);
    ~CRingLinkSearch();
    CRingLinkSearch(const CRingLinkSearch&) = delete;
    CRingLinkSearch& operator=(const CRingLinkSearch&) = delete;

    /// Whether the set has too few distinct points for the triangulation to link any; the search then answers
    /// nothing that the triangulation would.
    bool TooFewPoints() const;

    /// Marks the group as reached, from now on until the search ends.
    void Reach(int group);
    bool IsReached(int group) const;

    enum class Outcome { kFound, kNone, kUndecided };
    struct Link {
        int fromRing = -1; ///< of a group not reached
        CPoint2D from;
        int toRing = -1; ///< of a reached group
        CPoint2D to;
    };
    /// The shortest open link; kNone where there is no open link, kUndecided where equal links from one point
    /// leave the choice to the triangulation.
    Outcome Shortest(Link& link);

private:
    struct Site;
    class Group;
    struct Candidate;

    void Push(const Candidate& candidate);
    Candidate Pop();
    void Measure(Candidate& candidate) const;

    std::vector<std::unique_ptr<Group>> m_groups;
    std::vector<char> m_reached;
    bool m_fewPoints = false;
    std::vector<Candidate> m_candidates; ///< a heap, nearest first
};

} // namespace corvantia
