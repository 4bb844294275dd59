#pragma once

#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/interface/InterpreterSlots.h"
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/processor/ComplexFillInterpreter.h"
#include "interpreter/processor/CriticalPoint.h"
#include "platform/serial/Object.h"

#include <cstdint>
#include <vector>

namespace corvantia::interpreter {

struct OITraceParams;
struct OITrueTypeParams;

/// What the processor knows of one group of linked outlines (stored as six raw ints).
struct OIGroupState {
    /// `nStitchType` values.
    static constexpr std::int32_t kSatin = 0;
    static constexpr std::int32_t kComplexFill = 1;
    static constexpr std::int32_t kWalk = 2;
    static constexpr std::int32_t kBeanWalk = 3;

    std::int32_t nStitchType = kSatin;
    std::int32_t bBuilt = 0;
    std::int32_t bExcluded = 0;
    std::int32_t bAnalysed = 0;
    std::int32_t bSelected = 1;
    /// Set when the outline could not be triangulated: the group stays complex fill.
    std::int32_t bTypeLocked = 0;
};

/// Where stitching of a group starts and ends, and its widest span.
struct OIGroupEnds {
    std::int32_t nOrder = 0;
    CDPoint ptEntry;
    CDPoint ptExit;
    /// The midpoint of the widest span.
    CDPoint ptLabel;
    double dMaxWidth = 0.0;
};

/// The analysis of one closed outline set: it finds where the shape branches, cuts it there into columns and
/// complex fills, chooses a stitch type for every group of linked outlines and writes the result as control
/// points. Three owners embed one: a glyph, a colour of a traced picture and a complex satin. Everything is in
/// outline units (points, y up); the outline set owns the points that every other member looks at, the points the
/// processor inserted into its rings among them.
class COutlineProcessor : public CObject, public ColumnProcessor, public OutlineAnalysis {
public:
    /// `m_nSourceKind` values.
    static constexpr int kGlyphSource = 1;
    static constexpr int kPictureSource = 2;
    static constexpr int kComplexSatinSource = 3;

    /// `FindJunctions` modes below the stitch types.
    static constexpr int kChooseTypes = -1;
    static constexpr int kKeepTypes = -2;

    COutlineProcessor();
    ~COutlineProcessor() override;
    COutlineProcessor(const COutlineProcessor&) = delete;
    COutlineProcessor& operator=(const COutlineProcessor&) = delete;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// The layout follows the interpreter's archive version in force: group ends up to 4, fills and scale from 2.
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    // Filling the outline set.

    CDPoint* AddOutlinePoint(int outline, const CDPoint& point, int value);
    int AddSourcePoint(int outline, const CDPoint& point);

    // Junctions.

    /// Triangulates (on a first analysis), sets up the group records and stitch types and finds the junctions of
    /// every group not yet analysed. 0 when there is no group, the set could not be triangulated or an outline
    /// has no group.
    int FindJunctions(int mode, int analysedBefore, const OITrueTypeParams* params);
    /// Picks the cut arrangement of a three-way junction, or removes it when none is valid.
    void ChooseArrangement(int index);
    /// Whether both points are cut ends of one junction.
    static bool IsSameJunction(const CDPoint* a, const CDPoint* b);
    /// Whether a group with this many junctions and this widest link (outline units) is sewn as a complex fill
    /// when stitch types are chosen automatically.
    static bool IsCrowdedGroup(int junctions, double widest, double scale);
    /// Whether junction i stays valid with its end `from` moved to `to`; the junction is left as it was.
    int CanMoveJunctionEnd(int index, CDPoint* from, CDPoint* to, int cycle);

    // Building columns and fills.

    /// Cuts every unbuilt group along its junctions into columns, builds the complex fills, bridges holes, merges
    /// columns at four-way junctions and joins neighbours at their shared cuts; marks every group built. With
    /// `rebuild` the stitch types stay as they are.
    void BuildColumns(int rebuild, const OITraceParams* trace, int markMode, const OITrueTypeParams* params);
    /// Builds the fill of group g (any stitch type), or with -1 of every unbuilt complex-fill group.
    void BuildComplexFills(int group, int markMode);
    /// A closed cycle of cut ends from x through unused cut sides, no longer than the limit in `id`.
    bool FindCellCycle(std::vector<CDPoint*>& path, CDPoint* x, int id, int depth, int& deepest);
    void SplitFourWayJunctions();
    void MergeColumnsAtJunction(int a, int b, CDPoint* p1, CDPoint* p2, CDPoint* q1, CDPoint* q2);
    void FindJunctionSide(CDPoint* corner, const CDPoint* opposite, const CDPoint* far, CDPoint*& copy,
        CDPoint*& nextCopy, int& column, int& otherColumn);
    void JoinColumns(const OITrueTypeParams* params, int column) override;
    const COutlinePoints* Outlines() const override { return &m_Outline; }
    std::vector<CColumnInterpreter>& Columns() override { return m_Columns; }

    // Output.

    /// Appends everything built, in stitching order, as control points in design units behind tail, starting
    /// near `entry` and ending near `exit` (outline units); answers the new tail.
    OIOutputStruct* BuildControlPoints(OIOutputStruct* tail, int xOffset, int yOffset, const CDPoint& entry,
        const CDPoint& exit, double scale, int curveOption);
    /// A way through the columns' links from r to the target (-1 marks every reachable column, -2 takes any
    /// end), setting the entries on the way.
    bool FindColumnPath(int r, int target, std::vector<int>& path, int depth);

