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
/// The rings are given by their corners. Their points are those the triangulation takes, cleaned and snapped
/// (`PreparedRingSites`); of points at one position only the first, point by point, takes part, as in the
/// triangulation. A ring is cut into its points only once a link sought may end on it, or a ring cut later may
/// share its positions: the box round its corners bounds where its points can stand.
class CRingLinkSearch {
public:
    /// The corners of each ring, ring by ring.
    using RingCorners = std::vector<std::vector<CPoint2D>>;

    /// `groupOfRing` names the group of each ring; a negative group takes no part. The search reads the corners
    /// as it goes, and they must outlive it.
    CRingLinkSearch(const RingCorners& rings, const std::vector<int>& groupOfRing);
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
    struct Nearest;
    class Ring;
    struct Group;
    struct Candidate;

    void Push(const Candidate& candidate);
    Candidate Pop();
    void Measure(Candidate& candidate);

    /// The ring cut into its points, each distinct position once, as the ring gives them.
    const Ring& Cut(std::size_t ring);
    /// The ring with the points that take part, those at positions no ring before it holds.
    const Ring& Ready(std::size_t ring);
    bool HeldBefore(std::size_t ring, const CPoint2D& p);
    /// The group's point nearest to p, where it lies no farther than `limit`; else none.
    Nearest NearestWithin(const Group& group, const CPoint2D& p, double limit);
    /// A point of the group near the box, or null where the group has none.
    const Site* SiteNear(const Group& group, const Group& other);

    const RingCorners& m_corners;
    std::vector<Ring> m_rings;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::vector<char> m_reached;
    bool m_fewPoints = false;
    std::vector<Candidate> m_candidates; ///< a heap, nearest first
    std::vector<double> m_ringBounds; ///< room for the bounds of one group's rings on a point
};

} // namespace corvantia
