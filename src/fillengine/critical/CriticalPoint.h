#pragma once

#include <vector>

namespace corvantia {

class CDPoint;
class COutlinePoints;

/// A place where outlines come close or turn sharply: two to four outline points between which one or two
/// splice lines, its connections, may be drawn. Its option chooses which; the engine keeps the records in an
/// array, tests their options against each other and turns the accepted ones into connections.
class CCriticalPoint {
public:
    /// Splice labels written into the connected points: plus the record's position plus 1.
    static constexpr int kSingleSplitLabel = 1000000;
    static constexpr int kDoubleSplitLabel = 2000000;

    struct ConnectionsStruct {
        CDPoint* start = nullptr;
        CDPoint* end = nullptr;
    };

    CCriticalPoint() = default;
    CCriticalPoint(const CCriticalPoint& other) = default;
    /// Copies the points and option; connections only over the target's own length, which stays.
    CCriticalPoint& operator=(const CCriticalPoint& other);

    std::vector<ConnectionsStruct> connections;
    int isCorner = 0; ///< points[0] is a sharp corner and the others its candidate partners
    int pointCount = 0;
    CDPoint* points[4] = {nullptr, nullptr, nullptr, nullptr};
    int option = 0;
};

using CriticalPoints = std::vector<CCriticalPoint>;

/// 1 when every point of a is among b's points (so 1 when a has none).
int HasSamePoints(const CCriticalPoint& a, const CCriticalPoint& b);
/// The ends of the connections of the current option; absent ends are null. May normalise a four-point option.
void GetConnectionEnds(CCriticalPoint& cp, CDPoint*& start1, CDPoint*& end1, CDPoint*& start2, CDPoint*& end2);
void GetQuadConnectionEnds(CCriticalPoint& cp, CDPoint*& start1, CDPoint*& end1, CDPoint*& start2, CDPoint*& end2);
/// 1 when cp's current option is acceptable against the other records (and, with a region and k >= 0, against
/// the outlines for the trial point k). With cycle set, a rejected option moves on until one is accepted or all
/// were tried.
int TestConnections(CCriticalPoint& cp, CriticalPoints& all, int cycle, const COutlinePoints* region, int k);
/// Moves the option on to the next one a trial would take; four-point records skip their placeholder options,
/// the others wrap round to 0.
void AdvanceOption(CCriticalPoint& cp);
/// 1 when two triangles share exactly one side and the quadrilateral of their four points is convex; restA and
/// restB receive each one's third point.
int FindSharedEdge(const CCriticalPoint& a, const CCriticalPoint& b, CDPoint*& restA, CDPoint*& restB);
/// Replaces the connections by those of the current option; label is the record's position plus 1.
void BuildConnections(CCriticalPoint& cp, int label);
void AddConnection(CCriticalPoint& cp, int label, CDPoint* p, CDPoint* q);

} // namespace corvantia