    // Stitches, direction lines, drawing and hit testing.

    COutlinePoints& Outlines() override { return m_Outline; }
    void GenerateColumnStitches() override;
    void ClearColumnStitches() override;
    /// A straight stroke goes to every column as a direction line; a polyline re-cuts the junctions it crosses.
    /// Points in design units; non-zero when something changed.
    int ApplyDirectionLine(const CPoint2D& from, const CPoint2D& to, const std::vector<CPoint2D>* polyline) override;
    void Draw(Surface* surface, const OIDrawParams& params) override;
    int HitTest(Surface* surface, const OIDrawParams& params, const IntPoint& point, int testOnly, int command,
        double tolerance) override;

    // Undoing what was built.

    /// Undoes the link changes, columns, fills and marks of group g (-1: every group).
    void ResetGroup(int group);
    void ResetUnbuiltGroups(int all);

    // Points on the outline.

    /// The outline point to cut at near q on the edge ending at n: n, its previous point or a new point.
    CDPoint* InsertOutlinePoint(CDPoint* n, const CDPoint& q);
    /// Takes a point the processor inserted out of its ring again (fixing `neighbour`'s ring pointer that named
    /// it); 0 for any other point, which stays.
    int RemoveOutlinePoint(CDPoint* point, int deletePoint, CDPoint* neighbour);

    /// The points of every piece, columns first, then complex fills (their outer contours).
    std::vector<const std::vector<CDPoint*>*> Pieces() const;

    int GroupCount() const { return static_cast<int>(m_GroupStates.size()); }
    bool IsGroupUsable(int group) const;

    int m_nSourceKind = 0;
    COutlinePoints m_Outline;
    std::vector<CCriticalPoint> m_Junctions;
    std::vector<CColumnInterpreter> m_Columns;
    std::vector<CComplexFillInterpreter> m_ComplexFills;
    std::vector<CDPoint*> m_InsertedPoints;
    std::vector<OIGroupEnds> m_GroupEnds;
    int m_bJunctionsOnly = 0;
    std::vector<OIGroupState> m_GroupStates;
    std::vector<int> m_MarkedOutlines;
    double m_dScale = 1.0;

private:
    void LoadFrom(CArchive& ar, int version);
    void StoreTo(CArchive& ar, int version) const;

    // Steps of the junction search.
    bool SetUpGroups(int mode, bool& triangulated);
    void ChooseStitchTypes(int mode, bool firstAnalysis, std::vector<double>& widths);
    bool IsSearched(int group) const;
    bool FindThreeWayJunctions();
    bool FindCornerJunctions();
    void MergeJunctions();
    void SnapEndsToCorners(const OITrueTypeParams* params);
    void ClearWorkMarks();
    void MakeCrowdedGroupsFills(const std::vector<double>& widths);
    void RemoveJunction(std::size_t index);

    // Steps of column building.
    bool IsBuilding(int group) const;
    bool IsUnbuilt(int group) const;
    void LinkInsertedPoints();
    void PruneJunctions();
    bool BuildBridges();
    bool WalkFreePoints();
    void WalkCells();
    bool WalkFrom(CDPoint* start, int column);
    CDPoint* PointOnCut(const CDPoint* a, const CDPoint* b) const;
    void DecideTracedTypes(const OITraceParams* trace);
    int ColumnGroup(const CColumnInterpreter& column) const;

    // Steps of the output.
    void SkipPiecesInMarkedOutlines();
    OIOutputStruct* WriteTracedGroups(OIOutputStruct* tail, int xOffset, int yOffset, double scale, int curveOption);
    OIOutputStruct* WriteLinkedColumns(OIOutputStruct* tail, int xOffset, int yOffset, const CDPoint& entry,
        const CDPoint& exit, double scale, int curveOption);
    OIOutputStruct* WriteSequencedPieces(OIOutputStruct* tail, int xOffset, int yOffset, const CDPoint& entry,
        const CDPoint& exit, double scale, int curveOption);
    OIOutputStruct* WriteColumn(
        OIOutputStruct* tail, int c, int xOffset, int yOffset, const CDPoint& entry, double scale, int curveOption);
    void LinkPath(int from, int to);
    void AddTravelLinks(int start);
    int ColumnNearest(const CDPoint& target, int group, CDPoint*& nearest) const;

    // Steps of the hit test.
    int InsertJunctionAt(const OIDrawParams& params, const CDPoint& at);
    int DeleteSelectedJunctions();
    int NearestColumnAnswer(
        Surface* surface, const OIDrawParams& params, const CDPoint& at, int x, int y, int testOnly, double tolerance);
    bool RecutJunction(std::size_t& index, const std::vector<CDPoint>& polyline);

    bool CutMeetsOutline(const CDPoint& a, const CDPoint& b, const CDPoint* moved, int group) const;
    bool CutMeetsOtherJunction(
        const CDPoint& a, const CDPoint& b, int index, const CDPoint* from, CDPoint* to, int group);
};

/// The foot f of q on the segment from a to b, and the distance from q to it.
double ProjectOnSegment(const CDPoint& a, const CDPoint& b, const CDPoint& q, CDPoint& foot);

} // namespace corvantia::interpreter
