#pragma once

#include "interpreter/outline/DPoint.h"
#include "platform/serial/Object.h"

#include <array>
#include <vector>

namespace corvantia {
class Surface;
}

namespace corvantia::interpreter {

class COutlinePoints;
class COutlineProcessor;
class ColumnProcessor;
struct OIDrawParams;

/// A cut: two outline points that a critical point joins.
struct CDPointPair {
    CDPoint* first = nullptr;
    CDPoint* second = nullptr;

    friend bool operator==(const CDPointPair&, const CDPointPair&) = default;
};

/// A place where a shape is cut into pieces: a junction of three (or, merged, four) outline points that see each
/// other across the shape, or a corner with partner points across it. It offers a few arrangements of one or two
/// cuts between its points; the chosen one is applied as cut partners on the outline points. It only looks at
/// the points, which belong to the outline set.
class CCriticalPoint : public CObject {
public:
    /// Cut marks written into `m_nState`: a single cut, or either cut of a pair, plus the point's number.
    static constexpr int CUT_ID_SINGLE = 1000000;
    static constexpr int CUT_ID_DOUBLE = 2000000;

    CCriticalPoint() = default;
    /// A copy as assignment makes it: the corner flag and radius keep their defaults.
    CCriticalPoint(const CCriticalPoint& other);
    /// Copies the position, arrangement, points, cuts and the cached classification; the target keeps its radius,
    /// corner flag, owner, drag state and selection.
    CCriticalPoint& operator=(const CCriticalPoint& other);
    /// Moving, as an array grows or closes a gap, keeps everything.
    CCriticalPoint(CCriticalPoint&& other) noexcept;
    CCriticalPoint& operator=(CCriticalPoint&& other) noexcept;
    ~CCriticalPoint() override = default;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    void Set(double x, double y, double radius, CDPoint* p1, CDPoint* p2, CDPoint* p3);
    bool IsCoveredBy(const CCriticalPoint& other) const;
    /// The current arrangement's cuts; null ends where it has fewer.
    void GetCutEnds(CDPoint*& a1, CDPoint*& a2, CDPoint*& b1, CDPoint*& b2);
    void GetQuadCuts(CDPoint*& a1, CDPoint*& a2, CDPoint*& b1, CDPoint*& b2);
    int GetRegionIndex() const;
    void GetCutPartner(const CDPoint* point, CDPoint*& partner) const;
    bool CanMergeWith(const CCriticalPoint& other, CDPoint*& mine, CDPoint*& theirs) const;
    void NextArrangement();
    void ApplyCuts(int number, const std::vector<CCriticalPoint>* owner);
    void LinkCut(CDPoint* a, CDPoint* b, int id);
    void AddCutPair(CDPoint* a, CDPoint* b) { m_Cuts.push_back({a, b}); }

    /// Whether the current arrangement is acceptable among the others, trying the next ones in turn when
    /// `cycle` is set. With an outline set and an anchor (the point being dragged), the chords from the anchor
    /// must also stay inside the shape; `strict` refuses a chord to the anchor's own outline neighbour.
    bool FindValidArrangement(
        std::vector<CCriticalPoint>& all, int cycle, const COutlinePoints* outlines, int anchor, const void* strict);

    // Editing in the view.

    /// Draws the cut lines and their end markers through the caller's callbacks, in NOT-XOR.
    void DrawCuts(Surface* surface, const OIDrawParams& params);
    int ClearSelection(Surface* surface, const OIDrawParams& params);
    /// 0 no hit, 1 hit (test only), 3 a cut end re-cut the columns (command 5), or what the drag answers.
    int HitTestCuts(Surface* surface, const OIDrawParams& params, int x, int y, int testOnly,
        COutlineProcessor& processor, int command, ColumnProcessor* columns);
    /// Drags a cut end along the outline: 0 refused or cancelled, 3 moved, 4 released without moving.
    int DragEnd(Surface* surface, CDPoint* end, const OIDrawParams& params, COutlineProcessor& processor);
    /// The point of the group's outlines nearest a device point, with the edge it lies on as ring pointers.
    CDPoint SnapToOutline(const CDPoint& query, double deviceX, double deviceY, int group,
        const COutlineProcessor& processor, const OIDrawParams& params) const;
    /// Re-cuts the two columns that meet at the cut N-O at its end N; 1 when columns changed.
    int CutColumnsAtEnd(CDPoint* n, CDPoint* o, ColumnProcessor* processor);

    static bool SegmentsCross(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d);
    static bool IsInsideTriangle(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d);

    /// The arrangement's number, whatever its sign; a number no junction can have, which only a damaged file
    /// holds, counts as the largest that still leaves room to step on.
    int Arrangement() const
    {
        if (m_nArrangement < -kMostArrangements || m_nArrangement > kMostArrangements)
            return kMostArrangements;
        return m_nArrangement < 0 ? -m_nArrangement : m_nArrangement;
    }
    static constexpr int kMostArrangements = 1 << 20;

    CDPoint m_Point;
    int m_bFrozen = 0;
    std::array<int, 5> m_QuadOrder{};
    double m_dRadius = 0.0;
    std::vector<CDPoint*> m_Points;
    std::vector<CDPointPair> m_Cuts;
    int m_nArrangement = 0;
    int m_bCorner = 0;
    const std::vector<CCriticalPoint>* m_pOwner = nullptr;
    std::vector<CDPoint*> m_Selected;

private:
    void DrawEndMarker(Surface* surface, const CDPoint* end, const CDPoint& mapped, const OIDrawParams& params);
    int MoveEnd(CDPoint* end, double keptX, double keptY, double x, double y, const OIDrawParams& params,
        COutlineProcessor& processor);
    bool IsAcceptable(std::vector<CCriticalPoint>& all);
    bool PassesAnchorTest(const COutlinePoints& outlines, int anchor, const void* strict);
};

/// The crossing of two segments, strictly inside both, or parallel segments that share an end.
bool SegmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);

/// From O at the outline point N, the linked point that a column side turns to next and the point after it;
/// direction (-1 undecided, 0, 1) says which way, and comes back decided when the turn was confirmed.
void FindTurnNeighbour(const CDPoint* from, const CDPoint* at, int& direction, CDPoint*& next, CDPoint*& afterNext);

} // namespace corvantia::interpreter
